#pragma once
// Faults injected on purpose, so that tests and trainees can meet what a real network does to a
// fiscal command: the core carries the command out and commits it, and then the reply is lost
// (the connection closes before any byte of it) or arrives late. The command itself always runs
// normally; only its reply is touched.
//
//   --fault drop-reply=COMMAND[:N]       the N-th call of COMMAND (default the first) gets no reply
//   --fault delay-reply=COMMAND:MS[:N]   the N-th call of COMMAND is answered MS ms late

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tellary::sim {

struct Fault {
    enum class Kind { DropReply, DelayReply };
    Kind kind = Kind::DropReply;
    std::string command;
    int call = 1;  // which call of the command, counted from 1 since the start
    int delayMs = 0;

    // "drop-reply (call 1)" / "delay-reply 30000ms (call 2)", for the request log.
    std::string describe() const;
};

// Reads the value of one --fault option; throws std::invalid_argument with a message fit for the
// user (an unknown command is refused, so a misspelt name does not silently inject nothing).
Fault ParseFault(std::string_view option);

// Ends the server's side of the connection between our `localPort` and the client at
// `remoteAddress`:`remotePort` at once, in both directions, so the client sees the connection
// close before any byte of a reply. The server's own later write fails. False when this process
// holds no such connection.
bool ShutDownConnection(int localPort, const std::string& remoteAddress, int remotePort);

// The faults of one run. Thread-safe: the server's threads count the calls of each command here.
class FaultPlan {
public:
    explicit FaultPlan(std::vector<Fault> faults = {});

    bool empty() const { return faults_.empty(); }
    // Counts one call of `command` and returns the fault meant for it, if any. Called once per
    // request that names a command, whatever the command's outcome.
    std::optional<Fault> take(std::string_view command);
    // Waits up to `delayMs`; returns early (false) once wakeAll() was called, so a delayed reply
    // never holds up the end of the program.
    bool wait(int delayMs);
    void wakeAll();

private:
    std::vector<Fault> faults_;
    std::mutex mutex_;
    std::condition_variable woken_;
    std::map<std::string, int, std::less<>> calls_;
    bool stopping_ = false;
};

}  // namespace tellary::sim
