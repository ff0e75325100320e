#pragma once
// What the HTTP client hands its module (libtellary-http.so, core/curl_transfer.cpp) for one
// exchange, and the module's one entry. The module links libcurl with OpenSSL and their thirty
// libraries; the program loads it with its first request (core/http_module.h), so a start that
// sends nothing loads none of them. Both sides are built by this project with one compiler, so
// the exchange is made of plain C++ types.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/http_client.h"

namespace tellary {

struct THttpTransfer {
    std::string url;
    std::string body;                  // POSTed as it is
    std::vector<std::string> headers;  // "Name: value" lines
    std::string trustedCertificate;    // PEM file trusted besides the system store; may be empty
    std::int32_t connectionTimeoutMs = 0;  // 0 or less: no limit
    std::int32_t responseTimeoutMs = 0;
    std::size_t maxReplyBytes = TMyHTTPClient::kMaxReplyBytes;
    std::function<bool()> abandoned;  // may be empty
    int abandonPollMs = TMyHTTPClient::kAbandonPollMs;
};

// The module's entry: carries out `transfer` and fills `reply` as TMyHTTPClient::Send returns
// it (the body as received, not yet made valid UTF-8). Never throws.
using THttpTransferEntry = void (*)(const THttpTransfer& transfer, TCustomHTTPResponse& reply);
inline constexpr const char* kHttpModuleEntry = "tellary_http_transfer";
// The module's file, in lib/tellary/ beside the program's bin/ (also in a build tree).
inline constexpr const char* kHttpModuleFile = "libtellary-http.so";

}  // namespace tellary
