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

std::optional<TCashBoxCounters> Read(const TCoreAccess& access, std::uint32_t kkmOfdId,
                                     int connectMs, int responseMs,
                                     const std::function<bool()>& abandoned) {
    TCommandRequest read = MakeRequest("GetKKMList", access.pin);
    read.connectionTimeoutMs = std::max(1, connectMs);
    read.responseTimeoutMs = std::max(1, responseMs);
    return CashBoxCountersFromReply(SendCommand(read, access, abandoned), kkmOfdId);
}

}  // namespace

TLostReplyVerdict JudgeLostReply(const std::optional<TCashBoxCounters>& before,
                                 const std::optional<TCashBoxCounters>& after,
                                 std::optional<std::int64_t> cashDeltaUnits) {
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
    if (cashDeltaUnits && after->cashUnits - before->cashUnits != *cashDeltaUnits)
        return Verdict(TLostReplyOutcome::Unknown);
    return Verdict(TLostReplyOutcome::Registered, before->documentNumber, before->shiftNumber);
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
            return TCashBoxCounters{box.fr_shift_number, box.shift_document_number,
                                    money::UnitsFromTenge(box.cash_sum)};
        }
    } catch (const std::exception&) {
    }
    return std::nullopt;
}

std::optional<TCashBoxCounters> ReadCountersBefore(const TCoreAccess& access,
                                                   std::uint32_t kkmOfdId,
                                                   const TLostReplyTiming& timing,
                                                   const std::function<bool()>& abandoned) {
    return Read(access, kkmOfdId, timing.beforeConnectMs, timing.beforeResponseMs, abandoned);
}

TLostReplyVerdict FindOutAfterLostReply(const std::optional<TCashBoxCounters>& before,
                                        const TCoreAccess& access, std::uint32_t kkmOfdId,
                                        std::optional<std::int64_t> cashDeltaUnits,
                                        const TLostReplyTiming& timing,
                                        const std::function<bool()>& abandoned) {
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
        const std::optional<TCashBoxCounters> after =
            Read(access, kkmOfdId, std::min(timing.beforeConnectMs, left()), left(), abandoned);
        if (!after) continue;  // a failed read changes nothing that an earlier one showed
        verdict = JudgeLostReply(before, after, cashDeltaUnits);
        if (verdict.outcome != TLostReplyOutcome::NotRegistered) break;
    }
    return verdict;
}

}  // namespace tellary
