/*
 * Routes one command to its handler and wraps the result in an envelope of response_code and
 * response_data. handle answers GetVersionInfo without credentials. For any other command it
 * checks the bearer token, the command name, the body size and that the body parses to a JSON
 * object, and each refusal gets its own HTTP status and code. run then finds the operator by PIN
 * and calls the handler under the mutex, inside a transaction that is committed only on success,
 * and turns each kind of exception into a status and code.
 */
#include "sim/core_service.h"

#include "core/datetime.h"
#include "core/money.h"
#include "sim/auth.h"
#include "sim/sim_error.h"

namespace tellary::sim {

std::string Reply::envelope() const {
    json::Json out = json::Json::object();
    out["response_code"] = responseCode;
    out["response_data"] = data;
    return json::Write(out);
}

namespace {

Reply Failure(int httpStatus, int code) {
    Reply r;
    r.httpStatus = httpStatus;
    r.responseCode = code;
    return r;
}

// Now() is local time, so it is converted to UTC before taking Unix ms.
std::int64_t NowUnixMs() { return ToUnixMs(LocalToUtc(Now())); }

// The commands this core answers, besides "GetVersionInfo", which needs no operator.
const std::map<std::string, CommandHandler, std::less<>>& CommandTable() {
    // The table is built once, on first use, and is shared by IsCommandName and each CoreService.
    // std::less<> lets a string_view look up a name without building a std::string.
    static const std::map<std::string, CommandHandler, std::less<>> table = {
        {"GetOperatorList", GetOperatorList},
        {"SaveOperator", SaveOperator},
        {"DeleteOperator", DeleteOperator},
        {"GetKKMList", GetKKMList},
        {"GetOFDList", GetOFDList},
        {"GetVendorId", GetVendorId},
        {"SaveKKM", SaveKKM},
        {"DeleteKKM", DeleteKKM},
        {"TradeOperation", TradeOperation},
        {"MoneyPlacement", MoneyPlacement},
        {"ZXReport", ZXReport},
    };
    return table;
}

}  // namespace

bool IsCommandName(std::string_view command) {
    return command == "GetVersionInfo" || CommandTable().contains(command);
}

CoreService::CoreService(Store& store, ServiceConfig config)
    : store_(store), config_(std::move(config)), handlers_(CommandTable()) {}

Reply CoreService::handle(std::string_view command, std::string_view authorization,
                          std::string_view body) {
    if (command == "GetVersionInfo") {
        Reply r;
        r.data = {{"current", {{"versionName", kVersionName}}}};
        return r;
    }
    // The token is checked before the name is looked up, so without a matching token even an
    // unknown command gets 403, not 501.
    if (!BearerMatches(authorization, config_.token)) return Failure(403, code::kUnauthorized);
    const auto it = handlers_.find(command);
    if (it == handlers_.end()) return Failure(501, code::kMethodNotFound);
    // The size is checked before parsing, so a body over kMaxBodyBytes is never parsed.
    if (body.size() > kMaxBodyBytes) return Failure(400, code::kBadRequestBody);

    json::Json parsed;
    try {
        // An empty body counts as an empty object, so a command may be sent with no body.
        parsed = body.empty() ? json::Json::object() : json::Parse(body);
    } catch (const json::ParseError&) {
        return Failure(400, code::kBadRequestBody);
    }
    if (!parsed.is_object()) return Failure(400, code::kBadRequestBody);
    return run(it->second, parsed);
}

Reply CoreService::run(const CommandHandler& handler, const json::Json& body) {
    try {
        std::string pin;
        json::Get(body, "pin", pin);

        std::lock_guard lock(mutex_);
        Transaction tx(store_.db());
        const std::optional<TKKMOperator> actor = store_.operatorByPin(pin);
        // An unknown PIN gets HTTP 200 with kInvalidPin: the refusal is carried in the envelope,
        // not in the status.
        if (!actor) return Failure(200, code::kInvalidPin);
        CommandContext ctx{store_, config_, *actor, body, NowUnixMs()};
        Reply r;
        r.data = handler(ctx);
        // An exception thrown by the handler skips the commit, and the catches below turn it into
        // a Failure.
        tx.commit();
        return r;
    } catch (const SimError& e) {
        return Failure(e.httpStatus(), e.code());
    } catch (const money::Overflow&) {
        // A sum past the range: refused like any amount the core does not account in.
        return Failure(200, code::kInvalidFields);
    } catch (const json::ReadError&) {
        return Failure(400, code::kInvalidFields);
    } catch (const json::ParseError&) {
        return Failure(400, code::kBadRequestBody);
    } catch (const DbError&) {
        return Failure(500, code::kDbError);
    } catch (const std::exception&) {
        return Failure(500, code::kUnknown);
    }
}

}  // namespace tellary::sim
