#pragma once
// An operator (cashier) of the core. JSON order: id, name, access_pin, role, owner_id, email,
// bindings, custom_data (object or null).
//
// API shape: AsJSON(indent) / AsJSONObject() / FromJSON(text or object) / AssignFromJSON
// (records/json_record.h), AddBinding(id). Errors as in records/json_fields.h.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/json.h"
#include "core/reference_tables.h"
#include "records/enums.h"
#include "records/json_record.h"

namespace tellary {

struct TKKMOperator : JsonRecord<TKKMOperator> {
    std::int32_t id = 0;
    std::string name;
    std::string access_pin;
    TKKMOperatorRole role = TKKMOperatorRole::lrUnknown;
    std::int32_t owner_id = 0;
    std::string email;
    std::vector<std::int64_t> bindings;     // `id` of the cash boxes the operator may use
    std::optional<json::Json> custom_data;  // always an object when present

    // Appends `kkmId` unless the operator already has it.
    void AddBinding(std::int64_t kkmId);

    static const std::vector<std::string_view>& DateTimeMembers();  // none

    bool operator==(const TKKMOperator&) const = default;
};

json::Json ToJson(const TKKMOperator& v);
void FromJson(const json::Json& value, TKKMOperator& out, std::string_view path = {});

}  // namespace tellary
