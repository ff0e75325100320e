#include "sim/server.h"

#include <httplib.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <mutex>
#include <optional>

#include "core/datetime.h"
#include "sim/sim_error.h"

namespace tellary::sim {

namespace {

std::mutex g_logMutex;

// Paths come from the network; keep the log line one line of plain characters.
std::string Printable(std::string_view text) {
    std::string out;
    for (char c : text.substr(0, 64)) out += (c >= 0x21 && c <= 0x7E) ? c : '?';
    return out.empty() ? "-" : out;
}

void LogRequest(std::string_view command, int status, int code, double ms,
                std::string_view note = {}) {
    const std::string when = FormatLocal(Now());
    std::lock_guard lock(g_logMutex);
    std::fprintf(stderr, "%s %s %d %d %.1fms%s%.*s\n", when.c_str(), Printable(command).c_str(),
                 status, code, ms, note.empty() ? "" : " ", static_cast<int>(note.size()),
                 note.data());
}

double MillisecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

// The first error OpenSSL queued is the cause; the later ones only say where it surfaced.
std::string SslError() {
    const unsigned long code = ERR_get_error();
    ERR_clear_error();
    if (code == 0) return "unknown error";
    char text[256];
    ERR_error_string_n(code, text, sizeof text);
    return text;
}

// A missing or unreadable file is said in the system's words rather than OpenSSL's.
bool Readable(const std::string& path, std::string& why) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr) {
        why = std::strerror(errno);
        return false;
    }
    std::fclose(f);
    return true;
}

// Gives no passphrase (the library would otherwise ask on the terminal) and notes it was asked.
int NoPassphrase(char*, int, int, void* asked) {
    *static_cast<bool*>(asked) = true;
    return 0;
}

// Reads the pair as the TLS server will, to say which file is wrong and why.
bool CheckTlsFiles(const std::string& cert, const std::string& key, std::string& error) {
    ERR_clear_error();
    SSL_CTX* ctx = SSL_CTX_new(TLS_server_method());
    if (ctx == nullptr) {
        error = "cannot set up TLS: " + SslError();
        return false;
    }
    EVP_PKEY* pkey = nullptr;
    std::string why;
    if (!Readable(cert, why)) {
        error = "cannot read the TLS certificate " + cert + ": " + why;
    } else if (SSL_CTX_use_certificate_chain_file(ctx, cert.c_str()) != 1) {
        error = "cannot read the TLS certificate " + cert + ": " + SslError();
    } else if (!Readable(key, why)) {
        error = "cannot read the TLS key " + key + ": " + why;
    } else {
        BIO* bio = BIO_new_file(key.c_str(), "r");
        bool locked = false;
        if (bio != nullptr) pkey = PEM_read_bio_PrivateKey(bio, nullptr, NoPassphrase, &locked);
        BIO_free(bio);
        if (pkey == nullptr && locked) {
            ERR_clear_error();
            error = "the TLS key " + key + " is protected by a passphrase; give it without one";
        } else if (pkey == nullptr) {
            error = "cannot read the TLS key " + key + ": " + SslError();
        } else if (SSL_CTX_use_PrivateKey(ctx, pkey) != 1) {
            ERR_clear_error();
            error = "the TLS key " + key + " does not belong to the certificate " + cert;
        }
    }
    EVP_PKEY_free(pkey);
    SSL_CTX_free(ctx);
    return error.empty();
}

// The moment of the reply by this core's clock, as every HTTP server states it: a client can
// tell from it how far its own clock stands from the core's.
std::string HttpDateNow() {
    static constexpr const char* kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                              "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[40];
    std::snprintf(text, sizeof text, "%s, %02d %s %04d %02d:%02d:%02d GMT", kDays[utc.tm_wday],
                  utc.tm_mday, kMonths[utc.tm_mon], utc.tm_year + 1900, utc.tm_hour, utc.tm_min,
                  utc.tm_sec);
    return text;
}

}  // namespace

SimServer::SimServer(CoreService& service, ServerOptions options, std::vector<Fault> faults)
    : service_(service), options_(std::move(options)), faults_(std::move(faults)) {}

SimServer::~SimServer() = default;

void SimServer::answer(const httplib::Request& req, httplib::Response& res) {
    const auto start = std::chrono::steady_clock::now();
    const std::string command = req.matches[1];
    const std::optional<Fault> fault = faults_.take(command);
    const Reply reply = service_.handle(command, req.get_header_value("Authorization"), req.body);
    // The wait happens here, after the command has let go of the database.
    if (reply.responseCode == code::kInvalidPin)
        throttle_.waitUntil(throttle_.failure(req.remote_addr, std::chrono::steady_clock::now()));
    res.status = reply.httpStatus;
    res.set_header("Date", HttpDateNow());
    res.set_content(reply.envelope(), "application/json");
    std::string note;
    if (fault) {
        // The command has committed by now; only its reply is lost or late.
        note = "fault " + fault->describe();
        if (fault->kind == Fault::Kind::DelayReply) {
            faults_.wait(fault->delayMs);
        } else if (ShutDownConnection(req.local_port, req.remote_addr, req.remote_port)) {
            note += ": closed without a reply";
        } else {
            note += ": the connection was not found, replied";
        }
    }
    LogRequest(command, reply.httpStatus, reply.responseCode, MillisecondsSince(start), note);
}

void SimServer::route() {
    server_->set_payload_max_length(kMaxBodyBytes);

    server_->Post(R"(/([A-Za-z0-9_]+))", [this](const httplib::Request& req,
                                                httplib::Response& res) { answer(req, res); });

    // Requests that never reach a command: an oversized body (the library answers 413 before
    // reading it) and paths or methods that name no command.
    // The library calls this for every status of 400 and above, also for the envelopes written
    // by the command handler, which already carry their body.
    server_->set_error_handler(httplib::Server::HandlerWithResponse(
        [](const httplib::Request& req, httplib::Response& res) {
            if (!res.body.empty()) return httplib::Server::HandlerResponse::Unhandled;
            Reply reply;
            if (res.status == 413 || res.status == 400) {
                reply.httpStatus = 400;
                reply.responseCode = code::kBadRequestBody;
            } else {
                reply.httpStatus = 501;
                reply.responseCode = code::kMethodNotFound;
            }
            res.status = reply.httpStatus;
            res.set_content(reply.envelope(), "application/json");
            LogRequest(req.path, reply.httpStatus, reply.responseCode, 0);
            return httplib::Server::HandlerResponse::Handled;
        }));
}

bool SimServer::bind(std::string& error) {
    if (tls()) {
        if (!CheckTlsFiles(options_.tlsCert, options_.tlsKey, error)) return false;
        server_ =
            std::make_unique<httplib::SSLServer>(options_.tlsCert.c_str(), options_.tlsKey.c_str());
        if (!server_->is_valid()) {
            error = "cannot load the TLS certificate or key";
            return false;
        }
    } else {
        server_ = std::make_unique<httplib::Server>();
    }
    route();
    if (options_.port == 0) {
        port_ = server_->bind_to_any_port(options_.listen);
        if (port_ < 0) port_ = 0;
    } else if (server_->bind_to_port(options_.listen, options_.port)) {
        port_ = options_.port;
    }
    if (port_ == 0) {
        error = "cannot listen on " + options_.listen + ":" + std::to_string(options_.port);
        return false;
    }
    return true;
}

void SimServer::serve() {
    {
        std::lock_guard lock(stateMutex_);
        if (stopRequested_ || !server_) return;
        serving_ = true;
    }
    server_->listen_after_bind();
    {
        std::lock_guard lock(stateMutex_);
        serving_ = false;
    }
    stateChanged_.notify_all();
}

void SimServer::stop() {
    throttle_.wakeAll();
    faults_.wakeAll();
    std::unique_lock lock(stateMutex_);
    if (stopRequested_) return;
    stopRequested_ = true;
    // The library ignores stop() until its accept loop runs, which serve() enters a moment after
    // it has been called; ask until the loop has taken it.
    while (serving_) {
        if (server_->is_running()) {
            server_->stop();
            return;
        }
        stateChanged_.wait_for(lock, std::chrono::milliseconds(5));
    }
}

}  // namespace tellary::sim
