#include "fiscal/lost_reply_check.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <thread>
#include <type_traits>

#include "core/json.h"
#include "core/money.h"
#include "core/reply_classification.h"
#include "records/kkm_object.h"

namespace tellary {

namespace {

using Clock = std::chrono::steady_clock;

TLostReplyVerdict Verdict(TLostReplyOutcome outcome, std::int32_t document = 0,
                          std::int32_t shift = 0) {
    return TLostReplyVerdict{outcome, document, shift};
}

// Sleeps in short steps so that a program that is ending is not held up.
bool Pause(int ms, const std::function<bool()>& abandoned) {
    const auto until = Clock::now() + std::chrono::milliseconds(ms);
    while (Clock::now() < until) {
        if (abandoned && abandoned()) return false;
        std::this_thread::sleep_for(
            std::min<Clock::duration>(std::chrono::milliseconds(50), until - Clock::now()));
    }
    return !(abandoned && abandoned());
}

TCustomHTTPResponse Read(const TCoreAccess& access, int connectMs, int responseMs,
                         const std::function<bool()>& abandoned) {
    TCommandRequest read = MakeRequest("GetKKMList", access.pin);
    read.connectionTimeoutMs = std::max(1, connectMs);
    read.responseTimeoutMs = std::max(1, responseMs);
    return SendCommand(read, access, abandoned);
}

// Checked, so that a damaged counter cannot wrap into a match.
std::optional<std::int64_t> Delta(std::int64_t before, std::int64_t after) {
    std::int64_t delta = 0;
    if (__builtin_sub_overflow(after, before, &delta)) return std::nullopt;
    return delta;
}

}  // namespace

TExpectedEffect TicketEffect(int operation, std::int64_t totalUnits, std::int64_t cashUnits,
                             std::int64_t otherPaymentsUnits) {
    TExpectedEffect effect;
    effect.operation = operation;
    effect.totalUnits = totalUnits;
    // Change is handed out of the cash: what stays in the drawer is the cash less the change.
    const std::int64_t paid = cashUnits + otherPaymentsUnits;
    const std::int64_t change = paid > totalUnits ? paid - totalUnits : 0;
    // A sale and a purchase return bring cash in; a purchase and a sale return pay it out.
    const bool cashIn = operation == 2 || operation == 1;
    effect.cashDeltaUnits = cashIn ? cashUnits - change : change - cashUnits;
    return effect;
}

TExpectedEffect CashOperationEffect(std::int64_t signedSumUnits) {
    TExpectedEffect effect;
    effect.cashDeltaUnits = signedSumUnits;
    return effect;
}

bool IsZeroEffect(const TExpectedEffect& effect) {
    return effect.cashDeltaUnits.value_or(0) == 0 && (!effect.operation || effect.totalUnits == 0);
}

TLostReplyVerdict JudgeLostReply(const std::optional<TCashBoxCounters>& before,
                                 const std::optional<TCashBoxCounters>& after,
                                 const TExpectedEffect& expected, const TOtherDocuments& others) {
    if (!before || !after || before->shiftNumber != after->shiftNumber)
        return Verdict(TLostReplyOutcome::Unknown);
    // Our document would have taken the number read before; without it nothing was registered,
    // whatever else happened to the drawer meanwhile.
    if (after->documentNumber == before->documentNumber)
        return Verdict(TLostReplyOutcome::NotRegistered);
    const bool oneMore = static_cast<std::int64_t>(after->documentNumber) ==
                         static_cast<std::int64_t>(before->documentNumber) + 1;
    // With two or more new documents ours may be any of them, or none (another till).
    if (!oneMore) return Verdict(TLostReplyOutcome::Unknown);
    // A number the journal held before ours went out is no proof: "not found" would invite a
    // second document for one the core may well have registered.
    if (others.numberStale) return Verdict(TLostReplyOutcome::Unknown);
    // The one new number is a document the journal knows to be another: ours took none.
    if (others.numberTaken) return Verdict(TLostReplyOutcome::NotRegistered);
    // Sums that do not move prove nothing: any document that moves none fits as well.
    if (IsZeroEffect(expected)) return Verdict(TLostReplyOutcome::Unknown);
    // One new document, but ours only if the sums moved by exactly what ours does: another
    // till's document on the same cash box moves them by its own amounts.
    if (expected.cashDeltaUnits &&
        Delta(before->cashUnits, after->cashUnits) != *expected.cashDeltaUnits)
        return Verdict(TLostReplyOutcome::Unknown);
    for (std::size_t i = 0; i < before->nonNullableUnits.size(); ++i) {
        const bool ours = expected.operation && static_cast<std::size_t>(*expected.operation) == i;
        if (Delta(before->nonNullableUnits[i], after->nonNullableUnits[i]) !=
            (ours ? expected.totalUnits : 0))
            return Verdict(TLostReplyOutcome::Unknown);
    }
    // The sums moved as ours would, but so would they for the other operation of equal effect.
    if (others.equalInFlight) return Verdict(TLostReplyOutcome::Unknown);
    return Verdict(TLostReplyOutcome::Registered, before->documentNumber, before->shiftNumber);
}

namespace {

json::Json CountersJson(const TCashBoxCounters& c) {
    json::Json sums = json::Json::array();
    for (const std::int64_t u : c.nonNullableUnits) sums.push_back(u);
    return json::Json{{"shift", c.shiftNumber},
                      {"document", c.documentNumber},
                      {"cash", c.cashUnits},
                      {"non_nullable", std::move(sums)}};
}

TCashBoxCounters CountersFrom(const json::Json& j) {
    TCashBoxCounters c;
    json::Get(j, "shift", c.shiftNumber);
    json::Get(j, "document", c.documentNumber);
    json::Get(j, "cash", c.cashUnits);
    const json::Json* sums = json::Find(j, "non_nullable");
    if (sums == nullptr || !sums->is_array() || sums->size() != c.nonNullableUnits.size())
        throw json::ReadError("non_nullable", "four sums");
    for (std::size_t i = 0; i < c.nonNullableUnits.size(); ++i)
        c.nonNullableUnits[i] = json::As<std::int64_t>((*sums)[i], "non_nullable");
    return c;
}

}  // namespace

std::string WritePendingCheck(const TPendingCheck& check) {
    json::Json j{{"kkm_ofd_id", check.kkmOfdId}};
    if (check.before) j["before"] = CountersJson(*check.before);
    json::Json effect = json::Json::object();
    if (check.effect.cashDeltaUnits) effect["cash"] = *check.effect.cashDeltaUnits;
    if (check.effect.operation) effect["operation"] = *check.effect.operation;
    effect["total"] = check.effect.totalUnits;
    j["effect"] = std::move(effect);
    return json::Write(j);
}

std::optional<TPendingCheck> ReadPendingCheck(std::string_view text) {
    try {
        const json::Json j = json::Parse(text);
        if (!j.is_object()) return std::nullopt;
        TPendingCheck check;
        json::Get(j, "kkm_ofd_id", check.kkmOfdId);
        if (const json::Json* before = json::Find(j, "before"); before && before->is_object())
            check.before = CountersFrom(*before);
        const json::Json* effect = json::Find(j, "effect");
        if (effect == nullptr || !effect->is_object()) return std::nullopt;
        if (const json::Json* cash = json::Find(*effect, "cash"))
            check.effect.cashDeltaUnits = json::As<std::int64_t>(*cash, "effect.cash");
        if (const json::Json* operation = json::Find(*effect, "operation"))
            check.effect.operation = json::As<int>(*operation, "effect.operation");
        json::Get(*effect, "total", check.effect.totalUnits);
        return check;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::optional<TCashBoxCounters> CashBoxCountersFromReply(const TCustomHTTPResponse& reply,
                                                         std::uint32_t kkmOfdId) {
    const TReplyVerdict verdict = ClassifyReply(reply);
    if (verdict.kind != TReplyKind::Success || !verdict.data.is_array()) return std::nullopt;
    try {
        for (const json::Json& entry : verdict.data) {
            if (!entry.is_object()) continue;
            const json::Json* id = json::Find(entry, "ofd_id");
            if (id == nullptr || !id->is_number_integer() || id->get<std::int64_t>() != kkmOfdId)
                continue;
            const TKKMObject box = TKKMObject::FromJSON(entry);
            TCashBoxCounters counters{box.fr_shift_number,
                                      box.shift_document_number,
                                      money::UnitsFromTenge(box.cash_sum),
                                      {}};
            for (std::size_t i = 0; i < counters.nonNullableUnits.size(); ++i)
                counters.nonNullableUnits[i] = money::UnitsFromTenge(box.non_nullable_sums[i]);
            return counters;
        }
    } catch (const std::exception&) {
    }
    return std::nullopt;
}

TReadBefore ReadCountersBefore(const TCoreAccess& access, std::uint32_t kkmOfdId,
                               const TLostReplyTiming& timing,
                               const std::function<bool()>& abandoned) {
    TReadBefore read;
    read.reply = Read(access, timing.beforeConnectMs, timing.beforeResponseMs, abandoned);
    read.counters = CashBoxCountersFromReply(read.reply, kkmOfdId);
    read.unreachable = read.reply.Status_Code == 0 && !read.reply.Request_Sent;
    return read;
}

TLostReplyVerdict FindOutAfterLostReply(const std::optional<TCashBoxCounters>& before,
                                        const TCoreAccess& access, std::uint32_t kkmOfdId,
                                        const TExpectedEffect& expected,
                                        const TLostReplyTiming& timing,
                                        const std::function<bool()>& abandoned,
                                        const TOtherDocumentsLookup& others) {
    // Without the counters from before, no read afterwards can tell.
    if (!before) return Verdict(TLostReplyOutcome::Unknown);
    const auto deadline = Clock::now() + std::chrono::milliseconds(timing.afterBudgetMs);
    const auto left = [&] {
        return static_cast<int>(
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count());
    };
    TLostReplyVerdict verdict = Verdict(TLostReplyOutcome::Unknown);
    constexpr int kTries =
        static_cast<int>(std::extent_v<decltype(TLostReplyTiming::afterPausesMs)>) + 1;
    for (int attempt = 0; attempt < kTries && left() > 0; ++attempt) {
        if (attempt > 0 && !Pause(std::min(timing.afterPausesMs[attempt - 1], left()), abandoned))
            break;
        if (left() <= 0) break;
        const std::optional<TCashBoxCounters> after = CashBoxCountersFromReply(
            Read(access, std::min(timing.beforeConnectMs, left()), left(), abandoned), kkmOfdId);
        if (!after) continue;  // a failed read changes nothing that an earlier one showed
        const bool moved = after->documentNumber != before->documentNumber;
        verdict = JudgeLostReply(before, after, expected,
                                 moved && others ? others(*after) : TOtherDocuments{});
        if (verdict.outcome != TLostReplyOutcome::NotRegistered) break;
    }
    return verdict;
}

}  // namespace tellary
