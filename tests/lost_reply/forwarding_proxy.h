#pragma once
// A plain-HTTP forwarder between the configurator and a live core, for the faults that happen on
// the wire: each request is read whole and then, by the test's rule, forwarded (its reply handed
// back, possibly changed) or dropped (the connection closed without a byte of reply, after the
// rule did whatever else it wanted meanwhile, such as registering another till's receipt).
// One thread per connection; the destructor stops it.

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace tellary::test {

struct ProxyExchange {
    std::string path;     // "/TradeOperation"
    std::string request;  // the request's body
    std::string reply;    // the core's reply body (Forward and Rewrite only)
    int status = 0;       // the core's HTTP status; a rewrite may put a gateway's in its place
};

enum class ProxyAction {
    Forward,  // pass the request on and hand its reply back, as `rewrite` left it
    Drop,     // never pass it on; close the connection unanswered
    Hold,     // never pass it on; keep the connection open, unanswered, until the proxy ends
    // Pass it on (the core registers it) but never hand the reply back: the connection stays
    // open until the client goes away or the proxy ends, as with a very slow core.
    ForwardAndHold,
};

class ForwardingProxy {
public:
    // `rule` runs for each request before it is forwarded; `rewrite` (optional) may change the
    // reply body of a forwarded one.
    using Rule = std::function<ProxyAction(const ProxyExchange&)>;
    using Rewrite = std::function<void(ProxyExchange&)>;

    ForwardingProxy(int corePort, Rule rule, Rewrite rewrite = {});
    ~ForwardingProxy();
    ForwardingProxy(const ForwardingProxy&) = delete;
    ForwardingProxy& operator=(const ForwardingProxy&) = delete;

    int Port() const { return port_; }

private:
    void Serve();
    void Handle(int client);

    int corePort_;
    Rule rule_;
    Rewrite rewrite_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::thread thread_;
    std::mutex mutex_;
    std::vector<std::thread> handlers_;
};

}  // namespace tellary::test
