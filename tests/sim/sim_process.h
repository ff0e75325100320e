#pragma once
// The built tellary-core-sim as a child process on a free loopback port, plus a small JSON
// client for it.

#include <sys/types.h>

#include <memory>
#include <string>
#include <vector>

#include "core/json.h"

namespace httplib {
class Client;
}

namespace tellary::sim::test {

std::string TempPath(const std::string& name);  // a fresh path in the test's temp folder

class SimProcess {
public:
    // Starts the program with `args` plus "--port 0" and waits until it listens.
    explicit SimProcess(std::vector<std::string> args);
    ~SimProcess();
    SimProcess(const SimProcess&) = delete;
    SimProcess& operator=(const SimProcess&) = delete;

    bool running() const { return pid_ > 0; }
    pid_t pid() const { return pid_; }
    int port() const { return port_; }
    const std::string& stdoutText() const { return stdout_; }
    // The request log written to stderr so far.
    std::string logText() const;
    // SIGTERM and wait: the exit status, or -1 when it died of a signal.
    int stop();
    // Sends `signal` and leaves the process to it.
    void signal(int signal);
    // Waits for the end: the exit status, -1 when it died of a signal, -2 when it was still
    // running after `timeoutMs` (it is then killed).
    int waitExit(int timeoutMs);
    // SIGKILL and wait, as a power cut would.
    void kill9();

private:
    pid_t pid_ = -1;
    int port_ = 0;
    std::string stdout_;
    std::string logPath_;
};

// Runs the program to its end (for start-up failures): exit status and stderr text.
int RunToExit(const std::vector<std::string>& args, std::string& stderrText);

// The program started without waiting for it to listen, for what happens during start-up.
class StartingSim {
public:
    explicit StartingSim(const std::vector<std::string>& args);
    ~StartingSim();
    StartingSim(const StartingSim&) = delete;
    StartingSim& operator=(const StartingSim&) = delete;

    pid_t pid() const { return pid_; }
    // Waits until the process blocks SIGINT and SIGTERM (as /proc shows); false when it ended or
    // the time ran out.
    bool waitUntilStopSignalsBlocked(int timeoutMs);
    // As SimProcess::waitExit.
    int waitExit(int timeoutMs);
    std::string stdoutText() const;
    std::string stderrText() const;

private:
    pid_t pid_ = -1;
    std::string outPath_, errPath_;
};

// Loopback TCP sockets as the kernel lists them (/proc/net/tcp), to tell what the server has
// done with a connection without asking it.
struct TcpState {
    bool listening = false;  // a listening socket on the port
    long unreadBytes = -1;   // on the server's end of the connection from clientPort; -1: none
};
TcpState LoopbackTcpState(int serverPort, int clientPort);

// One HTTP/1.1 request on a plain socket, so the test knows its local port and sees every byte
// of the reply, or that there was none.
class RawRequest {
public:
    RawRequest(int port, const std::string& command, const std::string& body);
    ~RawRequest();
    RawRequest(const RawRequest&) = delete;
    RawRequest& operator=(const RawRequest&) = delete;

    int localPort() const;
    // The whole reply (the server closes the connection after it); empty when there was none.
    std::string reply();

private:
    int fd_ = -1;
};

struct Answer {
    int status = 0;  // 0: no reply
    json::Json body;
    int code() const { return body.is_object() ? body.value("response_code", -1) : -1; }
    const json::Json& data() const { return body.at("response_data"); }
};

class SimClient {
public:
    explicit SimClient(int port, const std::string& caCert = {});
    ~SimClient();
    Answer post(const std::string& command, const json::Json& body,
                const std::string& token = "kiwa");
    Answer postRaw(const std::string& command, const std::string& body,
                   const std::string& token = "kiwa");

private:
    std::unique_ptr<httplib::Client> client_;
};

}  // namespace tellary::sim::test
