/*
 * Turns a core reply about one receipt, report or money placement into a TDocumentListing row.
 * Each reader unwraps the text with ReplyData, parses it as its extended response record and reads
 * the record's body into the fiscal message. It then takes numbers, moment, total and operator
 * from the message, and falls back to the envelope's fields where the message leaves them zero or
 * empty.
 */
#include "fiscal/document_listing.h"

#include "core/json.h"
#include "core/money.h"
#include "fiscal/extended_response.h"

namespace tellary {
namespace {

using proto::common::MessageDateTimeToDateTime;
using proto::common::MoneyToAmount;

// The message's numbers first; the envelope's when the message leaves them out.
std::int64_t Either(std::int64_t message, std::int64_t envelope) {
    // Zero counts as absent, so a message counter that really is 0 gives the envelope's value:
    // Either(0, 17) is 17, while Either(5, 17) is 5.
    return message != 0 ? message : envelope;
}

}  // namespace

json::Json ReplyData(std::string_view reply) {
    json::Json root = json::Parse(reply);
    if (!root.is_object()) throw json::ReadError("", "expected a reply object");
    // A reply with a response_data member is unwrapped; a reply without one is taken to be that
    // object already, so both forms reach the readers in the same shape.
    if (const json::Json* data = json::Find(root, "response_data")) {
        if (!data->is_object()) throw json::ReadError("response_data", "expected an object");
        return *data;
    }
    // Any other object, including one missing every expected field, passes here; what fits is
    // decided by the record's reader.
    return root;
}

TDocumentListing ListTicketReply(std::string_view reply) {
    const auto response = TExtendedTicketResponse::FromJSON(ReplyData(reply), "response_data");
    const proto::ticket::TTicketRequest ticket = response.Ticket();
    TDocumentListing out;
    out.shiftNumber = Either(ticket.fr_shift_number, response.fr_shift_number);
    out.documentNumber = Either(ticket.shift_document_number, response.shift_document_number);
    // The sign the receipt prints, so that a customer's paper and the list agree.
    if (ticket.offline_ticket_number != 0)
        out.fiscalSign = std::to_string(ticket.offline_ticket_number);
    else if (!ticket.printed_document_number_old.empty())
        out.fiscalSign = ticket.printed_document_number_old;
    else
        out.fiscalSign = response.fiscal_id;
    out.dateTime = MessageDateTimeToDateTime(ticket.date_time);
    // MoneyToAmount gives tenge; UnitsFromTenge turns it into the 1/10000-tenge units that
    // totalUnits holds.
    out.totalUnits = money::UnitsFromTenge(MoneyToAmount(ticket.amounts.total));
    out.operatorName =
        ticket.operator_.name.empty() ? response.operator_name : ticket.operator_.name;
    out.operation = ticket.operation;
    // Only commodity items are named, in ticket order, so positionNames can be shorter than
    // itemsList.
    for (const proto::ticket::TItem& item : ticket.itemsList)
        if (item.type == proto::ticket::TItemTypeEnum::ITEM_TYPE_COMMODITY)
            out.positionNames.push_back(item.commodity.name);
    return out;
}

TDocumentListing ListReportReply(std::string_view reply) {
    const auto response = TExtendedReportResponse::FromJSON(ReplyData(reply), "response_data");
    const proto::report::TZXReport report = response.Report();
    TDocumentListing out;
    out.shiftNumber = Either(report.shift_number, response.fr_shift_number);
    // The report's document number comes from the envelope alone; fiscalSign, operation and
    // positionNames stay empty, and reportType is set below.
    out.documentNumber = response.shift_document_number;
    out.dateTime = MessageDateTimeToDateTime(report.date_time);
    out.totalUnits = money::UnitsFromTenge(proto::report::RevenueAmount(report.revenue));
    out.operatorName = response.operator_name;
    out.reportType = response.report_type;
    return out;
}

TDocumentListing ListMoneyPlacementReply(std::string_view reply) {
    const auto response = TExtendedResponse::FromJSON(ReplyData(reply), "response_data");
    // The plain TExtendedResponse is used because a placement reply adds no members; an absent
    // body yields the message's defaults, and the envelope fallbacks then fill the numbers and
    // operator.
    const auto placement = response.BodyAs<proto::report::TMoneyPlacementRequest>();
    TDocumentListing out;
    out.shiftNumber = Either(placement.fr_shift_number, response.fr_shift_number);
    out.documentNumber = response.shift_document_number;
    out.dateTime = MessageDateTimeToDateTime(placement.datetime);
    out.totalUnits = money::UnitsFromTenge(MoneyToAmount(placement.sum));
    out.operatorName =
        placement.operator_.name.empty() ? response.operator_name : placement.operator_.name;
    return out;
}

}  // namespace tellary
