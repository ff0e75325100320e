/*
 * JSON reading and writing for the small records and the four running totals. Each ToJson builds
 * an object or array from the fields. Each FromJson reads them back under a path that names where
 * a failure happened. A null totals value leaves the target untouched.
 */
#include "records/tellary_types.h"

#include "records/json_fields.h"

namespace tellary {

// Always writes all four totals in index order, zeros included, so a reader gets the same
// positions back.
json::Json NonNullableSumToJson(const TSimpleNonNullableSum& sums) {
    json::Json array = json::Json::array();
    for (double s : sums) array.push_back(s);
    return array;
}

void NonNullableSumFromJson(const json::Json& value, TSimpleNonNullableSum& out,
                            std::string_view path) {
    if (value.is_null()) return;
    if (!value.is_array()) json::detail::ThrowType(path, "an array", value);
    // Dropping a fifth total would lose data without a word; refuse it instead.
    if (value.size() > out.size())
        throw json::ReadError(std::string(path), "has more than four elements");
    // Built aside and assigned only at the end, so if an element fails to read as a double
    // partway, out keeps its earlier totals. Missing and null elements stay 0: [1.5, null, 3]
    // gives {1.5, 0, 3, 0}.
    TSimpleNonNullableSum result{};
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (!value[i].is_null()) result[i] = json::As<double>(value[i], json::JoinIndex(path, i));
    }
    out = result;
}

json::Json ToJson(const TPrinterEntity& v) {
    return jsonio::Object().add("id", v.id).add("name", v.name).add("type", v.type).take();
}

// Unlike the totals, the fields are read straight into out, one key after another.
void FromJson(const json::Json& value, TPrinterEntity& out, std::string_view path) {
    if (!jsonio::ObjectOrNull(value, path)) return;
    const json::Reader r(value, std::string(path));
    jsonio::Read(r, "id", out.id);
    jsonio::Read(r, "name", out.name);
    jsonio::Read(r, "type", out.type);
}

json::Json ToJson(const TVATCertificate& v) {
    return jsonio::Object()
        .add("series", v.series)
        .add("number", v.number)
        .add("is_printable", v.is_printable)
        .take();
}

void FromJson(const json::Json& value, TVATCertificate& out, std::string_view path) {
    if (!jsonio::ObjectOrNull(value, path)) return;
    const json::Reader r(value, std::string(path));
    jsonio::Read(r, "series", out.series);
    jsonio::Read(r, "number", out.number);
    jsonio::Read(r, "is_printable", out.is_printable);
}

json::Json ToJson(const TSimpleTicketAdInfo& v) {
    return jsonio::Object().add("type", v.type).add("version", v.version).take();
}

void FromJson(const json::Json& value, TSimpleTicketAdInfo& out, std::string_view path) {
    if (!jsonio::ObjectOrNull(value, path)) return;
    const json::Reader r(value, std::string(path));
    jsonio::Read(r, "type", out.type);
    jsonio::Read(r, "version", out.version);
}

json::Json ToJson(const TSimpleTicketAD& v) {
    return jsonio::Object().add("info", v.info).add("text", v.text).take();
}

void FromJson(const json::Json& value, TSimpleTicketAD& out, std::string_view path) {
    if (!jsonio::ObjectOrNull(value, path)) return;
    const json::Reader r(value, std::string(path));
    jsonio::Read(r, "info", out.info);
    jsonio::Read(r, "text", out.text);
}

}  // namespace tellary
