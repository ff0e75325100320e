/*
 * Turns the registration messages into JSON and back. The readers use ReadTag with each field's
 * tag from reg_info.h, so every member found is also marked as set in its message. ToJson writes
 * every member, set or not. TRegInfo nests its three parts under kkm, pos and org.
 */
#include "records/reg_info.h"

#include "records/json_fields.h"

namespace tellary::proto::reginfo {

json::Json ToJson(const TKkmRegInfo& v) {
    return jsonio::Object()
        .add("point_of_payment_number", v.point_of_payment_number)
        .add("terminal_number", v.terminal_number)
        .add("fns_kkm_id", v.fns_kkm_id)
        .add("serial_number", v.serial_number)
        .add("kkm_id", v.kkm_id)
        .take();
}

void FromJson(const json::Json& value, TKkmRegInfo& out, std::string_view path) {
    if (!jsonio::ObjectOrNull(value, path)) return;
    const json::Reader r(value, std::string(path));
    // The tag given here must equal the member's TELLARY_PROTO_FIELD tag, or has_ reports the
    // wrong field. For example, reading terminal_number marks tag 2, so has_terminal_number()
    // becomes true.
    jsonio::ReadTag(r, "point_of_payment_number", out.point_of_payment_number, out, 1);
    jsonio::ReadTag(r, "terminal_number", out.terminal_number, out, 2);
    jsonio::ReadTag(r, "fns_kkm_id", out.fns_kkm_id, out, 3);
    jsonio::ReadTag(r, "serial_number", out.serial_number, out, 4);
    jsonio::ReadTag(r, "kkm_id", out.kkm_id, out, 5);
}

json::Json ToJson(const TPosRegInfo& v) {
    return jsonio::Object().add("title", v.title).add("address", v.address).take();
}

void FromJson(const json::Json& value, TPosRegInfo& out, std::string_view path) {
    if (!jsonio::ObjectOrNull(value, path)) return;
    const json::Reader r(value, std::string(path));
    // Tags count from 1 within each message, so title is tag 1 here just as it is in TOrgRegInfo.
    jsonio::ReadTag(r, "title", out.title, out, 1);
    jsonio::ReadTag(r, "address", out.address, out, 2);
}

json::Json ToJson(const TOrgRegInfo& v) {
    return jsonio::Object()
        .add("title", v.title)
        .add("address", v.address)
        .add("inn", v.inn)
        .add("taxation_type", v.taxation_type)
        .add("okved", v.okved)
        .add("tenantId", v.tenantId)
        .take();
}

void FromJson(const json::Json& value, TOrgRegInfo& out, std::string_view path) {
    if (!jsonio::ObjectOrNull(value, path)) return;
    const json::Reader r(value, std::string(path));
    jsonio::ReadTag(r, "title", out.title, out, 1);
    jsonio::ReadTag(r, "address", out.address, out, 2);
    jsonio::ReadTag(r, "inn", out.inn, out, 3);
    jsonio::ReadTag(r, "taxation_type", out.taxation_type, out, 4);
    jsonio::ReadTag(r, "okved", out.okved, out, 5);
    jsonio::ReadTag(r, "tenantId", out.tenantId, out, 6);
}

}  // namespace tellary::proto::reginfo

namespace tellary::proto::service {

// All three parts are written, whether or not their tags are marked.
json::Json ToJson(const TRegInfo& v) {
    return jsonio::Object().add("kkm", v.kkm).add("pos", v.pos).add("org", v.org).take();
}

void FromJson(const json::Json& value, TRegInfo& out, std::string_view path) {
    if (!jsonio::ObjectOrNull(value, path)) return;
    const json::Reader r(value, std::string(path));
    // The tags 1 to 3 here mark kkm, pos and org on the outer TRegInfo. They are separate from the
    // tags inside each part.
    jsonio::ReadTag(r, "kkm", out.kkm, out, 1);
    jsonio::ReadTag(r, "pos", out.pos, out, 2);
    jsonio::ReadTag(r, "org", out.org, out, 3);
}

}  // namespace tellary::proto::service
