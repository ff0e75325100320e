/*
 * Converts each ticket message to and from json::Json, with one overload pair per type. Every
 * ToJson chains jsonio::Object().add(name, member) calls and finishes with take(), passing nested
 * messages and vectors straight to add. Every FromJson first lets jsonio::ObjectOrNull decide
 * whether to read at all. It then builds a json::Reader over the value and path and calls
 * jsonio::ReadTag once per member, with the JSON name, the member, the whole object and the
 * member's tag. The functions share no state, and the pairs depend on one another only where a
 * member's type is another message from this set.
 */
#include "fiscal/proto_ticket.h"

#include "records/json_fields.h"

namespace tellary::proto::ticket {
// tax_type and taxation_type have no JSON form.
json::Json ToJson(const TTax& v) {
    // The order of the add calls sets the order of the written members. percent, sum and
    // is_in_total_sum carry tags 3 to 5 because tags 1 and 2 are never written.
    return jsonio::Object()
        .add("percent", v.percent)
        .add("sum", v.sum)
        .add("is_in_total_sum", v.is_in_total_sum)
        .take();
}

void FromJson(const json::Json& value, TTax& out, std::string_view path) {
    // When ObjectOrNull returns false, the function returns before any reader is built and leaves
    // every field of out as it was.
    if (!jsonio::ObjectOrNull(value, path)) return;
    // path is turned into a std::string explicitly because std::string has only an explicit
    // constructor from string_view.
    const json::Reader r(value, std::string(path));
    // The tag passed to ReadTag must equal the one in the header's TELLARY_PROTO_FIELD; here 3
    // matches percent.
    jsonio::ReadTag(r, "percent", out.percent, out, 3);
    jsonio::ReadTag(r, "sum", out.sum, out, 4);
    jsonio::ReadTag(r, "is_in_total_sum", out.is_in_total_sum, out, 5);
}

// TItem's markup, storno_markup, discount and storno_discount and TAmounts' markup and discount
// are all TModifier values, so they all share this four-member shape.
json::Json ToJson(const TModifier& v) {
    return jsonio::Object()
        .add("name", v.name)
        .add("sum", v.sum)
        .add("taxesList", v.taxesList)
        .add("auxiliaryList", v.auxiliaryList)
        .take();
}

void FromJson(const json::Json& value, TModifier& out, std::string_view path) {
    if (!jsonio::ObjectOrNull(value, path)) return;
    const json::Reader r(value, std::string(path));
    jsonio::ReadTag(r, "name", out.name, out, 1);
    jsonio::ReadTag(r, "sum", out.sum, out, 2);
    // taxesList (tag 3) is read before auxiliaryList (tag 4). Both lists also come after name and
    // sum in ToJson, so read order and write order agree for this type.
    jsonio::ReadTag(r, "taxesList", out.taxesList, out, 3);
    jsonio::ReadTag(r, "auxiliaryList", out.auxiliaryList, out, 4);
}

// Writes all eleven properties first and both lists last. barcode and measure_unit_code therefore
// appear before taxesList, even though taxesList has the lower tag 7.
json::Json ToJson(const TCommodity& v) {
    return jsonio::Object()
        .add("code", v.code)
        .add("name", v.name)
        .add("section_code", v.section_code)
        .add("quantity", v.quantity)
        .add("price", v.price)
        .add("sum", v.sum)
        .add("excise_stamp", v.excise_stamp)
        .add("physical_label", v.physical_label)
        .add("product_id", v.product_id)
        .add("barcode", v.barcode)
        .add("measure_unit_code", v.measure_unit_code)
        .add("taxesList", v.taxesList)
        .add("auxiliaryList", v.auxiliaryList)
        .take();
}

void FromJson(const json::Json& value, TCommodity& out, std::string_view path) {
    if (!jsonio::ObjectOrNull(value, path)) return;
    const json::Reader r(value, std::string(path));
    // Reads strictly by tag, from code at 1 to measure_unit_code at 13. taxesList at 7 and
    // auxiliaryList at 9 are read between the scalars, unlike the write order above.
    jsonio::ReadTag(r, "code", out.code, out, 1);
    jsonio::ReadTag(r, "name", out.name, out, 2);
    jsonio::ReadTag(r, "section_code", out.section_code, out, 3);
    jsonio::ReadTag(r, "quantity", out.quantity, out, 4);
    jsonio::ReadTag(r, "price", out.price, out, 5);
    jsonio::ReadTag(r, "sum", out.sum, out, 6);
    jsonio::ReadTag(r, "taxesList", out.taxesList, out, 7);
    jsonio::ReadTag(r, "excise_stamp", out.excise_stamp, out, 8);
    jsonio::ReadTag(r, "auxiliaryList", out.auxiliaryList, out, 9);
    jsonio::ReadTag(r, "physical_label", out.physical_label, out, 10);
    jsonio::ReadTag(r, "product_id", out.product_id, out, 11);
    jsonio::ReadTag(r, "barcode", out.barcode, out, 12);
    jsonio::ReadTag(r, "measure_unit_code", out.measure_unit_code, out, 13);
}

// Same members as TCommodity without code, so every tag is one lower. For example, barcode is 12
// in TCommodity and 11 here, and taxesList is 7 there and 6 here.
json::Json ToJson(const TStornoCommodity& v) {
    return jsonio::Object()
        .add("name", v.name)
        .add("section_code", v.section_code)
        .add("quantity", v.quantity)
        .add("price", v.price)
        .add("sum", v.sum)
        .add("excise_stamp", v.excise_stamp)
        .add("physical_label", v.physical_label)
        .add("product_id", v.product_id)
        .add("barcode", v.barcode)
        .add("measure_unit_code", v.measure_unit_code)
        .add("taxesList", v.taxesList)
        .add("auxiliaryList", v.auxiliaryList)
        .take();
}

void FromJson(const json::Json& value, TStornoCommodity& out, std::string_view path) {
    if (!jsonio::ObjectOrNull(value, path)) return;
    const json::Reader r(value, std::string(path));
    // Tags here follow TStornoCommodity's own numbering, not TCommodity's. A ReadTag line copied
    // from the function above without lowering its number would read against the wrong tag.
    jsonio::ReadTag(r, "name", out.name, out, 1);
    jsonio::ReadTag(r, "section_code", out.section_code, out, 2);
    jsonio::ReadTag(r, "quantity", out.quantity, out, 3);
    jsonio::ReadTag(r, "price", out.price, out, 4);
    jsonio::ReadTag(r, "sum", out.sum, out, 5);
    jsonio::ReadTag(r, "taxesList", out.taxesList, out, 6);
    jsonio::ReadTag(r, "excise_stamp", out.excise_stamp, out, 7);
    jsonio::ReadTag(r, "auxiliaryList", out.auxiliaryList, out, 8);
    jsonio::ReadTag(r, "physical_label", out.physical_label, out, 9);
    jsonio::ReadTag(r, "product_id", out.product_id, out, 10);
    jsonio::ReadTag(r, "barcode", out.barcode, out, 11);
    jsonio::ReadTag(r, "measure_unit_code", out.measure_unit_code, out, 12);
}

// Writes all six parts whatever type holds, so the JSON carries five unused parts beside the one
// that type names. A reader has to pick the part by type.
json::Json ToJson(const TItem& v) {
    return jsonio::Object()
        .add("type", v.type)
        .add("commodity", v.commodity)
        .add("storno_commodity", v.storno_commodity)
        .add("markup", v.markup)
        .add("storno_markup", v.storno_markup)
        .add("discount", v.discount)
        .add("storno_discount", v.storno_discount)
        .take();
}

void FromJson(const json::Json& value, TItem& out, std::string_view path) {
    if (!jsonio::ObjectOrNull(value, path)) return;
    const json::Reader r(value, std::string(path));
    // Each part is read on its own, independent of the value of type. Choosing among the parts is
    // left to whoever reads type afterwards.
    jsonio::ReadTag(r, "type", out.type, out, 1);
    jsonio::ReadTag(r, "commodity", out.commodity, out, 2);
    jsonio::ReadTag(r, "storno_commodity", out.storno_commodity, out, 3);
    jsonio::ReadTag(r, "markup", out.markup, out, 4);
    jsonio::ReadTag(r, "storno_markup", out.storno_markup, out, 5);
    jsonio::ReadTag(r, "discount", out.discount, out, 6);
    jsonio::ReadTag(r, "storno_discount", out.storno_discount, out, 7);
}

// TServices has one member, so the written object holds only account_number.
json::Json ToJson(const TServices& v) {
    return jsonio::Object().add("account_number", v.account_number).take();
}

void FromJson(const json::Json& value, TServices& out, std::string_view path) {
    if (!jsonio::ObjectOrNull(value, path)) return;
    const json::Reader r(value, std::string(path));
    jsonio::ReadTag(r, "account_number", out.account_number, out, 1);
}

// TGasOil has no repeated field, so both the write order and the read order follow tags 1 to 3.
json::Json ToJson(const TGasOil& v) {
    return jsonio::Object()
        .add("correction_number", v.correction_number)
        .add("correction_sum", v.correction_sum)
        .add("card_number", v.card_number)
        .take();
}

void FromJson(const json::Json& value, TGasOil& out, std::string_view path) {
    if (!jsonio::ObjectOrNull(value, path)) return;
    const json::Reader r(value, std::string(path));
    jsonio::ReadTag(r, "correction_number", out.correction_number, out, 1);
    jsonio::ReadTag(r, "correction_sum", out.correction_sum, out, 2);
    jsonio::ReadTag(r, "card_number", out.card_number, out, 3);
}

// is_order is a bool and current_fee is a TMoney. As with TGasOil, there is no list, so writing
// and reading both follow tags 1 to 3.
json::Json ToJson(const TTaxi& v) {
    return jsonio::Object()
        .add("car_number", v.car_number)
        .add("is_order", v.is_order)
        .add("current_fee", v.current_fee)
        .take();
}

void FromJson(const json::Json& value, TTaxi& out, std::string_view path) {
    if (!jsonio::ObjectOrNull(value, path)) return;
    const json::Reader r(value, std::string(path));
    jsonio::ReadTag(r, "car_number", out.car_number, out, 1);
    jsonio::ReadTag(r, "is_order", out.is_order, out, 2);
    jsonio::ReadTag(r, "current_fee", out.current_fee, out, 3);
}

// begin_time and end_time are converted independently, and nothing here checks how they relate to
// each other.
json::Json ToJson(const TParking& v) {
    return jsonio::Object().add("begin_time", v.begin_time).add("end_time", v.end_time).take();
}

void FromJson(const json::Json& value, TParking& out, std::string_view path) {
    if (!jsonio::ObjectOrNull(value, path)) return;
    const json::Reader r(value, std::string(path));
    jsonio::ReadTag(r, "begin_time", out.begin_time, out, 1);
    jsonio::ReadTag(r, "end_time", out.end_time, out, 2);
}

// Like TItem, all four domain parts are written whatever type holds, so the JSON always carries
// services, gasoil, taxi and parking.
json::Json ToJson(const TDomain& v) {
    return jsonio::Object()
        .add("type", v.type)
        .add("services", v.services)
        .add("gasoil", v.gasoil)
        .add("taxi", v.taxi)
        .add("parking", v.parking)
        .take();
}

void FromJson(const json::Json& value, TDomain& out, std::string_view path) {
    if (!jsonio::ObjectOrNull(value, path)) return;
    const json::Reader r(value, std::string(path));
    // type is read at tag 1 and each part at its own tag from 2 to 5, regardless of the value type
    // takes.
    jsonio::ReadTag(r, "type", out.type, out, 1);
    jsonio::ReadTag(r, "services", out.services, out, 2);
    jsonio::ReadTag(r, "gasoil", out.gasoil, out, 3);
    jsonio::ReadTag(r, "taxi", out.taxi, out, 4);
    jsonio::ReadTag(r, "parking", out.parking, out, 5);
}

// customer_iin_or_bin is written third, right after customer_phone, even though its tag 4 follows
// auxiliaryList's tag 3. It is written there because it is a property and auxiliaryList is a list.
json::Json ToJson(const TExtensionOptions& v) {
    return jsonio::Object()
        .add("customer_email", v.customer_email)
        .add("customer_phone", v.customer_phone)
        .add("customer_iin_or_bin", v.customer_iin_or_bin)
        .add("auxiliaryList", v.auxiliaryList)
        .take();
}

void FromJson(const json::Json& value, TExtensionOptions& out, std::string_view path) {
    if (!jsonio::ObjectOrNull(value, path)) return;
    const json::Reader r(value, std::string(path));
    jsonio::ReadTag(r, "customer_email", out.customer_email, out, 1);
    jsonio::ReadTag(r, "customer_phone", out.customer_phone, out, 2);
    jsonio::ReadTag(r, "auxiliaryList", out.auxiliaryList, out, 3);
    // Read last because tag 4 follows auxiliaryList's tag 3, the reverse of the write order above.
    jsonio::ReadTag(r, "customer_iin_or_bin", out.customer_iin_or_bin, out, 4);
}

// Ticket payments carry only type and sum. Unlike the report TPayment, they have no count.
json::Json ToJson(const TPayment& v) {
    return jsonio::Object().add("type", v.type).add("sum", v.sum).take();
}

void FromJson(const json::Json& value, TPayment& out, std::string_view path) {
    if (!jsonio::ObjectOrNull(value, path)) return;
    const json::Reader r(value, std::string(path));
    jsonio::ReadTag(r, "type", out.type, out, 1);
    jsonio::ReadTag(r, "sum", out.sum, out, 2);
}

// markup and discount are whole TModifier objects with their own name, taxes and auxiliary lists,
// so each one nests a full modifier object rather than a bare amount.
json::Json ToJson(const TAmounts& v) {
    return jsonio::Object()
        .add("total", v.total)
        .add("taken", v.taken)
        .add("change", v.change)
        .add("markup", v.markup)
        .add("discount", v.discount)
        .take();
}

void FromJson(const json::Json& value, TAmounts& out, std::string_view path) {
    if (!jsonio::ObjectOrNull(value, path)) return;
    const json::Reader r(value, std::string(path));
    jsonio::ReadTag(r, "total", out.total, out, 1);
    jsonio::ReadTag(r, "taken", out.taken, out, 2);
    jsonio::ReadTag(r, "change", out.change, out, 3);
    jsonio::ReadTag(r, "markup", out.markup, out, 4);
    jsonio::ReadTag(r, "discount", out.discount, out, 5);
}

// Writes the twelve properties in tag order 1, 2, 3, 4, 8, 9, 10, 11, 12, 14, 15 and 16. It then
// writes itemsList (5), paymentsList (6), taxesList (7) and ad_infosList (13). The member is
// spelled operator_ in C++ because operator is a keyword.
json::Json ToJson(const TTicketRequest& v) {
    return jsonio::Object()
        .add("operation", v.operation)
        .add("date_time", v.date_time)
        .add("operator", v.operator_)
        .add("domain", v.domain)
        .add("amounts", v.amounts)
        .add("extension_options", v.extension_options)
        .add("offline_ticket_number", v.offline_ticket_number)
        .add("printed_document_number_old", v.printed_document_number_old)
        .add("printed_ticket", v.printed_ticket)
        .add("fr_shift_number", v.fr_shift_number)
        .add("shift_document_number", v.shift_document_number)
        .add("printed_document_number", v.printed_document_number)
        .add("itemsList", v.itemsList)
        .add("paymentsList", v.paymentsList)
        .add("taxesList", v.taxesList)
        .add("ad_infosList", v.ad_infosList)
        .take();
}

// Reads strictly in tag order from 1 to 16, so the four lists are read among the scalars rather
// than after them.
void FromJson(const json::Json& value, TTicketRequest& out, std::string_view path) {
    if (!jsonio::ObjectOrNull(value, path)) return;
    const json::Reader r(value, std::string(path));
    jsonio::ReadTag(r, "operation", out.operation, out, 1);
    jsonio::ReadTag(r, "date_time", out.date_time, out, 2);
    // The JSON name operator maps back to operator_ at tag 3, matching the name ToJson writes.
    jsonio::ReadTag(r, "operator", out.operator_, out, 3);
    jsonio::ReadTag(r, "domain", out.domain, out, 4);
    jsonio::ReadTag(r, "itemsList", out.itemsList, out, 5);
    jsonio::ReadTag(r, "paymentsList", out.paymentsList, out, 6);
    jsonio::ReadTag(r, "taxesList", out.taxesList, out, 7);
    jsonio::ReadTag(r, "amounts", out.amounts, out, 8);
    jsonio::ReadTag(r, "extension_options", out.extension_options, out, 9);
    jsonio::ReadTag(r, "offline_ticket_number", out.offline_ticket_number, out, 10);
    jsonio::ReadTag(r, "printed_document_number_old", out.printed_document_number_old, out, 11);
    jsonio::ReadTag(r, "printed_ticket", out.printed_ticket, out, 12);
    jsonio::ReadTag(r, "ad_infosList", out.ad_infosList, out, 13);
    jsonio::ReadTag(r, "fr_shift_number", out.fr_shift_number, out, 14);
    jsonio::ReadTag(r, "shift_document_number", out.shift_document_number, out, 15);
    jsonio::ReadTag(r, "printed_document_number", out.printed_document_number, out, 16);
}

// qr_code is a std::string and is passed to add like any other string, with no separate encoding
// step here.
json::Json ToJson(const TTicketResponse& v) {
    return jsonio::Object().add("ticket_number", v.ticket_number).add("qr_code", v.qr_code).take();
}

void FromJson(const json::Json& value, TTicketResponse& out, std::string_view path) {
    if (!jsonio::ObjectOrNull(value, path)) return;
    const json::Reader r(value, std::string(path));
    jsonio::ReadTag(r, "ticket_number", out.ticket_number, out, 1);
    jsonio::ReadTag(r, "qr_code", out.qr_code, out, 2);
}

}  // namespace tellary::proto::ticket
