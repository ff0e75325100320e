/*
 * Serializes each ticket record to a JSON object and reads it back, one ToJson/FromJson pair per
 * record. Nested records and vectors go through the overloads of the same names, so a ticket
 * request writes its items, which write their commodity and modifiers, which write their taxes and
 * auxiliary pairs. Keys are added in declaration order, and each FromJson reads the same keys its
 * ToJson writes.
 */
#include "fiscal/simple_ticket.h"

#include "records/json_fields.h"

namespace tellary {
json::Json ToJson(const TSimplePair& v) {
    return jsonio::Object().add("key", v.key).add("value", v.value).take();
}

// Each FromJson returns at once, leaving out unchanged, when ObjectOrNull answers false; otherwise
// it reads member by member through a reader holding path.
void FromJson(const json::Json& value, TSimplePair& out, std::string_view path) {
    if (!jsonio::ObjectOrNull(value, path)) return;
    const json::Reader r(value, std::string(path));
    jsonio::Read(r, "key", out.key);
    jsonio::Read(r, "value", out.value);
}

// percent is written as given, 12 for 12 %, and sum as a tenge double.
json::Json ToJson(const TSimpleTax& v) {
    return jsonio::Object()
        .add("taxation_type", v.taxation_type)
        .add("percent", v.percent)
        .add("sum", v.sum)
        .add("is_in_total_sum", v.is_in_total_sum)
        .take();
}

void FromJson(const json::Json& value, TSimpleTax& out, std::string_view path) {
    if (!jsonio::ObjectOrNull(value, path)) return;
    const json::Reader r(value, std::string(path));
    jsonio::Read(r, "taxation_type", out.taxation_type);
    jsonio::Read(r, "percent", out.percent);
    jsonio::Read(r, "sum", out.sum);
    jsonio::Read(r, "is_in_total_sum", out.is_in_total_sum);
}

// The modifier's own taxes go out as an array through the TSimpleTax overload.
json::Json ToJson(const TSimpleModifier& v) {
    return jsonio::Object()
        .add("name", v.name)
        .add("sum", v.sum)
        .add("taxes", v.taxes)
        .add("auxiliary", v.auxiliary)
        .take();
}

void FromJson(const json::Json& value, TSimpleModifier& out, std::string_view path) {
    if (!jsonio::ObjectOrNull(value, path)) return;
    const json::Reader r(value, std::string(path));
    jsonio::Read(r, "name", out.name);
    jsonio::Read(r, "sum", out.sum);
    jsonio::Read(r, "taxes", out.taxes);
    jsonio::Read(r, "auxiliary", out.auxiliary);
}

// quantity, price and sum stay doubles on the wire, so a fractional quantity such as 0.5 travels
// as it is.
json::Json ToJson(const TSimpleCommodity& v) {
    return jsonio::Object()
        .add("name", v.name)
        .add("section_code", v.section_code)
        .add("quantity", v.quantity)
        .add("price", v.price)
        .add("sum", v.sum)
        .add("taxes", v.taxes)
        .add("excise_stamp", v.excise_stamp)
        .add("physical_label", v.physical_label)
        .add("product_id", v.product_id)
        .add("barcode", v.barcode)
        .add("measure_unit_code", v.measure_unit_code)
        .add("auxiliary", v.auxiliary)
        .take();
}

void FromJson(const json::Json& value, TSimpleCommodity& out, std::string_view path) {
    if (!jsonio::ObjectOrNull(value, path)) return;
    const json::Reader r(value, std::string(path));
    jsonio::Read(r, "name", out.name);
    jsonio::Read(r, "section_code", out.section_code);
    jsonio::Read(r, "quantity", out.quantity);
    jsonio::Read(r, "price", out.price);
    jsonio::Read(r, "sum", out.sum);
    jsonio::Read(r, "taxes", out.taxes);
    jsonio::Read(r, "excise_stamp", out.excise_stamp);
    jsonio::Read(r, "physical_label", out.physical_label);
    jsonio::Read(r, "product_id", out.product_id);
    jsonio::Read(r, "barcode", out.barcode);
    jsonio::Read(r, "measure_unit_code", out.measure_unit_code);
    jsonio::Read(r, "auxiliary", out.auxiliary);
}

json::Json ToJson(const TSimpleItem& v) {
    return jsonio::Object()
        .add("type", v.type)
        .add("commodity", v.commodity)
        .add("markup", v.markup)
        .add("discount", v.discount)
        .take();
}

void FromJson(const json::Json& value, TSimpleItem& out, std::string_view path) {
    if (!jsonio::ObjectOrNull(value, path)) return;
    const json::Reader r(value, std::string(path));
    jsonio::Read(r, "type", out.type);
    jsonio::Read(r, "commodity", out.commodity);
    jsonio::Read(r, "markup", out.markup);
    jsonio::Read(r, "discount", out.discount);
}

json::Json ToJson(const TSimplePayment& v) {
    return jsonio::Object().add("type", v.type).add("sum", v.sum).take();
}

void FromJson(const json::Json& value, TSimplePayment& out, std::string_view path) {
    if (!jsonio::ObjectOrNull(value, path)) return;
    const json::Reader r(value, std::string(path));
    jsonio::Read(r, "type", out.type);
    jsonio::Read(r, "sum", out.sum);
}

// taken and change are written beside total; markup and discount are whole modifier objects with
// their own taxes.
json::Json ToJson(const TSimpleAmounts& v) {
    return jsonio::Object()
        .add("total", v.total)
        .add("taken", v.taken)
        .add("change", v.change)
        .add("markup", v.markup)
        .add("discount", v.discount)
        .take();
}

void FromJson(const json::Json& value, TSimpleAmounts& out, std::string_view path) {
    if (!jsonio::ObjectOrNull(value, path)) return;
    const json::Reader r(value, std::string(path));
    jsonio::Read(r, "total", out.total);
    jsonio::Read(r, "taken", out.taken);
    jsonio::Read(r, "change", out.change);
    jsonio::Read(r, "markup", out.markup);
    jsonio::Read(r, "discount", out.discount);
}

// The domain is an object with the single member type.
json::Json ToJson(const TSimpleDomain& v) { return jsonio::Object().add("type", v.type).take(); }

void FromJson(const json::Json& value, TSimpleDomain& out, std::string_view path) {
    if (!jsonio::ObjectOrNull(value, path)) return;
    const json::Reader r(value, std::string(path));
    jsonio::Read(r, "type", out.type);
}

// date_time alone is put as prebuilt JSON from DateTimeToJson with utc set; every other member
// goes through add.
json::Json ToJson(const TSimpleTicketRequest& v) {
    return jsonio::Object()
        .add("kkm_ofd_id", v.kkm_ofd_id)
        .add("pin", v.pin)
        .add("is_printable", v.is_printable)
        .add("image_width", v.image_width)
        .add("operation", v.operation)
        .put("date_time", jsonio::DateTimeToJson(v.date_time, /*utc=*/true))
        .add("operator", v.operator_)
        .add("domain", v.domain)
        .add("items", v.items)
        .add("payments", v.payments)
        .add("taxes", v.taxes)
        .add("amounts", v.amounts)
        .add("customer_iin_or_bin", v.customer_iin_or_bin)
        .add("auxiliary", v.auxiliary)
        .take();
}

// Reads the members in the order ToJson writes them, nested records and vectors through the same
// Read call as scalars.
void FromJson(const json::Json& value, TSimpleTicketRequest& out, std::string_view path) {
    if (!jsonio::ObjectOrNull(value, path)) return;
    const json::Reader r(value, std::string(path));
    jsonio::Read(r, "kkm_ofd_id", out.kkm_ofd_id);
    jsonio::Read(r, "pin", out.pin);
    jsonio::Read(r, "is_printable", out.is_printable);
    jsonio::Read(r, "image_width", out.image_width);
    jsonio::Read(r, "operation", out.operation);
    jsonio::Read(r, "date_time", out.date_time);
    jsonio::Read(r, "operator", out.operator_);
    jsonio::Read(r, "domain", out.domain);
    jsonio::Read(r, "items", out.items);
    jsonio::Read(r, "payments", out.payments);
    jsonio::Read(r, "taxes", out.taxes);
    jsonio::Read(r, "amounts", out.amounts);
    jsonio::Read(r, "customer_iin_or_bin", out.customer_iin_or_bin);
    jsonio::Read(r, "auxiliary", out.auxiliary);
}

// A function-local static, built once on first call, so the returned reference stays valid; it
// lists date_time, the one member written as a date-time.
const std::vector<std::string_view>& TSimpleTicketRequest::DateTimeMembers() {
    static const std::vector<std::string_view> names = {"date_time"};
    return names;
}

}  // namespace tellary
