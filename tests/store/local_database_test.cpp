/*
 * Tests LocalDatabase::Open on files in several states and the guarantees Journal and GoodsCatalog
 * get from it. Some tests build a file with raw SQLite calls before Open: earlier schemas that
 * must be migrated, and damaged files that must be set aside under a dated name while a new file
 * is started. Two more, a file of a newer schema and a file locked by another connection, must be
 * left as they are. The last two tests kill a child process right after stores it acknowledged,
 * and run readers and writers on three threads. RawPragma and FolderNames inspect results without
 * going through LocalDatabase.
 */
#include "store/local_database.h"

#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <thread>

#include "journal_samples.h"
#include "store/goods.h"
#include "store/journal.h"
#include "store/schema.h"
#include "store_fixture.h"

using namespace tellary;
using namespace tellary::store;

namespace {

using test::RawExec;

std::string RawPragma(const std::filesystem::path& file, const std::string& pragma) {
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    sqlite3_stmt* s = nullptr;
    std::string value;
    if (sqlite3_prepare_v2(db, ("PRAGMA " + pragma).c_str(), -1, &s, nullptr) == SQLITE_OK &&
        sqlite3_step(s) == SQLITE_ROW)
        value = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
    // sqlite3_finalize accepts a null statement, so this runs whether or not prepare succeeded.
    sqlite3_finalize(s);
    sqlite3_close(db);
    return value;
}

std::vector<std::string> FolderNames(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder))
        names.push_back(e.path().filename().string());
    // Sorted, so tests can compare whole listings and take the alphabetically first name.
    std::sort(names.begin(), names.end());
    return names;
}

// "tellary.db.damaged-" and a local date-time as yyyymmdd-hhnnss.
bool IsDatedName(const std::string& name) {
    const std::string prefix = "tellary.db.damaged-";
    // 15 counts 8 date digits, one dash and 6 time digits. The prefix has 19 characters, so a
    // valid name is 34 long with its dash at index 27.
    if (name.size() != prefix.size() + 15 || name.compare(0, prefix.size(), prefix) != 0)
        return false;
    for (std::size_t i = prefix.size(); i < name.size(); ++i) {
        const bool dash = i == prefix.size() + 8;
        if (dash ? name[i] != '-' : (name[i] < '0' || name[i] > '9')) return false;
    }
    return true;
}

class LocalDatabaseTest : public test::StoreFixture {};

TEST_F(LocalDatabaseTest, createsMissingFolderWithWalAndSchemaVersion) {
    // Two folder levels that do not exist yet, to show that Open creates them.
    const auto file = folder() / "a" / "b" / "tellary.db";
    OpenResult r = LocalDatabase::Open(file);
    ASSERT_EQ(r.status, OpenStatus::Opened) << r.error;
    ASSERT_TRUE(r.database);
    // The database is released first so the raw connection reads the file while nothing else holds
    // it.
    r.database.reset();
    EXPECT_EQ(RawPragma(file, "journal_mode"), "wal");
    EXPECT_EQ(RawPragma(file, "user_version"), std::to_string(LocalDatabase::kSchemaVersion));
}

TEST_F(LocalDatabaseTest, reopeningTheCurrentSchemaChangesNothing) {
    const std::int64_t id = Journal(db()).Store(test::SampleReceipt(1));
    reopen();
    const auto entry = Journal(db()).Get(id);
    ASSERT_TRUE(entry);
    test::ExpectSameEntry(*entry, test::SampleReceipt(1));
    EXPECT_EQ(FolderNames(folder()).front(), "tellary.db");
}

// A file written by the first version of the schema: its documents stay, and the columns added
// since read as empty (no cash box id, no buyer, no advertising text).
TEST_F(LocalDatabaseTest, aFileOfTheFirstSchemaIsMigratedWithItsDocuments) {
    // Migrations() returns the SQL steps in order. Running only the first one by hand gives a
    // schema 1 file with one document in each of its three tables.
    const std::string first(schema::Migrations().front());
    RawExec(dbPath(),
            first +
                "INSERT INTO journal(id, kind, kkm_ofd_id, kkm_name, shift_number, "
                "document_number, fiscal_sign, date_time, date_time_ms, total, operator_name, "
                "operation, without_reply) VALUES (7, 1, 42, 'Касса 1', 3, 11, 'FS-1', "
                "'2026-12-01 10:00:00', 1796119200000, 150000, 'Айгүл', 1, 0);"
                "INSERT INTO journal_body(id, positions, request, reply) VALUES (7, 'Нан', "
                "'{}', '{\"reply\":1}');"
                "INSERT INTO journal_search(id, search) VALUES (7, '11 15.00 нан');"
                "PRAGMA user_version=1;");
    // db() opens and upgrades the file before Get runs.
    const auto entry = Journal(db()).Get(7);
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->documentNumber, 11);
    EXPECT_EQ(entry->kkmOfdId, 42);
    // Columns added after version 1 read as 0 or empty for the old row.
    EXPECT_EQ(entry->kkmId, 0);
    EXPECT_EQ(entry->clientId, "");
    EXPECT_EQ(entry->advertisingText, "");
    EXPECT_EQ(RawPragma(dbPath(), "user_version"), std::to_string(LocalDatabase::kSchemaVersion));
    EXPECT_EQ(FolderNames(folder()).front(), "tellary.db") << "nothing set aside";
}

// Goods of a file written before the rates table: "no VAT" was 0 and 12 % was 12. After the
// upgrade "no VAT" is apart from 0 %, 12 % stays as it was, and the new rates can be stored.
TEST_F(LocalDatabaseTest, goodsOfTheSecondSchemaKeepTheirVatByRate) {
    const auto& steps = schema::Migrations();
    // Steps 0 and 1 give a version 2 file in which bread has vat 0 and milk has vat 12, in the old
    // encoding.
    RawExec(dbPath(),
            std::string(steps.at(0)) + std::string(steps.at(1)) +
                "INSERT INTO goods(id, barcode, name, price, section, unit_code, vat, product_id, "
                "marking, name_key, search) VALUES "
                "(1, '100', 'Нан', 1500000, 1, '796', 0, '', 0, 'нан', 'нан\n100'),"
                "(2, '200', 'Сүт', 4800000, 2, '796', 12, 'P-2', 1, 'сүт', 'сүт\n200');"
                "PRAGMA user_version=2;");
    GoodsCatalog goods(db());
    const auto bread = goods.FindByBarcode("100");
    const auto milk = goods.FindByBarcode("200");
    ASSERT_TRUE(bread && milk);
    // The old 0 now reads as vat::kNone, not as a 0 % rate.
    EXPECT_EQ(bread->vat, vat::kNone);
    EXPECT_EQ(milk->vat, 12);
    EXPECT_EQ(milk->productId, "P-2");
    EXPECT_TRUE(milk->markingRequired);
    EXPECT_EQ(goods.Search("сүт", 10).size(), 1u) << "the search columns came along";
    // Each rate is stored under its own barcode ("30", "35", "310", "316"), so the added goods do
    // not collide with each other or with bread.
    for (const int rate : {0, 5, 10, 16}) {
        Good g = *bread;
        // Resetting the id makes Add create a new row instead of touching bread's.
        g.id = 0;
        g.barcode = "3" + std::to_string(rate);
        g.vat = rate;
        const GoodWrite w = goods.Add(g);
        ASSERT_TRUE(w.ok()) << rate;
        EXPECT_EQ(goods.Get(w.id)->vat, rate);
    }
    Good duplicate = *milk;
    duplicate.id = 0;
    // The unique-barcode rule for goods still holds after the migration.
    EXPECT_EQ(goods.Add(duplicate).problem, GoodProblem::DuplicateBarcode) << "still unique";
    EXPECT_EQ(RawPragma(dbPath(), "user_version"), std::to_string(LocalDatabase::kSchemaVersion));
}

// One way of spoiling the database file, named so SCOPED_TRACE can report which case failed.
struct DamageCase {
    const char* name;
    std::function<void(const std::filesystem::path&)> make;
};

void MakeTextFile(const std::filesystem::path& file) {
    test::StoreFixture::WriteFile(file, std::string(10000, 'x'));
    // A -wal file beside the broken file, so recovery must move the log along with it.
    test::StoreFixture::WriteFile(file.string() + "-wal", "a stray log");
}

// Builds a real SQLite file of more than eight 4096-byte pages, holding 3000 rows of 200-character
// text and an index. It then overwrites the fifth and sixth pages while the first page stays
// intact.
void MakeCorruptPages(const std::filesystem::path& file) {
    RawExec(file,
            "PRAGMA page_size=4096; CREATE TABLE t(x TEXT);"
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) "
            "INSERT INTO t SELECT printf('%0200d', i) FROM n;"
            "CREATE INDEX t_x ON t(x);");
    std::string bytes = test::StoreFixture::ReadFile(file);
    // Guarantees that the overwritten pages lie inside the file.
    ASSERT_GT(bytes.size(), 8u * 4096);
    for (std::size_t i = 4 * 4096; i < 6 * 4096; ++i) bytes[i] = '\xAB';
    test::StoreFixture::WriteFile(file, bytes);
}

// Ranges from a file that is not a database at all to valid databases without this program's
// tables: user_version 1 with a foreign table, another program's tables at version 0, and a
// negative version.
const DamageCase kDamageCases[] = {
    {"notADatabase", MakeTextFile},
    {"corruptPages", MakeCorruptPages},
    {"ourVersionWithoutOurTables",
     [](const auto& file) { RawExec(file, "CREATE TABLE x(a); PRAGMA user_version=1;"); }},
    {"anotherProgramsTables",
     [](const auto& file) { RawExec(file, "CREATE TABLE accounts(a, b);"); }},
    {"negativeVersion",
     [](const auto& file) { RawExec(file, "CREATE TABLE x(a); PRAGMA user_version=-3;"); }},
};

TEST_F(LocalDatabaseTest, unreadableFileIsSetAsideWithItsLogAndANewOneStarted) {
    for (const DamageCase& c : kDamageCases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty folder, so files left by the previous case cannot count.
        std::filesystem::remove_all(folder());
        std::filesystem::create_directories(folder());
        c.make(dbPath());
        // The bytes are read before Open so the set-aside file can be compared with them exactly.
        const std::string original = ReadFile(dbPath());
        const bool hadLog = std::filesystem::exists(dbPath().string() + "-wal");

        OpenResult r = LocalDatabase::Open(dbPath());
        // Recovered, not Failed: a new database is opened after the damaged file is set aside.
        ASSERT_EQ(r.status, OpenStatus::Recovered) << r.error;
        ASSERT_TRUE(r.database);
        EXPECT_EQ(r.setAsidePath.parent_path(), folder());
        EXPECT_TRUE(IsDatedName(r.setAsidePath.filename().string())) << r.setAsidePath;
        EXPECT_TRUE(ReadFile(r.setAsidePath) == original) << "the set-aside copy was changed";
        // The log goes with the file, under the same name plus "-wal".
        if (hadLog) {
            EXPECT_EQ(ReadFile(r.setAsidePath.string() + "-wal"), "a stray log");
        }

        Journal journal(r.database);
        // The new file must accept a document and return it.
        const std::int64_t id = journal.Store(test::SampleReceipt(1));
        EXPECT_TRUE(journal.Get(id));
        r.database.reset();
        // After recovery, the next Open finds a valid file and reports Opened.
        EXPECT_EQ(LocalDatabase::Open(dbPath()).status, OpenStatus::Opened);
    }
}

TEST_F(LocalDatabaseTest, twoDamagedFilesInOneSecondKeepBothCopies) {
    // Returns the set-aside path of one recovery and checks that the status was Recovered each
    // time.
    const auto recover = [&] {
        const OpenResult r = LocalDatabase::Open(dbPath());
        EXPECT_EQ(r.status, OpenStatus::Recovered) << r.error;
        return r.setAsidePath;
    };
    MakeTextFile(dbPath());
    const auto first = recover();
    // The fresh file breaks too before the clock moves on.
    std::filesystem::remove(dbPath().string() + "-wal");
    std::filesystem::remove(dbPath().string() + "-shm");
    WriteFile(dbPath(), "broken again");
    const auto second = recover();
    // Two recoveries within one second still get distinct names, and each copy holds its own
    // bytes.
    EXPECT_NE(first, second);
    EXPECT_EQ(ReadFile(first), std::string(10000, 'x'));
    EXPECT_EQ(ReadFile(second), "broken again");
}

TEST_F(LocalDatabaseTest, fileOfANewerSchemaIsRefusedAndLeftUntouched) {
    // The user_version is one above kSchemaVersion.
    RawExec(dbPath(), "CREATE TABLE journal(x); PRAGMA user_version=" +
                          std::to_string(LocalDatabase::kSchemaVersion + 1) + ";");
    const std::string before = ReadFile(dbPath());

    const OpenResult r = LocalDatabase::Open(dbPath());
    EXPECT_EQ(r.status, OpenStatus::NewerSchema);
    // fileVersion reports the number found in the file.
    EXPECT_EQ(r.fileVersion, LocalDatabase::kSchemaVersion + 1);
    EXPECT_FALSE(r.database);
    // The file is not changed and no copy is made: the folder holds only tellary.db.
    EXPECT_EQ(ReadFile(dbPath()), before);
    EXPECT_EQ(FolderNames(folder()), std::vector<std::string>{"tellary.db"});
}

// A second copy of the program (or a backup tool) holding the file must never make this one
// move the other's live data aside: it is told the file is busy, to try again later.
TEST_F(LocalDatabaseTest, lockedFileIsReportedNotSetAside) {
    Journal(db()).Store(test::SampleReceipt(1));
    // close() releases the fixture's connection, so the raw connection below is the only one
    // holding the file.
    close();
    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open(dbPath().c_str(), &holder), SQLITE_OK);
    // Exclusive locking mode with an open exclusive transaction keeps every other connection out
    // of the file until COMMIT.
    ASSERT_EQ(sqlite3_exec(holder, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE;", nullptr,
                           nullptr, nullptr),
              SQLITE_OK);

    const OpenResult r = LocalDatabase::Open(dbPath());
    EXPECT_EQ(r.status, OpenStatus::Busy);
    EXPECT_FALSE(r.database);
    // No set-aside path is given when the file is busy.
    EXPECT_TRUE(r.setAsidePath.empty());
    sqlite3_exec(holder, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(holder);
    for (const std::string& name : FolderNames(folder()))
        EXPECT_EQ(name.find("damaged"), std::string::npos) << name;
    // Once the lock is released, the same file opens normally.
    EXPECT_EQ(LocalDatabase::Open(dbPath()).status, OpenStatus::Opened);
}

TEST_F(LocalDatabaseTest, pathThatCannotBeCreatedFails) {
    // A regular file where a folder is needed makes the database path impossible to create.
    WriteFile(folder() / "plain-file", "x");
    const OpenResult r = LocalDatabase::Open(folder() / "plain-file" / "tellary.db");
    EXPECT_EQ(r.status, OpenStatus::Failed);
    // Failed always comes with a message.
    EXPECT_FALSE(r.error.empty());
}

// The child stores one document after another and reports each id once Store() returned; the
// parent kills it with SIGKILL (most likely in the middle of the next Store) and then finds
// every reported document, whole.
TEST_F(LocalDatabaseTest, killNineRightAfterStoreLosesNothingAcknowledged) {
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child opens the file with its own Open; the parent keeps the fixture's database for the
    // checks after the kill.
    if (child == 0) {
        ::close(fds[0]);
        OpenResult r = LocalDatabase::Open(dbPath());
        // Exit codes 2 and 3 mark an open failure and a broken pipe. The parent only checks that
        // the child died by SIGKILL.
        if (!r.database) ::_exit(2);
        Journal journal(r.database);
        for (int n = 1;; ++n) {
            const std::int64_t id = journal.Store(test::SampleReceipt(n));
            // An id is written only after Store returned, so every id the parent reads is an
            // acknowledged document.
            if (::write(fds[1], &id, sizeof id) != sizeof id) ::_exit(3);
        }
    }
    ::close(fds[1]);
    // The parent has closed its own write end above, so once the child dies the reads return end
    // of file instead of blocking.
    std::vector<std::int64_t> acknowledged;
    std::int64_t id = 0;
    // Five acknowledgements show that stores were under way before the kill.
    while (acknowledged.size() < 5 && ::read(fds[0], &id, sizeof id) == sizeof id)
        acknowledged.push_back(id);
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    // Ids written before the kill are still in the pipe; they are drained after waitpid and must
    // be found too.
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    while (::read(fds[0], &id, sizeof id) == sizeof id) acknowledged.push_back(id);
    ::close(fds[0]);
    ASSERT_GE(acknowledged.size(), 5u);

    Journal journal(db());  // opens as Opened: the file passed quick_check
    // Ids arrive in the order they were stored, so acknowledged[i] belongs to SampleReceipt(i +
    // 1).
    for (std::size_t i = 0; i < acknowledged.size(); ++i) {
        const auto entry = journal.Get(acknowledged[i]);
        ASSERT_TRUE(entry) << "document " << i + 1 << " lost";
        test::ExpectSameEntry(*entry, test::SampleReceipt(static_cast<int>(i) + 1));
    }
}

// The window's thread pages the journal while one worker stores documents and another imports
// goods; every call gets a connection of its own.
TEST_F(LocalDatabaseTest, readersAndWritersOnSeveralThreads) {
    Journal journal(db());
    GoodsCatalog goods(db());
    constexpr int kDocuments = 150;
    std::atomic<bool> done{false};
    std::atomic<int> pagesRead{0};
    std::thread storer([&] {
        for (int n = 1; n <= kDocuments; ++n) journal.Store(test::SampleReceipt(n));
    });
    std::thread importer([&] {
        for (int batch = 0; batch < 5; ++batch) {
            std::vector<Good> list(200);
            for (std::size_t i = 0; i < list.size(); ++i) {
                list[i].name = "Товар " + std::to_string(i);
                // Barcodes are batch * 1000 + i: 0–199, then 1000–1199 and so on. They never
                // repeat across batches, so five imports of 200 add 1000 goods.
                list[i].barcode = std::to_string(batch * 1000 + static_cast<int>(i));
            }
            goods.ImportByBarcode(list, GoodFields{});
        }
    });
    // The reader loops until both writers finish, checking that ids on every page strictly
    // decrease while writes go on. A failed ASSERT returns from the lambda and ends this thread.
    std::thread reader([&] {
        while (!done) {
            const JournalPage page = journal.Page({.search = "товар"}, 0, 50);
            for (std::size_t i = 1; i < page.items.size(); ++i)
                ASSERT_GT(page.items[i - 1].id, page.items[i].id);
            goods.Search("товар 1", 20);
            ++pagesRead;
        }
    });
    storer.join();
    importer.join();
    // done is set only after both writers are joined, so reading overlaps every write.
    done = true;
    reader.join();
    EXPECT_GT(pagesRead.load(), 0);
    // A limit of 1000 exceeds the count, so this single page holds every stored document.
    EXPECT_EQ(journal.Page({}, 0, 1000).items.size(), std::size_t{kDocuments});
    EXPECT_EQ(goods.Count(), 1000);
}

}  // namespace
