/*
 * Keeps the journal of fiscal documents in the local database in step with calls to the cash box,
 * even while the database is not open yet or is busy. Each document lives as a Slot under a
 * Handle; Add and Change set what the slot wants (a pending write-ahead, undecided, a settled
 * document, gone), and Write carries that wish out through Apply on a fresh store::Journal,
 * retrying once when the store is busy. A slot whose write failed stays in memory unwritten for
 * Flush, and Notify reports the number of such slots whenever it changes. FMutex guards the slots
 * and counters, while FWriteMutex lets one write at a time reach the database. OthersOf looks
 * through the journal and the unwritten slots for other calls that could have taken the same
 * counters.
 */
#include "ui/journal_recorder.h"

#include <exception>
#include <vector>

#include "core/json.h"
#include "core/money.h"
#include "documents/document_render.h"
#include "fiscal/document_listing.h"
#include "fiscal/return_ticket.h"
#include "fiscal/simple_requests.h"
#include "fiscal/simple_ticket.h"
#include "store/process_owner.h"
#include "ui/log.h"

namespace tellary {
namespace {

// An absent operation, and any value outside the four cases, maps to None.
store::TicketOperation OperationOf(const std::optional<proto::common::TOperationTypeEnum>& op) {
    using proto::common::TOperationTypeEnum;
    if (!op) return store::TicketOperation::None;
    switch (*op) {
        case TOperationTypeEnum::OPERATION_SELL:
            return store::TicketOperation::Sale;
        case TOperationTypeEnum::OPERATION_BUY:
            return store::TicketOperation::Purchase;
        case TOperationTypeEnum::OPERATION_SELL_RETURN:
            return store::TicketOperation::SaleReturn;
        case TOperationTypeEnum::OPERATION_BUY_RETURN:
            return store::TicketOperation::PurchaseReturn;
    }
    return store::TicketOperation::None;
}

// Copies what the caller knows; the listing fields (numbers, sign, total, positions) are left for
// PendingEntryOf and ListInto. The stored request has its pin blanked.
store::JournalEntry EntryOf(const TJournalDocument& document) {
    store::JournalEntry e;
    e.kind = document.kind;
    e.kkmId = document.kkmId;
    e.kkmOfdId = document.kkmOfdId;
    e.kkmName = document.kkmName;
    e.request = RequestWithoutPin(document.request);
    e.clientId = document.clientId;
    e.advertisingText = document.advertisingText;
    e.operatorName = document.operatorName;
    e.returnOf = document.returnOf;
    return e;
}

TDocumentListing ListReply(store::DocumentKind kind, const std::string& reply) {
    switch (kind) {
        case store::DocumentKind::Receipt:
            return ListTicketReply(reply);
        case store::DocumentKind::XReport:
        case store::DocumentKind::ZReport:
        case store::DocumentKind::SectionsReport:
        case store::DocumentKind::OperatorsReport:
            return ListReportReply(reply);
        case store::DocumentKind::Deposit:
        case store::DocumentKind::Withdrawal:
            return ListMoneyPlacementReply(reply);
    }
    // Reached only for a value outside the enum's cases; ListInto catches it like any reply that
    // cannot be read.
    throw std::invalid_argument("unknown document kind");
}

// Fills the listing of `e` from the reply. A reply that does not list keeps what `e` had (the
// request's total and operation, the moment it was sent): the document is registered, and its
// reply is kept whole for whoever can read it later.
void ListInto(store::JournalEntry& e, const std::string& reply) {
    try {
        TDocumentListing listing = ListReply(e.kind, reply);
        e.shiftNumber = listing.shiftNumber;
        e.documentNumber = listing.documentNumber;
        e.fiscalSign = std::move(listing.fiscalSign);
        e.dateTime = listing.dateTime;
        e.totalUnits = listing.totalUnits;
        if (!listing.operatorName.empty()) e.operatorName = std::move(listing.operatorName);
        // Only receipts take the listed operation. A receipt listing without one sets None,
        // replacing what the request gave.
        if (e.kind == store::DocumentKind::Receipt) e.operation = OperationOf(listing.operation);
        e.positionNames = std::move(listing.positionNames);
    } catch (const std::exception& error) {
        qCWarning(lcWindow) << "a reply that cannot be listed is kept as it came:" << error.what();
        // Only an entry without a moment yet is stamped with the present.
        if (e.dateTime == DateTime{}) e.dateTime = Now();
    }
    // The reply is kept and the entry marked as having one whether or not it could be listed.
    e.reply = reply;
    e.withoutReply = false;
}

// What a registered return leaves of its receipt, by the ledger of every return kept against it
// (this one included, once).
store::ReturnState ReturnedAfter(store::Journal& journal, const store::JournalEntry& entry,
                                 std::int64_t ownId) {
    try {
        // Without the receipt in the journal nothing can be counted, so the return is taken as
        // partial rather than full.
        const std::optional<store::JournalEntry> sale = journal.Get(entry.returnOf);
        if (!sale) return store::ReturnState::Partly;
        std::vector<TSimpleTicketRequest> returns;
        // The return's own stored id is skipped here and its request added once below, so it
        // counts once whether or not it is already in the journal; with an id of 0 no stored
        // return is skipped.
        for (const store::JournalEntry& r : journal.ReturnsOf(entry.returnOf))
            if (r.id != ownId) returns.push_back(TSimpleTicketRequest::FromJSON(r.request));
        returns.push_back(TSimpleTicketRequest::FromJSON(entry.request));
        const tickets::TReturnLedger ledger =
            tickets::LedgerOf(TSimpleTicketRequest::FromJSON(sale->request), returns);
        // Fully only when the ledger leaves nothing remaining; an unreadable sale or return also
        // yields Partly.
        return ledger.remaining ? store::ReturnState::Partly : store::ReturnState::Fully;
    } catch (const std::exception& error) {
        qCWarning(lcWindow) << "the return ledger cannot be read:" << error.what();
        return store::ReturnState::Partly;
    }
}

// Only a StoreError that reports the database as busy is worth the second attempt in Write; any
// other failure is not retried.
bool IsBusy(const std::exception& error) {
    const auto* store = dynamic_cast<const store::StoreError*>(&error);
    return store != nullptr && store->isBusy();
}

}  // namespace

store::DocumentKind JournalKindOf(documents::TDocumentKind kind) {
    switch (kind) {
        case documents::TDocumentKind::Receipt:
            return store::DocumentKind::Receipt;
        case documents::TDocumentKind::XReport:
            return store::DocumentKind::XReport;
        case documents::TDocumentKind::ZReport:
            return store::DocumentKind::ZReport;
        case documents::TDocumentKind::SectionsReport:
            return store::DocumentKind::SectionsReport;
        case documents::TDocumentKind::OperatorsReport:
            return store::DocumentKind::OperatorsReport;
        case documents::TDocumentKind::Deposit:
            return store::DocumentKind::Deposit;
        case documents::TDocumentKind::Withdrawal:
            return store::DocumentKind::Withdrawal;
    }
    // Reached only for a value outside the enum's cases.
    throw std::invalid_argument("unknown document kind");
}

// Keeps the "pin" key but empties its value. A body that does not parse, is not a JSON object or
// has no pin is returned unchanged; a rewritten body is re-serialized by json::Write, so its
// formatting may differ from the input.
std::string RequestWithoutPin(const std::string& body) {
    try {
        json::Json request = json::Parse(body);
        if (!request.is_object() || !request.contains("pin")) return body;
        request["pin"] = "";
        return json::Write(request);
    } catch (const std::exception&) {
        return body;
    }
}

// The entry as it stands before any reply: stamped with the present, with the operation, total and
// position names read from the request for receipts and the sum for deposits and withdrawals;
// reports take nothing from the request. A request that cannot be read is logged and the entry
// keeps what was set up to that point.
store::JournalEntry PendingEntryOf(const TJournalDocument& document) {
    store::JournalEntry e = EntryOf(document);
    e.dateTime = Now();
    try {
        switch (document.kind) {
            case store::DocumentKind::Receipt: {
                // The request tells what was sold and for how much until a reply says so.
                e.operation = store::TicketOperation::Sale;
                const auto sent = TSimpleTicketRequest::FromJSON(document.request);
                e.operation = OperationOf(sent.operation);
                e.totalUnits = money::UnitsFromTenge(sent.amounts.total);
                for (const TSimpleItem& item : sent.items)
                    if (!item.commodity.name.empty())
                        e.positionNames.push_back(item.commodity.name);
                break;
            }
            case store::DocumentKind::Deposit:
            case store::DocumentKind::Withdrawal:
                e.totalUnits = money::UnitsFromTenge(
                    TSimpleMoneyPlacementRequest::FromJSON(document.request).sum);
                break;
            default:
                break;
        }
    } catch (const std::exception& error) {
        qCWarning(lcWindow) << "the request of a pending document cannot be read:" << error.what();
    }
    return e;
}

void TJournalRecorder::SetDatabase(std::shared_ptr<store::LocalDatabase> database) {
    {
        const std::lock_guard lock(FMutex);
        FDatabase = std::move(database);
        // Ready is set even for a null database, so Database() stops waiting and treats the
        // journal as not open. The notification is sent after the lock is released.
        FReady = true;
    }
    FOpened.notify_all();
}

std::shared_ptr<store::LocalDatabase> TJournalRecorder::Database() {
    std::unique_lock lock(FMutex);
    // Waits at most kOpenWait for SetDatabase; after a timeout it returns whatever is set, null if
    // nothing is, and callers treat null as a journal that is not open.
    FOpened.wait_for(lock, kOpenWait, [this] { return FReady; });
    return FDatabase;
}

std::int64_t TJournalRecorder::LastStoredId() const {
    const std::lock_guard lock(FMutex);
    return FLastId;
}

std::int64_t TJournalRecorder::Revision() const {
    const std::lock_guard lock(FMutex);
    return FRevision;
}

int TJournalRecorder::Unwritten() const {
    const std::lock_guard lock(FMutex);
    // A pending slot stays in memory after it is written, but it counts as written and so is not
    // counted here.
    int count = 0;
    for (const auto& [handle, slot] : FSlots)
        if (!slot.written) ++count;
    return count;
}

void TJournalRecorder::SetOnUnwrittenChanged(std::function<void(int)> callback) {
    const std::lock_guard lock(FMutex);
    FOnUnwrittenChanged = std::move(callback);
}

void TJournalRecorder::Notify() {
    std::function<void(int)> callback;
    int count = 0;
    {
        const std::lock_guard lock(FMutex);
        for (const auto& [handle, slot] : FSlots)
            if (!slot.written) ++count;
        // The callback runs only when the count differs from the last one reported: with two slots
        // unwritten, a write that succeeds reports 1, while a write that fails reports nothing.
        if (count == FUnwrittenShown) return;
        FUnwrittenShown = count;
        callback = FOnUnwrittenChanged;
    }
    // Called outside the lock on a copy, so the callback may call back into the recorder without
    // deadlocking.
    if (callback) callback(count);
}

TJournalRecorder::Handle TJournalRecorder::Add(Slot slot) {
    Handle handle = 0;
    {
        const std::lock_guard lock(FMutex);
        // Handles only grow and are never reused, so a handle erased after its write can never
        // find another slot.
        handle = FNext++;
        FSlots.emplace(handle, std::move(slot));
    }
    Write(handle);
    return handle;
}

void TJournalRecorder::Change(Handle handle, const std::function<void(Slot&)>& change) {
    {
        const std::lock_guard lock(FMutex);
        const auto it = FSlots.find(handle);
        // A handle whose slot is gone (a document already stored, a discard carried out, a
        // refusal) is ignored.
        if (it == FSlots.end()) return;
        // `change` runs while FMutex is held, so it must not call back into the recorder.
        change(it->second);
        // Cleared so that Write, which skips written slots, takes up the new wish.
        it->second.written = false;
    }
    Write(handle);
}

bool TJournalRecorder::Apply(store::Journal& journal, Slot& slot) {
    // Returns true once the wish is carried out; false only for a want outside the enum's cases.
    switch (slot.want) {
        case Want::Pending:
            // Stored only while the slot has no id, so a retry or an adopted slot is not stored
            // twice.
            if (slot.id == 0) slot.id = journal.StorePending(slot.entry, slot.check);
            return true;
        case Want::Undecided:
            // An undecided call whose write-ahead never reached the journal is stored first, so
            // there is an entry to mark.
            if (slot.id == 0) slot.id = journal.StorePending(slot.entry, slot.check);
            journal.MarkUndecided(slot.id);
            return true;
        case Want::Document:
            // For a return, the receipt's return state is worked out again on each attempt, from
            // the journal as it stands at that moment.
            if (slot.entry.returnOf != 0)
                slot.entry.saleReturnedAfter = ReturnedAfter(journal, slot.entry, slot.id);
            // A pending entry that is no longer pending was settled by another window already.
            if (slot.id == 0)
                slot.id = journal.Store(slot.entry);
            else
                journal.Settle(slot.id, slot.entry);
            return true;
        case Want::Gone:
            // With no id the call never reached the journal, so there is nothing to remove.
            if (slot.id != 0) journal.Discard(slot.id);
            return true;
    }
    return false;
}

void TJournalRecorder::Write(Handle handle) {
    {
        // The slot is copied under FMutex and written without it, so Add and Change can go on
        // while the database is slow; FWriteMutex keeps writes from overlapping.
        const std::lock_guard writing(FWriteMutex);
        Slot slot;
        {
            const std::lock_guard lock(FMutex);
            const auto it = FSlots.find(handle);
            if (it == FSlots.end() || it->second.written) return;
            slot = it->second;
        }
        const std::shared_ptr<store::LocalDatabase> database = Database();
        bool written = false;
        bool refused = false;
        if (!database) {
            qCWarning(lcWindow) << "journal entry kept in memory: the journal is not open";
        } else {
            // A writer holding the file past the busy timeout (an import in another window) is
            // given one more wait before the entry is kept for Flush().
            for (int attempt = 0; attempt < 2 && !written; ++attempt) {
                try {
                    // A fresh Journal on each attempt, over the same database.
                    store::Journal journal(database);
                    written = Apply(journal, slot);
                } catch (const std::invalid_argument& error) {
                    // Never storable: keeping it would only keep the banner up for good.
                    qCWarning(lcWindow) << "journal entry refused:" << error.what();
                    // The slot is erased from memory below, so it never shows as unwritten and
                    // Flush never tries it again.
                    refused = true;
                    break;
                } catch (const std::exception& error) {
                    qCWarning(lcWindow) << "journal entry kept in memory:" << error.what();
                    // Any failure other than a busy database ends the attempts at once; the slot
                    // stays unwritten for Flush.
                    if (!IsBusy(error)) break;
                }
            }
        }
        const std::lock_guard lock(FMutex);
        const auto it = FSlots.find(handle);
        if (it != FSlots.end()) {
            Slot& kept = it->second;
            // The call may have moved on meanwhile (a reply after a failed write-ahead): keep its
            // new wish, with the id the write gave.
            if (kept.id == 0) kept.id = slot.id;
            if (refused) {
                FSlots.erase(it);
            } else if (written && kept.want == slot.want) {
                kept.written = true;
                ++FRevision;
                // FLastId is the largest id of a settled document this recorder has stored.
                if (slot.want == Want::Document) FLastId = std::max(FLastId, slot.id);
                // A pending slot is kept so that Complete, MarkUndecided or Discard can still find
                // its id; every other wish is finished here, which is why Change then ignores the
                // handle.
                if (kept.want != Want::Pending) FSlots.erase(it);
            }
        }
    }
    Notify();
}

void TJournalRecorder::Flush() {
    // Handles are gathered under the lock and written after it is released; a slot erased in
    // between is skipped by Write.
    std::vector<Handle> waiting;
    {
        const std::lock_guard lock(FMutex);
        for (const auto& [handle, slot] : FSlots)
            if (!slot.written) waiting.push_back(handle);
    }
    for (const Handle handle : waiting) Write(handle);
}

bool TJournalRecorder::Record(const TJournalDocument& document, const std::string& reply) {
    Slot slot;
    slot.want = Want::Document;
    // What the request says stands until the reply says better.
    slot.entry = PendingEntryOf(document);
    ListInto(slot.entry, reply);
    const Handle handle = Add(std::move(slot));
    const std::lock_guard lock(FMutex);
    // True once the slot is gone from memory: Write erases it after storing the document and also
    // after the store refuses it. False means the entry waits in memory for Flush.
    return !FSlots.contains(handle);
}

bool TJournalRecorder::RecordWithoutReply(const TJournalDocument& document,
                                          std::int32_t shiftNumber, std::int32_t documentNumber) {
    Slot slot;
    slot.want = Want::Document;
    slot.entry = PendingEntryOf(document);
    // The counters the caller knows stand in for a listing.
    slot.entry.shiftNumber = shiftNumber;
    slot.entry.documentNumber = documentNumber;
    slot.entry.withoutReply = true;
    const Handle handle = Add(std::move(slot));
    const std::lock_guard lock(FMutex);
    return !FSlots.contains(handle);
}

TJournalRecorder::Handle TJournalRecorder::BeginPending(const TJournalDocument& document,
                                                        const TPendingCheck& check) {
    Slot slot;
    slot.want = Want::Pending;
    slot.entry = PendingEntryOf(document);
    // The check carries this process as owner, with the check serialized by WritePendingCheck.
    slot.check = {store::ThisProcessOwner(), WritePendingCheck(check)};
    return Add(std::move(slot));
}

// Takes over an entry already stored as pending: the slot is marked written and not handed to
// Write, so nothing is stored again and the unwritten count stays as it is; later Complete,
// MarkUndecided or Discard act on its id.
TJournalRecorder::Handle TJournalRecorder::Adopt(const store::JournalEntry& entry) {
    Slot slot;
    slot.id = entry.id;
    slot.want = Want::Pending;
    slot.entry = entry;
    slot.written = true;
    const std::lock_guard lock(FMutex);
    const Handle handle = FNext++;
    FSlots.emplace(handle, std::move(slot));
    return handle;
}

void TJournalRecorder::Complete(Handle handle, const std::string& reply) {
    Change(handle, [&reply](Slot& slot) {
        slot.want = Want::Document;
        ListInto(slot.entry, reply);
    });
}

void TJournalRecorder::CompleteWithoutReply(Handle handle, std::int32_t shiftNumber,
                                            std::int32_t documentNumber) {
    Change(handle, [&](Slot& slot) {
        slot.want = Want::Document;
        slot.entry.shiftNumber = shiftNumber;
        slot.entry.documentNumber = documentNumber;
        slot.entry.withoutReply = true;
        // Clears any reply the slot held, matching the mark of having none.
        slot.entry.reply.clear();
    });
}

void TJournalRecorder::MarkUndecided(Handle handle) {
    Change(handle, [](Slot& slot) { slot.want = Want::Undecided; });
}

void TJournalRecorder::Discard(Handle handle) {
    // Gone removes the stored write-ahead, if one reached the journal, and then the slot.
    Change(handle, [](Slot& slot) { slot.want = Want::Gone; });
}

TOtherDocuments TJournalRecorder::OthersOf(Handle handle, const TPendingCheck& check,
                                           const TCashBoxCounters& after) {
    // Stays 0 when the handle is gone or its write-ahead never reached the journal.
    std::int64_t id = 0;
    {
        const std::lock_guard lock(FMutex);
        if (const auto it = FSlots.find(handle); it != FSlots.end()) id = it->second.id;
    }
    TOtherDocuments others = OthersOf(id, check, after);
    // Calls of this program whose write-ahead the database has not taken yet.
    const std::lock_guard lock(FMutex);
    for (const auto& [other, slot] : FSlots) {
        // Written pending slots are already visible to the journal query above, so only the
        // unwritten ones are checked here.
        if (other == handle || slot.written || slot.want != Want::Pending) continue;
        const std::optional<TPendingCheck> theirs = ReadPendingCheck(slot.check.data);
        if (theirs && theirs->kkmOfdId == check.kkmOfdId && theirs->effect == check.effect)
            others.equalInFlight = true;
    }
    return others;
}

TOtherDocuments TJournalRecorder::OthersOf(std::int64_t ownId, const TPendingCheck& check,
                                           const TCashBoxCounters& after) {
    TOtherDocuments others;
    const std::shared_ptr<store::LocalDatabase> database = Database();
    // With no journal open, nothing is known and every flag stays false.
    if (!database) return others;
    try {
        store::Journal journal(database);
        for (const store::PendingEntry& pending : journal.Unsettled(store::EntryState::Pending)) {
            // Our own write-ahead is skipped; another pending entry on the same cash box with the
            // same effect may be the same operation still in flight.
            if (pending.summary.id == ownId) continue;
            const std::optional<TPendingCheck> theirs = ReadPendingCheck(pending.check.data);
            if (theirs && theirs->kkmOfdId == check.kkmOfdId && theirs->effect == check.effect)
                others.equalInFlight = true;
        }
        // Ours would have taken the number read before, the one just below the new next one.
        const std::optional<std::int64_t> kept = journal.FindDocument(
            check.kkmOfdId, after.shiftNumber, std::int64_t{after.documentNumber} - 1);
        // Entries are numbered in the order they are written and ours was written before it was
        // sent, so only a later entry can be the other document that took the number. An
        // earlier one (or any, when ours never reached the journal) cannot be placed in time.
        if (kept && *kept != ownId) {
            // After counters of shift 7 with next document 43, ours would be 42. An entry 120
            // found under 42 while ours is 115 was written later and took the number; an entry 110
            // found there, or any entry when our id is 0, only shows the number is stale.
            if (ownId > 0 && *kept > ownId)
                others.numberTaken = true;
            else
                others.numberStale = true;
        }
    } catch (const std::exception& error) {
        // Nothing known is nothing known: the counters alone decide.
        qCWarning(lcWindow) << "the journal could not be asked about other documents:"
                            << error.what();
    }
    // Flags that were set before a journal error are returned as they stand.
    return others;
}

}  // namespace tellary
