#pragma once
// The journal of documents: every document the configurator registers or receives (receipts,
// reports, deposits and withdrawals), kept so that it can be listed, found and reprinted
// exactly as it came.
//
// Storing (on the worker that received the reply, before the viewer opens):
//
//   JournalEntry e;
//   e.kind = DocumentKind::Receipt;
//   e.kkmId = box.id; e.kkmOfdId = box.ofd_id; e.kkmName = box display name;
//   e.shiftNumber = ...; e.documentNumber = ...; e.fiscalSign = ...;
//   e.dateTime = the document's moment (local time); e.totalUnits = total in 1/10000 tenge;
//   e.operatorName = ...; e.operation = TicketOperation::Sale;
//   e.positionNames = {...};
//   e.request = body that was sent; e.reply = body as received, byte for byte;
//   std::int64_t id = Journal(db).Store(e);   // committed to disk when it returns
//
// A receipt registered after a lost reply (the check read the cash box and found it) is stored
// with withoutReply = true, its document and shift numbers, and an empty reply.
//
// Fiscal calls (receipts, deposits, withdrawals) are written ahead: before the request leaves,
//
//   std::int64_t id = journal.StorePending(e, {ThisProcessOwner(), what the check needs});
//
// keeps a pending entry (state Pending: what was sent, its total, no numbers yet); the reply
// turns it into the document (Settle), a check that finds nothing registered removes it
// (Discard), and one that cannot tell leaves it Undecided until the cashier settles it by an
// X report. Pending entries whose process is gone (a kill, a power cut) are found by
// Unsettled(EntryState::Pending) at the next start.
//
// A return made from a kept sale names it (returnOf) and says what it makes of the sale
// (saleReturnedAfter): the sale's listing then shows it returned in part or in whole, and
// ReturnsOf(sale) gives every return made of it.
//
// The list page loads lazily, newest first, by keyset pagination:
//
//   JournalFilter f{.search = typed text, .cashBoxes = the cashier's bindings or nullopt};
//   JournalPage p = journal.Page(f, 0, 50);                  // first page
//   JournalPage next = journal.Page(f, p.items.back().id, 50);  // while p.hasMore
//
// "Newest" is the order of storing (id), which is the order the configurator met the documents.
// With 100,000 documents a page takes about 0.1 ms, with or without a cash-box filter, and so
// does a search of three characters or more (a trigram index). A search of one or two
// characters cannot use the index: it reads newest first until the page is full, at once for
// the usual "1" or "қы", but up to about 30 ms when the two characters are rare. A page is
// cheap enough for the window's thread; Store() is not (it waits for the disk, a few ms).
//
// Every call may throw StoreError; see store/local_database.h for threads and durability.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/datetime.h"
#include "store/local_database.h"

namespace tellary::store {

// Values are stored in the database: never renumber.
enum class DocumentKind : std::int32_t {
    Receipt = 1,
    XReport = 2,
    ZReport = 3,
    SectionsReport = 4,
    OperatorsReport = 5,
    Deposit = 6,
    Withdrawal = 7,
};

// The receipt's operation; None for reports, deposits and withdrawals. Stored: never renumber.
enum class TicketOperation : std::int32_t {
    None = 0,
    Sale = 1,
    Purchase = 2,
    SaleReturn = 3,
    PurchaseReturn = 4,
};

// Where a kept entry stands. Stored: never renumber.
enum class EntryState : std::int32_t {
    Document = 0,   // registered: its reply kept, or its numbers after a lost reply
    Pending = 1,    // written ahead of its request; no reply and no verdict yet
    Undecided = 2,  // its reply was lost and the check could not tell whether it was registered
};

// How much of a sale or purchase its returns gave back. Stored: never renumber.
enum class ReturnState : std::int32_t { None = 0, Partly = 1, Fully = 2 };

// What a list row shows.
struct JournalSummary {
    std::int64_t id = 0;  // given by Store(); ignored when storing
    DocumentKind kind = DocumentKind::Receipt;
    std::int64_t kkmId = 0;  // the cash box's `id`, what an operator's bindings name
    std::int64_t kkmOfdId = 0;
    std::string kkmName = {};  // the cash box as shown: its name or registration number
    std::int64_t shiftNumber = 0;
    std::int64_t documentNumber = 0;
    std::string fiscalSign = {};
    DateTime dateTime = {};       // the document's local moment, to the millisecond
    std::int64_t totalUnits = 0;  // 1/10000 tenge
    std::string operatorName = {};
    TicketOperation operation = TicketOperation::None;
    bool withoutReply = false;  // registered after a lost reply: no reply body kept
    EntryState state = EntryState::Document;
    std::int64_t returnOf = 0;  // a return: the id of the sale or purchase it returns, 0 if none
    ReturnState returned = ReturnState::None;  // a sale or purchase: how much was returned
};

// Everything that reprints the document.
struct JournalEntry : JournalSummary {
    // One line each: line breaks inside a name are stored as spaces.
    std::vector<std::string> positionNames = {};
    std::string request = {};  // the request body that was sent, byte for byte
    std::string reply = {};    // the reply body as received, byte for byte; empty when withoutReply
    // What a receipt prints beside the reply, which does not carry it: the buyer's IIN or BIN as
    // the page sent it, and the cash box's advertising text of the moment.
    std::string clientId = {};
    std::string advertisingText = {};
    // A return that is stored as a document (Store, Settle) sets its sale's `returned` to this.
    ReturnState saleReturnedAfter = ReturnState::Partly;
};

// What the check of a pending entry needs, as its writer wrote it, and who wrote it.
struct PendingCheck {
    std::string owner;  // ThisProcessOwner() (store/process_owner.h) of the sending process
    std::string data;   // opaque to the journal

    bool operator==(const PendingCheck&) const = default;
};

struct PendingEntry {
    JournalSummary summary;
    std::string request;
    PendingCheck check;
};

// A registered receipt as the day's figures count it.
struct DayReceipt {
    std::int64_t kkmId = 0;
    TicketOperation operation = TicketOperation::None;
    std::int64_t totalUnits = 0;  // 1/10000 tenge
    std::string request = {};     // the request as sent, with its payments
};

struct JournalFilter {
    // As typed. Matches, ignoring case (Kazakh letters included, store/search_text.h), a part
    // of the document number, of the total as AmountText() writes it (so "1500", "1500.5" and
    // "1500,50" all find a total of 1500.50) or of a position name. Empty: every document.
    std::string search = {};
    // Only documents of these cash boxes (their `id`, as an operator's bindings name them); an
    // empty set shows nothing.
    // nullopt: every cash box (an administrator's view).
    std::optional<std::vector<std::int64_t>> cashBoxes = std::nullopt;
};

struct JournalPage {
    std::vector<JournalSummary> items = {};  // newest first
    bool hasMore = false;                    // older documents match the filter
    // The search index answered as damaged: this page was found by reading every document
    // instead. RebuildSearchIndex() (on a worker: seconds for a large journal) mends it.
    bool indexDamaged = false;
};

class Journal {
public:
    explicit Journal(std::shared_ptr<LocalDatabase> database);

    // Stores the entry and returns its id once it is on disk. Throws std::invalid_argument for
    // an unknown kind or operation, or a reply body together with withoutReply.
    std::int64_t Store(const JournalEntry& entry);
    // Stores many in one transaction (one disk wait): all or none. Ids in the entries' order.
    std::vector<std::int64_t> StoreAll(const std::vector<JournalEntry>& entries);

    std::optional<JournalEntry> Get(std::int64_t id);

    // Write-ahead of a fiscal call: the entry (its kind, cash box, operator, total, the request
    // and the moment it is sent; no numbers, no reply) as Pending, with its check.
    std::int64_t StorePending(const JournalEntry& entry, const PendingCheck& check);
    // The pending or undecided entry `id` becomes `document` (its listing, body and reply; the
    // id stays, so it keeps its place). False when `id` is no longer pending or undecided:
    // another window settled it first, or it is gone.
    bool Settle(std::int64_t id, const JournalEntry& document);
    // Pending becomes Undecided; false when `id` is not pending.
    bool MarkUndecided(std::int64_t id);
    // Removes a pending or undecided entry (nothing was registered); false when there is none.
    bool Discard(std::int64_t id);
    // Every entry in `state` (Pending or Undecided), oldest first.
    std::vector<PendingEntry> Unsettled(EntryState state);

    // A document (not pending) of cash box `kkmOfdId` with this shift and document number, if
    // the journal keeps one.
    std::optional<std::int64_t> FindDocument(std::int64_t kkmOfdId, std::int64_t shiftNumber,
                                             std::int64_t documentNumber);

    // The returns kept against sale or purchase `id` (documents, pending and undecided alike),
    // oldest first.
    std::vector<JournalEntry> ReturnsOf(std::int64_t id);

    // The registered receipts (neither pending nor undecided) with a moment in [from, to),
    // oldest first; of the cash boxes named (their `id`), or of all for nullopt. Reads every
    // document's listing: for a worker.
    std::vector<DayReceipt> Receipts(DateTime from, DateTime to,
                                     const std::optional<std::vector<std::int64_t>>& cashBoxes);

    // The shop's journal (store/shop_sync.h): this till's own id, made with the database; the
    // documents (not pending, not undecided) the shop database has not acknowledged yet, oldest
    // first; marking them acknowledged; and how many wait.
    std::string TillId();
    std::vector<JournalEntry> NotSentToShop(int limit);
    void MarkSentToShop(const std::vector<std::int64_t>& ids);
    std::int64_t CountNotSentToShop();

    // Builds the search index again from the documents. Takes the write lock for as long.
    void RebuildSearchIndex();

    // Up to `limit` documents matching the filter with an id below `beforeId` (0: from the
    // newest), newest first.
    JournalPage Page(const JournalFilter& filter, std::int64_t beforeId, int limit);

private:
    template <typename Write>
    auto WithIndexMended(Write write);

    std::shared_ptr<LocalDatabase> db_;
};

namespace detail {
// The shop's journal (store/shop_database.h) keeps and searches documents as this one does.
std::string JoinPositions(const std::vector<std::string>& names);
std::vector<std::string> SplitPositions(std::string_view text);
// The folded number, total and position names that a search looks in.
std::string SearchColumn(const JournalEntry& e);
// "1500,50" typed for the total "1500.50"; nullopt when the text is no such number.
std::optional<std::string> NumericVariant(std::string_view folded);
}  // namespace detail

}  // namespace tellary::store
