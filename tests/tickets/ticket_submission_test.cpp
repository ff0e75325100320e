// Sending a ticket: the body the core receives, and what each reply leaves on the page, in the
// settings file and in the reply copy.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QTest>

#include "core/json.h"
#include "core/vat_rates.h"
#include "ticket_test_support.h"
#include "tickets/position_list.h"
#include "tickets/ticket_page.h"
#include "ui/command_call.h"
#include "ui/main_window.h"
#include "ui/style_book.h"
#include "ui/wait_layout.h"
#include "viewer/document_folder.h"
#include "viewer/document_image.h"

namespace tellary {
namespace {

using test::PositionInput;
using test::ScriptedReply;

// The envelope of a registered ticket whose change is `bills` tenge.
std::string RegisteredReply(int changeBills) {
    // Starts from the fixture of a registered ticket and overwrites only its change, with coins
    // set to 0, so RegisteredReply(200) makes the page show a change of "200.00".
    json::Json reply = json::Parse(test::FixtureText("trade_operation_reply.json"));
    reply["response_data"]["body"]["amounts"]["change"] = {{"bills", changeBills}, {"coins", 0}};
    return json::Write(reply);
}

// The lines of `text` ended with CR LF, as the command client writes a body.
std::string CrLf(std::string_view text) {
    // Every '\n' becomes "\r\n" and every other character is copied: "a\nb" becomes "a\r\nb".
    std::string out;
    for (const char c : text) out += c == '\n' ? std::string("\r\n") : std::string(1, c);
    return out;
}

class TicketSubmission : public test::TicketPageTest {
protected:
    // Parses the body of the last request the scripted server received, whatever its path.
    json::Json SentBody() const { return json::Parse(server.LastRequest().body); }
    // Counts every request to /TradeOperation so far, so a test can check that a click sent one or
    // none.
    int TradeRequests() const {
        int n = 0;
        for (const auto& r : server.Requests()) n += r.path == "/TradeOperation";
        return n;
    }
    // Returns the first visible receipt viewer among the window's children, or nullptr when none
    // is shown.
    TfmDocumentImage* Viewer() const {
        for (TfmDocumentImage* viewer : window->findChildren<TfmDocumentImage*>())
            if (viewer->isVisible()) return viewer;
        return nullptr;
    }
    int Positions() const { return W<TTicketPositionList>("lbxTicketsList")->Count(); }
    // Resolved against the current folder at call time; one test below removes that folder and
    // looks beside the settings instead.
    QString ReplyCopyPath() const {
        return QDir::current().filePath(QString::fromLatin1(TTicketPage::kReplyCopyName));
    }
};

// The whole body, byte for byte as the core receives it: members in order, indented with CR LF
// by the command client, every character outside printable ASCII escaped, the date-time moved
// into local time without zone.
TEST_F(TicketSubmission, bodyIsSentExactly) {
    // Reply code 5 is a refusal, so only the request body matters here. The position sets a name
    // with quotes and 12% VAT. The expected body records quantity 2 and price 150, which this call
    // does not set, and an included VAT of 300 × 12 / 112 = 32.1428571428571.
    server.Script("/TradeOperation", ScriptedReply{200, R"({"response_code":5})"});
    W<QComboBox>("cbTicketCashBoxList")->setCurrentIndex(0);
    W<QComboBox>("cbOperationType")->setCurrentIndex(2);
    test::ChooseRate(W<QComboBox>("cbTaxationType"), 12);
    ASSERT_TRUE(AddPosition(PositionInput{.name = QStringLiteral("Чай \"Алма\""), .vat = 12}));
    Type("edTicketCash", QStringLiteral("500"));
    ASSERT_TRUE(SendTicket());
    EXPECT_EQ(server.LastRequest().body, CrLf(R"JSON({
  "kkm_ofd_id": 48213,
  "pin": "1234",
  "is_printable": false,
  "image_width": 0,
  "operation": 2,
  "date_time": "1899-12-30T00:00:00.000",
  "operator": {
    "id": 0,
    "name": "",
    "access_pin": "",
    "role": 0,
    "owner_id": 0,
    "email": "",
    "bindings": [],
    "custom_data": null
  },
  "domain": {
    "type": 0
  },
  "items": [
    {
      "type": 1,
      "commodity": {
        "name": "\u0427\u0430\u0439 \"\u0410\u043b\u043c\u0430\"",
        "section_code": "\u0421\u0435\u043a\u0446\u0438\u044f 1",
        "quantity": 2,
        "price": 150,
        "sum": 300,
        "taxes": [
          {
            "taxation_type": 101,
            "percent": 12,
            "sum": 32.1428571428571,
            "is_in_total_sum": true
          }
        ],
        "excise_stamp": "",
        "physical_label": "",
        "product_id": "",
        "barcode": "",
        "measure_unit_code": "796",
        "auxiliary": []
      },
      "markup": {
        "name": "",
        "sum": 0,
        "taxes": [],
        "auxiliary": []
      },
      "discount": {
        "name": "",
        "sum": 0,
        "taxes": [],
        "auxiliary": []
      }
    }
  ],
  "payments": [
    {
      "type": 0,
      "sum": 500
    }
  ],
  "taxes": [
    {
      "taxation_type": 101,
      "percent": 12,
      "sum": 32.1428571428571,
      "is_in_total_sum": true
    }
  ],
  "amounts": {
    "total": 300,
    "taken": 0,
    "change": 0,
    "markup": {
      "name": "",
      "sum": 0,
      "taxes": [],
      "auxiliary": []
    },
    "discount": {
      "name": "",
      "sum": 0,
      "taxes": [],
      "auxiliary": []
    }
  },
  "customer_iin_or_bin": "",
  "auxiliary": []
})JSON"));
    // The PIN travels only inside the body, never as a query parameter; the request is authorised
    // by a bearer header.
    EXPECT_EQ(server.LastRequest().Param("pin"), std::nullopt);
    EXPECT_EQ(server.LastRequest().Header("Authorization"), "Bearer kiwa");
}

struct BodyCase {
    const char* name;
    const char* cash;
    const char* card;
    const char* mobile;
    int modifier;
    const char* modifierText;
    const char* buyer;
    const char* payments;  // the expected members, compact
    const char* discount;
    const char* markup;
    const char* customer;
};

// Each row types payments, a ticket modifier and a buyer number onto a ready ticket, then compares
// compact JSON of the members sent.
class TicketBody : public TicketSubmission, public ::testing::WithParamInterface<BodyCase> {};

// Fields typed empty are sent as nothing. The ticket-level taxes are expected to be an empty array
// for every row.
TEST_P(TicketBody, carriesThePageAsTyped) {
    const BodyCase& c = GetParam();
    server.Script("/TradeOperation", ScriptedReply{200, R"({"response_code":5})"});
    ComposeReadyTicket(QString::fromLatin1(c.cash));
    Type("edTicketCard", QString::fromLatin1(c.card));
    Type("edTicketMobile", QString::fromLatin1(c.mobile));
    W<QComboBox>("cbModifier")->setCurrentIndex(c.modifier);
    Type("edTicketModifier", QString::fromLatin1(c.modifierText));
    Type("edTicketBuyerIIN", QString::fromLatin1(c.buyer));
    ASSERT_TRUE(SendTicket());
    const json::Json body = SentBody();
    EXPECT_EQ(json::Write(body["payments"]), c.payments);
    EXPECT_EQ(json::Write(body["amounts"]["discount"]), c.discount);
    EXPECT_EQ(json::Write(body["amounts"]["markup"]), c.markup);
    EXPECT_EQ(json::Write(body["customer_iin_or_bin"]), c.customer);
    EXPECT_EQ(body["kkm_ofd_id"], 48213);
    EXPECT_EQ(body["taxes"], json::Json::array());
}

// The discount or markup object sent when the ticket has none: empty name, zero sum and empty
// arrays.
constexpr const char* kNoModifier = R"({"name":"","sum":0,"taxes":[],"auxiliary":[]})";

// Cash of 0 is dropped and only the card payment is sent. Payments go in the order cash (type 0),
// card (1), mobile (4). Modifier index 0 fills the discount and 1 the markup, and the payments of
// 290 and 310 are 300 less or plus 10. Text that does not read as a number, like "1.2.3" or
// "1..0", is left out.
INSTANTIATE_TEST_SUITE_P(
    Table, TicketBody,
    ::testing::Values(
        BodyCase{"zeroCashIsNotSent", "0", "300", "", 0, "", "", R"([{"type":1,"sum":300}])",
                 kNoModifier, kNoModifier, R"("")"},
        BodyCase{"cashCardMobileInThatOrder", "100.5", "100", "99.5", 0, "", "",
                 R"([{"type":0,"sum":100.5},{"type":1,"sum":100},{"type":4,"sum":99.5}])",
                 kNoModifier, kNoModifier, R"("")"},
        BodyCase{
            "ticketDiscount", "290", "", "", 0, "10", "850101300005", R"([{"type":0,"sum":290}])",
            R"({"name":"\u0421\u0443\u043c\u043c\u0430 \u043e\u0431\u0449\u0435\u0439 \u0441\u043a\u0438\u0434\u043a\u0438","sum":10,"taxes":[],"auxiliary":[]})",
            kNoModifier, R"("850101300005")"},
        BodyCase{
            "ticketMarkup", "310", "", "", 1, "10", "", R"([{"type":0,"sum":310}])", kNoModifier,
            R"({"name":"\u0421\u0443\u043c\u043c\u0430 \u043e\u0431\u0449\u0435\u0439 \u043d\u0430\u0446\u0435\u043d\u043a\u0438","sum":10,"taxes":[],"auxiliary":[]})",
            R"("")"},
        BodyCase{"unreadableAmountsAreLeftOut", "1.2.3", "300", "", 0, "1..0", "",
                 R"([{"type":1,"sum":300}])", kNoModifier, kNoModifier, R"("")"}),
    [](const auto& info) { return info.param.name; });

// ComposeReadyTicket already adds one position and a second one with section 6 is added here, so
// two positions stay on the page until the viewer closes.
TEST_F(TicketSubmission, registeredTicketShowsTheReceiptThenResets) {
    server.Script("/TradeOperation", ScriptedReply{200, RegisteredReply(200)});
    ComposeReadyTicket();
    test::ChooseRate(W<QComboBox>("cbTaxationType"), 0);
    ASSERT_TRUE(AddPosition(PositionInput{.section = 6}));
    ASSERT_TRUE(SendTicket());
    ASSERT_FALSE(test::DialogOf(window.get()).visible)
        << test::DialogOf(window.get()).text.toStdString();

    TfmDocumentImage* viewer = Viewer();
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(viewer->windowTitle(), QStringLiteral("Чек"));
    EXPECT_FALSE(viewer->document().isNull());
    EXPECT_EQ(LabelText("lbTicketChange"), QStringLiteral("200.00"));
    EXPECT_EQ(Positions(), 2) << "the ticket stays until the viewer closes";

    // Success stores the choices sent as the new defaults: rate 0 is stored as taxation type 1,
    // section 6 as "Секция 7", and the PIN field as empty.
    const TSettings stored = files.ReadBack();
    EXPECT_EQ(stored.DefaultTicketFieldsValue.KKMId, 48213u);
    EXPECT_EQ(stored.DefaultTicketFieldsValue.OperationType, 2);
    EXPECT_EQ(stored.DefaultTicketFieldsValue.TaxationType, 1);
    EXPECT_EQ(stored.DefaultTicketFieldsValue.TaxationRate, 0);
    EXPECT_EQ(stored.DefaultTicketFieldsValue.SectionCode, "Секция 7");
    EXPECT_EQ(stored.PinCode, "");

    // The reply copy is rewritten with CR LF and two-space indents, and as JSON it must equal the
    // reply received.
    QFile copy(ReplyCopyPath());
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    const QByteArray text = copy.readAll();
    EXPECT_TRUE(text.startsWith("{\r\n  \"response_code\": 0,\r\n  \"response_data\": {\r\n    "))
        << text.left(80).toStdString();
    EXPECT_EQ(json::Parse(text.toStdString()), json::Parse(RegisteredReply(200)));

    // Closing the viewer resets the page: no positions, change back to zero, and the taxation
    // choice taken from the defaults just stored. The send button is disabled because the empty
    // ticket is not ready.
    viewer->close();
    ASSERT_TRUE(test::WaitUntil([&] { return Positions() == 0; }, 2000));
    EXPECT_EQ(LabelText("lbTicketChange"), QStringLiteral("0.00 ₸"));
    EXPECT_EQ(W<QComboBox>("cbTaxationType")->currentText(), QStringLiteral("НДС 0%"))
        << "the defaults just stored";
    EXPECT_FALSE(W<QPushButton>("btnBuildTicket")->isEnabled());
}

struct FailureCase {
    const char* name;
    int status;
    const char* body;
    const char* title;
    const char* text;
};

class TicketFailure : public TicketSubmission, public ::testing::WithParamInterface<FailureCase> {};

// Every failure keeps the single composed position, leaves the send button enabled and the stored
// cash box at its earlier 48377, and writes no reply copy.
TEST_P(TicketFailure, keepsTheTicketAndWritesNothing) {
    const FailureCase& c = GetParam();
    // A reply that is not the core's is checked against the cash box as a lost one, quickly.
    TLostReplyTiming quick;
    // A budget of 600 ms with three 100 ms pauses keeps the lost-reply check short for the replies
    // that are not the core's.
    quick.afterBudgetMs = 600;
    quick.afterPausesMs[0] = quick.afterPausesMs[1] = quick.afterPausesMs[2] = 100;
    window->caller()->SetLostReplyTiming(quick);
    server.Script("/TradeOperation", ScriptedReply{c.status, c.body});
    ComposeReadyTicket();
    ASSERT_TRUE(SendTicket());
    const auto shown = test::DialogOf(window.get());
    EXPECT_TRUE(shown.visible);
    EXPECT_EQ(shown.title, QString::fromUtf8(c.title));
    EXPECT_EQ(shown.text, QString::fromUtf8(c.text));
    EXPECT_EQ(Viewer(), nullptr);
    EXPECT_EQ(Positions(), 1);
    EXPECT_TRUE(W<QPushButton>("btnBuildTicket")->isEnabled()) << "it can be sent again";
    EXPECT_EQ(files.ReadBack().DefaultTicketFieldsValue.KKMId, 48377u);
    EXPECT_FALSE(QFile::exists(ReplyCopyPath()));
}

// A JSON envelope shows the message for its response code whatever the HTTP status. HTML bodies on
// 200 or 502 count as a lost connection and end with the X-report advice. A 404 with plain text is
// reported as a reply that could not be read.
INSTANTIATE_TEST_SUITE_P(
    Table, TicketFailure,
    ::testing::Values(
        FailureCase{"coreErrorOn200", 200, R"({"response_code":5})", "Ошибка",
                    "Введен неправильный ПИН-код. Проверьте и введите правильный ПИН"},
        FailureCase{"anyOtherStatusIsACoreError", 404, R"({"response_code":403})", "Ошибка",
                    "Введен неправильный ПИН-код. Проверьте и введите правильный ПИН."},
        FailureCase{"badGatewayWithAnEnvelope", 502, R"({"response_code":57})", "Ошибка",
                    "Оплаченная сумма меньше итоговой. Проверьте и скорректируйте оплату"},
        // Not the core's answer (a proxy's page): the cash box shows nothing new.
        FailureCase{"replyThatIsNotJson", 200, "<html>busy</html>", "Связь с сервером прервалась",
                    "Чек не найден — проверьте X-отчёт перед повторной отправкой."},
        FailureCase{"gatewayErrorPage", 502, "<html>Bad Gateway</html>",
                    "Связь с сервером прервалась",
                    "Чек не найден — проверьте X-отчёт перед повторной отправкой."},
        FailureCase{"statusWithoutEnvelope", 404, "Not Found", "Ошибка",
                    "Сервер вернул ответ, который не удалось прочитать"}),
    [](const auto& info) { return info.param.name; });

TEST_F(TicketSubmission, noConnectionKeepsTheTicket) {
    ComposeReadyTicket();
    {
        // The server is destroyed at the end of the block, so settings point at a port with
        // nothing listening and the send fails with a connection error.
        test::ScriptedServer gone;
        settings->Port = gone.Port();
    }
    ASSERT_TRUE(SendTicket());
    EXPECT_EQ(test::DialogOf(window.get()).title, QStringLiteral("Ошибка соединения"));
    EXPECT_EQ(Positions(), 1);
    EXPECT_FALSE(QFile::exists(ReplyCopyPath()));
}

// Registered, but the receipt cannot be drawn: the user is told the ticket is registered.
TEST_F(TicketSubmission, receiptThatCannotBeRenderedIsReported) {
    // Registration succeeds but the document folder lies under /proc, where nothing can be
    // created, so the receipt cannot be drawn. The dialog must still say the ticket is registered,
    // and the defaults must still be stored with 48213.
    server.Script("/TradeOperation", ScriptedReply{200, RegisteredReply(0)});
    SetDocumentFolder("/proc/no-such-folder/tmp/");
    ComposeReadyTicket();
    ASSERT_TRUE(SendTicket());
    const auto shown = test::DialogOf(window.get());
    EXPECT_EQ(shown.title, QStringLiteral("Ошибка"));
    EXPECT_TRUE(shown.text.startsWith(QStringLiteral("Чек зарегистрирован")))
        << shown.text.toStdString();
    EXPECT_EQ(Viewer(), nullptr);
    EXPECT_EQ(Positions(), 1);
    EXPECT_EQ(files.ReadBack().DefaultTicketFieldsValue.KKMId, 48213u);
}

TEST_F(TicketSubmission, replyCopyGoesBesideTheSettingsWhenTheCurrentFolderIsGone) {
    server.Script("/TradeOperation", ScriptedReply{200, RegisteredReply(0)});
    ComposeReadyTicket();
    // Even root cannot create a file in a folder that no longer exists.
    QDir gone(workDir.filePath(QStringLiteral("gone")));
    ASSERT_TRUE(gone.mkpath(QStringLiteral(".")));
    QDir::setCurrent(gone.path());
    ASSERT_TRUE(gone.removeRecursively());
    ASSERT_TRUE(SendTicket());
    EXPECT_NE(Viewer(), nullptr) << "the receipt is shown all the same";
    EXPECT_TRUE(
        QFile::exists(files.dir.filePath(QString::fromLatin1(TTicketPage::kReplyCopyName))));
    // Puts the working folder back for the tests that follow.
    QDir::setCurrent(workDir.path());
}

// One receipt per click: a second click, even after the overlay was dismissed, sends nothing,
// and what is stored is the ticket that was sent, whatever the page shows meanwhile.
TEST_F(TicketSubmission, oneTicketAtATimeAndTheSentChoicesCount) {
    // The reply is held back 700 ms so the second click, the dismissed overlay and the third click
    // all happen while the first send is still open.
    server.Script("/TradeOperation", ScriptedReply{200, RegisteredReply(0), "application/json",
                                                   std::chrono::milliseconds(700)});
    ComposeReadyTicket();
    test::ChooseRate(W<QComboBox>("cbTaxationType"), 12);
    const int before = finishedCalls;
    test::Click(W<QPushButton>("btnBuildTicket"));
    test::Click(W<QPushButton>("btnBuildTicket"));
    window->waitLayout()->Hide();
    ASSERT_TRUE(test::WaitUntil([&] { return !window->waitLayout()->IsVisible(); }, 2000));
    test::Click(W<QPushButton>("btnBuildTicket"));
    // These choices change after the send and before the reply: the stored defaults must still be
    // operation 2 and rate 12 (taxation type 2), the values sent.
    W<QComboBox>("cbOperationType")->setCurrentIndex(0);
    test::ChooseRate(W<QComboBox>("cbTaxationType"), vat::kNone);
    W<QComboBox>("cbTicketCashBoxList")->setCurrentIndex(-1);
    ASSERT_TRUE(test::WaitUntil([&] { return finishedCalls > before; }));
    QTest::qWait(100);
    EXPECT_EQ(TradeRequests(), 1);
    EXPECT_NE(Viewer(), nullptr);
    const TSettings stored = files.ReadBack();
    EXPECT_EQ(stored.DefaultTicketFieldsValue.KKMId, 48213u);
    EXPECT_EQ(stored.DefaultTicketFieldsValue.OperationType, 2);
    EXPECT_EQ(stored.DefaultTicketFieldsValue.TaxationType, 2);
    EXPECT_EQ(stored.DefaultTicketFieldsValue.TaxationRate, 12);
}

// The buyer's IIN/BIN goes onto a fiscal receipt: a number that cannot be one is marked with the
// reason and the ticket stays unsent; an empty field is allowed, and so is a valid number.
TEST_F(TicketSubmission, aWrongBuyersNumberIsMarkedAndNotSent) {
    // Every valid number gets the refusal with code 5, so a send leaves a dialog that the loop
    // dismisses.
    server.Script("/TradeOperation", ScriptedReply{200, R"({"response_code":5})"});
    ComposeReadyTicket();
    auto* field = W<QLineEdit>("edTicketBuyerIIN");
    auto* reason = W<QLabel>("lbTicketBuyerIINError");
    const struct {
        const char* number;
        const char* reason;  // nullptr: sent
    } cases[] = {
        {"850101300123", "Неверный ИИН/БИН: контрольная цифра не совпадает. Проверьте номер."},
        {"85010130", "ИИН/БИН состоит из 12 цифр."},
        {"850101300603", nullptr},
        {"", nullptr},
    };
    // The field is cleared before each number. A rejected number must send nothing within 50 ms,
    // show its reason, mark the field with the error style and take focus. An empty field is sent
    // as "", and a number with a matching check digit is sent as typed.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        field->clear();
        Type("edTicketBuyerIIN", QString::fromLatin1(c.number));
        const int before = TradeRequests();
        if (c.reason != nullptr) {
            test::Click(W<QPushButton>("btnBuildTicket"));
            QTest::qWait(50);
            EXPECT_EQ(TradeRequests(), before);
            EXPECT_TRUE(reason->isVisible());
            EXPECT_EQ(reason->text(), QString::fromUtf8(c.reason));
            EXPECT_EQ(StyleNameOf(field), QStringLiteral("FieldErrorStyle"));
            EXPECT_EQ(window->focusWidget(), field);
            EXPECT_EQ(Positions(), 1);
        } else {
            ASSERT_TRUE(SendTicket());
            EXPECT_EQ(TradeRequests(), before + 1);
            EXPECT_FALSE(reason->isVisible());
            EXPECT_TRUE(StyleNameOf(field).isEmpty());
            EXPECT_EQ(SentBody()["customer_iin_or_bin"], c.number);
            test::PressDialogButton(window.get(), 0);  // the core's refusal, scripted
        }
    }
}

}  // namespace
}  // namespace tellary
