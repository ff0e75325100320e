#pragma once
// The core's command protocol as the configurator speaks it, without any window: a command is a
// POST to the core's base URL followed by the command's name, with the command's record as the
// JSON body; the catalogue below says where each command carries the PIN and whether it sends
// the Authorization header. The command call of the window (ui/command_call.h) runs SendCommand
// on a worker; the check after a lost reply (fiscal/lost_reply_check.h) uses it too.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/http_client.h"

namespace tellary {

// Everything a command needs to reach the core, copied into each call so that a change of the
// settings meanwhile cannot mix two cores in one exchange.
struct TCoreAccess {
    std::string baseUrl;      // "http://127.0.0.1:8080/"
    std::string pin;          // the signed-in PIN (memory only)
    std::string token;        // "Authorization: Bearer <token>"
    std::string certificate;  // PEM file trusted besides the system store; empty for none

    bool operator==(const TCoreAccess&) const = default;
};

struct TCommandRequest {
    std::string command;             // "GetOperatorList"; appended to the base URL
    std::string body;                // the command's record as JSON text; empty sends "{}"
    std::optional<std::string> pin;  // the "pin" parameter; none for commands without it
    std::vector<std::pair<std::string, std::string>> params;  // further parameters
    bool authorization = true;                                // "Authorization: Bearer <token>"
    // Body members holding date-times that go out in local time without zone.
    std::vector<std::string> dateTimeMembers;
    // A complete URL for the rare command that does not use the base URL.
    std::string url;
    // Milliseconds; 0 keeps the command client's own time-outs.
    std::int32_t connectionTimeoutMs = 0;
    std::int32_t responseTimeoutMs = 0;
};

// Where a command carries the PIN.
enum class TPinPlace {
    Parameter,  // the "pin" parameter of the URL (most commands)
    Body,       // a member of the record, filled by the page ("ZXReport", "MoneyPlacement")
    None,       // not at all ("GetVersionInfo")
};

struct TCommandTraits {
    TPinPlace pin = TPinPlace::Parameter;
    bool authorization = true;
};

// The catalogue's entry of `command`; a command it does not list has the defaults.
TCommandTraits CommandTraits(std::string_view command);

// A request for `command` with the PIN and the header where the catalogue puts them.
TCommandRequest MakeRequest(std::string command, const std::string& pin);

// Sends one request synchronously on the calling thread (what a worker runs); the exchange is
// dropped (status 0) as soon as `abandoned` answers true. Never throws: a failure is a reply
// with status 0 and its reason in Status_Text.
TCustomHTTPResponse SendCommand(const TCommandRequest& request, const TCoreAccess& access,
                                const std::function<bool()>& abandoned = {});

}  // namespace tellary
