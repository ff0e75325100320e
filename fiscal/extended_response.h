#pragma once
// Reply records of the fiscal commands: the `response_data` object of a successful reply.
// `body` holds the fiscal message exactly as the core sent it (null when absent); BodyAs<M>()
// reads it into a message (TZXReport, TMoneyPlacementRequest, TTicketRequest).
//
// API shape per record: AsJSON(indent) / AsJSONObject() / AssignFromJSON(text or object) /
// static FromJSON(text or object) from JsonRecord (records/json_record.h), each subclass
// reading into its own type; free ToJson / FromJson (records/json_fields.h).
// Written member order: the TExtendedResponse members, then the members of the subclass.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/json.h"
#include "fiscal/proto_report.h"
#include "fiscal/proto_ticket.h"
#include "records/enums.h"
#include "records/json_record.h"
#include "records/reg_info.h"
#include "records/tellary_types.h"

namespace tellary {

struct TExtendedResponse : JsonRecord<TExtendedResponse> {
    std::uint8_t command_type = 0;  // proto::message::TCommandTypeEnum ordinal
    bool is_offline = false;
    bool is_invalid_token = false;
    std::string kkm_local_name;
    std::string operator_name;
    std::int32_t fr_shift_number = 0;
    std::int32_t shift_document_number = 0;
    TShiftState shift_state = TShiftState::ssClosed;
    TRegInfo reg_info;
    TVATCertificate vat_certificate;
    json::Json body;  // an object, or null when the reply had none
    std::vector<TSimpleTicketAD> ads_info;

    // Reads `body` into a message; an absent body gives the message's defaults.
    template <typename M>
    M BodyAs() const {
        M message;
        FromJson(body, message, "body");
        return message;
    }

    bool operator==(const TExtendedResponse&) const = default;
};

struct TExtendedReportResponse : JsonRecord<TExtendedReportResponse, TExtendedResponse> {
    std::uint8_t report_type = 0;  // proto::report::TReportTypeEnum ordinal
    std::vector<double> total_payments;

    proto::report::TZXReport Report() const { return BodyAs<proto::report::TZXReport>(); }

    bool operator==(const TExtendedReportResponse&) const = default;
};

struct TExtendedTicketResponse : JsonRecord<TExtendedTicketResponse, TExtendedResponse> {
    std::string fiscal_id;
    std::string qr_code;
    std::string ofd_name;
    std::string ofd_url;

    proto::ticket::TTicketRequest Ticket() const { return BodyAs<proto::ticket::TTicketRequest>(); }

    bool operator==(const TExtendedTicketResponse&) const = default;
};

json::Json ToJson(const TExtendedResponse& v);
void FromJson(const json::Json& value, TExtendedResponse& out, std::string_view path = {});
json::Json ToJson(const TExtendedReportResponse& v);
void FromJson(const json::Json& value, TExtendedReportResponse& out, std::string_view path = {});
json::Json ToJson(const TExtendedTicketResponse& v);
void FromJson(const json::Json& value, TExtendedTicketResponse& out, std::string_view path = {});

}  // namespace tellary
