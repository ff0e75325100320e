// The command call against a real loopback server: request conventions, the dialogs each reply
// leads to, exclusive calls, a dismissed overlay and a window closed before the reply.

#include "ui/command_call.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <QThreadPool>
#include <QWidget>
#include <memory>
#include <optional>

#include "core/json.h"
#include "core/settings.h"
#include "records/kkm_operator.h"
#include "support/scripted_server.h"
#include "ui/wait_layout.h"
#include "ui_test_support.h"

namespace tellary {
namespace {

using test::DialogOf;
using test::ScriptedReply;
using test::ScriptedServer;

// Tests a TCommandCaller against a ScriptedServer on loopback, each test on a fresh shown window
// with a TWaitLayout laid over it. SetUp points the settings at the server's port and sets the
// PIN, so each call reaches the server unless a test changes the settings or the request's url. A
// test scripts a reply per path, starts a call, and waits for callFinished. It then checks the
// last request the server saw, the dialog DialogOf finds on the window, the overlay's visibility
// and which of the TCallOptions callbacks ran. Members are declared server first, then files, so
// that settings, built from files.path(), has its file before it is constructed.
class CommandCallTest : public ::testing::Test {
protected:
    void SetUp() override {
        settings.Host = "127.0.0.1";
        settings.Port = server.Port();
        settings.PinCode = "1234";
        window = std::make_unique<QWidget>();
        window->resize(800, 600);
        window->show();
        // The ASSERT ends the test here if the window never becomes exposed, before the overlay
        // and the caller are built on it.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        overlay = new TWaitLayout(window.get());
        // Tests change settings after this line (Port, AuthorizationToken) and expect the change
        // in the request that follows, so the caller must see this same settings object at request
        // time.
        caller = new TCommandCaller(window.get(), overlay, settings);
    }

    // Starts the call and waits for its continuation.
    bool Run(TCommandRequest request, TCallOptions options = {}) {
        // The spy is attached before Start so that no emission of callFinished is missed, even one
        // that comes before WaitUntil begins polling.
        QSignalSpy finished(caller, &TCommandCaller::callFinished);
        // Start returns false when the call is refused, for example while an exclusive call with
        // the same key is out; Run then reports false without waiting.
        if (!caller->Start(window.get(), std::move(request), std::move(options))) return false;
        // WaitUntil returns false if no finish arrives within its default timeout, and callers
        // ASSERT on the result.
        return test::WaitUntil([&] { return finished.count() > 0; });
    }

    // Reads the JSON body of the most recent request, which the tests use to check the body's
    // fields, such as whether pin is present.
    json::Json LastBody() { return json::Parse(server.LastRequest().body); }

    ScriptedServer server;
    test::TempSettings files;
    TSettings settings{files.path()};
    // The window is held by unique_ptr so that a test can destroy it while a call is still out.
    std::unique_ptr<QWidget> window;
    TWaitLayout* overlay = nullptr;
    TCommandCaller* caller = nullptr;
};

// Each row scripts one /GetKKMList reply: the status and body, whether onSuccess or onFailure is
// expected, and the dialog the reply should show.
struct ReplyCase {
    const char* name;
    int status;
    const char* body;
    bool success;
    const char* title;  // nullptr: no dialog
    const char* text;
};

class CommandReplyTest : public CommandCallTest, public ::testing::WithParamInterface<ReplyCase> {};

TEST_P(CommandReplyTest, showsTheDialogOfTheReply) {
    const ReplyCase& c = GetParam();
    server.Script("/GetKKMList", ScriptedReply{c.status, c.body});
    bool succeeded = false;
    // optional tells "onFailure never ran" apart from every TReplyKind it could pass.
    std::optional<TReplyKind> failed;
    TCallOptions options;
    options.onSuccess = [&] { succeeded = true; };
    options.onFailure = [&](TReplyKind kind) { failed = kind; };
    ASSERT_TRUE(Run(caller->Request("GetKKMList"), options));

    EXPECT_EQ(succeeded, c.success);
    // Exactly one callback is expected per row: success rows leave failed empty, and failure rows
    // leave succeeded false.
    EXPECT_EQ(failed.has_value(), !c.success);
    const auto shown = DialogOf(window.get());
    EXPECT_EQ(shown.visible, c.title != nullptr);
    if (c.title != nullptr) {
        EXPECT_EQ(shown.title, QString::fromUtf8(c.title));
        EXPECT_EQ(shown.text, QString::fromUtf8(c.text));
    }
    // The overlay is given up to 2000 ms to hide after the continuation, rather than being checked
    // at once.
    ASSERT_TRUE(test::WaitUntil([&] { return !overlay->IsVisible(); }, 2000));
}

// A response_code of 0, or no code at all, is success, and any other code fails even on status
// 200. The wrong-PIN texts for 200 and 403 differ only in the final period, so each path carries
// its own message. 404 and 502 fail without a dialog, and a body that is not JSON gives the
// unreadable dialog on both 200 and 501.
INSTANTIATE_TEST_SUITE_P(
    Table, CommandReplyTest,
    ::testing::Values(
        ReplyCase{"success", 200, R"({"response_code":0,"response_data":[]})", true, nullptr, ""},
        ReplyCase{"successWithoutCode", 200, R"({"response_data":[]})", true, nullptr, ""},
        ReplyCase{"illFormedUtf8IsDecoded", 200,
                  "{\"response_code\":0,\"response_data\":[\"\xC3(\"]}", true, nullptr, ""},
        ReplyCase{"wrongPinOn200", 200, R"({"response_code":5})", false, "Ошибка",
                  "Введен неправильный ПИН-код. Проверьте и введите правильный ПИН"},
        ReplyCase{"wrongPinOn403", 403, R"({"response_code":403})", false, "Ошибка",
                  "Введен неправильный ПИН-код. Проверьте и введите правильный ПИН."},
        ReplyCase{"unknownCode", 200, R"({"response_code":999})", false, "Ошибка", ""},
        ReplyCase{"serverError", 500, R"({"response_code":19})", false, "Ошибка",
                  "Произошла ошибка базы данных. Попробуйте повторить попытку или обратитесь в "
                  "поддержку"},
        ReplyCase{"notFoundShowsNothing", 404, R"({"response_code":3})", false, nullptr, ""},
        ReplyCase{"badGatewayShowsNothing", 502, "bad gateway", false, nullptr, ""},
        ReplyCase{"notJsonOn200", 200, "<html>", false, "Ошибка",
                  "Сервер вернул ответ, который не удалось прочитать"},
        ReplyCase{"notJsonOn501", 501, "Not Implemented", false, "Ошибка",
                  "Сервер вернул ответ, который не удалось прочитать"}),
    [](const ::testing::TestParamInfo<ReplyCase>& info) { return info.param.name; });

TEST_F(CommandCallTest, coreNotRunningShowsTheConnectionDialog) {
    {
        // A server built and destroyed inside this block leaves behind a port that was just bound
        // and is now closed. Connecting to it fails, so no reply is read at all.
        ScriptedServer gone;
        settings.Port = gone.Port();
    }  // its port is closed now
    bool succeeded = false;
    TCallOptions options;
    options.onSuccess = [&] { succeeded = true; };
    // Run still returns true: the call finishes, only with the connection failure.
    ASSERT_TRUE(Run(caller->Request("GetKKMList"), options));
    const auto shown = DialogOf(window.get());
    EXPECT_EQ(shown.title, QStringLiteral("Ошибка соединения"));
    EXPECT_EQ(shown.text, QStringLiteral("Не удается установить соединение с сервером"));
    EXPECT_FALSE(succeeded);
}

TEST_F(CommandCallTest, requestFollowsTheConventions) {
    // The token is set before Request builds the request, and it shows up as a Bearer header.
    settings.AuthorizationToken = "t0ken";
    TCommandRequest request = caller->Request("SaveKKM");
    // The body carries its own pin so the test can show that the settings' PinCode replaces it,
    // while other fields such as id pass through.
    request.body = R"({"id":7,"pin":"old"})";
    ASSERT_TRUE(Run(request));
    const auto sent = server.LastRequest();
    EXPECT_EQ(sent.method, "POST");
    EXPECT_EQ(sent.path, "/SaveKKM");
    EXPECT_EQ(sent.Header("Authorization"), "Bearer t0ken");
    const json::Json body = LastBody();
    EXPECT_EQ(body["id"], 7);
    EXPECT_EQ(body["pin"], "1234") << "the settings' PIN overrides the body's";
}

TEST_F(CommandCallTest, catalogueExceptionsForPinAndHeader) {
    struct Case {
        const char* command;
        bool pin;
        bool header;
    };
    // Some commands are sent with no pin or no Authorization header. GetVersionInfo gets neither,
    // ZXReport and MoneyPlacement get only the header, and GetOperatorList gets both.
    for (const Case& c :
         {Case{"GetVersionInfo", false, false}, Case{"ZXReport", false, true},
          Case{"MoneyPlacement", false, true}, Case{"GetOperatorList", true, true}}) {
        SCOPED_TRACE(c.command);
        // Each iteration waits for its own call, so LastRequest belongs to this command.
        ASSERT_TRUE(Run(caller->Request(c.command)));
        const auto sent = server.LastRequest();
        EXPECT_EQ(sent.path, std::string("/") + c.command);
        EXPECT_EQ(sent.Header("Authorization").has_value(), c.header);
        EXPECT_EQ(json::Find(LastBody(), "pin") != nullptr, c.pin);
    }
}

TEST_F(CommandCallTest, ownUrlReplacesTheSettingsBase) {
    TCommandRequest request = caller->Request("DeleteKKM");
    // An absolute url replaces the base built from Host, Port and scheme; the command's path is
    // appended to the server's Url().
    request.url = server.Url() + "DeleteKKM";
    // Nothing listens on port 1 here, so a request that reaches the scripted server proves the
    // request's own url was used.
    settings.Port = 1;  // the settings' base would fail
    ASSERT_TRUE(Run(request));
    EXPECT_EQ(server.LastRequest().path, "/DeleteKKM");
}

TEST_F(CommandCallTest, exclusiveCallCannotStartTwiceWhileItRuns) {
    // The 400 ms delay keeps the first call out while the second Start is tried.
    server.Script("/TradeOperation",
                  ScriptedReply{200, R"({"response_code":0})", "application/json",
                                std::chrono::milliseconds(400)});
    TCallOptions options;
    options.exclusive = QStringLiteral("ticket");
    QSignalSpy finished(caller, &TCommandCaller::callFinished);
    ASSERT_TRUE(caller->Start(window.get(), caller->Request("TradeOperation"), options));
    // With the overlay hidden, the refusal comes from the exclusive key "ticket" and not from the
    // overlay blocking input.
    overlay->Hide();  // the user dismissed the overlay and clicks again
    EXPECT_FALSE(caller->Start(window.get(), caller->Request("TradeOperation"), options));
    EXPECT_TRUE(caller->IsRunning(QStringLiteral("ticket")));
    ASSERT_TRUE(test::WaitUntil([&] { return finished.count() == 1; }));
    // The refused Start sent nothing: the server saw one request.
    EXPECT_EQ(server.RequestCount(), 1u);
    EXPECT_FALSE(caller->IsRunning(QStringLiteral("ticket")));
    EXPECT_TRUE(Run(caller->Request("TradeOperation"), options)) << "free again once it ended";
}

TEST_F(CommandCallTest, backdropClickHidesOverlayAndContinuationStillRuns) {
    server.Script("/GetKKMList", ScriptedReply{200, R"({"response_code":0})", "application/json",
                                               std::chrono::milliseconds(600)});
    bool succeeded = false;
    TCallOptions options;
    options.onSuccess = [&] { succeeded = true; };
    QSignalSpy finished(caller, &TCommandCaller::callFinished);
    ASSERT_TRUE(caller->Start(window.get(), caller->Request("GetKKMList"), options));
    EXPECT_TRUE(overlay->IsVisible());
    // The click lands at (5, 5) on the backdrop child named WaitLayoutRect. Hiding the overlay
    // this way does not cancel the call.
    QTest::mouseClick(overlay->findChild<QWidget*>(QStringLiteral("WaitLayoutRect")),
                      Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    ASSERT_TRUE(test::WaitUntil([&] { return !overlay->IsVisible(); }, 2000));
    // The overlay must hide within the 600 ms the reply is held back, or the finish would already
    // be counted.
    EXPECT_EQ(finished.count(), 0) << "the reply is still on its way";
    ASSERT_TRUE(test::WaitUntil([&] { return finished.count() == 1; }));
    EXPECT_TRUE(succeeded);
}

TEST_F(CommandCallTest, windowClosedBeforeTheReplyHearsNothing) {
    server.Script("/GetKKMList", ScriptedReply{200, R"({"response_code":0})", "application/json",
                                               std::chrono::milliseconds(300)});
    bool succeeded = false;
    TCallOptions options;
    options.onSuccess = [&] { succeeded = true; };
    ASSERT_TRUE(caller->Start(window.get(), caller->Request("GetKKMList"), options));
    // Destroying the window while the reply is held back for 300 ms drops the continuation, but
    // not the sending.
    window.reset();
    // The sender has ended (and queued its continuation), the queue has been delivered: had
    // the continuation been kept, it would have run by now.
    ASSERT_TRUE(CommandCallPool()->waitForDone(10000));
    QCoreApplication::sendPostedEvents();
    // The request still went out: closing the window only stops the result from being heard.
    EXPECT_EQ(server.RequestCount(), 1u);
    EXPECT_FALSE(succeeded);
}

TEST_F(CommandCallTest, replyThatDoesNotFitItsRecordShowsUnreadableDialog) {
    server.Script("/GetOperatorList",
                  ScriptedReply{200, R"({"response_code":0,"response_data":[{"id":"x"}]})"});
    std::optional<TReplyKind> failed;
    TCallOptions options;
    // Read pairs a reader that builds a value from the reply with a consumer that receives it by
    // reference. As the next test shows, the reader runs on a pool thread and the consumer on the
    // application thread.
    options.Read(
        [](const TCommandReply& reply) {
            int id = 0;
            json::Get(reply.data.front(), "id", id,
                      "response_data[0]");  // throws: text, not a number
            return id;
        },
        [&](int&) { ADD_FAILURE() << "a reply that does not fit reached the page"; });
    // A reader that throws turns into a failure of kind Unreadable and shows the same dialog as a
    // body that is not JSON; the consumer never runs.
    options.onFailure = [&](TReplyKind kind) { failed = kind; };
    ASSERT_TRUE(Run(caller->Request("GetOperatorList"), options));
    EXPECT_EQ(failed, TReplyKind::Unreadable);
    EXPECT_EQ(DialogOf(window.get()).text,
              QStringLiteral("Сервер вернул ответ, который не удалось прочитать"));
}

TEST_F(CommandCallTest, readerRunsOnTheWorkerAndTheWindowGetsItsRecords) {
    server.Script(
        "/GetOperatorList",
        ScriptedReply{200, R"({"response_code":0,"response_data":[{"id":7,"name":"А"}]})"});
    QThread* readOn = nullptr;
    QThread* usedOn = nullptr;
    std::vector<TKKMOperator> received;
    TCallOptions options;
    options.Read(
        [&](const TCommandReply& reply) {
            // Records the thread the reader ran on, which must be a thread of the command call
            // pool and not the application's.
            readOn = QThread::currentThread();
            std::vector<TKKMOperator> operators;
            for (const json::Json& element : reply.data)
                operators.push_back(TKKMOperator::FromJSON(element));
            return operators;
        },
        [&](std::vector<TKKMOperator>& operators) {
            usedOn = QThread::currentThread();
            // The records are moved out of the reference, so the consumer takes them without a
            // copy.
            received = std::move(operators);
        });
    ASSERT_TRUE(Run(caller->Request("GetOperatorList"), options));
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].id, 7);
    // A non-null readOn shows the reader ran at all before its thread is compared.
    EXPECT_NE(readOn, nullptr);
    EXPECT_NE(readOn, QCoreApplication::instance()->thread()) << "read on the window's thread";
    EXPECT_EQ(usedOn, QCoreApplication::instance()->thread());
}

TEST_F(CommandCallTest, contextGoneBeforeTheReplyHearsNothingNotEvenAFailure) {
    server.Script("/GetKKMList", ScriptedReply{500, R"({"response_code":19})", "application/json",
                                               std::chrono::milliseconds(300)});
    // The context passed to Start is a plain object, separate from the window. Its lifetime alone
    // decides whether any callback runs.
    auto page = std::make_unique<QObject>();
    bool heard = false;
    TCallOptions options;
    options.Read([&](const TCommandReply&) { return 0; }, [&](int&) { heard = true; });
    // The scripted reply is a 500, so onFailure would run if the context were still alive.
    options.onFailure = [&](TReplyKind) { heard = true; };
    QSignalSpy finished(caller, &TCommandCaller::callFinished);
    ASSERT_TRUE(caller->Start(page.get(), caller->Request("GetKKMList"), options));
    page.reset();  // the page closes while the call is out; the window stays
    // callFinished is still emitted when nobody is left to hear the result, so Run-style waits do
    // not hang.
    ASSERT_TRUE(test::WaitUntil([&] { return finished.count() == 1; }));
    EXPECT_FALSE(heard);
    EXPECT_FALSE(DialogOf(window.get()).visible) << "nobody is left to read the error";
    // The overlay still hides even though no callback or dialog followed.
    EXPECT_TRUE(test::WaitUntil([&] { return !overlay->IsVisible(); }, 2000));
}

}  // namespace
}  // namespace tellary
