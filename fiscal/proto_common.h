#pragma once
// Values shared by every fiscal message: money, date-time, operator, key-value pair,
// advertising info, and the operation / payment / domain enumerations; with the conversions
// between these values and the program's amounts and calendar moments.
//
// JSON: ToJson / FromJson for each message (records/json_fields.h); enumerations travel as
// ordinals. Properties are written in tag order, repeated fields after them.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "core/datetime.h"
#include "core/json.h"
#include "records/enums.h"
#include "records/proto_base.h"

namespace tellary::proto {

// A value that cannot become a fiscal value or a calendar moment (negative amount,
// 31 April in a message date).
class ConversionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace tellary::proto

namespace tellary::proto::common {

enum class TOperationTypeEnum : std::int32_t {
    OPERATION_BUY = 0,
    OPERATION_BUY_RETURN = 1,
    OPERATION_SELL = 2,
    OPERATION_SELL_RETURN = 3,
};

enum class TPaymentTypeEnum : std::int32_t {
    PAYMENT_CASH = 0,
    PAYMENT_CARD = 1,
    PAYMENT_CREDIT = 2,
    PAYMENT_TARE = 3,
    PAYMENT_MOBILE = 4,
};

enum class TDomainTypeEnum : std::int32_t {
    DOMAIN_TRADING = 0,
    DOMAIN_SERVICES = 1,
    DOMAIN_GASOIL = 2,
    DOMAIN_HOTELS = 3,
    DOMAIN_TAXI = 4,
    DOMAIN_PARKING = 5,
};

using tellary::TTicketAdTypeEnum;

class TMoney : public TAbstractProtoBufClass {
public:
    TELLARY_PROTO_FIELD(1, std::uint64_t, bills)  // whole tenge
    TELLARY_PROTO_FIELD(2, std::uint32_t, coins)  // tiyn, 0..99
    bool operator==(const TMoney&) const = default;
};

class TDate : public TAbstractProtoBufClass {
public:
    TELLARY_PROTO_FIELD(1, std::uint32_t, year)
    TELLARY_PROTO_FIELD(2, std::uint32_t, month)
    TELLARY_PROTO_FIELD(3, std::uint32_t, day)
    bool operator==(const TDate&) const = default;
};

class TTime : public TAbstractProtoBufClass {
public:
    TELLARY_PROTO_FIELD(1, std::uint32_t, hour)
    TELLARY_PROTO_FIELD(2, std::uint32_t, minute)
    TELLARY_PROTO_FIELD(3, std::uint32_t, second)
    bool operator==(const TTime&) const = default;
};

class TDateTime : public TAbstractProtoBufClass {
public:
    TELLARY_PROTO_FIELD(1, TDate, date)
    TELLARY_PROTO_FIELD(2, TTime, time)
    bool operator==(const TDateTime&) const = default;
};

class TOperator : public TAbstractProtoBufClass {
public:
    TELLARY_PROTO_FIELD(1, std::uint32_t, code)
    TELLARY_PROTO_FIELD(2, std::string, name)
    bool operator==(const TOperator&) const = default;
};

class TKeyValuePair : public TAbstractProtoBufClass {
public:
    TELLARY_PROTO_FIELD(1, std::string, key)
    TELLARY_PROTO_FIELD(2, std::string, Value)
    bool operator==(const TKeyValuePair&) const = default;
};

class TTicketAdInfo : public TAbstractProtoBufClass {
public:
    TELLARY_PROTO_FIELD(1, TTicketAdTypeEnum, type)
    TELLARY_PROTO_FIELD(2, std::uint64_t, version)
    bool operator==(const TTicketAdInfo&) const = default;
};

class TTicketAd : public TAbstractProtoBufClass {
public:
    TELLARY_PROTO_FIELD(1, TTicketAdInfo, info)
    TELLARY_PROTO_FIELD(2, std::string, text)
    bool operator==(const TTicketAd&) const = default;
};

json::Json ToJson(const TMoney& v);
void FromJson(const json::Json& value, TMoney& out, std::string_view path = {});
json::Json ToJson(const TDate& v);
void FromJson(const json::Json& value, TDate& out, std::string_view path = {});
json::Json ToJson(const TTime& v);
void FromJson(const json::Json& value, TTime& out, std::string_view path = {});
json::Json ToJson(const TDateTime& v);
void FromJson(const json::Json& value, TDateTime& out, std::string_view path = {});
json::Json ToJson(const TOperator& v);
void FromJson(const json::Json& value, TOperator& out, std::string_view path = {});
json::Json ToJson(const TKeyValuePair& v);
void FromJson(const json::Json& value, TKeyValuePair& out, std::string_view path = {});
json::Json ToJson(const TTicketAdInfo& v);
void FromJson(const json::Json& value, TTicketAdInfo& out, std::string_view path = {});
json::Json ToJson(const TTicketAd& v);
void FromJson(const json::Json& value, TTicketAd& out, std::string_view path = {});

// bills + coins / 100 in tenge, negative when `negate` is set.
double MoneyToAmount(const TMoney& money, bool negate = false);
// Sets bills and coins from an amount in tenge, the tiyn rounded half to even. A negative,
// non-finite or too large amount throws ConversionError and leaves `money` unchanged.
void AmountToMoney(TMoney& money, double amount);
// The calendar moment of a message; zero when year, month or day is 0. A date or time that
// does not exist (month 13, 31 April, hour 24) throws ConversionError.
DateTime MessageDateTimeToDateTime(const TDateTime& value);
// Fills all six fields from `moment` (milliseconds dropped); the zero date-time and anything
// before it give 1970-01-01 00:00:00.
void DateTimeToMessageDateTime(TDateTime& value, DateTime moment);

}  // namespace tellary::proto::common

namespace tellary {
template <>
struct EnumLimit<proto::common::TOperationTypeEnum> {
    static constexpr int max = 3;
};
template <>
struct EnumLimit<proto::common::TPaymentTypeEnum> {
    static constexpr int max = 4;
};
template <>
struct EnumLimit<proto::common::TDomainTypeEnum> {
    static constexpr int max = 5;
};
}  // namespace tellary
