/*
 * A loopback HTTP proxy for tests. The constructor binds a kernel-chosen port and runs Serve on
 * its own thread. Serve polls the listener and starts one handler thread per accepted connection.
 * Each handler reads the whole request and asks rule_ what to do: close the connection, hold it
 * open, or forward the body with its Authorization header to the core through httplib. A forwarded
 * request's reply is written back after rewrite_ may change it. Setting stopping_ ends every poll
 * loop, and the destructor joins Serve before the handlers.
 */
#include "lost_reply/forwarding_proxy.h"

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cctype>
#include <stdexcept>

namespace tellary::test {
namespace {

// Reads until the headers and the body that Content-Length announces are in; false on EOF.
bool ReadRequest(int fd, std::string& head, std::string& body) {
    std::string data;
    char buffer[4096];
    std::size_t headerEnd = std::string::npos;
    std::size_t length = 0;
    for (;;) {
        if (headerEnd == std::string::npos) {
            headerEnd = data.find("\r\n\r\n");
            if (headerEnd != std::string::npos) {
                head = data.substr(0, headerEnd);
                std::string lower = head;
                for (char& c : lower)
                    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
                const std::size_t at = lower.find("content-length:");
                // 15 is the length of "content-length:". The lowered copy lets any header casing
                // match, the first occurrence is taken, and stoul skips the space before the
                // digits.
                if (at != std::string::npos) length = std::stoul(lower.substr(at + 15));
            }
        }
        // With headerEnd 100 and length 20, at least 124 bytes must have arrived. Any bytes past
        // the body are ignored.
        if (headerEnd != std::string::npos && data.size() >= headerEnd + 4 + length) {
            body = data.substr(headerEnd + 4, length);
            return true;
        }
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        // 0 means the peer closed and a negative value is an error. Either way the request is
        // abandoned unanswered.
        if (n <= 0) return false;
        data.append(buffer, static_cast<std::size_t>(n));
    }
}

void WriteAll(int fd, const std::string& text) {
    std::size_t sent = 0;
    while (sent < text.size()) {
        // MSG_NOSIGNAL keeps a vanished client from raising SIGPIPE. A failed send simply stops
        // the write.
        const ssize_t n = ::send(fd, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return;
        sent += static_cast<std::size_t>(n);
    }
}

}  // namespace

ForwardingProxy::ForwardingProxy(int corePort, Rule rule, Rewrite rewrite)
    : corePort_(corePort), rule_(std::move(rule)), rewrite_(std::move(rewrite)) {
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel pick a free port. getsockname reads it back into port_.
    address.sin_port = 0;
    if (listener_ < 0 ||
        ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener_, 16) != 0)
        throw std::runtime_error("the proxy cannot listen");
    socklen_t size = sizeof address;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size);
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { Serve(); });
}

ForwardingProxy::~ForwardingProxy() {
    // This is set first so Serve and any holding handler leave their 50 ms polls.
    stopping_ = true;
    ::shutdown(listener_, SHUT_RDWR);
    ::close(listener_);
    thread_.join();
    std::lock_guard lock(mutex_);
    // Serve has ended by now, so handlers_ no longer grows. Each handler returns once it sees
    // stopping_ or its core call finishes, which takes at most the 30 s read timeout.
    for (std::thread& handler : handlers_) handler.join();
}

void ForwardingProxy::Serve() {
    while (!stopping_) {
        pollfd waiting{listener_, POLLIN, 0};
        // The 50 ms timeout lets the loop recheck stopping_ even when nobody connects.
        if (::poll(&waiting, 1, 50) <= 0) continue;
        const int client = ::accept(listener_, nullptr, nullptr);
        if (client < 0) continue;
        std::lock_guard lock(mutex_);
        // The client socket is closed after Handle returns by any path, which is how Drop and Hold
        // end the connection.
        handlers_.emplace_back([this, client] {
            Handle(client);
            ::close(client);
        });
    }
}

void ForwardingProxy::Handle(int client) {
    std::string head;
    ProxyExchange exchange;
    if (!ReadRequest(client, head, exchange.request)) return;
    // "POST /TradeOperation?pin=... HTTP/1.1"
    const std::size_t start = head.find(' ') + 1;
    const std::string target = head.substr(start, head.find(' ', start) - start);
    // "POST /TradeOperation?pin=1 HTTP/1.1" gives target "/TradeOperation?pin=1", which is
    // forwarded whole, and path "/TradeOperation".
    exchange.path = target.substr(0, target.find('?'));
    const ProxyAction action = rule_(exchange);
    if (action == ProxyAction::Drop) return;  // closed unanswered
    const auto hold = [this, client] {
        while (!stopping_) {
            pollfd waiting{client, POLLIN, 0};
            // The peer closing (a killed program) ends the hold too.
            if (::poll(&waiting, 1, 50) > 0) {
                char byte = 0;
                // MSG_PEEK leaves the byte in place. A result of 0 means the client closed.
                if (::recv(client, &byte, 1, MSG_PEEK) <= 0) return;
            }
        }
    };
    if (action == ProxyAction::Hold) return hold();

    httplib::Client core("127.0.0.1", corePort_);
    core.set_read_timeout(30, 0);
    httplib::Headers headers;
    // The scan starts after the request line. The last field runs to the end of head, which
    // excludes the closing blank line.
    std::size_t line = head.find("\r\n");
    while (line != std::string::npos) {
        const std::size_t next = head.find("\r\n", line + 2);
        const std::string field =
            head.substr(line + 2, next == std::string::npos ? std::string::npos : next - line - 2);
        const std::size_t colon = field.find(':');
        if (colon != std::string::npos) {
            std::string name = field.substr(0, colon);
            std::string value = field.substr(colon + 1);
            while (!value.empty() && value.front() == ' ') value.erase(value.begin());
            // Only this header is copied; httplib sets the content type itself.
            if (name == "Authorization") headers.emplace(name, value);
        }
        line = next;
    }
    const auto reply = core.Post(target, headers, exchange.request, "application/json");
    // With no reply from the core, the client just sees the connection close.
    if (!reply) return;
    // The core has registered the request, but its reply is discarded.
    if (action == ProxyAction::ForwardAndHold) return hold();
    exchange.reply = reply->body;
    exchange.status = reply->status;
    if (rewrite_) rewrite_(exchange);
    // The status line always says "OK", whatever code the exchange carries.
    WriteAll(client, "HTTP/1.1 " + std::to_string(exchange.status) +
                         " OK\r\nContent-Type: application/json\r\nContent-Length: " +
                         std::to_string(exchange.reply.size()) + "\r\nConnection: close\r\n\r\n" +
                         exchange.reply);
}

}  // namespace tellary::test
