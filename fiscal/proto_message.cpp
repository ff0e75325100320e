/*
 * Converts the wrapper's result, request and response messages to and from JSON. Each FromJson
 * returns with `out` unchanged when jsonio::ObjectOrNull answers false; otherwise it reads the
 * named properties in tag order, handing ReadTag each field's tag number and the message.
 */
#include "fiscal/proto_message.h"

#include "records/json_fields.h"

namespace tellary::proto::message {

json::Json ToJson(const TResult& v) {
    return jsonio::Object()
        .add("result_code", v.result_code)
        .add("result_text", v.result_text)
        .take();
}

void FromJson(const json::Json& value, TResult& out, std::string_view path) {
    if (!jsonio::ObjectOrNull(value, path)) return;
    const json::Reader r(value, std::string(path));
    jsonio::ReadTag(r, "result_code", out.result_code, out, 1);
    jsonio::ReadTag(r, "result_text", out.result_text, out, 2);
}

// `command` has no JSON form.
json::Json ToJson(const TRequest& v) {
    // Only the four message parts are written, in the tag order 2, 3, 4, 7.
    return jsonio::Object()
        .add("ticket", v.ticket)
        .add("close_shift", v.close_shift)
        .add("report", v.report)
        .add("money_placement", v.money_placement)
        .take();
}

void FromJson(const json::Json& value, TRequest& out, std::string_view path) {
    if (!jsonio::ObjectOrNull(value, path)) return;
    const json::Reader r(value, std::string(path));
    jsonio::ReadTag(r, "ticket", out.ticket, out, 2);
    jsonio::ReadTag(r, "close_shift", out.close_shift, out, 3);
    jsonio::ReadTag(r, "report", out.report, out, 4);
    // money_placement carries tag 7, not 5, because tags 5 and 6 are not fields of TRequest.
    jsonio::ReadTag(r, "money_placement", out.money_placement, out, 7);
}

json::Json ToJson(const TResponse& v) {
    return jsonio::Object()
        .add("result", v.result)
        .add("ticket", v.ticket)
        .add("report", v.report)
        .take();
}

void FromJson(const json::Json& value, TResponse& out, std::string_view path) {
    if (!jsonio::ObjectOrNull(value, path)) return;
    const json::Reader r(value, std::string(path));
    // The response reads only tags 2 to 4, so reading JSON never sets tag 1 of `out`.
    jsonio::ReadTag(r, "result", out.result, out, 2);
    jsonio::ReadTag(r, "ticket", out.ticket, out, 3);
    jsonio::ReadTag(r, "report", out.report, out, 4);
}

}  // namespace tellary::proto::message
