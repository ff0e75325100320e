/*
 * Declares the fiscal report messages: small per-operation, per-section, per-tax, per-payment and
 * money-placement parts, the TZXReport that gathers them for a shift, and the requests and
 * response that carry a report or a single placement. Every message derives from
 * TAbstractProtoBufClass and declares single fields through TELLARY_PROTO_FIELD with their
 * protobuf tag. Repeated fields are plain std::vector members whose tag appears only in a trailing
 * comment. TZXReport is the hub: TCloseShiftRequest embeds it as z_report, and TReportRequest and
 * TReportResponse embed it as zx_report beside a TReportTypeEnum. Every type compares through a
 * defaulted operator==, and the EnumLimit specializations at the end record the highest value of
 * each enum declared here.
 */
#pragma once
// Report and money-placement messages: the X/Z report (also the carrier of the sections and
// operators reports), a deposit or withdrawal, and the shift/report requests.
//
// JSON: ToJson / FromJson for each message (records/json_fields.h). Written members: the
// properties in tag order, then the repeated `...List` fields in tag order; report TTax's
// `tax_type` has no JSON form. `operator` is spelled `operator_` in C++.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/json.h"
#include "fiscal/proto_common.h"
#include "records/proto_base.h"

namespace tellary::proto::report {

using common::TDateTime;
using common::TMoney;
using common::TOperationTypeEnum;
using common::TOperator;
using common::TPaymentTypeEnum;

// Selects deposit or withdrawal in both TMoneyPlacement, which holds report totals, and
// TMoneyPlacementRequest, which holds one placement. The zero value is MONEY_PLACEMENT_DEPOSIT, so
// a field left at zero reads as a deposit.
enum class TMoneyPlacementEnum : std::int32_t {
    MONEY_PLACEMENT_DEPOSIT = 0,
    MONEY_PLACEMENT_WITHDRAWAL = 1,
};

// Names the report kind in TReportRequest and TReportResponse. Zero is REPORT_Z, so a report field
// left at zero names a Z report, not an X report.
enum class TReportTypeEnum : std::int32_t {
    REPORT_Z = 0,
    REPORT_X = 1,
    REPORT_SECTIONS = 2,
    REPORT_OPERATORS = 3,
};

// Count and sum for one operation type. The same shape is reused by TSection.operationsList, by
// TAnnulledTickets.annulled_operationsList and by four TZXReport lists: operations, discounts,
// markups and total_result.
class TOperation : public TAbstractProtoBufClass {
public:
    TELLARY_PROTO_FIELD(1, TOperationTypeEnum, operation)
    TELLARY_PROTO_FIELD(2, std::uint32_t, count)
    TELLARY_PROTO_FIELD(3, TMoney, sum)
    bool operator==(const TOperation&) const = default;
};

// Groups TOperation entries under one section_code string. The list is a plain vector, so entries
// for the same operation are neither merged nor rejected here.
class TSection : public TAbstractProtoBufClass {
public:
    TELLARY_PROTO_FIELD(1, std::string, section_code)
    std::vector<TOperation> operationsList;  // tag 2
    // The defaulted comparison checks the base subobject, then section_code, then each element of
    // operationsList in order. Two sections holding the same operations in a different order
    // therefore compare unequal.
    bool operator==(const TSection&) const = default;
};

// Tax figures for one operation type inside a report TTax. The three money values are separate
// fields, and none of them is computed from the others here.
class TTaxOperation : public TAbstractProtoBufClass {
public:
    TELLARY_PROTO_FIELD(1, TOperationTypeEnum, operation)
    TELLARY_PROTO_FIELD(2, TMoney, turnover)
    TELLARY_PROTO_FIELD(3, TMoney, sum)
    TELLARY_PROTO_FIELD(4, TMoney, turnover_without_tax)
    bool operator==(const TTaxOperation&) const = default;
};

// Report-side tax entry, distinct from ticket::TTax. It has no sum, taxation_type or
// is_in_total_sum, and nests per-operation figures instead.
class TTax : public TAbstractProtoBufClass {
public:
    // tax_type still takes part in operator==. A TTax rebuilt from JSON alone can therefore
    // compare unequal to the one that was written whenever their tax_type values differ.
    TELLARY_PROTO_FIELD(1, std::uint32_t, tax_type)  // no JSON form
    TELLARY_PROTO_FIELD(2, std::uint32_t, percent)
    std::vector<TTaxOperation> operationsList;  // tag 3
    bool operator==(const TTax&) const = default;
};

// Report-side payment totals. Unlike ticket::TPayment, it also carries a count, and its enum field
// is named payment rather than type.
class TPayment : public TAbstractProtoBufClass {
public:
    TELLARY_PROTO_FIELD(1, TPaymentTypeEnum, payment)
    TELLARY_PROTO_FIELD(2, TMoney, sum)
    TELLARY_PROTO_FIELD(3, std::uint32_t, count)
    bool operator==(const TPayment&) const = default;
};

// One operation type with its sum. TZXReport holds two separate lists of this type:
// start_shift_non_nullable_sumsList at tag 9 and non_nullable_sumsList at tag 15.
class TNonNullableSum : public TAbstractProtoBufClass {
public:
    TELLARY_PROTO_FIELD(1, TOperationTypeEnum, operation)
    TELLARY_PROTO_FIELD(2, TMoney, sum)
    bool operator==(const TNonNullableSum&) const = default;
};

// Ticket counters and money totals for one operation type, plus a payment breakdown. The repeated
// paymentsList takes tag 5 in the middle of the scalar tags 4 and 6.
class TTicketOperation : public TAbstractProtoBufClass {
public:
    TELLARY_PROTO_FIELD(1, TOperationTypeEnum, operation)
    TELLARY_PROTO_FIELD(2, std::uint32_t, tickets_total_count)
    TELLARY_PROTO_FIELD(3, std::uint32_t, tickets_count)
    TELLARY_PROTO_FIELD(4, TMoney, tickets_sum)
    std::vector<TPayment> paymentsList;  // tag 5
    TELLARY_PROTO_FIELD(6, std::uint32_t, offline_count)
    TELLARY_PROTO_FIELD(7, TMoney, discount_sum)
    TELLARY_PROTO_FIELD(8, TMoney, markup_sum)
    TELLARY_PROTO_FIELD(9, TMoney, change_sum)
    bool operator==(const TTicketOperation&) const = default;
};

// Report totals for one placement direction. TMoneyPlacementRequest, by contrast, records a single
// deposit or withdrawal with its own time and operator.
class TMoneyPlacement : public TAbstractProtoBufClass {
public:
    TELLARY_PROTO_FIELD(1, TMoneyPlacementEnum, operation)
    TELLARY_PROTO_FIELD(2, std::uint32_t, operations_total_count)
    TELLARY_PROTO_FIELD(3, std::uint32_t, operations_count)
    TELLARY_PROTO_FIELD(4, TMoney, operations_sum)
    TELLARY_PROTO_FIELD(5, std::uint32_t, offline_count)
    bool operator==(const TMoneyPlacement&) const = default;
};

// Annulled-ticket counts with a per-operation breakdown. TZXReport holds one of these as a single
// field at tag 12, not as a list.
class TAnnulledTickets : public TAbstractProtoBufClass {
public:
    TELLARY_PROTO_FIELD(1, std::uint32_t, annulled_tickets_total_count)
    TELLARY_PROTO_FIELD(2, std::uint32_t, annulled_tickets_count)
    std::vector<TOperation> annulled_operationsList;  // tag 3
    bool operator==(const TAnnulledTickets&) const = default;
};

// Keeps the magnitude in sum and the sign in is_negative, so reading sum without the flag loses
// the sign. For example, a sum worth 500 tenge with is_negative set stands for −500, which is what
// RevenueAmount returns.
class TRevenue : public TAbstractProtoBufClass {
public:
    TELLARY_PROTO_FIELD(1, TMoney, sum)
    TELLARY_PROTO_FIELD(2, bool, is_negative)
    bool operator==(const TRevenue&) const = default;
};

// The revenue in tenge: `sum`, negated when `is_negative` is set.
double RevenueAmount(const TRevenue& revenue);

// Aggregate for a whole shift, built from the parts above. date_time, open_shift_time and
// close_shift_time are three separate timestamps, and checksum is a plain string that nothing here
// verifies.
class TZXReport : public TAbstractProtoBufClass {
public:
    TELLARY_PROTO_FIELD(1, TDateTime, date_time)
    TELLARY_PROTO_FIELD(2, std::uint32_t, shift_number)
    std::vector<TSection> sectionsList;                              // tag 3
    std::vector<TOperation> operationsList;                          // tag 4
    std::vector<TOperation> discountsList;                           // tag 5
    std::vector<TOperation> markupsList;                             // tag 6
    std::vector<TOperation> total_resultList;                        // tag 7
    std::vector<TTax> taxesList;                                     // tag 8
    std::vector<TNonNullableSum> start_shift_non_nullable_sumsList;  // tag 9
    std::vector<TTicketOperation> ticket_operationsList;             // tag 10
    std::vector<TMoneyPlacement> money_placementsList;               // tag 11
    TELLARY_PROTO_FIELD(12, TAnnulledTickets, annulled_tickets)
    TELLARY_PROTO_FIELD(13, TMoney, cash_sum)
    TELLARY_PROTO_FIELD(14, TRevenue, revenue)
    std::vector<TNonNullableSum> non_nullable_sumsList;  // tag 15
    TELLARY_PROTO_FIELD(16, TDateTime, open_shift_time)
    TELLARY_PROTO_FIELD(17, TDateTime, close_shift_time)
    TELLARY_PROTO_FIELD(18, std::string, checksum)
    bool operator==(const TZXReport&) const = default;
};

// One deposit or withdrawal, given by operation and sum, together with its time, offline flag,
// shift number and printed document number.
class TMoneyPlacementRequest : public TAbstractProtoBufClass {
public:
    TELLARY_PROTO_FIELD(1, TDateTime, datetime)
    TELLARY_PROTO_FIELD(2, TMoneyPlacementEnum, operation)
    TELLARY_PROTO_FIELD(3, TMoney, sum)
    TELLARY_PROTO_FIELD(4, bool, is_offline)
    TELLARY_PROTO_FIELD(5, std::uint32_t, fr_shift_number)
    TELLARY_PROTO_FIELD(6, std::uint64_t, printed_document_number)
    TELLARY_PROTO_FIELD(7, TOperator, operator_)  // JSON member "operator"
    bool operator==(const TMoneyPlacementRequest&) const = default;
};

// Closes a shift and embeds the full TZXReport as z_report. Here operator_ is tag 6 and
// printed_document_number is tag 7, the reverse of TMoneyPlacementRequest. Code that copies fields
// between the two must therefore match by name, not by tag.
class TCloseShiftRequest : public TAbstractProtoBufClass {
public:
    TELLARY_PROTO_FIELD(1, TDateTime, close_time)
    TELLARY_PROTO_FIELD(2, bool, is_offline)
    TELLARY_PROTO_FIELD(3, std::uint32_t, fr_shift_number)
    TELLARY_PROTO_FIELD(4, bool, withdraw_money)
    TELLARY_PROTO_FIELD(5, TZXReport, z_report)
    TELLARY_PROTO_FIELD(6, TOperator, operator_)  // JSON member "operator"
    TELLARY_PROTO_FIELD(7, std::uint64_t, printed_document_number)
    bool operator==(const TCloseShiftRequest&) const = default;
};

// Carries date_time and is_offline in addition to what TReportResponse has. Both embed a
// TZXReport, at tag 4 here and at tag 2 in the response.
class TReportRequest : public TAbstractProtoBufClass {
public:
    TELLARY_PROTO_FIELD(1, TReportTypeEnum, report)
    TELLARY_PROTO_FIELD(2, TDateTime, date_time)
    TELLARY_PROTO_FIELD(3, bool, is_offline)
    TELLARY_PROTO_FIELD(4, TZXReport, zx_report)
    bool operator==(const TReportRequest&) const = default;
};

class TReportResponse : public TAbstractProtoBufClass {
public:
    TELLARY_PROTO_FIELD(1, TReportTypeEnum, report)
    TELLARY_PROTO_FIELD(2, TZXReport, zx_report)
    bool operator==(const TReportResponse&) const = default;
};

// FromJson writes into an object the caller supplies instead of returning a new one. Its path
// defaults to empty for a top-level value.
json::Json ToJson(const TOperation& v);
void FromJson(const json::Json& value, TOperation& out, std::string_view path = {});
json::Json ToJson(const TSection& v);
void FromJson(const json::Json& value, TSection& out, std::string_view path = {});
json::Json ToJson(const TTaxOperation& v);
void FromJson(const json::Json& value, TTaxOperation& out, std::string_view path = {});
json::Json ToJson(const TTax& v);
void FromJson(const json::Json& value, TTax& out, std::string_view path = {});
json::Json ToJson(const TPayment& v);
void FromJson(const json::Json& value, TPayment& out, std::string_view path = {});
json::Json ToJson(const TNonNullableSum& v);
void FromJson(const json::Json& value, TNonNullableSum& out, std::string_view path = {});
json::Json ToJson(const TTicketOperation& v);
void FromJson(const json::Json& value, TTicketOperation& out, std::string_view path = {});
json::Json ToJson(const TMoneyPlacement& v);
void FromJson(const json::Json& value, TMoneyPlacement& out, std::string_view path = {});
json::Json ToJson(const TAnnulledTickets& v);
void FromJson(const json::Json& value, TAnnulledTickets& out, std::string_view path = {});
json::Json ToJson(const TRevenue& v);
void FromJson(const json::Json& value, TRevenue& out, std::string_view path = {});
json::Json ToJson(const TZXReport& v);
void FromJson(const json::Json& value, TZXReport& out, std::string_view path = {});
json::Json ToJson(const TMoneyPlacementRequest& v);
void FromJson(const json::Json& value, TMoneyPlacementRequest& out, std::string_view path = {});
json::Json ToJson(const TCloseShiftRequest& v);
void FromJson(const json::Json& value, TCloseShiftRequest& out, std::string_view path = {});
json::Json ToJson(const TReportRequest& v);
void FromJson(const json::Json& value, TReportRequest& out, std::string_view path = {});
json::Json ToJson(const TReportResponse& v);
void FromJson(const json::Json& value, TReportResponse& out, std::string_view path = {});

}  // namespace tellary::proto::report

namespace tellary {
// max is the highest enumerator, MONEY_PLACEMENT_WITHDRAWAL = 1. A new enumerator needs this
// raised to keep the two in step.
template <>
struct EnumLimit<proto::report::TMoneyPlacementEnum> {
    static constexpr int max = 1;
};
// max is 3, REPORT_OPERATORS. The four values run from 0 to 3 with no gaps.
template <>
struct EnumLimit<proto::report::TReportTypeEnum> {
    static constexpr int max = 3;
};
}  // namespace tellary
