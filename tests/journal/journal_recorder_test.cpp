// What the pages keep of a document: the listing read from the reply as received, the request
// as sent but never its PIN, and a receipt whose reply was lost with its numbers only; a store
// that cannot be used answers false and the operation goes on.

#include "ui/journal_recorder.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "core/json.h"
#include "fiscal/lost_reply_check.h"
#include "store/local_database.h"
#include "tests/models/fixture.h"

namespace tellary {
namespace {

std::string Fixture(const std::string& name) { return testing::FixtureText(name); }

const std::string kRequest =
    R"({"kkm_ofd_id":48213,"pin":"1234","operation":2,"items":[{"type":1,"commodity":)"
    R"({"name":"Нан","quantity":2,"price":150,"sum":300}}],"amounts":{"total":300}})";

class JournalRecorderTest : public ::testing::Test {
protected:
    void SetUp() override {
        database =
            store::LocalDatabase::Open(dir.filePath(QStringLiteral("j.db")).toStdString()).database;
        ASSERT_NE(database, nullptr);
        recorder.SetDatabase(database);
    }
    store::JournalEntry Newest() {
        const store::JournalPage page = store::Journal(database).Page({}, 0, 1);
        EXPECT_EQ(page.items.size(), 1u);
        return page.items.empty() ? store::JournalEntry{}
                                  : *store::Journal(database).Get(page.items[0].id);
    }

    QTemporaryDir dir;
    std::shared_ptr<store::LocalDatabase> database;
    TJournalRecorder recorder;
    TJournalDocument receipt{store::DocumentKind::Receipt,
                             3,
                             48213,
                             "Касса 1",
                             kRequest,
                             "850101300123",
                             "Жеңілдіктер апталығы!",
                             "Әлия Қасымова",
                             0};
};

TEST_F(JournalRecorderTest, keepsTheReplyAsReceivedTheRequestWithoutItsPin) {
    const std::string reply = Fixture("trade_operation_reply.json");
    ASSERT_TRUE(recorder.Record(receipt, reply));
    const store::JournalEntry e = Newest();
    EXPECT_EQ(e.reply, reply);
    EXPECT_EQ(e.request.find("1234"), std::string::npos) << e.request;
    EXPECT_EQ(json::Parse(e.request).at("pin"), "");
    EXPECT_EQ(json::Parse(e.request).at("items"), json::Parse(kRequest).at("items"));
    EXPECT_EQ(e.kind, store::DocumentKind::Receipt);
    EXPECT_EQ(e.operation, store::TicketOperation::Sale);
    EXPECT_EQ(e.kkmId, 3);
    EXPECT_EQ(e.kkmOfdId, 48213);
    EXPECT_EQ(e.kkmName, "Касса 1");
    EXPECT_EQ(e.shiftNumber, 12);
    EXPECT_EQ(e.documentNumber, 7);
    EXPECT_EQ(e.fiscalSign, "923456781234");
    EXPECT_EQ(e.totalUnits, 18'200'000);
    EXPECT_EQ(e.clientId, "850101300123");
    EXPECT_EQ(e.advertisingText, "Жеңілдіктер апталығы!");
    EXPECT_EQ(e.positionNames.size(), 3u);
    EXPECT_EQ(recorder.LastStoredId(), e.id);
}

TEST_F(JournalRecorderTest, eachKindListsItsOwnReply) {
    const struct {
        store::DocumentKind kind;
        const char* fixture;
        std::int64_t document;
    } cases[] = {
        {store::DocumentKind::XReport, "zx_report_x_reply.json", 9},
        {store::DocumentKind::ZReport, "zx_report_z_reply.json", 10},
        {store::DocumentKind::OperatorsReport, "zx_report_operators_reply.json", 9},
        {store::DocumentKind::Deposit, "money_placement_deposit_reply.json", 5},
        {store::DocumentKind::Withdrawal, "money_placement_withdrawal_reply.json", 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fixture);
        ASSERT_TRUE(recorder.Record({c.kind, 3, 48213, "Касса 1", "{}", {}, {}, {}, 0},
                                    Fixture(c.fixture)));
        const store::JournalEntry e = Newest();
        EXPECT_EQ(e.kind, c.kind);
        EXPECT_EQ(e.operation, store::TicketOperation::None);
        EXPECT_EQ(e.documentNumber, c.document);
        EXPECT_EQ(e.shiftNumber, 12);
    }
}

TEST_F(JournalRecorderTest, receiptWithoutReplyKeepsItsNumbersAndWhatWasSent) {
    ASSERT_TRUE(recorder.RecordWithoutReply(receipt, 12, 8));
    const store::JournalEntry e = Newest();
    EXPECT_TRUE(e.withoutReply);
    EXPECT_TRUE(e.reply.empty());
    EXPECT_EQ(e.shiftNumber, 12);
    EXPECT_EQ(e.documentNumber, 8);
    EXPECT_EQ(e.operation, store::TicketOperation::Sale);
    EXPECT_EQ(e.totalUnits, 3'000'000);
    EXPECT_EQ(e.positionNames, std::vector<std::string>{"Нан"});
    EXPECT_EQ(e.request.find("1234"), std::string::npos);
}

// A registered document whose reply the listing cannot read is kept all the same: its kind, the
// request's total and the reply as it came, for whoever can read it later.
TEST_F(JournalRecorderTest, replyThatCannotBeListedIsKeptAsItCame) {
    for (const std::string reply : {R"({"response_data": {"body": 7}})", "not json"}) {
        ASSERT_TRUE(recorder.Record(receipt, reply));
        const store::JournalEntry e = Newest();
        EXPECT_EQ(e.reply, reply);
        EXPECT_EQ(e.kind, store::DocumentKind::Receipt);
        EXPECT_EQ(e.totalUnits, 3'000'000) << "the request's total";
        EXPECT_EQ(e.state, store::EntryState::Document);
    }
}

// A journal that cannot take a write now (not open, locked, full) gets it later; until then
// the recorder counts it as unwritten and says so.
TEST_F(JournalRecorderTest, writesTheJournalDidNotTakeAreKeptAndWrittenLater) {
    TJournalRecorder later;
    std::vector<int> told;
    later.SetOnUnwrittenChanged([&told](int count) { told.push_back(count); });
    later.SetDatabase(nullptr);  // the file could not be opened (yet)
    EXPECT_FALSE(later.Record(receipt, Fixture("trade_operation_reply.json")));
    const TJournalRecorder::Handle pending =
        later.BeginPending(receipt, TPendingCheck{.kkmOfdId = 48213});
    later.CompleteWithoutReply(pending, 12, 9);
    EXPECT_EQ(later.Unwritten(), 2);
    EXPECT_EQ(told, (std::vector<int>{1, 2}));

    later.SetDatabase(database);
    later.Flush();
    EXPECT_EQ(later.Unwritten(), 0);
    EXPECT_EQ(told.back(), 0);
    const store::JournalPage page = store::Journal(database).Page({}, 0, 10);
    ASSERT_EQ(page.items.size(), 2u);
    EXPECT_EQ(page.items[0].documentNumber, 9);
    EXPECT_TRUE(page.items[0].withoutReply);
    EXPECT_EQ(page.items[1].documentNumber, 7);
    EXPECT_TRUE(store::Journal(database).Unsettled(store::EntryState::Pending).empty());
}

// The write-ahead: a pending entry before the request leaves, then what the call found.
TEST_F(JournalRecorderTest, pendingEntryIsSettledByTheReplyOrTheCheck) {
    store::Journal journal(database);
    const TPendingCheck check{48213, TCashBoxCounters{12, 7, 0, {}}, CashOperationEffect(0)};
    const auto a = recorder.BeginPending(receipt, check);
    const auto b = recorder.BeginPending(receipt, check);
    const auto c = recorder.BeginPending(receipt, check);
    const auto pending = journal.Unsettled(store::EntryState::Pending);
    ASSERT_EQ(pending.size(), 3u);
    EXPECT_EQ(ReadPendingCheck(pending[0].check.data), check);
    EXPECT_EQ(pending[0].summary.totalUnits, 3'000'000);
    EXPECT_EQ(pending[0].summary.operatorName, receipt.operatorName);
    EXPECT_EQ(json::Parse(pending[0].request).at("pin"), "") << "no PIN on disk";

    recorder.Complete(a, Fixture("trade_operation_reply.json"));
    recorder.Discard(b);
    recorder.MarkUndecided(c);
    EXPECT_TRUE(journal.Unsettled(store::EntryState::Pending).empty());
    EXPECT_EQ(journal.Unsettled(store::EntryState::Undecided).size(), 1u);
    const store::JournalPage page = journal.Page({}, 0, 10);
    ASSERT_EQ(page.items.size(), 2u);
    EXPECT_EQ(page.items[1].documentNumber, 7) << "the reply's";
    EXPECT_EQ(page.items[1].state, store::EntryState::Document);
    EXPECT_EQ(recorder.Unwritten(), 0);
}

// What the check asks the journal: another pending operation of our effect on the same cash
// box, or a kept document holding the number ours would have taken.
TEST_F(JournalRecorderTest, othersAreFoundForTheCheck) {
    const TPendingCheck ours{48213, TCashBoxCounters{12, 7, 0, {}}, CashOperationEffect(5000)};
    const auto handle = recorder.BeginPending(receipt, ours);
    const TCashBoxCounters after{12, 8, 5000, {}};
    EXPECT_EQ(recorder.OthersOf(handle, ours, after), TOtherDocuments{});

    TPendingCheck elsewhere = ours;
    elsewhere.kkmOfdId = 1;
    recorder.BeginPending(receipt, elsewhere);
    TPendingCheck otherSum = ours;
    otherSum.effect = CashOperationEffect(7000);
    recorder.BeginPending(receipt, otherSum);
    EXPECT_EQ(recorder.OthersOf(handle, ours, after), TOtherDocuments{});
    recorder.BeginPending(receipt, ours);
    EXPECT_TRUE(recorder.OthersOf(handle, ours, after).equalInFlight);

    // Document 7 of shift 12 (the fixture's receipt) is kept: that is the number ours needed.
    ASSERT_TRUE(recorder.Record(receipt, Fixture("trade_operation_reply.json")));
    EXPECT_TRUE(recorder.OthersOf(handle, ours, after).numberTaken);
    EXPECT_FALSE(recorder.OthersOf(handle, ours, TCashBoxCounters{12, 9, 0, {}}).numberTaken);
}

// A document with that number kept before ours was written ahead (a journal from an earlier core
// whose numbers began again) must not read as "another took it": that verdict invites a resend.
TEST_F(JournalRecorderTest, aNumberKeptBeforeOursIsNoProof) {
    ASSERT_TRUE(recorder.Record(receipt, Fixture("trade_operation_reply.json")));
    const TPendingCheck ours{48213, TCashBoxCounters{12, 7, 0, {}}, CashOperationEffect(5000)};
    const auto handle = recorder.BeginPending(receipt, ours);
    const TOtherDocuments others =
        recorder.OthersOf(handle, ours, TCashBoxCounters{12, 8, 5000, {}});
    EXPECT_FALSE(others.numberTaken);
    EXPECT_TRUE(others.numberStale);
}

}  // namespace
}  // namespace tellary
