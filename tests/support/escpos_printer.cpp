/*
 * A fake ESC/POS printer runs one background thread that either accepts loopback TCP connections
 * one at a time or reads the pseudo-terminal's master end, and passes every byte it reads to
 * Decode. Decode turns complete commands into counters and a bitmap on the last job in jobs_,
 * keeps a partial command in the connection's buffer until more bytes arrive, and collects status
 * answers that the thread writes back on the same descriptor. jobs_ and received_ are shared with
 * the test thread under mutex_, and mood_ is atomic and read at each question. The destructor
 * stops the thread through the wake pipe, which every poll watches.
 */
#include "support/escpos_printer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <pty.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <condition_variable>
#include <stdexcept>

namespace tellary::test {
namespace {

constexpr std::uint8_t kDle = 0x10;
constexpr std::uint8_t kEsc = 0x1B;
constexpr std::uint8_t kGs = 0x1D;
// Answers to DLE EOT 1..4 of a printer that is fine: the fixed bits 1 and 4 only (plus bit 2 of
// the printer status, the drawer connector's pin 3 reading low, which a real printer reports).
constexpr std::uint8_t kFine = 0x12;

// The cast makes comparisons with byte values above 0x7F work whether char is signed or not.
std::uint8_t At(const std::string& s, std::size_t i) { return static_cast<std::uint8_t>(s[i]); }

// Loops until every byte is written. EAGAIN waits up to 100 ms for room and EINTR retries. A
// zero-length write or any other error returns quietly and drops the rest of the answers.
void WriteAll(int fd, const std::string& data) {
    std::size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
        } else if (n < 0 && errno == EAGAIN) {
            pollfd p{fd, POLLOUT, 0};
            ::poll(&p, 1, 100);
        } else if (!(n < 0 && errno == EINTR)) {
            return;
        }
    }
}

}  // namespace

TEscposPrinter::TEscposPrinter(TKind kind) : kind_(kind) {
    // The read end of this pipe sits in every poll of the serving thread, so one byte written to
    // it ends that thread.
    if (::pipe2(wake_, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
    if (kind == TKind::Network) {
        listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        // The port is left at zero, so bind picks a free loopback port, and getsockname then reads
        // it back into port_.
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        if (listener_ < 0 ||
            ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(listener_, 4) != 0 ||
            ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size) != 0)
            throw std::runtime_error("the test printer cannot listen");
        port_ = ntohs(address.sin_port);
    } else {
        char name[128] = {};
        if (::openpty(&master_, &slave_, name, nullptr, nullptr) != 0)
            throw std::runtime_error("the test printer cannot open a pseudo-terminal");
        // A USB printer's device passes bytes as they are: no echo, no line discipline.
        termios raw{};
        ::tcgetattr(slave_, &raw);
        ::cfmakeraw(&raw);
        ::tcsetattr(slave_, TCSANOW, &raw);
        ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
        devicePath_ = name;
    }
    // The thread starts only after every descriptor it uses has been set.
    thread_ = std::thread([this] { Serve(); });
}

// The thread must be joined before the descriptors are closed, so that it never polls one that has
// already been closed.
TEscposPrinter::~TEscposPrinter() {
    const char stop = 1;
    (void)!::write(wake_[1], &stop, 1);
    thread_.join();
    for (int fd : {listener_, master_, slave_, wake_[0], wake_[1]})
        if (fd >= 0) ::close(fd);
}

std::string TEscposPrinter::Address() const {
    return kind_ == TKind::Network ? "127.0.0.1:" + std::to_string(port_) : devicePath_;
}

// Returns a copy taken under the lock. It drops a trailing empty job, which Serve opens at each
// accept and ESC @ can leave behind, so a connection that has sent nothing yet is not counted.
std::vector<TPrintedJob> TEscposPrinter::Jobs() const {
    std::lock_guard lock(mutex_);
    std::vector<TPrintedJob> jobs = jobs_;
    if (!jobs.empty() && jobs.back().Empty()) jobs.pop_back();
    return jobs;
}

std::size_t TEscposPrinter::Received() const {
    std::lock_guard lock(mutex_);
    return received_;
}

// Checks every 5 ms. A job that has only received DLE EOT questions still counts as Empty, so it
// does not count toward `count`.
bool TEscposPrinter::WaitForJobs(std::size_t count, std::chrono::milliseconds timeout) const {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (Jobs().size() < count) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// For a Device, the master end is served for the printer's whole life. For a Network printer, each
// accepted connection gets a fresh job unless the last job is still empty, so silent connections
// do not pile up empty jobs.
void TEscposPrinter::Serve() {
    if (kind_ == TKind::Device) {
        ServeConnection(master_);
        return;
    }
    for (;;) {
        pollfd p[2] = {{listener_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
        if (::poll(p, 2, -1) < 0) continue;
        // The wake pipe is checked before accept, so a stop request wins over a connection that is
        // waiting.
        if (p[1].revents != 0) return;
        const int fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0) continue;
        {
            std::lock_guard lock(mutex_);
            if (jobs_.empty() || !jobs_.back().Empty()) jobs_.emplace_back();
        }
        ServeConnection(fd);
        ::close(fd);
    }
}

// `pending` belongs to this connection alone, and whatever incomplete command it holds is lost
// when the sender closes. Decode runs under mutex_, so Jobs never sees a half-applied command, and
// the answers are written after the lock is released.
void TEscposPrinter::ServeConnection(int fd) {
    std::string pending;
    for (;;) {
        pollfd p[2] = {{fd, POLLIN, 0}, {wake_[0], POLLIN, 0}};
        if (::poll(p, 2, -1) < 0) continue;
        if (p[1].revents != 0) return;
        char buffer[16384];
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0) return;
        if (n < 0) {
            if (errno == EAGAIN || errno == EINTR) continue;
            // A pseudo-terminal's printer end reads EIO while no sender holds the device open
            // besides our own slave end; wait for the next.
            if (kind_ == TKind::Device && errno == EIO) {
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
                continue;
            }
            return;
        }
        pending.append(buffer, static_cast<std::size_t>(n));
        std::string answers;
        {
            std::lock_guard lock(mutex_);
            received_ += static_cast<std::size_t>(n);
            Decode(pending, answers);
        }
        if (!answers.empty()) WriteAll(fd, answers);
    }
}

// A Device printer never passes through accept, so the first byte it decodes creates its first job
// here.
TPrintedJob& TEscposPrinter::Current() {
    if (jobs_.empty()) jobs_.emplace_back();
    return jobs_.back();
}

// mood_ is read once, so every bit of one answer comes from the same mood. PaperRunsOut answers
// like Ready. Decode never calls this while Silent, and it only passes questions 1 to 4, so the
// default case is question 4.
std::uint8_t TEscposPrinter::Answer(std::uint8_t question) {
    const TPrinterMood mood = mood_;
    const bool paperOut = mood == TPrinterMood::PaperOut;
    const bool coverOpen = mood == TPrinterMood::CoverOpen;
    switch (question) {
        case 1:  // the printer: bit 3 offline
            return kFine | (paperOut || coverOpen ? 0x08 : 0);
        case 2:  // the cause of being offline: 2 cover open, 5 stopped at paper end
            return kFine | (coverOpen ? 0x04 : 0) | (paperOut ? 0x20 : 0);
        case 3:  // errors: none this printer can have
            return kFine;
        default:  // the roll sensor: bits 5 and 6 at paper end
            return kFine | (paperOut ? 0x60 : 0);
    }
}

// `i` walks `pending`, and each known command moves it past its whole length. A command whose
// bytes are not all there stops the loop and stays at the front. A byte that starts no known
// command counts as one stray byte, and the bytes after it are read again from the next position.
void TEscposPrinter::Decode(std::string& pending, std::string& answers) {
    std::size_t i = 0;
    const auto have = [&](std::size_t count) { return pending.size() - i >= count; };
    while (i < pending.size()) {
        TPrintedJob& job = Current();
        const std::uint8_t b = At(pending, i);
        if (b == kDle) {
            // A DLE that is not followed by EOT 1..4 counts only the DLE byte as stray.
            if (!have(3)) break;
            if (At(pending, i + 1) == 0x04 && At(pending, i + 2) >= 1 && At(pending, i + 2) <= 4) {
                ++job.questions;
                if (mood_ != TPrinterMood::Silent)
                    answers += static_cast<char>(Answer(At(pending, i + 2)));
                i += 3;
                continue;
            }
        } else if (b == kEsc) {
            if (!have(2)) break;
            const std::uint8_t c = At(pending, i + 1);
            if (c == '@') {
                // A new job starts only if the current one holds something, so repeated resets
                // create no empty jobs.
                if (!job.Empty()) jobs_.emplace_back();
                i += 2;
                continue;
            }
            if (c == 'd') {
                if (!have(3)) break;
                job.feedLines += At(pending, i + 2);
                i += 3;
                continue;
            }
            if (c == 'p') {
                // ESC p is five bytes in all: ESC, p, the pin, and two pulse times.
                if (!have(5)) break;
                ++job.drawerKicks;
                i += 5;
                continue;
            }
        } else if (b == kGs) {
            if (!have(2)) break;
            const std::uint8_t c = At(pending, i + 1);
            if (c == 'V') {
                if (!have(3)) break;
                const std::uint8_t m = At(pending, i + 2);
                // These modes cut in three bytes. Modes 65 and 66 carry a fourth byte, the feed
                // count.
                if (m == 0 || m == 1 || m == 48 || m == 49) {
                    ++job.cuts;
                    i += 3;
                    continue;
                }
                if (m == 65 || m == 66) {  // feed n, then cut
                    if (!have(4)) break;
                    ++job.cuts;
                    i += 4;
                    continue;
                }
            }
            // The header is eight bytes. The bytes per row are at i+4..5 and the rows at i+6..7,
            // both little-endian. For example, 48, 0, 24, 0 means 384 dots by 24 rows, which is
            // 1152 data bytes, so 1160 bytes must be present.
            if (c == 'v') {
                if (!have(8)) break;
                const int bytes = At(pending, i + 4) | (At(pending, i + 5) << 8);
                const int rows = At(pending, i + 6) | (At(pending, i + 7) << 8);
                const std::size_t size = static_cast<std::size_t>(bytes) * rows;
                if (!have(8 + size)) break;
                const int width = std::max(job.widthDots, bytes * 8);
                // For example, 20 rows at 32 bytes followed by a 48-byte band: each old row is
                // copied to the start of a new 48-byte row, and the last 16 bytes stay zero, which
                // is white.
                if (width != job.widthDots) {  // a wider band: pad what is printed so far
                    std::vector<std::uint8_t> wider(static_cast<std::size_t>(job.rows) * width / 8);
                    for (int y = 0; y < job.rows; ++y)
                        std::copy_n(job.bits.begin() + y * (job.widthDots / 8), job.widthDots / 8,
                                    wider.begin() + y * (width / 8));
                    job.bits = std::move(wider);
                    job.widthDots = width;
                }
                for (int y = 0; y < rows; ++y) {
                    const auto* row = reinterpret_cast<const std::uint8_t*>(pending.data()) + i +
                                      8 + static_cast<std::size_t>(y) * bytes;
                    job.bits.insert(job.bits.end(), row, row + bytes);
                    // A band narrower than the job is padded on the right with zero bytes, so
                    // every row is width / 8 bytes.
                    job.bits.insert(job.bits.end(), static_cast<std::size_t>(width / 8 - bytes), 0);
                }
                job.rows += rows;
                job.bandRows.push_back(rows);
                // The first picture empties the roll, so from then on questions report paper end.
                if (mood_ == TPrinterMood::PaperRunsOut) mood_ = TPrinterMood::PaperOut;
                i += 8 + size;
                continue;
            }
        }
        ++job.strayBytes;
        ++i;
    }
    // Only the consumed prefix is removed, and an incomplete command waits there for the next
    // read.
    pending.erase(0, i);
}

}  // namespace tellary::test
