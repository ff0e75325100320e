/*
 * Declares the messages of a registered ticket: the top-level TTicketRequest with its items,
 * payments, taxes, totals, domain data and customer options, and the TTicketResponse with the
 * ticket number and QR code. Each message derives from TAbstractProtoBufClass and declares single
 * fields through TELLARY_PROTO_FIELD with their protobuf tag. Repeated fields are std::vector
 * members tagged only in a comment. TItem and TDomain each hold every alternative part at once,
 * beside a type field. Equality is the defaulted operator== throughout, and EnumLimit records the
 * top value of TItemTypeEnum.
 */
#pragma once
// The registered ticket as the core returns it (TTicketRequest) with its parts.
//
// JSON: ToJson / FromJson for each message (records/json_fields.h). Written members: the
// properties in tag order, then the repeated `...List` fields in tag order; `tax_type` and
// `taxation_type` of TTax have no JSON form and keep their values on reading.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/json.h"
#include "fiscal/proto_common.h"
#include "records/proto_base.h"

namespace tellary::proto::ticket {

using common::TDateTime;
using common::TDomainTypeEnum;
using common::TKeyValuePair;
using common::TMoney;
using common::TOperationTypeEnum;
using common::TOperator;
using common::TPaymentTypeEnum;
using common::TTicketAdInfo;

// Values 1 to 6 follow TItem's part fields in order, each one tag apart. ITEM_TYPE_COMMODITY (1)
// pairs with commodity at tag 2, and ITEM_TYPE_STORNO_DISCOUNT (6) pairs with storno_discount at
// tag 7.
enum class TItemTypeEnum : std::int32_t {
    // The zero value names none of the six parts, so an item whose type is 0 has no chosen part
    // even though all six are present.
    item_type_unset = 0,
    ITEM_TYPE_COMMODITY = 1,
    ITEM_TYPE_STORNO_COMMODITY = 2,
    ITEM_TYPE_MARKUP = 3,
    ITEM_TYPE_STORNO_MARKUP = 4,
    ITEM_TYPE_DISCOUNT = 5,
    ITEM_TYPE_STORNO_DISCOUNT = 6,
};

// Ticket-side tax line, separate from report::TTax. Only percent, sum and is_in_total_sum have a
// JSON form.
class TTax : public TAbstractProtoBufClass {
public:
    // These two fields still take part in operator==. A TTax read from JSON into a new object
    // therefore compares unequal to its source whenever either value differed from the new
    // object's.
    TELLARY_PROTO_FIELD(1, std::uint32_t, tax_type)       // no JSON form
    TELLARY_PROTO_FIELD(2, std::uint32_t, taxation_type)  // no JSON form
    TELLARY_PROTO_FIELD(3, std::uint32_t, percent)        // thousandths of a percent
    TELLARY_PROTO_FIELD(4, TMoney, sum)
    TELLARY_PROTO_FIELD(5, bool, is_in_total_sum)
    bool operator==(const TTax&) const = default;
};

// Name, amount, taxes and key/value pairs of one markup or discount. TItem uses this type for four
// parts and TAmounts for two.
class TModifier : public TAbstractProtoBufClass {
public:
    TELLARY_PROTO_FIELD(1, std::string, name)
    TELLARY_PROTO_FIELD(2, TMoney, sum)
    std::vector<TTax> taxesList;               // tag 3
    std::vector<TKeyValuePair> auxiliaryList;  // tag 4
    bool operator==(const TModifier&) const = default;
};

// One sold line. code is a 64-bit number, while section_code, barcode and product_id are strings.
// price and sum are separate TMoney fields, and neither is derived from the other here.
class TCommodity : public TAbstractProtoBufClass {
public:
    TELLARY_PROTO_FIELD(1, std::uint64_t, code)
    TELLARY_PROTO_FIELD(2, std::string, name)
    TELLARY_PROTO_FIELD(3, std::string, section_code)
    TELLARY_PROTO_FIELD(4, std::uint32_t, quantity)  // thousandths of the unit
    TELLARY_PROTO_FIELD(5, TMoney, price)
    TELLARY_PROTO_FIELD(6, TMoney, sum)
    std::vector<TTax> taxesList;  // tag 7
    // excise_stamp at tag 8 and physical_label at tag 10 sit on either side of auxiliaryList at
    // tag 9, so the scalar tags here are not contiguous.
    TELLARY_PROTO_FIELD(8, std::string, excise_stamp)
    std::vector<TKeyValuePair> auxiliaryList;  // tag 9
    TELLARY_PROTO_FIELD(10, std::string, physical_label)
    TELLARY_PROTO_FIELD(11, std::string, product_id)
    TELLARY_PROTO_FIELD(12, std::string, barcode)
    TELLARY_PROTO_FIELD(13, std::string, measure_unit_code)
    bool operator==(const TCommodity&) const = default;
};

// Has TCommodity's members without code, in the same order, so its tags run from 1 to 12 instead
// of 1 to 13.
class TStornoCommodity : public TAbstractProtoBufClass {
public:
    TELLARY_PROTO_FIELD(1, std::string, name)
    TELLARY_PROTO_FIELD(2, std::string, section_code)
    TELLARY_PROTO_FIELD(3, std::uint32_t, quantity)
    TELLARY_PROTO_FIELD(4, TMoney, price)
    TELLARY_PROTO_FIELD(5, TMoney, sum)
    std::vector<TTax> taxesList;  // tag 6
    TELLARY_PROTO_FIELD(7, std::string, excise_stamp)
    std::vector<TKeyValuePair> auxiliaryList;  // tag 8
    TELLARY_PROTO_FIELD(9, std::string, physical_label)
    TELLARY_PROTO_FIELD(10, std::string, product_id)
    TELLARY_PROTO_FIELD(11, std::string, barcode)
    TELLARY_PROTO_FIELD(12, std::string, measure_unit_code)
    bool operator==(const TStornoCommodity&) const = default;
};

// One line of the ticket; all six parts exist, `type` says which one the line is.
class TItem : public TAbstractProtoBufClass {
public:
    // With ITEM_TYPE_DISCOUNT (5), the discount part at tag 6 is the line's content, and the other
    // five parts stay as they are.
    TELLARY_PROTO_FIELD(1, TItemTypeEnum, type)
    TELLARY_PROTO_FIELD(2, TCommodity, commodity)
    TELLARY_PROTO_FIELD(3, TStornoCommodity, storno_commodity)
    TELLARY_PROTO_FIELD(4, TModifier, markup)
    TELLARY_PROTO_FIELD(5, TModifier, storno_markup)
    TELLARY_PROTO_FIELD(6, TModifier, discount)
    TELLARY_PROTO_FIELD(7, TModifier, storno_discount)
    bool operator==(const TItem&) const = default;
};

// Domain part for services, holding only an account number.
class TServices : public TAbstractProtoBufClass {
public:
    TELLARY_PROTO_FIELD(1, std::string, account_number)
    bool operator==(const TServices&) const = default;
};

// Gas/oil domain part. correction_sum is a money amount, and the other two members are strings.
class TGasOil : public TAbstractProtoBufClass {
public:
    TELLARY_PROTO_FIELD(1, std::string, correction_number)
    TELLARY_PROTO_FIELD(2, TMoney, correction_sum)
    TELLARY_PROTO_FIELD(3, std::string, card_number)
    bool operator==(const TGasOil&) const = default;
};

// Taxi domain part. is_order is a flag and current_fee is a money amount.
class TTaxi : public TAbstractProtoBufClass {
public:
    TELLARY_PROTO_FIELD(1, std::string, car_number)
    TELLARY_PROTO_FIELD(2, bool, is_order)
    TELLARY_PROTO_FIELD(3, TMoney, current_fee)
    bool operator==(const TTaxi&) const = default;
};

// Parking domain part bounded by two TDateTime values.
class TParking : public TAbstractProtoBufClass {
public:
    TELLARY_PROTO_FIELD(1, TDateTime, begin_time)
    TELLARY_PROTO_FIELD(2, TDateTime, end_time)
    bool operator==(const TParking&) const = default;
};

// Holds all four domain parts at once, beside a type of the common TDomainTypeEnum. Nothing here
// ties a particular part to a particular type value.
class TDomain : public TAbstractProtoBufClass {
public:
    TELLARY_PROTO_FIELD(1, TDomainTypeEnum, type)
    TELLARY_PROTO_FIELD(2, TServices, services)
    TELLARY_PROTO_FIELD(3, TGasOil, gasoil)
    TELLARY_PROTO_FIELD(4, TTaxi, taxi)
    TELLARY_PROTO_FIELD(5, TParking, parking)
    bool operator==(const TDomain&) const = default;
};

// Customer contact fields plus key/value pairs. customer_iin_or_bin sits at tag 4, after the list
// at tag 3.
class TExtensionOptions : public TAbstractProtoBufClass {
public:
    TELLARY_PROTO_FIELD(1, std::string, customer_email)
    TELLARY_PROTO_FIELD(2, std::string, customer_phone)
    std::vector<TKeyValuePair> auxiliaryList;  // tag 3
    TELLARY_PROTO_FIELD(4, std::string, customer_iin_or_bin)
    bool operator==(const TExtensionOptions&) const = default;
};

class TPayment : public TAbstractProtoBufClass {
public:
    TELLARY_PROTO_FIELD(1, TPaymentTypeEnum, type)
    TELLARY_PROTO_FIELD(2, TMoney, sum)
    bool operator==(const TPayment&) const = default;
};

// Ticket-level totals. total, taken and change are TMoney, while markup and discount are full
// TModifier values.
class TAmounts : public TAbstractProtoBufClass {
public:
    TELLARY_PROTO_FIELD(1, TMoney, total)
    TELLARY_PROTO_FIELD(2, TMoney, taken)
    TELLARY_PROTO_FIELD(3, TMoney, change)
    TELLARY_PROTO_FIELD(4, TModifier, markup)
    TELLARY_PROTO_FIELD(5, TModifier, discount)
    bool operator==(const TAmounts&) const = default;
};

// The whole ticket: operation type, time, operator and domain; the item, payment, tax and ad-info
// lists; the totals and customer options; and the numbering fields.
class TTicketRequest : public TAbstractProtoBufClass {
public:
    TELLARY_PROTO_FIELD(1, TOperationTypeEnum, operation)
    TELLARY_PROTO_FIELD(2, TDateTime, date_time)
    TELLARY_PROTO_FIELD(3, TOperator, operator_)  // JSON member "operator"
    TELLARY_PROTO_FIELD(4, TDomain, domain)
    std::vector<TItem> itemsList;        // tag 5
    std::vector<TPayment> paymentsList;  // tag 6
    std::vector<TTax> taxesList;         // tag 7
    TELLARY_PROTO_FIELD(8, TAmounts, amounts)
    TELLARY_PROTO_FIELD(9, TExtensionOptions, extension_options)
    TELLARY_PROTO_FIELD(10, std::uint32_t, offline_ticket_number)
    TELLARY_PROTO_FIELD(11, std::string, printed_document_number_old)
    TELLARY_PROTO_FIELD(12, std::string, printed_ticket)
    std::vector<TTicketAdInfo> ad_infosList;  // tag 13
    // fr_shift_number and shift_document_number are 32-bit and printed_document_number is 64-bit,
    // while printed_document_number_old at tag 11 is a string.
    TELLARY_PROTO_FIELD(14, std::uint32_t, fr_shift_number)
    TELLARY_PROTO_FIELD(15, std::uint32_t, shift_document_number)
    TELLARY_PROTO_FIELD(16, std::uint64_t, printed_document_number)
    bool operator==(const TTicketRequest&) const = default;
};

// ticket_number is a string here, not a number.
class TTicketResponse : public TAbstractProtoBufClass {
public:
    TELLARY_PROTO_FIELD(1, std::string, ticket_number)
    TELLARY_PROTO_FIELD(2, std::string, qr_code)  // bytes
    bool operator==(const TTicketResponse&) const = default;
};

// Declared in the same order as the types. FromJson defaults path to empty for a top-level value.
json::Json ToJson(const TTax& v);
void FromJson(const json::Json& value, TTax& out, std::string_view path = {});
json::Json ToJson(const TModifier& v);
void FromJson(const json::Json& value, TModifier& out, std::string_view path = {});
json::Json ToJson(const TCommodity& v);
void FromJson(const json::Json& value, TCommodity& out, std::string_view path = {});
json::Json ToJson(const TStornoCommodity& v);
void FromJson(const json::Json& value, TStornoCommodity& out, std::string_view path = {});
json::Json ToJson(const TItem& v);
void FromJson(const json::Json& value, TItem& out, std::string_view path = {});
json::Json ToJson(const TServices& v);
void FromJson(const json::Json& value, TServices& out, std::string_view path = {});
json::Json ToJson(const TGasOil& v);
void FromJson(const json::Json& value, TGasOil& out, std::string_view path = {});
json::Json ToJson(const TTaxi& v);
void FromJson(const json::Json& value, TTaxi& out, std::string_view path = {});
json::Json ToJson(const TParking& v);
void FromJson(const json::Json& value, TParking& out, std::string_view path = {});
json::Json ToJson(const TDomain& v);
void FromJson(const json::Json& value, TDomain& out, std::string_view path = {});
json::Json ToJson(const TExtensionOptions& v);
void FromJson(const json::Json& value, TExtensionOptions& out, std::string_view path = {});
json::Json ToJson(const TPayment& v);
void FromJson(const json::Json& value, TPayment& out, std::string_view path = {});
json::Json ToJson(const TAmounts& v);
void FromJson(const json::Json& value, TAmounts& out, std::string_view path = {});
json::Json ToJson(const TTicketRequest& v);
void FromJson(const json::Json& value, TTicketRequest& out, std::string_view path = {});
json::Json ToJson(const TTicketResponse& v);
void FromJson(const json::Json& value, TTicketResponse& out, std::string_view path = {});

}  // namespace tellary::proto::ticket

namespace tellary {
// max is 6, ITEM_TYPE_STORNO_DISCOUNT, and the range starts at item_type_unset = 0.
template <>
struct EnumLimit<proto::ticket::TItemTypeEnum> {
    static constexpr int max = 6;
};
}  // namespace tellary
