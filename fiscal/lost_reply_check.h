#pragma once
// Finding out whether a fiscal command whose reply was lost was registered all the same. The
// protocol has no idempotency key, so the cash box's own counters decide: they are read just
// before the command is sent and again after its reply was lost. Every document a cash box
// registers takes the shift's next document number, so
//   - the number advanced by exactly one in the same shift, and the drawer and the non-nullable
//     sums moved by exactly what our operation does to them (another till's document on the
//     same cash box also takes one number, but moves the sums by its own amounts), and no other
//     document known to the journal explains that move: the command was registered, as the
//     document with the number read before;
//   - the number did not move, or the one new number belongs to a document the journal knows
//     is another one: ours was not found (the cashier checks an X report before sending again);
//   - anything else (a counter that cannot be read, another shift, several new documents, sums
//     that moved otherwise, an operation that moves no sum at all, another sender's operation of
//     the same effect on its way meanwhile): nobody can tell, and only a report can.
// Plain C++ without Qt; the command call runs the reads on its worker and shows the outcome.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/command.h"
#include "core/http_client.h"

namespace tellary {

// What the check reads of one cash box.
struct TCashBoxCounters {
    std::int32_t shiftNumber = 0;     // fr_shift_number
    std::int32_t documentNumber = 0;  // shift_document_number: the number of the next document
    std::int64_t cashUnits = 0;       // cash_sum in 1/10000 tenge
    // non_nullable_sums in 1/10000 tenge, by operation (buy, buy return, sell, sell return).
    std::array<std::int64_t, 4> nonNullableUnits{};

    bool operator==(const TCashBoxCounters&) const = default;
};

// What our operation does to its cash box once registered, as far as the caller knows it.
struct TExpectedEffect {
    // The drawer's move in 1/10000 tenge (a ticket: its cash part less the change, signed by its
    // operation; a deposit or withdrawal: its sum); none when the caller cannot know it.
    std::optional<std::int64_t> cashDeltaUnits;
    // A ticket's operation (0..3, the index of its non-nullable sum) and total: that sum grows
    // by the total and the others stay. None for a deposit or withdrawal, which leave every
    // non-nullable sum as it was.
    std::optional<int> operation;
    std::int64_t totalUnits = 0;

    bool operator==(const TExpectedEffect&) const = default;
};

// An operation that moves no sum (a ticket of 0, a deposit of 0): the counters cannot tell its
// document from any other that moves none.
bool IsZeroEffect(const TExpectedEffect& effect);

// What the journal knows besides the counters: documents that could have taken the one new
// number as well as ours.
struct TOtherDocuments {
    // Another pending operation on the same cash box (another window or till on the same
    // journal, or another call left by a crash) that would move the sums exactly as ours does:
    // the core's document cannot be told to be ours.
    bool equalInFlight = false;
    // The journal keeps another document of this cash box and shift with the number ours would
    // have taken: the new number is that document's, not ours.
    bool numberTaken = false;
    // The journal keeps a document with that number which it had before ours went out: a journal
    // kept from an earlier core, or a core whose numbers began again. It contradicts the counters
    // read before sending, so it proves nothing either way, and only a report can tell.
    bool numberStale = false;

    bool operator==(const TOtherDocuments&) const = default;
};

// The effect of a ticket: the total, the cash paid and the other payments in 1/10000 tenge.
TExpectedEffect TicketEffect(int operation, std::int64_t totalUnits, std::int64_t cashUnits,
                             std::int64_t otherPaymentsUnits);
// The effect of a deposit (positive sum) or a withdrawal (negative).
TExpectedEffect CashOperationEffect(std::int64_t signedSumUnits);

enum class TLostReplyOutcome { Registered, NotRegistered, Unknown };

struct TLostReplyVerdict {
    TLostReplyOutcome outcome = TLostReplyOutcome::Unknown;
    std::int32_t documentNumber = 0;  // of the registered document
    std::int32_t shiftNumber = 0;

    bool operator==(const TLostReplyVerdict&) const = default;
};

// The comparison itself.
TLostReplyVerdict JudgeLostReply(const std::optional<TCashBoxCounters>& before,
                                 const std::optional<TCashBoxCounters>& after,
                                 const TExpectedEffect& expected,
                                 const TOtherDocuments& others = {});

// What the journal asks about the new document, given the counters read after the lost reply.
using TOtherDocumentsLookup = std::function<TOtherDocuments(const TCashBoxCounters& after)>;

// What a pending entry of the journal keeps so that the check can be made later, even by the
// next start of the program: the cash box, the counters read before sending and the effect.
struct TPendingCheck {
    std::uint32_t kkmOfdId = 0;
    std::optional<TCashBoxCounters> before = std::nullopt;
    TExpectedEffect effect = {};

    bool operator==(const TPendingCheck&) const = default;
};
std::string WritePendingCheck(const TPendingCheck& check);
// None for text that is not a check this program wrote.
std::optional<TPendingCheck> ReadPendingCheck(std::string_view text);

// The counters of cash box `kkmOfdId` from a "GetKKMList" reply; none when the reply is not a
// success or does not list that cash box readably.
std::optional<TCashBoxCounters> CashBoxCountersFromReply(const TCustomHTTPResponse& reply,
                                                         std::uint32_t kkmOfdId);

// How the reads are made; the defaults are the program's, tests shorten them.
struct TLostReplyTiming {
    // The read before sending delays every operation, so it gets a short response time-out; if
    // it fails, the command is sent all the same.
    int beforeConnectMs = 5000;
    int beforeResponseMs = 5000;
    // After a lost reply, reads until this much time has passed, with these pauses between
    // them. A read that still shows the old number does not end the tries: a core that was slow
    // to answer may be slow to commit, too.
    int afterBudgetMs = 6000;
    int afterPausesMs[3] = {500, 1000, 1500};
};

// One read ("GetKKMList") before sending, on the worker.
struct TReadBefore {
    std::optional<TCashBoxCounters> counters;
    // The core could not be reached at all (nothing of the read went out): sending the command
    // would only wait for the same failure.
    bool unreachable = false;
    TCustomHTTPResponse reply;  // the read's own reply, for the failure it ends in
};
TReadBefore ReadCountersBefore(const TCoreAccess& access, std::uint32_t kkmOfdId,
                               const TLostReplyTiming& timing,
                               const std::function<bool()>& abandoned);

// The reads after a lost reply and their verdict, on the worker. `others` (optional) is asked
// about every read that shows a new document.
TLostReplyVerdict FindOutAfterLostReply(const std::optional<TCashBoxCounters>& before,
                                        const TCoreAccess& access, std::uint32_t kkmOfdId,
                                        const TExpectedEffect& expected,
                                        const TLostReplyTiming& timing,
                                        const std::function<bool()>& abandoned,
                                        const TOtherDocumentsLookup& others = {});

}  // namespace tellary
