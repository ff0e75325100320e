#include "core/http_client.h"

#include <curl/curl.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <cstdio>
#include <memory>
#include <mutex>

#include "core/ascii_case.h"
#include "core/datetime.h"
#include "core/json.h"
#include "core/utf8.h"

namespace tellary {
namespace {

using json::Json;

void GlobalInitOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Sets name=value in a list of pairs, replacing an earlier entry of the same name.
void SetPair(std::vector<std::pair<std::string, std::string>>& pairs, std::string name,
             std::string value) {
    for (auto& [n, v] : pairs) {
        if (n == name) {
            v = std::move(value);
            return;
        }
    }
    pairs.emplace_back(std::move(name), std::move(value));
}

// --- the body ---------------------------------------------------------------------------------

Json BodyObject(const std::string& text) {
    if (text.empty()) return Json::object();
    try {
        Json body = json::Parse(text);
        if (body.is_object()) return body;
    } catch (const std::exception&) {
    }
    return Json::object();
}

std::size_t Utf8Length(const std::string& s) {
    std::size_t n = 0;
    for (const char c : s)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
    return n;
}

bool IsDateTimeMember(const std::vector<std::string>& names, std::string_view key) {
    for (const std::string& name : names)
        if (EqualsIgnoringCase(name, key)) return true;
    return false;
}

// The core reads local time without a zone; a moment that a record wrote in UTC must reach it
// as the same moment on the local clock.
void RewriteDateTime(Json& value) {
    const std::string& text = value.get_ref<const std::string&>();
    const std::size_t length = Utf8Length(text);
    if (length < 5 || length > 25) return;
    const auto parsed = ParseDateTime(text);
    if (!parsed) return;
    switch (parsed->kind) {
        case DateTimeKind::DateTime:
            value = FormatLocal(parsed->value);
            break;
        case DateTimeKind::Date:
            value = FormatDate(parsed->value);
            break;
        case DateTimeKind::Time:
            value = FormatTime(parsed->value);
            break;
    }
}

void RewriteDateTimes(Json& value, const std::vector<std::string>& names) {
    if (value.is_object()) {
        for (auto it = value.begin(); it != value.end(); ++it) {
            Json& member = it.value();
            if (member.is_string()) {
                if (IsDateTimeMember(names, it.key())) RewriteDateTime(member);
            } else {
                RewriteDateTimes(member, names);
            }
        }
    } else if (value.is_array()) {
        for (Json& element : value) RewriteDateTimes(element, names);
    }
}

// A parameter replaces a body member of the same name, whatever its case, so the core never
// sees two competing values.
void MergeParam(Json& body, const std::string& name, const std::string& value) {
    for (auto it = body.begin(); it != body.end(); ++it) {
        if (EqualsIgnoringCase(it.key(), name)) {
            it.value() = value;
            return;
        }
    }
    body[name] = value;
}

// Header text comes partly from the settings file; a line break in it would smuggle in a
// header of its own.
std::string HeaderSafe(std::string s) {
    std::erase_if(s, [](char c) { return c == '\r' || c == '\n'; });
    return s;
}

// --- the transfer -----------------------------------------------------------------------------

struct X509Free {
    void operator()(X509* x) const { X509_free(x); }
};
using X509Ptr = std::unique_ptr<X509, X509Free>;

// Reads every certificate of a PEM file; empty when the file is unreadable or holds none.
std::vector<X509Ptr> ReadCertificates(const std::string& path) {
    std::vector<X509Ptr> certs;
    const auto bioFree = [](BIO* bio) { BIO_free(bio); };
    std::unique_ptr<BIO, decltype(bioFree)> bio(BIO_new_file(path.c_str(), "r"), bioFree);
    if (!bio) return certs;
    while (X509* cert = PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr))
        certs.emplace_back(cert);
    ERR_clear_error();  // the end of the file reads as an error
    return certs;
}

// Adds the pinned certificates to the store that already holds the system roots.
CURLcode AddTrustedCertificates(CURL*, void* sslctx, void* userptr) {
    auto* certs = static_cast<std::vector<X509Ptr>*>(userptr);
    X509_STORE* store = SSL_CTX_get_cert_store(static_cast<SSL_CTX*>(sslctx));
    if (store == nullptr) return CURLE_SSL_CERTPROBLEM;
    for (const X509Ptr& cert : *certs) {
        if (X509_STORE_add_cert(store, cert.get()) != 1) ERR_clear_error();  // already there
    }
    // The user may pin the core's own certificate rather than a root that issued it.
    X509_STORE_set_flags(store, X509_V_FLAG_PARTIAL_CHAIN);
    return CURLE_OK;
}

struct Transfer {
    TCustomHTTPResponse* response;
    std::size_t limit;
    bool tooLarge = false;
};

std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* userp) {
    auto* t = static_cast<Transfer*>(userp);
    const std::size_t n = size * count;
    std::string& body = t->response->Response_Body;
    if (n > t->limit - body.size()) {
        t->tooLarge = true;
        return 0;  // aborts the transfer
    }
    body.append(data, n);
    return n;
}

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
        const auto code = line.find(' ');
        const auto reason = code == std::string_view::npos ? code : line.find(' ', code + 1);
        t->response->Status_Text = reason == std::string_view::npos
                                       ? std::string()
                                       : std::string(Trim(line.substr(reason + 1)));
        return n;
    }
    const auto colon = line.find(':');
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
    if (!abandoned) return curl_easy_perform(c);
    if (abandoned()) return CURLE_ABORTED_BY_CALLBACK;
    std::unique_ptr<CURLM, MultiFree> multi(curl_multi_init());
    if (!multi || curl_multi_add_handle(multi.get(), c) != CURLM_OK) return CURLE_FAILED_INIT;
    CURLcode result = CURLE_ABORTED_BY_CALLBACK;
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
    curl_multi_remove_handle(multi.get(), c);
    return result;
}

TCustomHTTPResponse Failure(std::string message) {
    TCustomHTTPResponse r;
    r.Status_Code = 0;
    r.Status_Text = std::move(message);
    r.Response_Body = "{}";
    return r;
}

}  // namespace

TMyHTTPClient::TMyHTTPClient(std::string aURL) : URL(std::move(aURL)) {}

void TMyHTTPClient::AddHeader(std::string name, std::string value) {
    SetPair(RequestHeaders, std::move(name), std::move(value));
}

void TMyHTTPClient::AddParam(std::string name, std::string value) {
    SetPair(RequestParams, std::move(name), std::move(value));
}

TCustomHTTPResponse TMyHTTPClient::Send(const std::string& aURL) {
    if (!aURL.empty()) URL = aURL;
    return Send();
}

TCustomHTTPResponse TMyHTTPClient::Send() {
    GlobalInitOnce();
    std::unique_ptr<CURL, CurlFree> curl(curl_easy_init());
    if (!curl) return Failure("The HTTP transfer could not be started");
    CURL* c = curl.get();

    Json body = BodyObject(RequestBody);
    RewriteDateTimes(body, DateTimeMembers);

    const std::string& url = URL;
    for (const auto& [name, value] : RequestParams) MergeParam(body, name, value);
    const std::string postData = json::Write(body, true);
    curl_easy_setopt(c, CURLOPT_POST, 1L);
    curl_easy_setopt(c, CURLOPT_POSTFIELDS, postData.c_str());
    curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(postData.size()));

    curl_slist* rawHeaders = nullptr;
    auto addHeader = [&rawHeaders](const std::string& line) {
        if (curl_slist* next = curl_slist_append(rawHeaders, line.c_str())) rawHeaders = next;
    };
    addHeader("Content-Type: application/json");
    addHeader("Accept: application/json");
    addHeader("Expect:");  // no "100-continue" round trip for large bodies
    for (const auto& [name, value] : RequestHeaders)
        addHeader(HeaderSafe(name) + ": " + HeaderSafe(value));
    std::unique_ptr<curl_slist, SlistFree> headers(rawHeaders);

    std::vector<X509Ptr> trusted;
    if (!TrustedCertificate.empty()) {
        trusted = ReadCertificates(TrustedCertificate);
        if (trusted.empty())
            return Failure("The trusted certificate file " + TrustedCertificate +
                           " cannot be read as PEM");
        curl_easy_setopt(c, CURLOPT_SSL_CTX_FUNCTION, &AddTrustedCertificates);
        curl_easy_setopt(c, CURLOPT_SSL_CTX_DATA, &trusted);
        // A cached store replaces the one our callback filled, and would lose the pin.
        curl_easy_setopt(c, CURLOPT_CA_CACHE_TIMEOUT, 0L);
    }

    TCustomHTTPResponse response;
    Transfer transfer{&response, MaxReplyBytes};
    char error[CURL_ERROR_SIZE] = {};

    curl_easy_setopt(c, CURLOPT_URL, url.c_str());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());
    curl_easy_setopt(c, CURLOPT_HTTP_VERSION, CURL_HTTP_VERSION_1_1);
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, error);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &OnBody);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, &OnHeader);
    curl_easy_setopt(c, CURLOPT_HEADERDATA, &transfer);
    curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(MaxReplyBytes));
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(c, CURLOPT_SSLVERSION, static_cast<long>(CURL_SSLVERSION_TLSv1_2));
    if (ConnectionTimeout > 0)
        curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(ConnectionTimeout));
    if (ResponseTimeout > 0) {
        // The response time-out starts once the connection stands.
        const long connect = ConnectionTimeout > 0 ? ConnectionTimeout : 0;
        curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, connect + static_cast<long>(ResponseTimeout));
    }
    curl_easy_setopt(c, CURLOPT_PROXY, "");  // direct, whatever the environment says

    const CURLcode rc = Perform(c, Abandoned, kAbandonPollMs);
    long issued = 0;
    curl_easy_getinfo(c, CURLINFO_REQUEST_SIZE, &issued);
    const auto failure = [issued](std::string message) {
        TCustomHTTPResponse r = Failure(std::move(message));
        r.Request_Sent = issued > 0;
        return r;
    };
    if (rc == CURLE_ABORTED_BY_CALLBACK) return failure(kAbandonedText);
    if (transfer.tooLarge || rc == CURLE_FILESIZE_EXCEEDED)
        return failure("The reply is larger than " + std::to_string(MaxReplyBytes) +
                       " bytes and was refused");
    if (rc != CURLE_OK) return failure(error[0] != '\0' ? error : curl_easy_strerror(rc));
    response.Request_Sent = true;

    long status = 0;
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
    response.Status_Code = static_cast<std::int32_t>(status);
    // UTF-8 whatever the reply declares; one bad byte in a name must not cost the whole page.
    response.Response_Body = ToValidUtf8(response.Response_Body);
    return response;
}

}  // namespace tellary
