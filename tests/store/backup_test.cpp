// The daily copy of the local database and putting one back: a copy a day, seven kept, and a
// restore that checks the copy first, keeps what it replaces and never pulls the file from
// under a running configurator.

#include "store/backup.h"

#include <sqlite3.h>

#include "journal_samples.h"
#include "store/journal.h"
#include "store_fixture.h"

using namespace tellary;
using namespace tellary::store;

namespace {

// The backup file names hold the day as year, month, day, so sorting them by name gives their
// order in time.
class BackupTest : public test::StoreFixture {
protected:
    std::vector<std::string> Backups() {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(BackupFolder(dbPath())))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
};

// The first copy of a day is named after that day. A second call on the same day makes nothing and
// returns an empty path. Nine more days give ten copies in all, and the oldest are pruned down to
// kBackupsKept, so the kept run ends on day 13 + 9 = 22.
TEST_F(BackupTest, oneCopyADayTheLastSevenKept) {
    Journal(db()).Store(test::SampleReceipt(1));
    const std::filesystem::path made = BackUpDaily(*db(), MakeDateTime(2026, 12, 13, 9, 0, 0));
    EXPECT_EQ(made.filename(), "tellary-20261213.db");
    EXPECT_TRUE(BackUpDaily(*db(), MakeDateTime(2026, 12, 13, 18, 0, 0)).empty()) << "one a day";
    for (int day = 1; day <= 9; ++day)
        BackUpDaily(*db(), MakeDateTime(2026, 12, 13 + day, 9, 0, 0));
    const std::vector<std::string> kept = Backups();
    ASSERT_EQ(kept.size(), static_cast<std::size_t>(kBackupsKept));
    EXPECT_EQ(kept.front(), "tellary-20261216.db");
    EXPECT_EQ(kept.back(), "tellary-20261222.db");
    // A copy is one self-contained file.
    for (const std::string& name : kept)
        EXPECT_FALSE(std::filesystem::exists(BackupFolder(dbPath()) / (name + "-wal"))) << name;
}

TEST_F(BackupTest, restoredCopyBringsBackItsDocumentsAndKeepsTheReplacedFile) {
    const std::int64_t kept = Journal(db()).Store(test::SampleReceipt(1));
    const std::filesystem::path copy = BackUpDaily(*db(), MakeDateTime(2026, 12, 13, 9, 0, 0));
    const std::int64_t later = Journal(db()).Store(test::SampleReceipt(2));

    // The fixture still holds the database open, so the restore refuses with InUse, and close()
    // has to come before the real restore.
    EXPECT_EQ(RestoreBackup(copy, dbPath()).status, RestoreStatus::InUse)
        << "a configurator has it open";
    close();
    const RestoreResult r = RestoreBackup(copy, dbPath());
    ASSERT_EQ(r.status, RestoreStatus::Restored) << r.detail;
    EXPECT_TRUE(std::filesystem::exists(r.previousKeptAs));
    EXPECT_NE(r.previousKeptAs.filename().string().find("tellary.db.before-restore-"),
              std::string::npos);

    Journal journal(db());
    test::ExpectSameEntry(*journal.Get(kept), test::SampleReceipt(1));
    EXPECT_FALSE(journal.Get(later)) << "a document stored after the copy is not in it";
    // The file set aside is still a valid database and holds the document stored after the copy.
    OpenResult before = LocalDatabase::Open(r.previousKeptAs);
    ASSERT_TRUE(before.database) << before.error;
    EXPECT_TRUE(Journal(before.database).Get(later)) << "but kept in the file set aside";
}

// Four copies are refused, each with its own status: a missing file, 8192 bytes that are not a
// database, a database whose user_version is one past kSchemaVersion, and a database of another
// schema. After each attempt the current database bytes are checked to be unchanged.
TEST_F(BackupTest, copyThatFailsItsCheckReplacesNothing) {
    Journal(db()).Store(test::SampleReceipt(1));
    close();
    const std::string current = ReadFile(dbPath());
    const auto damaged = folder() / "damaged.db";
    const auto newer = folder() / "newer.db";
    const auto foreign = folder() / "foreign.db";
    WriteFile(damaged, std::string(8192, 'x'));
    for (const auto& [file, sql] :
         {std::pair{newer, std::string("CREATE TABLE journal(x); PRAGMA user_version=") +
                               std::to_string(LocalDatabase::kSchemaVersion + 1)},
          std::pair{foreign, std::string("CREATE TABLE accounts(a); PRAGMA user_version=2")}}) {
        // A raw SQLite connection builds files that the store itself would not write.
        sqlite3* raw = nullptr;
        ASSERT_EQ(sqlite3_open(file.c_str(), &raw), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(raw, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(raw);
    }
    const struct {
        std::filesystem::path file;
        RestoreStatus status;
    } cases[] = {
        {folder() / "absent.db", RestoreStatus::CannotRead},
        {damaged, RestoreStatus::Damaged},
        {newer, RestoreStatus::NewerSchema},
        {foreign, RestoreStatus::Damaged},
    };
    for (const auto& c : cases) {
        const RestoreResult r = RestoreBackup(c.file, dbPath());
        EXPECT_EQ(r.status, c.status) << c.file << ": " << r.detail;
        EXPECT_TRUE(ReadFile(dbPath()) == current) << c.file;
    }
}

}  // namespace
