#pragma once
// An operator (cashier) of the core. JSON order: id, name, access_pin, role, owner_id, email,
// bindings, custom_data (object or null).
//
// API shape: AsJSON(indent) / AsJSONObject() / FromJSON(text or object) / AssignFromJSON,
// AddBinding(id). Errors as in records/json_fields.h.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/json.h"
#include "core/reference_tables.h"
#include "records/enums.h"

namespace tellary {

struct TKKMOperator {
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

    std::string AsJSON(bool indent = false) const;
    json::Json AsJSONObject() const;
    void AssignFromJSON(std::string_view text);
    // Text arguments would otherwise also convert to a JSON string value.
    void AssignFromJSON(const char* text) { AssignFromJSON(std::string_view(text)); }
    void AssignFromJSON(const std::string& text) { AssignFromJSON(std::string_view(text)); }
    void AssignFromJSON(const json::Json& object, std::string_view path = {});
    static TKKMOperator FromJSON(std::string_view text);
    static TKKMOperator FromJSON(const char* text) { return FromJSON(std::string_view(text)); }
    static TKKMOperator FromJSON(const std::string& text) {
        return FromJSON(std::string_view(text));
    }
    static TKKMOperator FromJSON(const json::Json& object, std::string_view path = {});

    static const std::vector<std::string_view>& DateTimeMembers();  // none

    bool operator==(const TKKMOperator&) const = default;
};

json::Json ToJson(const TKKMOperator& v);
void FromJson(const json::Json& value, TKKMOperator& out, std::string_view path = {});

}  // namespace tellary
