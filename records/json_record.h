#pragma once
// The record-level JSON API, written once for every record that has one:
//   std::string text = r.AsJSON(indent);
//   json::Json obj = r.AsJSONObject();
//   r.AssignFromJSON(text_or_object [, path]);
//   Derived c = Derived::FromJSON(text_or_object [, path]);
// A record opts in by deriving from JsonRecord<Derived> (or JsonRecord<Derived, Base> when it
// extends another record or a plain base) and providing, in its own namespace, the free
//   json::Json ToJson(const Derived&);
//   void FromJson(const json::Json& value, Derived& out, std::string_view path = {});
// that map its members (records/json_fields.h). Text that is not JSON throws json::ParseError;
// a member that does not fit throws json::ReadError.

#include <string>
#include <string_view>
#include <utility>

#include "core/json.h"

namespace tellary {

// The empty base of a record that extends nothing; compares equal so that the records can
// keep their defaulted operator==.
struct JsonRecordRoot {
    bool operator==(const JsonRecordRoot&) const = default;
};

template <class Derived, class Base = JsonRecordRoot>
struct JsonRecord : Base {
    std::string AsJSON(bool indent = false) const { return json::Write(AsJSONObject(), indent); }
    json::Json AsJSONObject() const { return ToJson(self()); }

    void AssignFromJSON(std::string_view text) { AssignFromJSON(json::Parse(text)); }
    // Text arguments would otherwise also convert to a JSON string value.
    void AssignFromJSON(const char* text) { AssignFromJSON(std::string_view(text)); }
    void AssignFromJSON(const std::string& text) { AssignFromJSON(std::string_view(text)); }
    void AssignFromJSON(const json::Json& object, std::string_view path = {}) {
        // Read into a copy so that a reply that fails half-way leaves the record as it was.
        Derived copy = self();
        FromJson(object, copy, path);
        self() = std::move(copy);
    }

    static Derived FromJSON(std::string_view text) { return FromJSON(json::Parse(text)); }
    static Derived FromJSON(const char* text) { return FromJSON(std::string_view(text)); }
    static Derived FromJSON(const std::string& text) { return FromJSON(std::string_view(text)); }
    static Derived FromJSON(const json::Json& object, std::string_view path = {}) {
        Derived record;
        FromJson(object, record, path);
        return record;
    }

    bool operator==(const JsonRecord&) const = default;

private:
    const Derived& self() const { return static_cast<const Derived&>(*this); }
    Derived& self() { return static_cast<Derived&>(*this); }
};

}  // namespace tellary
