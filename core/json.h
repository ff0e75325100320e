#pragma once
// The one place where the wire form of JSON is decided. Everything that goes to the core or to
// the settings file is written through Write(), everything that comes back is read through
// Parse() and the typed getters below.
//
// Reading policy for text that comes from the network (one rule per kind of fault):
//   * text that is not JSON, or nests deeper than kMaxDepth      -> ParseError (line, column)
//   * a member that is missing, or is null, for a scalar          -> the field keeps its default
//   * a member of the wrong JSON type (string for a number, ...)  -> ReadError naming the path
//   * a number that does not fit the field (negative into an
//     unsigned field, 2^40 into 32 bits, 1.5 into an integer)     -> ReadError naming the path
//   * members the record does not know                            -> ignored
// Nothing is ever wrapped or truncated silently.

#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>

namespace tellary::json {

using Json = nlohmann::ordered_json;

inline constexpr int kMaxDepth = 128;

class ParseError : public std::runtime_error {
public:
    ParseError(const std::string& message, int line, int column);
    int line() const { return line_; }
    int column() const { return column_; }

private:
    int line_;
    int column_;
};

// A JSON value that parsed but does not fit the record that reads it.
class ReadError : public std::runtime_error {
public:
    ReadError(const std::string& path, const std::string& problem);
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// --- writing ---------------------------------------------------------------------------------

// Compact, or indented by two spaces with CR LF line ends. Strings are pure ASCII: \" \\ \b \t
// \n \f \r, every other character below 32 or above 126 as \u with lower-case hex (UTF-16
// surrogate pairs above U+FFFF); invalid UTF-8 bytes become U+FFFD. Doubles use FormatDouble,
// integers are written as integers.
std::string Write(const Json& value, bool indent = false);

// General notation, at most 15 significant digits, "." as decimal point, no fraction for an
// integral value: 300, 0.5, 32.1428571428571.
std::string FormatDouble(double value);

// --- reading ---------------------------------------------------------------------------------

// Parses one JSON text; throws ParseError with the line and column where reading stopped.
Json Parse(std::string_view text);

// Case-insensitive member lookup (ASCII letters). nullptr when `object` is not an object or has
// no such member. An exact-case match wins over a case-insensitive one.
const Json* Find(const Json& object, std::string_view name);

// "a.b" or "a[3]" for error messages.
std::string JoinPath(std::string_view parent, std::string_view member);
std::string JoinIndex(std::string_view parent, std::size_t index);

// Converts a JSON value to a field type under the policy above. `path` names the value.
template <typename T>
T As(const Json& value, std::string_view path);

template <>
bool As<bool>(const Json& value, std::string_view path);
template <>
double As<double>(const Json& value, std::string_view path);
template <>
std::string As<std::string>(const Json& value, std::string_view path);

namespace detail {
[[noreturn]] void ThrowType(std::string_view path, const char* expected, const Json& got);
[[noreturn]] void ThrowRange(std::string_view path, const Json& got);
}  // namespace detail

// Integers of every width (and enumerations through their underlying type).
template <typename T>
T As(const Json& value, std::string_view path) {
    if constexpr (std::is_enum_v<T>) {
        return static_cast<T>(As<std::underlying_type_t<T>>(value, path));
    } else {
        static_assert(std::is_integral_v<T>, "no JSON conversion for this type");
        if (value.is_number_unsigned()) {
            const auto v = value.get<std::uint64_t>();
            if (v > static_cast<std::uint64_t>(std::numeric_limits<T>::max()))
                detail::ThrowRange(path, value);
            return static_cast<T>(v);
        }
        if (value.is_number_integer()) {
            const auto v = value.get<std::int64_t>();
            if constexpr (std::is_unsigned_v<T>) {
                if (v < 0) detail::ThrowRange(path, value);
                if (static_cast<std::uint64_t>(v) > std::numeric_limits<T>::max())
                    detail::ThrowRange(path, value);
            } else {
                if (v < std::numeric_limits<T>::min() || v > std::numeric_limits<T>::max())
                    detail::ThrowRange(path, value);
            }
            return static_cast<T>(v);
        }
        if (value.is_number_float()) {
            // 5.0 is accepted as 5; 5.5 or anything outside the type is refused.
            const double d = value.get<double>();
            const double limit = std::ldexp(1.0, std::numeric_limits<T>::digits);
            const double low = std::is_signed_v<T> ? -limit : 0.0;
            if (!std::isfinite(d) || std::trunc(d) != d || d < low || d >= limit)
                detail::ThrowRange(path, value);
            return static_cast<T>(d);
        }
        detail::ThrowType(path, "an integer", value);
    }
}

// Reads member `name` of `object` into `field` when it is present and not null; otherwise the
// field keeps its value. Throws ReadError as described above.
template <typename T>
void Get(const Json& object, std::string_view name, T& field, std::string_view path = {}) {
    const Json* member = Find(object, name);
    if (member == nullptr || member->is_null()) return;
    field = As<T>(*member, JoinPath(path, name));
}

// An object view with the path of its value, so nested readers can name the member in errors.
class Reader {
public:
    Reader(const Json& object, std::string path);
    // Throws ReadError when the value is present but not an object.
    static Reader Of(const Json& value, std::string path);

    const Json& json() const { return *object_; }
    const std::string& path() const { return path_; }
    // Like Find; records read their members in the order the core writes them, so the member
    // after the last one found is tried first and a whole record reads in one pass.
    const Json* find(std::string_view name) const;
    std::string pathOf(std::string_view name) const { return JoinPath(path_, name); }

    template <typename T>
    void get(std::string_view name, T& field) const {
        const Json* member = find(name);
        if (member == nullptr || member->is_null()) return;
        field = As<T>(*member, pathOf(name));
    }

    // Calls fn(Reader) for a present, non-null member that must be an object.
    template <typename Fn>
    bool object(std::string_view name, Fn&& fn) const {
        const Json* member = find(name);
        if (member == nullptr || member->is_null()) return false;
        fn(Of(*member, pathOf(name)));
        return true;
    }

    // Calls fn(const Json& element, const std::string& elementPath) for each element of a
    // present, non-null member that must be an array.
    template <typename Fn>
    bool array(std::string_view name, Fn&& fn) const {
        const Json* member = find(name);
        if (member == nullptr || member->is_null()) return false;
        const std::string p = pathOf(name);
        if (!member->is_array()) detail::ThrowType(p, "an array", *member);
        std::size_t i = 0;
        for (const Json& element : *member) fn(element, JoinIndex(p, i++));
        return true;
    }

private:
    const Json* object_;
    std::string path_;
    mutable std::size_t next_ = 0;  // where the next member is looked for first
};

}  // namespace tellary::json
