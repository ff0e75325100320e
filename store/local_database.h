#pragma once
// The configurator's own database: one SQLite file in the user's data folder holding the journal
// of documents (store/journal.h) and the goods catalog (store/goods.h).
//
// Open it once at start-up, off the window's thread (it checks every page of the file: about
// 0.4 s for 100,000 documents), and share the result: Journal and GoodsCatalog are cheap
// handles made from it, each keeping the database open while it lives.
//
//   OpenResult opened = LocalDatabase::Open(dataFolder / "tellary.db");
//   if (opened.status == OpenStatus::Recovered) ...tell once: damaged file kept as
//                                                   opened.setAsidePath, a new one was started
//   if (!opened.database) ...NewerSchema or Failed: run without journal and catalog
//   Journal journal(opened.database);
//
// Durability: the file is in write-ahead-log mode with synchronous=FULL, and every call that
// writes commits before it returns, so whatever a call acknowledged survives a crash or a
// `kill -9` of the program right after it (and a power cut, as far as the disk keeps its word).
//
// Threads: every public call of LocalDatabase, Journal and GoodsCatalog may be made from any
// thread at the same time. Each call borrows a connection of its own from the database's small
// pool for its duration and gives it back, so a connection is never used by two threads at once.
// Thanks to the write-ahead log, readers never wait for a writer: the window's thread can read a
// journal page while a worker stores a document or imports goods. Writers take turns (the second
// waits for the first, at most the busy timeout of 5 s, then gets a StoreError with isBusy()).
// Still, keep writes (Store, imports) on a worker thread: each one waits for the disk.
//
// Errors: calls throw StoreError (store/sqlite_connection.h) when the database cannot do what
// was asked (disk full, I/O error, file locked too long); std::invalid_argument for a value that
// can never be stored (documented at each call).

#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "store/sqlite_connection.h"

namespace tellary::store {

class LocalDatabase;

enum class OpenStatus {
    Opened,       // an existing file, or a new one where there was none
    Recovered,    // the file was unreadable: set aside as setAsidePath, a new one started
    NewerSchema,  // written by a newer program (fileVersion); refused and left untouched
    // Another program (another configurator, a backup tool) holds the file locked for longer
    // than the busy timeout: try again later; nothing was changed or set aside.
    Busy,
    Failed,  // could not open at all (error): no permission, no space...
};

struct OpenResult {
    OpenStatus status = OpenStatus::Failed;
    std::shared_ptr<LocalDatabase> database;  // set for Opened and Recovered only
    // Recovered (also Failed when the new file then could not be made): the name the
    // unreadable file was moved to, in the same folder
    // ("tellary.db.damaged-20261213-104512"); its -wal/-shm files got the same name plus
    // "-wal"/"-shm", so the set-aside copy still opens with the sqlite3 tool for a rescue.
    std::filesystem::path setAsidePath;
    int fileVersion = 0;  // NewerSchema: the schema version found in the file
    std::string
        error;  // Failed, Busy: why, for the log; Recovered: what was wrong with the old file
};

class LocalDatabase {
public:
    // Schema version this program writes; kept in PRAGMA user_version.
    static constexpr int kSchemaVersion = 6;

    // Opens or creates the database file, creating a missing folder. Creation and migration
    // from an older version happen in one transaction; a file of the current version is only
    // read, so opening never waits for the write lock of another window on the same file. A
    // file that is not a database, fails PRAGMA quick_check or holds a schema this program
    // cannot read is never deleted: it is moved aside under a dated name and a new database is
    // started (status Recovered). A file that is merely locked (Busy) or unreadable for lack of
    // permission or memory (Failed) is reported, never set aside. Does not throw.
    //
    // While the database is open, the process holds a shared lock on "<file>.lock", so that a
    // restore (store/backup.h) can tell that a configurator uses the file.
    static OpenResult Open(const std::filesystem::path& file);

    ~LocalDatabase();
    LocalDatabase(const LocalDatabase&) = delete;
    LocalDatabase& operator=(const LocalDatabase&) = delete;

    const std::filesystem::path& path() const { return path_; }

    // Writes a consistent copy of the whole database to `target` (which must not exist) while
    // others keep reading and writing; the copy is a single file in rollback-journal mode.
    // Throws StoreError.
    void CopyTo(const std::filesystem::path& target);

private:
    friend class Journal;
    friend class GoodsCatalog;
    friend class DrawerLog;

    // A connection borrowed from the pool for one call; returned on destruction.
    class Lease {
    public:
        Lease(LocalDatabase& owner, std::unique_ptr<detail::Connection> connection)
            : owner_(owner), connection_(std::move(connection)) {}
        ~Lease();
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        detail::Connection& operator*() const { return *connection_; }
        detail::Connection* operator->() const { return connection_.get(); }

    private:
        LocalDatabase& owner_;
        std::unique_ptr<detail::Connection> connection_;
    };

    LocalDatabase(std::filesystem::path path, std::unique_ptr<detail::Connection> first);
    Lease Acquire();
    void Release(std::unique_ptr<detail::Connection> connection);

    std::filesystem::path path_;
    int lockFd_ = -1;  // the shared lock on "<file>.lock", -1 when it could not be taken
    std::mutex mutex_;
    std::vector<std::unique_ptr<detail::Connection>> idle_;
};

namespace detail {
// Moves `file` with its -wal, -shm and -journal companions to "<file>.<label>-<local
// date-time>" (a number added when that name is taken) and returns the new name; on failure
// sets `ec`, leaves everything where it was and returns an empty path.
std::filesystem::path SetAside(const std::filesystem::path& file, std::string_view label,
                               std::error_code& ec);
}  // namespace detail

}  // namespace tellary::store
