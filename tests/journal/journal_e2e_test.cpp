// End to end against the simulated core, the way a shop uses the journal: a sale is registered
// and kept, its copy is drawn from the journal with the copy mark and otherwise the same as the
// receipt the customer got, and its return, prefilled from the journal, is registered too.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <cstring>

#include "cashboxes/cash_box_picker.h"
#include "core/command.h"
#include "fiscal/simple_requests.h"
#include "journal/journal_list_model.h"
#include "store/journal.h"
#include "support/required_fonts.h"
#include "tickets/add_ticket_position.h"
#include "tickets/position_list.h"
#include "tickets/ticket_page.h"
#include "tickets/ticket_test_support.h"
#include "ui/core_sim_fixture.h"
#include "ui/local_data.h"
#include "ui/main_window.h"
#include "viewer/document_folder.h"
#include "viewer/document_image.h"

namespace tellary {
namespace {

constexpr std::uint32_t kDemoCashBox = 11545;  // sim/seed.cpp

class JournalEndToEnd : public test::CoreSimTest {
protected:
    void SetUp() override {
        SetDocumentFolder(documents.path().toStdString());
        CoreSimTest::SetUp();
    }
    template <typename T = QWidget>
    T* W(const char* name) const {
        return test::Named<T>(window.get(), name);
    }
    bool AddPosition(const test::PositionInput& input) {
        test::Click(W<QPushButton>("btnAddTicketPosition"));
        TfmAddTicketPosition* editor = nullptr;
        test::WaitUntil(
            [&] { return (editor = window->findChild<TfmAddTicketPosition*>()) != nullptr; });
        if (editor == nullptr) return false;
        test::FillEditor(editor, input);
        test::Click(test::Named<QPushButton>(editor, "btnPositionConfirm"));
        return test::WaitUntil([&] { return !editor->isVisible(); }, 2000);
    }
    // Sends the ticket on the page and returns the receipt the viewer shows, closing it.
    QImage SendTicket() {
        EXPECT_TRUE(W<QPushButton>("btnBuildTicket")->isEnabled());
        test::Click(W<QPushButton>("btnBuildTicket"));
        EXPECT_TRUE(WaitCalls(1));
        return TakeViewer();
    }
    QImage TakeViewer() {
        TfmDocumentImage* viewer = nullptr;
        test::WaitUntil(
            [&] { return (viewer = window->findChild<TfmDocumentImage*>()) != nullptr; });
        EXPECT_NE(viewer, nullptr) << test::DialogOf(window.get()).text.toStdString();
        if (viewer == nullptr) return {};
        const QImage image = viewer->document();
        QPointer<TfmDocumentImage> guard(viewer);
        viewer->close();
        EXPECT_TRUE(test::WaitUntil([&] { return guard.isNull(); }));
        return image;
    }
    void OpenJournal() {
        test::Click(W<QPushButton>("lbiNavBar11"));
        auto* list = W<QListView>("lbxJournal");
        EXPECT_TRUE(test::WaitUntil([&] { return list->model()->rowCount() > 0; }));
    }
    QString Caption(int row) {
        return W<QListView>("lbxJournal")->model()->index(row, 0).data().toString();
    }

    QTemporaryDir documents;
};

// Shown before any document exists, when the list has its width only once the page is laid
// out: the words must span the list, not the width the list had before.
TEST_F(JournalEndToEnd, anEmptyJournalSaysSoAcrossTheList) {
    // A journal of its own: the suite's data folder keeps the documents of earlier runs.
    QTemporaryDir data;
    const QByteArray previous = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", data.path().toUtf8());
    OpenWindow();
    qputenv("XDG_DATA_HOME", previous);
    ASSERT_TRUE(SignIn(QStringLiteral("1234")));
    test::Click(W<QPushButton>("lbiNavBar11"));
    auto* empty = W<QLabel>("lbJournalEmpty");
    auto* list = W<QListView>("lbxJournal");
    ASSERT_TRUE(test::WaitUntil([&] { return empty->isVisible(); }));
    EXPECT_TRUE(test::WaitUntil([&] { return empty->width() == list->viewport()->width() - 32; }))
        << empty->width() << " in " << list->viewport()->width();
    EXPECT_LE(empty->fontMetrics().horizontalAdvance(empty->text()), empty->width());
}

TEST_F(JournalEndToEnd, saleItsCopyAndItsReturnFromTheJournal) {
    OpenWindow();
    ASSERT_TRUE(SignIn(QStringLiteral("1234")));
    test::Click(W<QPushButton>("lbiNavBar6"));
    ASSERT_TRUE(WaitCalls(1));
    auto* boxes = W<QComboBox>("cbTicketCashBoxList");
    boxes->setCurrentIndex(boxes->findData(kDemoCashBox, TCashBoxPicker::TagRole));
    ASSERT_GE(boxes->currentIndex(), 0);
    W<QComboBox>("cbOperationType")->setCurrentIndex(2);  // "Продажа"
    ASSERT_TRUE(AddPosition(
        {.name = QStringLiteral("Қымыз / Кумыс"), .price = QStringLiteral("700"), .quantity = 2}));
    test::TypeText(W<QLineEdit>("edTicketCash"), QStringLiteral("2000"));
    const QImage receipt = SendTicket();
    ASSERT_FALSE(receipt.isNull());

    // The sale is at the top of the journal.
    OpenJournal();
    EXPECT_TRUE(Caption(0).startsWith(QStringLiteral("Продажа № "))) << Caption(0).toStdString();
    EXPECT_TRUE(Caption(0).endsWith(QStringLiteral(" · 1400.00 ₸"))) << Caption(0).toStdString();
    auto* list = W<QListView>("lbxJournal");
    list->setCurrentIndex(list->model()->index(0, 0));
    ASSERT_TRUE(W<QPushButton>("btnJournalReturn")->isEnabled());

    // Its copy: the receipt with the two marks added, nothing else changed.
    test::Click(W<QPushButton>("btnJournalReprint"));
    const QImage copy = TakeViewer();
    ASSERT_EQ(copy.width(), receipt.width());
    ASSERT_EQ(copy.height(), receipt.height() + 200);
    for (int row = 0; row < 100; ++row)
        ASSERT_EQ(std::memcmp(copy.constScanLine(row + 100), receipt.constScanLine(row),
                              static_cast<std::size_t>(receipt.bytesPerLine())),
                  0)
            << "row " << row;
    const int tail = receipt.height() - 400;  // the fiscal data and the QR code at the foot
    for (int row = tail; row < receipt.height(); ++row)
        ASSERT_EQ(std::memcmp(copy.constScanLine(row + 200), receipt.constScanLine(row),
                              static_cast<std::size_t>(receipt.bytesPerLine())),
                  0)
            << "row " << row;

    // Its return: the ticket page prefilled, sent as it is.
    test::Click(W<QPushButton>("btnJournalReturn"));
    ASSERT_TRUE(test::WaitUntil([&] { return W<QComboBox>("cbOperationType")->isVisible(); }));
    EXPECT_EQ(W<QComboBox>("cbOperationType")->currentText(), QStringLiteral("Возврат продажи"));
    EXPECT_EQ(W<QComboBox>("cbTicketCashBoxList")->currentData(TCashBoxPicker::TagRole).toUInt(),
              kDemoCashBox);
    EXPECT_EQ(W<QLabel>("lbTicketTotal")->text(), QStringLiteral("1400.00 ₸"));
    EXPECT_EQ(W<QLineEdit>("edTicketCash")->text(), QStringLiteral("1400"));
    ASSERT_FALSE(SendTicket().isNull());

    OpenJournal();
    EXPECT_TRUE(Caption(0).startsWith(QStringLiteral("Возврат продажи № ")))
        << Caption(0).toStdString();
    EXPECT_TRUE(Caption(1).startsWith(QStringLiteral("Продажа № "))) << Caption(1).toStdString();
    list->setCurrentIndex(list->model()->index(0, 0));
    EXPECT_FALSE(W<QPushButton>("btnJournalReturn")->isEnabled());

    // The sale says it was returned, and is not returned twice.
    const QString detail =
        list->model()->index(1, 0).data(TJournalListModel::DetailRole).toString();
    EXPECT_TRUE(detail.endsWith(QStringLiteral(" · возвращён"))) << detail.toStdString();
    list->setCurrentIndex(list->model()->index(1, 0));
    W<QComboBox>("cbOperationType");  // the ticket page exists; it must not be loaded again
    test::Click(W<QPushButton>("btnJournalReturn"));
    ASSERT_TRUE(test::WaitUntil([&] { return test::DialogOf(window.get()).visible; }));
    EXPECT_EQ(test::DialogOf(window.get()).text,
              QStringLiteral("Этот чек уже возвращён полностью: возвращать по нему нечего."));
    EXPECT_TRUE(W<QListView>("lbxJournal")->isVisible()) << "the journal stays open";
    test::PressDialogButton(window.get(), 0);

    // The next ordinary ticket starts from the usual operation again, not from the return.
    EXPECT_EQ(settings->DefaultTicketFieldsValue.OperationType, 2);
}

// A sale registered in 2025 at 12 % and returned from the journal in 2026: the return keeps
// the rate of its sale, which the core (its clock in 2026) accepts on a return only. Turned into
// a sale it is refused in the core's words and stays on the page.
TEST_F(JournalEndToEnd, aReturnInTwentySixOfASaleOfTwentyFiveKeepsTwelvePercent) {
    if (test::FakeTimeLibrary().isEmpty()) {
        if (test::RunningInCi()) FAIL() << "libfaketime (faketime) is missing";
        GTEST_SKIP() << "libfaketime (faketime) is not installed";
    }
    QTemporaryDir data;
    const QByteArray previous = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", data.path().toUtf8());
    const auto restore = qScopeGuard([&] { qputenv("XDG_DATA_HOME", previous); });
    RestartCore(QStringLiteral("2025-12-30 12:00:00"));
    OpenWindow();
    TTicketPage* page = window->PageObject<TTicketPage>(TNavEntryId::Ticket);
    ASSERT_NE(page, nullptr);
    DateTime today = MakeDateTime(2025, 12, 30, 12, 0);
    page->SetClock([&today] { return today; });
    ASSERT_TRUE(SignIn(QStringLiteral("1234")));
    test::Click(W<QPushButton>("lbiNavBar6"));
    ASSERT_TRUE(WaitCalls(1));
    auto* boxes = W<QComboBox>("cbTicketCashBoxList");
    boxes->setCurrentIndex(boxes->findData(kDemoCashBox, TCashBoxPicker::TagRole));
    W<QComboBox>("cbOperationType")->setCurrentIndex(2);  // "Продажа"
    test::ChooseRate(W<QComboBox>("cbTaxationType"), 12);
    ASSERT_TRUE(AddPosition({.name = QStringLiteral("Сүт / Молоко"),
                             .price = QStringLiteral("448"),
                             .quantity = 1,
                             .vat = 12}));
    test::TypeText(W<QLineEdit>("edTicketCard"), QStringLiteral("448"));
    ASSERT_FALSE(SendTicket().isNull());

    // The shift of 2025 is closed; the core starts again in 2026.
    {
        TSimpleReportRequest z;
        z.kkm_ofd_id = kDemoCashBox;
        z.pin = "1234";
        z.report_type = proto::report::TReportTypeEnum::REPORT_Z;
        TCommandRequest request;
        request.command = "ZXReport";
        request.body = z.AsJSON();
        const TCustomHTTPResponse reply = SendCommand(request, settings->Access());
        ASSERT_EQ(reply.Status_Code, 200) << reply.Response_Body;
    }
    RestartCore(QStringLiteral("2026-01-10 12:00:00"));
    today = MakeDateTime(2026, 1, 10, 12, 0);

    OpenJournal();
    auto* list = W<QListView>("lbxJournal");
    list->setCurrentIndex(list->model()->index(0, 0));
    test::Click(W<QPushButton>("btnJournalReturn"));
    ASSERT_TRUE(test::WaitUntil([&] { return W<QComboBox>("cbOperationType")->isVisible(); }));
    EXPECT_EQ(W<QComboBox>("cbOperationType")->currentText(), QStringLiteral("Возврат продажи"));
    EXPECT_EQ(W<QComboBox>("cbTaxationType")->currentText(), QStringLiteral("НДС 12%"));
    EXPECT_EQ(W<QLabel>("lbTicketVAT")->text(), QStringLiteral("48.00 ₸"));
    auto* positions = W<TTicketPositionList>("lbxTicketsList");
    ASSERT_EQ(positions->Count(), 1);
    EXPECT_EQ(positions->Entries().at(0)->Shown().vatTitle, QStringLiteral("НДС на позицию 12%"));

    // As a sale of 2026 it cannot carry 12 %: the ticket-wide choice moves to 16 %, the
    // position keeps its 12 %, and the core refuses it.
    W<QComboBox>("cbOperationType")->setCurrentIndex(2);
    EXPECT_EQ(W<QComboBox>("cbTaxationType")->currentText(), QStringLiteral("НДС 16%"));
    test::Click(W<QPushButton>("btnBuildTicket"));
    ASSERT_TRUE(WaitCalls(1));
    EXPECT_EQ(test::DialogOf(window.get()).text,
              QStringLiteral("Выбран неверный вид налогообложения. Проверьте настройки и "
                             "выберите корректный вариант"));
    test::PressDialogButton(window.get(), 0);
    ASSERT_EQ(positions->Count(), 1) << "the ticket stays";

    // As the return it is, with the rate of its sale, it is registered and printed.
    W<QComboBox>("cbOperationType")->setCurrentIndex(3);
    test::ChooseRate(W<QComboBox>("cbTaxationType"), 12);
    test::Click(W<QPushButton>("btnBuildTicket"));
    ASSERT_TRUE(WaitCalls(1));
    TfmDocumentImage* viewer = nullptr;
    ASSERT_TRUE(test::WaitUntil([&] {
        return (viewer = window->findChild<TfmDocumentImage*>()) != nullptr;
    })) << test::DialogOf(window.get()).text.toStdString();
    ASSERT_TRUE(viewer->source().has_value());
    const std::vector<std::string> printed = test::DocumentTexts(*viewer->source());
    for (const char* line : {"Сатуды қайтару/Возврат продажи", "ҚҚС/НДС 12%", "48.00 ₸",
                             "Оның ішінде ҚҚС 12%/\nВ том числе НДС 12%", "10.01.2026, 12:00"})
        EXPECT_TRUE(test::HasText(printed, line)) << line;
    viewer->close();
}

}  // namespace
}  // namespace tellary
