#pragma once
// Registration data of a cash box as the OFD gave it. These are fiscal messages: each field
// remembers whether it was set (proto_base.h). A TRegInfo always has its kkm, pos and org.
// JSON: ToJson / FromJson (see json_fields.h); a null value reads as all-empty data.

#include <cstdint>
#include <string>
#include <string_view>

#include "core/json.h"
#include "records/proto_base.h"

namespace tellary::proto::reginfo {

class TKkmRegInfo : public TAbstractProtoBufClass {
public:
    TELLARY_PROTO_FIELD(1, std::string, point_of_payment_number)
    TELLARY_PROTO_FIELD(2, std::string, terminal_number)
    TELLARY_PROTO_FIELD(3, std::string, fns_kkm_id)
    TELLARY_PROTO_FIELD(4, std::string, serial_number)
    TELLARY_PROTO_FIELD(5, std::string, kkm_id)
    bool operator==(const TKkmRegInfo&) const = default;
};

class TPosRegInfo : public TAbstractProtoBufClass {
public:
    TELLARY_PROTO_FIELD(1, std::string, title)
    TELLARY_PROTO_FIELD(2, std::string, address)
    bool operator==(const TPosRegInfo&) const = default;
};

class TOrgRegInfo : public TAbstractProtoBufClass {
public:
    TELLARY_PROTO_FIELD(1, std::string, title)
    TELLARY_PROTO_FIELD(2, std::string, address)
    TELLARY_PROTO_FIELD(3, std::string, inn)
    TELLARY_PROTO_FIELD(4, std::uint32_t, taxation_type)
    TELLARY_PROTO_FIELD(5, std::string, okved)
    TELLARY_PROTO_FIELD(6, std::int32_t, tenantId)
    bool operator==(const TOrgRegInfo&) const = default;
};

json::Json ToJson(const TKkmRegInfo& v);
void FromJson(const json::Json& value, TKkmRegInfo& out, std::string_view path = {});
json::Json ToJson(const TPosRegInfo& v);
void FromJson(const json::Json& value, TPosRegInfo& out, std::string_view path = {});
json::Json ToJson(const TOrgRegInfo& v);
void FromJson(const json::Json& value, TOrgRegInfo& out, std::string_view path = {});

}  // namespace tellary::proto::reginfo

namespace tellary::proto::service {

class TRegInfo : public TAbstractProtoBufClass {
public:
    TELLARY_PROTO_FIELD(1, reginfo::TKkmRegInfo, kkm)
    TELLARY_PROTO_FIELD(2, reginfo::TPosRegInfo, pos)
    TELLARY_PROTO_FIELD(3, reginfo::TOrgRegInfo, org)
    bool operator==(const TRegInfo&) const = default;
};

json::Json ToJson(const TRegInfo& v);
void FromJson(const json::Json& value, TRegInfo& out, std::string_view path = {});

}  // namespace tellary::proto::service

namespace tellary {
using proto::reginfo::TKkmRegInfo;
using proto::reginfo::TOrgRegInfo;
using proto::reginfo::TPosRegInfo;
using proto::service::TRegInfo;
}  // namespace tellary
