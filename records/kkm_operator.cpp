/*
 * Turns an operator record into JSON and back, and keeps its cash box bindings free of repeats.
 * ToJson writes the members in a fixed order, with custom_data as null when absent. FromJson reads
 * the same names back. DateTimeMembers reports an empty list.
 */
#include "records/kkm_operator.h"

#include <algorithm>

#include "records/json_fields.h"

namespace tellary {

void TKKMOperator::AddBinding(std::int64_t kkmId) {
    // The search is linear. With bindings {3, 7}, AddBinding(7) leaves the list unchanged, while
    // AddBinding(9) gives {3, 7, 9}.
    if (std::find(bindings.begin(), bindings.end(), kkmId) == bindings.end())
        bindings.push_back(kkmId);
}

json::Json ToJson(const TKKMOperator& v) {
    return jsonio::Object()
        .add("id", v.id)
        .add("name", v.name)
        .add("access_pin", v.access_pin)
        .add("role", v.role)
        .add("owner_id", v.owner_id)
        .add("email", v.email)
        .add("bindings", v.bindings)
        .put("custom_data", v.custom_data ? *v.custom_data : json::Json(nullptr))
        .take();
}

void FromJson(const json::Json& value, TKKMOperator& out, std::string_view path) {
    if (!jsonio::ObjectOrNull(value, path)) return;
    const json::Reader r(value, std::string(path));
    jsonio::Read(r, "id", out.id);
    jsonio::Read(r, "name", out.name);
    jsonio::Read(r, "access_pin", out.access_pin);
    jsonio::Read(r, "role", out.role);
    jsonio::Read(r, "owner_id", out.owner_id);
    jsonio::Read(r, "email", out.email);
    jsonio::Read(r, "bindings", out.bindings);
    jsonio::ReadOptionalObject(r, "custom_data", out.custom_data);
}

const std::vector<std::string_view>& TKKMOperator::DateTimeMembers() {
    static const std::vector<std::string_view> none;
    return none;
}

}  // namespace tellary
