#pragma once
// A small receipt printer for tests: it takes ESC/POS on 127.0.0.1 (a real TCP server on a
// free port) or on a pseudo-terminal that stands in for a USB printer's device file, prints
// what it is sent back into a picture, and answers status questions (DLE EOT) as the test
// scripts it. It reads the commands on its own, not with the encoder it tests, and counts every
// byte it could not place as a command: text sent through the code page would show there.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace tellary::test {

// What the printer is like when asked.
enum class TPrinterMood {
    Ready,
    PaperOut,
    CoverOpen,
    Silent,        // takes every byte, answers no question
    PaperRunsOut,  // ready, until the first picture it prints empties the roll
};

// One job: everything between one reset (ESC @) or connection and the next.
struct TPrintedJob {
    int widthDots = 0;  // of the widest band; rows of narrower bands are padded with white
    int rows = 0;
    std::vector<std::uint8_t> bits;  // rows of widthDots / 8 bytes, leftmost dot highest bit
    std::vector<int> bandRows;       // the rows of each GS v 0 command, in order
    int feedLines = 0;
    int cuts = 0;
    int drawerKicks = 0;
    int questions = 0;           // DLE EOT received
    std::size_t strayBytes = 0;  // bytes that were no command it knows
    bool Black(int x, int y) const {
        return (bits[static_cast<std::size_t>(y) * static_cast<std::size_t>(widthDots / 8) +
                     static_cast<std::size_t>(x / 8)] &
                (0x80U >> (x % 8))) != 0;
    }
    bool Empty() const {
        return rows == 0 && feedLines == 0 && cuts == 0 && drawerKicks == 0 && strayBytes == 0;
    }
};

class TEscposPrinter {
public:
    enum class TKind { Network, Device };
    explicit TEscposPrinter(TKind kind = TKind::Network);
    ~TEscposPrinter();
    TEscposPrinter(const TEscposPrinter&) = delete;
    TEscposPrinter& operator=(const TEscposPrinter&) = delete;

    // "127.0.0.1:<port>" or the pseudo-terminal's path, as a user would write the address.
    std::string Address() const;
    int Port() const { return port_; }

    void SetMood(TPrinterMood mood) { mood_ = mood; }
    // The jobs so far, the one being received last. Once a sender has its answer to the
    // question after a job, everything before that question is in here.
    std::vector<TPrintedJob> Jobs() const;
    // Bytes received in all.
    std::size_t Received() const;
    // Waits until `count` jobs hold something; false after `timeout`.
    bool WaitForJobs(std::size_t count, std::chrono::milliseconds timeout) const;

private:
    void Serve();
    void ServeConnection(int fd);
    // Reads the commands complete in `pending`, leaves an incomplete one there; the answers
    // to questions are appended to `answers`.
    void Decode(std::string& pending, std::string& answers);
    std::uint8_t Answer(std::uint8_t question);
    TPrintedJob& Current();

    TKind kind_;
    int listener_ = -1;
    int port_ = 0;
    int master_ = -1;  // the pseudo-terminal's printer end
    int slave_ = -1;   // held open so that its settings (raw) stay while senders come and go
    std::string devicePath_;
    int wake_[2] = {-1, -1};
    std::atomic<TPrinterMood> mood_{TPrinterMood::Ready};
    mutable std::mutex mutex_;
    std::vector<TPrintedJob> jobs_;
    std::size_t received_ = 0;
    std::thread thread_;
};

}  // namespace tellary::test
