/*
 * Keeps every document across SQLite tables that share one id: journal (the listing), journal_body
 * (positions, request and reply), journal_search (the folded search text), the trigram index
 * journal_fts, journal_pending (write-ahead checks) and shop_sent (the shop's acknowledgements).
 * Every write runs inside one WriteTransaction and fills or rewrites the listing, search row,
 * index row and body together, so the four stay aligned by id. Writes that touch the index go
 * through WithIndexMended, which rebuilds a damaged index and tries once more. All reads decode
 * rows through ReadSummary and ReadEntry, which depend on the fixed column order of
 * TELLARY_JOURNAL_COLUMNS. Page picks one of six prebuilt statements by search way and cash-box
 * filter, and falls back from the index to a scan when the index answers as damaged.
 */
#include "store/journal.h"

#include <sqlite3.h>

#include <array>
#include <limits>
#include <stdexcept>

#include "store/amount_text.h"
#include "store/schema.h"
#include "store/search_text.h"

namespace tellary::store {

namespace {

using detail::Statement;

// The ?1..?15 numbering is the one BindListing fills; a return_of of 0 is written as NULL.
constexpr std::string_view kInsertListing =
    "INSERT INTO journal(kind, kkm_ofd_id, kkm_name, shift_number, document_number, "
    "fiscal_sign, date_time, date_time_ms, total, operator_name, operation, without_reply, "
    "kkm_id, state, return_of) "
    "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15)";
// Carries the same ?1..?15 as kInsertListing so that BindListing serves both; Settle binds the id
// as ?16.
constexpr std::string_view kUpdateListing =
    "UPDATE journal SET kind = ?1, kkm_ofd_id = ?2, kkm_name = ?3, shift_number = ?4, "
    "document_number = ?5, fiscal_sign = ?6, date_time = ?7, date_time_ms = ?8, total = ?9, "
    "operator_name = ?10, operation = ?11, without_reply = ?12, kkm_id = ?13, state = ?14, "
    "return_of = ?15 WHERE id = ?16";
// The id is ?1 here as in kInsertBody, so BindBody binds both statements alike.
constexpr std::string_view kUpdateBody =
    "UPDATE journal_body SET positions = ?2, request = ?3, reply = ?4, client_id = ?5, "
    "advertising = ?6 WHERE id = ?1";
constexpr std::string_view kUpdateSearch = "UPDATE journal_search SET search = ?2 WHERE id = ?1";
// Read by Unindex before the search row is overwritten, because the index can only drop a row when
// given its old text.
constexpr std::string_view kOldSearch = "SELECT search FROM journal_search WHERE id = ?1";
constexpr std::string_view kStateOf = "SELECT state FROM journal WHERE id = ?1";
constexpr std::string_view kInsertPending =
    "INSERT INTO journal_pending(id, owner, check_data) VALUES (?1, ?2, ?3)";
constexpr std::string_view kDeletePending = "DELETE FROM journal_pending WHERE id = ?1";
constexpr std::string_view kDeleteEntry = "DELETE FROM journal WHERE id = ?1";
// Only a Pending (1) row becomes Undecided (2); for any other state nothing changes, which
// MarkUndecided detects through changes().
constexpr std::string_view kMarkUndecided =
    "UPDATE journal SET state = 2 WHERE id = ?1 AND state = 1";
// Only registered documents (state 0); when several share the same numbers, the most recently
// stored one is returned.
constexpr std::string_view kFindDocument =
    "SELECT id FROM journal WHERE kkm_ofd_id = ?1 AND shift_number = ?2 AND document_number = ?3 "
    "AND state = 0 ORDER BY id DESC LIMIT 1";
// max never lowers the state: with returned = 2 (Fully), a later Partly return binding 1 leaves it
// at 2.
constexpr std::string_view kSaleReturned =
    "UPDATE journal SET returned = max(returned, ?2) WHERE id = ?1";
constexpr std::string_view kInsertSearch = "INSERT INTO journal_search(id, search) VALUES (?1, ?2)";
constexpr std::string_view kInsertBody =
    "INSERT INTO journal_body(id, positions, request, reply, client_id, advertising) "
    "VALUES (?1, ?2, ?3, ?4, ?5, ?6)";

// The listing columns, in JournalSummary's order, as ReadSummary() reads them.
#define TELLARY_JOURNAL_COLUMNS                                                               \
    "j.id, j.kind, j.kkm_ofd_id, j.kkm_name, j.shift_number, j.document_number, "             \
    "j.fiscal_sign, j.date_time_ms, j.total, j.operator_name, j.operation, j.without_reply, " \
    "j.kkm_id, j.state, j.return_of, j.returned"
// The macro lists 16 columns (indexes 0..15), so whatever a query selects after them starts at
// index 16; this must change together with the macro.
constexpr int kSummaryColumns = 16;

// Inner join: a listing row without a body row is not returned by Get, NotSentToShop or ReturnsOf.
#define TELLARY_JOURNAL_ENTRY                                                            \
    "SELECT " TELLARY_JOURNAL_COLUMNS                                                    \
    ", b.positions, b.request, b.reply, b.client_id, b.advertising FROM journal j JOIN " \
    "journal_body b ON b.id = j.id "

constexpr std::string_view kGet = TELLARY_JOURNAL_ENTRY "WHERE j.id = ?1";
// Registered documents with no shop_sent row, oldest id first, at most ?1 of them.
constexpr std::string_view kNotSent = TELLARY_JOURNAL_ENTRY
    "WHERE j.state = 0 AND NOT EXISTS (SELECT 1 FROM shop_sent t WHERE "
    "t.id = j.id) ORDER BY j.id LIMIT ?1";
// Matches every entry naming this sale, whatever its state.
constexpr std::string_view kReturnsOf =
    TELLARY_JOURNAL_ENTRY "WHERE j.return_of = ?1 ORDER BY j.id";
// A left join, so an entry in the requested state is listed even when it has no journal_pending
// row.
constexpr std::string_view kUnsettled = "SELECT " TELLARY_JOURNAL_COLUMNS
                                        ", b.request, p.owner, p.check_data FROM journal j "
                                        "JOIN journal_body b ON b.id = j.id "
                                        "LEFT JOIN journal_pending p ON p.id = j.id "
                                        "WHERE j.state = ?1 ORDER BY j.id";
#undef TELLARY_JOURNAL_ENTRY

// One fixed statement per filter shape; the filter's values are always bound: ?1 the id to
// start below, ?2 the search (an FTS5 query or the folded text), ?3 the folded text's numeric
// variant, ?4 the cash boxes as a JSON array, ?5 the row limit.
//
// A search of three characters or more goes through the trigram index journal_fts (about
// 0.1 ms for 100,000 documents, common or rare term alike); a shorter one cannot (the index
// knows no shorter piece) and reads the search column of every document newest first until the
// page is full: quick for the common one- and two-character searches, a full read (tens of
// milliseconds) only for a rare one.
enum class SearchWay { None, Scan, Index };

// With no search, only ?1 and ?5 are bound (and ?4 when a cash-box filter is added).
constexpr std::string_view kPageAll =
    "SELECT " TELLARY_JOURNAL_COLUMNS " FROM journal j WHERE j.id < ?1";
// The second alternative catches the numeric variant, for example "1500.50" for a typed "1500,50".
constexpr std::string_view kPageScanned =
    "SELECT " TELLARY_JOURNAL_COLUMNS
    " FROM journal_search s JOIN journal j ON j.id = s.id"
    " WHERE s.id < ?1 AND (contains(s.search, ?2) OR contains(s.search, ?3))";
// ?2 is an FTS5 query made of one or two Phrase() strings.
constexpr std::string_view kPageIndexed =
    "SELECT " TELLARY_JOURNAL_COLUMNS
    " FROM journal_fts JOIN journal j ON j.id = journal_fts.rowid"
    " WHERE journal_fts MATCH ?2 AND journal_fts.rowid < ?1";
// json_each turns the array bound as ?4 into rows: "[3,7]" keeps the documents of kkm_id 3 or 7.
constexpr std::string_view kCashBoxTerm = " AND j.kkm_id IN (SELECT value FROM json_each(?4))";
// Newest first, said of the table that leads, so that it yields its rows in that order and the
// query stops at the page's end; said of another table, every match would be collected and
// sorted first.
constexpr std::array<std::string_view, 3> kPageOrder = {
    " ORDER BY j.id DESC LIMIT ?5",
    " ORDER BY s.id DESC LIMIT ?5",
    " ORDER BY journal_fts.rowid DESC LIMIT ?5",
};
#undef TELLARY_JOURNAL_COLUMNS

// The index rowid is the journal id, which the join in kPageIndexed relies on.
constexpr std::string_view kInsertIndex = "INSERT INTO journal_fts(rowid, search) VALUES (?1, ?2)";
// An external-content index forgets a row only when told its old text.
constexpr std::string_view kDeleteIndex =
    "INSERT INTO journal_fts(journal_fts, rowid, search) VALUES ('delete', ?1, ?2)";

// What the trigram index answers when its own tables were damaged (a torn write, a tool):
// the documents are intact, only the index needs building again.
bool IsIndexDamage(const StoreError& e) { return e.sqliteCode() == SQLITE_CORRUPT_VTAB; }

// The six strings are built once, on first use. The slot is way * 2 + boxes, so the order of
// SearchWay (None, Scan, Index) must match kSelect and kPageOrder. Example: Index with cash boxes
// gives slot 5, which is kPageIndexed + kCashBoxTerm + kPageOrder[2].
const std::string& PageSql(SearchWay way, bool cashBoxes) {
    static const std::array<std::string, 6> sql = [] {
        constexpr std::array<std::string_view, 3> kSelect = {kPageAll, kPageScanned, kPageIndexed};
        std::array<std::string, 6> out;
        for (std::size_t w = 0; w < 3; ++w) {
            for (std::size_t boxes = 0; boxes < 2; ++boxes) {
                std::string s(kSelect[w]);
                if (boxes != 0) s += kCashBoxTerm;
                s += kPageOrder[w];
                out[w * 2 + boxes] = std::move(s);
            }
        }
        return out;
    }();
    return sql[static_cast<std::size_t>(way) * 2 + (cashBoxes ? 1u : 0u)];
}

// Counts every byte that is not a UTF-8 continuation byte (10xxxxxx). "қы" is 4 bytes but 2 code
// points, which is below what the trigram index can match.
std::size_t CodePoints(std::string_view utf8) {
    std::size_t n = 0;
    for (const char c : utf8)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
    return n;
}

// An FTS5 phrase is a string in double quotes, a quote inside it doubled; a phrase of the
// trigram tokenizer matches wherever its text occurs.
std::string Phrase(std::string_view text) {
    // ab"c becomes "ab""c".
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + '"';
}

// Keeps each name on one line of the '\n'-joined positions column: "Milk\r\n1L" becomes "Milk
// 1L".
std::string OneLine(std::string_view name) {
    std::string out(name);
    for (char& c : out)
        if (c == '\n' || c == '\r') c = ' ';
    return out;
}

}  // namespace

namespace detail {

// Empty names are dropped, so SplitPositions of the result can return fewer names than were given.
std::string JoinPositions(const std::vector<std::string>& names) {
    std::string out;
    for (const std::string& name : names) {
        if (name.empty()) continue;
        if (!out.empty()) out += '\n';
        out += OneLine(name);
    }
    return out;
}

// An empty text gives an empty vector; "a\nb" gives {"a","b"}; a trailing break adds nothing,
// because the loop stops once the text is empty.
std::vector<std::string> SplitPositions(std::string_view text) {
    std::vector<std::string> out;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        out.emplace_back(text.substr(0, end));
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return out;
}

// Fields are separated by a line break, which a folded query never holds, so no match spans two.
std::string SearchColumn(const JournalEntry& e) {
    // Holds the document number, then the total as AmountText writes it, then each non-empty name;
    // only the names are folded.
    std::string s = std::to_string(e.documentNumber);
    s += '\n';
    s += AmountText(e.totalUnits);
    for (const std::string& name : e.positionNames) {
        if (name.empty()) continue;
        s += '\n';
        s += FoldForSearch(name);
    }
    return s;
}

// "1500,50" and "1 500" as typed into a search box stand for the total "1500.50" and "1500".
std::optional<std::string> NumericVariant(std::string_view folded) {
    // Traces: "1500,50" gives "1500.50" and "1 500" gives "1500". "1500.5" has no comma or space,
    // so it returns nullopt and is searched as typed. Any letter, or a text with no digit such as
    // ", ", also returns nullopt.
    std::string out;
    bool changed = false;
    bool digit = false;
    for (const char c : folded) {
        if (c >= '0' && c <= '9') {
            out += c;
            digit = true;
        } else if (c == ',') {
            out += '.';
            changed = true;
        } else if (c == ' ') {
            changed = true;
        } else if (c == '.') {
            out += c;
        } else {
            return std::nullopt;
        }
    }
    if (!digit || !changed) return std::nullopt;
    return out;
}

}  // namespace detail

namespace {

using detail::JoinPositions;
using detail::NumericVariant;
using detail::SearchColumn;
using detail::SplitPositions;

// The ranges are those of DocumentKind (1..7) and TicketOperation (0..4). The public methods call
// this before opening a transaction, and Insert calls it again.
void Validate(const JournalEntry& e) {
    const auto kind = static_cast<int>(e.kind);
    const auto operation = static_cast<int>(e.operation);
    if (kind < 1 || kind > 7) throw std::invalid_argument("unknown document kind");
    if (operation < 0 || operation > 4) throw std::invalid_argument("unknown ticket operation");
    if (e.withoutReply && !e.reply.empty())
        throw std::invalid_argument("a document without reply has a reply body");
    if (e.returnOf < 0) throw std::invalid_argument("a return of an unknown sale");
    if (e.returnOf != 0 && e.saleReturnedAfter == ReturnState::None)
        throw std::invalid_argument("a return that returns nothing");
}

// Binds ?1..?15 of kInsertListing and kUpdateListing.
void BindListing(Statement& s, const JournalEntry& e, EntryState state) {
    // ?7 receives the formatted local time and ?8 the milliseconds; ReadSummary reads back only
    // date_time_ms.
    s.bind(1, static_cast<std::int64_t>(e.kind))
        .bind(2, e.kkmOfdId)
        .bind(3, e.kkmName)
        .bind(4, e.shiftNumber)
        .bind(5, e.documentNumber)
        .bind(6, e.fiscalSign)
        .bind(7, FormatLocal(e.dateTime))
        .bind(8, e.dateTime.ms)
        .bind(9, e.totalUnits)
        .bind(10, e.operatorName)
        .bind(11, static_cast<std::int64_t>(e.operation))
        .bind(12, e.withoutReply)
        .bind(13, e.kkmId)
        .bind(14, static_cast<std::int64_t>(state));
    // A return_of of 0 means "not a return" and is stored as NULL rather than as an id.
    if (e.returnOf != 0)
        s.bind(15, e.returnOf);
    else
        s.bindNull(15);
}

// Binds ?1..?6 of kInsertBody and kUpdateBody.
void BindBody(Statement& s, std::int64_t id, const JournalEntry& e) {
    // A withoutReply entry stores a NULL reply; Validate has already made sure its reply is empty.
    s.bind(1, id).bind(2, JoinPositions(e.positionNames)).bindBlob(3, e.request);
    if (e.withoutReply)
        s.bindNull(4);
    else
        s.bindBlob(4, e.reply);
    s.bind(5, e.clientId).bind(6, e.advertisingText);
}

// A pending return does not mark its sale; Settle marks it once the return becomes a document.
void MarkSaleReturned(detail::Connection& c, const JournalEntry& e, EntryState state) {
    if (e.returnOf == 0 || state != EntryState::Document) return;
    Statement s = c.prepare(kSaleReturned);
    s.bind(1, e.returnOf).bind(2, static_cast<std::int64_t>(e.saleReturnedAfter)).run();
}

// The listing goes first because its row id becomes the id of the search, index and body rows.
// lastInsertId is read before any other insert on this connection can change it.
std::int64_t Insert(detail::Connection& c, const JournalEntry& e,
                    EntryState state = EntryState::Document) {
    Validate(e);
    const std::string search = SearchColumn(e);
    {
        Statement s = c.prepare(kInsertListing);
        BindListing(s, e, state);
        s.run();
    }
    const std::int64_t id = c.lastInsertId();
    for (const std::string_view sql : {kInsertSearch, kInsertIndex}) {
        Statement s = c.prepare(sql);
        s.bind(1, id).bind(2, search).run();
    }
    Statement s = c.prepare(kInsertBody);
    BindBody(s, id, e);
    s.run();
    MarkSaleReturned(c, e, state);
    return id;
}

// nullopt when no listing row has this id.
std::optional<EntryState> StateOf(detail::Connection& c, std::int64_t id) {
    Statement s = c.prepare(kStateOf);
    s.bind(1, id);
    if (!s.step()) return std::nullopt;
    return static_cast<EntryState>(s.int64(0));
}

// Takes the row's old search text out of the index.
void Unindex(detail::Connection& c, std::int64_t id) {
    // Without a search row there is nothing to remove from the index. Settle must call this before
    // overwriting the search text.
    std::string old;
    {
        Statement s = c.prepare(kOldSearch);
        s.bind(1, id);
        if (!s.step()) return;
        old = s.text(0);
    }
    Statement s = c.prepare(kDeleteIndex);
    s.bind(1, id).bind(2, old).run();
}

// Column indexes follow TELLARY_JOURNAL_COLUMNS: 0 is id and 15 is returned. Index 7 is
// date_time_ms; the text date_time column is not selected.
void ReadSummary(const Statement& s, JournalSummary& out) {
    out.state = static_cast<EntryState>(s.int64(13));
    out.returnOf = s.int64(14);
    out.returned = static_cast<ReturnState>(s.int64(15));
    out.id = s.int64(0);
    out.kind = static_cast<DocumentKind>(s.int64(1));
    out.kkmOfdId = s.int64(2);
    out.kkmName = s.text(3);
    out.shiftNumber = s.int64(4);
    out.documentNumber = s.int64(5);
    out.fiscalSign = s.text(6);
    out.dateTime = DateTime{s.int64(7)};
    out.totalUnits = s.int64(8);
    out.operatorName = s.text(9);
    out.operation = static_cast<TicketOperation>(s.int64(10));
    out.withoutReply = s.int64(11) != 0;
    out.kkmId = s.int64(12);
}

// The body follows the summary at indexes 16..20, in kGet's order: positions, request, reply,
// client_id, advertising.
void ReadEntry(const Statement& s, JournalEntry& e) {
    ReadSummary(s, e);
    e.positionNames = SplitPositions(s.text(kSummaryColumns));
    e.request = s.text(kSummaryColumns + 1);
    e.reply = s.text(kSummaryColumns + 2);
    e.clientId = s.text(kSummaryColumns + 3);
    e.advertisingText = s.text(kSummaryColumns + 4);
}

// {3,7} gives "[3,7]". Both callers return early for an empty set before building the array.
std::string JsonArray(const std::vector<std::int64_t>& ids) {
    std::string out = "[";
    for (std::size_t i = 0; i < ids.size(); ++i) {
        if (i != 0) out += ',';
        out += std::to_string(ids[i]);
    }
    return out + "]";
}

}  // namespace

Journal::Journal(std::shared_ptr<LocalDatabase> database) : db_(std::move(database)) {
    if (!db_) throw std::invalid_argument("Journal needs an open database");
}

// A write that meets a damaged search index builds the index again and is tried once more: a
// document must never be refused because of the index. The failed try was rolled back whole.
template <typename Write>
auto Journal::WithIndexMended(Write write) {
    // Only SQLITE_CORRUPT_VTAB is retried, and only once; an error on the second try escapes. Each
    // write acquires its own connection and transaction, so the retry starts fresh.
    try {
        return write();
    } catch (const StoreError& e) {
        if (!IsIndexDamage(e)) throw;
    }
    RebuildSearchIndex();
    return write();
}

// Validating outside the lambda makes an invalid entry throw before any connection is taken.
std::int64_t Journal::Store(const JournalEntry& entry) {
    Validate(entry);
    return WithIndexMended([&] {
        auto c = db_->Acquire();
        detail::WriteTransaction tx(*c);
        const std::int64_t id = Insert(*c, entry);
        tx.commit();
        return id;
    });
}

// Every entry is checked before the transaction, so one bad entry fails the batch without writing
// anything.
std::vector<std::int64_t> Journal::StoreAll(const std::vector<JournalEntry>& entries) {
    for (const JournalEntry& e : entries) Validate(e);
    return WithIndexMended([&] {
        auto c = db_->Acquire();
        detail::WriteTransaction tx(*c);
        std::vector<std::int64_t> ids;
        ids.reserve(entries.size());
        for (const JournalEntry& e : entries) ids.push_back(Insert(*c, e));
        tx.commit();
        return ids;
    });
}

// The entry and its journal_pending row commit together, so neither ever exists without the other.
std::int64_t Journal::StorePending(const JournalEntry& entry, const PendingCheck& check) {
    Validate(entry);
    return WithIndexMended([&] {
        auto c = db_->Acquire();
        detail::WriteTransaction tx(*c);
        const std::int64_t id = Insert(*c, entry, EntryState::Pending);
        Statement s = c->prepare(kInsertPending);
        s.bind(1, id).bind(2, check.owner).bind(3, check.data).run();
        tx.commit();
        return id;
    });
}

// The state check and the rewrite share one transaction: when two windows settle the same id, the
// second finds Document and gets false. Unindex reads the old search text before kUpdateSearch
// replaces it; then the new text is indexed under the same rowid.
bool Journal::Settle(std::int64_t id, const JournalEntry& document) {
    Validate(document);
    return WithIndexMended([&] {
        auto c = db_->Acquire();
        detail::WriteTransaction tx(*c);
        const std::optional<EntryState> state = StateOf(*c, id);
        if (!state || *state == EntryState::Document) return false;
        Unindex(*c, id);
        const std::string search = SearchColumn(document);
        {
            Statement s = c->prepare(kUpdateListing);
            BindListing(s, document, EntryState::Document);
            s.bind(16, id).run();
        }
        for (const std::string_view sql : {kUpdateSearch, kInsertIndex}) {
            Statement s = c->prepare(sql);
            s.bind(1, id).bind(2, search).run();
        }
        {
            Statement s = c->prepare(kUpdateBody);
            BindBody(s, id, document);
            s.run();
        }
        {
            Statement s = c->prepare(kDeletePending);
            s.bind(1, id).run();
        }
        MarkSaleReturned(*c, document, EntryState::Document);
        tx.commit();
        return true;
    });
}

// Not wrapped in WithIndexMended: it writes neither the search table nor the index. changes() is
// read before the commit, while it still reports this update.
bool Journal::MarkUndecided(std::int64_t id) {
    auto c = db_->Acquire();
    detail::WriteTransaction tx(*c);
    {
        Statement s = c->prepare(kMarkUndecided);
        s.bind(1, id).run();
    }
    const bool changed = c->changes() > 0;
    tx.commit();
    return changed;
}

// The old text leaves the index first, because an external-content index cannot drop a row on its
// own.
bool Journal::Discard(std::int64_t id) {
    return WithIndexMended([&] {
        auto c = db_->Acquire();
        detail::WriteTransaction tx(*c);
        const std::optional<EntryState> state = StateOf(*c, id);
        if (!state || *state == EntryState::Document) return false;
        Unindex(*c, id);
        Statement s = c->prepare(kDeleteEntry);
        s.bind(1, id).run();
        tx.commit();
        return true;
    });
}

// After the 16 summary columns come request, owner and check_data, at indexes 16..18.
std::vector<PendingEntry> Journal::Unsettled(EntryState state) {
    std::vector<PendingEntry> out;
    auto c = db_->Acquire();
    Statement s = c->prepare(kUnsettled);
    s.bind(1, static_cast<std::int64_t>(state));
    while (s.step()) {
        PendingEntry& e = out.emplace_back();
        ReadSummary(s, e.summary);
        e.request = s.text(kSummaryColumns);
        e.check.owner = s.text(kSummaryColumns + 1);
        e.check.data = s.text(kSummaryColumns + 2);
    }
    return out;
}

// Only documents in state 0 are found, so a pending entry with the same numbers is never returned.
std::optional<std::int64_t> Journal::FindDocument(std::int64_t kkmOfdId, std::int64_t shiftNumber,
                                                  std::int64_t documentNumber) {
    auto c = db_->Acquire();
    Statement s = c->prepare(kFindDocument);
    s.bind(1, kkmOfdId).bind(2, shiftNumber).bind(3, documentNumber);
    if (!s.step()) return std::nullopt;
    return s.int64(0);
}

std::vector<JournalEntry> Journal::ReturnsOf(std::int64_t id) {
    std::vector<JournalEntry> out;
    auto c = db_->Acquire();
    Statement s = c->prepare(kReturnsOf);
    s.bind(1, id);
    while (s.step()) ReadEntry(s, out.emplace_back());
    return out;
}

// Also called by WithIndexMended after the failed write has been rolled back, so the rebuild runs
// in a transaction of its own.
void Journal::RebuildSearchIndex() {
    auto c = db_->Acquire();
    detail::WriteTransaction tx(*c);
    c->exec(schema::RebuildSearchIndex());
    tx.commit();
}

// Throws StoreError when the till table holds no row.
std::string Journal::TillId() {
    auto c = db_->Acquire();
    Statement s = c->prepare("SELECT id FROM till LIMIT 1");
    if (!s.step()) throw StoreError("the database has no till id");
    return s.text(0);
}

std::vector<JournalEntry> Journal::NotSentToShop(int limit) {
    auto c = db_->Acquire();
    Statement s = c->prepare(kNotSent);
    s.bind(1, limit);
    std::vector<JournalEntry> out;
    while (s.step()) ReadEntry(s, out.emplace_back());
    return out;
}

// INSERT OR IGNORE makes acknowledging the same id twice harmless; all the ids commit in one
// transaction.
void Journal::MarkSentToShop(const std::vector<std::int64_t>& ids) {
    auto c = db_->Acquire();
    detail::WriteTransaction tx(*c);
    for (const std::int64_t id : ids) {
        Statement s = c->prepare("INSERT OR IGNORE INTO shop_sent(id) VALUES (?1)");
        s.bind(1, id).run();
    }
    tx.commit();
}

// The same condition as kNotSent, without a limit.
std::int64_t Journal::CountNotSentToShop() {
    auto c = db_->Acquire();
    Statement s = c->prepare(
        "SELECT count(*) FROM journal j WHERE j.state = 0 AND NOT EXISTS "
        "(SELECT 1 FROM shop_sent t WHERE t.id = j.id)");
    return s.step() ? s.int64(0) : 0;
}

std::optional<JournalEntry> Journal::Get(std::int64_t id) {
    auto c = db_->Acquire();
    Statement s = c->prepare(kGet);
    s.bind(1, id);
    if (!s.step()) return std::nullopt;
    JournalEntry e;
    ReadEntry(s, e);
    return e;
}

// An empty set returns nothing, while nullopt means every cash box. The range is half-open: a
// receipt at exactly `to` belongs to the next period.
std::vector<DayReceipt> Journal::Receipts(
    DateTime from, DateTime to, const std::optional<std::vector<std::int64_t>>& cashBoxes) {
    std::vector<DayReceipt> receipts;
    if (cashBoxes && cashBoxes->empty()) return receipts;
    std::string sql =
        "SELECT j.kkm_id, j.operation, j.total, b.request FROM journal j "
        "JOIN journal_body b ON b.id = j.id "
        "WHERE j.kind = ?1 AND j.state = 0 AND j.date_time_ms >= ?2 AND j.date_time_ms < ?3";
    if (cashBoxes) sql += kCashBoxTerm;
    sql += " ORDER BY j.id";
    auto c = db_->Acquire();
    Statement s = c->prepare(sql);
    s.bind(1, static_cast<std::int64_t>(DocumentKind::Receipt));
    s.bind(2, from.ms);
    s.bind(3, to.ms);
    if (cashBoxes) s.bind(4, JsonArray(*cashBoxes));
    while (s.step()) {
        DayReceipt& r = receipts.emplace_back();
        r.kkmId = s.int64(0);
        r.operation = static_cast<TicketOperation>(s.int64(1));
        r.totalUnits = s.int64(2);
        r.request = s.text(3);
    }
    return receipts;
}

// How the way is chosen: empty text gives None, which lists everything. "қы" (2 code points) gives
// Scan. "1500,50" and its variant "1500.50" (7 each) give Index. "1 5" gives Scan, because its
// variant "15" is too short for trigrams.
JournalPage Journal::Page(const JournalFilter& filter, std::int64_t beforeId, int limit) {
    JournalPage page;
    if (limit <= 0) return page;
    if (filter.cashBoxes && filter.cashBoxes->empty()) return page;
    const std::string folded = FoldForSearch(filter.search);
    const std::optional<std::string> variant = NumericVariant(folded);
    SearchWay way = SearchWay::None;
    if (!folded.empty())
        way = CodePoints(folded) >= 3 && (!variant || CodePoints(*variant) >= 3) ? SearchWay::Index
                                                                                 : SearchWay::Scan;
    auto c = db_->Acquire();
    // Clears the page so that a scan after a failed index read starts empty.
    const auto read = [&](SearchWay how) {
        page.items.clear();
        page.hasMore = false;
        Statement s = c->prepare(PageSql(how, filter.cashBoxes.has_value()));
        // A beforeId of 0 or less starts below the largest int64, that is, from the newest
        // document.
        s.bind(1, beforeId > 0 ? beforeId : std::numeric_limits<std::int64_t>::max());
        if (how == SearchWay::Index) {
            // For "1500,50" the query is "1500,50" OR "1500.50", each part in FTS5 phrase quotes.
            std::string query = Phrase(folded);
            if (variant) query += " OR " + Phrase(*variant);
            s.bind(2, query);
        } else if (how == SearchWay::Scan) {
            s.bind(2, folded);
            if (variant) s.bind(3, *variant);
        }
        if (filter.cashBoxes) s.bind(4, JsonArray(*filter.cashBoxes));
        s.bind(5, std::int64_t{limit} + 1);  // one more tells whether another page exists
        while (s.step()) {
            // Row limit + 1 only proves that more exist; it is not added to the page.
            if (static_cast<int>(page.items.size()) == limit) {
                page.hasMore = true;
                break;
            }
            ReadSummary(s, page.items.emplace_back());
        }
    };
    // Only an index read falls back to a scan; any error while scanning is rethrown.
    try {
        read(way);
    } catch (const StoreError& e) {
        if (way != SearchWay::Index || !IsIndexDamage(e)) throw;
        // The documents are all there; only the index cannot find them. Read them instead, and
        // let the caller build the index again off this thread.
        page.indexDamaged = true;
        read(SearchWay::Scan);
    }
    return page;
}

}  // namespace tellary::store
