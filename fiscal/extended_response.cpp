/*
 * Converts the three reply records to and from JSON. WriteBase and ReadBase handle the members
 * shared by all three. Each record's ToJson and FromJson handle the base members first and then
 * that record's own, so the written order matches the header's stated member order. The body is
 * kept as raw JSON and is not parsed into a message here.
 */
#include "fiscal/extended_response.h"

#include "records/json_fields.h"

namespace tellary {
namespace {

void WriteBase(jsonio::Object& o, const TExtendedResponse& v) {
    o.add("command_type", v.command_type);
    o.add("is_offline", v.is_offline);
    o.add("is_invalid_token", v.is_invalid_token);
    o.add("kkm_local_name", v.kkm_local_name);
    o.add("operator_name", v.operator_name);
    o.add("fr_shift_number", v.fr_shift_number);
    o.add("shift_document_number", v.shift_document_number);
    o.add("shift_state", v.shift_state);
    o.add("reg_info", v.reg_info);
    o.add("vat_certificate", v.vat_certificate);
    o.put("body", v.body);
    o.add("ads_info", v.ads_info);
}

void ReadBase(const json::Reader& r, TExtendedResponse& out) {
    jsonio::Read(r, "command_type", out.command_type);
    jsonio::Read(r, "is_offline", out.is_offline);
    jsonio::Read(r, "is_invalid_token", out.is_invalid_token);
    jsonio::Read(r, "kkm_local_name", out.kkm_local_name);
    jsonio::Read(r, "operator_name", out.operator_name);
    jsonio::Read(r, "fr_shift_number", out.fr_shift_number);
    jsonio::Read(r, "shift_document_number", out.shift_document_number);
    jsonio::Read(r, "shift_state", out.shift_state);
    jsonio::Read(r, "reg_info", out.reg_info);
    jsonio::Read(r, "vat_certificate", out.vat_certificate);
    // The body stays as the core wrote it; it is read into its message only when needed.
    if (const json::Json* body = r.find("body")) {
        // Any type other than null or object throws, and the error names the path ending in body.
        if (!body->is_null() && !body->is_object())
            json::detail::ThrowType(r.pathOf("body"), "an object", *body);
        out.body = *body;
    }
    jsonio::Read(r, "ads_info", out.ads_info);
}

}  // namespace

json::Json ToJson(const TExtendedResponse& v) {
    jsonio::Object o;
    WriteBase(o, v);
    return o.take();
}

void FromJson(const json::Json& value, TExtendedResponse& out, std::string_view path) {
    // When ObjectOrNull returns false, out is left untouched and no member is read.
    if (!jsonio::ObjectOrNull(value, path)) return;
    ReadBase(json::Reader(value, std::string(path)), out);
}

json::Json ToJson(const TExtendedReportResponse& v) {
    jsonio::Object o;
    WriteBase(o, v);
    o.add("report_type", v.report_type);
    o.add("total_payments", v.total_payments);
    return o.take();
}

void FromJson(const json::Json& value, TExtendedReportResponse& out, std::string_view path) {
    if (!jsonio::ObjectOrNull(value, path)) return;
    const json::Reader r(value, std::string(path));
    // The base members are read first and then the report's own, in the order ToJson writes them.
    ReadBase(r, out);
    jsonio::Read(r, "report_type", out.report_type);
    jsonio::Read(r, "total_payments", out.total_payments);
}

json::Json ToJson(const TExtendedTicketResponse& v) {
    jsonio::Object o;
    WriteBase(o, v);
    o.add("fiscal_id", v.fiscal_id);
    o.add("qr_code", v.qr_code);
    o.add("ofd_name", v.ofd_name);
    o.add("ofd_url", v.ofd_url);
    return o.take();
}

void FromJson(const json::Json& value, TExtendedTicketResponse& out, std::string_view path) {
    if (!jsonio::ObjectOrNull(value, path)) return;
    const json::Reader r(value, std::string(path));
    // The ticket fields follow the shared ones, so a ticket reply also carries body, shift numbers
    // and operator_name for the listing's fallbacks.
    ReadBase(r, out);
    jsonio::Read(r, "fiscal_id", out.fiscal_id);
    jsonio::Read(r, "qr_code", out.qr_code);
    jsonio::Read(r, "ofd_name", out.ofd_name);
    jsonio::Read(r, "ofd_url", out.ofd_url);
}

}  // namespace tellary
