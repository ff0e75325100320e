/*
 * Declares the two command request records with their defaults and the ToJson/FromJson pairs that
 * serialize them; each record takes the JsonRecord API and compares member by member.
 */
#pragma once
// Bodies of the ZXReport and MoneyPlacement commands: compact JSON, members in this order.

#include <cstdint>
#include <string>
#include <string_view>

#include "core/json.h"
#include "fiscal/proto_report.h"
#include "records/json_record.h"

namespace tellary {

using proto::report::TMoneyPlacementEnum;
using proto::report::TReportTypeEnum;

struct TSimpleReportRequest : JsonRecord<TSimpleReportRequest> {
    std::uint32_t kkm_ofd_id = 0;
    std::string pin;
    // Unlike the ticket request, whose default is false, a report is printable unless set
    // otherwise.
    bool is_printable = true;
    std::uint32_t image_width = 0;
    TReportTypeEnum report_type = TReportTypeEnum::REPORT_Z;

    bool operator==(const TSimpleReportRequest&) const = default;
};

struct TSimpleMoneyPlacementRequest : JsonRecord<TSimpleMoneyPlacementRequest> {
    std::uint32_t kkm_ofd_id = 0;
    std::string pin;
    // A request built without an operation is a deposit.
    TMoneyPlacementEnum operation = TMoneyPlacementEnum::MONEY_PLACEMENT_DEPOSIT;
    double sum = 0;  // tenge

    bool operator==(const TSimpleMoneyPlacementRequest&) const = default;
};

json::Json ToJson(const TSimpleReportRequest& v);
void FromJson(const json::Json& value, TSimpleReportRequest& out, std::string_view path = {});
json::Json ToJson(const TSimpleMoneyPlacementRequest& v);
void FromJson(const json::Json& value, TSimpleMoneyPlacementRequest& out,
              std::string_view path = {});

}  // namespace tellary
