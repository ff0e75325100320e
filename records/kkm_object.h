#pragma once
// The cash box record as the core lists and saves it.
//
// API shape:
//   TKKMObject k;                               // a new cash box: shift numbers 1, rest empty
//   std::string text = k.AsJSON(indent);        // manufacture_date first, own members, id last
//   json::Json obj = k.AsJSONObject();
//   k.AssignFromJSON(text_or_object);           // case-insensitive; unknown members ignored
//   TKKMObject c = TKKMObject::FromJSON(text_or_object);
// Text that is not JSON throws json::ParseError; a member that does not fit throws
// json::ReadError naming it (policy in records/json_fields.h).
//
// Members are public so the simulated core can keep its state in the same record; pages use
// the get_* accessors for what the core owns.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/datetime.h"
#include "core/json.h"
#include "records/enums.h"
#include "records/json_record.h"
#include "records/reg_info.h"
#include "records/tellary_types.h"

namespace tellary {

struct TSimpleDBClass {
    std::int32_t id = 0;
    bool operator==(const TSimpleDBClass&) const = default;
};

// Date of manufacture encoded in a factory number: 2021-01-01 plus the milliseconds written
// from its sixth character on; zero when there is no integer tail (or it leaves the calendar).
DateTime ManufactureDateFromVendorId(std::string_view vendor_id);

class TKKMObject : public JsonRecord<TKKMObject, TSimpleDBClass> {
public:
    std::optional<TRegInfo> reg_info;
    std::uint16_t req_num = 0;
    std::int32_t shift_document_number = 1;
    std::int32_t fr_shift_number = 1;
    std::string vendor_id;
    bool is_offline = false;
    bool is_blocked = false;
    std::string blocked_info;
    bool is_invalid_token = false;
    DateTime offline_start_date;
    DateTime offline_end_date;
    std::int32_t offline_ticket_number = 0;
    TShiftState shift_state = TShiftState::ssClosed;
    DateTime shift_open_date;
    DateTime shift_close_date;
    double cash_sum = 0;
    double revenue = 0;
    TSimpleNonNullableSum non_nullable_sums{};
    TSimpleNonNullableSum start_shift_non_nullable_sums{};
    std::vector<TSimpleTicketAD> ads_info;
    std::uint32_t owner_id = 0;
    TKKMLocalState local_state = TKKMLocalState::lsOK;
    std::uint32_t ofd_id = 0;
    std::uint32_t ofd_token = 0;
    std::string ofd_uid;
    std::string local_name;
    bool use_software_vpn = false;
    TPrinterEntity printer;
    bool auto_withdraw_money = false;
    TVATCertificate vat_certificate;
    std::optional<json::Json> custom_data;  // always an object when present
    std::vector<std::int64_t> bindings;

    DateTime manufacture_date() const { return ManufactureDateFromVendorId(vendor_id); }

    const std::string& get_vendor_id() const { return vendor_id; }
    std::int32_t get_fr_shift_number() const { return fr_shift_number; }
    std::int32_t get_shift_document_number() const { return shift_document_number; }
    TShiftState get_shift_state() const { return shift_state; }
    DateTime get_shift_open_date() const { return shift_open_date; }
    DateTime get_shift_close_date() const { return shift_close_date; }
    double get_cash_sum() const { return cash_sum; }
    double get_revenue() const { return revenue; }
    TSimpleNonNullableSum get_non_nullable_sums() const { return non_nullable_sums; }
    TSimpleNonNullableSum get_start_shift_non_nullable_sums() const {
        return start_shift_non_nullable_sums;
    }
    bool get_is_offline() const { return is_offline; }
    bool get_is_invalid_token() const { return is_invalid_token; }

    // `universalTime` writes the date-times in UTC with "Z"; the configurator never asks for it.
    // These two hide the plain forms of JsonRecord; reading comes from JsonRecord as is.
    std::string AsJSON(bool indent = false, bool universalTime = false) const;
    json::Json AsJSONObject(bool universalTime = false) const;

    // Names of the members that carry date-times (the command client rewrites only these).
    static const std::vector<std::string_view>& DateTimeMembers();

    bool operator==(const TKKMObject&) const = default;
};

json::Json ToJson(const TKKMObject& v);
void FromJson(const json::Json& value, TKKMObject& out, std::string_view path = {});

}  // namespace tellary
