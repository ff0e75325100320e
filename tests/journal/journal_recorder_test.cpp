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
    TJournalDocument receipt{
        store::DocumentKind::Receipt, 3, 48213, "Касса 1", kRequest, "850101300123",
        "Жеңілдіктер апталығы!"};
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
        ASSERT_TRUE(
            recorder.Record({c.kind, 3, 48213, "Касса 1", "{}", {}, {}}, Fixture(c.fixture)));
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

TEST_F(JournalRecorderTest, whatCannotBeKeptIsRefusedWithoutThrowing) {
    EXPECT_FALSE(recorder.Record(receipt, R"({"response_data": {"body": 7}})"));
    EXPECT_FALSE(recorder.Record(receipt, "not json"));
    EXPECT_EQ(store::Journal(database).Page({}, 0, 10).items.size(), 0u);
    TJournalRecorder closed;
    closed.SetDatabase(nullptr);  // the file could not be opened
    EXPECT_FALSE(closed.Record(receipt, Fixture("trade_operation_reply.json")));
    EXPECT_FALSE(closed.RecordWithoutReply(receipt, 1, 1));
}

}  // namespace
}  // namespace tellary
