/*
 * Writes and reads JSON on top of nlohmann's ordered_json. Write walks the value itself so that
 * strings come out as pure ASCII and doubles go through FormatDouble. Parse first bounds the
 * nesting with CheckDepth, then turns the library's exceptions into ParseError with a line and a
 * column. Find, As and Reader convert parsed values into record fields, throwing ReadError with a
 * dotted path. A Reader remembers where its last match was, so a record read in member order takes
 * one pass.
 */
#include "core/json.h"

#include <array>
#include <charconv>
#include <cstring>

#include "core/ascii_case.h"
#include "core/utf8.h"

namespace tellary::json {

ParseError::ParseError(const std::string& message, int line, int column)
    : std::runtime_error(message), line_(line), column_(column) {}

// An empty path stands for the top-level value, so the message reads "value: problem".
ReadError::ReadError(const std::string& path, const std::string& problem)
    : std::runtime_error((path.empty() ? std::string("value") : path) + ": " + problem),
      path_(path) {}

namespace {

constexpr char kHex[] = "0123456789abcdef";

void AppendU16(std::string& out, unsigned unit) {
    out += "\\u";
    out += kHex[(unit >> 12) & 0xF];
    out += kHex[(unit >> 8) & 0xF];
    out += kHex[(unit >> 4) & 0xF];
    out += kHex[unit & 0xF];
}

void AppendQuoted(std::string& out, std::string_view s) {
    out += '"';
    // The loop has no increment of its own: each branch moves i, and for bytes outside printable
    // ASCII that is left to DecodeUtf8, which is given i.
    for (std::size_t i = 0; i < s.size();) {
        const char c = s[i];
        switch (c) {
            case '"':
                out += "\\\"";
                ++i;
                continue;
            case '\\':
                out += "\\\\";
                ++i;
                continue;
            case '\b':
                out += "\\b";
                ++i;
                continue;
            case '\t':
                out += "\\t";
                ++i;
                continue;
            case '\n':
                out += "\\n";
                ++i;
                continue;
            case '\f':
                out += "\\f";
                ++i;
                continue;
            case '\r':
                out += "\\r";
                ++i;
                continue;
            default:
                break;
        }
        const auto u = static_cast<unsigned char>(c);
        if (u >= 32 && u <= 126) {
            out += c;
            ++i;
            continue;
        }
        const char32_t cp = DecodeUtf8(s, i);
        // Above U+FFFF a surrogate pair is written. For U+1F600, v is 0xF600, so the high unit is
        // 0xD800 + 0x3D = 0xD83D and the low unit is 0xDC00 + 0x200 = 0xDE00.
        if (cp >= 0x10000) {
            const char32_t v = cp - 0x10000;
            AppendU16(out, 0xD800 + static_cast<unsigned>(v >> 10));
            AppendU16(out, 0xDC00 + static_cast<unsigned>(v & 0x3FF));
        } else {
            AppendU16(out, static_cast<unsigned>(cp));
        }
    }
    out += '"';
}

void AppendNewline(std::string& out, int level) {
    out += "\r\n";
    out.append(static_cast<std::size_t>(level) * 2, ' ');
}

// Recurses once per nesting level; for parsed input, the depth bound that Parse applies keeps this
// recursion short.
void WriteValue(std::string& out, const Json& v, bool indent, int level) {
    switch (v.type()) {
        case Json::value_t::null:
            out += "null";
            return;
        case Json::value_t::boolean:
            out += v.get<bool>() ? "true" : "false";
            return;
        case Json::value_t::number_integer:
            out += std::to_string(v.get<std::int64_t>());
            return;
        case Json::value_t::number_unsigned:
            out += std::to_string(v.get<std::uint64_t>());
            return;
        case Json::value_t::number_float:
            out += FormatDouble(v.get<double>());
            return;
        case Json::value_t::string:
            AppendQuoted(out, v.get_ref<const std::string&>());
            return;
        case Json::value_t::array: {
            out += '[';
            // Empty containers stay on one line as [] or {} even when indenting.
            if (v.empty()) {
                out += ']';
                return;
            }
            bool first = true;
            for (const Json& e : v) {
                if (!first) out += ',';
                first = false;
                if (indent) AppendNewline(out, level + 1);
                WriteValue(out, e, indent, level + 1);
            }
            if (indent) AppendNewline(out, level);
            out += ']';
            return;
        }
        case Json::value_t::object: {
            out += '{';
            if (v.empty()) {
                out += '}';
                return;
            }
            bool first = true;
            for (auto it = v.begin(); it != v.end(); ++it) {
                if (!first) out += ',';
                first = false;
                if (indent) AppendNewline(out, level + 1);
                AppendQuoted(out, it.key());
                out += indent ? ": " : ":";
                WriteValue(out, it.value(), indent, level + 1);
            }
            if (indent) AppendNewline(out, level);
            out += '}';
            return;
        }
        // Binary and discarded values have no JSON text form, so they are written as null.
        case Json::value_t::binary:
        case Json::value_t::discarded:
            out += "null";
            return;
    }
}

// nlohmann's parser is iterative, but writing and destroying deep values are not; a cheap
// bracket count keeps hostile nesting out before anything is built.
void CheckDepth(std::string_view text) {
    // Brackets are counted only outside strings, and closers are not matched against openers, so
    // malformed nesting is left for the parser to report. Line and column are tracked only for the
    // error message.
    int depth = 0;
    bool inString = false;
    int line = 1;
    int column = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        ++column;
        if (c == '\n') {
            ++line;
            column = 0;
        }
        if (inString) {
            // A backslash skips the escaped character, so an escaped quote does not end the
            // string.
            if (c == '\\') {
                ++i;
                ++column;
            } else if (c == '"') {
                inString = false;
            }
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // With kMaxDepth at 128, the 129th open bracket that is still unclosed throws.
            if (++depth > kMaxDepth)
                throw ParseError("JSON nests deeper than " + std::to_string(kMaxDepth) +
                                     " levels at line " + std::to_string(line) + ", column " +
                                     std::to_string(column),
                                 line, column);
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
}

const char* TypeName(const Json& v) {
    switch (v.type()) {
        case Json::value_t::null:
            return "null";
        case Json::value_t::boolean:
            return "a boolean";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
            return "an integer";
        case Json::value_t::number_float:
            return "a number";
        case Json::value_t::string:
            return "a string";
        case Json::value_t::array:
            return "an array";
        case Json::value_t::object:
            return "an object";
        default:
            return "an unknown value";
    }
}

}  // namespace

std::string Write(const Json& value, bool indent) {
    std::string out;
    WriteValue(out, value, indent, 0);
    return out;
}

std::string FormatDouble(double value) {
    if (!std::isfinite(value)) return "0";  // JSON has no form for them; never produced by us
    // Zero, including -0.0, is written as "0" so that no sign appears.
    if (value == 0) return "0";
    std::array<char, 64> buf{};
    // Uses the general format with 15 significant digits and trailing zeros dropped: 1.0/3 becomes
    // 0.333333333333333, and 1e20 becomes 1e+20.
    auto res =
        std::to_chars(buf.data(), buf.data() + buf.size(), value, std::chars_format::general, 15);
    return std::string(buf.data(), res.ptr);
}

Json Parse(std::string_view text) {
    CheckDepth(text);
    // Line and column of the byte at 0-based `offset`.
    const auto raise = [text](std::size_t offset, const std::string& what) {
        // Columns here are 1-based byte counts, and each newline starts the next line at column 1.
        int line = 1;
        int column = 1;
        const std::size_t stop = std::min(offset, text.size());
        for (std::size_t i = 0; i < stop; ++i) {
            if (text[i] == '\n') {
                ++line;
                column = 1;
            } else {
                ++column;
            }
        }
        throw ParseError("JSON error at line " + std::to_string(line) + ", column " +
                             std::to_string(column) + ": " + what,
                         line, column);
    };
    try {
        return Json::parse(text.begin(), text.end());
    } catch (const Json::parse_error& e) {
        // e.byte is the 1-based position of the byte where reading stopped.
        raise(e.byte > 0 ? e.byte - 1 : 0, e.what());
    } catch (const Json::out_of_range& e) {
        // A number beyond double (1e400) is malformed input too. The library names the
        // token but not its place, so look the token up.
        const std::string what = e.what();
        // The token sits between the first and the last single quote of the library's message. Its
        // first occurrence in the text is taken as the place, or offset 0 when it cannot be found.
        const std::size_t open = what.find('\'');
        const std::size_t close = what.rfind('\'');
        std::size_t offset = 0;
        if (open != std::string::npos && close > open) {
            const std::size_t at = text.find(what.substr(open + 1, close - open - 1));
            if (at != std::string_view::npos) offset = at;
        }
        raise(offset, what);
    }
    return Json();  // not reached
}

const Json* Find(const Json& object, std::string_view name) {
    // Uses one pass: an exact key returns at once, otherwise the first case-insensitive match is
    // kept. With keys "ID" then "id", looking up "id" gets "id" and looking up "Id" gets "ID".
    if (!object.is_object()) return nullptr;
    const Json* loose = nullptr;
    for (auto it = object.begin(); it != object.end(); ++it) {
        const std::string& key = it.key();
        if (key == name) return &it.value();
        if (loose == nullptr && EqualsIgnoringCase(key, name)) loose = &it.value();
    }
    return loose;
}

std::string JoinPath(std::string_view parent, std::string_view member) {
    // Top-level members have no leading dot: ("", "a") gives "a", and ("a", "b") gives "a.b".
    if (parent.empty()) return std::string(member);
    std::string p(parent);
    p += '.';
    p += member;
    return p;
}

std::string JoinIndex(std::string_view parent, std::size_t index) {
    return std::string(parent) + "[" + std::to_string(index) + "]";
}

namespace detail {
void ThrowType(std::string_view path, const char* expected, const Json& got) {
    throw ReadError(std::string(path),
                    std::string("expected ") + expected + ", got " + TypeName(got));
}
void ThrowRange(std::string_view path, const Json& got) {
    // The value's text is cut to 40 characters plus "..." so that a huge value cannot flood the
    // message.
    std::string text = got.dump();
    if (text.size() > 40) text = text.substr(0, 40) + "...";
    throw ReadError(std::string(path), "value " + text + " is out of range");
}
}  // namespace detail

template <>
bool As<bool>(const Json& value, std::string_view path) {
    if (!value.is_boolean()) detail::ThrowType(path, "a boolean", value);
    return value.get<bool>();
}

template <>
double As<double>(const Json& value, std::string_view path) {
    // is_number also accepts integers, so a member holding 5 reads as 5.0.
    if (!value.is_number()) detail::ThrowType(path, "a number", value);
    return value.get<double>();
}

template <>
std::string As<std::string>(const Json& value, std::string_view path) {
    if (!value.is_string()) detail::ThrowType(path, "a string", value);
    return value.get<std::string>();
}

Reader::Reader(const Json& object, std::string path) : object_(&object), path_(std::move(path)) {}

// Tries the member right after the last match first. Only on a miss does it fall back to Find,
// then moves next_ past whatever Find returned.
const Json* Reader::find(std::string_view name) const {
    if (!object_->is_object()) return nullptr;
    const Json::object_t& members = object_->get_ref<const Json::object_t&>();
    // Keys are unique, so an exact match here is the one Find would return.
    if (next_ < members.size()) {
        const auto& candidate = *(members.begin() + static_cast<std::ptrdiff_t>(next_));
        // Only an exact-case hit takes the fast path; a match that differs in case falls through
        // to Find, which prefers an exact key found elsewhere.
        if (candidate.first == name) {
            ++next_;
            return &candidate.second;
        }
    }
    const Json* found = Find(*object_, name);
    if (found != nullptr) {
        // Finds the index by comparing addresses, since Find returns a pointer into this same
        // member list.
        for (std::size_t i = 0; i < members.size(); ++i) {
            if (&(members.begin() + static_cast<std::ptrdiff_t>(i))->second == found) {
                next_ = i + 1;
                break;
            }
        }
    }
    return found;
}

Reader Reader::Of(const Json& value, std::string path) {
    // A value that is not an object fails here, naming the path, before any member is looked up.
    if (!value.is_object()) detail::ThrowType(path, "an object", value);
    return Reader(value, std::move(path));
}

}  // namespace tellary::json
