// A lost reply never leads to a second fiscal document unknowingly: the configurator against the
// simulated core that loses replies on purpose (--fault), or that is stopped with the request
// in flight. The core's own counters and X report say what was registered.

#include <gtest/gtest.h>
#include <httplib.h>
#include <signal.h>

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>

#include "cashboxes/cash_box_picker.h"
#include "core/json.h"
#include "core/settings.h"
#include "fiscal/extended_response.h"
#include "fiscal/lost_reply_check.h"
#include "fiscal/simple_requests.h"
#include "lost_reply/forwarding_proxy.h"
#include "store/journal.h"
#include "tickets/add_ticket_position.h"
#include "tickets/position_list.h"
#include "tickets/ticket_test_support.h"
#include "ui/command_call.h"
#include "ui/core_sim_fixture.h"
#include "ui/dialog_layout.h"
#include "ui/local_data.h"
#include "ui/main_window.h"
#include "viewer/document_folder.h"
#include "viewer/document_image.h"

namespace tellary {
namespace {

using test::DialogOf;

constexpr std::uint32_t kDemoCashBox = 11545;  // sim/seed.cpp
constexpr const char* kCashierPin = "3333";
constexpr int kSale = 2;        // "Продажа"
constexpr int kSaleReturn = 3;  // "Возврат продажи"

const QString kRegisteredTitle =
    QStringLiteral("Связь с сервером прервалась, но операция зарегистрирована");
const QString kUnknownTitle = QStringLiteral("Не удалось проверить, зарегистрирована ли операция");

// Server-side sockets of `port` holding request bytes that nobody has read (/proc/net/tcp):
// what a stopped core has been sent.
int UnreadConnections(int port) {
    QFile table(QStringLiteral("/proc/net/tcp"));
    if (!table.open(QIODevice::ReadOnly)) return 0;
    int count = 0;
    QTextStream in(&table);
    in.readLine();
    for (QString line = in.readLine(); !line.isNull(); line = in.readLine()) {
        const QStringList f = line.simplified().split(QLatin1Char(' '));
        if (f.size() < 5) continue;
        const int localPort = f[1].section(QLatin1Char(':'), 1).toInt(nullptr, 16);
        const long unread = f[4].section(QLatin1Char(':'), 1).toLong(nullptr, 16);
        // A listening socket counts the connections it has not accepted here, not bytes.
        const bool listening = f[3] == QStringLiteral("0A");
        if (localPort == port && unread > 0 && !listening) ++count;
    }
    return count;
}

class LostReplyEndToEnd : public test::CoreSimTest {
protected:
    // Each test starts the core itself, with the faults it needs.
    void SetUp() override {
        ASSERT_TRUE(documents.isValid());
        SetDocumentFolder(documents.path().toStdString() + "/");
        previous = QDir::currentPath();
        QDir::setCurrent(documents.path());
    }
    void TearDown() override {
        CoreSimTest::TearDown();
        QDir::setCurrent(previous);
    }

    template <typename T = QWidget>
    T* W(const char* name) const {
        return test::Named<T>(window.get(), name);
    }

    // Signed in with `pin`, on the page of navigation entry `entry`, with quick reads after a
    // lost reply (the program's pauses are longer).
    void OpenPage(const char* pin, TNavEntryId entry) {
        OpenWindow();
        ASSERT_TRUE(SignIn(QString::fromLatin1(pin)));
        TLostReplyTiming quick;
        quick.beforeResponseMs = 1000;
        quick.afterBudgetMs = 3000;
        quick.afterPausesMs[0] = 100;
        quick.afterPausesMs[1] = 200;
        quick.afterPausesMs[2] = 300;
        window->caller()->SetLostReplyTiming(quick);
        window->NavEntryClick(entry);
        ASSERT_TRUE(WaitCalls(1));
    }

    // One position of 150 x 2 paid with 300 in cash, for the demo cash box.
    void ComposeTicket(int operation) {
        auto* boxes = W<QComboBox>("cbTicketCashBoxList");
        boxes->setCurrentIndex(boxes->findData(kDemoCashBox, TCashBoxPicker::TagRole));
        ASSERT_GE(boxes->currentIndex(), 0);
        W<QComboBox>("cbOperationType")->setCurrentIndex(operation);
        test::Click(W<QPushButton>("btnAddTicketPosition"));
        TfmAddTicketPosition* editor = nullptr;
        ASSERT_TRUE(test::WaitUntil(
            [&] { return (editor = window->findChild<TfmAddTicketPosition*>()) != nullptr; }));
        test::FillEditor(editor, test::PositionInput{});
        test::Click(test::Named<QPushButton>(editor, "btnPositionConfirm"));
        ASSERT_TRUE(test::WaitUntil([&] { return !editor->isVisible(); }, 2000));
        test::TypeText(W<QLineEdit>("edTicketCash"), QStringLiteral("300"));
        ASSERT_TRUE(W<QPushButton>("btnBuildTicket")->isEnabled());
    }

    int Positions() const { return W<TTicketPositionList>("lbxTicketsList")->Count(); }
    TfmDocumentImage* Viewer() const { return window->findChild<TfmDocumentImage*>(); }

    // Clicks and waits for the call's end, checks and messages included.
    void Press(const char* button) {
        test::Click(W<QPushButton>(button));
        ASSERT_TRUE(WaitCalls(1, 40000));
    }

    // The demo cash box as the core holds it now, read by the test itself.
    std::optional<TCashBoxCounters> Counters() const {
        TCommandRequest request;
        request.command = "GetKKMList";
        request.pin = "1234";
        return CashBoxCountersFromReply(SendCommand(request, settings->Access()), kDemoCashBox);
    }

    // Tickets of the open shift by the core's X report; none while the shift is closed.
    int TicketsInCore() const {
        TSimpleReportRequest body;
        body.kkm_ofd_id = kDemoCashBox;
        body.pin = "1234";
        body.report_type = proto::report::TReportTypeEnum::REPORT_X;
        TCommandRequest request;
        request.command = "ZXReport";
        request.body = body.AsJSON();
        const TReplyVerdict verdict = ClassifyReply(SendCommand(request, settings->Access()));
        if (verdict.kind != TReplyKind::Success) return 0;
        int tickets = 0;
        for (const auto& op :
             TExtendedReportResponse::FromJSON(verdict.data).Report().ticket_operationsList)
            tickets += static_cast<int>(op.tickets_count);
        return tickets;
    }

    QTemporaryDir documents;
    QString previous;
};

TEST_F(LostReplyEndToEnd, ticketRegisteredDespiteTheLostReplyIsNamedAndNotLeftToSendAgain) {
    StartCore({QStringLiteral("--fault"), QStringLiteral("drop-reply=TradeOperation")});
    ASSERT_NO_FATAL_FAILURE(OpenPage(kCashierPin, TNavEntryId::Ticket));
    const auto before = Counters();
    ASSERT_TRUE(before);
    ASSERT_NO_FATAL_FAILURE(ComposeTicket(kSale));

    Press("btnBuildTicket");
    const test::ShownDialog shown = DialogOf(window.get());
    EXPECT_EQ(shown.title, kRegisteredTitle);
    EXPECT_TRUE(shown.text.contains(QStringLiteral("документ № %1 в смене № %2")
                                        .arg(before->documentNumber)
                                        .arg(before->shiftNumber)))
        << shown.text.toStdString();
    EXPECT_TRUE(shown.text.contains(QStringLiteral("Не отправляйте его повторно")));
    EXPECT_TRUE(shown.text.contains(QStringLiteral("X-отчете")));
    EXPECT_EQ(Viewer(), nullptr) << "no receipt without the reply";

    EXPECT_EQ(Positions(), 0) << "the page is reset, as after a receipt";
    EXPECT_FALSE(W<QPushButton>("btnBuildTicket")->isEnabled());
    EXPECT_EQ(W<QLabel>("lbTicketTotal")->text(), QStringLiteral("0.00 ₸"));
    EXPECT_EQ(files.ReadBack().DefaultTicketFieldsValue.KKMId, kDemoCashBox);
    EXPECT_EQ(TicketsInCore(), 1);
    EXPECT_EQ(Counters()->documentNumber, before->documentNumber + 1);

    // The journal keeps it as it is known: its numbers, no reply to draw a copy from.
    ASSERT_NE(window->localData()->database(), nullptr);
    const store::JournalPage kept = store::Journal(window->localData()->database()).Page({}, 0, 1);
    ASSERT_EQ(kept.items.size(), 1u);
    EXPECT_TRUE(kept.items[0].withoutReply);
    EXPECT_EQ(kept.items[0].kind, store::DocumentKind::Receipt);
    EXPECT_EQ(kept.items[0].operation, store::TicketOperation::Sale);
    EXPECT_EQ(kept.items[0].documentNumber, before->documentNumber);
    EXPECT_EQ(kept.items[0].shiftNumber, before->shiftNumber);
    EXPECT_EQ(kept.items[0].kkmOfdId, kDemoCashBox);
}

// The core refused the ticket and the refusal was lost: nothing registered, the usual words,
// and the ticket stays to be sent again.
TEST_F(LostReplyEndToEnd, ticketNotRegisteredBehindTheLostReplyStaysWithTheUsualMessage) {
    StartCore({QStringLiteral("--fault"), QStringLiteral("drop-reply=TradeOperation")});
    ASSERT_NO_FATAL_FAILURE(OpenPage(kCashierPin, TNavEntryId::Ticket));
    const auto before = Counters();
    // A return of 300 in cash from an empty drawer: the core refuses it.
    ASSERT_NO_FATAL_FAILURE(ComposeTicket(kSaleReturn));

    Press("btnBuildTicket");
    EXPECT_EQ(DialogOf(window.get()).title, QStringLiteral("Ошибка соединения"));
    EXPECT_EQ(DialogOf(window.get()).text,
              QStringLiteral("Не удается установить соединение с сервером"));
    EXPECT_EQ(Positions(), 1);
    EXPECT_TRUE(W<QPushButton>("btnBuildTicket")->isEnabled());
    EXPECT_EQ(Counters(), before);
    EXPECT_EQ(TicketsInCore(), 0);
}

// Stopped with the request in its socket and killed: nothing committed. The configurator
// cannot find out, says so, keeps the ticket; once the core is back one click registers it once.
TEST_F(LostReplyEndToEnd, coreStoppedBeforeTheReplyRegistersNothingAndTheSecondClickOnce) {
    StartCore();
    ASSERT_NO_FATAL_FAILURE(OpenPage(kCashierPin, TNavEntryId::Ticket));
    ASSERT_NO_FATAL_FAILURE(ComposeTicket(kSale));
    const int corePort = port;

    ASSERT_EQ(::kill(static_cast<pid_t>(core.processId()), SIGSTOP), 0);
    test::Click(W<QPushButton>("btnBuildTicket"));
    // The read before sending gives up on the silent core; the ticket is sent all the same and
    // waits in the stopped core's socket beside it.
    ASSERT_TRUE(test::WaitUntil([&] { return UnreadConnections(corePort) >= 2; }, 20000));
    core.kill();
    ASSERT_TRUE(core.waitForFinished(10000));
    ASSERT_TRUE(WaitCalls(1, 40000));

    EXPECT_EQ(DialogOf(window.get()).title, kUnknownTitle);
    EXPECT_TRUE(DialogOf(window.get()).text.contains(QStringLiteral("снимите X-отчет")));
    EXPECT_EQ(Positions(), 1) << "the ticket stays";
    test::PressDialogButton(window.get(), 0);

    port = 0;  // StartCore waits until the new process names its port
    StartCore({QStringLiteral("--port"), QString::number(corePort)});
    ASSERT_EQ(port, corePort);
    EXPECT_EQ(TicketsInCore(), 0) << "nothing was committed";
    Press("btnBuildTicket");
    EXPECT_NE(Viewer(), nullptr) << DialogOf(window.get()).text.toStdString();
    EXPECT_EQ(TicketsInCore(), 1);
}

// Two deposits whose replies are lost: each moves the drawer once, the entries stay, and each
// further deposit takes a click made after the message was read or the entries changed.
TEST_F(LostReplyEndToEnd, depositsWithLostRepliesMoveTheDrawerOnceEach) {
    StartCore({QStringLiteral("--fault"), QStringLiteral("drop-reply=MoneyPlacement:1"),
               QStringLiteral("--fault"), QStringLiteral("drop-reply=MoneyPlacement:2")});
    ASSERT_NO_FATAL_FAILURE(OpenPage("1234", TNavEntryId::MoneyPlacement));
    const auto before = Counters();
    ASSERT_TRUE(before);
    W<QComboBox>("cbMoneyPlacementCashBoxList")->setCurrentIndex(0);
    W<QRadioButton>("rbMoneyPlacementDeposit")->setChecked(true);
    QTest::keyClicks(W<QLineEdit>("edMoneyPlacementSum"), QStringLiteral("5000"));
    auto* confirm = W<QPushButton>("btnMoneyPlacement");

    Press("btnMoneyPlacement");
    test::ShownDialog shown = DialogOf(window.get());
    EXPECT_EQ(shown.title, kRegisteredTitle);
    EXPECT_TRUE(shown.text.contains(QStringLiteral("документ № %1").arg(before->documentNumber)))
        << shown.text.toStdString();
    EXPECT_EQ(Viewer(), nullptr);
    EXPECT_EQ(Counters()->cashUnits, before->cashUnits + 5000 * 10000);
    EXPECT_EQ(W<QLineEdit>("edMoneyPlacementSum")->text(), QStringLiteral("5000"));
    EXPECT_TRUE(W<QRadioButton>("rbMoneyPlacementDeposit")->isChecked());
    EXPECT_FALSE(confirm->isEnabled()) << "not before the message is read";
    test::PressDialogButton(window.get(), 0);
    EXPECT_TRUE(confirm->isEnabled());

    // A deliberate second deposit, its reply lost too; the message is sent away unread.
    Press("btnMoneyPlacement");
    EXPECT_EQ(DialogOf(window.get()).title, kRegisteredTitle);
    QTest::keyClick(TDialogLayout::Find(window.get()), Qt::Key_Escape);
    EXPECT_FALSE(DialogOf(window.get()).visible);
    EXPECT_FALSE(confirm->isEnabled()) << "the message was not read";
    test::Click(confirm);
    EXPECT_EQ(Counters()->cashUnits, before->cashUnits + 10000 * 10000);
    W<QLineEdit>("edMoneyPlacementSum")->setText(QStringLiteral("700"));
    EXPECT_TRUE(confirm->isEnabled()) << "other entries, another operation";
    EXPECT_EQ(Counters()->documentNumber, before->documentNumber + 2);
}

const QString kRegisteredUnreadTitle =
    QStringLiteral("Операция зарегистрирована, но ответ не прочитан");

// The core registered the ticket and answered code 0, but what it sent cannot be read: the
// ticket is registered all the same, so the page must not offer it again.
TEST_F(LostReplyEndToEnd, successReplyThatCannotBeReadIsRegisteredAndNeverInvitesASecondReceipt) {
    StartCore();
    test::ForwardingProxy proxy(
        port, [](const test::ProxyExchange&) { return test::ProxyAction::Forward; },
        [](test::ProxyExchange& exchange) {
            if (exchange.path == "/TradeOperation" || exchange.path == "/MoneyPlacement")
                exchange.reply = R"({"response_code":0,"response_data":"garbled"})";
        });
    port = proxy.Port();
    ASSERT_NO_FATAL_FAILURE(OpenPage(kCashierPin, TNavEntryId::Ticket));
    ASSERT_NO_FATAL_FAILURE(ComposeTicket(kSale));

    Press("btnBuildTicket");
    const test::ShownDialog shown = DialogOf(window.get());
    EXPECT_EQ(shown.title, kRegisteredUnreadTitle);
    EXPECT_TRUE(shown.text.contains(QStringLiteral("Не отправляйте его повторно")));
    EXPECT_EQ(Viewer(), nullptr);
    EXPECT_EQ(Positions(), 0) << "the page is reset, as after a receipt";
    EXPECT_FALSE(W<QPushButton>("btnBuildTicket")->isEnabled());
    EXPECT_EQ(files.ReadBack().DefaultTicketFieldsValue.KKMId, kDemoCashBox);
    EXPECT_EQ(TicketsInCore(), 1);
}

// Our receipt never reached the core, and another till registered a different one on the same
// cash box meanwhile: the counter moved by one, but the sums by the other receipt's amounts. The
// window must not call ours registered: the customer would leave without a fiscal receipt.
TEST_F(LostReplyEndToEnd, anotherTillsReceiptMeanwhileIsNotTakenForOurs) {
    StartCore();
    const int corePort = port;
    test::ForwardingProxy proxy(port, [corePort](const test::ProxyExchange& exchange) {
        if (exchange.path != "/TradeOperation") return test::ProxyAction::Forward;
        // The other till sells one piece instead of our two, for 150 in cash.
        json::Json other = json::Parse(exchange.request);
        json::Json& commodity = other["items"][0]["commodity"];
        commodity["quantity"] = 1;
        commodity["sum"] = 150;
        other["amounts"]["total"] = 150;
        other["payments"][0]["sum"] = 150;
        httplib::Client core("127.0.0.1", corePort);
        core.Post("/TradeOperation", {{"Authorization", "Bearer kiwa"}}, json::Write(other),
                  "application/json");
        return test::ProxyAction::Drop;  // ours is lost before the core took it
    });
    port = proxy.Port();
    ASSERT_NO_FATAL_FAILURE(OpenPage(kCashierPin, TNavEntryId::Ticket));
    const auto before = Counters();
    ASSERT_TRUE(before);
    ASSERT_NO_FATAL_FAILURE(ComposeTicket(kSale));

    Press("btnBuildTicket");
    EXPECT_EQ(DialogOf(window.get()).title, kUnknownTitle);
    EXPECT_EQ(Positions(), 1) << "our ticket stays to be checked and sent";
    EXPECT_EQ(Counters()->documentNumber, before->documentNumber + 1) << "the other till's";
    EXPECT_EQ(TicketsInCore(), 1);
}

}  // namespace
}  // namespace tellary
