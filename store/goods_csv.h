#pragma once
// The goods catalog as a spreadsheet file (CSV), in and out.
//
// Import, on a worker thread (10,000 rows take a fraction of a second):
//
//   GoodsCsv csv = ReadGoodsCsvFile(path);
//   if (csv.problem != CsvFileProblem::None) ...refuse the file (csv.problemDetail names the
//   column) GoodsImport r = ImportGoods(goods, csv);   // in batches of a few thousand rows
//   ...the window says "Загружено <r.added + r.updated>, пропущено <r.skipped.size()>: строки
//      <r.skipped[i].line>..."
//
// The file comes from outside and is read as untrusted: only a regular file of at most
// kMaxCsvBytes, no NUL anywhere (a binary or UTF-16 file), no control character in a cell (line
// breaks inside a quoted cell aside), no cell longer than kMaxCsvFieldBytes.
//
// The file: UTF-8 with or without BOM; ";" or "," between fields, told from the header row;
// CR LF or LF line ends (a last line without one too); fields quoted as RFC 4180 says ("" for a
// quote; separators and line breaks inside quotes). The header row names the columns in any
// order, case ignored: barcode, name, price, section, unit, vat, product_id and marking; name
// and price are required, other names are ignored. A cell:
//   barcode     any text; a number a spreadsheet turned into "4.6E+12" is refused
//   name        required
//   price       "1500", "1500.5", "1 500,50": "." or "," before at most four decimals, blanks
//               between thousands; never negative
//   section     1..32, empty = 1
//   unit        a code of MeasureUnits(), empty = "796" (штука); a code whose leading zeros a
//               spreadsheet dropped ("6" for "006") is read as that code
//   vat         a rate: "16", "16%" or "16 %"; "0" for 0 %; empty for no VAT. What a rate means is
//               decided for the import's day (TakeRatesOfDay): a rate no longer in force is
//               refused, but for the standard rate of earlier days ("12"), which is read as the
//               standard rate of the day (16 % from 2026) and counted
//   product_id  any text
//   marking     1/0, yes/no, да/нет (case ignored), empty = no
// Blanks around every cell are ignored; rows that are empty (or hold only separators) too. A
// text cell that a spreadsheet would run as a formula is written with a leading "'" (below);
// reading drops that one "'" again.
// Rows that break these rules are skipped and reported by the file's line number of their
// first line (the header is line 1), as is a barcode that an earlier row of the file already
// has.
//
// Export writes what import reads: BOM, ";", CR LF, every column, prices with "." and two
// decimals (more when the price has them). Text that begins with "=", "+", "-", "@", a tab or a
// CR (after any "'"s) gets one more "'" in front, so that a spreadsheet shows it as text instead
// of running it. Import of an export gives the same catalog.

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "store/goods.h"

namespace tellary::store {

inline constexpr std::size_t kMaxCsvBytes = 100u << 20;  // 100 MB: some million goods
inline constexpr std::size_t kMaxCsvFieldBytes = 1000;

enum class CsvFileProblem {
    None,
    CannotRead,      // the file could not be read (problemDetail: the system's reason)
    NotRegularFile,  // a folder, a pipe, a device: never read
    TooLarge,        // more than kMaxCsvBytes
    Binary,          // holds NUL bytes: not a text file (or not UTF-8 but UTF-16)
    NotUtf8,         // not UTF-8: a spreadsheet saved it in another encoding
    NoHeader,        // empty, or nothing but blank lines
    MissingColumn,   // problemDetail: "name" or "price"
    RepeatedColumn,  // problemDetail: the column named twice
};

enum class CsvRowProblem {
    Malformed,  // a quote left open, or text after a closing quote
    EmptyName,
    BadPrice,
    BadSection,
    BadUnit,
    BadVat,
    BadMarking,
    BadBarcode,        // a spreadsheet's number form ("4.6E+12")
    RepeatedBarcode,   // an earlier row of the file has this barcode
    ControlCharacter,  // a cell holds a control character (a tab, an escape...)
    FieldTooLong,      // a cell longer than kMaxCsvFieldBytes
};

struct CsvRow {
    int line = 0;  // the line its first field starts on
    Good good = {};
};

struct SkippedRow {
    int line = 0;
    CsvRowProblem problem = CsvRowProblem::Malformed;
    bool operator==(const SkippedRow&) const = default;
};

struct GoodsCsv {
    CsvFileProblem problem = CsvFileProblem::None;
    std::string problemDetail = {};
    char separator = ';';
    GoodFields columns = {};  // optional columns the header has
    std::vector<CsvRow> rows = {};
    std::vector<SkippedRow> skipped = {};  // in line order
    int vatToStandard = 0;                 // rows whose "12" TakeRatesOfDay read as 16 %
};

GoodsCsv ReadGoodsCsv(std::string_view bytes);
// Gives the rows' VAT rates the meaning they have on `day` (see the vat column above): rows of a
// former standard rate get the standard rate of `day` and are counted in vatToStandard; rows of
// another rate not in force on `day` move to the skipped ones (BadVat).
void TakeRatesOfDay(GoodsCsv& csv, vat::Day day);
GoodsCsv ReadGoodsCsvFile(const std::filesystem::path& file);

struct GoodsImport {
    int added = 0;
    int updated = 0;
    std::vector<SkippedRow> skipped = {};
    int vatToStandard = 0;  // of the rows imported, those whose former standard rate became 16 %
    // Not empty: the catalog stopped taking rows part of the way (what it said); `added` and
    // `updated` count the rows it took, the rest of the file is not in the catalog.
    std::string interruption = {};
};

// Adds and updates the catalog by barcode with the rows of a file read without a problem, in
// batches (GoodsCatalog::ImportByBarcode): a good whose barcode is in the catalog gets the
// file's name and price and every optional column the file has, keeping the others; rows
// without a barcode are always added. Throws std::invalid_argument for a file with a problem,
// StoreError when the first batch cannot be written (nothing is imported then); a later batch
// that fails ends the import with `interruption` set.
GoodsImport ImportGoods(GoodsCatalog& catalog, const GoodsCsv& csv);

// The file's bytes for these goods, in their order.
std::string WriteGoodsCsv(const std::vector<Good>& goods);
// Writes the whole catalog (ordered by name) to `file` through a temporary file created anew
// (never one that was there: O_EXCL) beside it and a rename, so a failure never leaves half a
// file; returns how many goods it wrote. Throws std::system_error.
std::size_t ExportGoodsCsvFile(GoodsCatalog& catalog, const std::filesystem::path& file);

}  // namespace tellary::store
