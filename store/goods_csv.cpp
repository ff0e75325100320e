/*
 * Reads and writes the goods catalog as CSV text. ReadGoodsCsvFile opens the path, refuses
 * anything that is not a regular file within kMaxCsvBytes, and hands the bytes to ReadGoodsCsv.
 * ReadGoodsCsv checks size, NUL bytes and UTF-8, chooses ";" or "," from the header row, then runs
 * RecordReader over the whole text and sorts each record into `rows` or `skipped` by ReadRow and a
 * set of barcodes already seen. ImportGoods passes the rows to GoodsCatalog::ImportByBarcode.
 * WriteGoodsCsv produces the reverse format, and ExportGoodsCsvFile writes it through a temporary
 * file, fsync and rename.
 */
#include "store/goods_csv.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <optional>
#include <set>
#include <stdexcept>
#include <system_error>

#include "core/reference_tables.h"
#include "core/utf8.h"
#include "store/amount_text.h"
#include "store/search_text.h"

namespace tellary::store {

namespace {

// Each value indexes both kColumnNames and Header::index, and kColumns is their count, so a new
// column needs its name at the same position; export writes the columns in this order.
enum Column { kBarcode, kName, kPrice, kSection, kUnit, kVat, kProductId, kMarking, kColumns };

// Header cells are matched against these after ASCII lowercasing and trimming, so "Name" or "
// PRICE " match too.
constexpr std::array<std::string_view, kColumns> kColumnNames = {
    "barcode", "name", "price", "section", "unit", "vat", "product_id", "marking"};

// The UTF-8 byte order mark: dropped before reading and written first on export.
constexpr std::string_view kBom = "\xEF\xBB\xBF";

// One CSV record. `line` is the physical line it starts on; `fields` hold the raw text, so
// unquoted fields still carry their blanks until Trim; `malformed` marks an open quote or text
// after a closing quote.
struct Record {
    int line = 0;
    std::vector<std::string> fields;
    bool malformed = false;
};

// Only space and tab; the no-break space is two bytes in UTF-8 and is handled by Trim.
bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Strips any mix of spaces, tabs and no-break spaces from both ends, e.g. " \xC2\xA0 12\t" gives
// "12". Line breaks are kept.
std::string_view Trim(std::string_view s) {
    constexpr std::string_view kNbsp = "\xC2\xA0";
    for (;;) {
        if (!s.empty() && IsBlank(s.front())) {
            s.remove_prefix(1);
        } else if (s.substr(0, 2) == kNbsp) {
            s.remove_prefix(2);
        } else {
            break;
        }
    }
    for (;;) {
        if (!s.empty() && IsBlank(s.back())) {
            s.remove_suffix(1);
        } else if (s.size() >= 2 && s.substr(s.size() - 2) == kNbsp) {
            s.remove_suffix(2);
        } else {
            break;
        }
    }
    return s;
}

// Reads RFC 4180 records one by one, counting physical lines (CR LF, LF or a lone CR each end
// one) so that a row is reported by the line it starts on.
class RecordReader {
public:
    // Keeps a view of `text`, which must outlive the reader.
    RecordReader(std::string_view text, char separator) : text_(text), sep_(separator) {}

    bool Next(Record& r) {
        if (pos_ >= text_.size()) return false;
        r.line = line_;
        r.fields.clear();
        r.malformed = false;
        // Kept so that a malformed record can be rescanned from its beginning.
        const std::size_t start = pos_;
        for (;;) {
            std::string field;
            if (!ReadField(field, r)) {
                // A quote left open would swallow the rest of the file: report its row and go on
                // with the line after the one it started on.
                r.malformed = true;
                // Rewinds to the record's start and restores the line count ReadField raised
                // inside the quote, then skips only to the end of that first line. Fields read so
                // far stay in `r`, but ReadRow refuses the record for `malformed`.
                pos_ = start;
                line_ = r.line;
                while (pos_ < text_.size() && text_[pos_] != '\n' && text_[pos_] != '\r') ++pos_;
                EndLine();
                return true;
            }
            r.fields.push_back(std::move(field));
            // A last line without a line break ends its record here.
            if (pos_ >= text_.size()) return true;
            if (text_[pos_] == sep_) {
                ++pos_;
                continue;
            }
            // ReadField stops only at a separator, a line break or the end, so this is a line
            // break.
            EndLine();
            return true;
        }
    }

private:
    // Requires pos_ < text_.size().
    bool AtLineEnd() const { return text_[pos_] == '\n' || text_[pos_] == '\r'; }

    // Consumes one line break, counting CR LF as one, and does nothing at the end of the text.
    void EndLine() {
        if (pos_ >= text_.size()) return;
        if (text_[pos_] == '\r' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '\n') ++pos_;
        ++pos_;
        ++line_;
    }

    // false for a quote that is never closed.
    bool ReadField(std::string& field, Record& r) {
        std::size_t p = pos_;
        while (p < text_.size() && IsBlank(text_[p])) ++p;
        if (p >= text_.size() || text_[p] != '"') {
            const std::size_t end = text_.find_first_of(std::string{sep_, '\r', '\n'}, pos_);
            field.assign(text_.substr(pos_, end - pos_));
            // No stop character left: the field runs to the end of the text.
            pos_ = end == std::string_view::npos ? text_.size() : end;
            return true;
        }
        pos_ = p + 1;
        for (;;) {
            if (pos_ >= text_.size()) return false;
            const char c = text_[pos_];
            if (c == '"') {
                if (pos_ + 1 < text_.size() && text_[pos_ + 1] == '"') {
                    field += '"';
                    pos_ += 2;
                    continue;
                }
                ++pos_;
                break;
            }
            // A CR followed by LF is not counted; the LF counts that break once.
            if (c == '\n' || (c == '\r' && (pos_ + 1 >= text_.size() || text_[pos_ + 1] != '\n')))
                ++line_;
            field += c;
            ++pos_;
        }
        while (pos_ < text_.size() && IsBlank(text_[pos_])) ++pos_;
        if (pos_ < text_.size() && text_[pos_] != sep_ && !AtLineEnd()) {
            r.malformed = true;  // text after the closing quote
            while (pos_ < text_.size() && text_[pos_] != sep_ && !AtLineEnd()) ++pos_;
        }
        return true;
    }

    std::string_view text_;
    char sep_;
    std::size_t pos_ = 0;
    int line_ = 1;
};

// True for a record whose every field trims to nothing, such as ";;" or an empty line; a malformed
// record is never blank, so it gets reported.
bool IsBlankRecord(const Record& r) {
    if (r.malformed) return false;
    for (const std::string& f : r.fields)
        if (!Trim(f).empty()) return false;
    return true;
}

// A U+FFFD result that consumed a single byte is taken as a byte that does not decode; a U+FFFD
// written in the file spans three bytes and is accepted.
bool IsUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t start = i;
        if (DecodeUtf8(text, i) == 0xFFFD && i - start == 1) return false;
    }
    return true;
}

// Lowers ASCII letters only; the column names are ASCII, so other bytes pass unchanged and never
// match.
std::string AsciiLower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

struct Header {
    std::array<int, kColumns> index{};  // field index per column, -1 when absent
    // The first column name met twice; empty when none repeats.
    std::string repeated;
};

// The first occurrence of a name keeps its slot: "Name;price;NAME" gives name at 0, price at 1 and
// repeated "name". Unknown names are ignored.
Header ReadHeader(const Record& r) {
    Header h;
    h.index.fill(-1);
    for (std::size_t i = 0; i < r.fields.size(); ++i) {
        const std::string name = AsciiLower(Trim(r.fields[i]));
        for (int c = 0; c < kColumns; ++c) {
            if (name != kColumnNames[static_cast<std::size_t>(c)]) continue;
            int& slot = h.index[static_cast<std::size_t>(c)];
            if (slot >= 0 && h.repeated.empty()) h.repeated = name;
            if (slot < 0) slot = static_cast<int>(i);
        }
    }
    return h;
}

bool HasRequired(const Header& h) { return h.index[kName] >= 0 && h.index[kPrice] >= 0; }

// One or two digits in 1..32, empty meaning 1: "05" is 5, while "0", "33", "+1" and "1.0" are
// refused.
std::optional<int> ParseSection(std::string_view s) {
    if (s.empty()) return 1;
    if (s.size() > 2) return std::nullopt;
    int v = 0;
    for (const char c : s) {
        if (c < '0' || c > '9') return std::nullopt;
        v = v * 10 + (c - '0');
    }
    if (v < 1 || v > 32) return std::nullopt;
    return v;
}

// The code as written is tried first; only a one- or two-digit text that is no code is padded to
// three digits, so "6" becomes "006" if that is a code.
std::optional<std::string> ParseUnit(std::string_view s) {
    if (s.empty()) return std::string(kDefaultUnitCode);
    if (!GetMeasureNameByCode(s).empty()) return std::string(s);
    // A spreadsheet reads "006" as the number 6 and writes it back so.
    if (s.size() < 3 && s.find_first_not_of("0123456789") == std::string_view::npos) {
        const std::string padded = std::string(3 - s.size(), '0') + std::string(s);
        if (!GetMeasureNameByCode(padded).empty()) return padded;
    }
    return std::nullopt;
}

// "16", "16%", "16 %": a rate of the table, whatever its days (TakeRatesOfDay decides what it
// means on the import's day); empty: no VAT.
std::optional<int> ParseVat(std::string_view s) {
    // Blanks anywhere are removed, so "16 %" and even "1 6" read as 16; with at most two digits
    // left, stoi cannot overflow.
    std::string compact;
    for (const char c : s)
        if (!IsBlank(c)) compact += c;
    if (compact.empty()) return vat::kNone;
    if (compact.back() == '%') compact.pop_back();
    if (compact.empty() || compact.size() > 2 ||
        compact.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    const int rate = std::stoi(compact);
    if (!vat::IsKnownRate(rate)) return std::nullopt;
    return rate;
}

// Compared after FoldForSearch, so "YES" and "Да" match too; an empty cell is false.
std::optional<bool> ParseMarking(std::string_view s) {
    const std::string v = FoldForSearch(s);
    if (v.empty() || v == "0" || v == "no" || v == "нет") return false;
    if (v == "1" || v == "yes" || v == "да") return true;
    return std::nullopt;
}

// "4.60123E+12", "4,6E+12": a long barcode a spreadsheet stored as a number; the digits are gone.
bool IsSpreadsheetNumber(std::string_view s) {
    const std::size_t e = s.find_first_of("eE");
    if (e == std::string_view::npos || e == 0) return false;
    std::string_view mantissa = s.substr(0, e);
    std::string_view exponent = s.substr(e + 1);
    if (!exponent.empty() && (exponent[0] == '+' || exponent[0] == '-')) exponent.remove_prefix(1);
    const auto digits = [](std::string_view d) {
        return !d.empty() && d.find_first_not_of("0123456789") == std::string_view::npos;
    };
    const std::size_t point = mantissa.find_first_of(".,");
    const bool mantissaOk =
        point == std::string_view::npos
            ? digits(mantissa)
            : digits(mantissa.substr(0, point)) && digits(mantissa.substr(point + 1));
    return mantissaOk && digits(exponent);
}

// C0 controls, DEL and the C1 controls (U+0080..U+009F, "\xC2\x80".."\xC2\x9F" in UTF-8).
// Line breaks are the exception: a quoted cell may hold them (RFC 4180), and a name the catalog
// keeps with one must come back from its own export.
bool HasControlCharacter(std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == '\r' || c == '\n') continue;
        if (c < 0x20 || c == 0x7F) return true;
        if (c == 0xC2 && i + 1 < text.size()) {
            const auto next = static_cast<unsigned char>(text[i + 1]);
            if (next >= 0x80 && next <= 0x9F) return true;
        }
    }
    return false;
}

// Checks every field of the record, columns the header does not name included; the length is
// measured before trimming, and the first problem found is returned.
std::optional<CsvRowProblem> CheckCells(const Record& r) {
    for (const std::string& field : r.fields) {
        if (field.size() > kMaxCsvFieldBytes) return CsvRowProblem::FieldTooLong;
        if (HasControlCharacter(Trim(field))) return CsvRowProblem::ControlCharacter;
    }
    return std::nullopt;
}

// Text a spreadsheet would run as a formula once its leading "'"s are set aside.
bool LooksLikeFormula(std::string_view text) {
    // Leading "'"s are skipped: "''=A1" looks like a formula, and a text of nothing but "'"s does
    // not.
    const std::size_t first = text.find_first_not_of('\'');
    if (first == std::string_view::npos) return false;
    const char c = text[first];
    return c == '=' || c == '+' || c == '-' || c == '@' || c == '\t' || c == '\r';
}

// The "'" the export put before such text, taken off again.
std::string_view Unarmed(std::string_view text) {
    // Removes one "'" only when the text still looks like a formula: "'=A1" gives "=A1", but
    // "'abc" stays as it is. Export of "''=x" writes "'''=x", which reads back as "''=x".
    if (!text.empty() && text.front() == '\'' && LooksLikeFormula(text)) text.remove_prefix(1);
    return text;
}

// Checks run in a fixed order, so the first failing one is the problem reported; `g` is partly
// filled on failure. A cell beyond a short record reads as empty, so optional columns take their
// defaults.
std::optional<CsvRowProblem> ReadRow(const Record& r, const Header& h, Good& g) {
    if (r.malformed) return CsvRowProblem::Malformed;
    if (const auto problem = CheckCells(r)) return problem;
    const auto cell = [&](Column c) -> std::string_view {
        const int i = h.index[static_cast<std::size_t>(c)];
        if (i < 0 || static_cast<std::size_t>(i) >= r.fields.size()) return {};
        return Trim(r.fields[static_cast<std::size_t>(i)]);
    };
    g.name = std::string(Unarmed(cell(kName)));
    if (g.name.empty()) return CsvRowProblem::EmptyName;
    const auto price = ParseTypedAmount(cell(kPrice));
    if (!price) return CsvRowProblem::BadPrice;
    g.priceUnits = *price;
    const auto section = ParseSection(cell(kSection));
    if (!section) return CsvRowProblem::BadSection;
    g.section = *section;
    auto unit = ParseUnit(cell(kUnit));
    if (!unit) return CsvRowProblem::BadUnit;
    g.unitCode = std::move(*unit);
    const auto vat = ParseVat(cell(kVat));
    if (!vat) return CsvRowProblem::BadVat;
    g.vat = *vat;
    const auto marking = ParseMarking(cell(kMarking));
    if (!marking) return CsvRowProblem::BadMarking;
    g.markingRequired = *marking;
    // Normalised here, as the catalog does, so that the file's own duplicates are found by
    // the same comparison the catalog makes.
    g.barcode = NormalizeBarcode(Unarmed(cell(kBarcode)));
    // Tested after normalising, so blanks around the spreadsheet form do not hide it.
    if (IsSpreadsheetNumber(g.barcode)) return CsvRowProblem::BadBarcode;
    g.productId = std::string(Unarmed(cell(kProductId)));
    return std::nullopt;
}

// The first non-blank record, read with `separator`.
std::optional<Record> FirstRecord(std::string_view text, char separator) {
    RecordReader reader(text, separator);
    Record r;
    while (reader.Next(r))
        if (!IsBlankRecord(r)) return r;
    return std::nullopt;
}

// ";" is tested because export always uses it. A field with blanks or no-break spaces at either
// end is quoted as well.
bool NeedsQuotes(std::string_view field) {
    if (field.find_first_of(";\"\r\n") != std::string_view::npos) return true;
    return !field.empty() && Trim(field).size() != field.size();
}

// The "'" is added before the quoting test, so quotes surround the armed text; each quote inside
// is doubled.
void AppendField(std::string& out, std::string_view value) {
    std::string armed;
    if (LooksLikeFormula(value)) armed = "'";
    armed += value;
    const std::string_view field = armed;
    if (!NeedsQuotes(field)) {
        out += field;
        return;
    }
    out += '"';
    for (const char c : field) {
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
}

// Reads errno when it throws, so a caller that makes other calls first must restore errno, as
// ExportGoodsCsvFile does.
[[noreturn]] void ThrowErrno(const std::string& what) {
    throw std::system_error(errno, std::generic_category(), what);
}

// Repeats short writes until all bytes are out, retries on EINTR and throws `what` for any other
// error.
void WriteAll(int fd, std::string_view bytes, const std::string& what) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            ThrowErrno(what);
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
}

}  // namespace

// Checks run in order: size, NUL bytes, BOM, UTF-8, header. ";" is tried first; "," replaces it
// only when the ";" header lacks name or price and the "," reading either has both or splits the
// first record into more fields. "name,price" is one field under ";" and two named columns under
// ",", so "," wins.
GoodsCsv ReadGoodsCsv(std::string_view bytes) {
    GoodsCsv out;
    if (bytes.size() > kMaxCsvBytes) {
        out.problem = CsvFileProblem::TooLarge;
        return out;
    }
    if (bytes.find('\0') != std::string_view::npos) {
        out.problem = CsvFileProblem::Binary;
        return out;
    }
    if (bytes.substr(0, kBom.size()) == kBom) bytes.remove_prefix(kBom.size());
    if (!IsUtf8(bytes)) {
        out.problem = CsvFileProblem::NotUtf8;
        return out;
    }
    const auto semicolon = FirstRecord(bytes, ';');
    if (!semicolon) {
        out.problem = CsvFileProblem::NoHeader;
        return out;
    }
    Header header = ReadHeader(*semicolon);
    if (!HasRequired(header)) {
        const auto comma = FirstRecord(bytes, ',');
        if (comma) {
            const Header other = ReadHeader(*comma);
            if (HasRequired(other) || comma->fields.size() > semicolon->fields.size()) {
                header = other;
                out.separator = ',';
            }
        }
    }
    // A repeated column is reported before a missing one.
    if (!header.repeated.empty()) {
        out.problem = CsvFileProblem::RepeatedColumn;
        out.problemDetail = header.repeated;
        return out;
    }
    if (!HasRequired(header)) {
        out.problem = CsvFileProblem::MissingColumn;
        // When both are missing, "name" is the one reported.
        out.problemDetail = header.index[kName] < 0 ? "name" : "price";
        return out;
    }
    // Tells ImportByBarcode which optional fields to carry; a good updated from a file without
    // that column keeps its stored value.
    out.columns.section = header.index[kSection] >= 0;
    out.columns.unit = header.index[kUnit] >= 0;
    out.columns.vat = header.index[kVat] >= 0;
    out.columns.productId = header.index[kProductId] >= 0;
    out.columns.marking = header.index[kMarking] >= 0;

    RecordReader reader(bytes, out.separator);
    Record r;
    // The first non-blank record is the header FirstRecord found with the chosen separator.
    bool headerSeen = false;
    std::set<std::string> barcodes;
    while (reader.Next(r)) {
        if (IsBlankRecord(r)) continue;
        if (!headerSeen) {
            headerSeen = true;
            continue;
        }
        Good g;
        std::optional<CsvRowProblem> problem = ReadRow(r, header, g);
        if (!problem && !g.barcode.empty() && !barcodes.insert(g.barcode).second)
            problem = CsvRowProblem::RepeatedBarcode;
        // The text is read front to back, so `skipped` and `rows` are both in line order.
        if (problem)
            out.skipped.push_back({r.line, *problem});
        else
            out.rows.push_back({r.line, std::move(g)});
    }
    return out;
}

// Type and size come from fstat before anything is read, and the file is then read in 64 KiB
// pieces. The descriptor is closed on every path, and a system error takes precedence over a
// refusal.
GoodsCsv ReadGoodsCsvFile(const std::filesystem::path& file) {
    std::string bytes;
    int error = 0;
    GoodsCsv refused;
    // O_NONBLOCK: a FIFO named like a table must not hang the import before fstat refuses it.
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    struct stat info {};
    if (fd < 0) {
        error = errno;
    } else if (::fstat(fd, &info) != 0) {
        error = errno;
    } else if (!S_ISREG(info.st_mode)) {
        refused.problem = CsvFileProblem::NotRegularFile;
    } else if (static_cast<std::uintmax_t>(info.st_size) > kMaxCsvBytes) {
        refused.problem = CsvFileProblem::TooLarge;
    } else {
        // Only a hint: the file may change size while it is read.
        bytes.reserve(static_cast<std::size_t>(info.st_size));
        char buffer[1 << 16];
        for (;;) {
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n > 0) {
                bytes.append(buffer, static_cast<std::size_t>(n));
                // A file that grows while it is read is held to the same bound.
                if (bytes.size() > kMaxCsvBytes) {
                    refused.problem = CsvFileProblem::TooLarge;
                    break;
                }
            } else if (n == 0) {
                break;
            } else if (errno != EINTR) {
                error = errno;  // EIO...
                break;
            }
        }
    }
    if (fd >= 0) ::close(fd);
    if (refused.problem != CsvFileProblem::None && error == 0) return refused;
    if (error != 0) {
        GoodsCsv out;
        out.problem = CsvFileProblem::CannotRead;
        // The detail is the system's message for the saved errno.
        out.problemDetail = std::error_code(error, std::generic_category()).message();
        return out;
    }
    return ReadGoodsCsv(bytes);
}

// Only the goods are passed on, without their line numbers; `skipped` and vatToStandard come from
// `csv` unchanged. Any exception other than ImportInterrupted propagates.
GoodsImport ImportGoods(GoodsCatalog& catalog, const GoodsCsv& csv) {
    if (csv.problem != CsvFileProblem::None)
        throw std::invalid_argument("a refused goods file cannot be imported");
    std::vector<Good> goods;
    goods.reserve(csv.rows.size());
    for (const CsvRow& row : csv.rows) goods.push_back(row.good);
    try {
        const ImportCounts counts = catalog.ImportByBarcode(goods, csv.columns);
        // Fields in GoodsImport's order: added, updated, skipped, vatToStandard, interruption.
        return {counts.added, counts.updated, csv.skipped, csv.vatToStandard, {}};
    } catch (const ImportInterrupted& e) {
        return {e.done().added, e.done().updated, csv.skipped, csv.vatToStandard, e.what()};
    }
}

// The header row comes from kColumnNames. Price, section, VAT and marking are written directly,
// without AppendField's "'" or quoting; the text columns go through it.
std::string WriteGoodsCsv(const std::vector<Good>& goods) {
    std::string out(kBom);
    for (std::size_t c = 0; c < kColumnNames.size(); ++c) {
        if (c != 0) out += ';';
        out += kColumnNames[c];
    }
    out += "\r\n";
    for (const Good& g : goods) {
        AppendField(out, g.barcode);
        out += ';';
        AppendField(out, g.name);
        out += ';';
        out += AmountText(g.priceUnits);
        out += ';';
        out += std::to_string(g.section);
        out += ';';
        AppendField(out, g.unitCode);
        out += ';';
        // An empty cell reads back as vat::kNone through ParseVat.
        if (g.vat != vat::kNone) out += std::to_string(g.vat);
        out += ';';
        AppendField(out, g.productId);
        out += ';';
        // "1" and "0", as ParseMarking reads them.
        out += g.markingRequired ? "1" : "0";
        out += "\r\n";
    }
    return out;
}

// The whole file is built in memory from All() before anything touches the disk. On any failure
// the temporary file is unlinked and an error thrown, and the target is untouched until the
// rename.
std::size_t ExportGoodsCsvFile(GoodsCatalog& catalog, const std::filesystem::path& file) {
    const std::vector<Good> goods = catalog.All();
    const std::string bytes = WriteGoodsCsv(goods);
    // A name of our own that nobody made before us (O_EXCL): a file or link planted under a
    // predictable name beside the target is never written through.
    std::string pattern = file.string() + ".tmp-XXXXXX";
    // mkostemp fills in the X's of `pattern` in place, so `pattern` then holds the name it
    // created.
    const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0) ThrowErrno("cannot create a temporary file beside " + file.string());
    const std::filesystem::path temp = pattern;
    try {
        // mkostemp makes it 0600; a table the user saves is read by others as any file is.
        if (::fchmod(fd, 0644) != 0) ThrowErrno("cannot write " + temp.string());
        WriteAll(fd, bytes, "cannot write " + temp.string());
        // The data is on disk before the rename makes the name point at it.
        if (::fsync(fd) != 0) ThrowErrno("cannot write " + temp.string());
    } catch (...) {
        ::close(fd);
        ::unlink(temp.c_str());
        throw;
    }
    // An error reported by close also fails the export; errno is kept across the unlink for
    // ThrowErrno.
    if (::close(fd) != 0) {
        const int saved = errno;
        ::unlink(temp.c_str());
        errno = saved;
        ThrowErrno("cannot write " + temp.string());
    }
    // The temporary file is in the target's directory, so rename replaces the target in a single
    // step.
    if (::rename(temp.c_str(), file.c_str()) != 0) {
        const int saved = errno;
        ::unlink(temp.c_str());
        errno = saved;
        ThrowErrno("cannot write " + file.string());
    }
    return goods.size();
}

}  // namespace tellary::store
