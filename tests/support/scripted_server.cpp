/*
 * Runs an httplib server, plain or TLS, on a free loopback port in a background thread, records
 * each request it gets and answers each with a scripted reply. One handler is registered for GET,
 * POST, PUT and DELETE on every path. It stores the request, then answers with the reply scripted
 * for its exact path or else the default reply. The recorded requests, the scripts, the default
 * reply and stopping_ are shared by the server's threads and the test's thread under mutex_. The
 * constructor binds and waits until the accept loop runs. The destructor wakes delayed replies
 * before it stops the server and joins its thread.
 */
#include "support/scripted_server.h"

#include <httplib.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>

#include <algorithm>
#include <stdexcept>

#include "core/ascii_case.h"

namespace tellary::test {
namespace {

// Loads the PEM pair into the server's context; the context keeps its own references.
bool SetupTls(SSL_CTX& ctx, const TlsOptions& tls) {
    // The PEM text is read from memory, and each BIO is freed as soon as its one object has been
    // read from it.
    BIO* certBio = BIO_new_mem_buf(tls.certPem.data(), static_cast<int>(tls.certPem.size()));
    X509* cert = PEM_read_bio_X509(certBio, nullptr, nullptr, nullptr);
    BIO_free(certBio);
    BIO* keyBio = BIO_new_mem_buf(tls.keyPem.data(), static_cast<int>(tls.keyPem.size()));
    EVP_PKEY* key = PEM_read_bio_PrivateKey(keyBio, nullptr, nullptr, nullptr);
    BIO_free(keyBio);
    // The checks run in order and stop at the first failure, so nothing is installed from a
    // certificate or key that did not parse; both are freed either way.
    const bool ok = cert != nullptr && key != nullptr && SSL_CTX_use_certificate(&ctx, cert) == 1 &&
                    SSL_CTX_use_PrivateKey(&ctx, key) == 1;
    X509_free(cert);
    EVP_PKEY_free(key);
    if (!ok) return false;
    // TLS 1.1 is pinned as both the lowest and the highest version. Otherwise only a floor of TLS
    // 1.2 is set, which leaves newer versions open.
    if (tls.tls11Only) {
        // OpenSSL 3 only speaks TLS 1.1 at security level 0.
        SSL_CTX_set_security_level(&ctx, 0);
        SSL_CTX_set_cipher_list(&ctx, "DEFAULT:@SECLEVEL=0");
        SSL_CTX_set_min_proto_version(&ctx, TLS1_1_VERSION);
        SSL_CTX_set_max_proto_version(&ctx, TLS1_1_VERSION);
    } else {
        SSL_CTX_set_min_proto_version(&ctx, TLS1_2_VERSION);
    }
    return true;
}

}  // namespace

// Header names are compared without regard to case, but parameter names below are compared
// exactly. In both, a later entry with the same name is never returned.
std::optional<std::string> RecordedRequest::Header(const std::string& name) const {
    for (const auto& [key, value] : headers)
        if (EqualsIgnoringCase(key, name)) return value;
    return std::nullopt;
}

std::optional<std::string> RecordedRequest::Param(const std::string& name) const {
    for (const auto& [key, value] : params)
        if (key == name) return value;
    return std::nullopt;
}

ScriptedServer::ScriptedServer() : server_(std::make_unique<httplib::Server>()) { Start(); }

ScriptedServer::ScriptedServer(const TlsOptions& tls) : https_(true) {
    server_ =
        std::make_unique<httplib::SSLServer>([&tls](SSL_CTX& ctx) { return SetupTls(ctx, tls); });
    // Throws rather than go on with a TLS server that httplib reports as unusable, such as when
    // SetupTls returned false.
    if (!server_->is_valid()) throw std::runtime_error("scripted server: bad TLS setup");
    Start();
}

ScriptedServer::~ScriptedServer() {
    {
        // A reply still waiting out its delay would hold the server's threads, and so this
        // destructor, for the rest of the delay.
        std::lock_guard lock(mutex_);
        // Set under the mutex, so a handler cannot check its wait predicate between this store and
        // the notify, and then miss both.
        stopping_ = true;
    }
    stopped_.notify_all();
    // The order matters: handlers are woken first, then the accept loop is stopped, then its
    // thread is joined.
    server_->stop();
    if (thread_.joinable()) thread_.join();
}

void ScriptedServer::Start() {
    auto handler = [this](const httplib::Request& req, httplib::Response& res) {
        RecordedRequest r;
        r.method = req.method;
        r.path = req.path;
        r.target = req.target;
        r.body = req.body;
        for (const auto& [k, v] : req.headers) r.headers.emplace_back(k, v);
        for (const auto& [k, v] : req.params) r.params.emplace_back(k, v);
        ScriptedReply reply;
        {
            std::unique_lock lock(mutex_);
            // The request is recorded before its reply is chosen and delayed, so RequestCount
            // already counts a request whose answer is still waiting.
            requests_.push_back(std::move(r));
            const auto it = replies_.find(req.path);
            // The reply is copied, so calling Script or SetDefaultReply later does not change an
            // answer that is already in progress.
            reply = it != replies_.end() ? it->second : defaultReply_;
            // wait_for releases mutex_ while it waits, so other requests and the test's calls can
            // go on during a delay.
            if (reply.delay.count() > 0)
                stopped_.wait_for(lock, reply.delay, [this] { return stopping_; });
        }
        res.status = reply.status;
        if (!reply.chunked) {
            res.set_content(reply.body, reply.contentType.c_str());
            return;
        }
        // The body goes into a shared_ptr because the provider runs after this handler has
        // returned, and a copy of the lambda keeps the body alive.
        auto body = std::make_shared<std::string>(std::move(reply.body));
        res.set_chunked_content_provider(
            reply.contentType.c_str(), [body](std::size_t offset, httplib::DataSink& sink) {
                // The body is sent in chunks of at most 4096 bytes. For 10000 bytes that is 4096,
                // 4096, then 1808, and done() is called because 8192 + 1808 reaches 10000. An
                // empty body gets done() on the first call.
                const std::size_t n = std::min<std::size_t>(4096, body->size() - offset);
                if (n > 0) sink.write(body->data() + offset, n);
                if (offset + n >= body->size()) sink.done();
                return true;
            });
    };
    // The pattern ".*" matches every path, so paths that are not scripted still reach the handler
    // and get the default reply.
    server_->Get(".*", handler);
    server_->Post(".*", handler);
    server_->Put(".*", handler);
    server_->Delete(".*", handler);

    port_ = server_->bind_to_any_port("127.0.0.1");
    if (port_ <= 0) throw std::runtime_error("scripted server: no free port");
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    // stop() is a no-op until the accept loop runs, so the destructor could hang without this.
    while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

std::string ScriptedServer::Url() const {
    return std::string(https_ ? "https" : "http") + "://127.0.0.1:" + std::to_string(port_) + "/";
}

// Keys are compared with the request's path without its query, so a script for "/a" also answers
// "/a?x=1". Scripting the same path again replaces the earlier reply.
void ScriptedServer::Script(const std::string& path, ScriptedReply reply) {
    std::lock_guard lock(mutex_);
    replies_[path] = std::move(reply);
}

void ScriptedServer::SetDefaultReply(ScriptedReply reply) {
    std::lock_guard lock(mutex_);
    defaultReply_ = std::move(reply);
}

// Returns a copy, so the caller can read it without holding the lock while requests keep arriving.
std::vector<RecordedRequest> ScriptedServer::Requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

std::size_t ScriptedServer::RequestCount() const {
    std::lock_guard lock(mutex_);
    return requests_.size();
}

RecordedRequest ScriptedServer::LastRequest() const {
    std::lock_guard lock(mutex_);
    if (requests_.empty()) throw std::logic_error("scripted server: no request received");
    return requests_.back();
}

}  // namespace tellary::test
