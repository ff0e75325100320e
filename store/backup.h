#pragma once
// Daily copies of the local database, and putting one back.
//
// Once a day, on a worker after the database opened:
//
//   BackUpDaily(*database, Now());   // <data folder>/backups/tellary-20261213.db, seven kept
//
// Restoring, with no configurator running on that data folder (tellary-config --restore FILE):
//
//   RestoreResult r = RestoreBackup(backupFile, LocalDatabaseFile());
//
// The backup is checked first (a full integrity check, a schema this program can read), the
// database it replaces is kept beside it as "tellary.db.before-restore-<date-time>", and a
// running configurator (which holds "tellary.db.lock") makes the restore refuse instead of
// pulling the file from under it.

#include <filesystem>
#include <string>

#include "core/datetime.h"
#include "store/local_database.h"

namespace tellary::store {

inline constexpr int kBackupsKept = 7;

// The folder of the backups of `databaseFile`: "backups" beside it.
std::filesystem::path BackupFolder(const std::filesystem::path& databaseFile);

// Makes today's copy unless there is one ("tellary-<yyyymmdd>.db", written through a temporary
// name so a half-written copy never passes for one), then removes all but the newest
// kBackupsKept. Returns the copy made, or an empty path when today's existed. Throws StoreError
// or std::filesystem::filesystem_error.
std::filesystem::path BackUpDaily(LocalDatabase& database, const DateTime& now);

enum class RestoreStatus {
    Restored,
    CannotRead,   // the backup cannot be opened or read
    Damaged,      // it fails the integrity check, or holds tables that are not ours
    NewerSchema,  // written by a newer program than this one
    InUse,        // a configurator uses the database now: close it first
    Failed,       // the database could not be replaced (detail says why); nothing was changed
};

struct RestoreResult {
    RestoreStatus status = RestoreStatus::Failed;
    std::string detail;                    // what went wrong, for the terminal
    std::filesystem::path previousKeptAs;  // Restored: where the replaced database went
};

RestoreResult RestoreBackup(const std::filesystem::path& backup,
                            const std::filesystem::path& databaseFile);

}  // namespace tellary::store
