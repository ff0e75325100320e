#include "core/reply_classification.h"

namespace tellary {
namespace {

bool IsReadErrorStatus(std::int32_t status) {
    return status == 400 || status == 403 || status == 500 || status == 501;
}

// Reads the envelope; false when the body is not a JSON object or its code is not an integer.
bool ReadEnvelope(const std::string& body, TReplyVerdict& verdict) {
    try {
        verdict.envelope = json::Parse(body);
        if (!verdict.envelope.is_object()) return false;
        json::Get(verdict.envelope, "response_code", verdict.code);
        if (const json::Json* data = json::Find(verdict.envelope, "response_data"))
            verdict.data = *data;
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// The core's envelope: a JSON object whose "response_code" (when there is one) is an integer.
// A 5xx of the core itself always carries one; a gateway's never names a code.
bool IsEnvelope(const std::string& body, bool codeRequired) {
    try {
        const json::Json parsed = json::Parse(body);
        if (!parsed.is_object()) return false;
        const json::Json* code = json::Find(parsed, "response_code");
        if (code == nullptr) return !codeRequired;
        return code->is_number_integer();
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace

bool IsForeignReply(const TCustomHTTPResponse& reply) {
    if (reply.Status_Code >= 500) return !IsEnvelope(reply.Response_Body, true);
    if (reply.Status_Code == 200) return !IsEnvelope(reply.Response_Body, false);
    return false;
}

TReplyVerdict ClassifyReply(const TCustomHTTPResponse& reply, TReplyPolicy policy) {
    TReplyVerdict verdict;
    const std::int32_t status = reply.Status_Code;
    if (status == 0) {
        verdict.kind = TReplyKind::ConnectionError;
        return verdict;
    }
    const bool readAsError =
        status != 200 && (policy == TReplyPolicy::AnyStatusIsError || IsReadErrorStatus(status));
    if (status != 200 && !readAsError) {
        verdict.kind = TReplyKind::Ignored;
        return verdict;
    }
    if (!ReadEnvelope(reply.Response_Body, verdict)) {
        verdict.kind = TReplyKind::Unreadable;
        verdict.code = 0;
        return verdict;
    }
    if (readAsError)
        verdict.kind = TReplyKind::CoreError;
    else
        verdict.kind = verdict.code == 0 ? TReplyKind::Success : TReplyKind::CoreError;
    return verdict;
}

}  // namespace tellary
