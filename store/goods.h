#pragma once
// The goods catalog: what the ticket page offers by name and what the barcode scanner finds.
//
//   GoodsCatalog goods(db);
//   GoodWrite w = goods.Add(good);              // w.id, or w.problem (DuplicateBarcode, ...)
//   if (auto g = goods.FindByBarcode(scanned))  // exact; blanks around the scan are ignored
//   auto hits = goods.Search(typed, 50);        // name or barcode, case ignored, by name
//
// Every edit is committed to disk before the call returns (a few ms: keep writes off the
// window's thread when it can). With 10,000 goods FindByBarcode takes microseconds and Search
// at most a few milliseconds, so the window's thread may call them directly; bulk writes
// (ImportByBarcode, store/goods_csv.h) belong on a worker. Every call may throw StoreError; see
// store/local_database.h for threads and durability.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/vat_rates.h"
#include "store/local_database.h"

namespace tellary::store {

inline constexpr std::string_view kDefaultUnitCode = "796";  // штука

struct Good {
    std::int64_t id = 0;  // given by Add(); 0 for a good not stored yet
    // Unique among goods that have one; empty for goods sold without a scan (any number of
    // them). Stored without blanks around it.
    std::string barcode = {};
    std::string name = {};        // required; stored without blanks around it
    std::int64_t priceUnits = 0;  // 1/10000 tenge, never negative
    int section = 1;              // 1..32
    // A code of MeasureUnits() (core/reference_tables.h): text of digits, leading zeros count.
    std::string unitCode = std::string(kDefaultUnitCode);
    // The VAT rate in percent (0 for 0 %, 12 for goods kept from before 2026), or vat::kNone.
    // What a sale carries is the rate in force on its day (vat::RateOnDay).
    int vat = vat::kNone;
    std::string productId = {};  // the national catalog's id of the product; may be empty
    bool markingRequired = false;

    bool operator==(const Good&) const = default;
};

enum class GoodProblem {
    None,
    EmptyName,
    NegativePrice,
    SectionOutOfRange,
    UnknownUnit,
    UnknownVat,
    DuplicateBarcode,  // another good has this barcode
    NotFound,          // Update of an id that is not (or no longer) in the catalog
};

// A barcode as the catalog keeps and compares it: without the blanks a scanner or a spreadsheet
// puts around it (spaces, tabs, line breaks, no-break spaces). Every comparison of barcodes,
// the file's own duplicates included, goes through this one function.
std::string NormalizeBarcode(std::string_view barcode);

// What Add and Update refuse, found without the database (DuplicateBarcode and NotFound aside):
// a page can check a form before saving.
GoodProblem CheckGood(const Good& good);

struct GoodWrite {
    std::int64_t id = 0;
    GoodProblem problem = GoodProblem::None;
    bool ok() const { return problem == GoodProblem::None; }
};

// Fields of a good that an import carries besides barcode, name and price (always carried).
// A good updated by an import keeps its stored value of every field not carried.
struct GoodFields {
    bool section = true;
    bool unit = true;
    bool vat = true;
    bool productId = true;
    bool marking = true;
};

struct ImportCounts {
    int added = 0;
    int updated = 0;
};

// An import that failed part of the way: the batches before `done` are in the catalog.
class ImportInterrupted : public StoreError {
public:
    ImportInterrupted(const StoreError& cause, ImportCounts done)
        : StoreError(cause.what(), cause.sqliteCode()), done_(done) {}
    const ImportCounts& done() const { return done_; }

private:
    ImportCounts done_;
};

class GoodsCatalog {
public:
    explicit GoodsCatalog(std::shared_ptr<LocalDatabase> database);

    GoodWrite Add(const Good& good);       // the good's id is ignored
    GoodProblem Update(const Good& good);  // by good.id
    bool Delete(std::int64_t id);          // false when there was no such good

    std::optional<Good> Get(std::int64_t id);
    // Exact match of the whole barcode (blanks around `barcode` ignored); nullopt for empty.
    std::optional<Good> FindByBarcode(std::string_view barcode);
    // Goods whose name or barcode contains `text`, case ignored (Kazakh letters included, see
    // store/search_text.h), ordered by name; an empty text lists from the start of All().
    // `offset` skips that many of them: a list that grows as it is scrolled reads its next page.
    std::vector<Good> Search(std::string_view text, int limit, int offset = 0);
    std::int64_t Count();
    // Every good, ordered by name in the Kazakh alphabet's order (NameOrderKey), case ignored.
    std::vector<Good> All();

    // A good whose barcode is already in the catalog is updated (name, price and the fields
    // carried), every other good is added (goods without a barcode always are). Every good must
    // pass CheckGood (std::invalid_argument otherwise, before anything is written). A barcode
    // repeated in `goods` updates the good its first occurrence made.
    //
    // Written in transactions of kImportBatch goods, so that a document the journal stores
    // meanwhile waits for one batch (a moment), not for the whole file. A failed batch throws
    // ImportInterrupted with what the batches before it wrote; the failed batch wrote nothing.
    static constexpr std::size_t kImportBatch = 2000;
    ImportCounts ImportByBarcode(const std::vector<Good>& goods, const GoodFields& carried);

    // Makes the catalog `goods`, ids included, in one transaction: the till's copy of the shop
    // database's catalog, which it scans from whether the server answers or not.
    void ReplaceAll(const std::vector<Good>& goods);

private:
    std::shared_ptr<LocalDatabase> db_;
};

}  // namespace tellary::store
