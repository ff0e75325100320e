/*
 * Turns a cash box record into JSON and back, and works out its date of manufacture from the
 * factory number. AsJSONObject builds the object one member at a time. It writes manufacture_date
 * first, worked out from vendor_id rather than stored, and id last. AsJSON and the free ToJson
 * both go through AsJSONObject, so every route gives the same order. FromJson reads the stored
 * members back by the same names. DateTimeMembers lists the five members that AsJSONObject writes
 * through its date lambda.
 */
#include "records/kkm_object.h"

#include <charconv>
#include <limits>

#include "records/json_fields.h"

namespace tellary {
namespace {

// Byte offset just past the first `count` UTF-8 characters (or the end of the text).
std::size_t SkipCharacters(std::string_view text, std::size_t count) {
    std::size_t i = 0;
    while (count > 0 && i < text.size()) {
        ++i;
        while (i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) ++i;
        --count;
    }
    return i;
}

// An absent custom_data is written as JSON null, so the member still appears in the output.
json::Json OptionalObject(const std::optional<json::Json>& value) {
    return value ? *value : json::Json(nullptr);
}

}  // namespace

DateTime ManufactureDateFromVendorId(std::string_view vendor_id) {
    if (vendor_id.empty()) return {};
    // The first five characters are skipped by character, not by byte. An id of five or fewer
    // characters leaves an empty tail, which returns zero below.
    std::string_view tail = vendor_id.substr(SkipCharacters(vendor_id, 5));
    // One leading '+' is removed because std::from_chars does not accept it. A '-' goes through to
    // from_chars, so a negative tail counts back from the base.
    if (!tail.empty() && tail.front() == '+') tail.remove_prefix(1);
    std::int64_t n = 0;
    const auto [end, ec] = std::from_chars(tail.data(), tail.data() + tail.size(), n);
    // The whole tail must be an integer. A tail with trailing letters fails the end check, and one
    // too large for int64 fails on ec.
    if (tail.empty() || ec != std::errc() || end != tail.data() + tail.size()) return {};
    // A tail of nineteen digits would carry the date past the calendar; such a number is no
    // date of manufacture either.
    static const std::int64_t base = MakeDateTime(2021, 1, 1).ms;
    static const std::int64_t first = MakeDateTime(1, 1, 1).ms;
    static const std::int64_t last = MakeDateTime(9999, 12, 31, 23, 59, 59, 999).ms;
    // Comparing n against the bounds minus base, instead of adding first, means base + n can
    // neither overflow nor leave the years 1 to 9999.
    if (n < first - base || n > last - base) return {};
    // For example, vendor_id "ABCDE86400000" gives a tail of 86400000 ms, which is one day, so the
    // result is 2021-01-02 00:00.
    return DateTime{base + n};
}

// Calls the record's own AsJSONObject in local time. A TKKMObject reached through JsonRecord or
// nested in another record therefore writes the same members in the same order.
json::Json ToJson(const TKKMObject& v) { return v.AsJSONObject(); }

json::Json TKKMObject::AsJSONObject(bool universalTime) const {
    const auto date = [universalTime](DateTime d) {
        return jsonio::DateTimeToJson(d, universalTime);
    };
    jsonio::Object o;
    o.put("manufacture_date", date(manufacture_date()));
    // An absent reg_info is written as null rather than left out.
    o.put("reg_info", reg_info ? proto::service::ToJson(*reg_info) : json::Json(nullptr));
    o.add("req_num", req_num);
    o.add("shift_document_number", shift_document_number);
    o.add("fr_shift_number", fr_shift_number);
    o.add("vendor_id", vendor_id);
    o.add("is_offline", is_offline);
    o.add("is_blocked", is_blocked);
    o.add("blocked_info", blocked_info);
    o.add("is_invalid_token", is_invalid_token);
    o.put("offline_start_date", date(offline_start_date));
    o.put("offline_end_date", date(offline_end_date));
    o.add("offline_ticket_number", offline_ticket_number);
    o.add("shift_state", shift_state);
    o.put("shift_open_date", date(shift_open_date));
    o.put("shift_close_date", date(shift_close_date));
    o.add("cash_sum", cash_sum);
    o.add("revenue", revenue);
    o.put("non_nullable_sums", NonNullableSumToJson(non_nullable_sums));
    o.put("start_shift_non_nullable_sums", NonNullableSumToJson(start_shift_non_nullable_sums));
    o.add("ads_info", ads_info);
    o.add("owner_id", owner_id);
    o.add("local_state", local_state);
    o.add("ofd_id", ofd_id);
    o.add("ofd_token", ofd_token);
    o.add("ofd_uid", ofd_uid);
    o.add("local_name", local_name);
    o.add("use_software_vpn", use_software_vpn);
    o.add("printer", printer);
    o.add("auto_withdraw_money", auto_withdraw_money);
    o.add("vat_certificate", vat_certificate);
    o.put("custom_data", OptionalObject(custom_data));
    o.add("bindings", bindings);
    o.add("id", id);
    return o.take();
}

std::string TKKMObject::AsJSON(bool indent, bool universalTime) const {
    return json::Write(AsJSONObject(universalTime), indent);
}

void FromJson(const json::Json& value, TKKMObject& out, std::string_view path) {
    // When ObjectOrNull returns false, nothing is read and out keeps all its values.
    if (!jsonio::ObjectOrNull(value, path)) return;
    const json::Reader r(value, std::string(path));
    // Registration data exists as soon as the member does, even as null.
    if (const json::Json* reg = r.find("reg_info")) {
        // emplace replaces any earlier registration data with a default one before reading. Fields
        // missing from the member then end up empty instead of keeping old values. pathOf makes
        // errors name the nested member.
        out.reg_info.emplace();
        proto::service::FromJson(*reg, *out.reg_info, r.pathOf("reg_info"));
    }
    // manufacture_date is never read back: it is worked out again from vendor_id each time.
    jsonio::Read(r, "req_num", out.req_num);
    jsonio::Read(r, "shift_document_number", out.shift_document_number);
    jsonio::Read(r, "fr_shift_number", out.fr_shift_number);
    jsonio::Read(r, "vendor_id", out.vendor_id);
    jsonio::Read(r, "is_offline", out.is_offline);
    jsonio::Read(r, "is_blocked", out.is_blocked);
    jsonio::Read(r, "blocked_info", out.blocked_info);
    jsonio::Read(r, "is_invalid_token", out.is_invalid_token);
    jsonio::Read(r, "offline_start_date", out.offline_start_date);
    jsonio::Read(r, "offline_end_date", out.offline_end_date);
    jsonio::Read(r, "offline_ticket_number", out.offline_ticket_number);
    jsonio::Read(r, "shift_state", out.shift_state);
    jsonio::Read(r, "shift_open_date", out.shift_open_date);
    jsonio::Read(r, "shift_close_date", out.shift_close_date);
    jsonio::Read(r, "cash_sum", out.cash_sum);
    jsonio::Read(r, "revenue", out.revenue);
    // Each sum set is read only when its member is present; otherwise out keeps its current sums.
    if (const json::Json* m = r.find("non_nullable_sums"))
        NonNullableSumFromJson(*m, out.non_nullable_sums, r.pathOf("non_nullable_sums"));
    if (const json::Json* m = r.find("start_shift_non_nullable_sums"))
        NonNullableSumFromJson(*m, out.start_shift_non_nullable_sums,
                               r.pathOf("start_shift_non_nullable_sums"));
    jsonio::Read(r, "ads_info", out.ads_info);
    jsonio::Read(r, "owner_id", out.owner_id);
    jsonio::Read(r, "local_state", out.local_state);
    jsonio::Read(r, "ofd_id", out.ofd_id);
    jsonio::Read(r, "ofd_token", out.ofd_token);
    jsonio::Read(r, "ofd_uid", out.ofd_uid);
    jsonio::Read(r, "local_name", out.local_name);
    jsonio::Read(r, "use_software_vpn", out.use_software_vpn);
    jsonio::Read(r, "printer", out.printer);
    jsonio::Read(r, "auto_withdraw_money", out.auto_withdraw_money);
    jsonio::Read(r, "vat_certificate", out.vat_certificate);
    jsonio::ReadOptionalObject(r, "custom_data", out.custom_data);
    jsonio::Read(r, "bindings", out.bindings);
    jsonio::Read(r, "id", out.id);
}

// The list is built once and shared. Keep it in step with the members written through the date
// lambda in AsJSONObject.
const std::vector<std::string_view>& TKKMObject::DateTimeMembers() {
    static const std::vector<std::string_view> names = {"manufacture_date", "offline_start_date",
                                                        "offline_end_date", "shift_open_date",
                                                        "shift_close_date"};
    return names;
}

}  // namespace tellary
