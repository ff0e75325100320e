#include "records/json_fields.h"

namespace tellary::jsonio {

json::Json DateTimeToJson(DateTime value, bool utc) {
    return utc ? FormatUtc(value) : FormatLocal(value);
}

DateTime DateTimeFromJson(const json::Json& value, std::string_view path) {
    if (!value.is_string()) json::detail::ThrowType(path, "a date-time string", value);
    const auto parsed = ParseDateTime(value.get_ref<const std::string&>());
    if (!parsed) throw json::ReadError(std::string(path), "is not a date-time");
    // A zone can shift a valid text out of the calendar (year 1 at +14:00 seen from +05:00);
    // such a moment could not be written back.
    const int year = Split(parsed->value).year;
    if (year < 1 || year > 9999)
        throw json::ReadError(std::string(path), "is outside the calendar");
    return parsed->value;
}

}  // namespace tellary::jsonio
