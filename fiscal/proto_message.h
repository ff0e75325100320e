#pragma once
// The command wrapper of the fiscal messages. The configurator uses TRequest only to hand a
// registered ticket to the receipt renderer (command COMMAND_TICKET, ticket in `ticket`).
// It lives beside the report messages because it carries both ticket and report parts.
// The nomenclature, service and auth parts belong to commands this program never sends and
// are not modelled. `command` has no JSON form.

#include <cstdint>
#include <string>
#include <string_view>

#include "core/json.h"
#include "fiscal/proto_command.h"
#include "fiscal/proto_report.h"
#include "fiscal/proto_ticket.h"
#include "records/proto_base.h"

namespace tellary::proto::message {

class TResult : public TAbstractProtoBufClass {
public:
    TELLARY_PROTO_FIELD(1, std::uint32_t, result_code)
    TELLARY_PROTO_FIELD(2, std::string, result_text)
    bool operator==(const TResult&) const = default;
};

class TRequest : public TAbstractProtoBufClass {
public:
    TELLARY_PROTO_FIELD(1, TCommandTypeEnum, command)  // no JSON form
    TELLARY_PROTO_FIELD(2, ticket::TTicketRequest, ticket)
    TELLARY_PROTO_FIELD(3, report::TCloseShiftRequest, close_shift)
    TELLARY_PROTO_FIELD(4, report::TReportRequest, report)
    TELLARY_PROTO_FIELD(7, report::TMoneyPlacementRequest, money_placement)
    bool operator==(const TRequest&) const = default;
};

class TResponse : public TAbstractProtoBufClass {
public:
    TELLARY_PROTO_FIELD(1, TCommandTypeEnum, command)  // no JSON form
    TELLARY_PROTO_FIELD(2, TResult, result)
    TELLARY_PROTO_FIELD(3, ticket::TTicketResponse, ticket)
    TELLARY_PROTO_FIELD(4, report::TReportResponse, report)
    bool operator==(const TResponse&) const = default;
};

json::Json ToJson(const TResult& v);
void FromJson(const json::Json& value, TResult& out, std::string_view path = {});
json::Json ToJson(const TRequest& v);
void FromJson(const json::Json& value, TRequest& out, std::string_view path = {});
json::Json ToJson(const TResponse& v);
void FromJson(const json::Json& value, TResponse& out, std::string_view path = {});

}  // namespace tellary::proto::message
