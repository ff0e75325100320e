#pragma once
// A real HTTP(S) server on 127.0.0.1 for tests: it listens on a free port in a background
// thread, records every request it receives and answers with scripted replies.
//
//   ScriptedServer server;                                  // plain HTTP
//   server.Script("/GetKKMList", {200, R"({"response_code":0})"});
//   ... send to server.Url() + "GetKKMList" ...
//   auto request = server.LastRequest();                    // method, path, headers, body
//
// For HTTPS pass a TlsOptions with a certificate from MakeSelfSignedCertificate().
// Safe to use from several threads; the destructor stops the server and joins its thread.

#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace httplib {
class Server;
}

namespace tellary::test {

struct RecordedRequest {
    std::string method;  // "GET", "POST", ...
    std::string path;    // without the query
    std::string target;  // path with the query, as sent
    std::vector<std::pair<std::string, std::string>> headers;
    std::vector<std::pair<std::string, std::string>> params;  // decoded query parameters
    std::string body;

    // The first header of that name (ignoring case), or nullopt.
    std::optional<std::string> Header(const std::string& name) const;
    // The first query parameter of that name, or nullopt.
    std::optional<std::string> Param(const std::string& name) const;
};

struct ScriptedReply {
    int status = 200;
    std::string body = "{}";
    std::string contentType = "application/json";
    std::chrono::milliseconds delay{0};  // waited before answering (cut short when it stops)
    bool chunked = false;                // sent without Content-Length
};

struct TlsOptions {
    std::string certPem;
    std::string keyPem;
    // Offer nothing but TLS 1.1 (for testing that a client refuses it).
    bool tls11Only = false;
};

class ScriptedServer {
public:
    ScriptedServer();                                // HTTP
    explicit ScriptedServer(const TlsOptions& tls);  // HTTPS
    ~ScriptedServer();
    ScriptedServer(const ScriptedServer&) = delete;
    ScriptedServer& operator=(const ScriptedServer&) = delete;

    int Port() const { return port_; }
    // "http://127.0.0.1:<port>/" or "https://127.0.0.1:<port>/".
    std::string Url() const;

    // The reply for one exact path ("/GetKKMList"); other paths get the default reply.
    void Script(const std::string& path, ScriptedReply reply);
    void SetDefaultReply(ScriptedReply reply);

    std::vector<RecordedRequest> Requests() const;
    std::size_t RequestCount() const;
    // The last request received; throws std::logic_error when there was none.
    RecordedRequest LastRequest() const;

private:
    void Start();

    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    int port_ = 0;
    bool https_ = false;
    mutable std::mutex mutex_;
    std::condition_variable stopped_;
    bool stopping_ = false;
    std::vector<RecordedRequest> requests_;
    std::map<std::string, ScriptedReply> replies_;
    ScriptedReply defaultReply_;
};

}  // namespace tellary::test
