/*
 * Builds and sends core commands. MakeRequest looks the command up in a small table of exceptions,
 * where the default is the PIN as a URL parameter plus the Authorization header. SendCommand turns
 * a request and a TCoreAccess into one TMyHTTPClient exchange. Any exception becomes a reply
 * carrying its message and an empty JSON body.
 */
#include "core/command.h"

#include <array>
#include <exception>

namespace tellary {
namespace {

struct TCatalogueEntry {
    std::string_view command;
    TCommandTraits traits;
};

// Only the commands that differ from the rule: the PIN as a parameter, with the header.
constexpr std::array kExceptions{
    TCatalogueEntry{"GetVersionInfo", {TPinPlace::None, false}},
    TCatalogueEntry{"ZXReport", {TPinPlace::Body, true}},
    TCatalogueEntry{"MoneyPlacement", {TPinPlace::Body, true}},
};

}  // namespace

TCommandTraits CommandTraits(std::string_view command) {
    // A linear scan over three entries. "ZXReport" gives {Body, true}, "GetVersionInfo" gives
    // {None, false}, and an unlisted "GetOperatorList" falls through to the defaults {Parameter,
    // true}.
    for (const TCatalogueEntry& entry : kExceptions)
        if (entry.command == command) return entry.traits;
    return {};
}

TCommandRequest MakeRequest(std::string command, const std::string& pin) {
    TCommandRequest request;
    const TCommandTraits traits = CommandTraits(command);
    request.command = std::move(command);
    request.authorization = traits.authorization;
    // For Body and None no pin parameter is set; for Body the page puts the PIN into the record
    // itself.
    if (traits.pin == TPinPlace::Parameter) request.pin = pin;
    return request;
}

TCustomHTTPResponse SendCommand(const TCommandRequest& request, const TCoreAccess& access,
                                const std::function<bool()>& abandoned) {
    try {
        const std::string url =
            request.url.empty() ? access.baseUrl + request.command : request.url;
        TMyHTTPClient client(url);
        client.Abandoned = abandoned;
        client.RequestBody = request.body;
        // The pin parameter is added before the other parameters.
        if (request.pin) client.AddParam("pin", *request.pin);
        for (const auto& [name, value] : request.params) client.AddParam(name, value);
        if (request.authorization) client.AddHeader("Authorization", "Bearer " + access.token);
        client.DateTimeMembers = request.dateTimeMembers;
        client.TrustedCertificate = access.certificate;
        // Zero or negative values leave the client's own time-outs in place.
        if (request.connectionTimeoutMs > 0) client.ConnectionTimeout = request.connectionTimeoutMs;
        if (request.responseTimeoutMs > 0) client.ResponseTimeout = request.responseTimeoutMs;
        return client.Send();
    } catch (const std::exception& error) {
        TCustomHTTPResponse failed;
        failed.Status_Text = error.what();
        // "{}" lets a caller that parses the body as JSON get an empty object instead of a parse
        // failure.
        failed.Response_Body = "{}";
        return failed;
    }
}

}  // namespace tellary
