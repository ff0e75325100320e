#pragma once
// One HTTP request to the core and its reply as a plain record. A transport failure of any kind
// comes back as status 0 with the error text and "{}" as body; it never throws. A client belongs
// to the thread that uses it; clients share nothing.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace tellary {

struct TCustomHTTPResponse {
    std::int32_t Status_Code = 0;  // 0 when no reply was obtained
    std::string Status_Text;       // reason phrase, or the error message when Status_Code is 0
    std::vector<std::pair<std::string, std::string>> Headers;  // in the reply's order
    std::string Response_Body;  // well-formed UTF-8 (bad bytes become U+FFFD); "{}" for 0
    // Whether any byte of the request went out. With status 0 and false, the request surely
    // never reached the core (no connection, TLS refused), so nothing it asks for was done.
    bool Request_Sent = false;
};

class TMyHTTPClient {
public:
    // A POST of RequestBody to `aURL`: every command the core knows is one. Requests go
    // direct, never through a proxy the environment names.
    explicit TMyHTTPClient(std::string aURL);

    std::string URL;
    std::vector<std::pair<std::string, std::string>> RequestHeaders;
    // Named text parameters merged into the JSON body, overriding members of the same name, in
    // insertion order.
    std::vector<std::pair<std::string, std::string>> RequestParams;
    std::string RequestBody;  // JSON text; empty or invalid means "{}"
    // Names of body members (at any depth, matched ignoring case) whose string values are
    // date-times to rewrite into local time without zone before sending. Only these members
    // are touched, so user text that merely looks like a time reaches the core unchanged.
    std::vector<std::string> DateTimeMembers;
    // PEM file of a certificate to trust in addition to the system store (a core with a
    // self-signed certificate). Certificates are always verified.
    std::string TrustedCertificate;
    // Milliseconds; 0 or less means no limit. The whole exchange is bounded by their sum.
    std::int32_t ConnectionTimeout = 5000;
    std::int32_t ResponseTimeout = 20000;
    // Asked from the sending thread every kAbandonPollMs while the exchange runs (so it must be
    // safe to call there): once it answers true the exchange is dropped and Send returns
    // status 0. A program that is ending must not wait for a core that does not answer.
    std::function<bool()> Abandoned;
    static constexpr int kAbandonPollMs = 50;

    void AddHeader(std::string name, std::string value);
    void AddParam(std::string name, std::string value);

    TCustomHTTPResponse Send();
    TCustomHTTPResponse Send(const std::string& aURL);  // non-empty aURL replaces URL first

    // Replies larger than this are refused (status 0) instead of exhausting memory.
    static constexpr std::size_t kMaxReplyBytes = 64u * 1024 * 1024;
    std::size_t MaxReplyBytes = kMaxReplyBytes;
};

}  // namespace tellary
