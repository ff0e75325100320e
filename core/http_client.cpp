#include "core/http_client.h"

#include "core/ascii_case.h"
#include "core/datetime.h"
#include "core/http_module.h"
#include "core/json.h"
#include "core/utf8.h"

namespace tellary {
namespace {

using json::Json;

// Sets name=value in a list of pairs, replacing an earlier entry of the same name.
void SetPair(std::vector<std::pair<std::string, std::string>>& pairs, std::string name,
             std::string value) {
    for (auto& [n, v] : pairs) {
        if (n == name) {
            v = std::move(value);
            return;
        }
    }
    pairs.emplace_back(std::move(name), std::move(value));
}

// --- the body ---------------------------------------------------------------------------------

Json BodyObject(const std::string& text) {
    if (text.empty()) return Json::object();
    try {
        Json body = json::Parse(text);
        if (body.is_object()) return body;
    } catch (const std::exception&) {
    }
    return Json::object();
}

std::size_t Utf8Length(const std::string& s) {
    std::size_t n = 0;
    for (const char c : s)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
    return n;
}

bool IsDateTimeMember(const std::vector<std::string>& names, std::string_view key) {
    for (const std::string& name : names)
        if (EqualsIgnoringCase(name, key)) return true;
    return false;
}

// The core reads local time without a zone; a moment that a record wrote in UTC must reach it
// as the same moment on the local clock.
void RewriteDateTime(Json& value) {
    const std::string& text = value.get_ref<const std::string&>();
    const std::size_t length = Utf8Length(text);
    if (length < 5 || length > 25) return;
    const auto parsed = ParseDateTime(text);
    if (!parsed) return;
    switch (parsed->kind) {
        case DateTimeKind::DateTime:
            value = FormatLocal(parsed->value);
            break;
        case DateTimeKind::Date:
            value = FormatDate(parsed->value);
            break;
        case DateTimeKind::Time:
            value = FormatTime(parsed->value);
            break;
    }
}

void RewriteDateTimes(Json& value, const std::vector<std::string>& names) {
    if (value.is_object()) {
        for (auto it = value.begin(); it != value.end(); ++it) {
            Json& member = it.value();
            if (member.is_string()) {
                if (IsDateTimeMember(names, it.key())) RewriteDateTime(member);
            } else {
                RewriteDateTimes(member, names);
            }
        }
    } else if (value.is_array()) {
        for (Json& element : value) RewriteDateTimes(element, names);
    }
}

// A parameter replaces a body member of the same name, whatever its case, so the core never
// sees two competing values.
void MergeParam(Json& body, const std::string& name, const std::string& value) {
    for (auto it = body.begin(); it != body.end(); ++it) {
        if (EqualsIgnoringCase(it.key(), name)) {
            it.value() = value;
            return;
        }
    }
    body[name] = value;
}

// Header text comes partly from the settings file; a line break in it would smuggle in a
// header of its own.
std::string HeaderSafe(std::string s) {
    std::erase_if(s, [](char c) { return c == '\r' || c == '\n'; });
    return s;
}

TCustomHTTPResponse Failure(std::string message) {
    TCustomHTTPResponse r;
    r.Status_Code = 0;
    r.Status_Text = std::move(message);
    r.Response_Body = "{}";
    return r;
}

}  // namespace

TMyHTTPClient::TMyHTTPClient(std::string aURL) : URL(std::move(aURL)) {}

void TMyHTTPClient::AddHeader(std::string name, std::string value) {
    SetPair(RequestHeaders, std::move(name), std::move(value));
}

void TMyHTTPClient::AddParam(std::string name, std::string value) {
    SetPair(RequestParams, std::move(name), std::move(value));
}

TCustomHTTPResponse TMyHTTPClient::Send(const std::string& aURL) {
    if (!aURL.empty()) URL = aURL;
    return Send();
}

TCustomHTTPResponse TMyHTTPClient::Send() {
    THttpTransfer transfer;
    transfer.url = URL;
    Json body = BodyObject(RequestBody);
    RewriteDateTimes(body, DateTimeMembers);
    for (const auto& [name, value] : RequestParams) MergeParam(body, name, value);
    transfer.body = json::Write(body, true);
    transfer.headers = {"Content-Type: application/json", "Accept: application/json",
                        "Expect:"};  // no "100-continue" round trip for large bodies
    for (const auto& [name, value] : RequestHeaders)
        transfer.headers.push_back(HeaderSafe(name) + ": " + HeaderSafe(value));
    transfer.trustedCertificate = TrustedCertificate;
    transfer.connectionTimeoutMs = ConnectionTimeout;
    transfer.responseTimeoutMs = ResponseTimeout;
    transfer.maxReplyBytes = MaxReplyBytes;
    transfer.abandoned = Abandoned;
    transfer.abandonPollMs = kAbandonPollMs;

    std::string error;
    const THttpTransferEntry send = HttpModule(error);
    if (send == nullptr) {
        TCustomHTTPResponse missing = Failure("The HTTP module cannot be loaded: " + error);
        missing.Module_Missing = true;
        return missing;
    }
    TCustomHTTPResponse response;
    send(transfer, response);
    // UTF-8 whatever the reply declares; one bad byte in a name must not cost the whole page.
    response.Response_Body = ToValidUtf8(response.Response_Body);
    return response;
}

}  // namespace tellary
