/*
 * Turns an operator of fiscal data, and its proxy settings, into JSON and back. Member names are
 * written exactly as the core spells them, including vendorIdPrefix and consumerAddress in camel
 * case. Each reader returns at once, leaving out unchanged, when jsonio::ObjectOrNull returns
 * false. Otherwise it reads the members in the same order its ToJson writes them.
 */
#include "records/ofd_record.h"

#include "records/json_fields.h"

namespace tellary {

json::Json ToJson(const TProxyRecord& v) {
    return jsonio::Object()
        .add("host", v.host)
        .add("port", v.port)
        .add("username", v.username)
        .add("password", v.password)
        .take();
}

void FromJson(const json::Json& value, TProxyRecord& out, std::string_view path) {
    if (!jsonio::ObjectOrNull(value, path)) return;
    const json::Reader r(value, std::string(path));
    jsonio::Read(r, "host", out.host);
    jsonio::Read(r, "port", out.port);
    jsonio::Read(r, "username", out.username);
    jsonio::Read(r, "password", out.password);
}

json::Json ToJson(const TOfdRecord& v) {
    return jsonio::Object()
        .add("uid", v.uid)
        .add("name", v.name)
        .add("host", v.host)
        .add("port", v.port)
        .add("vendorIdPrefix", v.vendorIdPrefix)
        .add("consumerAddress", v.consumerAddress)
        .add("proxy", v.proxy)
        .take();
}

void FromJson(const json::Json& value, TOfdRecord& out, std::string_view path) {
    if (!jsonio::ObjectOrNull(value, path)) return;
    const json::Reader r(value, std::string(path));
    jsonio::Read(r, "uid", out.uid);
    jsonio::Read(r, "name", out.name);
    jsonio::Read(r, "host", out.host);
    jsonio::Read(r, "port", out.port);
    jsonio::Read(r, "vendorIdPrefix", out.vendorIdPrefix);
    jsonio::Read(r, "consumerAddress", out.consumerAddress);
    jsonio::Read(r, "proxy", out.proxy);
}

// No member of an OFD record holds a date-time, so the list is empty and is shared by every
// caller.
const std::vector<std::string_view>& TOfdRecord::DateTimeMembers() {
    static const std::vector<std::string_view> none;
    return none;
}

}  // namespace tellary
