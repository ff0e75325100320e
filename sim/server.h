#pragma once
// The HTTP(S) front of the simulated core: POST /<Command> with a JSON body, one log line per
// request on stderr (time, command, HTTP status, response code, duration; never a body, a PIN
// or a token).

#include <memory>
#include <string>

#include "sim/core_service.h"

namespace httplib {
class Server;
}

namespace tellary::sim {

struct ServerOptions {
    std::string listen = "127.0.0.1";
    int port = 8080;  // 0 picks a free port
    std::string tlsCert;
    std::string tlsKey;
};

class SimServer {
public:
    SimServer(CoreService& service, ServerOptions options);
    ~SimServer();

    // Binds the socket; false (with `error`) when it cannot. port() is valid afterwards.
    bool bind(std::string& error);
    int port() const { return port_; }
    bool tls() const { return !options_.tlsCert.empty(); }
    // Serves until stop(); requests in flight finish before it returns.
    void serve();
    void stop();

private:
    CoreService& service_;
    ServerOptions options_;
    std::unique_ptr<httplib::Server> server_;
    int port_ = 0;
};

}  // namespace tellary::sim
