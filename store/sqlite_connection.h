#pragma once
// The SQLite layer under the local database; the store's own classes use it, pages do not.
// A Connection is used by one thread at a time (LocalDatabase lends it out), keeps its prepared
// statements for reuse, and takes every value as a bound parameter: no text from a user, a file
// or the core ever becomes SQL. Each connection knows the SQL function contains(text, part):
// 1 when the bytes of `part` occur in `text` (a fast instr() for folded search columns).

#include <cstdint>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>

struct sqlite3;
struct sqlite3_stmt;

namespace tellary::store {

// A database call that failed: the disk is full or unwritable, the file is held locked by another
// program for longer than the busy timeout, and the like. Every call of the store may throw it.
class StoreError : public std::runtime_error {
public:
    explicit StoreError(const std::string& what, int sqliteCode = 0)
        : std::runtime_error(what), code_(sqliteCode) {}
    // SQLite's extended result code, 0 when the failure did not come from SQLite.
    int sqliteCode() const { return code_; }
    // Another connection held the write lock for longer than the busy timeout.
    bool isBusy() const;

private:
    int code_;
};

namespace detail {

// A prepared statement of a Connection's cache while in use; reset (and so releasing its read
// snapshot) when it goes out of scope. Parameters and columns are numbered as in SQLite.
class Statement {
public:
    Statement(sqlite3* db, sqlite3_stmt* stmt, bool* inUse);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    Statement& bind(int index, std::int64_t value);
    Statement& bind(int index, int value) { return bind(index, std::int64_t{value}); }
    Statement& bind(int index, bool value) { return bind(index, std::int64_t{value ? 1 : 0}); }
    Statement& bind(int index, std::string_view text);
    Statement& bind(int index, const char* text) { return bind(index, std::string_view(text)); }
    Statement& bind(int index, const std::string& text) {
        return bind(index, std::string_view(text));
    }
    // Bytes kept exactly as given (embedded NULs, any encoding).
    Statement& bindBlob(int index, std::string_view bytes);
    Statement& bindNull(int index);

    bool step();  // true while a row is available
    void run();   // a statement without rows

    std::int64_t int64(int column) const;
    std::string text(int column) const;  // also reads a BLOB byte for byte
    bool isNull(int column) const;

private:
    sqlite3* db_;
    sqlite3_stmt* stmt_;
    bool* inUse_;
};

class Connection {
public:
    enum class Mode { ReadWrite, Inspect };
    // Opens an existing or new file read-write without any setting; Configure() adds them.
    // Inspect opens an existing file read-only and never checkpoints on close, so looking at
    // a file (even a damaged one with its log) changes none of its bytes.
    explicit Connection(const std::filesystem::path& file, Mode mode = Mode::ReadWrite);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // The settings every connection of the local database carries: a busy timeout, FULL
    // synchronous commits, foreign keys.
    void Configure();

    // A cached statement; the same SQL must not be in use twice at once on one connection.
    Statement prepare(std::string_view sql);
    void exec(std::string_view sql);  // one or more statements without parameters
    std::int64_t lastInsertId() const;
    int changes() const;  // rows changed by the last INSERT, UPDATE or DELETE
    sqlite3* handle() const { return db_; }

private:
    sqlite3* db_ = nullptr;
    struct Cached {
        sqlite3_stmt* stmt = nullptr;
        bool inUse = false;
    };
    std::unordered_map<std::string, Cached> cache_;
};

// BEGIN IMMEDIATE takes the write lock at once (waiting up to the busy timeout), so two writers
// never deadlock on a lock upgrade; whatever is not committed is rolled back on destruction.
class WriteTransaction {
public:
    explicit WriteTransaction(Connection& connection);
    ~WriteTransaction();
    WriteTransaction(const WriteTransaction&) = delete;
    WriteTransaction& operator=(const WriteTransaction&) = delete;
    void commit();

private:
    Connection& connection_;
    bool done_ = false;
};

[[noreturn]] void ThrowSqlite(sqlite3* db, int rc, std::string_view what);

}  // namespace detail
}  // namespace tellary::store
