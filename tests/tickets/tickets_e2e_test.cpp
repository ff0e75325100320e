// End to end against the simulated core: the demo cashier composes a receipt of two positions,
// pays by cash and card, sees the receipt (its QR code scans to the registered ticket's text)
// and finds the ticket in the next X report.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "cashboxes/cash_box_picker.h"
#include "core/folders.h"
#include "core/json.h"
#include "fiscal/extended_response.h"
#include "fiscal/simple_requests.h"
#include "store/drawer_log.h"
#include "store/goods.h"
#include "store/journal.h"
#include "support/escpos_printer.h"
#include "support/qr_reader.h"
#include "support/required_fonts.h"
#include "ticket_test_support.h"
#include "tickets/add_ticket_position.h"
#include "tickets/ticket_page.h"
#include "ui/command_call.h"
#include "ui/core_sim_fixture.h"
#include "ui/local_data.h"
#include "ui/main_window.h"
#include "viewer/document_image.h"

namespace tellary {
namespace {

using proto::common::TOperationTypeEnum;
using proto::common::TPaymentTypeEnum;
using test::PositionInput;

constexpr const char* kDemoCashierPin = "3333";  // sim/seed.cpp
// Picked out of the cash box list by the TagRole data of its entry.
constexpr std::uint32_t kDemoCashBox = 11545;

// Runs against the simulated core. The current folder is the test's files folder, so the reply
// copy the page writes under kReplyCopyName can be read back by its relative name.
class TicketsEndToEnd : public test::CoreSimTest {
protected:
    void SetUp() override {
        CoreSimTest::SetUp();
        previous = QDir::currentPath();
        QDir::setCurrent(files.dir.path());
    }
    void TearDown() override {
        // The base teardown runs while the test folder is still current; the previous folder is
        // restored after it.
        CoreSimTest::TearDown();
        QDir::setCurrent(previous);
    }

    template <typename T>
    T* W(const char* name) const {
        return test::Named<T>(window.get(), name);
    }

    // Unlike TicketPageTest::AddPosition, this takes the first editor child found and clicks
    // confirm without checking that it is enabled. Success means the editor hid within 2 s.
    bool AddPosition(const PositionInput& input) {
        test::Click(W<QPushButton>("btnAddTicketPosition"));
        TfmAddTicketPosition* editor = nullptr;
        test::WaitUntil(
            [&] { return (editor = window->findChild<TfmAddTicketPosition*>()) != nullptr; });
        if (editor == nullptr) return false;
        test::FillEditor(editor, input);
        test::Click(test::Named<QPushButton>(editor, "btnPositionConfirm"));
        return test::WaitUntil([&] { return !editor->isVisible(); }, 2000);
    }

    // The X report of the demo cash box, asked for by the test itself as the administrator.
    proto::report::TZXReport XReport() const {
        TSimpleReportRequest body;
        body.kkm_ofd_id = kDemoCashBox;
        body.pin = "1234";
        body.report_type = proto::report::TReportTypeEnum::REPORT_X;
        TCommandRequest request;
        request.command = "ZXReport";
        request.body = body.AsJSON();
        // Sent directly with the settings' access rather than through the window. The expectations
        // are non-fatal, so the report is still parsed after a bad status.
        const TCustomHTTPResponse reply = SendCommand(request, settings->Access());
        EXPECT_EQ(reply.Status_Code, 200) << reply.Response_Body;
        const json::Json envelope = json::Parse(reply.Response_Body);
        EXPECT_EQ(envelope.value("response_code", -1), 0) << reply.Response_Body;
        return TExtendedReportResponse::FromJSON(*json::Find(envelope, "response_data")).Report();
    }

    // The ticket page of the window, its documents dated `moment`.
    void DateDocuments(DateTime moment) {
        TTicketPage* page = window->PageObject<TTicketPage>(TNavEntryId::Ticket);
        ASSERT_NE(page, nullptr);
        // The moment is captured by value, so every document the page dates afterwards carries
        // exactly this moment.
        page->SetClock([moment] { return moment; });
    }

    QString previous;
};

TEST_F(TicketsEndToEnd, cashierIssuesAReceiptThatTheXReportCounts) {
    OpenWindow();
    ASSERT_TRUE(SignIn(QString::fromLatin1(kDemoCashierPin)));
    // Opens the ticket page from the nav bar; the one call waited for is the cash box list.
    test::Click(W<QPushButton>("lbiNavBar6"));
    ASSERT_TRUE(WaitCalls(1));
    auto* boxes = W<QComboBox>("cbTicketCashBoxList");
    ASSERT_GE(boxes->count(), 1);
    // findData gives -1 when the demo box is absent, which the next assertion catches.
    boxes->setCurrentIndex(boxes->findData(kDemoCashBox, TCashBoxPicker::TagRole));
    ASSERT_GE(boxes->currentIndex(), 0);
    W<QComboBox>("cbOperationType")->setCurrentIndex(2);

    // 250 x 2 less 50, and 480 with 0 % VAT (a rate of every day): 930 due.
    ASSERT_TRUE(AddPosition(PositionInput{.name = QStringLiteral("Нан / Хлеб"),
                                          .price = QStringLiteral("250"),
                                          .modifier = 0,
                                          .modifierText = QStringLiteral("50")}));
    // Quantity 1, unit index 4, and VAT chosen by its rate of 0; section keeps its default of 0.
    ASSERT_TRUE(AddPosition(PositionInput{.name = QStringLiteral("Сүт / Молоко"),
                                          .price = QStringLiteral("480"),
                                          .quantity = 1,
                                          .unit = 4,
                                          .vat = 0}));
    EXPECT_EQ(W<QLabel>("lbTicketTotal")->text(), QStringLiteral("930.00 ₸"));
    // 500 in cash plus 430 by card pays the 930 due exactly, so the build button becomes enabled.
    test::TypeText(W<QLineEdit>("edTicketCash"), QStringLiteral("500"));
    test::TypeText(W<QLineEdit>("edTicketCard"), QStringLiteral("430"));
    ASSERT_TRUE(W<QPushButton>("btnBuildTicket")->isEnabled());

    test::Click(W<QPushButton>("btnBuildTicket"));
    // The one finished call is the ticket reply. A dialog at this point would carry the core's
    // error.
    ASSERT_TRUE(WaitCalls(1));
    ASSERT_FALSE(test::DialogOf(window.get()).visible)
        << test::DialogOf(window.get()).text.toStdString();
    TfmDocumentImage* viewer = window->findChild<TfmDocumentImage*>();
    ASSERT_NE(viewer, nullptr);
    ASSERT_TRUE(viewer->isVisible());

    // Relative to the test's files folder, where the page writes its copy of the last reply.
    QFile copy(QString::fromLatin1(TTicketPage::kReplyCopyName));
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    const json::Json reply = json::Parse(copy.readAll().toStdString());
    const auto response = TExtendedTicketResponse::FromJSON(reply["response_data"]);
    ASSERT_FALSE(response.qr_code.empty());
    // The QR code read from the viewer's rendered document must equal the one the core returned.
    EXPECT_EQ(test::ReadQr(viewer->document()), response.qr_code);
    const auto ticket = response.Ticket();
    EXPECT_EQ(proto::common::MoneyToAmount(ticket.amounts.total), 930);
    EXPECT_EQ(ticket.paymentsList.size(), 2u);

    // Closing the viewer clears the page for the next ticket, so the total label falls back to
    // zero.
    viewer->close();
    ASSERT_TRUE(test::WaitUntil(
        [&] { return W<QLabel>("lbTicketTotal")->text() == QStringLiteral("0.00 ₸"); }));

    const proto::report::TZXReport x = XReport();
    const proto::report::TTicketOperation* sell = nullptr;
    // If several sell operations were listed, the last one would be kept.
    for (const auto& op : x.ticket_operationsList)
        if (op.operation == TOperationTypeEnum::OPERATION_SELL) sell = &op;
    ASSERT_NE(sell, nullptr);
    EXPECT_EQ(sell->tickets_count, 1u);
    EXPECT_EQ(proto::common::MoneyToAmount(sell->tickets_sum), 930);
    // The 50 taken off the first position shows up as the shift's discount.
    EXPECT_EQ(proto::common::MoneyToAmount(sell->discount_sum), 50);
    double cashSum = 0;
    double cardSum = 0;
    // Sums by payment type, in case the report splits one type over several entries.
    for (const auto& p : sell->paymentsList) {
        if (p.payment == TPaymentTypeEnum::PAYMENT_CASH)
            cashSum += proto::common::MoneyToAmount(p.sum);
        if (p.payment == TPaymentTypeEnum::PAYMENT_CARD)
            cardSum += proto::common::MoneyToAmount(p.sum);
    }
    EXPECT_EQ(cashSum, 500);
    EXPECT_EQ(cardSum, 430);
}

// A cashier with a scanner: two goods of the catalog scanned (one twice), cash typed, F9. The core
// registers each position with its barcode and the quantity the scans made.
TEST_F(TicketsEndToEnd, scannedGoodsAreRegisteredWithTheirBarcodeAndQuantity) {
    QTemporaryDir data;
    ASSERT_TRUE(data.isValid());
    const QByteArray previousData = qgetenv("XDG_DATA_HOME");
    // The local database file is resolved under this temporary folder. The scope guard restores
    // the variable even when an assertion returns early.
    qputenv("XDG_DATA_HOME", data.path().toUtf8());
    const auto restore = qScopeGuard([&] { qputenv("XDG_DATA_HOME", previousData); });
    {
        store::OpenResult opened = store::LocalDatabase::Open(LocalDatabaseFile());
        ASSERT_TRUE(opened.database) << opened.error;
        store::GoodsCatalog catalog(opened.database);
        store::Good bread;
        bread.barcode = "4870000000011";
        bread.name = "Нан / Хлеб";
        bread.priceUnits = 2'500'000;
        // Milk starts as a copy of bread and differs in barcode, name, price and a VAT rate of 16.
        store::Good milk = bread;
        milk.barcode = "4870000000028";
        milk.name = "Сүт / Молоко";
        milk.priceUnits = 4'800'000;
        milk.vat = 16;
        ASSERT_TRUE(catalog.Add(bread).ok());
        ASSERT_TRUE(catalog.Add(milk).ok());
    }

    OpenWindow();
    window->activateWindow();
    // Key clicks reach the scan field only when the window is active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    ASSERT_TRUE(SignIn(QString::fromLatin1(kDemoCashierPin)));
    test::Click(W<QPushButton>("lbiNavBar6"));
    ASSERT_TRUE(WaitCalls(1));
    auto* boxes = W<QComboBox>("cbTicketCashBoxList");
    boxes->setCurrentIndex(boxes->findData(kDemoCashBox, TCashBoxPicker::TagRole));
    ASSERT_GE(boxes->currentIndex(), 0);
    W<QComboBox>("cbOperationType")->setCurrentIndex(2);

    auto* scan = W<QLineEdit>("edTicketScan");
    // Scans are looked up in the local catalog, which has to be open before the first barcode is
    // typed.
    ASSERT_TRUE(test::WaitUntil([&] { return window->localData()->IsOpen(); }));
    // Bread is scanned twice, and the expected pairs below record it as one position of quantity
    // 2000, not two positions.
    for (const char* barcode : {"4870000000011", "4870000000028", "4870000000011"}) {
        test::TypeText(scan, QString::fromLatin1(barcode));
        QTest::keyClick(scan, Qt::Key_Return);
    }
    // Bread at 250 twice is 500; with milk at 480 that makes 980.
    EXPECT_EQ(W<QLabel>("lbTicketTotal")->text(), QStringLiteral("980.00 ₸"));
    test::TypeText(W<QLineEdit>("edTicketCash"), QStringLiteral("1000"));
    // Focus returns to the scan field because F9 is sent there to build the ticket.
    scan->setFocus();
    QTest::keyClick(scan, Qt::Key_F9);
    ASSERT_TRUE(WaitCalls(1));
    ASSERT_FALSE(test::DialogOf(window.get()).visible)
        << test::DialogOf(window.get()).text.toStdString();

    QFile copy(QString::fromLatin1(TTicketPage::kReplyCopyName));
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    const json::Json reply = json::Parse(copy.readAll().toStdString());
    const auto ticket = TExtendedTicketResponse::FromJSON(reply["response_data"]).Ticket();
    std::vector<std::pair<std::string, std::uint32_t>> registered;
    for (const auto& item : ticket.itemsList)
        if (item.type == proto::ticket::TItemTypeEnum::ITEM_TYPE_COMMODITY)
            registered.emplace_back(item.commodity.barcode, item.commodity.quantity);
    // Quantities are registered scaled: 2000 for two scans, 1000 for one.
    const std::vector<std::pair<std::string, std::uint32_t>> expected = {{"4870000000011", 2000},
                                                                         {"4870000000028", 1000}};
    EXPECT_EQ(registered, expected);
    EXPECT_EQ(proto::common::MoneyToAmount(ticket.amounts.total), 980);
    // Change: 1000 paid minus 980 due = 20.
    EXPECT_EQ(proto::common::MoneyToAmount(ticket.amounts.change), 20);
}

// A sale of 2026 at the new rates: 16 % and 5 % on two positions. The core, its clock in 2026,
// registers both, and the receipt prints each position's VAT in both languages.
TEST_F(TicketsEndToEnd, aSaleOf2026AtSixteenAndFivePercentIsRegisteredAndPrinted) {
    REQUIRE_FAKETIME();
    // The core's clock is set to the same moment the page's documents are dated with below.
    RestartCore(QStringLiteral("2026-03-02 10:00:00"));
    OpenWindow();
    DateDocuments(MakeDateTime(2026, 3, 2, 10, 0));
    ASSERT_TRUE(SignIn(QString::fromLatin1(kDemoCashierPin)));
    test::Click(W<QPushButton>("lbiNavBar6"));
    ASSERT_TRUE(WaitCalls(1));
    auto* boxes = W<QComboBox>("cbTicketCashBoxList");
    boxes->setCurrentIndex(boxes->findData(kDemoCashBox, TCashBoxPicker::TagRole));
    W<QComboBox>("cbOperationType")->setCurrentIndex(2);
    // The VAT is included in the price: 116 at 16 % carries 16, and 105 x 2 = 210 at 5 % carries
    // 10. The total is 116 + 210 = 326.
    ASSERT_TRUE(AddPosition(PositionInput{.name = QStringLiteral("Шырын / Сок"),
                                          .price = QStringLiteral("116"),
                                          .quantity = 1,
                                          .vat = 16}));
    ASSERT_TRUE(AddPosition(PositionInput{.name = QStringLiteral("Дәрі / Лекарство"),
                                          .price = QStringLiteral("105"),
                                          .quantity = 2,
                                          .vat = 5}));
    EXPECT_EQ(W<QLabel>("lbTicketTotal")->text(), QStringLiteral("326.00 ₸"));
    test::TypeText(W<QLineEdit>("edTicketCash"), QStringLiteral("400"));
    test::Click(W<QPushButton>("btnBuildTicket"));
    ASSERT_TRUE(WaitCalls(1));
    ASSERT_FALSE(test::DialogOf(window.get()).visible)
        << test::DialogOf(window.get()).text.toStdString();
    TfmDocumentImage* viewer = window->findChild<TfmDocumentImage*>();
    ASSERT_NE(viewer, nullptr);
    ASSERT_TRUE(viewer->source().has_value());

    // The reply is taken from the viewer's source rather than from the reply copy on disk.
    const auto ticket =
        TExtendedTicketResponse::FromJSON(json::Parse(viewer->source()->reply)["response_data"])
            .Ticket();
    std::vector<std::pair<std::uint32_t, double>> taxes;
    for (const auto& item : ticket.itemsList)
        for (const auto& tax : item.commodity.taxesList)
            taxes.emplace_back(tax.percent, proto::common::MoneyToAmount(tax.sum));
    // Percents are scaled by 1000, and the pairs follow the ticket's item order.
    EXPECT_EQ(taxes, (std::vector<std::pair<std::uint32_t, double>>{{16000, 16}, {5000, 10}}));
    EXPECT_EQ(ticket.date_time.date.year, 2026u) << "registered on the core's day";

    // Each expected line must equal one laid-out object's whole text.
    const std::vector<std::string> printed = test::DocumentTexts(*viewer->source());
    for (const char* line : {"ҚҚС/НДС 16%", "16.00 ₸", "ҚҚС/НДС 5%", "10.00 ₸", "Сатылым/Продажа",
                             "02.03.2026, 10:00"})
        EXPECT_TRUE(test::HasText(printed, line)) << line;
    viewer->close();

    // The X report of the shift lists the taxes per rate.
    const proto::report::TZXReport x = XReport();
    std::vector<std::pair<std::uint32_t, double>> perRate;
    for (const auto& tax : x.taxesList)
        for (const auto& op : tax.operationsList)
            perRate.emplace_back(tax.percent, proto::common::MoneyToAmount(op.sum));
    // The report lists the 5 % rate before 16 %, the reverse of the ticket's item order.
    EXPECT_EQ(perRate, (std::vector<std::pair<std::uint32_t, double>>{{5000, 10}, {16000, 16}}));
}

// On the last day of 2025 a sale may not carry a rate of 2026: the core refuses it in its own
// words, and the ticket stays on the page to be mended.
TEST_F(TicketsEndToEnd, aRateNotInForceOnTheCoresDayIsRefusedInItsWords) {
    REQUIRE_FAKETIME();
    // The core's clock stays in the earlier year while the page's clock below has moved past
    // midnight, so the editor offers the 16 % rate that the core will not accept.
    RestartCore(QStringLiteral("2025-12-31 18:00:00"));
    OpenWindow();
    // The window's clock already in 2026 (a wrong clock, or a ticket composed past midnight).
    DateDocuments(MakeDateTime(2026, 1, 1, 0, 5));
    ASSERT_TRUE(SignIn(QString::fromLatin1(kDemoCashierPin)));
    test::Click(W<QPushButton>("lbiNavBar6"));
    ASSERT_TRUE(WaitCalls(1));
    auto* boxes = W<QComboBox>("cbTicketCashBoxList");
    boxes->setCurrentIndex(boxes->findData(kDemoCashBox, TCashBoxPicker::TagRole));
    W<QComboBox>("cbOperationType")->setCurrentIndex(2);
    ASSERT_TRUE(
        AddPosition(PositionInput{.price = QStringLiteral("116"), .quantity = 1, .vat = 16}));
    // Paying the 116 by card covers the total exactly, so the only reason left for a refusal is
    // the rate.
    test::TypeText(W<QLineEdit>("edTicketCard"), QStringLiteral("116"));
    test::Click(W<QPushButton>("btnBuildTicket"));
    ASSERT_TRUE(WaitCalls(1));
    const auto shown = test::DialogOf(window.get());
    EXPECT_EQ(shown.title, QStringLiteral("Ошибка"));
    EXPECT_EQ(shown.text, QStringLiteral("Выбран неверный вид налогообложения. Проверьте "
                                         "настройки и выберите корректный вариант"));
    // No viewer opens, and the total stays, so the ticket can be corrected and sent again.
    EXPECT_EQ(window->findChild<TfmDocumentImage*>(), nullptr);
    EXPECT_EQ(W<QLabel>("lbTicketTotal")->text(), QStringLiteral("116.00 ₸")) << "kept";
}

// Receipts printed by themselves on a receipt printer on 127.0.0.1: no viewer, the page is
// ready for the next customer at once, the printed strip scans to the registered ticket, and
// the drawer opens for cash only. A printer switched off is named to the cashier, and the
// receipt is registered and in the journal all the same.
class AutoPrintEndToEnd : public TicketsEndToEnd {
protected:
    void SetUp() override {
        TicketsEndToEnd::SetUp();
        // A journal and a drawer's log of this test's own.
        previousData = qgetenv("XDG_DATA_HOME");
        // Set after the base setup but before any test opens the window, so the journal and the
        // drawer log start empty.
        qputenv("XDG_DATA_HOME", dataDir.path().toUtf8());
    }
    void TearDown() override {
        TicketsEndToEnd::TearDown();
        // Restored after the base teardown, once the window no longer uses the folder.
        qputenv("XDG_DATA_HOME", previousData);
    }

    // Sells two breads (500) paid as `cash` and `card`, and waits for the page to be ready again.
    void Sell(const QString& cash, const QString& card) {
        // The default quantity of 2 at 250 makes every sale 500, so the cash and card pairs in the
        // cases add up to it.
        W<QComboBox>("cbOperationType")->setCurrentIndex(2);  // a sale
        ASSERT_TRUE(AddPosition(
            PositionInput{.name = QStringLiteral("Нан / Хлеб"), .price = QStringLiteral("250")}));
        if (!cash.isEmpty()) test::TypeText(W<QLineEdit>("edTicketCash"), cash);
        if (!card.isEmpty()) test::TypeText(W<QLineEdit>("edTicketCard"), card);
        ASSERT_TRUE(W<QPushButton>("btnBuildTicket")->isEnabled());
        test::Click(W<QPushButton>("btnBuildTicket"));
        ASSERT_TRUE(WaitCalls(1));
        // A total back at zero shows the page has cleared for the next customer. If the wait
        // fails, the message carries any dialog's text.
        ASSERT_TRUE(test::WaitUntil([&] {
            return W<QLabel>("lbTicketTotal")->text() == QStringLiteral("0.00 ₸");
        })) << test::DialogOf(window.get()).text.toStdString();
    }
    std::string LastQr() const {
        QFile copy(QString::fromLatin1(TTicketPage::kReplyCopyName));
        // Gives an empty string when no reply copy exists, which no QR code read from a strip
        // equals.
        if (!copy.open(QIODevice::ReadOnly)) return {};
        const json::Json reply = json::Parse(copy.readAll().toStdString());
        return TExtendedTicketResponse::FromJSON(reply["response_data"]).qr_code;
    }

    QTemporaryDir dataDir;
    QByteArray previousData;
};

TEST_F(AutoPrintEndToEnd, receiptsPrintByThemselvesAndTheDrawerOpensForCashOnly) {
    test::TEscposPrinter printer;
    struct Case {
        const char* what;
        const char* cash;
        const char* card;
        bool printerOn;
        int kicks;
    };
    // The kick count is 1 in the cases with a cash part, and 0 for card only or when nothing
    // reached the printer.
    const Case cases[] = {
        {"cash", "500", "", true, 1},
        {"card only", "", "500", true, 0},
        {"cash and card", "200", "300", true, 1},
        {"printer switched off", "500", "", false, 0},
    };
    OpenWindow();
    // Set after the window opens but before signing in; the list has one printer, the test's own.
    settings->ReceiptPrinters = {{"Касса %2 у окна", printer.Address(), "58", true, true, true}};
    ASSERT_TRUE(SignIn(QString::fromLatin1(kDemoCashierPin)));
    test::Click(W<QPushButton>("lbiNavBar6"));
    ASSERT_TRUE(WaitCalls(1));
    auto* boxes = W<QComboBox>("cbTicketCashBoxList");
    boxes->setCurrentIndex(boxes->findData(kDemoCashBox, TCashBoxPicker::TagRole));
    auto* page = window->PageObject<TTicketPage>(TNavEntryId::Ticket);
    ASSERT_NE(page, nullptr);

    // Counts the jobs the test printer should have by now; it grows only in the cases that print.
    std::size_t jobs = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Port 1 on loopback, where the test printer does not listen. This case is last, so the
        // change affects no other.
        if (!c.printerOn) settings->ReceiptPrinters[0].Address = "127.0.0.1:1";
        // A fresh spy for each case; the first argument of receiptPrinted tells whether printing
        // succeeded.
        QSignalSpy printed(page, &TTicketPage::receiptPrinted);
        Sell(QString::fromLatin1(c.cash), QString::fromLatin1(c.card));
        // Sell's assertions return only from Sell, so a fatal failure inside it has to end the
        // test here.
        if (HasFatalFailure()) return;
        EXPECT_EQ(window->findChild<TfmDocumentImage*>(), nullptr) << "no viewer";
        ASSERT_TRUE(printed.wait(30000));
        EXPECT_EQ(printed.at(0).at(0).toBool(), c.printerOn);
        if (!c.printerOn) {
            const test::ShownDialog told = test::DialogOf(window.get());
            EXPECT_TRUE(told.visible);
            EXPECT_TRUE(told.text.contains(QStringLiteral("«Касса %2 у окна»")))
                << told.text.toStdString();
            EXPECT_TRUE(told.text.contains(QStringLiteral("журнале"))) << told.text.toStdString();
            // Dismisses the error dialog so that it does not take the clicks of the next case.
            test::PressDialogButton(window.get(), 0);
            EXPECT_EQ(printer.Jobs().size(), jobs);
            continue;
        }
        EXPECT_FALSE(test::DialogOf(window.get()).visible)
            << test::DialogOf(window.get()).text.toStdString();
        // Raises the expected count first, then waits for the printer to hold that many jobs.
        ASSERT_TRUE(printer.WaitForJobs(++jobs, std::chrono::seconds(10)));
        const test::TPrintedJob job = printer.Jobs().back();
        EXPECT_EQ(job.widthDots, 384) << "drawn for the printer's 58 mm roll";
        EXPECT_EQ(job.drawerKicks, c.kicks);
        EXPECT_EQ(job.cuts, 1);
        EXPECT_EQ(job.strayBytes, 0u);
        // Rebuilds the printed raster as a grayscale image, black dots as 0, so the QR code can be
        // read from the strip itself.
        QImage strip(job.widthDots, job.rows, QImage::Format_Grayscale8);
        for (int y = 0; y < job.rows; ++y)
            for (int x = 0; x < job.widthDots; ++x)
                strip.scanLine(y)[x] = job.Black(x, y) ? 0 : 255;
        EXPECT_EQ(test::ReadQr(strip), LastQr());
    }

    // Every sale is in the journal, the one the printer missed too.
    EXPECT_EQ(store::Journal(window->localData()->database()).Page({}, 0, 10).items.size(),
              std::size(cases));
}

// "Открыть ящик" kicks the drawer of the printer that holds it, prints nothing, and keeps who
// opened it and when.
TEST_F(AutoPrintEndToEnd, theDrawerOpensOnDemandAndTheOpeningIsKept) {
    test::TEscposPrinter printer;
    OpenWindow();
    // Only the second entry points at the test printer, and the drawer log below expects that
    // entry's name.
    settings->ReceiptPrinters = {{"Бар", "10.0.0.9", "80", true, false, false},
                                 {"Касса 1", printer.Address(), "80", true, true, false}};
    ASSERT_TRUE(SignIn(QString::fromLatin1(kDemoCashierPin)));
    test::Click(W<QPushButton>("lbiNavBar6"));
    ASSERT_TRUE(WaitCalls(1));
    auto* page = window->PageObject<TTicketPage>(TNavEntryId::Ticket);
    auto* button = W<QPushButton>("btnOpenDrawer");
    ASSERT_TRUE(button->isVisible());
    // Set on the page clock before the click, so the opening is logged with exactly this moment.
    const DateTime moment = MakeDateTime(2026, 3, 2, 10, 15);
    DateDocuments(moment);
    QSignalSpy opened(page, &TTicketPage::drawerOpened);
    test::Click(button);
    ASSERT_TRUE(opened.wait(20000));
    // The first argument of drawerOpened reports success.
    EXPECT_TRUE(opened.at(0).at(0).toBool());
    ASSERT_TRUE(printer.WaitForJobs(1, std::chrono::seconds(5)));
    const test::TPrintedJob job = printer.Jobs().back();
    EXPECT_EQ(job.drawerKicks, 1);
    // A drawer kick alone: no raster rows and no cut.
    EXPECT_EQ(job.rows, 0) << "nothing printed";
    EXPECT_EQ(job.cuts, 0);

    const std::vector<store::DrawerOpening> kept =
        store::DrawerLog(window->localData()->database()).Latest(5);
    // The data folder is fresh, so the one click is the only opening kept.
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].dateTime, moment);
    EXPECT_EQ(kept[0].printerName, "Касса 1");
    EXPECT_EQ(kept[0].operatorName, window->SignedInOperator().name);
    EXPECT_FALSE(kept[0].operatorName.empty());
}

}  // namespace
}  // namespace tellary
