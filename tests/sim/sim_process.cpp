/*
 * Runs the tellary-core-sim binary as a child process and talks to it from tests. Spawn forks and
 * execs the binary with stdout and stderr on given descriptors. SimProcess adds "--port 0" and
 * reads stdout through a pipe until the "listening on" line names the port. StartingSim and
 * RunToExit send output to temporary files for tests that signal or inspect a process before it
 * listens. RawRequest writes a hand-built HTTP request on a plain socket so a test can hold it in
 * flight, SimClient posts JSON through httplib, and LoopbackTcpState and
 * waitUntilStopSignalsBlocked read /proc to see where the server stands.
 */
#include "sim_process.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace tellary::sim::test {

namespace {

// TELLARY_BIN_DIR chooses the directory; without it, "bin" is resolved against the current working
// directory.
std::string Binary() {
    const char* dir = std::getenv("TELLARY_BIN_DIR");
    return std::string(dir != nullptr ? dir : "bin") + "/tellary-core-sim";
}

// The char pointers in argv point into the strings in all, which live until execv has copied them;
// argv[0] is a path, so execv does no PATH search.
pid_t Spawn(const std::vector<std::string>& args, int outFd, int errFd) {
    std::vector<std::string> all{Binary()};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    const pid_t pid = ::fork();
    // In the child, the given descriptors become stdout and stderr; if exec fails, _exit(127) ends
    // the forked copy of the test without running its exit handlers.
    if (pid == 0) {
        ::dup2(outFd, 1);
        ::dup2(errFd, 2);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    return pid;
}

int WaitStatus(pid_t pid) {
    int status = 0;
    ::waitpid(pid, &status, 0);
    // Returns the exit code, or -1 when the child was ended by a signal.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Polls every 5 ms; past the deadline the child is killed and reaped and -2 is returned, so -2
// means timed out. With a timeout of 0, a child still running at the first check is killed at
// once.
int WaitStatusFor(pid_t pid, int timeoutMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    int status = 0;
    while (::waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            return -2;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

// The file and its SQLite companions are removed so the path starts empty; one counter serves
// every name, for example sim_4242_3_server.log.
std::string TempPath(const std::string& name) {
    static int counter = 0;
    const std::string path = ::testing::TempDir() + "sim_" + std::to_string(::getpid()) + "_" +
                             std::to_string(++counter) + "_" + name;
    for (const char* suffix : {"", "-wal", "-shm"}) std::remove((path + suffix).c_str());
    return path;
}

SimProcess::SimProcess(std::vector<std::string> args) {
    // Port 0 lets the server take any free port, which is then read back from its output.
    args.insert(args.end(), {"--port", "0"});
    int out[2];
    if (::pipe(out) != 0) throw std::runtime_error("pipe");
    // The request log goes to a file beside the database, read when a test fails.
    logPath_ = TempPath("server.log");
    const int err = ::open(logPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_ = Spawn(args, out[1], err);
    ::close(out[1]);
    ::close(err);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    char buf[512];
    while (std::chrono::steady_clock::now() < deadline) {
        pollfd p{out[0], POLLIN, 0};
        // The 200 ms poll limit lets the loop recheck the 20 s deadline while the server prints
        // nothing.
        if (::poll(&p, 1, 200) <= 0) continue;
        const ssize_t n = ::read(out[0], buf, sizeof buf);
        // End of file or a read error means the child closed stdout, usually because it exited
        // before listening.
        if (n <= 0) break;
        stdout_.append(buf, static_cast<std::size_t>(n));
        const auto at = stdout_.find("listening on ");
        const auto eol = at == std::string::npos ? at : stdout_.find('\n', at);
        if (eol != std::string::npos) {
            port_ = std::stoi(stdout_.substr(stdout_.rfind(':', eol) + 1));
            break;
        }
    }
    ::close(out[0]);
    // Port 0 means no listening line arrived; the child is killed and reaped here because a
    // destructor does not run when a constructor throws.
    if (port_ == 0) {
        kill9();
        throw std::runtime_error("tellary-core-sim did not start: " + stdout_);
    }
}

namespace {
// A missing file gives an empty string; a line longer than the buffer is appended in pieces, so
// the text stays whole.
std::string ReadFile(const std::string& path) {
    std::string text;
    std::FILE* f = std::fopen(path.c_str(), "r");
    char buf[1024];
    while (f != nullptr && std::fgets(buf, sizeof buf, f) != nullptr) text += buf;
    if (f != nullptr) std::fclose(f);
    return text;
}
}  // namespace

std::string SimProcess::logText() const { return ReadFile(logPath_); }

SimProcess::~SimProcess() {
    if (running()) stop();
}

// Waits with no time limit, so a server that ignores SIGTERM hangs the test.
int SimProcess::stop() {
    ::kill(pid_, SIGTERM);
    const int status = WaitStatus(pid_);
    pid_ = -1;
    return status;
}

// Only sends the signal; the test then reaps the child with waitExit.
void SimProcess::signal(int signal) { ::kill(pid_, signal); }

int SimProcess::waitExit(int timeoutMs) {
    const int status = WaitStatusFor(pid_, timeoutMs);
    pid_ = -1;
    return status;
}

void SimProcess::kill9() {
    ::kill(pid_, SIGKILL);
    WaitStatus(pid_);
    pid_ = -1;
}

// Stdout goes to /dev/null and stderr to a file that is read once the child has exited; waits with
// no time limit.
int RunToExit(const std::vector<std::string>& args, std::string& stderrText) {
    const std::string errPath = TempPath("stderr.txt");
    const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int null = ::open("/dev/null", O_WRONLY);
    const pid_t pid = Spawn(args, null, err);
    ::close(err);
    ::close(null);
    const int status = WaitStatus(pid);
    stderrText = ReadFile(errPath);
    return status;
}

RawRequest::RawRequest(int port, const std::string& command, const std::string& body) {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd_);
        throw std::runtime_error("connect");
    }
    // The 30 s receive timeout bounds reply(), which would otherwise block for as long as the
    // server holds the request.
    timeval timeout{30, 0};
    ::setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    // "Connection: close" makes the server close the socket after answering, which ends the
    // receive loop in reply().
    const std::string text = "POST /" + command +
                             " HTTP/1.1\r\nHost: 127.0.0.1\r\nAuthorization: Bearer kiwa\r\n"
                             "Content-Type: application/json\r\nConnection: close\r\n"
                             "Content-Length: " +
                             std::to_string(body.size()) + "\r\n\r\n" + body;
    for (std::size_t sent = 0; sent < text.size();) {
        // MSG_NOSIGNAL turns a closed peer into an error return instead of a SIGPIPE that would
        // kill the test process; the loop resends whatever a partial send left.
        const ssize_t n = ::send(fd_, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) {
            ::close(fd_);
            throw std::runtime_error("send");
        }
        sent += static_cast<std::size_t>(n);
    }
}

RawRequest::~RawRequest() { ::close(fd_); }

// The ephemeral port the kernel gave this socket, which LoopbackTcpState matches against the
// remote port of the server's connection.
int RawRequest::localPort() const {
    sockaddr_in address{};
    socklen_t size = sizeof address;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &size);
    return ntohs(address.sin_port);
}

// Collects everything until end of file, an error or the timeout, so a cut-off reply comes back
// partial or empty rather than as an error.
std::string RawRequest::reply() {
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = ::recv(fd_, buffer, sizeof buffer, 0)) > 0;)
        text.append(buffer, static_cast<std::size_t>(n));
    return text;
}

SimClient::SimClient(int port, const std::string& caCert) {
    // An empty caCert means plain HTTP; otherwise HTTPS, with the server certificate checked
    // against that CA file.
    const std::string scheme = caCert.empty() ? "http://" : "https://";
    client_ = std::make_unique<httplib::Client>(scheme + "127.0.0.1:" + std::to_string(port));
    if (!caCert.empty()) {
        client_->set_ca_cert_path(caCert.c_str());
        client_->enable_server_certificate_verification(true);
    }
    client_->set_connection_timeout(5);
    client_->set_read_timeout(30);
}

SimClient::~SimClient() = default;

Answer SimClient::post(const std::string& command, const json::Json& body,
                       const std::string& token) {
    return postRaw(command, json::Write(body), token);
}

Answer SimClient::postRaw(const std::string& command, const std::string& body,
                          const std::string& token) {
    httplib::Headers headers;
    // An empty token leaves out the Authorization header entirely, to test requests without one.
    if (!token.empty()) headers.emplace("Authorization", "Bearer " + token);
    const auto res = client_->Post(("/" + command).c_str(), headers, body, "application/json");
    Answer a;
    // A failed connection returns the Answer as default-constructed; a body that is not JSON
    // becomes null rather than throwing.
    if (!res) return a;
    a.status = res->status;
    try {
        a.body = json::Parse(res->body);
    } catch (const json::ParseError&) {
        a.body = nullptr;
    }
    return a;
}

// There is no pipe and no port here; output goes to files that can be read at any time, even after
// the child has exited.
StartingSim::StartingSim(const std::vector<std::string>& args) {
    outPath_ = TempPath("stdout.txt");
    errPath_ = TempPath("stderr.txt");
    const int out = ::open(outPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int err = ::open(errPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_ = Spawn(args, out, err);
    ::close(out);
    ::close(err);
}

StartingSim::~StartingSim() {
    // waitExit(0) kills a child that is still running and reaps it, so no process outlives the
    // test.
    if (pid_ > 0) waitExit(0);
}

bool StartingSim::waitUntilStopSignalsBlocked(int timeoutMs) {
    // SigBlk of the main thread, a hexadecimal mask with bit n-1 for signal n.
    const unsigned long long wanted = (1ULL << (SIGINT - 1)) | (1ULL << (SIGTERM - 1));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < deadline) {
        const std::string status = ReadFile("/proc/" + std::to_string(pid_) + "/status");
        const auto at = status.find("SigBlk:");
        if (at == std::string::npos) return false;  // gone
        // The field after "SigBlk:" is hexadecimal; stoull skips the tab before it.
        const unsigned long long mask = std::stoull(status.substr(at + 7), nullptr, 16);
        if ((mask & wanted) == wanted) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

int StartingSim::waitExit(int timeoutMs) {
    const int status = WaitStatusFor(pid_, timeoutMs);
    pid_ = -1;
    return status;
}

std::string StartingSim::stdoutText() const { return ReadFile(outPath_); }
std::string StartingSim::stderrText() const { return ReadFile(errPath_); }

// Rows of /proc/net/tcp carry hexadecimal address:port pairs, for example 0100007F:1F90 for port
// 8080. State 0A is listening and 01 is established, and the part after the colon in the queue
// field is the receive queue. For the server-side connection whose remote port is clientPort, that
// queue is the bytes the server has not yet read. Only IPv4 sockets appear in this table, and a
// clientPort of 0 is used just to check listening.
TcpState LoopbackTcpState(int serverPort, int clientPort) {
    TcpState state;
    std::istringstream table(ReadFile("/proc/net/tcp"));
    std::string line;
    std::getline(table, line);  // the heading
    while (std::getline(table, line)) {
        std::istringstream fields(line);
        std::string slot, local, remote, st, queues;
        fields >> slot >> local >> remote >> st >> queues;
        const auto port = [](const std::string& address) {
            return std::stoi(address.substr(address.find(':') + 1), nullptr, 16);
        };
        if (port(local) != serverPort) continue;
        if (st == "0A") state.listening = true;
        if (st == "01" && port(remote) == clientPort)
            state.unreadBytes = std::stol(queues.substr(queues.find(':') + 1), nullptr, 16);
    }
    return state;
}

}  // namespace tellary::sim::test
