/*
 * Wraps an SQLite connection in three RAII types. Database opens and configures one connection,
 * Statement prepares one SQL text on that connection and steps through its rows, and Transaction
 * brackets writes with BEGIN IMMEDIATE and COMMIT or ROLLBACK. Every SQLite failure becomes a
 * DbError carrying the connection's error message. A Statement holds a raw pointer and a
 * Transaction a reference to the connection, so the Database must outlive both.
 */
#include "sim/database.h"

#include <sqlite3.h>

namespace tellary::sim {

namespace {

// A null connection means sqlite3_open_v2 could not even allocate one, which SQLite reports only
// as a lack of memory.
[[noreturn]] void Fail(sqlite3* db, const std::string& what) {
    throw DbError(what + ": " + (db != nullptr ? sqlite3_errmsg(db) : "out of memory"));
}

std::string PragmaText(Database& db, std::string_view pragma) {
    Statement s = db.prepare("PRAGMA " + std::string(pragma));
    return s.step() ? s.text(0) : std::string();
}

}  // namespace

Statement::Statement(sqlite3* db, std::string_view sql) : db_(db) {
    if (sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &stmt_, nullptr) !=
        SQLITE_OK)
        Fail(db, "prepare");
}

Statement::~Statement() { sqlite3_finalize(stmt_); }

Statement& Statement::bind(int index, std::int64_t value) {
    if (sqlite3_bind_int64(stmt_, index, value) != SQLITE_OK) Fail(db_, "bind");
    return *this;
}

Statement& Statement::bind(int index, std::string_view value) {
    // SQLITE_TRANSIENT makes SQLite copy the bytes at once, so the caller's view need not outlive
    // the statement.
    if (sqlite3_bind_text64(stmt_, index, value.data(), value.size(), SQLITE_TRANSIENT,
                            SQLITE_UTF8) != SQLITE_OK)
        Fail(db_, "bind");
    return *this;
}

bool Statement::step() {
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    // Any other code, such as a busy timeout or a constraint violation, throws; Fail never
    // returns, so no trailing return is needed.
    Fail(db_, "step");
}

void Statement::run() {
    // Steps until SQLITE_DONE and discards any rows, so a failure in any step still throws.
    while (step()) {
    }
}

std::int64_t Statement::int64(int column) const { return sqlite3_column_int64(stmt_, column); }

std::string Statement::text(int column) const {
    const auto* p = sqlite3_column_text(stmt_, column);
    // A NULL column reads as an empty string; the length comes from sqlite3_column_bytes, so
    // embedded NUL bytes are kept.
    if (p == nullptr) return {};
    return std::string(reinterpret_cast<const char*>(p),
                       static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column)));
}

Database::Database(const std::string& path) {
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX;
    if (sqlite3_open_v2(path.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
        const std::string message = db_ != nullptr ? sqlite3_errmsg(db_) : "out of memory";
        // SQLite can hand back a handle even when opening fails, and that handle must still be
        // closed.
        sqlite3_close(db_);
        db_ = nullptr;
        throw DbError("cannot open " + path + ": " + message);
    }
    try {
        // When another connection holds the lock, SQLite retries for up to 10 seconds before
        // giving up with SQLITE_BUSY.
        sqlite3_busy_timeout(db_, 10000);
        // SQLite answers a mode it cannot enter (an in-memory name, a file system without shared
        // memory) with the mode it kept instead of an error; a core that replies before its data
        // is durable would be worse than one that does not start.
        if (PragmaText(*this, "journal_mode=WAL") != "wal")
            throw DbError("cannot keep " + path + " in write-ahead-log mode");
        // FULL makes every commit durable before the reply leaves.
        exec("PRAGMA synchronous=FULL");
        if (PragmaText(*this, "synchronous") != "2")
            throw DbError("cannot make the writes to " + path + " synchronous");
        exec("PRAGMA foreign_keys=ON");
    } catch (...) {
        // A throwing constructor runs no destructor, so the connection is closed here before the
        // exception continues.
        sqlite3_close(db_);
        db_ = nullptr;
        throw;
    }
}

Database::~Database() { sqlite3_close(db_); }

void Database::exec(std::string_view sql) {
    char* error = nullptr;
    const std::string text(sql);
    if (sqlite3_exec(db_, text.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        const std::string message = error != nullptr ? error : sqlite3_errmsg(db_);
        sqlite3_free(error);
        throw DbError(message);
    }
}

std::int64_t Database::lastInsertId() const { return sqlite3_last_insert_rowid(db_); }

int Database::userVersion() {
    Statement s(db_, "PRAGMA user_version");
    // An empty result reads as version 0.
    return s.step() ? static_cast<int>(s.int64(0)) : 0;
}

void Database::setUserVersion(int version) {
    exec("PRAGMA user_version=" + std::to_string(version));
}

Transaction::Transaction(Database& db) : db_(db) { db_.exec("BEGIN IMMEDIATE"); }

Transaction::~Transaction() {
    if (!done_) {
        try {
            db_.exec("ROLLBACK");
        } catch (...) {
            // The connection already rolled back (for instance after a full disk).
        }
    }
}

void Transaction::commit() {
    // If COMMIT throws, done_ stays false and the destructor then tries a ROLLBACK.
    db_.exec("COMMIT");
    done_ = true;
}

}  // namespace tellary::sim
