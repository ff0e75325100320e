#include "records/json_fields.h"

namespace tellary::jsonio {

json::Json DateTimeToJson(DateTime value, bool utc) {
    return utc ? FormatUtc(value) : FormatLocal(value);
}

DateTime DateTimeFromJson(const json::Json& value, std::string_view path) {
    if (!value.is_string()) json::detail::ThrowType(path, "a date-time string", value);
    const auto parsed = ParseDateTime(value.get_ref<const std::string&>());
    if (!parsed) throw json::ReadError(std::string(path), "is not a date-time");
    return parsed->value;
}

}  // namespace tellary::jsonio
