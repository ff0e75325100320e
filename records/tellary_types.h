#pragma once
// Small plain records that cash box records and replies carry: printer, VAT certificate,
// advertising entries and the four running totals. JSON: ToJson / FromJson (see json_fields.h).

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/json.h"
#include "records/enums.h"

namespace tellary {

// Running totals in tenge, indexed by operation: 0 buy, 1 buy return, 2 sell, 3 sell return.
using TSimpleNonNullableSum = std::array<double, 4>;

struct TPrinterEntity {
    std::int32_t id = 0;
    std::string name;
    TPrinterType type = TPrinterType::ptUnknown;
    bool operator==(const TPrinterEntity&) const = default;
};

struct TVATCertificate {
    std::string series;
    std::string number;
    bool is_printable = false;
    bool operator==(const TVATCertificate&) const = default;
};

struct TSimpleTicketAdInfo {
    TTicketAdTypeEnum type = TTicketAdTypeEnum::TICKET_AD_OFD;
    std::uint64_t version = 0;
    bool operator==(const TSimpleTicketAdInfo&) const = default;
};

struct TSimpleTicketAD {
    TSimpleTicketAdInfo info;
    std::string text;
    bool operator==(const TSimpleTicketAD&) const = default;
};

json::Json NonNullableSumToJson(const TSimpleNonNullableSum& sums);
// Fewer than four elements leave the rest at 0; more than four is a ReadError.
void NonNullableSumFromJson(const json::Json& value, TSimpleNonNullableSum& out,
                            std::string_view path);

json::Json ToJson(const TPrinterEntity& v);
void FromJson(const json::Json& value, TPrinterEntity& out, std::string_view path = {});
json::Json ToJson(const TVATCertificate& v);
void FromJson(const json::Json& value, TVATCertificate& out, std::string_view path = {});
json::Json ToJson(const TSimpleTicketAdInfo& v);
void FromJson(const json::Json& value, TSimpleTicketAdInfo& out, std::string_view path = {});
json::Json ToJson(const TSimpleTicketAD& v);
void FromJson(const json::Json& value, TSimpleTicketAD& out, std::string_view path = {});

}  // namespace tellary
