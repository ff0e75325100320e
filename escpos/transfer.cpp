#include "escpos/transfer.h"

#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <string>

namespace tellary::escpos {
namespace {

using Clock = std::chrono::steady_clock;

std::string ErrnoText(const char* what, int error) {
    return std::string(what) + ": " + std::strerror(error);
}

TOutcome Failed(TPrinterState state, std::string detail = {}) {
    return {state, false, std::move(detail)};
}

// The milliseconds left until `deadline`, for poll; 0 once it has passed.
int MsLeft(Clock::time_point deadline) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

// Waits for `events` on `fd` until the deadline; false on a time-out. EINTR is waited through.
bool Await(int fd, short events, Clock::time_point deadline) {
    for (;;) {
        pollfd p{fd, events, 0};
        const int n = ::poll(&p, 1, MsLeft(deadline));
        if (n > 0) return true;
        if (n == 0) return false;
        if (errno != EINTR) return true;  // let the read or write say what is wrong
    }
}

// The open printer: a connected socket or an open device, non-blocking either way.
class TChannel {
public:
    TChannel(int fd, bool socket) : fd_(fd), socket_(socket) {}
    TChannel(const TChannel&) = delete;
    TChannel& operator=(const TChannel&) = delete;
    ~TChannel() { ::close(fd_); }

    // Every byte of `data` taken within `progress` of the last one taken.
    std::optional<TOutcome> Write(std::string_view data, std::chrono::milliseconds progress) {
        while (!data.empty()) {
            const ssize_t n = socket_ ? ::send(fd_, data.data(), data.size(), MSG_NOSIGNAL)
                                      : ::write(fd_, data.data(), data.size());
            if (n > 0) {
                data.remove_prefix(static_cast<std::size_t>(n));
                continue;
            }
            if (n < 0 && errno == EINTR) continue;
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
                if (!Await(fd_, POLLOUT, Clock::now() + progress))
                    return Failed(TPrinterState::NoAnswer, "the printer stopped taking the job");
                continue;
            }
            return Failed(TPrinterState::Broken, ErrnoText("write", n < 0 ? errno : EPIPE));
        }
        return std::nullopt;
    }

    enum class TRead { Answer, TimedOut, Closed, NoBackChannel };

    // Asks `question` and reads its answer, skipping bytes that are none; `state` is what the
    // answer says.
    TRead Ask(std::string_view question, std::optional<TPrinterState> (*read)(std::uint8_t),
              std::chrono::milliseconds wait, TPrinterState& state, std::string& detail) {
        Drain();
        if (const auto failed = Write(question, wait)) {
            detail = failed->detail;
            return failed->state == TPrinterState::NoAnswer ? TRead::TimedOut : TRead::Closed;
        }
        const Clock::time_point deadline = Clock::now() + wait;
        for (;;) {
            if (!Await(fd_, POLLIN, deadline)) return TRead::TimedOut;
            std::uint8_t byte = 0;
            const ssize_t n = ::read(fd_, &byte, 1);
            if (n == 1) {
                if (const auto told = read(byte)) {
                    state = *told;
                    return TRead::Answer;
                }
                continue;
            }
            if (n == 0) return TRead::Closed;
            if (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK) continue;
            detail = ErrnoText("read", errno);
            // A device whose printer does not talk back (a printer without a back channel,
            // a driver that cannot read from it) can still print.
            if (!socket_ && (errno == EIO || errno == EINVAL || errno == ENODEV)) {
                return errno == ENODEV ? TRead::Closed : TRead::NoBackChannel;
            }
            return TRead::Closed;
        }
    }

private:
    // Bytes the printer sent unasked are not the answer to the next question.
    void Drain() {
        char bytes[64];
        while (::read(fd_, bytes, sizeof bytes) > 0) {
        }
    }

    int fd_;
    bool socket_;
};

TOutcome Connect(const TAddress& address, const TTimeouts& timeouts, int& fd) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    const std::string port = std::to_string(address.port);
    const int resolved = ::getaddrinfo(address.host.c_str(), port.c_str(), &hints, &found);
    if (resolved != 0) {
        const TPrinterState state = resolved == EAI_NONAME || resolved == EAI_NODATA
                                        ? TPrinterState::HostNotFound
                                        : TPrinterState::NoAnswer;
        return Failed(state, std::string("getaddrinfo: ") + ::gai_strerror(resolved));
    }
    TOutcome last = Failed(TPrinterState::HostNotFound, "no address");
    const Clock::time_point deadline = Clock::now() + timeouts.connect;
    for (addrinfo* a = found; a != nullptr; a = a->ai_next) {
        const int s =
            ::socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
        if (s < 0) {
            last = Failed(TPrinterState::NoAnswer, ErrnoText("socket", errno));
            continue;
        }
        int error = 0;
        if (::connect(s, a->ai_addr, a->ai_addrlen) != 0) {
            error = errno;
            if (error == EINPROGRESS) {
                if (!Await(s, POLLOUT, deadline)) {
                    ::close(s);
                    last = Failed(TPrinterState::NoAnswer, "connect: timed out");
                    continue;
                }
                socklen_t size = sizeof error;
                if (::getsockopt(s, SOL_SOCKET, SO_ERROR, &error, &size) != 0) error = errno;
            }
        }
        if (error == 0) {
            // The question after the job is three bytes behind a large write: without this,
            // the kernel holds them until the printer acknowledges the job, which a delayed
            // acknowledgement makes tens of milliseconds.
            const int on = 1;
            ::setsockopt(s, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
            ::freeaddrinfo(found);
            fd = s;
            return {TPrinterState::Ready, false, {}};
        }
        ::close(s);
        last = Failed(error == ECONNREFUSED ? TPrinterState::Refused : TPrinterState::NoAnswer,
                      ErrnoText("connect", error));
    }
    ::freeaddrinfo(found);
    return last;
}

TOutcome OpenDevice(const TAddress& address, int& fd) {
    struct stat st {};
    if (::stat(address.path.c_str(), &st) != 0) {
        const int error = errno;
        return Failed(error == EACCES ? TPrinterState::NoPermission : TPrinterState::NoDevice,
                      ErrnoText("stat", error));
    }
    if (!S_ISCHR(st.st_mode)) return Failed(TPrinterState::NotADevice, "not a character device");
    fd = ::open(address.path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0) return {TPrinterState::Ready, false, {}};
    const int error = errno;
    switch (error) {
        case EACCES:
        case EPERM:
            return Failed(TPrinterState::NoPermission, ErrnoText("open", error));
        case EBUSY:
            return Failed(TPrinterState::Busy, ErrnoText("open", error));
        case ENOENT:
        case ENODEV:
        case ENXIO:
            return Failed(TPrinterState::NoDevice, ErrnoText("open", error));
        default:
            return Failed(TPrinterState::Broken, ErrnoText("open", error));
    }
}

// Asks how the printer is: the offline cause, then the paper. Ready unless either says
// otherwise; `backChannel` false when the device cannot talk back.
TOutcome AskState(TChannel& channel, std::chrono::milliseconds wait, bool& backChannel) {
    TOutcome outcome;
    for (const auto& [question, read] :
         {std::pair{std::string_view(kAskOfflineCause, sizeof kAskOfflineCause),
                    &StateOfOfflineCause},
          std::pair{std::string_view(kAskPaperSensor, sizeof kAskPaperSensor),
                    &StateOfPaperSensor}}) {
        TPrinterState state = TPrinterState::Ready;
        switch (channel.Ask(question, read, wait, state, outcome.detail)) {
            case TChannel::TRead::Answer:
                if (state != TPrinterState::Ready) return {state, false, {}};
                break;
            case TChannel::TRead::TimedOut:
                return {TPrinterState::NoAnswer, false, "no status answer"};
            case TChannel::TRead::Closed:
                return {TPrinterState::Broken, false, outcome.detail};
            case TChannel::TRead::NoBackChannel:
                backChannel = false;
                return outcome;
        }
    }
    return outcome;
}

}  // namespace

TOutcome SendJob(const TAddress& address, std::string_view job, const TTimeouts& timeouts) {
    int fd = -1;
    const bool network = address.kind == TAddress::TKind::Network;
    if (network && address.host.empty()) return Failed(TPrinterState::BadAddress);
    if (!network && (address.path.empty() || address.path.front() != '/'))
        return Failed(TPrinterState::BadAddress);
    const TOutcome opened = network ? Connect(address, timeouts, fd) : OpenDevice(address, fd);
    if (fd < 0) return opened;
    TChannel channel(fd, network);

    bool backChannel = true;
    const TOutcome before = AskState(channel, timeouts.answer, backChannel);
    if (before.state != TPrinterState::Ready) return before;
    if (job.empty()) return {TPrinterState::Ready, true, {}};
    if (const auto failed = channel.Write(job, timeouts.progress)) return *failed;
    if (!backChannel) return {TPrinterState::Ready, true, {}};
    // Answered only after every byte of the job has reached the printer.
    TOutcome after = AskState(channel, timeouts.progress, backChannel);
    after.sent = true;
    return after;
}

}  // namespace tellary::escpos
