// The journal written ahead of fiscal calls: a pending entry and what becomes of it, the return
// ledger's marks, a damaged search index that mends itself, and a file that another program
// holds.

#include <sqlite3.h>

#include <chrono>
#include <thread>

#include "journal_samples.h"
#include "store/drawer_log.h"
#include "store/journal.h"
#include "store/process_owner.h"
#include "store/schema.h"
#include "store_fixture.h"

using namespace tellary;
using namespace tellary::store;

namespace {

using test::RawExec;

// A receipt as the write-ahead keeps it: what was sent, no numbers, no reply.
JournalEntry PendingReceipt(int n) {
    JournalEntry e = test::SampleReceipt(n);
    e.documentNumber = 0;
    e.shiftNumber = 0;
    e.fiscalSign.clear();
    e.reply.clear();
    return e;
}

const PendingCheck kCheck{"boot:1:2", R"({"kkm_ofd_id":5007})"};

class WriteAheadTest : public test::StoreFixture {
protected:
    Journal journal() { return Journal(db()); }
};

TEST_F(WriteAheadTest, pendingEntryBecomesTheDocumentInItsPlace) {
    const std::int64_t before = journal().Store(test::SampleReceipt(1));
    const std::int64_t id = journal().StorePending(PendingReceipt(2), kCheck);
    const std::int64_t after = journal().Store(test::SampleReceipt(3));

    const auto unsettled = journal().Unsettled(EntryState::Pending);
    ASSERT_EQ(unsettled.size(), 1u);
    EXPECT_EQ(unsettled[0].summary.id, id);
    EXPECT_EQ(unsettled[0].check, kCheck);
    EXPECT_EQ(unsettled[0].request, PendingReceipt(2).request);
    EXPECT_EQ(journal().Get(id)->state, EntryState::Pending);

    ASSERT_TRUE(journal().Settle(id, test::SampleReceipt(2)));
    EXPECT_FALSE(journal().Settle(id, test::SampleReceipt(2))) << "settled once only";
    EXPECT_TRUE(journal().Unsettled(EntryState::Pending).empty());
    reopen();
    const auto entry = journal().Get(id);
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->state, EntryState::Document);
    test::ExpectSameEntry(*entry, test::SampleReceipt(2));
    // Its place in the list is that of the moment it was sent.
    const JournalPage page = journal().Page({}, 0, 10);
    ASSERT_EQ(page.items.size(), 3u);
    EXPECT_EQ(page.items[0].id, after);
    EXPECT_EQ(page.items[1].id, id);
    EXPECT_EQ(page.items[2].id, before);
    // The search finds the document by its number now, and no longer as it was pending.
    EXPECT_EQ(journal().Page({.search = "Товар 2"}, 0, 10).items.size(), 1u);
}

TEST_F(WriteAheadTest, verdictsOtherThanRegisteredLeaveOrRemoveTheEntry) {
    const std::int64_t undecided = journal().StorePending(PendingReceipt(1), kCheck);
    const std::int64_t gone = journal().StorePending(PendingReceipt(2), kCheck);
    EXPECT_TRUE(journal().MarkUndecided(undecided));
    EXPECT_FALSE(journal().MarkUndecided(undecided)) << "no longer pending";
    EXPECT_TRUE(journal().Discard(gone));
    EXPECT_FALSE(journal().Discard(gone));
    EXPECT_FALSE(journal().Get(gone));
    EXPECT_TRUE(journal().Page({.search = "Товар 2"}, 0, 10).items.empty())
        << "a removed entry leaves nothing in the index";

    const auto left = journal().Unsettled(EntryState::Undecided);
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].summary.id, undecided);
    EXPECT_EQ(journal().Page({}, 0, 10).items.front().state, EntryState::Undecided);
    // A document is never discarded.
    const std::int64_t document = journal().Store(test::SampleReceipt(3));
    EXPECT_FALSE(journal().Discard(document));
    EXPECT_TRUE(journal().Get(document));
}

TEST_F(WriteAheadTest, aReturnMarksItsSaleAndIsListedAgainstIt) {
    const std::int64_t sale = journal().Store(test::SampleReceipt(1));
    JournalEntry part = test::SampleReceipt(2);
    part.operation = TicketOperation::SaleReturn;
    part.returnOf = sale;
    part.saleReturnedAfter = ReturnState::Partly;
    const std::int64_t first = journal().Store(part);
    EXPECT_EQ(journal().Get(sale)->returned, ReturnState::Partly);

    JournalEntry rest = test::SampleReceipt(3);
    rest.operation = TicketOperation::SaleReturn;
    rest.returnOf = sale;
    rest.saleReturnedAfter = ReturnState::Fully;
    const std::int64_t pending = journal().StorePending(rest, kCheck);
    EXPECT_EQ(journal().Get(sale)->returned, ReturnState::Partly) << "not before it registers";
    const auto returns = journal().ReturnsOf(sale);
    ASSERT_EQ(returns.size(), 2u) << "a pending return counts against its sale";
    EXPECT_EQ(returns[0].id, first);
    EXPECT_EQ(returns[1].id, pending);
    ASSERT_TRUE(journal().Settle(pending, rest));
    EXPECT_EQ(journal().Get(sale)->returned, ReturnState::Fully);
    EXPECT_EQ(journal().Get(pending)->returnOf, sale);
    EXPECT_TRUE(journal().ReturnsOf(first).empty());
}

TEST_F(WriteAheadTest, findsAKeptDocumentByItsNumber) {
    JournalEntry e = test::SampleReceipt(8);
    const std::int64_t id = journal().Store(e);
    journal().StorePending(PendingReceipt(9), kCheck);
    EXPECT_EQ(journal().FindDocument(e.kkmOfdId, e.shiftNumber, 8), id);
    EXPECT_EQ(journal().FindDocument(e.kkmOfdId, e.shiftNumber + 1, 8), std::nullopt);
    EXPECT_EQ(journal().FindDocument(e.kkmOfdId + 1, e.shiftNumber, 8), std::nullopt);
    EXPECT_EQ(journal().FindDocument(e.kkmOfdId, 0, 0), std::nullopt) << "pending ones have none";
}

// The trigram index is tables of its own; damage there must neither set the file aside, nor
// refuse a document, nor leave search broken.
TEST_F(WriteAheadTest, damagedSearchIndexIsRebuiltInsteadOfBreakingSearch) {
    const struct {
        const char* name;
        const char* damage;
        bool mendedAtOpen;  // the index cannot even be opened: opening builds it again
    } cases[] = {
        {"its blocks", "UPDATE journal_fts_data SET block = x'00ff00ff00ff' WHERE id > 10", false},
        {"its structure record",
         "UPDATE journal_fts_data SET block = x'00ff00ff00ff' WHERE id = 10", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        close();
        std::filesystem::remove_all(folder());
        std::filesystem::create_directories(folder());
        for (int n = 1; n <= 30; ++n) journal().Store(test::SampleReceipt(n));
        close();
        RawExec(dbPath(), c.damage);

        // Opened as it is (the fixture checks the status), never set aside.
        JournalPage page = journal().Page({.search = "Товар 17"}, 0, 10);
        EXPECT_EQ(page.indexDamaged, !c.mendedAtOpen);
        ASSERT_EQ(page.items.size(), 1u) << "found all the same";
        EXPECT_EQ(page.items[0].documentNumber, 17);
        // A document is never refused for the index's sake.
        const std::int64_t id = journal().Store(test::SampleReceipt(31));
        EXPECT_TRUE(journal().Get(id));

        journal().RebuildSearchIndex();  // what the journal page does on a worker when told
        page = journal().Page({.search = "Товар 31"}, 0, 10);
        EXPECT_FALSE(page.indexDamaged);
        ASSERT_EQ(page.items.size(), 1u);
        EXPECT_EQ(page.items[0].id, id);
        page = journal().Page({.search = "Товар 1"}, 0, 50);
        EXPECT_FALSE(page.indexDamaged);
        EXPECT_EQ(page.items.size(), 11u);  // 1 and 10..19
        for (const auto& entry : std::filesystem::directory_iterator(folder()))
            EXPECT_EQ(entry.path().filename().string().find("damaged"), std::string::npos);
    }
}

// Another window imports goods: the journal's write waits its turn, then goes in.
TEST_F(WriteAheadTest, writeWaitsForAnotherWriterThatLetsGo) {
    journal().Store(test::SampleReceipt(1));
    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open(dbPath().c_str(), &holder), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(holder,
                           "BEGIN IMMEDIATE; INSERT INTO goods(name, price, section, "
                           "unit_code, vat, product_id, marking, name_key, search) "
                           "VALUES ('x', 1, 1, '796', 0, '', 0, 'x', 'x')",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    std::thread release([holder] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        sqlite3_exec(holder, "COMMIT", nullptr, nullptr, nullptr);
    });
    const std::int64_t id = journal().StorePending(PendingReceipt(2), kCheck);
    release.join();
    sqlite3_close(holder);
    EXPECT_TRUE(journal().Get(id));
}

// Opening a current file reads only: a window that starts while another holds the write lock
// opens at once instead of waiting for it.
TEST_F(WriteAheadTest, currentFileOpensWhileAnotherWriterHoldsTheLock) {
    journal().Store(test::SampleReceipt(1));
    close();
    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open(dbPath().c_str(), &holder), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(holder, "BEGIN IMMEDIATE; DELETE FROM goods", nullptr, nullptr, nullptr),
              SQLITE_OK);
    const auto started = std::chrono::steady_clock::now();
    OpenResult r = LocalDatabase::Open(dbPath());
    const auto waited = std::chrono::steady_clock::now() - started;
    sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(holder);
    EXPECT_EQ(r.status, OpenStatus::Opened) << r.error;
    // The busy timeout is 5 s; a read-only open never comes near it.
    EXPECT_LT(waited, std::chrono::seconds(4));
    EXPECT_EQ(Journal(r.database).Page({}, 0, 10).items.size(), 1u);
}

// Files of the versions before the write-ahead keep their documents, which are all documents;
// a file of any earlier version also gains the drawer's log.
TEST_F(WriteAheadTest, filesOfEarlierSchemasAreMigrated) {
    for (const int version : {2, 3, 4}) {
        SCOPED_TRACE(version);
        close();
        std::filesystem::remove(dbPath());
        std::string older;
        for (int v = 0; v < version; ++v)
            older += std::string(schema::Migrations()[static_cast<std::size_t>(v)]);
        RawExec(dbPath(),
                older +
                    "INSERT INTO journal(id, kind, kkm_ofd_id, kkm_name, shift_number, "
                    "document_number, fiscal_sign, date_time, date_time_ms, total, operator_name, "
                    "operation, without_reply, kkm_id) VALUES (3, 1, 42, 'Касса 1', 3, 11, "
                    "'FS-1', '2026-12-01 10:00:00', 1796119200000, 150000, 'Айгүл', 1, 0, 9);"
                    "INSERT INTO journal_body(id, positions, request, reply) VALUES (3, 'Нан', "
                    "'{}', '{}');"
                    "INSERT INTO journal_search(id, search) VALUES (3, '11 15.00 нан');"
                    "PRAGMA user_version=" +
                    std::to_string(version) + ";");
        const auto entry = journal().Get(3);
        ASSERT_TRUE(entry);
        EXPECT_EQ(entry->state, EntryState::Document);
        EXPECT_EQ(entry->returned, ReturnState::None);
        EXPECT_EQ(entry->returnOf, 0);
        EXPECT_TRUE(journal().Unsettled(EntryState::Pending).empty());
        const std::int64_t id = journal().StorePending(PendingReceipt(2), kCheck);
        EXPECT_EQ(journal().Unsettled(EntryState::Pending).size(), 1u) << id;
        DrawerLog(db()).Store({.operatorName = "Айгүл", .printerName = "Касса 1"});
        EXPECT_EQ(DrawerLog(db()).Latest(5).size(), 1u);
    }
}

TEST(ProcessOwner, tellsThisProcessFromOneThatIsGone) {
    const std::string self = ThisProcessOwner();
    EXPECT_FALSE(self.empty());
    EXPECT_TRUE(IsOwnerAlive(self));
    // The same pid with another start time is a process that has ended since.
    const std::string earlier = self.substr(0, self.rfind(':') + 1) + "1";
    EXPECT_FALSE(IsOwnerAlive(earlier));
    EXPECT_FALSE(IsOwnerAlive("another-boot:1:1"));
    EXPECT_FALSE(IsOwnerAlive(""));
    EXPECT_FALSE(IsOwnerAlive("garbage"));
}

}  // namespace
