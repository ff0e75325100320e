// The HTTP module, libtellary-http.so: the one place that links libcurl and OpenSSL. The
// program loads it with its first request (core/http_module.h); see core/http_transfer.h.

#include <curl/curl.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/http_transfer.h"

namespace tellary {
namespace {

void GlobalInitOnce() {
    static std::once_flag once;
    // curl_global_init must run once before any easy handle exists and is not thread-safe;
    // call_once keeps this true even when two workers send their first requests together.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct X509Free {
    void operator()(X509* x) const { X509_free(x); }
};
using X509Ptr = std::unique_ptr<X509, X509Free>;

// Reads every certificate of a PEM file; empty when the file is unreadable or holds none.
std::vector<X509Ptr> ReadCertificates(const std::string& path) {
    std::vector<X509Ptr> certs;
    const auto bioFree = [](BIO* bio) { BIO_free(bio); };
    // The BIO is freed by the unique_ptr on every return; a file that cannot be opened yields an
    // empty vector.
    std::unique_ptr<BIO, decltype(bioFree)> bio(BIO_new_file(path.c_str(), "r"), bioFree);
    if (!bio) return certs;
    // Each turn reads one certificate from the PEM file, and the vector takes ownership of it.
    while (X509* cert = PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr))
        certs.emplace_back(cert);
    ERR_clear_error();  // the end of the file reads as an error
    return certs;
}

// Adds the pinned certificates to the store that already holds the system roots.
CURLcode AddTrustedCertificates(CURL*, void* sslctx, void* userptr) {
    // userptr is the trusted vector in Send's frame, which lives until Perform has returned.
    auto* certs = static_cast<std::vector<X509Ptr>*>(userptr);
    X509_STORE* store = SSL_CTX_get_cert_store(static_cast<SSL_CTX*>(sslctx));
    // A non-OK return here makes libcurl fail the handshake.
    if (store == nullptr) return CURLE_SSL_CERTPROBLEM;
    for (const X509Ptr& cert : *certs) {
        if (X509_STORE_add_cert(store, cert.get()) != 1) ERR_clear_error();  // already there
    }
    // The user may pin the core's own certificate rather than a root that issued it.
    X509_STORE_set_flags(store, X509_V_FLAG_PARTIAL_CHAIN);
    return CURLE_OK;
}

// State shared by the body and header callbacks of one transfer: the reply being filled, the body
// byte limit, and whether that limit was hit.
struct Transfer {
    TCustomHTTPResponse* response;
    std::size_t limit;
    bool tooLarge = false;
};

std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* userp) {
    auto* t = static_cast<Transfer*>(userp);
    const std::size_t n = size * count;
    std::string& body = t->response->Response_Body;
    // Written as n > limit - size rather than size + n > limit, so the sum cannot wrap;
    // body.size() never passes limit because data is only appended within it. With limit 1000, a
    // 900-byte body and a 150-byte chunk: 150 > 100, so the chunk is refused.
    if (n > t->limit - body.size()) {
        t->tooLarge = true;
        // Taking fewer bytes than offered makes libcurl stop with a write error; tooLarge lets
        // Send report the size instead of that error.
        return 0;  // aborts the transfer
    }
    body.append(data, n);
    return n;
}

// Leading space and tab are stripped; trailing CR and LF are stripped too, because header lines
// arrive with their CRLF.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() &&
           (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n'))
        s.remove_suffix(1);
    return s;
}

std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* userp) {
    auto* t = static_cast<Transfer*>(userp);
    const std::size_t n = size * count;
    const std::string_view line = Trim(std::string_view(data, n));
    if (line.starts_with("HTTP/")) {
        // A new status line (after "100 Continue", say) starts the headers afresh.
        t->response->Headers.clear();
        // For "HTTP/1.1 200 OK" the code follows the first space and the reason follows the
        // second, giving "OK". "HTTP/2 204" has no second space and gives an empty Status_Text.
        const auto code = line.find(' ');
        const auto reason = code == std::string_view::npos ? code : line.find(' ', code + 1);
        t->response->Status_Text = reason == std::string_view::npos
                                       ? std::string()
                                       : std::string(Trim(line.substr(reason + 1)));
        return n;
    }
    const auto colon = line.find(':');
    // The blank line that ends the headers has no colon, and a line that starts with a colon has
    // no name; neither is kept.
    if (colon != std::string_view::npos && colon > 0)
        t->response->Headers.emplace_back(std::string(Trim(line.substr(0, colon))),
                                          std::string(Trim(line.substr(colon + 1))));
    return n;
}

struct CurlFree {
    void operator()(CURL* c) const { curl_easy_cleanup(c); }
};
struct SlistFree {
    void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};

struct MultiFree {
    void operator()(CURLM* m) const { curl_multi_cleanup(m); }
};

constexpr const char* kAbandonedText = "The request was abandoned";

// Runs the transfer like curl_easy_perform, but wakes every poll interval to ask whether the
// caller still wants the answer.
CURLcode Perform(CURL* c, const std::function<bool()>& abandoned, int pollMs) {
    // Without an abandoned check the transfer simply blocks in curl_easy_perform.
    if (!abandoned) return curl_easy_perform(c);
    // Checked before the handle joins a multi handle, so a request already abandoned never
    // connects.
    if (abandoned()) return CURLE_ABORTED_BY_CALLBACK;
    std::unique_ptr<CURLM, MultiFree> multi(curl_multi_init());
    if (!multi || curl_multi_add_handle(multi.get(), c) != CURLM_OK) return CURLE_FAILED_INIT;
    CURLcode result = CURLE_ABORTED_BY_CALLBACK;
    // Each turn advances the transfer, stops when it has finished, and otherwise waits up to
    // pollMs for socket activity. An abandoned check between turns leaves result at
    // CURLE_ABORTED_BY_CALLBACK.
    for (int running = 1; !abandoned();) {
        if (curl_multi_perform(multi.get(), &running) != CURLM_OK) {
            result = CURLE_OUT_OF_MEMORY;  // the multi interface fails only for want of memory
            break;
        }
        if (running == 0) {
            result = CURLE_RECV_ERROR;  // replaced by the transfer's own result just below
            int left = 0;
            while (CURLMsg* msg = curl_multi_info_read(multi.get(), &left))
                if (msg->msg == CURLMSG_DONE && msg->easy_handle == c) result = msg->data.result;
            break;
        }
        if (curl_multi_poll(multi.get(), nullptr, 0, pollMs, nullptr) != CURLM_OK) {
            result = CURLE_OUT_OF_MEMORY;
            break;
        }
    }
    // The easy handle is detached before the multi handle is cleaned up at scope exit, so the
    // caller's handle can then be cleaned up on its own.
    curl_multi_remove_handle(multi.get(), c);
    return result;
}

void Fail(TCustomHTTPResponse& reply, std::string message, bool sent = false) {
    // Resetting the reply drops any partial headers or body; `sent` tells the caller whether the
    // request may have reached the server.
    reply = TCustomHTTPResponse();
    reply.Status_Text = std::move(message);
    reply.Response_Body = "{}";
    reply.Request_Sent = sent;
}

void Send(const THttpTransfer& t, TCustomHTTPResponse& response) {
    GlobalInitOnce();
    std::unique_ptr<CURL, CurlFree> curl(curl_easy_init());
    if (!curl) return Fail(response, "The HTTP transfer could not be started");
    CURL* c = curl.get();

    curl_easy_setopt(c, CURLOPT_POST, 1L);
    // POSTFIELDS keeps a pointer to t.body without copying it, and the explicit size sends exactly
    // that many bytes.
    curl_easy_setopt(c, CURLOPT_POSTFIELDS, t.body.c_str());
    curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t.body.size()));

    curl_slist* rawHeaders = nullptr;
    for (const std::string& line : t.headers)
        if (curl_slist* next = curl_slist_append(rawHeaders, line.c_str())) rawHeaders = next;
    std::unique_ptr<curl_slist, SlistFree> headers(rawHeaders);

    std::vector<X509Ptr> trusted;
    if (!t.trustedCertificate.empty()) {
        trusted = ReadCertificates(t.trustedCertificate);
        // A configured file that yields no certificate stops the request before any connection,
        // rather than falling back to the system store alone.
        if (trusted.empty())
            return Fail(response, "The trusted certificate file " + t.trustedCertificate +
                                      " cannot be read as PEM");
        curl_easy_setopt(c, CURLOPT_SSL_CTX_FUNCTION, &AddTrustedCertificates);
        curl_easy_setopt(c, CURLOPT_SSL_CTX_DATA, &trusted);
        // A cached store replaces the one our callback filled, and would lose the pin.
        curl_easy_setopt(c, CURLOPT_CA_CACHE_TIMEOUT, 0L);
    }

    response = TCustomHTTPResponse();
    // The reply is reset before the transfer so that the body starts empty, which OnBody's limit
    // arithmetic relies on.
    Transfer transfer{&response, t.maxReplyBytes};
    char error[CURL_ERROR_SIZE] = {};

    curl_easy_setopt(c, CURLOPT_URL, t.url.c_str());
    // Only http and https URLs are accepted, including after redirects.
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());
    curl_easy_setopt(c, CURLOPT_HTTP_VERSION, CURL_HTTP_VERSION_1_1);
    // Keeps libcurl from using signals for its time-outs, which a multithreaded program needs.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, error);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &OnBody);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, &OnHeader);
    curl_easy_setopt(c, CURLOPT_HEADERDATA, &transfer);
    // This stops early when the announced Content-Length is too big; OnBody catches bodies that
    // announce no length.
    curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(t.maxReplyBytes));
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(c, CURLOPT_SSLVERSION, static_cast<long>(CURL_SSLVERSION_TLSv1_2));
    if (t.connectionTimeoutMs > 0)
        curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(t.connectionTimeoutMs));
    if (t.responseTimeoutMs > 0) {
        // The response time-out starts once the connection stands.
        const long connect = t.connectionTimeoutMs > 0 ? t.connectionTimeoutMs : 0;
        curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, connect + static_cast<long>(t.responseTimeoutMs));
    }
    curl_easy_setopt(c, CURLOPT_PROXY, "");  // direct, whatever the environment says

    const CURLcode rc = Perform(c, t.abandoned, t.abandonPollMs);
    long issued = 0;
    // A request size above zero means request bytes went out, so the core may have acted even
    // though no reply came back.
    curl_easy_getinfo(c, CURLINFO_REQUEST_SIZE, &issued);
    if (rc == CURLE_ABORTED_BY_CALLBACK) return Fail(response, kAbandonedText, issued > 0);
    if (transfer.tooLarge || rc == CURLE_FILESIZE_EXCEEDED)
        return Fail(response,
                    "The reply is larger than " + std::to_string(t.maxReplyBytes) +
                        " bytes and was refused",
                    issued > 0);
    if (rc != CURLE_OK)
        return Fail(response, error[0] != '\0' ? error : curl_easy_strerror(rc), issued > 0);
    response.Request_Sent = true;

    long status = 0;
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
    // This is the status of the last response received, after any "100 Continue".
    response.Status_Code = static_cast<std::int32_t>(status);
}

}  // namespace
}  // namespace tellary

// The module's one entry (core/http_transfer.h); every other symbol stays inside.
extern "C" __attribute__((visibility("default"))) void tellary_http_transfer(
    const tellary::THttpTransfer& transfer, tellary::TCustomHTTPResponse& reply) {
    // No exception, such as a failed allocation, may cross the extern "C" boundary into the
    // program that loaded the module, so every exception becomes a failed reply.
    try {
        tellary::Send(transfer, reply);
    } catch (const std::exception& error) {
        tellary::Fail(reply, error.what());
    }
}
