/*
 * Writes and reads cash-drawer openings in the drawer_openings table of a shared LocalDatabase.
 * Each call takes a connection from Acquire. Store inserts inside a write transaction and returns
 * the new row id; Latest reads the newest rows back into DrawerOpening values.
 */
#include "store/drawer_log.h"

#include <stdexcept>

#include "store/sqlite_connection.h"

namespace tellary::store {
namespace {

using detail::Statement;

constexpr std::string_view kInsert =
    "INSERT INTO drawer_openings(date_time, date_time_ms, operator_name, printer_name) "
    "VALUES (?1, ?2, ?3, ?4)";
// Newest means highest id, which is insertion order, not the order of date_time.
constexpr std::string_view kLatest =
    "SELECT id, date_time_ms, operator_name, printer_name FROM drawer_openings "
    "ORDER BY id DESC LIMIT ?1";

}  // namespace

DrawerLog::DrawerLog(std::shared_ptr<LocalDatabase> database) : db_(std::move(database)) {
    if (!db_) throw std::invalid_argument("DrawerLog needs an open database");
}

std::int64_t DrawerLog::Store(const DrawerOpening& opening) {
    auto c = db_->Acquire();
    detail::WriteTransaction tx(*c);
    Statement s = c->prepare(kInsert);
    // The time is stored twice, as local text and as milliseconds; only the milliseconds are read
    // back by Latest.
    s.bind(1, FormatLocal(opening.dateTime))
        .bind(2, opening.dateTime.ms)
        .bind(3, opening.operatorName)
        .bind(4, opening.printerName)
        .run();
    // The id is read before commit on the same connection, since lastInsertId reports that
    // connection's most recent insert.
    const std::int64_t id = c->lastInsertId();
    tx.commit();
    return id;
}

std::vector<DrawerOpening> DrawerLog::Latest(int limit) {
    std::vector<DrawerOpening> out;
    auto c = db_->Acquire();
    Statement s = c->prepare(kLatest);
    // SQLite treats a negative LIMIT as no limit, so a negative `limit` returns every opening.
    s.bind(1, static_cast<std::int64_t>(limit));
    while (s.step()) {
        DrawerOpening& o = out.emplace_back();
        o.id = s.int64(0);
        o.dateTime = DateTime{s.int64(1)};
        o.operatorName = s.text(2);
        o.printerName = s.text(3);
    }
    return out;
}

}  // namespace tellary::store
