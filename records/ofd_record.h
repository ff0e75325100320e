#pragma once
// An operator of fiscal data as the core lists it (GetOFDList). The configurator reads only
// uid and name, but the whole record reads and writes so the simulated core can serve it.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/json.h"

namespace tellary {

struct TProxyRecord {
    std::string host;
    std::uint16_t port = 0;
    std::string username;
    std::string password;
    bool operator==(const TProxyRecord&) const = default;
};

struct TOfdRecord {
    std::string uid;
    std::string name;
    std::string host;
    std::uint16_t port = 0;
    std::string vendorIdPrefix;
    std::string consumerAddress;
    TProxyRecord proxy;

    static const std::vector<std::string_view>& DateTimeMembers();  // none

    bool operator==(const TOfdRecord&) const = default;
};

json::Json ToJson(const TProxyRecord& v);
void FromJson(const json::Json& value, TProxyRecord& out, std::string_view path = {});
json::Json ToJson(const TOfdRecord& v);
void FromJson(const json::Json& value, TOfdRecord& out, std::string_view path = {});

}  // namespace tellary
