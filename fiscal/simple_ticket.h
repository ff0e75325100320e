#pragma once
// The ticket as the configurator composes and sends it (body of TradeOperation): plain records
// with amounts in tenge as doubles. Every member is written, in declaration order, compactly;
// `date_time` travels as UTC with "Z". `operator` is a C++ keyword, so that member is spelled
// `operator_` here and "operator" in JSON.
//
// API shape: ToJson / FromJson per record (records/json_fields.h);
// TSimpleTicketRequest has the record API of records/json_record.h; its AsJSON() gives the
// compact body text.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/datetime.h"
#include "core/json.h"
#include "fiscal/proto_common.h"
#include "fiscal/proto_ticket.h"
#include "records/json_record.h"
#include "records/kkm_operator.h"

namespace tellary {

using proto::common::TDomainTypeEnum;
using proto::common::TOperationTypeEnum;
using proto::common::TPaymentTypeEnum;
using proto::ticket::TItemTypeEnum;

struct TSimplePair {
    std::string key;
    std::string value;
    bool operator==(const TSimplePair&) const = default;
};

struct TSimpleTax {
    std::uint32_t taxation_type = 0;
    double percent = 0;  // 12 for 12 %
    double sum = 0;
    bool is_in_total_sum = false;
    bool operator==(const TSimpleTax&) const = default;
};

struct TSimpleModifier {
    std::string name;
    double sum = 0;
    std::vector<TSimpleTax> taxes;
    std::vector<TSimplePair> auxiliary;
    bool operator==(const TSimpleModifier&) const = default;
};

struct TSimpleCommodity {
    std::string name;
    std::string section_code;
    double quantity = 0;  // units
    double price = 0;     // tenge per unit
    double sum = 0;
    std::vector<TSimpleTax> taxes;
    std::string excise_stamp;
    std::string physical_label;
    std::string product_id;
    std::string barcode;
    std::string measure_unit_code;
    std::vector<TSimplePair> auxiliary;
    bool operator==(const TSimpleCommodity&) const = default;
};

struct TSimpleItem {
    TItemTypeEnum type = TItemTypeEnum::item_type_unset;
    TSimpleCommodity commodity;
    TSimpleModifier markup;
    TSimpleModifier discount;
    bool operator==(const TSimpleItem&) const = default;
};

struct TSimplePayment {
    TPaymentTypeEnum type = TPaymentTypeEnum::PAYMENT_CASH;
    double sum = 0;
    bool operator==(const TSimplePayment&) const = default;
};

struct TSimpleAmounts {
    double total = 0;
    double taken = 0;
    double change = 0;
    TSimpleModifier markup;
    TSimpleModifier discount;
    bool operator==(const TSimpleAmounts&) const = default;
};

struct TSimpleDomain {
    TDomainTypeEnum type = TDomainTypeEnum::DOMAIN_TRADING;
    bool operator==(const TSimpleDomain&) const = default;
};

struct TSimpleTicketRequest : JsonRecord<TSimpleTicketRequest> {
    std::uint32_t kkm_ofd_id = 0;
    std::string pin;
    bool is_printable = false;
    std::uint32_t image_width = 0;
    TOperationTypeEnum operation = TOperationTypeEnum::OPERATION_BUY;
    DateTime date_time;  // local; written as UTC with "Z"
    TKKMOperator operator_;
    TSimpleDomain domain;
    std::vector<TSimpleItem> items;
    std::vector<TSimplePayment> payments;
    std::vector<TSimpleTax> taxes;
    TSimpleAmounts amounts;
    std::string customer_iin_or_bin;
    std::vector<TSimplePair> auxiliary;

    static const std::vector<std::string_view>& DateTimeMembers();  // {"date_time"}

    bool operator==(const TSimpleTicketRequest&) const = default;
};

json::Json ToJson(const TSimplePair& v);
void FromJson(const json::Json& value, TSimplePair& out, std::string_view path = {});
json::Json ToJson(const TSimpleTax& v);
void FromJson(const json::Json& value, TSimpleTax& out, std::string_view path = {});
json::Json ToJson(const TSimpleModifier& v);
void FromJson(const json::Json& value, TSimpleModifier& out, std::string_view path = {});
json::Json ToJson(const TSimpleCommodity& v);
void FromJson(const json::Json& value, TSimpleCommodity& out, std::string_view path = {});
json::Json ToJson(const TSimpleItem& v);
void FromJson(const json::Json& value, TSimpleItem& out, std::string_view path = {});
json::Json ToJson(const TSimplePayment& v);
void FromJson(const json::Json& value, TSimplePayment& out, std::string_view path = {});
json::Json ToJson(const TSimpleAmounts& v);
void FromJson(const json::Json& value, TSimpleAmounts& out, std::string_view path = {});
json::Json ToJson(const TSimpleDomain& v);
void FromJson(const json::Json& value, TSimpleDomain& out, std::string_view path = {});
json::Json ToJson(const TSimpleTicketRequest& v);
void FromJson(const json::Json& value, TSimpleTicketRequest& out, std::string_view path = {});

}  // namespace tellary
