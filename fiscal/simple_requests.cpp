/*
 * Writes the ZXReport and MoneyPlacement request records as JSON objects, members added in the
 * header's declaration order, and reads them back by the same keys.
 */
#include "fiscal/simple_requests.h"

#include "records/json_fields.h"

namespace tellary {

json::Json ToJson(const TSimpleReportRequest& v) {
    return jsonio::Object()
        .add("kkm_ofd_id", v.kkm_ofd_id)
        .add("pin", v.pin)
        .add("is_printable", v.is_printable)
        .add("image_width", v.image_width)
        .add("report_type", v.report_type)
        .take();
}

void FromJson(const json::Json& value, TSimpleReportRequest& out, std::string_view path) {
    // When ObjectOrNull answers false, out is left as it was; otherwise each member is read
    // through a reader that carries path, the place of this value in a larger document.
    if (!jsonio::ObjectOrNull(value, path)) return;
    const json::Reader r(value, std::string(path));
    jsonio::Read(r, "kkm_ofd_id", out.kkm_ofd_id);
    jsonio::Read(r, "pin", out.pin);
    jsonio::Read(r, "is_printable", out.is_printable);
    jsonio::Read(r, "image_width", out.image_width);
    jsonio::Read(r, "report_type", out.report_type);
}

json::Json ToJson(const TSimpleMoneyPlacementRequest& v) {
    return jsonio::Object()
        .add("kkm_ofd_id", v.kkm_ofd_id)
        .add("pin", v.pin)
        .add("operation", v.operation)
        .add("sum", v.sum)
        .take();
}

void FromJson(const json::Json& value, TSimpleMoneyPlacementRequest& out, std::string_view path) {
    if (!jsonio::ObjectOrNull(value, path)) return;
    const json::Reader r(value, std::string(path));
    jsonio::Read(r, "kkm_ofd_id", out.kkm_ofd_id);
    jsonio::Read(r, "pin", out.pin);
    jsonio::Read(r, "operation", out.operation);
    jsonio::Read(r, "sum", out.sum);
}

}  // namespace tellary
