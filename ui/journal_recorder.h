#pragma once
// Keeps every document the configurator registers or receives in the journal of documents
// (store/journal.h), from the command call's worker, before the viewer opens: what reprints it
// (the reply as received, the request that was sent) and what the journal page lists.
//
// Reports are kept when their reply is in:
//
//   recorder->Record(document, reply.http.Response_Body);
//
// Fiscal calls (receipts, deposits, withdrawals) are written ahead by the command call
// (ui/command_call.h, TLostReplyCheck::document): a pending entry before the request leaves,
// then the reply, or the check after a lost reply, settles it:
//
//   Handle h = recorder->BeginPending(document, check);   // before sending
//   recorder->Complete(h, replyBody);                      // code 0: the document
//   recorder->CompleteWithoutReply(h, shift, number);      // lost reply, found registered
//   recorder->Discard(h);                                  // nothing registered
//   recorder->MarkUndecided(h);                            // nobody can tell
//
// Storing never stands in the way of the fiscal operation. A write the database does not take
// (locked by another program, disk full, not open) is kept in memory and written by Flush()
// once the database takes it again (TLocalData calls it every few seconds); until then
// Unwritten() counts it and the window shows a banner. Calls may come from any thread; a call
// made while the database is still opening waits for it.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "fiscal/lost_reply_check.h"
#include "store/journal.h"

namespace tellary {

namespace documents {
enum class TDocumentKind;
}

// The journal's kind of a drawn document.
store::DocumentKind JournalKindOf(documents::TDocumentKind kind);

// What the page that sent the command knows about the document.
struct TJournalDocument {
    store::DocumentKind kind = store::DocumentKind::Receipt;
    std::int64_t kkmId = 0;  // the cash box's `id` (0 when the page does not know it)
    std::int64_t kkmOfdId = 0;
    std::string kkmName;
    std::string request;  // the body that was sent
    // A receipt's buyer and advertising text, which it prints and the reply does not carry.
    std::string clientId;
    std::string advertisingText;
    // Who sends it: what a pending entry lists until the reply names the operator.
    std::string operatorName;
    // A return made from a kept receipt: that receipt's journal id. Once the return is
    // registered, the receipt is marked returned in whole or in part by its return ledger.
    std::int64_t returnOf = 0;
};

// The request as the journal keeps it: the body that was sent with its PIN left out (a PIN is
// never written to a file). A body that is not a JSON object is kept as it is.
std::string RequestWithoutPin(const std::string& body);

// What a pending entry lists before any reply: the operation and total the request carries
// (a receipt's positions too), the moment and the sender.
store::JournalEntry PendingEntryOf(const TJournalDocument& document);

class TJournalRecorder {
public:
    // One write-ahead entry of this program; 0 is none.
    using Handle = std::uint64_t;

    // How long a call waits for a database that is still opening.
    static constexpr std::chrono::seconds kOpenWait{10};

    // Called by the holder of the database when opening ended, with nullptr when it could not
    // be opened (writes are then kept in memory); again when a later try opened it.
    void SetDatabase(std::shared_ptr<store::LocalDatabase> database);

    // Lists the reply and stores it with the document. A reply whose listing cannot be read is
    // kept all the same, with its kind and raw reply. True when it is on disk now; false when
    // it waits in memory for the database.
    bool Record(const TJournalDocument& document, const std::string& reply);
    // A receipt found registered after a lost reply: its numbers, no reply and no image.
    bool RecordWithoutReply(const TJournalDocument& document, std::int32_t shiftNumber,
                            std::int32_t documentNumber);

    // The write-ahead of a fiscal call (see above). BeginPending never fails: an entry the
    // database does not take now is written later.
    Handle BeginPending(const TJournalDocument& document, const TPendingCheck& check);
    void Complete(Handle handle, const std::string& reply);
    void CompleteWithoutReply(Handle handle, std::int32_t shiftNumber, std::int32_t documentNumber);
    void MarkUndecided(Handle handle);
    void Discard(Handle handle);
    // A pending entry an earlier run left in the journal (`entry`, as Get() read it), taken over
    // so that the verdict of its check is written like that of a call of this run.
    Handle Adopt(const store::JournalEntry& entry);

    // What the journal knows besides the counters when the check of pending entry `ownId` (0:
    // not written yet) on cash box `check.kkmOfdId` reads `after`: another pending operation of
    // the same effect on that cash box, a kept document with the number ours would have taken.
    TOtherDocuments OthersOf(std::int64_t ownId, const TPendingCheck& check,
                             const TCashBoxCounters& after);
    TOtherDocuments OthersOf(Handle handle, const TPendingCheck& check,
                             const TCashBoxCounters& after);

    // Writes what the database did not take before. From a worker.
    void Flush();
    // Entries whose state is not on disk yet.
    int Unwritten() const;
    // Runs (from any thread) whenever Unwritten() changes.
    void SetOnUnwrittenChanged(std::function<void(int)> callback);

    // The id of the last document stored, 0 before any.
    std::int64_t LastStoredId() const;
    // Moves on with every write of any kind: the journal page reloads when it moved.
    std::int64_t Revision() const;

    // The database, waiting while it opens; nullptr when there is none.
    std::shared_ptr<store::LocalDatabase> Database();

private:
    enum class Want { Pending, Undecided, Document, Gone };
    struct Slot {
        std::int64_t id = 0;  // in the database; 0 until written
        Want want = Want::Pending;
        store::JournalEntry entry;  // what Pending and Document write
        store::PendingCheck check;
        bool written = false;  // the database holds `want`
    };

    Handle Add(Slot slot);
    void Change(Handle handle, const std::function<void(Slot&)>& change);
    // Writes slot `handle` if it is not written; erases it once its final state is on disk.
    void Write(Handle handle);
    bool Apply(store::Journal& journal, Slot& slot);
    void Notify();

    mutable std::mutex FMutex;
    std::mutex FWriteMutex;  // one writer of the slots at a time, taken before FMutex
    std::condition_variable FOpened;
    bool FReady = false;
    std::shared_ptr<store::LocalDatabase> FDatabase;
    std::int64_t FLastId = 0;
    std::int64_t FRevision = 0;
    Handle FNext = 1;
    std::map<Handle, Slot> FSlots;
    int FUnwrittenShown = 0;
    std::function<void(int)> FOnUnwrittenChanged;
};

}  // namespace tellary
