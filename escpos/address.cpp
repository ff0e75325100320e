/*
 * Turns a printer address as typed into a TAddress. After trimming, text starting with '/' is a
 * device path. Otherwise brackets and the number of colons choose between a bracketed IPv6
 * address, a bare IPv6 address, host:port and a plain host, and then the host's characters and the
 * port are checked.
 */
#include "escpos/address.h"

#include <algorithm>
#include <charconv>

namespace tellary::escpos {
namespace {

std::string_view Trim(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

bool IsHostName(std::string_view host) {
    // Checks only the name's length, its first character and its character set; the dots between
    // labels are not examined.
    if (host.empty() || host.size() > 253 || host.front() == '-' || host.front() == '.')
        return false;
    return std::all_of(host.begin(), host.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '.' || c == '-' || c == '_';
    });
}

bool IsIpv6(std::string_view host) {
    // Needs at least one colon and nothing but hex digits, colons and dots; how the groups are
    // arranged is not checked.
    if (host.find(':') == std::string_view::npos) return false;
    return std::all_of(host.begin(), host.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F') ||
               c == ':' || c == '.';
    });
}

std::optional<int> ReadPort(std::string_view text) {
    int port = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), port);
    // The end check rejects trailing text, so "91a" fails; "0" and "70000" fail on range.
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return {};
    if (port < 1 || port > 65535) return {};
    return port;
}

}  // namespace

std::optional<TAddress> ParseAddress(std::string_view text) {
    text = Trim(text);
    if (text.empty()) return std::nullopt;
    TAddress address;
    if (text.front() == '/') {
        // A path is opened as it is written; only a device is ever opened (transfer.h).
        if (text.find('\0') != std::string_view::npos) return std::nullopt;
        address.kind = TAddress::TKind::Device;
        address.path = std::string(text);
        return address;
    }
    std::string_view host = text;
    std::string_view port;
    if (text.front() == '[') {
        const std::size_t close = text.find(']');
        if (close == std::string_view::npos) return std::nullopt;
        host = text.substr(1, close - 1);
        const std::string_view rest = text.substr(close + 1);
        if (!rest.empty()) {
            if (rest.front() != ':') return std::nullopt;
            port = rest.substr(1);
            if (port.empty()) return std::nullopt;
        }
        if (!IsIpv6(host)) return std::nullopt;
    } else if (std::count(text.begin(), text.end(), ':') > 1) {
        if (!IsIpv6(text)) return std::nullopt;  // an IPv6 address without a port
    } else if (const std::size_t colon = text.find(':'); colon != std::string_view::npos) {
        host = text.substr(0, colon);
        port = text.substr(colon + 1);
        if (port.empty() || !IsHostName(host)) return std::nullopt;
    } else if (!IsHostName(host)) {
        return std::nullopt;
    }
    address.host = std::string(host);
    if (!port.empty()) {
        const std::optional<int> number = ReadPort(port);
        if (!number) return std::nullopt;
        address.port = *number;
    }
    return address;
}

}  // namespace tellary::escpos
