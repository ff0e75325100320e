// The journal list as the page shows it: pages loaded as the view asks for more, newest first,
// a search or a cashier's cash boxes narrowing it, and each row's caption and detail line.

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "journal/journal_list_model.h"
#include "store/journal_samples.h"
#include "store/local_database.h"

namespace tellary {
namespace {

// Each test gets a fresh database file in its own temporary folder, so entries stored by one test
// never show up in another.
class JournalModelTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        database =
            store::LocalDatabase::Open(dir.filePath(QStringLiteral("j.db")).toStdString()).database;
        ASSERT_NE(database, nullptr);
    }
    // Stores receipts numbered 1 to count in that order, odd numbers on cash box 7 and even on 8,
    // and returns their ids in storing order, so the last id is the newest entry.
    std::vector<std::int64_t> Store(int count) {
        std::vector<store::JournalEntry> entries;
        for (int n = 1; n <= count; ++n) entries.push_back(test::SampleReceipt(n, n % 2 ? 7 : 8));
        return store::Journal(database).StoreAll(entries);
    }
    // Reads only the rows loaded so far, because rowCount grows only as fetchMore pulls in further
    // pages.
    std::vector<qlonglong> Ids(const TJournalListModel& model) {
        std::vector<qlonglong> ids;
        for (int row = 0; row < model.rowCount(); ++row)
            ids.push_back(model.index(row).data(TJournalListModel::IdRole).toLongLong());
        return ids;
    }

    QTemporaryDir dir;
    std::shared_ptr<store::LocalDatabase> database;
};

TEST_F(JournalModelTest, loadsAPageAtATimeNewestFirst) {
    const std::vector<std::int64_t> ids = Store(250);
    TJournalListModel model;
    model.Show(database, {});
    // Of 250 entries only the first page is loaded, and its first row is the entry stored last.
    EXPECT_EQ(model.rowCount(), TJournalListModel::kPageSize);
    EXPECT_EQ(model.index(0).data(TJournalListModel::IdRole).toLongLong(), ids.back());
    while (model.canFetchMore({})) model.fetchMore({});
    std::vector<qlonglong> expected(ids.rbegin(), ids.rend());
    EXPECT_EQ(Ids(model), expected);

    // Stored since: seen once the list is read again.
    store::Journal(database).Store(test::SampleReceipt(251));
    // The model keeps the rows it has read: an entry stored after that stays unseen until Reload,
    // which puts it at the top.
    EXPECT_EQ(model.rowCount(), 250);
    model.Reload();
    EXPECT_EQ(model.index(0).data().toString(), QStringLiteral("Продажа № 251 · 251.50 ₸"));
}

TEST_F(JournalModelTest, searchAndCashBoxesNarrowTheList) {
    Store(30);
    TJournalListModel model;
    const struct {
        store::JournalFilter filter;
        std::vector<qlonglong> documents;
    } cases[] = {
        {{.search = "товар 2"}, {29, 28, 27, 26, 25, 24, 23, 22, 21, 20, 2}},
        {{.search = "17.5"}, {17}},
        {{.search = "ТОВАР 1", .cashBoxes = std::vector<std::int64_t>{8}}, {18, 16, 14, 12, 10}},
        {{.cashBoxes = std::vector<std::int64_t>{}}, {}},
        {{.search = "нет такого"}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.filter.search);
        model.Show(database, c.filter);
        std::vector<qlonglong> documents;
        for (int row = 0; row < model.rowCount(); ++row)
            documents.push_back(model.Entry(row)->documentNumber);
        EXPECT_EQ(documents, c.documents);
    }
    // With no database the model is empty and offers nothing to fetch.
    model.Show(nullptr, {});
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_FALSE(model.canFetchMore({}));
}

TEST(JournalRows, captionAndDetailOfEachKind) {
    store::JournalSummary e;
    e.documentNumber = 41;
    e.shiftNumber = 3;
    // totalUnits carries four decimal places: 487 202 500 units are shown as 48720.25 ₸.
    e.totalUnits = 487'202'500;
    e.kkmName = "Касса <b>1</b>";
    e.dateTime = MakeDateTime(2024, 5, 17, 21, 5, 0);
    const struct {
        store::DocumentKind kind;
        store::TicketOperation operation;
        bool withoutReply;
        const char* caption;
        const char* detail;
    } cases[] = {
        {store::DocumentKind::Receipt, store::TicketOperation::Sale, false,
         "Продажа № 41 · 48720.25 ₸", "17.05.2024 21:05 · Касса <b>1</b> · смена 3"},
        {store::DocumentKind::Receipt, store::TicketOperation::PurchaseReturn, true,
         "Возврат покупки № 41 · 48720.25 ₸",
         "17.05.2024 21:05 · Касса <b>1</b> · смена 3 · без изображения"},
        {store::DocumentKind::ZReport, store::TicketOperation::None, false,
         "Z-отчет № 41 · 48720.25 ₸", "17.05.2024 21:05 · Касса <b>1</b> · смена 3"},
        {store::DocumentKind::Withdrawal, store::TicketOperation::None, false,
         "Изъятие № 41 · 48720.25 ₸", "17.05.2024 21:05 · Касса <b>1</b> · смена 3"},
    };
    for (const auto& c : cases) {
        e.kind = c.kind;
        e.operation = c.operation;
        // The detail line gains " · без изображения" only when the receipt has no reply. The
        // cash-box name appears exactly as stored, markup included.
        e.withoutReply = c.withoutReply;
        EXPECT_EQ(JournalCaption(e), QString::fromUtf8(c.caption));
        EXPECT_EQ(JournalDetail(e), QString::fromUtf8(c.detail));
    }
}

}  // namespace
}  // namespace tellary
