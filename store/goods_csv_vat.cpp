// The VAT column of an imported file on the day of the import: a file kept from before 2026
// carries "12", which a sale can no longer carry.

#include <algorithm>

#include "core/vat_rates.h"
#include "store/goods_csv.h"

namespace tellary::store {

namespace {

// The standard rate of days before `day` that is no longer in force.
bool FormerStandardRate(int rate, vat::Day day) {
    const auto table = vat::RateTable();
    return std::any_of(table.begin(), table.end(), [&](const vat::RateRow& row) {
        return row.percent == rate && row.kind == vat::RateKind::Standard &&
               row.until != vat::Day{} && row.until < day;
    });
}

}  // namespace

void TakeRatesOfDay(GoodsCsv& csv, vat::Day day) {
    std::vector<CsvRow> kept;
    kept.reserve(csv.rows.size());
    for (CsvRow& row : csv.rows) {
        int& rate = row.good.vat;
        if (vat::InForce(rate, day)) {
            kept.push_back(std::move(row));
        } else if (FormerStandardRate(rate, day)) {
            rate = vat::StandardRate(day);
            ++csv.vatToStandard;
            kept.push_back(std::move(row));
        } else {
            csv.skipped.push_back({row.line, CsvRowProblem::BadVat});
        }
    }
    csv.rows = std::move(kept);
    std::stable_sort(csv.skipped.begin(), csv.skipped.end(),
                     [](const SkippedRow& a, const SkippedRow& b) { return a.line < b.line; });
}

}  // namespace tellary::store
