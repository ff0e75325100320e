#pragma once
// How a command's reply is read: the envelope {"response_code", "response_data"} and the table
// that turns an HTTP status and a code into success, a connection failure, a core error, an
// unreadable reply or nothing at all. Plain C++; the command call shows the matching dialog.

#include <cstdint>
#include <string>

#include "core/http_client.h"
#include "core/json.h"

namespace tellary {

enum class TReplyKind {
    Success,          // status 200 and code 0 (or no code)
    ConnectionError,  // status 0: no reply at all
    CoreError,        // the core reported an error code
    Unreadable,       // a status that must be read, with a body that is not an envelope
    Ignored,          // any other status: nothing is shown
    // No reply (or one that did not come from the core) to a fiscal command whose cash box was
    // checked afterwards (fiscal/lost_reply_check.h).
    RegisteredWithoutReply,  // the cash box shows the operation registered
    RegistrationUnknown,     // the request went out and the cash box could not tell
    NotFound,                // the check found nothing registered: resend only after a report
    // A fiscal command that the core accepted (code 0) with a reply the page cannot read: the
    // operation is registered all the same, and only its document is unknown.
    RegisteredUnreadable,
};

enum class TReplyPolicy {
    Standard,          // 200 read, 400/403/500/501 errors, everything else ignored
    AnyStatusIsError,  // every status but 0 and 200 is a core error (the ticket submission)
};

struct TReplyVerdict {
    TReplyKind kind = TReplyKind::Ignored;
    std::int32_t code = 0;  // the "response_code" for Success and CoreError
    json::Json envelope;    // the parsed body when it was read
    json::Json data;        // "response_data" (null when absent)
};

TReplyVerdict ClassifyReply(const TCustomHTTPResponse& reply,
                            TReplyPolicy policy = TReplyPolicy::Standard);

// A reply that did not come from the core although the request went out: a gateway's or
// proxy's error page (502, 504, any 5xx without the core's envelope), or a 200 whose body is no
// envelope at all. For a fiscal command it says as little as no reply: the core may have
// registered the operation behind it.
bool IsForeignReply(const TCustomHTTPResponse& reply);

}  // namespace tellary
