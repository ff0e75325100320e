#include "store/journal.h"

#include <array>
#include <limits>
#include <stdexcept>

#include "store/amount_text.h"
#include "store/search_text.h"

namespace tellary::store {

namespace {

using detail::Statement;

constexpr std::string_view kInsertListing =
    "INSERT INTO journal(kind, kkm_ofd_id, kkm_name, shift_number, document_number, "
    "fiscal_sign, date_time, date_time_ms, total, operator_name, operation, without_reply, "
    "kkm_id) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13)";
constexpr std::string_view kInsertSearch = "INSERT INTO journal_search(id, search) VALUES (?1, ?2)";
constexpr std::string_view kInsertBody =
    "INSERT INTO journal_body(id, positions, request, reply, client_id, advertising) "
    "VALUES (?1, ?2, ?3, ?4, ?5, ?6)";

// The listing columns, in JournalSummary's order, as ReadSummary() reads them.
#define TELLARY_JOURNAL_COLUMNS                                                               \
    "j.id, j.kind, j.kkm_ofd_id, j.kkm_name, j.shift_number, j.document_number, "             \
    "j.fiscal_sign, j.date_time_ms, j.total, j.operator_name, j.operation, j.without_reply, " \
    "j.kkm_id"
constexpr int kSummaryColumns = 13;

constexpr std::string_view kGet = "SELECT " TELLARY_JOURNAL_COLUMNS
                                  ", b.positions, b.request, b.reply, b.client_id, b.advertising "
                                  "FROM journal j "
                                  "JOIN journal_body b ON b.id = j.id WHERE j.id = ?1";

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

constexpr std::string_view kPageAll =
    "SELECT " TELLARY_JOURNAL_COLUMNS " FROM journal j WHERE j.id < ?1";
constexpr std::string_view kPageScanned =
    "SELECT " TELLARY_JOURNAL_COLUMNS
    " FROM journal_search s JOIN journal j ON j.id = s.id"
    " WHERE s.id < ?1 AND (contains(s.search, ?2) OR contains(s.search, ?3))";
constexpr std::string_view kPageIndexed =
    "SELECT " TELLARY_JOURNAL_COLUMNS
    " FROM journal_fts JOIN journal j ON j.id = journal_fts.rowid"
    " WHERE journal_fts MATCH ?2 AND journal_fts.rowid < ?1";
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

constexpr std::string_view kInsertIndex = "INSERT INTO journal_fts(rowid, search) VALUES (?1, ?2)";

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

std::size_t CodePoints(std::string_view utf8) {
    std::size_t n = 0;
    for (const char c : utf8)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
    return n;
}

// An FTS5 phrase is a string in double quotes, a quote inside it doubled; a phrase of the
// trigram tokenizer matches wherever its text occurs.
std::string Phrase(std::string_view text) {
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + '"';
}

std::string OneLine(std::string_view name) {
    std::string out(name);
    for (char& c : out)
        if (c == '\n' || c == '\r') c = ' ';
    return out;
}

std::string JoinPositions(const std::vector<std::string>& names) {
    std::string out;
    for (const std::string& name : names) {
        if (name.empty()) continue;
        if (!out.empty()) out += '\n';
        out += OneLine(name);
    }
    return out;
}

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

void Validate(const JournalEntry& e) {
    const auto kind = static_cast<int>(e.kind);
    const auto operation = static_cast<int>(e.operation);
    if (kind < 1 || kind > 7) throw std::invalid_argument("unknown document kind");
    if (operation < 0 || operation > 4) throw std::invalid_argument("unknown ticket operation");
    if (e.withoutReply && !e.reply.empty())
        throw std::invalid_argument("a document without reply has a reply body");
}

std::int64_t Insert(detail::Connection& c, const JournalEntry& e) {
    Validate(e);
    const std::string search = SearchColumn(e);
    {
        Statement s = c.prepare(kInsertListing);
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
            .bind(13, e.kkmId);
        s.run();
    }
    const std::int64_t id = c.lastInsertId();
    for (const std::string_view sql : {kInsertSearch, kInsertIndex}) {
        Statement s = c.prepare(sql);
        s.bind(1, id).bind(2, search).run();
    }
    Statement s = c.prepare(kInsertBody);
    s.bind(1, id).bind(2, JoinPositions(e.positionNames)).bindBlob(3, e.request);
    if (e.withoutReply)
        s.bindNull(4);
    else
        s.bindBlob(4, e.reply);
    s.bind(5, e.clientId).bind(6, e.advertisingText);
    s.run();
    return id;
}

void ReadSummary(const Statement& s, JournalSummary& out) {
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

std::int64_t Journal::Store(const JournalEntry& entry) {
    auto c = db_->Acquire();
    detail::WriteTransaction tx(*c);
    const std::int64_t id = Insert(*c, entry);
    tx.commit();
    return id;
}

std::vector<std::int64_t> Journal::StoreAll(const std::vector<JournalEntry>& entries) {
    for (const JournalEntry& e : entries) Validate(e);
    auto c = db_->Acquire();
    detail::WriteTransaction tx(*c);
    std::vector<std::int64_t> ids;
    ids.reserve(entries.size());
    for (const JournalEntry& e : entries) ids.push_back(Insert(*c, e));
    tx.commit();
    return ids;
}

std::optional<JournalEntry> Journal::Get(std::int64_t id) {
    auto c = db_->Acquire();
    Statement s = c->prepare(kGet);
    s.bind(1, id);
    if (!s.step()) return std::nullopt;
    JournalEntry e;
    ReadSummary(s, e);
    e.positionNames = SplitPositions(s.text(kSummaryColumns));
    e.request = s.text(kSummaryColumns + 1);
    e.reply = s.text(kSummaryColumns + 2);
    e.clientId = s.text(kSummaryColumns + 3);
    e.advertisingText = s.text(kSummaryColumns + 4);
    return e;
}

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
    Statement s = c->prepare(PageSql(way, filter.cashBoxes.has_value()));
    s.bind(1, beforeId > 0 ? beforeId : std::numeric_limits<std::int64_t>::max());
    if (way == SearchWay::Index) {
        std::string query = Phrase(folded);
        if (variant) query += " OR " + Phrase(*variant);
        s.bind(2, query);
    } else if (way == SearchWay::Scan) {
        s.bind(2, folded);
        if (variant) s.bind(3, *variant);
    }
    if (filter.cashBoxes) s.bind(4, JsonArray(*filter.cashBoxes));
    s.bind(5, std::int64_t{limit} + 1);  // one more tells whether another page exists
    while (s.step()) {
        if (static_cast<int>(page.items.size()) == limit) {
            page.hasMore = true;
            break;
        }
        ReadSummary(s, page.items.emplace_back());
    }
    return page;
}

}  // namespace tellary::store
