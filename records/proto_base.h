#pragma once
// Base of every fiscal message: the message remembers, per field tag, whether the field has
// been set. A setter stores the value and marks its tag; the JSON readers mark the tag of every
// member they find. Fields stay public so that code building a message in bulk (the simulated
// core) can write them directly and mark what it needs with MarkField().
//
// TELLARY_PROTO_FIELD(tag, Type, name) declares `Type name{}` with `set_name(v)` and
// `has_name()`. Repeated fields are plain public vectors named `<field>List`.

#include <bitset>
#include <utility>

namespace tellary::proto {

class TAbstractProtoBufClass {
public:
    static constexpr int kMaxTag = 31;

    bool HasField(int tag) const { return tag > 0 && tag <= kMaxTag && set_[tag]; }
    void MarkField(int tag) {
        if (tag > 0 && tag <= kMaxTag) set_[tag] = true;
    }

    // Two messages are equal when their values are; which setter ran does not matter.
    bool operator==(const TAbstractProtoBufClass&) const { return true; }

private:
    std::bitset<kMaxTag + 1> set_;
};

}  // namespace tellary::proto

#define TELLARY_PROTO_FIELD(Tag, Type, Name) \
    Type Name{};                             \
    void set_##Name(Type value) {            \
        Name = std::move(value);             \
        MarkField(Tag);                      \
    }                                        \
    bool has_##Name() const { return HasField(Tag); }
