/*
 * Turns the outcome of store::RestoreBackup on the local database file into terminal output and an
 * exit code: 0 after a restore, 1 with a cause-specific message on stderr for every refusal or
 * failure.
 */
#include "app/restore_command.h"

#include <cstdio>
#include <string>

#include "core/folders.h"
#include "store/backup.h"

namespace tellary {

int RestoreFromTerminal(const char* file) {
    const std::string target = LocalDatabaseFile();
    const store::RestoreResult r = store::RestoreBackup(file, target);
    switch (r.status) {
        case store::RestoreStatus::Restored:
            std::printf("restored %s from %s\n", target.c_str(), file);
            // An empty name means no replaced database was reported as kept, so only the first
            // line is printed.
            if (!r.previousKeptAs.empty())
                std::printf("the database it replaced is kept as %s\n", r.previousKeptAs.c_str());
            return 0;
        case store::RestoreStatus::InUse:
            std::fprintf(stderr,
                         "tellary-config: not restored: a configurator has %s open. Close every "
                         "configurator window and run --restore again.\n",
                         target.c_str());
            return 1;
        case store::RestoreStatus::CannotRead:
            std::fprintf(stderr, "tellary-config: not restored: cannot read %s: %s\n", file,
                         r.detail.c_str());
            return 1;
        case store::RestoreStatus::Damaged:
            std::fprintf(stderr,
                         "tellary-config: not restored: %s is damaged or not a backup: %s\n", file,
                         r.detail.c_str());
            return 1;
        case store::RestoreStatus::NewerSchema:
            std::fprintf(stderr,
                         "tellary-config: not restored: %s was written by a newer program (%s)\n",
                         file, r.detail.c_str());
            return 1;
        // Failed leaves the switch, as would any status not named in it, so it reaches the generic
        // message below with the store's detail and returns 1.
        case store::RestoreStatus::Failed:
            break;
    }
    std::fprintf(stderr, "tellary-config: not restored: %s\n", r.detail.c_str());
    return 1;
}

}  // namespace tellary
