/*
 * Converts the report messages to and from JSON and gives a revenue its signed amount. Every
 * FromJson follows one pattern: when jsonio::ObjectOrNull answers false it returns with `out`
 * unchanged; otherwise it reads each property by name, in tag order, handing ReadTag the field's
 * tag number and the message. ToJson writes the single fields in tag order and the repeated
 * `...List` fields after them. So a list can sit in a different place in the written object than
 * among the reads, which matters when comparing the two functions.
 */
#include "fiscal/proto_report.h"

#include "records/json_fields.h"

namespace tellary::proto::report {
// The sum's bills and coins are signed by is_negative: bills 5, coins 50 with is_negative set give
// -5.5.
double RevenueAmount(const TRevenue& revenue) {
    return common::MoneyToAmount(revenue.sum, revenue.is_negative);
}

json::Json ToJson(const TOperation& v) {
    return jsonio::Object()
        .add("operation", v.operation)
        .add("count", v.count)
        .add("sum", v.sum)
        .take();
}

void FromJson(const json::Json& value, TOperation& out, std::string_view path) {
    // When jsonio::ObjectOrNull answers false, the operation keeps whatever the caller had in it,
    // defaults included.
    if (!jsonio::ObjectOrNull(value, path)) return;
    const json::Reader r(value, std::string(path));
    jsonio::ReadTag(r, "operation", out.operation, out, 1);
    jsonio::ReadTag(r, "count", out.count, out, 2);
    jsonio::ReadTag(r, "sum", out.sum, out, 3);
}

// section_code and operationsList are tags 1 and 2, so the written order and the read order agree.
json::Json ToJson(const TSection& v) {
    return jsonio::Object()
        .add("section_code", v.section_code)
        .add("operationsList", v.operationsList)
        .take();
}

void FromJson(const json::Json& value, TSection& out, std::string_view path) {
    if (!jsonio::ObjectOrNull(value, path)) return;
    const json::Reader r(value, std::string(path));
    jsonio::ReadTag(r, "section_code", out.section_code, out, 1);
    jsonio::ReadTag(r, "operationsList", out.operationsList, out, 2);
}

// All four properties are single fields, so writing follows tags 1 to 4 exactly, as the reader
// below does.
json::Json ToJson(const TTaxOperation& v) {
    return jsonio::Object()
        .add("operation", v.operation)
        .add("turnover", v.turnover)
        .add("sum", v.sum)
        .add("turnover_without_tax", v.turnover_without_tax)
        .take();
}

void FromJson(const json::Json& value, TTaxOperation& out, std::string_view path) {
    if (!jsonio::ObjectOrNull(value, path)) return;
    const json::Reader r(value, std::string(path));
    jsonio::ReadTag(r, "operation", out.operation, out, 1);
    jsonio::ReadTag(r, "turnover", out.turnover, out, 2);
    jsonio::ReadTag(r, "sum", out.sum, out, 3);
    jsonio::ReadTag(r, "turnover_without_tax", out.turnover_without_tax, out, 4);
}

// tax_type has no JSON form.
json::Json ToJson(const TTax& v) {
    return jsonio::Object()
        .add("percent", v.percent)
        .add("operationsList", v.operationsList)
        .take();
}

// Reading starts at tag 2, percent, so a tax read from JSON never sets tag 1 of `out`.
void FromJson(const json::Json& value, TTax& out, std::string_view path) {
    if (!jsonio::ObjectOrNull(value, path)) return;
    const json::Reader r(value, std::string(path));
    jsonio::ReadTag(r, "percent", out.percent, out, 2);
    jsonio::ReadTag(r, "operationsList", out.operationsList, out, 3);
}

// In a payment, sum (tag 2) comes before count (tag 3); in an operation it is the other way round,
// count 2 and sum 3.
json::Json ToJson(const TPayment& v) {
    return jsonio::Object()
        .add("payment", v.payment)
        .add("sum", v.sum)
        .add("count", v.count)
        .take();
}

void FromJson(const json::Json& value, TPayment& out, std::string_view path) {
    if (!jsonio::ObjectOrNull(value, path)) return;
    const json::Reader r(value, std::string(path));
    jsonio::ReadTag(r, "payment", out.payment, out, 1);
    jsonio::ReadTag(r, "sum", out.sum, out, 2);
    jsonio::ReadTag(r, "count", out.count, out, 3);
}

json::Json ToJson(const TNonNullableSum& v) {
    return jsonio::Object().add("operation", v.operation).add("sum", v.sum).take();
}

void FromJson(const json::Json& value, TNonNullableSum& out, std::string_view path) {
    if (!jsonio::ObjectOrNull(value, path)) return;
    const json::Reader r(value, std::string(path));
    jsonio::ReadTag(r, "operation", out.operation, out, 1);
    jsonio::ReadTag(r, "sum", out.sum, out, 2);
}

// paymentsList is tag 5 but, being repeated, is written last, after change_sum (tag 9).
json::Json ToJson(const TTicketOperation& v) {
    return jsonio::Object()
        .add("operation", v.operation)
        .add("tickets_total_count", v.tickets_total_count)
        .add("tickets_count", v.tickets_count)
        .add("tickets_sum", v.tickets_sum)
        .add("offline_count", v.offline_count)
        .add("discount_sum", v.discount_sum)
        .add("markup_sum", v.markup_sum)
        .add("change_sum", v.change_sum)
        .add("paymentsList", v.paymentsList)
        .take();
}

void FromJson(const json::Json& value, TTicketOperation& out, std::string_view path) {
    if (!jsonio::ObjectOrNull(value, path)) return;
    const json::Reader r(value, std::string(path));
    jsonio::ReadTag(r, "operation", out.operation, out, 1);
    jsonio::ReadTag(r, "tickets_total_count", out.tickets_total_count, out, 2);
    jsonio::ReadTag(r, "tickets_count", out.tickets_count, out, 3);
    jsonio::ReadTag(r, "tickets_sum", out.tickets_sum, out, 4);
    // Here paymentsList is read in its tag place, between tickets_sum (4) and offline_count (6),
    // unlike in the writer.
    jsonio::ReadTag(r, "paymentsList", out.paymentsList, out, 5);
    jsonio::ReadTag(r, "offline_count", out.offline_count, out, 6);
    jsonio::ReadTag(r, "discount_sum", out.discount_sum, out, 7);
    jsonio::ReadTag(r, "markup_sum", out.markup_sum, out, 8);
    jsonio::ReadTag(r, "change_sum", out.change_sum, out, 9);
}

// All five fields are single, so the written order is tags 1 to 5, the same as the read order.
json::Json ToJson(const TMoneyPlacement& v) {
    return jsonio::Object()
        .add("operation", v.operation)
        .add("operations_total_count", v.operations_total_count)
        .add("operations_count", v.operations_count)
        .add("operations_sum", v.operations_sum)
        .add("offline_count", v.offline_count)
        .take();
}

void FromJson(const json::Json& value, TMoneyPlacement& out, std::string_view path) {
    if (!jsonio::ObjectOrNull(value, path)) return;
    const json::Reader r(value, std::string(path));
    jsonio::ReadTag(r, "operation", out.operation, out, 1);
    jsonio::ReadTag(r, "operations_total_count", out.operations_total_count, out, 2);
    jsonio::ReadTag(r, "operations_count", out.operations_count, out, 3);
    jsonio::ReadTag(r, "operations_sum", out.operations_sum, out, 4);
    jsonio::ReadTag(r, "offline_count", out.offline_count, out, 5);
}

// annulled_operationsList, tag 3, is repeated and is already last in tag order, so writer and
// reader agree.
json::Json ToJson(const TAnnulledTickets& v) {
    return jsonio::Object()
        .add("annulled_tickets_total_count", v.annulled_tickets_total_count)
        .add("annulled_tickets_count", v.annulled_tickets_count)
        .add("annulled_operationsList", v.annulled_operationsList)
        .take();
}

void FromJson(const json::Json& value, TAnnulledTickets& out, std::string_view path) {
    if (!jsonio::ObjectOrNull(value, path)) return;
    const json::Reader r(value, std::string(path));
    jsonio::ReadTag(r, "annulled_tickets_total_count", out.annulled_tickets_total_count, out, 1);
    jsonio::ReadTag(r, "annulled_tickets_count", out.annulled_tickets_count, out, 2);
    jsonio::ReadTag(r, "annulled_operationsList", out.annulled_operationsList, out, 3);
}

// sum holds the unsigned amount and is_negative its sign, the pair that RevenueAmount combines.
json::Json ToJson(const TRevenue& v) {
    return jsonio::Object().add("sum", v.sum).add("is_negative", v.is_negative).take();
}

void FromJson(const json::Json& value, TRevenue& out, std::string_view path) {
    if (!jsonio::ObjectOrNull(value, path)) return;
    const json::Reader r(value, std::string(path));
    jsonio::ReadTag(r, "sum", out.sum, out, 1);
    jsonio::ReadTag(r, "is_negative", out.is_negative, out, 2);
}

// The single fields come first in tag order: date_time (1), shift_number (2), then
// annulled_tickets (12) to checksum (18), skipping 15. The ten lists follow, sectionsList (3)
// through money_placementsList (11) and then non_nullable_sumsList (15).
json::Json ToJson(const TZXReport& v) {
    return jsonio::Object()
        .add("date_time", v.date_time)
        .add("shift_number", v.shift_number)
        .add("annulled_tickets", v.annulled_tickets)
        .add("cash_sum", v.cash_sum)
        .add("revenue", v.revenue)
        .add("open_shift_time", v.open_shift_time)
        .add("close_shift_time", v.close_shift_time)
        .add("checksum", v.checksum)
        .add("sectionsList", v.sectionsList)
        .add("operationsList", v.operationsList)
        .add("discountsList", v.discountsList)
        .add("markupsList", v.markupsList)
        .add("total_resultList", v.total_resultList)
        .add("taxesList", v.taxesList)
        .add("start_shift_non_nullable_sumsList", v.start_shift_non_nullable_sumsList)
        .add("ticket_operationsList", v.ticket_operationsList)
        .add("money_placementsList", v.money_placementsList)
        .add("non_nullable_sumsList", v.non_nullable_sumsList)
        .take();
}

// Reading keeps strict tag order from 1 to 18, so lists and single fields are interleaved:
// non_nullable_sumsList (15) is read between revenue (14) and open_shift_time (16).
void FromJson(const json::Json& value, TZXReport& out, std::string_view path) {
    if (!jsonio::ObjectOrNull(value, path)) return;
    const json::Reader r(value, std::string(path));
    jsonio::ReadTag(r, "date_time", out.date_time, out, 1);
    jsonio::ReadTag(r, "shift_number", out.shift_number, out, 2);
    jsonio::ReadTag(r, "sectionsList", out.sectionsList, out, 3);
    jsonio::ReadTag(r, "operationsList", out.operationsList, out, 4);
    jsonio::ReadTag(r, "discountsList", out.discountsList, out, 5);
    jsonio::ReadTag(r, "markupsList", out.markupsList, out, 6);
    jsonio::ReadTag(r, "total_resultList", out.total_resultList, out, 7);
    jsonio::ReadTag(r, "taxesList", out.taxesList, out, 8);
    jsonio::ReadTag(r, "start_shift_non_nullable_sumsList", out.start_shift_non_nullable_sumsList,
                    out, 9);
    jsonio::ReadTag(r, "ticket_operationsList", out.ticket_operationsList, out, 10);
    jsonio::ReadTag(r, "money_placementsList", out.money_placementsList, out, 11);
    // annulled_tickets (12) is read only after the lists at tags 3 to 11, although the writer puts
    // it third.
    jsonio::ReadTag(r, "annulled_tickets", out.annulled_tickets, out, 12);
    jsonio::ReadTag(r, "cash_sum", out.cash_sum, out, 13);
    jsonio::ReadTag(r, "revenue", out.revenue, out, 14);
    jsonio::ReadTag(r, "non_nullable_sumsList", out.non_nullable_sumsList, out, 15);
    jsonio::ReadTag(r, "open_shift_time", out.open_shift_time, out, 16);
    jsonio::ReadTag(r, "close_shift_time", out.close_shift_time, out, 17);
    // checksum (18) is the last tag read, while the writer puts it before every list.
    jsonio::ReadTag(r, "checksum", out.checksum, out, 18);
}

// Seven single fields, written and read in tag order 1 to 7; the JSON property `operator` maps to
// the field operator_.
json::Json ToJson(const TMoneyPlacementRequest& v) {
    return jsonio::Object()
        .add("datetime", v.datetime)
        .add("operation", v.operation)
        .add("sum", v.sum)
        .add("is_offline", v.is_offline)
        .add("fr_shift_number", v.fr_shift_number)
        .add("printed_document_number", v.printed_document_number)
        .add("operator", v.operator_)
        .take();
}

void FromJson(const json::Json& value, TMoneyPlacementRequest& out, std::string_view path) {
    if (!jsonio::ObjectOrNull(value, path)) return;
    const json::Reader r(value, std::string(path));
    jsonio::ReadTag(r, "datetime", out.datetime, out, 1);
    jsonio::ReadTag(r, "operation", out.operation, out, 2);
    jsonio::ReadTag(r, "sum", out.sum, out, 3);
    jsonio::ReadTag(r, "is_offline", out.is_offline, out, 4);
    jsonio::ReadTag(r, "fr_shift_number", out.fr_shift_number, out, 5);
    jsonio::ReadTag(r, "printed_document_number", out.printed_document_number, out, 6);
    jsonio::ReadTag(r, "operator", out.operator_, out, 7);
}

// All seven fields are single and written in tag order 1 to 7, matching the reader; here too
// `operator` maps to operator_.
json::Json ToJson(const TCloseShiftRequest& v) {
    return jsonio::Object()
        .add("close_time", v.close_time)
        .add("is_offline", v.is_offline)
        .add("fr_shift_number", v.fr_shift_number)
        .add("withdraw_money", v.withdraw_money)
        .add("z_report", v.z_report)
        .add("operator", v.operator_)
        .add("printed_document_number", v.printed_document_number)
        .take();
}

void FromJson(const json::Json& value, TCloseShiftRequest& out, std::string_view path) {
    if (!jsonio::ObjectOrNull(value, path)) return;
    const json::Reader r(value, std::string(path));
    jsonio::ReadTag(r, "close_time", out.close_time, out, 1);
    jsonio::ReadTag(r, "is_offline", out.is_offline, out, 2);
    jsonio::ReadTag(r, "fr_shift_number", out.fr_shift_number, out, 3);
    jsonio::ReadTag(r, "withdraw_money", out.withdraw_money, out, 4);
    jsonio::ReadTag(r, "z_report", out.z_report, out, 5);
    jsonio::ReadTag(r, "operator", out.operator_, out, 6);
    jsonio::ReadTag(r, "printed_document_number", out.printed_document_number, out, 7);
}

// Four single fields, written and read in tag order 1 to 4, with date_time (2) and is_offline (3)
// between the two report fields.
json::Json ToJson(const TReportRequest& v) {
    return jsonio::Object()
        .add("report", v.report)
        .add("date_time", v.date_time)
        .add("is_offline", v.is_offline)
        .add("zx_report", v.zx_report)
        .take();
}

void FromJson(const json::Json& value, TReportRequest& out, std::string_view path) {
    if (!jsonio::ObjectOrNull(value, path)) return;
    const json::Reader r(value, std::string(path));
    jsonio::ReadTag(r, "report", out.report, out, 1);
    jsonio::ReadTag(r, "date_time", out.date_time, out, 2);
    jsonio::ReadTag(r, "is_offline", out.is_offline, out, 3);
    jsonio::ReadTag(r, "zx_report", out.zx_report, out, 4);
}

// A report response carries only `report` (1) and zx_report (2), the same property names a report
// request uses for its tags 1 and 4.
json::Json ToJson(const TReportResponse& v) {
    return jsonio::Object().add("report", v.report).add("zx_report", v.zx_report).take();
}

void FromJson(const json::Json& value, TReportResponse& out, std::string_view path) {
    if (!jsonio::ObjectOrNull(value, path)) return;
    const json::Reader r(value, std::string(path));
    jsonio::ReadTag(r, "report", out.report, out, 1);
    jsonio::ReadTag(r, "zx_report", out.zx_report, out, 2);
}

}  // namespace tellary::proto::report
