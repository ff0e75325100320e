/*
 * Keeps the goods catalog in the goods table and checks each good before writing it. Every
 * GoodsCatalog method takes a connection from LocalDatabase::Acquire, and writes run inside a
 * detail::WriteTransaction committed only on success. Add, Update and ImportByBarcode pass goods
 * through CheckGood and then Normalized, which trims name and barcode. BindGood derives name_key
 * and the search column from the name, so ordering and search follow the stored name. ReadGood is
 * the one reader of rows and matches the column list shared by every SELECT.
 */
#include "store/goods.h"

#include <sqlite3.h>

#include <algorithm>
#include <stdexcept>

#include "core/reference_tables.h"
#include "store/search_text.h"

namespace tellary::store {

namespace {

using detail::Connection;
using detail::Statement;

// One column list for every SELECT keeps the positions ReadGood reads, 0 to 8, in step with the
// queries.
#define TELLARY_GOODS_COLUMNS \
    "id, barcode, name, price, section, unit_code, vat, product_id, marking"

constexpr std::string_view kInsert =
    "INSERT INTO goods(barcode, name, price, section, unit_code, vat, product_id, marking, "
    "name_key, search) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10)";
// The same insert with an explicit id in ?11, used by ReplaceAll to store goods under the ids the
// caller gives.
constexpr std::string_view kInsertWithId =
    "INSERT INTO goods(barcode, name, price, section, unit_code, vat, product_id, marking, "
    "name_key, search, id) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11)";
constexpr std::string_view kUpdate =
    "UPDATE goods SET barcode = ?1, name = ?2, price = ?3, section = ?4, unit_code = ?5, "
    "vat = ?6, product_id = ?7, marking = ?8, name_key = ?9, search = ?10 WHERE id = ?11";
constexpr std::string_view kDelete = "DELETE FROM goods WHERE id = ?1";
constexpr std::string_view kGet = "SELECT " TELLARY_GOODS_COLUMNS " FROM goods WHERE id = ?1";
constexpr std::string_view kByBarcode =
    "SELECT " TELLARY_GOODS_COLUMNS " FROM goods WHERE barcode = ?1";
// Ordering by name_key and then id gives each good a fixed place, so LIMIT and OFFSET pages
// neither repeat nor skip rows while the table is unchanged.
constexpr std::string_view kSearch = "SELECT " TELLARY_GOODS_COLUMNS
                                     " FROM goods WHERE contains(search, ?1) "
                                     "ORDER BY name_key, id LIMIT ?2 OFFSET ?3";
constexpr std::string_view kFirst =
    "SELECT " TELLARY_GOODS_COLUMNS " FROM goods ORDER BY name_key, id LIMIT ?1 OFFSET ?2";
constexpr std::string_view kAll =
    "SELECT " TELLARY_GOODS_COLUMNS " FROM goods ORDER BY name_key, id";
constexpr std::string_view kCount = "SELECT count(*) FROM goods";
#undef TELLARY_GOODS_COLUMNS

bool IsBlankByte(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

constexpr std::string_view kNoBreakSpace = "\xC2\xA0";

// A scanner ends its code with a line break; a form field or a spreadsheet may carry a stray
// space, a no-break one included.
std::string Trimmed(std::string_view text) {
    // Each end is stripped of ASCII blanks and no-break spaces in any mix. A scanned 123 followed
    // by a line break, or a field starting with a space and a no-break space, becomes 123; blanks
    // inside are kept.
    for (;;) {
        if (!text.empty() && IsBlankByte(text.front()))
            text.remove_prefix(1);
        else if (text.substr(0, 2) == kNoBreakSpace)
            text.remove_prefix(2);
        else
            break;
    }
    for (;;) {
        if (!text.empty() && IsBlankByte(text.back()))
            text.remove_suffix(1);
        else if (text.size() >= 2 && text.substr(text.size() - 2) == kNoBreakSpace)
            text.remove_suffix(2);
        else
            break;
    }
    return std::string(text);
}

// Only barcode and name are normalized; the other fields are stored exactly as CheckGood accepted
// them.
Good Normalized(const Good& good) {
    Good g = good;
    g.barcode = NormalizeBarcode(g.barcode);
    g.name = Trimmed(g.name);
    return g;
}

Good ReadGood(const Statement& s) {
    Good g;
    g.id = s.int64(0);
    g.barcode = s.text(1);  // NULL reads as empty
    g.name = s.text(2);
    g.priceUnits = s.int64(3);
    g.section = static_cast<int>(s.int64(4));
    g.unitCode = s.text(5);
    // A NULL vat reads back as vat::kNone, the inverse of what BindGood stores, so a good without
    // a rate survives a write and a read.
    g.vat = s.isNull(6) ? vat::kNone : static_cast<int>(s.int64(6));
    g.productId = s.text(7);
    g.markingRequired = s.int64(8) != 0;
    return g;
}

// Binds ?1..?10 of kInsert and kUpdate.
void BindGood(Statement& s, const Good& g) {
    if (g.barcode.empty())
        s.bindNull(1);  // NULLs are not equal to each other, so UNIQUE allows many
    else
        s.bind(1, g.barcode);
    if (g.vat == vat::kNone)
        s.bindNull(6);
    else
        s.bind(6, g.vat);
    // name_key orders the rows. The search text joins the folded name and the folded barcode with
    // a line break, so one column serves both.
    s.bind(2, g.name)
        .bind(3, g.priceUnits)
        .bind(4, g.section)
        .bind(5, g.unitCode)
        .bind(7, g.productId)
        .bind(8, g.markingRequired)
        .bind(9, NameOrderKey(g.name))
        .bind(10, FoldForSearch(g.name) + "\n" + FoldForSearch(g.barcode));
}

// The extended code is compared, so only a UNIQUE failure counts as a duplicate; NOT NULL, CHECK
// and other errors are rethrown by the callers.
bool IsDuplicate(const StoreError& e) { return e.sqliteCode() == SQLITE_CONSTRAINT_UNIQUE; }

std::int64_t InsertGood(Connection& c, const Good& g) {
    Statement s = c.prepare(kInsert);
    BindGood(s, g);
    s.run();
    return c.lastInsertId();
}

// false when no good has g.id.
bool UpdateGood(Connection& c, const Good& g) {
    Statement s = c.prepare(kUpdate);
    BindGood(s, g);
    s.bind(11, g.id);
    s.run();
    // changes() counts the rows the UPDATE matched, so 0 means no good has that id.
    return c.changes() > 0;
}

std::optional<Good> FindBarcode(Connection& c, const std::string& barcode) {
    Statement s = c.prepare(kByBarcode);
    s.bind(1, barcode);
    if (!s.step()) return std::nullopt;
    return ReadGood(s);
}

std::vector<Good> ReadAll(Statement& s) {
    std::vector<Good> out;
    while (s.step()) out.push_back(ReadGood(s));
    return out;
}

}  // namespace

// Barcodes are only trimmed, never altered inside, so leading zeros and letters are kept as typed.
std::string NormalizeBarcode(std::string_view barcode) { return Trimmed(barcode); }

GoodProblem CheckGood(const Good& good) {
    // The name is checked after trimming, so a name of blanks alone is refused as empty.
    if (Trimmed(good.name).empty()) return GoodProblem::EmptyName;
    if (good.priceUnits < 0) return GoodProblem::NegativePrice;
    // Sections run from 1 through 32; 0 and 33 both fail.
    if (good.section < 1 || good.section > 32) return GoodProblem::SectionOutOfRange;
    if (GetMeasureNameByCode(good.unitCode).empty()) return GoodProblem::UnknownUnit;
    if (good.vat != vat::kNone && !vat::IsKnownRate(good.vat)) return GoodProblem::UnknownVat;
    return GoodProblem::None;
}

GoodsCatalog::GoodsCatalog(std::shared_ptr<LocalDatabase> database) : db_(std::move(database)) {
    if (!db_) throw std::invalid_argument("GoodsCatalog needs an open database");
}

GoodWrite GoodsCatalog::Add(const Good& good) {
    GoodWrite result;
    result.problem = CheckGood(good);
    if (!result.ok()) return result;
    auto c = db_->Acquire();
    detail::WriteTransaction tx(*c);
    try {
        // The good is checked as given but stored normalized, with name_key and search derived by
        // BindGood.
        result.id = InsertGood(*c, Normalized(good));
    } catch (const StoreError& e) {
        if (!IsDuplicate(e)) throw;
        // A duplicate barcode returns id 0 before commit.
        return {0, GoodProblem::DuplicateBarcode};
    }
    tx.commit();
    return result;
}

GoodProblem GoodsCatalog::Update(const Good& good) {
    if (const GoodProblem p = CheckGood(good); p != GoodProblem::None) return p;
    auto c = db_->Acquire();
    detail::WriteTransaction tx(*c);
    try {
        // Both NotFound and DuplicateBarcode return before tx.commit().
        if (!UpdateGood(*c, Normalized(good))) return GoodProblem::NotFound;
    } catch (const StoreError& e) {
        if (!IsDuplicate(e)) throw;
        return GoodProblem::DuplicateBarcode;
    }
    tx.commit();
    return GoodProblem::None;
}

bool GoodsCatalog::Delete(std::int64_t id) {
    auto c = db_->Acquire();
    detail::WriteTransaction tx(*c);
    {
        Statement s = c->prepare(kDelete);
        s.bind(1, id).run();
    }
    const bool deleted = c->changes() > 0;
    tx.commit();
    return deleted;
}

std::optional<Good> GoodsCatalog::Get(std::int64_t id) {
    auto c = db_->Acquire();
    Statement s = c->prepare(kGet);
    s.bind(1, id);
    if (!s.step()) return std::nullopt;
    return ReadGood(s);
}

std::optional<Good> GoodsCatalog::FindByBarcode(std::string_view barcode) {
    const std::string code = NormalizeBarcode(barcode);
    if (code.empty()) return std::nullopt;
    auto c = db_->Acquire();
    return FindBarcode(*c, code);
}

std::vector<Good> GoodsCatalog::Search(std::string_view text, int limit, int offset) {
    // A non-positive limit returns nothing without touching the database, and a negative offset is
    // read as 0.
    if (limit <= 0) return {};
    offset = std::max(offset, 0);
    const std::string folded = FoldForSearch(text);
    auto c = db_->Acquire();
    // A query that folds to nothing lists the first goods in name order instead of searching.
    if (folded.empty()) {
        Statement s = c->prepare(kFirst);
        s.bind(1, limit).bind(2, offset);
        return ReadAll(s);
    }
    Statement s = c->prepare(kSearch);
    s.bind(1, folded).bind(2, limit).bind(3, offset);
    return ReadAll(s);
}

std::int64_t GoodsCatalog::Count() {
    auto c = db_->Acquire();
    Statement s = c->prepare(kCount);
    return s.step() ? s.int64(0) : 0;
}

std::vector<Good> GoodsCatalog::All() {
    auto c = db_->Acquire();
    Statement s = c->prepare(kAll);
    return ReadAll(s);
}

void GoodsCatalog::ReplaceAll(const std::vector<Good>& goods) {
    auto c = db_->Acquire();
    detail::WriteTransaction tx(*c);
    // The delete and every insert share one transaction and one commit. Goods are bound exactly as
    // given, including their ids.
    c->exec("DELETE FROM goods");
    for (const Good& g : goods) {
        Statement s = c->prepare(kInsertWithId);
        BindGood(s, g);
        s.bind(11, g.id).run();
    }
    tx.commit();
}

ImportCounts GoodsCatalog::ImportByBarcode(const std::vector<Good>& goods,
                                           const GoodFields& carried) {
    // Every good is checked before any write, so one invalid good throws std::invalid_argument and
    // nothing is imported.
    for (const Good& g : goods)
        if (CheckGood(g) != GoodProblem::None)
            throw std::invalid_argument("an imported good fails CheckGood: " + g.name);
    ImportCounts counts;
    auto c = db_->Acquire();
    // Each batch of kImportBatch goods is its own transaction. A failure loses only the current
    // batch, and earlier batches stay committed.
    for (std::size_t start = 0; start < goods.size(); start += kImportBatch) {
        const std::size_t end = std::min(goods.size(), start + kImportBatch);
        ImportCounts batch;
        try {
            detail::WriteTransaction tx(*c);
            for (std::size_t i = start; i < end; ++i) {
                const Good g = Normalized(goods[i]);
                std::optional<Good> stored;
                // A good without a barcode cannot be matched, so it is always added as a new row.
                if (!g.barcode.empty()) stored = FindBarcode(*c, g.barcode);
                // A barcode repeated in the input is inserted at its first occurrence and found at
                // the next, counting one added and one updated.
                if (!stored) {
                    InsertGood(*c, g);
                    ++batch.added;
                    continue;
                }
                // The stored row keeps its id and barcode. Name and price always come from the
                // import; the other fields are taken only where the matching flag in `carried` is
                // set.
                Good merged = *stored;
                merged.name = g.name;
                merged.priceUnits = g.priceUnits;
                if (carried.section) merged.section = g.section;
                if (carried.unit) merged.unitCode = g.unitCode;
                if (carried.vat) merged.vat = g.vat;
                if (carried.productId) merged.productId = g.productId;
                if (carried.marking) merged.markingRequired = g.markingRequired;
                UpdateGood(*c, merged);
                ++batch.updated;
            }
            tx.commit();
        } catch (const StoreError& e) {
            // A failure in the first batch has committed nothing, so the StoreError leaves as it
            // is. Later, ImportInterrupted carries only the committed batches' counts, since
            // `batch` is never added in: a failure in the third batch reports the totals of the
            // first two.
            if (start == 0) throw;
            throw ImportInterrupted(e, counts);
        }
        counts.added += batch.added;
        counts.updated += batch.updated;
    }
    return counts;
}

}  // namespace tellary::store
