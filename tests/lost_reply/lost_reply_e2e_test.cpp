// A lost reply never leads to a second fiscal document unknowingly: the configurator against the
// simulated core that loses replies on purpose (--fault), or that is stopped with the request
// in flight. The core's own counters and X report say what was registered.

#include <gtest/gtest.h>
#include <httplib.h>
#include <signal.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>
#include <atomic>
#include <chrono>
#include <thread>

#include "cashboxes/cash_box_picker.h"
#include "core/folders.h"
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
    // Each test has a journal of its own (inherited by a program it starts): the core starts
    // empty every time, so documents kept by an earlier test or run would hold the very numbers
    // this core gives and read as other documents.
    void SetUp() override {
        ASSERT_TRUE(documents.isValid());
        ASSERT_TRUE(data.isValid());
        previousData = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", data.path().toUtf8());
        SetDocumentFolder(documents.path().toStdString() + "/");
        previous = QDir::currentPath();
        QDir::setCurrent(documents.path());
    }
    void TearDown() override {
        CoreSimTest::TearDown();
        QDir::setCurrent(previous);
        qputenv("XDG_DATA_HOME", previousData);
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
    QTemporaryDir data;
    QByteArray previousData;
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

// The core refused the ticket and the refusal was lost: the cash box shows nothing of it, and
// the cashier is told so with the word to check a report first; the ticket stays, and the next
// sending of it asks for a confirmation.
TEST_F(LostReplyEndToEnd, ticketNotFoundBehindTheLostReplyIsSentAgainOnlyWhenConfirmed) {
    StartCore({QStringLiteral("--fault"), QStringLiteral("drop-reply=TradeOperation")});
    ASSERT_NO_FATAL_FAILURE(OpenPage(kCashierPin, TNavEntryId::Ticket));
    const auto before = Counters();
    // A return of 300 in cash from an empty drawer: the core refuses it.
    ASSERT_NO_FATAL_FAILURE(ComposeTicket(kSaleReturn));

    Press("btnBuildTicket");
    EXPECT_EQ(DialogOf(window.get()).title, QStringLiteral("Связь с сервером прервалась"));
    EXPECT_EQ(DialogOf(window.get()).text,
              QStringLiteral("Чек не найден — проверьте X-отчёт перед повторной отправкой."));
    EXPECT_EQ(Positions(), 1);
    EXPECT_TRUE(W<QPushButton>("btnBuildTicket")->isEnabled());
    EXPECT_EQ(Counters(), before);
    EXPECT_EQ(TicketsInCore(), 0);
    test::PressDialogButton(window.get(), 0);

    // Sending it again asks first; "Отмена" sends nothing.
    test::Click(W<QPushButton>("btnBuildTicket"));
    EXPECT_EQ(DialogOf(window.get()).title, QStringLiteral("Отправить чек повторно?"));
    EXPECT_EQ(window->caller()->RunningCount(), 0);
    test::PressDialogButton(window.get(), 0);
    EXPECT_EQ(window->caller()->RunningCount(), 0);
    test::Click(W<QPushButton>("btnBuildTicket"));
    test::PressDialogButton(window.get(), 1);
    ASSERT_TRUE(WaitCalls(1, 40000));
    EXPECT_EQ(DialogOf(window.get()).title, QStringLiteral("Ошибка")) << "the core's own refusal";
}

// A gateway between the configurator and the core (a proxy's 502 or 504) answers instead of
// the core, which registered the operation all the same: as with no reply, the cash box is
// read again, and a document found registered is kept in the journal without image.
TEST_F(LostReplyEndToEnd, gatewayErrorAfterAFiscalRequestIsALostReply) {
    StartCore();
    const int corePort = port;
    const struct {
        int status;
        const char* command;
    } cases[] = {{502, "/TradeOperation"},
                 {504, "/TradeOperation"},
                 {502, "/MoneyPlacement"},
                 {504, "/MoneyPlacement"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.status) + " " + c.command);
        test::ForwardingProxy proxy(
            corePort, [](const test::ProxyExchange&) { return test::ProxyAction::Forward; },
            [&c](test::ProxyExchange& exchange) {
                if (exchange.path != c.command) return;
                exchange.status = c.status;
                exchange.reply =
                    "<html><body><h1>" + std::to_string(c.status) + " Gateway</h1></body></html>";
            });
        port = proxy.Port();
        window.reset();
        const bool ticket = std::string(c.command) == "/TradeOperation";
        ASSERT_NO_FATAL_FAILURE(
            OpenPage(ticket ? kCashierPin : "1234",
                     ticket ? TNavEntryId::Ticket : TNavEntryId::MoneyPlacement));
        const auto before = Counters();
        ASSERT_TRUE(before);
        if (ticket) {
            ASSERT_NO_FATAL_FAILURE(ComposeTicket(kSale));
            Press("btnBuildTicket");
        } else {
            W<QComboBox>("cbMoneyPlacementCashBoxList")->setCurrentIndex(0);
            W<QRadioButton>("rbMoneyPlacementDeposit")->setChecked(true);
            QTest::keyClicks(W<QLineEdit>("edMoneyPlacementSum"), QStringLiteral("700"));
            Press("btnMoneyPlacement");
        }
        EXPECT_EQ(DialogOf(window.get()).title, kRegisteredTitle);
        EXPECT_TRUE(
            DialogOf(window.get())
                .text.contains(QStringLiteral("документ № %1").arg(before->documentNumber)));
        const store::JournalPage kept =
            store::Journal(window->localData()->database()).Page({}, 0, 1);
        ASSERT_EQ(kept.items.size(), 1u);
        EXPECT_EQ(kept.items[0].kind,
                  ticket ? store::DocumentKind::Receipt : store::DocumentKind::Deposit);
        EXPECT_TRUE(kept.items[0].withoutReply);
        EXPECT_EQ(kept.items[0].state, store::EntryState::Document);
        EXPECT_EQ(kept.items[0].documentNumber, before->documentNumber);
        EXPECT_EQ(kept.items[0].totalUnits, (ticket ? 300 : 700) * 10000);
        window.reset();
    }
}

// Closing the window while a receipt waits for its reply does not drop it: the window says so
// and closes once the reply is in (the receipt kept); a second close leaves at once, the
// journal's pending entry standing for the call.
TEST_F(LostReplyEndToEnd, closingTheWindowWaitsForTheReceiptOnItsWay) {
    StartCore();
    const int corePort = port;
    std::atomic<int> slowMs{1500};
    test::ForwardingProxy proxy(
        corePort, [](const test::ProxyExchange&) { return test::ProxyAction::Forward; },
        [&slowMs](test::ProxyExchange& exchange) {
            if (exchange.path == "/TradeOperation")
                std::this_thread::sleep_for(std::chrono::milliseconds(slowMs.load()));
        });
    port = proxy.Port();
    for (const bool twice : {false, true}) {
        SCOPED_TRACE(twice ? "closed twice" : "closed once");
        window.reset();
        ASSERT_NO_FATAL_FAILURE(OpenPage(kCashierPin, TNavEntryId::Ticket));
        const auto before = Counters();
        ASSERT_NO_FATAL_FAILURE(ComposeTicket(kSale));
        slowMs = twice ? 3000 : 1500;
        test::Click(W<QPushButton>("btnBuildTicket"));
        ASSERT_TRUE(test::WaitUntil(
            [&] { return Counters()->documentNumber == before->documentNumber + 1; }, 10000));
        window->close();
        EXPECT_TRUE(window->isVisible()) << "the first close waits";
        EXPECT_EQ(DialogOf(window.get()).title, QStringLiteral("Документ регистрируется"));
        store::Journal journal(window->localData()->database());
        if (twice) {
            window->close();
            EXPECT_FALSE(window->isVisible()) << "the second close leaves at once";
            const auto pending = journal.Unsettled(store::EntryState::Pending);
            ASSERT_EQ(pending.size(), 1u) << "the call is covered by its pending entry";
            EXPECT_EQ(pending[0].summary.totalUnits, 300 * 10000);
            ASSERT_TRUE(WaitCalls(1, 20000));  // it still ends in this test's process
            continue;
        }
        ASSERT_TRUE(test::WaitUntil([&] { return !window->isVisible(); }, 20000))
            << "closed once the reply was in";
        const store::JournalPage kept = journal.Page({}, 0, 1);
        ASSERT_EQ(kept.items.size(), 1u);
        EXPECT_EQ(kept.items[0].state, store::EntryState::Document);
        EXPECT_EQ(kept.items[0].documentNumber, before->documentNumber);
        EXPECT_FALSE(kept.items[0].withoutReply);
    }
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
    // Undecided, so the cashier confirms the resend (after an X report).
    test::Click(W<QPushButton>("btnBuildTicket"));
    EXPECT_EQ(DialogOf(window.get()).title, QStringLiteral("Отправить чек повторно?"));
    test::PressDialogButton(window.get(), 1);
    ASSERT_TRUE(WaitCalls(1, 40000));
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

// The program dies (SIGKILL, as a power cut or a kill would end it) while a receipt waits for
// its reply. Its pending entry is found at the next sign-in of the cashier, checked against the
// cash box and settled, and the cashier is told with the sum and time: registered, not
// registered, or not decidable (then kept in the journal as unchecked).
TEST_F(LostReplyEndToEnd, receiptLeftByAKilledProgramIsResolvedAtTheNextSignIn) {
    StartCore();
    const int corePort = port;
    enum class Then { Registered, NotRegistered, Undecided };
    const struct {
        const char* name;
        Then then;
        const char* told;
    } cases[] = {
        {"registered", Then::Registered, "Чек на 300.00 ₸ от %1 зарегистрирован: документ № %2"},
        {"not registered", Then::NotRegistered, "Чек на 300.00 ₸ от %1 не зарегистрирован."},
        {"not decidable", Then::Undecided,
         "Не удалось проверить, зарегистрирован ли чек на 300.00 ₸ от %1."},
    };
    const QString journalFile = QString::fromStdString(LocalDatabaseFile());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        window.reset();
        for (const QString& suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
            QFile::remove(journalFile + suffix);
        // The receipt reaches the core and is registered, but its reply never comes back; or
        // it never reaches the core at all.
        test::ForwardingProxy proxy(corePort, [&c](const test::ProxyExchange& exchange) {
            if (exchange.path != "/TradeOperation") return test::ProxyAction::Forward;
            return c.then == Then::Registered ? test::ProxyAction::ForwardAndHold
                                              : test::ProxyAction::Hold;
        });
        port = proxy.Port();
        files.Write(port);
        settings = std::make_unique<TSettings>(files.path());
        settings->LoadSettings();
        const auto before = Counters();
        ASSERT_TRUE(before);

        QProcess program;
        program.setProgram(QCoreApplication::applicationDirPath() +
                           QStringLiteral("/lost_reply_kill_probe"));
        program.setArguments(
            {QString::fromStdString(files.path()), QString::fromLatin1(kCashierPin)});
        program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        program.start();
        ASSERT_TRUE(program.waitForStarted(10000));
        QString said;
        ASSERT_TRUE(test::WaitUntil(
            [&] {
                said += QString::fromUtf8(program.readAllStandardOutput());
                return said.contains(QStringLiteral("pending"));
            },
            20000))
            << said.toStdString();
        if (c.then == Then::Registered) {
            ASSERT_TRUE(test::WaitUntil(
                [&] { return Counters()->documentNumber == before->documentNumber + 1; }, 20000));
        }
        ASSERT_EQ(::kill(static_cast<pid_t>(program.processId()), SIGKILL), 0);
        ASSERT_TRUE(program.waitForFinished(10000));
        if (c.then == Then::Undecided) {
            // Another till's deposit meanwhile: one new document, not ours.
            TSimpleMoneyPlacementRequest deposit;
            deposit.kkm_ofd_id = kDemoCashBox;
            deposit.pin = "1234";
            deposit.sum = 100;
            TCommandRequest request;
            request.command = "MoneyPlacement";
            request.body = deposit.AsJSON();
            ASSERT_EQ(ClassifyReply(SendCommand(request, settings->Access())).kind,
                      TReplyKind::Success);
        }

        // Signed in as a cashier of that cash box; the check follows the sign-in.
        OpenWindow();
        QTest::keyClicks(W<QLineEdit>("edAccessPin"), QString::fromLatin1(kCashierPin));
        test::Click(W<QPushButton>("btnCheckConnectionToTellary"));
        ASSERT_TRUE(test::WaitUntil(
            [&] {
                return DialogOf(window.get()).title ==
                       QStringLiteral("Документы, оставшиеся без ответа");
            },
            20000))
            << DialogOf(window.get()).title.toStdString();
        const QString text = DialogOf(window.get()).text;
        // "от 13.12.2026 10:45": the moment it was sent.
        QStringList parts = QString::fromUtf8(c.told).split(QStringLiteral("%1"));
        parts[1].replace(QStringLiteral("%2"), QString::number(before->documentNumber));
        const QString told = QRegularExpression::escape(parts[0]) +
                             QStringLiteral("\\d\\d\\.\\d\\d\\.\\d{4} \\d\\d:\\d\\d") +
                             QRegularExpression::escape(parts[1]);
        EXPECT_TRUE(QRegularExpression(told).match(text).hasMatch()) << text.toStdString() << "\n"
                                                                     << told.toStdString();

        store::Journal journal(window->localData()->database());
        EXPECT_TRUE(journal.Unsettled(store::EntryState::Pending).empty());
        const store::JournalPage kept = journal.Page({}, 0, 10);
        switch (c.then) {
            case Then::Registered:
                ASSERT_EQ(kept.items.size(), 1u);
                EXPECT_EQ(kept.items[0].state, store::EntryState::Document);
                EXPECT_TRUE(kept.items[0].withoutReply);
                EXPECT_EQ(kept.items[0].documentNumber, before->documentNumber);
                EXPECT_EQ(kept.items[0].totalUnits, 300 * 10000);
                break;
            case Then::NotRegistered:
                EXPECT_TRUE(kept.items.empty());
                EXPECT_EQ(Counters()->documentNumber, before->documentNumber);
                break;
            case Then::Undecided:
                ASSERT_EQ(kept.items.size(), 1u);
                EXPECT_EQ(kept.items[0].state, store::EntryState::Undecided);
                break;
        }
        // Signing in again finds nothing more to tell.
        test::PressDialogButton(window.get(), 0);
        const int calls = finishedCalls;
        ASSERT_TRUE(SignIn(QString::fromLatin1(kCashierPin)));
        QTest::qWait(300);
        EXPECT_EQ(finishedCalls, calls + 1) << "no second check";
        window.reset();
    }
}

}  // namespace
}  // namespace tellary
