#pragma once
// The HTTP(S) front of the simulated core: POST /<Command> with a JSON body, one log line per
// request on stderr (time, command, HTTP status, response code, duration, the fault injected
// into the reply if any; never a body, a PIN or a token). Wrong PINs are answered through the
// PIN throttle.

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "sim/core_service.h"
#include "sim/faults.h"
#include "sim/pin_throttle.h"

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

namespace tellary::sim {

struct ServerOptions {
    std::string listen = "127.0.0.1";
    int port = 8080;  // 0 picks a free port
    std::string tlsCert;
    std::string tlsKey;
};

class SimServer {
public:
    // `faults`: none sends every reply as it is.
    SimServer(CoreService& service, ServerOptions options, std::vector<Fault> faults = {});
    ~SimServer();

    // Checks the TLS files and binds the socket; false (with `error`) when it cannot. A TLS
    // file that cannot be read, a key that does not belong to the certificate and a key with a
    // passphrase (which would be asked for on the terminal) are refused with a message naming
    // the file. port() is valid afterwards.
    bool bind(std::string& error);
    int port() const { return port_; }
    bool tls() const { return !options_.tlsCert.empty(); }
    // Serves until stop(); requests in flight finish before it returns.
    void serve();
    // From any thread, before or during serve(): serve() returns promptly (at once when it has
    // not begun), answering the requests it already holds.
    void stop();

private:
    void route();
    void answer(const httplib::Request& req, httplib::Response& res);

    CoreService& service_;
    ServerOptions options_;
    std::unique_ptr<httplib::Server> server_;
    PinThrottle throttle_;
    FaultPlan faults_;
    int port_ = 0;

    std::mutex stateMutex_;
    std::condition_variable stateChanged_;
    bool stopRequested_ = false;
    bool serving_ = false;
};

}  // namespace tellary::sim
