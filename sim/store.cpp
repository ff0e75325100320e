/*
 * Keeps the simulated core's data in SQLite tables and maps their rows to records. On construction
 * it creates the schema in a fresh database or upgrades one at version 1. Each accessor then
 * prepares one statement, binds its arguments and reads the rows back. Records are stored as JSON
 * text next to the integer columns that are queried or summed. For cash boxes the integer columns
 * win: readCashBox overwrites the record's money and date fields from them. Only createSchema and
 * migrateFrom1 open a transaction of their own, so writes from every other method land in the
 * caller's transaction.
 */
#include "sim/store.h"

#include <cstdint>

#include "core/money.h"
#include "sim/sim_error.h"
#include "sim/ticket_message.h"

namespace tellary::sim {

namespace {

// The schema at kSchemaVersion, so a database created here already has shift_volume, which
// migrateFrom1 adds to version-1 files. UNIQUE constraints refuse a second OFD with the same uid,
// a second operator with the same PIN, a second cash box with the same ofd_id, and a second
// document with the same cash box, shift and document number. kkms uses AUTOINCREMENT, so a
// deleted cash box's id is not handed out again. The counter row starts at 0, so the first printed
// number is 1.
constexpr const char* kSchema = R"sql(
CREATE TABLE ofds (
    seq INTEGER PRIMARY KEY,
    uid TEXT NOT NULL UNIQUE,
    record TEXT NOT NULL
);
CREATE TABLE operators (
    id INTEGER PRIMARY KEY,
    access_pin TEXT NOT NULL UNIQUE,
    role INTEGER NOT NULL,
    record TEXT NOT NULL
);
CREATE TABLE kkms (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    ofd_id INTEGER NOT NULL UNIQUE,
    record TEXT NOT NULL,
    cash INTEGER NOT NULL DEFAULT 0,
    revenue INTEGER NOT NULL DEFAULT 0,
    nn0 INTEGER NOT NULL DEFAULT 0, nn1 INTEGER NOT NULL DEFAULT 0,
    nn2 INTEGER NOT NULL DEFAULT 0, nn3 INTEGER NOT NULL DEFAULT 0,
    snn0 INTEGER NOT NULL DEFAULT 0, snn1 INTEGER NOT NULL DEFAULT 0,
    snn2 INTEGER NOT NULL DEFAULT 0, snn3 INTEGER NOT NULL DEFAULT 0,
    shift_opened_ms INTEGER NOT NULL DEFAULT 0,
    shift_closed_ms INTEGER NOT NULL DEFAULT 0,
    shift_volume INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE shifts (
    kkm_id INTEGER NOT NULL,
    shift_number INTEGER NOT NULL,
    opened_ms INTEGER NOT NULL,
    closed_ms INTEGER NOT NULL DEFAULT 0,
    z_report TEXT,
    PRIMARY KEY (kkm_id, shift_number)
);
CREATE TABLE tickets (
    id INTEGER PRIMARY KEY,
    kkm_id INTEGER NOT NULL,
    shift_number INTEGER NOT NULL,
    document_number INTEGER NOT NULL,
    operation INTEGER NOT NULL,
    total INTEGER NOT NULL,
    cash INTEGER NOT NULL,
    offline INTEGER NOT NULL,
    created_ms INTEGER NOT NULL,
    body TEXT NOT NULL,
    UNIQUE (kkm_id, shift_number, document_number)
);
CREATE TABLE placements (
    id INTEGER PRIMARY KEY,
    kkm_id INTEGER NOT NULL,
    shift_number INTEGER NOT NULL,
    document_number INTEGER NOT NULL,
    operation INTEGER NOT NULL,
    sum INTEGER NOT NULL,
    offline INTEGER NOT NULL,
    created_ms INTEGER NOT NULL,
    body TEXT NOT NULL,
    UNIQUE (kkm_id, shift_number, document_number)
);
CREATE TABLE counters (
    name TEXT PRIMARY KEY,
    value INTEGER NOT NULL
);
INSERT INTO counters VALUES ('printed_document_number', 0);
)sql";

// readCashBox reads these columns by position: id 0, record 1, cash 2, revenue 3, nn0 to nn3 at 4
// to 7, snn0 to snn3 at 8 to 11, then opened 12, closed 13 and volume 14. Adding or reordering a
// column here means changing those indices too.
constexpr const char* kCashBoxColumns =
    "id, record, cash, revenue, nn0, nn1, nn2, nn3, snn0, snn1, snn2, snn3, shift_opened_ms, "
    "shift_closed_ms, shift_volume";

// A value of 0 means never and gives a default DateTime rather than the Unix epoch; any other
// value is taken as UTC milliseconds and converted to local time.
DateTime LocalFromUnixMs(std::int64_t ms) {
    return ms == 0 ? DateTime{} : UtcToLocal(FromUnixMs(ms));
}

}  // namespace

Store::Store(Database& db) : db_(db) {
    const int version = db_.userVersion();
    if (version > kSchemaVersion)
        throw SchemaTooNew("the database has schema version " + std::to_string(version) +
                           ", this program knows version " + std::to_string(kSchemaVersion) +
                           " and older; use a newer tellary-core-sim");
    // The version is read only once, at the top. So after createSchema sets version 2, the check
    // for 1 below still sees the original 0 and does not migrate.
    if (version == 0) createSchema();
    if (version == 1) migrateFrom1();
}

void Store::createSchema() {
    Transaction tx(db_);
    // A database without a version may still hold tables of something else entirely.
    Statement probe = db_.prepare("SELECT count(*) FROM sqlite_master WHERE type='table'");
    // Any table in a file with user_version 0 marks the file as foreign; an empty file has none
    // and goes on. The throw comes before kSchema runs.
    if (probe.step() && probe.int64(0) > 0)
        throw DbError("the database file holds tables but no schema version; not ours");
    db_.exec(kSchema);
    // The version is set in the same transaction as the tables, so both are committed together by
    // commit().
    db_.setUserVersion(kSchemaVersion);
    tx.commit();
}

// Version 2 keeps each cash box's shift volume (see CashBox). The shift open at the upgrade
// gets the volume of the documents it already holds.
void Store::migrateFrom1() {
    Transaction tx(db_);
    if (db_.userVersion() != 1) return;  // another process upgraded it first
    // The column must exist before cashBoxes() runs, because kCashBoxColumns selects shift_volume.
    // DEFAULT 0 gives every existing row a volume of zero.
    db_.exec("ALTER TABLE kkms ADD COLUMN shift_volume INTEGER NOT NULL DEFAULT 0");
    for (CashBox& box : cashBoxes()) {
        // Boxes without an open shift are not rewritten and keep the zero from ALTER. Only the
        // documents of the open shift, found by box id and fr_shift_number, are weighed.
        if (box.record.shift_state != TShiftState::ssOpened) continue;
        try {
            Units volume = 0;
            // Each ticket is parsed from its stored JSON body and weighed through FactsFromTicket.
            // Placements keep their operation, sum and offline flag in columns and need no
            // parsing.
            for (const StoredTicket& t : tickets(box.record.id, box.record.fr_shift_number)) {
                proto::ticket::TTicketRequest message;
                FromJson(json::Parse(t.body), message);
                volume += ReportWeight(FactsFromTicket(message));
            }
            for (const StoredPlacement& p : placements(box.record.id, box.record.fr_shift_number))
                volume += ReportWeight(PlacementFacts{p.operation, p.sum, p.offline});
            box.shiftVolume = volume;
        } catch (const money::Overflow&) {
            // Already past the range: the shift takes no more documents until its Z report.
            box.shiftVolume = INT64_MAX;
        } catch (const SimError&) {
            box.shiftVolume = INT64_MAX;  // an amount refused as too large: the same
        }
        // Each box is written back inside the migration transaction; the whole upgrade commits at
        // once, together with the new version.
        updateCashBox(box);
    }
    db_.setUserVersion(kSchemaVersion);
    tx.commit();
}

// --- OFDs --------------------------------------------------------------------------------------

std::vector<TOfdRecord> Store::ofds() {
    std::vector<TOfdRecord> out;
    // ORDER BY seq returns OFDs in the rowid order SQLite assigned, since addOfd never sets seq.
    Statement s = db_.prepare("SELECT record FROM ofds ORDER BY seq");
    while (s.step()) {
        TOfdRecord r;
        FromJson(json::Parse(s.text(0)), r);
        out.push_back(std::move(r));
    }
    return out;
}

std::optional<TOfdRecord> Store::ofd(const std::string& uid) {
    // uid is UNIQUE, so at most one row matches.
    Statement s = db_.prepare("SELECT record FROM ofds WHERE uid = ?");
    s.bind(1, uid);
    if (!s.step()) return std::nullopt;
    TOfdRecord r;
    FromJson(json::Parse(s.text(0)), r);
    return r;
}

void Store::addOfd(const TOfdRecord& ofd) {
    // A second OFD with an existing uid is refused by the UNIQUE constraint.
    db_.prepare("INSERT INTO ofds (uid, record) VALUES (?, ?)")
        .bind(1, ofd.uid)
        .bind(2, json::Write(ToJson(ofd)))
        .run();
}

// --- operators ---------------------------------------------------------------------------------

std::vector<TKKMOperator> Store::operators() {
    std::vector<TKKMOperator> out;
    Statement s = db_.prepare("SELECT record FROM operators ORDER BY id");
    while (s.step()) out.push_back(TKKMOperator::FromJSON(std::string_view(s.text(0))));
    return out;
}

std::optional<TKKMOperator> Store::operatorById(std::int32_t id) {
    Statement s = db_.prepare("SELECT record FROM operators WHERE id = ?");
    s.bind(1, id);
    if (!s.step()) return std::nullopt;
    return TKKMOperator::FromJSON(std::string_view(s.text(0)));
}

std::optional<TKKMOperator> Store::operatorByPin(const std::string& pin) {
    // access_pin is UNIQUE, so a PIN names at most one operator; it is compared exactly as stored.
    Statement s = db_.prepare("SELECT record FROM operators WHERE access_pin = ?");
    s.bind(1, pin);
    if (!s.step()) return std::nullopt;
    return TKKMOperator::FromJSON(std::string_view(s.text(0)));
}

std::int64_t Store::operatorCount() {
    Statement s = db_.prepare("SELECT count(*) FROM operators");
    s.step();
    return s.int64(0);
}

std::int64_t Store::administratorCount() {
    Statement s = db_.prepare("SELECT count(*) FROM operators WHERE role = ?");
    // The role is stored as the enum's int value, the same cast putOperator writes, so the two
    // must stay in step.
    s.bind(1, static_cast<int>(TKKMOperatorRole::lrAdministrator));
    s.step();
    return s.int64(0);
}

std::int32_t Store::nextOperatorId() {
    // Max id plus one, or 1 for an empty table. Once the highest-numbered operator is deleted, its
    // id is handed out again.
    Statement s = db_.prepare("SELECT coalesce(max(id), 0) + 1 FROM operators");
    s.step();
    return static_cast<std::int32_t>(s.int64(0));
}

void Store::putOperator(const TKKMOperator& op) {
    // With OR REPLACE, SQLite first deletes any existing row that clashes on id or on access_pin.
    // A row holding this PIN under another id is therefore removed as well.
    db_.prepare("INSERT OR REPLACE INTO operators (id, access_pin, role, record) VALUES (?,?,?,?)")
        .bind(1, op.id)
        .bind(2, op.access_pin)
        .bind(3, static_cast<int>(op.role))
        .bind(4, op.AsJSON())
        .run();
}

void Store::deleteOperator(std::int32_t id) {
    db_.prepare("DELETE FROM operators WHERE id = ?").bind(1, id).run();
}

// --- cash boxes --------------------------------------------------------------------------------

CashBox Store::readCashBox(Statement& s) {
    CashBox box;
    // The JSON record supplies the remaining fields, but its id is overwritten from the row's id
    // column.
    box.record = TKKMObject::FromJSON(std::string_view(s.text(1)));
    box.record.id = static_cast<std::int32_t>(s.int64(0));
    box.cash = s.int64(2);
    box.revenue = s.int64(3);
    for (int i = 0; i < 4; ++i) {
        box.nonNullable[i] = s.int64(4 + i);
        box.startNonNullable[i] = s.int64(8 + i);
    }
    box.shiftOpenedMs = s.int64(12);
    box.shiftClosedMs = s.int64(13);
    box.shiftVolume = s.int64(14);
    // The record's doubles and dates are views of the integer columns.
    box.record.cash_sum = money::TengeFromUnits(box.cash.value());
    // A cash column of 1234500 Units becomes a cash_sum of 123.45 tenge, at 10000 Units per tenge.
    box.record.revenue = money::TengeFromUnits(box.revenue.value());
    for (int i = 0; i < 4; ++i) {
        box.record.non_nullable_sums[i] = money::TengeFromUnits(box.nonNullable[i].value());
        box.record.start_shift_non_nullable_sums[i] =
            money::TengeFromUnits(box.startNonNullable[i].value());
    }
    // A zero timestamp gives an empty date, so a box that never opened a shift shows no open date.
    box.record.shift_open_date = LocalFromUnixMs(box.shiftOpenedMs);
    box.record.shift_close_date = LocalFromUnixMs(box.shiftClosedMs);
    return box;
}

std::vector<CashBox> Store::cashBoxes() {
    std::vector<CashBox> out;
    Statement s = db_.prepare(std::string("SELECT ") + kCashBoxColumns + " FROM kkms ORDER BY id");
    while (s.step()) out.push_back(readCashBox(s));
    return out;
}

std::optional<CashBox> Store::cashBoxById(std::int64_t id) {
    Statement s = db_.prepare(std::string("SELECT ") + kCashBoxColumns + " FROM kkms WHERE id = ?");
    s.bind(1, id);
    if (!s.step()) return std::nullopt;
    return readCashBox(s);
}

std::optional<CashBox> Store::cashBoxByOfdId(std::uint32_t ofdId) {
    Statement s =
        db_.prepare(std::string("SELECT ") + kCashBoxColumns + " FROM kkms WHERE ofd_id = ?");
    // ofd_id is UNIQUE, so at most one cash box matches.
    s.bind(1, ofdId);
    if (!s.step()) return std::nullopt;
    return readCashBox(s);
}

std::int64_t Store::cashBoxCount() {
    Statement s = db_.prepare("SELECT count(*) FROM kkms");
    s.step();
    return s.int64(0);
}

std::int32_t Store::insertCashBox(CashBox& box) {
    // This takes two steps because updateCashBox needs the id for its WHERE. The row goes in with
    // a placeholder '{}' record, and lastInsertId gives the new id. That id is set on box.record
    // before the full write, so the stored JSON carries it. A duplicate ofd_id is refused at this
    // INSERT.
    db_.prepare("INSERT INTO kkms (ofd_id, record) VALUES (?, '{}')")
        .bind(1, box.record.ofd_id)
        .run();
    box.record.id = static_cast<std::int32_t>(db_.lastInsertId());
    updateCashBox(box);
    return box.record.id;
}

void Store::updateCashBox(const CashBox& box) {
    // Every column except id is rewritten from the box, keyed by record.id; if no row has that id,
    // nothing changes. Parameter numbers follow the SET list: 5 to 8 are nn0 to nn3, 9 to 12 are
    // snn0 to snn3, 16 is the id.
    Statement s = db_.prepare(
        "UPDATE kkms SET ofd_id = ?, record = ?, cash = ?, revenue = ?, nn0 = ?, nn1 = ?, "
        "nn2 = ?, nn3 = ?, snn0 = ?, snn1 = ?, snn2 = ?, snn3 = ?, shift_opened_ms = ?, "
        "shift_closed_ms = ?, shift_volume = ? WHERE id = ?");
    s.bind(1, box.record.ofd_id)
        .bind(2, box.record.AsJSON())
        .bind(3, box.cash.value())
        .bind(4, box.revenue.value());
    for (int i = 0; i < 4; ++i) {
        s.bind(5 + i, box.nonNullable[i].value());
        s.bind(9 + i, box.startNonNullable[i].value());
    }
    s.bind(13, box.shiftOpenedMs)
        .bind(14, box.shiftClosedMs)
        .bind(15, box.shiftVolume.value())
        .bind(16, box.record.id);
    s.run();
}

void Store::deleteCashBox(std::int64_t id) {
    db_.prepare("DELETE FROM kkms WHERE id = ?").bind(1, id).run();
}

// --- documents ---------------------------------------------------------------------------------

void Store::insertTicket(const StoredTicket& t) {
    // total and cash are stored as raw Units. A second ticket with the same cash box, shift and
    // document number is refused by the table's UNIQUE constraint.
    db_.prepare(
           "INSERT INTO tickets (kkm_id, shift_number, document_number, operation, total, cash, "
           "offline, created_ms, body) VALUES (?,?,?,?,?,?,?,?,?)")
        .bind(1, t.kkmId)
        .bind(2, t.shiftNumber)
        .bind(3, t.documentNumber)
        .bind(4, t.operation)
        .bind(5, t.total.value())
        .bind(6, t.cash.value())
        .bind(7, t.offline)
        .bind(8, t.createdMs)
        .bind(9, t.body)
        .run();
}

void Store::insertPlacement(const StoredPlacement& p) {
    db_.prepare(
           "INSERT INTO placements (kkm_id, shift_number, document_number, operation, sum, "
           "offline, created_ms, body) VALUES (?,?,?,?,?,?,?,?)")
        .bind(1, p.kkmId)
        .bind(2, p.shiftNumber)
        .bind(3, p.documentNumber)
        .bind(4, p.operation)
        .bind(5, p.sum.value())
        .bind(6, p.offline)
        .bind(7, p.createdMs)
        .bind(8, p.body)
        .run();
}

std::vector<StoredTicket> Store::tickets(std::int64_t kkmId, std::int32_t shiftNumber) {
    std::vector<StoredTicket> out;
    // Returns the tickets of one shift, ordered by document number. offline is stored as 0 or 1
    // and read back as true for any nonzero value.
    Statement s = db_.prepare(
        "SELECT id, kkm_id, shift_number, document_number, operation, total, cash, offline, "
        "created_ms, body FROM tickets WHERE kkm_id = ? AND shift_number = ? "
        "ORDER BY document_number");
    s.bind(1, kkmId).bind(2, shiftNumber);
    while (s.step()) {
        StoredTicket t;
        t.id = s.int64(0);
        t.kkmId = s.int64(1);
        t.shiftNumber = static_cast<std::int32_t>(s.int64(2));
        t.documentNumber = static_cast<std::int32_t>(s.int64(3));
        t.operation = static_cast<int>(s.int64(4));
        t.total = s.int64(5);
        t.cash = s.int64(6);
        t.offline = s.int64(7) != 0;
        t.createdMs = s.int64(8);
        t.body = s.text(9);
        out.push_back(std::move(t));
    }
    return out;
}

std::vector<StoredPlacement> Store::placements(std::int64_t kkmId, std::int32_t shiftNumber) {
    std::vector<StoredPlacement> out;
    // Unlike tickets, the placement id column is not selected, and StoredPlacement has no id
    // field.
    Statement s = db_.prepare(
        "SELECT kkm_id, shift_number, document_number, operation, sum, offline, created_ms, body "
        "FROM placements WHERE kkm_id = ? AND shift_number = ? ORDER BY document_number");
    s.bind(1, kkmId).bind(2, shiftNumber);
    while (s.step()) {
        StoredPlacement p;
        p.kkmId = s.int64(0);
        p.shiftNumber = static_cast<std::int32_t>(s.int64(1));
        p.documentNumber = static_cast<std::int32_t>(s.int64(2));
        p.operation = static_cast<int>(s.int64(3));
        p.sum = s.int64(4);
        p.offline = s.int64(5) != 0;
        p.createdMs = s.int64(6);
        p.body = s.text(7);
        out.push_back(std::move(p));
    }
    return out;
}

std::int64_t Store::ticketCount(std::int64_t kkmId) {
    Statement s = db_.prepare("SELECT count(*) FROM tickets WHERE kkm_id = ?");
    s.bind(1, kkmId);
    s.step();
    return s.int64(0);
}

std::array<std::uint32_t, 4> Store::ticketTotals(std::int64_t kkmId) {
    std::array<std::uint32_t, 4> out{};
    // Counts per operation across all shifts. Operation codes outside 0 to 3 are dropped, and an
    // operation with no tickets stays 0.
    Statement s =
        db_.prepare("SELECT operation, count(*) FROM tickets WHERE kkm_id = ? GROUP BY operation");
    s.bind(1, kkmId);
    while (s.step()) {
        const auto op = s.int64(0);
        if (op >= 0 && op < 4)
            out[static_cast<std::size_t>(op)] = static_cast<std::uint32_t>(s.int64(1));
    }
    return out;
}

std::array<std::uint32_t, 2> Store::placementTotals(std::int64_t kkmId) {
    std::array<std::uint32_t, 2> out{};
    // Same as ticketTotals, but only operations 0 and 1 are kept.
    Statement s = db_.prepare(
        "SELECT operation, count(*) FROM placements WHERE kkm_id = ? GROUP BY operation");
    s.bind(1, kkmId);
    while (s.step()) {
        const auto op = s.int64(0);
        if (op >= 0 && op < 2)
            out[static_cast<std::size_t>(op)] = static_cast<std::uint32_t>(s.int64(1));
    }
    return out;
}

std::int64_t Store::nextPrintedNumber() {
    // One counter is shared by all cash boxes. It is incremented first and then read, so the seed
    // of 0 yields 1, 2, 3. Both statements run in the caller's transaction, so a rollback also
    // takes the number back.
    db_.exec("UPDATE counters SET value = value + 1 WHERE name = 'printed_document_number'");
    Statement s = db_.prepare("SELECT value FROM counters WHERE name = 'printed_document_number'");
    s.step();
    return s.int64(0);
}

// --- shifts ------------------------------------------------------------------------------------

void Store::openShift(std::int64_t kkmId, std::int32_t shiftNumber, std::int64_t openedMs) {
    // OR REPLACE works on the key (kkm_id, shift_number). Reopening an existing shift replaces its
    // row, so closed_ms returns to its default 0 and z_report to NULL.
    db_.prepare("INSERT OR REPLACE INTO shifts (kkm_id, shift_number, opened_ms) VALUES (?, ?, ?)")
        .bind(1, kkmId)
        .bind(2, shiftNumber)
        .bind(3, openedMs)
        .run();
}

void Store::closeShift(std::int64_t kkmId, std::int32_t shiftNumber, std::int64_t closedMs,
                       const std::string& zReport) {
    // This only updates. For a shift never opened with openShift no row matches, so nothing is
    // stored.
    db_.prepare(
           "UPDATE shifts SET closed_ms = ?, z_report = ? WHERE kkm_id = ? AND shift_number = ?")
        .bind(1, closedMs)
        .bind(2, zReport)
        .bind(3, kkmId)
        .bind(4, shiftNumber)
        .run();
}

}  // namespace tellary::sim
