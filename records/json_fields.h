#pragma once
// Member-level JSON helpers shared by every record and message reader/writer, so that the
// bad-input policy of core/json.h is applied the same way everywhere:
//   * missing or null member, or null array element        -> the field keeps its default
//   * wrong JSON type, number out of the field's range       -> json::ReadError with the path
//   * negative or non-integral enumeration ordinal           -> json::ReadError with the path
//   * enumeration ordinal beyond the last known value        -> kept as read (a newer core's)
//   * custom_data that is neither an object nor null         -> not taken, as if absent
//   * date-time text that is not one of the reading forms    -> json::ReadError with the path
//   * a present array replaces the field's previous elements
//
// Records and messages provide, in their own namespace (found by argument-dependent lookup):
//   json::Json ToJson(const T&);
//   void FromJson(const json::Json& value, T& out, std::string_view path = {});
// where FromJson leaves `out` unchanged for null and throws ReadError for a non-object.

#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "core/datetime.h"
#include "core/json.h"
#include "records/enums.h"

namespace tellary::jsonio {

template <typename T>
struct IsVector : std::false_type {};
template <typename T, typename A>
struct IsVector<std::vector<T, A>> : std::true_type {};

// "yyyy-mm-ddThh:nn:ss.zzz" in local time, or in UTC with "Z" when `utc` is set.
json::Json DateTimeToJson(DateTime value, bool utc = false);
DateTime DateTimeFromJson(const json::Json& value, std::string_view path);

// One operator with a role a newer core added, or one payment of a new type, must not make a
// whole list or ticket unreadable: the ordinal is kept as it came and written back unchanged.
template <typename E>
E EnumFromJson(const json::Json& value, std::string_view path) {
    static_assert(sizeof(std::underlying_type_t<E>) >= sizeof(int),
                  "an enumeration read from JSON must hold any ordinal as read");
    const int ordinal = json::As<int>(value, path);
    if (ordinal < 0) json::detail::ThrowRange(path, value);
    return static_cast<E>(ordinal);
}

template <typename T>
json::Json Value(const T& v);

template <typename T>
void ReadValue(const json::Json& value, T& out, std::string_view path);

template <typename T>
json::Json Value(const T& v) {
    if constexpr (IsVector<T>::value) {
        json::Json array = json::Json::array();
        for (const auto& element : v) array.push_back(Value(element));
        return array;
    } else if constexpr (std::is_enum_v<T>) {
        return static_cast<int>(v);
    } else if constexpr (std::is_same_v<T, DateTime>) {
        return DateTimeToJson(v);
    } else if constexpr (std::is_arithmetic_v<T> || std::is_same_v<T, std::string>) {
        return json::Json(v);
    } else {
        return ToJson(v);
    }
}

template <typename T>
void ReadValue(const json::Json& value, T& out, std::string_view path) {
    if (value.is_null()) return;
    if constexpr (IsVector<T>::value) {
        if (!value.is_array()) json::detail::ThrowType(path, "an array", value);
        T result;
        result.reserve(value.size());
        std::size_t i = 0;
        for (const json::Json& element : value) {
            typename T::value_type item{};
            ReadValue(element, item, json::JoinIndex(path, i++));
            result.push_back(std::move(item));
        }
        out = std::move(result);
    } else if constexpr (std::is_enum_v<T>) {
        out = EnumFromJson<T>(value, path);
    } else if constexpr (std::is_same_v<T, DateTime>) {
        out = DateTimeFromJson(value, path);
    } else if constexpr (std::is_arithmetic_v<T> || std::is_same_v<T, std::string>) {
        out = json::As<T>(value, path);
    } else {
        FromJson(value, out, path);
    }
}

// Reads member `name` of the reader's object into `field`; true when the member was present
// and not null.
template <typename T>
bool Read(const json::Reader& r, std::string_view name, T& field) {
    const json::Json* member = r.find(name);
    if (member == nullptr || member->is_null()) return false;
    ReadValue(*member, field, r.pathOf(name));
    return true;
}

// The same for a message field: marks `tag` when the member was present.
template <typename M, typename T>
void ReadTag(const json::Reader& r, std::string_view name, T& field, M& message, int tag) {
    if (Read(r, name, field)) message.MarkField(tag);
}

// Builds a written object member by member, in the order of the calls. Names are known to be
// unique, so members are appended without the map's duplicate search.
class Object {
public:
    Object() : json_(json::Json::object()) {}

    Object& put(std::string_view name, json::Json value) {
        json_.get_ref<json::Json::object_t&>().emplace_back(std::string(name), std::move(value));
        return *this;
    }
    template <typename T>
    Object& add(std::string_view name, const T& value) {
        return put(name, Value(value));
    }
    json::Json take() { return std::move(json_); }

private:
    json::Json json_;
};

// Reads a free JSON object member (custom_data): taken only from an object; null leaves the
// field absent; anything else is not taken and the field stays as it was, so one odd member
// does not make the whole record unreadable.
inline void ReadOptionalObject(const json::Reader& r, std::string_view name,
                               std::optional<json::Json>& field) {
    const json::Json* member = r.find(name);
    if (member == nullptr) return;
    if (member->is_null()) {
        field.reset();
    } else if (member->is_object()) {
        field = *member;
    }
}

// Opens `value` as an object for a record reader; nullptr for null (nothing to read).
inline const json::Json* ObjectOrNull(const json::Json& value, std::string_view path) {
    if (value.is_null()) return nullptr;
    if (!value.is_object()) json::detail::ThrowType(path, "an object", value);
    return &value;
}

}  // namespace tellary::jsonio
