#include "store/sqlite_connection.h"

#include <sqlite3.h>

#include <cstring>

namespace tellary::store {

bool StoreError::isBusy() const {
    return (code_ & 0xFF) == SQLITE_BUSY || (code_ & 0xFF) == SQLITE_LOCKED;
}

namespace detail {

namespace {

// contains(haystack, needle): 1 when the bytes of needle occur in haystack. SQLite's instr()
// calls memcmp at every character, which makes a search of the whole journal several times
// slower than the library's memmem; both sides are folded UTF-8, so a byte match is a match of
// whole characters.
void Contains(sqlite3_context* context, int, sqlite3_value** args) {
    if (sqlite3_value_type(args[0]) == SQLITE_NULL || sqlite3_value_type(args[1]) == SQLITE_NULL) {
        sqlite3_result_int(context, 0);
        return;
    }
    const void* haystack = sqlite3_value_blob(args[0]);
    const auto haystackSize = static_cast<std::size_t>(sqlite3_value_bytes(args[0]));
    const void* needle = sqlite3_value_blob(args[1]);
    const auto needleSize = static_cast<std::size_t>(sqlite3_value_bytes(args[1]));
    const bool found = needleSize == 0 || (haystack != nullptr &&
                                           ::memmem(haystack, haystackSize, needle, needleSize));
    sqlite3_result_int(context, found ? 1 : 0);
}

// Long enough to wait out a catalog import on another thread, short enough that a program that
// holds the file for good is reported instead of hanging the caller.
constexpr int kBusyTimeoutMs = 5000;

}  // namespace

void ThrowSqlite(sqlite3* db, int rc, std::string_view what) {
    std::string message(what);
    message += ": ";
    message += db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    throw StoreError(message, db != nullptr ? sqlite3_extended_errcode(db) : rc);
}

Statement::Statement(sqlite3* db, sqlite3_stmt* stmt, bool* inUse)
    : db_(db), stmt_(stmt), inUse_(inUse) {}

Statement::~Statement() {
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
    *inUse_ = false;
}

Statement& Statement::bind(int index, std::int64_t value) {
    const int rc = sqlite3_bind_int64(stmt_, index, value);
    if (rc != SQLITE_OK) ThrowSqlite(db_, rc, "bind");
    return *this;
}

Statement& Statement::bind(int index, std::string_view text) {
    // A non-null pointer even for an empty view: a null one would bind SQL NULL.
    const int rc = sqlite3_bind_text64(stmt_, index, text.empty() ? "" : text.data(), text.size(),
                                       SQLITE_TRANSIENT, SQLITE_UTF8);
    if (rc != SQLITE_OK) ThrowSqlite(db_, rc, "bind");
    return *this;
}

Statement& Statement::bindBlob(int index, std::string_view bytes) {
    const int rc = bytes.empty() ? sqlite3_bind_zeroblob(stmt_, index, 0)
                                 : sqlite3_bind_blob64(stmt_, index, bytes.data(), bytes.size(),
                                                       SQLITE_TRANSIENT);
    if (rc != SQLITE_OK) ThrowSqlite(db_, rc, "bind");
    return *this;
}

Statement& Statement::bindNull(int index) {
    const int rc = sqlite3_bind_null(stmt_, index);
    if (rc != SQLITE_OK) ThrowSqlite(db_, rc, "bind");
    return *this;
}

bool Statement::step() {
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    ThrowSqlite(db_, rc, "step");
}

void Statement::run() {
    while (step()) {
    }
}

std::int64_t Statement::int64(int column) const { return sqlite3_column_int64(stmt_, column); }

std::string Statement::text(int column) const {
    // Ask for the bytes of a BLOB as they are; sqlite3_column_text would not change them either,
    // but the BLOB read states the intent and never converts.
    if (sqlite3_column_type(stmt_, column) == SQLITE_BLOB) {
        const void* p = sqlite3_column_blob(stmt_, column);
        const int n = sqlite3_column_bytes(stmt_, column);
        return p == nullptr ? std::string() : std::string(static_cast<const char*>(p), n);
    }
    const unsigned char* p = sqlite3_column_text(stmt_, column);
    if (p == nullptr) return {};
    return std::string(reinterpret_cast<const char*>(p),
                       static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column)));
}

bool Statement::isNull(int column) const {
    return sqlite3_column_type(stmt_, column) == SQLITE_NULL;
}

Connection::Connection(const std::filesystem::path& file, Mode mode) {
    // Each connection is used by one thread at a time (LocalDatabase lends it), so SQLite's own
    // per-connection mutex is not needed.
    const int flags = (mode == Mode::Inspect ? SQLITE_OPEN_READONLY
                                             : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE) |
                      SQLITE_OPEN_NOMUTEX;
    const int rc = sqlite3_open_v2(file.c_str(), &db_, flags, nullptr);
    if (rc != SQLITE_OK) {
        const std::string message = "cannot open " + file.string() + ": " +
                                    (db_ != nullptr ? sqlite3_errmsg(db_) : sqlite3_errstr(rc));
        const int code = db_ != nullptr ? sqlite3_extended_errcode(db_) : rc;
        sqlite3_close(db_);
        db_ = nullptr;
        throw StoreError(message, code);
    }
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);
    sqlite3_create_function_v2(db_, "contains", 2,
                               SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS, nullptr,
                               Contains, nullptr, nullptr, nullptr);
    if (mode == Mode::Inspect) sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
}

Connection::~Connection() {
    for (auto& [sql, cached] : cache_) sqlite3_finalize(cached.stmt);
    sqlite3_close(db_);
}

void Connection::Configure() {
    // FULL syncs the write-ahead log on every commit, so a call that returned has its data on
    // disk: "nothing acknowledged is lost" holds against a crash of the program and of the OS.
    exec("PRAGMA synchronous=FULL; PRAGMA foreign_keys=ON");
}

Statement Connection::prepare(std::string_view sql) {
    auto it = cache_.find(std::string(sql));
    if (it == cache_.end()) {
        sqlite3_stmt* stmt = nullptr;
        const int rc = sqlite3_prepare_v3(db_, sql.data(), static_cast<int>(sql.size()),
                                          SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
        if (rc != SQLITE_OK) ThrowSqlite(db_, rc, "prepare");
        it = cache_.emplace(std::string(sql), Cached{stmt, false}).first;
    }
    if (it->second.inUse) throw std::logic_error("statement already in use: " + it->first);
    it->second.inUse = true;
    return Statement(db_, it->second.stmt, &it->second.inUse);
}

void Connection::exec(std::string_view sql) {
    char* error = nullptr;
    const std::string text(sql);
    const int rc = sqlite3_exec(db_, text.c_str(), nullptr, nullptr, &error);
    if (rc != SQLITE_OK) {
        const std::string message = error != nullptr ? error : sqlite3_errmsg(db_);
        sqlite3_free(error);
        throw StoreError(message, sqlite3_extended_errcode(db_));
    }
}

std::int64_t Connection::lastInsertId() const { return sqlite3_last_insert_rowid(db_); }

int Connection::changes() const { return sqlite3_changes(db_); }

WriteTransaction::WriteTransaction(Connection& connection) : connection_(connection) {
    connection_.exec("BEGIN IMMEDIATE");
}

WriteTransaction::~WriteTransaction() {
    if (done_) return;
    // After some errors (a full disk, an I/O error) SQLite has already rolled back.
    if (sqlite3_get_autocommit(connection_.handle()) == 0) {
        try {
            connection_.exec("ROLLBACK");
        } catch (const StoreError&) {
        }
    }
}

void WriteTransaction::commit() {
    connection_.exec("COMMIT");
    done_ = true;
}

}  // namespace detail
}  // namespace tellary::store
