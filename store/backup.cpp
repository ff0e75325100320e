/*
 * Makes dated copies of the local database and puts one back in its place. BackUpDaily copies
 * through LocalDatabase::CopyTo into a .tmp name, syncs it and renames it into the backups folder;
 * Prune then keeps the newest kBackupsKept. RestoreBackup runs CheckBackup, takes ExclusiveLock on
 * the database's lock file and copies the backup beside the database. It then moves the current
 * file aside with detail::SetAside and renames the copy in, trying to undo the move if that rename
 * fails. Each file is synced before its rename and the folder after it, so the swap is on disk
 * once the call returns.
 */
#include "store/backup.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <system_error>
#include <vector>

#include "store/schema.h"

namespace tellary::store {

namespace {

constexpr std::string_view kPrefix = "tellary-";
constexpr std::string_view kSuffix = ".db";

// "tellary-20261213.db"
bool IsBackupName(const std::string& name) {
    // The name must be the prefix, exactly eight digits and the suffix. tellary-20261213.db
    // passes, while tellary-20261213.db.tmp and tellary-2026121.db do not, so Prune never counts
    // or removes a half-written copy or unrelated files.
    if (name.size() != kPrefix.size() + 8 + kSuffix.size()) return false;
    if (name.compare(0, kPrefix.size(), kPrefix) != 0) return false;
    if (name.compare(name.size() - kSuffix.size(), kSuffix.size(), kSuffix) != 0) return false;
    return std::all_of(name.begin() + static_cast<std::ptrdiff_t>(kPrefix.size()),
                       name.end() - static_cast<std::ptrdiff_t>(kSuffix.size()),
                       [](char c) { return c >= '0' && c <= '9'; });
}

// A rename is only as durable as the data it names and the folder entry it changes.
void Sync(const std::filesystem::path& path, int flags = O_RDONLY) {
    const int fd = ::open(path.c_str(), flags | O_CLOEXEC);
    // Syncing is best effort: a failed open is ignored, and so is the result of fsync, so neither
    // stops a backup or a restore.
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

void SyncFolder(const std::filesystem::path& folder) { Sync(folder, O_RDONLY | O_DIRECTORY); }

void Prune(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (entry.is_regular_file() && IsBackupName(name)) names.push_back(name);
    }
    // The date in the name sorts as text.
    std::sort(names.begin(), names.end(), std::greater<>());
    // With nine backups sorted newest first, indexes 7 and 8 (the two oldest) are removed. A file
    // that cannot be removed is left for the next run.
    for (std::size_t i = kBackupsKept; i < names.size(); ++i) {
        std::error_code ignored;
        std::filesystem::remove(folder / names[i], ignored);
    }
}

struct Checked {
    RestoreStatus status = RestoreStatus::Restored;
    std::string detail;
};

// The whole file read once (integrity_check, not quick_check: a backup is checked before it
// replaces anything, and a restore is rare enough to afford it), then its schema.
Checked CheckBackup(const std::filesystem::path& backup) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(backup, ec))
        return {RestoreStatus::CannotRead, backup.string() + " is not a readable file"};
    try {
        detail::Connection c(backup, detail::Connection::Mode::Inspect);
        int version = 0;
        {
            detail::Statement s = c.prepare("PRAGMA user_version");
            if (s.step()) version = static_cast<int>(s.int64(0));
        }
        {
            detail::Statement s = c.prepare("PRAGMA integrity_check");
            std::string first;
            int rows = 0;
            while (s.step())
                if (rows++ == 0) first = s.text(0);
            // integrity_check answers a single row reading ok for a sound file and one row per
            // problem otherwise; only the first problem is reported.
            if (rows != 1 || first != "ok")
                return {RestoreStatus::Damaged, "the integrity check found: " + first};
        }
        // The integrity check comes first, so a damaged file is reported as Damaged even when it
        // also carries a newer schema version.
        if (version > LocalDatabase::kSchemaVersion)
            return {RestoreStatus::NewerSchema, "schema version " + std::to_string(version) +
                                                    ", this program reads up to " +
                                                    std::to_string(LocalDatabase::kSchemaVersion)};
        // A user_version below 1 (SQLite's default is 0) is treated as a file this program did not
        // make.
        if (version < 1) return {RestoreStatus::Damaged, "not a database of the configurator"};
        // Each probe is only prepared, never run: preparing fails when a table or column it names
        // is absent, which catches a valid SQLite file with other tables.
        for (const std::string_view probe : schema::Probes(version)) {
            try {
                c.prepare(probe);
            } catch (const StoreError& e) {
                return {RestoreStatus::Damaged, std::string("not our tables: ") + e.what()};
            }
        }
    } catch (const StoreError& e) {
        // The low byte of an extended SQLite result code is its primary code, so extended codes
        // such as SQLITE_CORRUPT_VTAB also count as damage.
        const int primary = e.sqliteCode() & 0xFF;
        const bool damaged = primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
        return {damaged ? RestoreStatus::Damaged : RestoreStatus::CannotRead, e.what()};
    }
    return {};
}

// Holds "<database>.lock" exclusively while it lives; every open database holds it shared.
class ExclusiveLock {
public:
    // The lock file is created if missing. LOCK_NB makes flock fail at once with EWOULDBLOCK when
    // another process holds the lock, shared or exclusive, instead of waiting.
    explicit ExclusiveLock(const std::filesystem::path& databaseFile) {
        const std::string name = databaseFile.string() + ".lock";
        fd_ = ::open(name.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd_ < 0) {
            error_ = errno;
            return;
        }
        if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
            error_ = errno;
            ::close(fd_);
            fd_ = -1;
        }
    }
    ~ExclusiveLock() {
        if (fd_ >= 0) ::close(fd_);
    }
    ExclusiveLock(const ExclusiveLock&) = delete;
    ExclusiveLock& operator=(const ExclusiveLock&) = delete;

    bool held() const { return fd_ >= 0; }
    // Only EWOULDBLOCK means another holder; any other errno, such as an unwritable folder, is
    // reported as Failed with its strerror text.
    bool inUse() const { return error_ == EWOULDBLOCK; }
    int error() const { return error_; }

private:
    int fd_ = -1;
    int error_ = 0;
};

}  // namespace

std::filesystem::path BackupFolder(const std::filesystem::path& databaseFile) {
    return databaseFile.parent_path() / "backups";
}

std::filesystem::path BackUpDaily(LocalDatabase& database, const DateTime& now) {
    const std::filesystem::path folder = BackupFolder(database.path());
    std::filesystem::create_directories(folder);
    const std::string name =
        std::string(kPrefix) + FormatPattern(now, "yyyymmdd") + std::string(kSuffix);
    const std::filesystem::path target = folder / name;
    std::filesystem::path made;
    if (!std::filesystem::exists(target)) {
        // The copy is written to a .tmp name first. A crash mid-copy leaves only a file that
        // IsBackupName rejects, and the next run deletes it before copying.
        std::filesystem::path temp = target;
        temp += ".tmp";
        std::filesystem::remove(temp);  // a copy an earlier run did not finish
        try {
            database.CopyTo(temp);
            Sync(temp);
            std::filesystem::rename(temp, target);
        } catch (...) {
            std::error_code ignored;
            std::filesystem::remove(temp, ignored);
            throw;
        }
        // The folder is synced after the rename so that the new directory entry itself reaches the
        // disk.
        SyncFolder(folder);
        made = target;
    }
    // Pruning runs even when today's copy already existed, so old copies are trimmed on every
    // call.
    Prune(folder);
    return made;
}

RestoreResult RestoreBackup(const std::filesystem::path& backup,
                            const std::filesystem::path& databaseFile) {
    RestoreResult result;
    // The backup is checked before any lock is taken or file touched, so a damaged, foreign or
    // newer backup leaves the data folder exactly as it was.
    const Checked checked = CheckBackup(backup);
    if (checked.status != RestoreStatus::Restored) {
        result.status = checked.status;
        result.detail = checked.detail;
        return result;
    }
    std::error_code ec;
    if (databaseFile.has_parent_path())
        std::filesystem::create_directories(databaseFile.parent_path(), ec);
    // The lock lives until the function returns and covers the copy, the set-aside and the rename.
    // No configurator holding its shared lock can be running during the swap.
    const ExclusiveLock lock(databaseFile);
    if (!lock.held()) {
        result.status = lock.inUse() ? RestoreStatus::InUse : RestoreStatus::Failed;
        result.detail =
            lock.inUse() ? "a configurator has the database open"
                         : std::string("cannot lock the database: ") + std::strerror(lock.error());
        return result;
    }
    // The copy goes in beside the database first, so that the final step is one rename.
    std::filesystem::path incoming = databaseFile;
    // A leftover .restoring file from an interrupted restore is removed first; copy_file with
    // default options fails when the target exists.
    incoming += ".restoring";
    std::filesystem::remove(incoming, ec);
    std::filesystem::copy_file(backup, incoming, ec);
    if (ec) {
        result.detail = "cannot copy " + backup.string() + ": " + ec.message();
        std::filesystem::remove(incoming, ec);
        return result;
    }
    // Synced before the rename, so the file that takes the database's name is fully on disk.
    Sync(incoming);
    if (std::filesystem::exists(databaseFile, ec)) {
        // The current database is moved aside only after the copy succeeded, so a failed copy
        // leaves it untouched; previousKeptAs tells the caller where it went.
        result.previousKeptAs = detail::SetAside(databaseFile, "before-restore", ec);
        if (ec) {
            result.detail = "cannot move the current database aside: " + ec.message();
            std::filesystem::remove(incoming, ec);
            return result;
        }
    }
    std::filesystem::rename(incoming, databaseFile, ec);
    if (ec) {
        result.detail = "cannot put the backup in place: " + ec.message();
        std::error_code ignored;
        // When the final rename fails, the set-aside file is moved back (errors ignored) and
        // previousKeptAs is cleared, so the result stays Failed and names no kept copy.
        if (!result.previousKeptAs.empty())
            std::filesystem::rename(result.previousKeptAs, databaseFile, ignored);
        result.previousKeptAs.clear();
        std::filesystem::remove(incoming, ignored);
        return result;
    }
    SyncFolder(databaseFile.parent_path());
    // Every return after the lock except InUse leaves status at its default Failed; only a
    // complete swap reaches Restored.
    result.status = RestoreStatus::Restored;
    return result;
}

}  // namespace tellary::store
