#include "store/shop_database.h"

#include <libpq-fe.h>

#include <algorithm>
#include <limits>
#include <pqxx/pqxx>
#include <stdexcept>
#include <tuple>

#include "store/search_text.h"
#include "store/shop_schema.h"

namespace tellary::store {

namespace {

// Any number, the same in every till: two tills that open an old database at once take turns.
constexpr std::int64_t kMigrationLock = 0x7465'6c6c'6172'7901;

constexpr std::string_view kVersionTable =
    "CREATE TABLE IF NOT EXISTS shop_schema(version INTEGER NOT NULL)";

#define TELLARY_SHOP_GOODS "id, barcode, name, price, section, unit_code, vat, product_id, marking"

constexpr const char* kInsertGood =
    "INSERT INTO goods(barcode, name, price, section, unit_code, vat, product_id, marking) "
    "VALUES ($1, $2, $3, $4, $5, $6, $7, $8) RETURNING id";
constexpr const char* kUpdateGood =
    "UPDATE goods SET barcode = $1, name = $2, price = $3, section = $4, unit_code = $5, "
    "vat = $6, product_id = $7, marking = $8 WHERE id = $9";
// One statement per imported good, so that a good another till adds at the same moment is
// updated here rather than doubled (or refused); the fields not carried keep their value.
// xmax is 0 on a row this statement inserted.
constexpr const char* kImportGood =
    "INSERT INTO goods AS g(barcode, name, price, section, unit_code, vat, product_id, marking) "
    "VALUES ($1, $2, $3, $4, $5, $6, $7, $8) ON CONFLICT (barcode) DO UPDATE SET "
    "name = excluded.name, price = excluded.price, "
    "section = CASE WHEN $9 THEN excluded.section ELSE g.section END, "
    "unit_code = CASE WHEN $10 THEN excluded.unit_code ELSE g.unit_code END, "
    "vat = CASE WHEN $11 THEN excluded.vat ELSE g.vat END, "
    "product_id = CASE WHEN $12 THEN excluded.product_id ELSE g.product_id END, "
    "marking = CASE WHEN $13 THEN excluded.marking ELSE g.marking END "
    "RETURNING (xmax = 0)";
constexpr const char* kAllGoods = "SELECT " TELLARY_SHOP_GOODS " FROM goods";
#undef TELLARY_SHOP_GOODS

constexpr const char* kForward =
    "INSERT INTO journal(till_id, till_name, local_id, kind, kkm_id, kkm_ofd_id, kkm_name, "
    "shift_number, document_number, fiscal_sign, date_time_ms, total, operator_name, operation, "
    "without_reply, return_of, returned, positions, request, reply, client_id, advertising, "
    "search) VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9, $10, $11, $12, $13, $14, $15, $16, $17, "
    "$18, decode($19, 'hex'), decode($20, 'hex'), $21, $22, $23) ON CONFLICT DO NOTHING "
    "RETURNING id";
constexpr const char* kSaleReturned =
    "UPDATE journal SET returned = greatest(returned, $3) WHERE till_id = $1 AND local_id = $2";

#define TELLARY_SHOP_LISTING                                                       \
    "id, kind, kkm_ofd_id, kkm_name, shift_number, document_number, fiscal_sign, " \
    "date_time_ms, total, operator_name, operation, without_reply, kkm_id, returned, till_name"
constexpr int kListingColumns = 15;
constexpr const char* kGetDocument = "SELECT " TELLARY_SHOP_LISTING
                                     ", positions, encode(request, 'hex'), encode(reply, 'hex'), "
                                     "client_id, advertising FROM journal WHERE id = $1";
// $1 the id to start below, $2 and $3 LIKE patterns (or NULL: no search), $4 the cash boxes as an
// array literal (or NULL: every cash box), $5 the row limit.
constexpr const char* kPage =
    "SELECT " TELLARY_SHOP_LISTING
    " FROM journal WHERE id < $1 "
    "AND ($2::text IS NULL OR search LIKE $2 OR search LIKE $3) "
    "AND ($4::bigint[] IS NULL OR kkm_id = ANY($4::bigint[])) ORDER BY id DESC LIMIT $5";
#undef TELLARY_SHOP_LISTING

std::string Hex(const std::string& bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        out += kDigits[b >> 4];
        out += kDigits[b & 0x0F];
    }
    return out;
}

std::string Unhex(std::string_view hex) {
    auto value = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        return c - 'A' + 10;
    };
    std::string out;
    out.reserve(hex.size() / 2);
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        out += static_cast<char>(value(hex[i]) * 16 + value(hex[i + 1]));
    return out;
}

// A LIKE pattern that finds `text` anywhere: its own % _ and \ taken literally.
std::string Anywhere(std::string_view text) {
    std::string out = "%";
    for (const char c : text) {
        if (c == '%' || c == '_' || c == '\\') out += '\\';
        out += c;
    }
    return out + "%";
}

std::optional<std::string> Barcode(const Good& g) {
    if (g.barcode.empty()) return std::nullopt;  // NULLs are not equal: many goods without one
    return g.barcode;
}

std::optional<int> Vat(const Good& g) {
    if (g.vat == vat::kNone) return std::nullopt;
    return g.vat;
}

Good Normalized(const Good& good) {
    Good g = good;
    g.barcode = NormalizeBarcode(g.barcode);
    g.name = NormalizeBarcode(g.name);  // the same blanks around, the same way
    return g;
}

Good ReadGood(const pqxx::row& r) {
    Good g;
    g.id = r[0].as<std::int64_t>();
    g.barcode = r[1].is_null() ? std::string() : r[1].as<std::string>();
    g.name = r[2].as<std::string>();
    g.priceUnits = r[3].as<std::int64_t>();
    g.section = r[4].as<int>();
    g.unitCode = r[5].as<std::string>();
    g.vat = r[6].is_null() ? vat::kNone : r[6].as<int>();
    g.productId = r[7].as<std::string>();
    g.markingRequired = r[8].as<bool>();
    return g;
}

void ReadListing(const pqxx::row& r, JournalSummary& s) {
    s.id = r[0].as<std::int64_t>();
    s.kind = static_cast<DocumentKind>(r[1].as<int>());
    s.kkmOfdId = r[2].as<std::int64_t>();
    s.kkmName = r[3].as<std::string>();
    s.shiftNumber = r[4].as<std::int64_t>();
    s.documentNumber = r[5].as<std::int64_t>();
    s.fiscalSign = r[6].as<std::string>();
    s.dateTime.ms = r[7].as<std::int64_t>();
    s.totalUnits = r[8].as<std::int64_t>();
    s.operatorName = r[9].as<std::string>();
    s.operation = static_cast<TicketOperation>(r[10].as<int>());
    s.withoutReply = r[11].as<bool>();
    s.kkmId = r[12].as<std::int64_t>();
    s.returned = static_cast<ReturnState>(r[13].as<int>());
    s.state = EntryState::Document;
}

bool IsUniqueViolation(const pqxx::sql_error& e) { return e.sqlstate() == "23505"; }

int ServerVersion(pqxx::transaction_base& tx) {
    const pqxx::result exists = tx.exec("SELECT to_regclass('shop_schema') IS NOT NULL");
    if (!exists[0][0].as<bool>()) return 0;
    const pqxx::result r = tx.exec("SELECT max(version) FROM shop_schema");
    return r[0][0].is_null() ? 0 : r[0][0].as<int>();
}

}  // namespace

struct ShopDatabase::Connection {
    explicit Connection(const std::string& conninfo) : link(conninfo) {}
    pqxx::connection link;
};

ShopDatabase::ShopDatabase(ShopAddress address) : address_(std::move(address)) {}
ShopDatabase::~ShopDatabase() = default;

// One call on the connection, opened again when it broke before. Errors leave as ShopError with
// the password masked; a broken connection is dropped so the next call tries anew.
template <typename Work>
auto ShopDatabase::Run(Work work) {
    std::lock_guard lock(mutex_);
    const std::string password = address_.Option("password");
    try {
        if (!connection_ || !connection_->link.is_open())
            connection_ = std::make_unique<Connection>(address_.ConnectionString());
        return work(connection_->link);
    } catch (const pqxx::broken_connection& e) {
        connection_.reset();
        throw ShopError(MaskSecret(e.what(), password), true);
    } catch (const pqxx::in_doubt_error& e) {
        connection_.reset();
        throw ShopError(MaskSecret(e.what(), password), true);
    } catch (const pqxx::sql_error& e) {
        // The server closed the connection under a statement (it was stopped): as lost.
        const bool lost = !connection_ || !connection_->link.is_open() ||
                          e.sqlstate().starts_with("08") || e.sqlstate() == "57P01";
        if (lost) connection_.reset();
        throw ShopError(MaskSecret(e.what(), password), lost);
    } catch (const pqxx::failure& e) {
        const bool lost = !connection_ || !connection_->link.is_open();
        if (lost) connection_.reset();
        throw ShopError(MaskSecret(e.what(), password), lost);
    }
}

ShopOpenResult ShopDatabase::Open(const ShopAddress& address) {
    ShopOpenResult result;
    if (!address.ok()) {
        result.error = address.error;
        return result;
    }
    std::shared_ptr<ShopDatabase> db(new ShopDatabase(address));
    try {
        result.serverVersion = db->Run([&](pqxx::connection& c) {
            pqxx::work tx(c);
            const int found = ServerVersion(tx);
            if (found == kSchemaVersion) return found;  // read only: no lock, no wait
            if (found > kSchemaVersion) return found;
            tx.exec_params("SELECT pg_advisory_xact_lock($1)", kMigrationLock);
            tx.exec(std::string(kVersionTable));
            const int locked = ServerVersion(tx);  // another till may have moved it meanwhile
            if (locked >= kSchemaVersion) return locked;
            const auto& steps = shop_schema::Migrations();
            for (int v = locked; v < kSchemaVersion; ++v)
                tx.exec(std::string(steps[static_cast<std::size_t>(v)]));
            tx.exec("DELETE FROM shop_schema");
            tx.exec_params("INSERT INTO shop_schema(version) VALUES ($1)", kSchemaVersion);
            tx.commit();
            return locked;
        });
    } catch (const ShopError& e) {
        // libpq fails a refused password as it fails a dead server; a ping, which signs in
        // nowhere, tells whether anybody answered at all.
        const bool answered = PQping(address.ConnectionString().c_str()) != PQPING_NO_RESPONSE;
        result.status =
            !e.lost() || answered ? ShopOpenStatus::Refused : ShopOpenStatus::Unreachable;
        result.error = e.what();
        if (result.error.ends_with('\n')) result.error.pop_back();
        return result;
    }
    if (result.serverVersion > kSchemaVersion) {
        result.status = ShopOpenStatus::NewerSchema;
        return result;
    }
    result.status = result.serverVersion == 0 || result.serverVersion == kSchemaVersion
                        ? ShopOpenStatus::Opened
                        : ShopOpenStatus::Upgraded;
    result.database = std::move(db);
    return result;
}

ShopDatabase::Counts ShopDatabase::Count() {
    return Run([](pqxx::connection& c) {
        pqxx::read_transaction tx(c);
        const pqxx::result r =
            tx.exec("SELECT (SELECT count(*) FROM goods), (SELECT count(*) FROM journal)");
        return Counts{r[0][0].as<std::int64_t>(), r[0][1].as<std::int64_t>()};
    });
}

GoodWrite ShopDatabase::AddGood(const Good& good) {
    GoodWrite result;
    result.problem = CheckGood(good);
    if (!result.ok()) return result;
    const Good g = Normalized(good);
    return Run([&](pqxx::connection& c) {
        pqxx::work tx(c);
        try {
            const pqxx::result r =
                tx.exec_params(kInsertGood, Barcode(g), g.name, g.priceUnits, g.section, g.unitCode,
                               Vat(g), g.productId, g.markingRequired);
            tx.commit();
            return GoodWrite{r[0][0].as<std::int64_t>(), GoodProblem::None};
        } catch (const pqxx::sql_error& e) {
            if (!IsUniqueViolation(e)) throw;
            return GoodWrite{0, GoodProblem::DuplicateBarcode};
        }
    });
}

GoodProblem ShopDatabase::UpdateGood(const Good& good) {
    if (const GoodProblem p = CheckGood(good); p != GoodProblem::None) return p;
    const Good g = Normalized(good);
    return Run([&](pqxx::connection& c) {
        pqxx::work tx(c);
        try {
            const pqxx::result r =
                tx.exec_params(kUpdateGood, Barcode(g), g.name, g.priceUnits, g.section, g.unitCode,
                               Vat(g), g.productId, g.markingRequired, g.id);
            if (r.affected_rows() == 0) return GoodProblem::NotFound;
            tx.commit();
            return GoodProblem::None;
        } catch (const pqxx::sql_error& e) {
            if (!IsUniqueViolation(e)) throw;
            return GoodProblem::DuplicateBarcode;
        }
    });
}

bool ShopDatabase::DeleteGood(std::int64_t id) {
    return Run([&](pqxx::connection& c) {
        pqxx::work tx(c);
        const pqxx::result r = tx.exec_params("DELETE FROM goods WHERE id = $1", id);
        tx.commit();
        return r.affected_rows() > 0;
    });
}

std::vector<Good> ShopDatabase::AllGoods() {
    return Run([](pqxx::connection& c) {
        pqxx::read_transaction tx(c);
        std::vector<Good> out;
        for (const pqxx::row& r : tx.exec(kAllGoods)) out.push_back(ReadGood(r));
        std::sort(out.begin(), out.end(), [](const Good& a, const Good& b) {
            return std::tie(a.name, a.id) < std::tie(b.name, b.id);
        });
        return out;
    });
}

ImportCounts ShopDatabase::ImportByBarcode(const std::vector<Good>& goods,
                                           const GoodFields& carried) {
    for (const Good& g : goods)
        if (CheckGood(g) != GoodProblem::None)
            throw std::invalid_argument("an imported good fails CheckGood: " + g.name);
    // In barcode order, so that two imports of the same goods lock their rows in one order and
    // never wait for each other in a circle.
    std::vector<Good> sorted;
    sorted.reserve(goods.size());
    for (const Good& g : goods) sorted.push_back(Normalized(g));
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const Good& a, const Good& b) { return a.barcode < b.barcode; });
    return Run([&](pqxx::connection& c) {
        ImportCounts counts;
        pqxx::work tx(c);
        for (const Good& g : sorted) {
            if (g.barcode.empty()) {
                tx.exec_params(kInsertGood, Barcode(g), g.name, g.priceUnits, g.section, g.unitCode,
                               Vat(g), g.productId, g.markingRequired);
                ++counts.added;
                continue;
            }
            const pqxx::result r =
                tx.exec_params(kImportGood, Barcode(g), g.name, g.priceUnits, g.section, g.unitCode,
                               Vat(g), g.productId, g.markingRequired, carried.section,
                               carried.unit, carried.vat, carried.productId, carried.marking);
            ++(r[0][0].as<bool>() ? counts.added : counts.updated);
        }
        tx.commit();
        return counts;
    });
}

int ShopDatabase::Forward(const std::string& tillName, const std::vector<ShopDocument>& documents) {
    if (documents.empty()) return 0;
    return Run([&](pqxx::connection& c) {
        int added = 0;
        pqxx::work tx(c);
        for (const ShopDocument& d : documents) {
            const JournalEntry& e = d.entry;
            std::optional<std::int64_t> returnOf;
            if (e.returnOf != 0) returnOf = e.returnOf;
            std::optional<std::string> reply;
            if (!e.withoutReply) reply = Hex(e.reply);
            const pqxx::result r = tx.exec_params(
                kForward, d.tillId, tillName, d.localId, static_cast<int>(e.kind), e.kkmId,
                e.kkmOfdId, e.kkmName, e.shiftNumber, e.documentNumber, e.fiscalSign, e.dateTime.ms,
                e.totalUnits, e.operatorName, static_cast<int>(e.operation), e.withoutReply,
                returnOf, static_cast<int>(e.returned), detail::JoinPositions(e.positionNames),
                Hex(e.request), reply, e.clientId, e.advertisingText, detail::SearchColumn(e));
            if (r.empty()) continue;
            ++added;
            if (returnOf)
                tx.exec_params(kSaleReturned, d.tillId, *returnOf,
                               static_cast<int>(e.saleReturnedAfter));
        }
        tx.commit();
        return added;
    });
}

ShopJournalPage ShopDatabase::Page(const JournalFilter& filter, std::int64_t beforeId, int limit) {
    ShopJournalPage page;
    if (limit <= 0) return page;
    if (filter.cashBoxes && filter.cashBoxes->empty()) return page;
    const std::string folded = FoldForSearch(filter.search);
    std::optional<std::string> pattern;
    std::optional<std::string> variant;
    if (!folded.empty()) {
        pattern = Anywhere(folded);
        const std::optional<std::string> numeric = detail::NumericVariant(folded);
        variant = numeric ? Anywhere(*numeric) : *pattern;
    }
    std::optional<std::string> boxes;
    if (filter.cashBoxes) {
        std::string list = "{";
        for (const std::int64_t id : *filter.cashBoxes) {
            if (list.size() > 1) list += ',';
            list += std::to_string(id);
        }
        boxes = list + "}";
    }
    const std::int64_t before = beforeId > 0 ? beforeId : std::numeric_limits<std::int64_t>::max();
    return Run([&](pqxx::connection& c) {
        pqxx::read_transaction tx(c);
        const pqxx::result r = tx.exec_params(kPage, before, pattern, variant, boxes, limit + 1);
        for (const pqxx::row& row : r) {
            if (static_cast<int>(page.items.size()) == limit) {
                page.hasMore = true;
                break;
            }
            ShopJournalRow& item = page.items.emplace_back();
            ReadListing(row, item.summary);
            item.tillName = row[14].as<std::string>();
        }
        return page;
    });
}

std::optional<JournalEntry> ShopDatabase::Get(std::int64_t id) {
    return Run([&](pqxx::connection& c) -> std::optional<JournalEntry> {
        pqxx::read_transaction tx(c);
        const pqxx::result r = tx.exec_params(kGetDocument, id);
        if (r.empty()) return std::nullopt;
        JournalEntry e;
        ReadListing(r[0], e);
        e.positionNames = detail::SplitPositions(r[0][kListingColumns].as<std::string>());
        e.request = Unhex(r[0][kListingColumns + 1].as<std::string>());
        if (!r[0][kListingColumns + 2].is_null())
            e.reply = Unhex(r[0][kListingColumns + 2].as<std::string>());
        e.clientId = r[0][kListingColumns + 3].as<std::string>();
        e.advertisingText = r[0][kListingColumns + 4].as<std::string>();
        return e;
    });
}

}  // namespace tellary::store
