/*
 * Parses --fault options into Fault records and counts each named command's calls in a FaultPlan
 * to pick out the call a fault targets. It also finds one TCP connection of this process by its
 * endpoints and shuts it down. ParseFault runs once per option, and take() runs on server threads
 * for each request and returns the matching fault. wait() holds back a delayed reply, and
 * wakeAll() releases every waiter at shutdown. ShutDownConnection scans the descriptors listed
 * under /proc/self/fd and matches sockets by local port and by peer address and port.
 */
#include "sim/faults.h"

#include <arpa/inet.h>
#include <dirent.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>

#include <charconv>
#include <cstdlib>
#include <stdexcept>

#include "sim/core_service.h"

namespace tellary::sim {

namespace {

// The longest delay accepted, one day in milliseconds (86,400,000).
constexpr int kMaxDelayMs = 24 * 60 * 60 * 1000;

// Accepts only decimal digits that fill the whole text: "10x" fails on the leftover, "0" and "-3"
// fail the range, and a value too large for int fails on the error code.
int PositiveNumber(std::string_view text, std::string_view what, int max) {
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc{} || end != text.data() + text.size() || value < 1 || value > max)
        throw std::invalid_argument("--fault needs " + std::string(what) + " from 1 to " +
                                    std::to_string(max) + ", not \"" + std::string(text) + "\"");
    return value;
}

// Splits at every colon and keeps empty pieces: "CMD:500:3" gives "CMD", "500" and "3", and an
// empty text gives one empty piece, so the result is never empty and parts.front() always exists.
std::vector<std::string_view> SplitColons(std::string_view text) {
    std::vector<std::string_view> parts;
    for (std::size_t colon; (colon = text.find(':')) != std::string_view::npos;) {
        parts.push_back(text.substr(0, colon));
        text.remove_prefix(colon + 1);
    }
    parts.push_back(text);
    return parts;
}

struct Endpoint {
    std::string address;
    int port = -1;
};

// Any other family, such as a Unix socket, yields port -1 and an empty address, so it matches no
// real port.
Endpoint EndpointOf(const sockaddr_storage& address) {
    char text[INET6_ADDRSTRLEN] = {};
    if (address.ss_family == AF_INET) {
        const auto& v4 = reinterpret_cast<const sockaddr_in&>(address);
        inet_ntop(AF_INET, &v4.sin_addr, text, sizeof text);
        return {text, ntohs(v4.sin_port)};
    }
    if (address.ss_family == AF_INET6) {
        const auto& v6 = reinterpret_cast<const sockaddr_in6&>(address);
        inet_ntop(AF_INET6, &v6.sin6_addr, text, sizeof text);
        return {text, ntohs(v6.sin6_port)};
    }
    return {};
}

}  // namespace

bool ShutDownConnection(int localPort, const std::string& remoteAddress, int remotePort) {
    DIR* fds = opendir("/proc/self/fd");
    if (fds == nullptr) return false;
    bool found = false;
    while (const dirent* entry = readdir(fds)) {
        char* end = nullptr;
        const long fd = std::strtol(entry->d_name, &end, 10);
        // "." and ".." are skipped because strtol reads no digit, and the directory's own
        // descriptor is skipped because it belongs to this scan.
        if (end == entry->d_name || *end != '\0' || fd == dirfd(fds)) continue;
        struct stat info {};
        if (fstat(static_cast<int>(fd), &info) != 0 || !S_ISSOCK(info.st_mode)) continue;
        sockaddr_storage local{}, peer{};
        socklen_t localSize = sizeof local, peerSize = sizeof peer;
        if (getsockname(static_cast<int>(fd), reinterpret_cast<sockaddr*>(&local), &localSize) !=
                0 ||
            getpeername(static_cast<int>(fd), reinterpret_cast<sockaddr*>(&peer), &peerSize) != 0)
            continue;
        // Only the local port is compared, not the local address; the peer must match in both
        // address text and port.
        const Endpoint here = EndpointOf(local), there = EndpointOf(peer);
        if (here.port != localPort || there.port != remotePort || there.address != remoteAddress)
            continue;
        // Only shut down, never closed: the server still owns the descriptor and closes it once
        // its write has failed, so the number cannot be reused under it.
        found = shutdown(static_cast<int>(fd), SHUT_RDWR) == 0;
        // The first matching socket ends the scan, whether or not its shutdown succeeded.
        break;
    }
    closedir(fds);
    return found;
}

std::string Fault::describe() const {
    std::string text = kind == Kind::DropReply ? "drop-reply" : "delay-reply";
    if (kind == Kind::DelayReply) text += " " + std::to_string(delayMs) + "ms";
    return text + " (call " + std::to_string(call) + ")";
}

Fault ParseFault(std::string_view option) {
    // The text before the first '=' picks the kind. For example, "delay-reply=CMD:500:3" yields a
    // DelayReply for CMD of 500 ms on its third call, while "drop-reply=CMD" keeps the default
    // call 1.
    const std::size_t equals = option.find('=');
    if (equals == std::string_view::npos)
        throw std::invalid_argument(
            "--fault is drop-reply=COMMAND[:N] or delay-reply=COMMAND:MS[:N]");
    const std::string_view kind = option.substr(0, equals);
    const std::vector<std::string_view> parts = SplitColons(option.substr(equals + 1));
    Fault fault;
    fault.command = std::string(parts.front());
    if (kind == "drop-reply") {
        if (parts.size() > 2) throw std::invalid_argument("--fault drop-reply=COMMAND[:N]");
        if (parts.size() == 2) fault.call = PositiveNumber(parts[1], "the call number", 1000000);
    } else if (kind == "delay-reply") {
        fault.kind = Fault::Kind::DelayReply;
        if (parts.size() < 2 || parts.size() > 3)
            throw std::invalid_argument("--fault delay-reply=COMMAND:MS[:N]");
        fault.delayMs = PositiveNumber(parts[1], "a delay in milliseconds", kMaxDelayMs);
        if (parts.size() == 3) fault.call = PositiveNumber(parts[2], "the call number", 1000000);
    } else {
        throw std::invalid_argument("--fault knows drop-reply and delay-reply, not \"" +
                                    std::string(kind) + "\"");
    }
    // The command is checked after the form, so a malformed option reports its shape first.
    if (!IsCommandName(fault.command))
        throw std::invalid_argument("--fault names no command of the core: \"" + fault.command +
                                    "\"");
    return fault;
}

FaultPlan::FaultPlan(std::vector<Fault> faults) : faults_(std::move(faults)) {}

std::optional<Fault> FaultPlan::take(std::string_view command) {
    // Only the commands a fault names are counted: names come from the network.
    bool named = false;
    // faults_ never changes after construction, so this scan reads it without the lock.
    for (const Fault& fault : faults_) named = named || fault.command == command;
    if (!named) return std::nullopt;
    std::lock_guard lock(mutex_);
    auto it = calls_.find(command);
    // A command's counter starts at 0 and its first call makes it 1, matching Fault::call, which
    // counts from 1.
    if (it == calls_.end()) it = calls_.emplace(std::string(command), 0).first;
    const int call = ++it->second;
    // When two faults name the same command and call, the one listed first wins.
    for (const Fault& fault : faults_)
        if (fault.command == command && fault.call == call) return fault;
    return std::nullopt;
}

bool FaultPlan::wait(int delayMs) {
    std::unique_lock lock(mutex_);
    // wait_for with a predicate returns true once stopping_ is set, so the negation is true only
    // after the full delay; if wakeAll() already ran, it returns false at once.
    return !woken_.wait_for(lock, std::chrono::milliseconds(delayMs), [this] { return stopping_; });
}

void FaultPlan::wakeAll() {
    {
        std::lock_guard lock(mutex_);
        // Setting the flag under the mutex means a waiter cannot check it and then miss the
        // notification.
        stopping_ = true;
    }
    woken_.notify_all();
}

}  // namespace tellary::sim
