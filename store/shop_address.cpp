#include "store/shop_address.h"

#include <libpq-fe.h>

#include <memory>

namespace tellary::store {

namespace {

constexpr std::string_view kMask = "***";

bool StartsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

// A value in a keyword=value string: quoted, with backslash and quote escaped.
std::string Quoted(std::string_view value) {
    std::string out = "'";
    for (const char c : value) {
        if (c == '\\' || c == '\'') out += '\\';
        out += c;
    }
    return out + '\'';
}

// libpq's complaint about an address it cannot read may quote the piece it stumbled on, which
// can be the password as written (a bad percent-escape in it, say).
std::string MaskedError(std::string error, const std::string& uri) {
    const std::string masked = Masked(uri);
    // Every run of characters that Masked() replaced is a secret as written.
    std::size_t u = 0;
    std::size_t m = 0;
    while (u < uri.size() && m < masked.size()) {
        if (uri[u] == masked[m]) {
            ++u;
            ++m;
            continue;
        }
        // masked[m..] starts "***"; the secret runs in uri up to where both agree again.
        const std::size_t resume = m + kMask.size();
        const char next = resume < masked.size() ? masked[resume] : '\0';
        std::size_t end = u;
        while (end < uri.size() && uri[end] != next) ++end;
        // A secret may contain the character that follows it ('@' in an unencoded password):
        // take the last such character before the rest of the masked text matches.
        if (next != '\0') {
            const std::string_view rest = std::string_view(masked).substr(resume);
            const std::size_t at = uri.rfind(rest);
            if (at != std::string::npos && at >= u) end = at;
        } else {
            end = uri.size();
        }
        error = MaskSecret(error, std::string_view(uri).substr(u, end - u));
        u = end;
        m = resume;
    }
    return Masked(error);
}

}  // namespace

std::string ShopAddress::Option(const std::string& keyword) const {
    const auto found = options.find(keyword);
    return found == options.end() ? std::string() : found->second;
}

std::string ShopAddress::Display() const {
    std::string out;
    if (const std::string user = Option("user"); !user.empty()) out = user + "@";
    const std::string host = Option("host");
    out += host.empty() ? std::string("localhost") : host;
    if (const std::string port = Option("port"); !port.empty()) out += ":" + port;
    if (const std::string db = Option("dbname"); !db.empty()) out += "/" + db;
    return out;
}

std::string ShopAddress::ConnectionString() const {
    std::map<std::string, std::string> all = options;
    // A server that went away without a word (a cable pulled) is noticed within seconds.
    all.try_emplace("connect_timeout", "5");
    all.try_emplace("keepalives", "1");
    all.try_emplace("keepalives_idle", "5");
    all.try_emplace("keepalives_interval", "2");
    all.try_emplace("keepalives_count", "3");
    all.try_emplace("application_name", "tellary-config");
    std::string out;
    for (const auto& [keyword, value] : all) {
        if (!out.empty()) out += ' ';
        out += keyword + "=" + Quoted(value);
    }
    return out;
}

ShopAddress ParseShopAddress(std::string_view uri) {
    ShopAddress out;
    const std::size_t first = uri.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return out;
    uri = uri.substr(first, uri.find_last_not_of(" \t\r\n") - first + 1);
    if (!StartsWith(uri, "postgresql://") && !StartsWith(uri, "postgres://")) {
        out.problem = AddressProblem::NotUri;
        return out;
    }
    const std::string text(uri);
    char* error = nullptr;
    std::unique_ptr<PQconninfoOption, decltype(&PQconninfoFree)> parsed(
        PQconninfoParse(text.c_str(), &error), &PQconninfoFree);
    if (!parsed) {
        out.problem = AddressProblem::Unreadable;
        out.error = error != nullptr ? MaskedError(error, text) : std::string("out of memory");
        if (out.error.ends_with('\n')) out.error.pop_back();
        PQfreemem(error);
        return out;
    }
    for (const PQconninfoOption* o = parsed.get(); o->keyword != nullptr; ++o)
        if (o->val != nullptr) out.options[o->keyword] = o->val;
    // libpq does not check the port's digits until it connects; a window that says "checked"
    // should not accept what will never connect.
    if (const std::string port = out.Option("port"); !port.empty()) {
        for (std::size_t start = 0; start <= port.size();) {
            const std::size_t end = std::min(port.find(',', start), port.size());
            const std::string one = port.substr(start, end - start);
            const bool digits = !one.empty() && one.size() <= 5 &&
                                one.find_first_not_of("0123456789") == std::string::npos;
            if (!digits || std::stoi(one) < 1 || std::stoi(one) > 65535) {
                out.problem = AddressProblem::Unreadable;
                out.error = "invalid port number: \"" + one + "\"";
                out.options.clear();
                return out;
            }
            start = end + 1;
        }
    }
    out.problem = AddressProblem::None;
    return out;
}

std::string Masked(std::string_view uri) {
    std::string out(uri);
    // The user part of the authority: scheme://user:password@host
    if (const std::size_t scheme = out.find("://"); scheme != std::string::npos) {
        const std::size_t start = scheme + 3;
        const std::size_t end = std::min(out.find_first_of("/?", start), out.size());
        const std::size_t at = out.rfind('@', end);
        if (at != std::string::npos && at >= start) {
            const std::size_t colon = out.find(':', start);
            if (colon != std::string::npos && colon < at)
                out.replace(colon + 1, at - colon - 1, kMask);
        }
    }
    // password=... as a parameter (?password= or &password=) or a keyword=value pair.
    for (std::size_t from = 0;;) {
        const std::size_t key = out.find("password=", from);
        if (key == std::string::npos) break;
        const std::size_t start = key + 9;
        std::size_t end = start;
        if (end < out.size() && out[end] == '\'') {
            ++end;
            while (end < out.size() && out[end] != '\'') end += out[end] == '\\' ? 2 : 1;
            end = std::min(end + 1, out.size());
        } else {
            end = std::min(out.find_first_of("& \t\r\n", start), out.size());
        }
        out.replace(start, end - start, kMask);
        from = start + kMask.size();
    }
    return out;
}

std::string MaskSecret(std::string text, std::string_view secret) {
    if (secret.empty()) return text;
    for (std::size_t at = text.find(secret); at != std::string::npos;
         at = text.find(secret, at + kMask.size()))
        text.replace(at, secret.size(), kMask);
    return text;
}

}  // namespace tellary::store
