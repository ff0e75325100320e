// The connection page and the About page against a real loopback server: the fields and the
// settings file, the sign-in check with its failures, and the versions.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>
#include <QThreadPool>

#include "app/window_pages.h"
#include "core/json.h"
#include "core/settings.h"
#include "support/scripted_server.h"
#include "ui/command_call.h"
#include "ui/main_window.h"
#include "ui/nav_bar.h"
#include "ui/wait_layout.h"
#include "ui_test_support.h"

namespace tellary {
namespace {

using test::DialogOf;
using test::ScriptedReply;
using test::ScriptedServer;

// Tests TfmMain's connection and About pages against a ScriptedServer, using a settings file that
// TempSettings writes with the server's port. Tests type into the fields with QTest, so each
// keystroke passes through the field's rules and the save-on-edit handlers. Check presses the
// connect button, which sends GetOperatorList, then waits for the caller's callFinished. Results
// are read from the dialog, the nav bar's entry ids, the operator labels, settings.PinCode and the
// file on disk. kAdmin and the two constants after it are canned GetOperatorList bodies. When the
// list has several operators, the labels show the first one.
constexpr const char* kAdmin =
    R"({"response_code":0,"response_data":[{"id":1,"name":"Айгуль Сапарова","access_pin":"4321","role":1},)"
    R"({"id":2,"name":"Ерлан","role":3}]})";
constexpr const char* kSeniorCashier =
    R"({"response_code":0,"response_data":[{"id":5,"name":"Дана","role":2}]})";
constexpr const char* kCashier =
    R"({"response_code":0,"response_data":[{"id":2,"name":"Ерлан Муканов","role":3}]})";

// Collects each nav item's "tag" property in order, giving the entry ids that the tests compare.
// An item without a tag would give 0 from toInt.
std::vector<int> Shown(const TNavList* list) {
    std::vector<int> ids;
    for (const QWidget* item : list->items()) ids.push_back(item->property("tag").toInt());
    return ids;
}

class ConnectionPageTest : public ::testing::Test {
protected:
    // Writes the settings file with the scripted server's port before any window opens. Tests that
    // need a closed port or another scheme write the file again before Open.
    void SetUp() override { files.Write(server.Port()); }

    void Open() {
        TPageRegistry pages = WindowPages();
        // The connection page's own calls are under test: no page a role lands on reads after
        // the sign-in (the landing itself is the window's, tested with the registry).
        for (TPageEntry& entry : pages.entries) entry.openedAfterSignIn = {};
        // The window takes the registry with every openedAfterSignIn cleared, so the only calls
        // made are the ones these tests trigger.
        window = std::make_unique<TfmMain>(settings, std::move(pages));
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }
    // findChild returns nullptr when no child has that object name, so a wrong name shows up as a
    // crash at the call site.
    template <typename T = QWidget>
    T* find(const char* name) {
        return window->findChild<T*>(QString::fromUtf8(name));
    }
    // Clearing and then typing key by key lets the field filter input, as "90a1" becoming "901"
    // shows.
    void Type(const char* field, const QString& text) {
        auto* edit = find<QLineEdit>(field);
        edit->clear();
        QTest::keyClicks(edit, text);
    }
    // Types the PIN, presses "Подключиться" and waits for the reply to be handled.
    void Check(const QString& pin) {
        Type("edAccessPin", pin);
        QSignalSpy finished(window->caller(), &TCommandCaller::callFinished);
        auto* button = find<QPushButton>("btnCheckConnectionToTellary");
        // A click on a disabled button sends nothing, and the wait below would only time out;
        // asserting first makes the cause plain.
        ASSERT_TRUE(button->isEnabled());
        test::Click(button);
        // Exactly one finish is expected per check.
        ASSERT_TRUE(test::WaitUntil([&] { return finished.count() == 1; }));
    }
    // Scripts an immediate reply with the server's default content type and no delay.
    void Answer(const std::string& path, int status, const std::string& body) {
        server.Script(path, ScriptedReply{status, body});
    }

    // Members are destroyed in reverse order, so the window goes before settings. The window
    // writes into settings, as the PinCode checks after sign-in show.
    ScriptedServer server;
    test::TempSettings files;
    TSettings settings{files.path()};
    std::unique_ptr<TfmMain> window;
};

TEST_F(ConnectionPageTest, freshStartShowsDefaultsAndWaitsForThePin) {
    // The path names a file that does not exist yet, so the page shows the defaults. This test
    // builds the registry unchanged, without Open.
    TSettings fresh(files.dir.filePath(QStringLiteral("new.config")).toStdString());
    window = std::make_unique<TfmMain>(fresh, WindowPages());
    window->show();
    EXPECT_EQ(find<QLineEdit>("edTellaryHost")->text(), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(find<QLineEdit>("edTellaryPort")->text(), QStringLiteral("8080"));
    EXPECT_EQ(find<QComboBox>("cbHTTPScheme")->currentText(), QStringLiteral("http://"));
    EXPECT_TRUE(find<QLineEdit>("edAccessPin")->text().isEmpty());
    auto* button = find<QPushButton>("btnCheckConnectionToTellary");
    // The button stays disabled until the PIN field holds at least one character.
    EXPECT_FALSE(button->isEnabled());
    QTest::keyClicks(find<QLineEdit>("edAccessPin"), QStringLiteral("1"));
    EXPECT_TRUE(button->isEnabled());
    EXPECT_TRUE(QFile::exists(QString::fromStdString(fresh.FileName())))
        << "the first start writes the defaults";
}

// Every edit is written to the file at once, and ReadBack reads the file again from disk.
TEST_F(ConnectionPageTest, editsAreSavedAtOnce) {
    Open();
    Type("edAccessPin", QStringLiteral("1234"));
    Type("edTellaryPort", QString());
    EXPECT_FALSE(find("btnCheckConnectionToTellary")->isEnabled());
    EXPECT_EQ(files.ReadBack().Port, 8080) << "an empty port is saved as 8080";

    // Port 0 disables the button just as an empty port does.
    Type("edTellaryPort", QStringLiteral("0"));
    EXPECT_FALSE(find("btnCheckConnectionToTellary")->isEnabled());
    Type("edTellaryPort", QStringLiteral("90a1"));  // the field takes digits only
    EXPECT_EQ(find<QLineEdit>("edTellaryPort")->text(), QStringLiteral("901"));
    EXPECT_EQ(files.ReadBack().Port, 901);

    // The host is saved trimmed, while the field keeps what was typed.
    Type("edTellaryHost", QStringLiteral("  10.0.0.5 "));
    EXPECT_EQ(files.ReadBack().Host, "10.0.0.5");
    Type("edTellaryHost", QString());
    EXPECT_FALSE(find("btnCheckConnectionToTellary")->isEnabled());

    find<QComboBox>("cbHTTPScheme")->setCurrentText(QStringLiteral("https://"));
    EXPECT_EQ(files.ReadBack().HTTPScheme, "https://");
}

// An empty scheme matches no item in the combo, so nothing is selected (index -1).
TEST_F(ConnectionPageTest, schemeNotOfferedSelectsNothing) {
    files.Write(server.Port(), "127.0.0.1", "");
    Open();
    EXPECT_EQ(find<QComboBox>("cbHTTPScheme")->currentIndex(), -1);
    EXPECT_EQ(files.ReadBack().HTTPScheme, "") << "showing the settings is not an edit";
}

TEST_F(ConnectionPageTest, checkSendsTheTrimmedPinWithTheHeader) {
    Answer("/GetOperatorList", 200, kAdmin);
    Open();
    // The PIN is typed with spaces around it and sent trimmed, as "1234".
    Check(QStringLiteral("  1234 "));
    const auto sent = server.LastRequest();
    EXPECT_EQ(sent.method, "POST");
    EXPECT_EQ(sent.path, "/GetOperatorList");
    EXPECT_EQ(sent.Header("Authorization"), "Bearer kiwa");
    EXPECT_EQ(json::Parse(sent.body)["pin"], "1234");
}

// Each row gives the GetOperatorList body, the upper nav ids expected for the signed-in role, and
// the two operator labels.
struct SignInCase {
    const char* name;
    const char* reply;
    std::vector<int> upper;
    const char* operatorName;
    const char* role;
};

class SignInTest : public ConnectionPageTest, public ::testing::WithParamInterface<SignInCase> {};

TEST_P(SignInTest, roleDecidesTheBar) {
    const SignInCase& c = GetParam();
    Answer("/GetOperatorList", 200, c.reply);
    Open();
    Check(QStringLiteral("4321"));
    const auto shown = DialogOf(window.get());
    EXPECT_EQ(shown.title, QStringLiteral("Соединение установлено"));
    EXPECT_EQ(shown.text, QStringLiteral("Соединение с сервером успешно установлено"));
    // The upper bar depends on the role, while the footer stays 7 to 10 in every row and entry 1
    // is selected after sign-in.
    EXPECT_EQ(Shown(window->navBar()->upper()), c.upper);
    EXPECT_EQ(Shown(window->navBar()->footer()), (std::vector<int>{7, 8, 9, 10}));
    EXPECT_EQ(static_cast<int>(window->navBar()->SelectedId()), 1);
    EXPECT_EQ(find<QLabel>("lbNavBarOperatorName")->text(), QString::fromUtf8(c.operatorName));
    EXPECT_EQ(find<QLabel>("lbNavBarOperatorRole")->text(), QString::fromUtf8(c.role));
    // The PIN is kept in the settings object in memory, while the check below shows it never
    // reaches the file.
    EXPECT_EQ(settings.PinCode, "4321");
    QFile file(QString::fromStdString(settings.FileName()));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Quoted: the port of the scripted server, a number in the same file, may hold these digits.
    EXPECT_FALSE(file.readAll().contains("\"4321\"")) << "the PIN is never written";
}

// An administrator gets ten upper entries. A senior cashier loses 2 and 3, and a cashier keeps
// only 1, 14, 5, 6 and 11. A role with no name here, or no role at all, gets the administrator's
// bar and an empty role label. The empty list still shows the success dialog, but leaves only
// entry 1 and the placeholder labels.
INSTANTIATE_TEST_SUITE_P(
    Roles, SignInTest,
    ::testing::Values(
        SignInCase{"administrator",
                   kAdmin,
                   {1, 14, 2, 3, 4, 5, 6, 11, 12, 13},
                   "Айгуль Сапарова",
                   "Администратор"},
        SignInCase{
            "seniorCashier", kSeniorCashier, {1, 14, 4, 5, 6, 11, 12, 13}, "Дана", "Старший кассир"},
        SignInCase{"cashier", kCashier, {1, 14, 5, 6, 11}, "Ерлан Муканов", "Кассир"},
        // A role a newer core added: the list still reads, the role has no name here and the
        // bar follows the role rules (which hide entries from senior cashiers and cashiers).
        SignInCase{"roleOfANewerCore",
                   R"({"response_code":0,"response_data":[{"id":9,"name":"Аян","role":4},)"
                   R"({"id":1,"name":"Айгуль","role":7}]})",
                   {1, 14, 2, 3, 4, 5, 6, 11, 12, 13},
                   "Аян",
                   ""},
        // An operator without a role counts as an administrator: the core decides what they
        // may do.
        SignInCase{"noRole",
                   R"({"response_code":0,"response_data":[{"id":4,"name":"Аян"}]})",
                   {1, 14, 2, 3, 4, 5, 6, 11, 12, 13},
                   "Аян",
                   ""},
        // A byte that is not UTF-8 in a name costs that letter, not the sign-in.
        SignInCase{"illFormedUtf8InAName",
                   "{\"response_code\":0,\"response_data\":[{\"id\":2,\"name\":"
                   "\"\xD0\x95\xFF\xD1\x80\",\"role\":3}]}",
                   {1, 14, 5, 6, 11},
                   "Е\uFFFDр",
                   "Кассир"},
        SignInCase{"emptyList",
                   R"({"response_code":0,"response_data":[]})",
                   {1},
                   "Оператор не авторизован",
                   "Отсутствует подключение"}),
    [](const ::testing::TestParamInfo<SignInCase>& info) { return info.param.name; });

// Each row scripts a GetOperatorList reply that must not sign anyone in, along with the dialog
// expected for it.
struct FailedCheckCase {
    const char* name;
    int status;
    const char* body;
    const char* title;  // nullptr: no dialog
    const char* text;
};

class FailedCheckTest : public ConnectionPageTest,
                        public ::testing::WithParamInterface<FailedCheckCase> {};

TEST_P(FailedCheckTest, changesNothing) {
    const FailedCheckCase& c = GetParam();
    Answer("/GetOperatorList", c.status, c.body);
    Open();
    Check(QStringLiteral("9999"));
    const auto shown = DialogOf(window.get());
    EXPECT_EQ(shown.visible, c.title != nullptr);
    if (c.title != nullptr) {
        EXPECT_EQ(shown.title, QString::fromUtf8(c.title));
        EXPECT_EQ(shown.text, QString::fromUtf8(c.text));
    }
    // Whatever the failure, no operator is signed in, no PIN is stored and the bar keeps only
    // entry 1.
    EXPECT_EQ(window->signedInOperator().id, 0);
    EXPECT_EQ(settings.PinCode, "");
    EXPECT_EQ(Shown(window->navBar()->upper()), std::vector<int>{1});
}

INSTANTIATE_TEST_SUITE_P(
    Replies, FailedCheckTest,
    ::testing::Values(
        // A 200 that carries an error code is a failure, not a sign-in.
        FailedCheckCase{"wrongPinOn200", 200,
                        R"({"response_code":5,"response_data":[{"id":1,"role":1}]})", "Ошибка",
                        "Введен неправильный ПИН-код. Проверьте и введите правильный ПИН"},
        FailedCheckCase{"wrongPinOn403", 403, R"({"response_code":403})", "Ошибка",
                        "Введен неправильный ПИН-код. Проверьте и введите правильный ПИН."},
        FailedCheckCase{"notFound", 404, "{}", nullptr, ""},
        FailedCheckCase{"notJson", 200, "<html>", "Ошибка",
                        "Сервер вернул ответ, который не удалось прочитать"},
        FailedCheckCase{"operatorNotARecord", 200,
                        R"({"response_code":0,"response_data":[{"id":"one"}]})", "Ошибка",
                        "Сервер вернул ответ, который не удалось прочитать"}),
    [](const ::testing::TestParamInfo<FailedCheckCase>& info) { return info.param.name; });

TEST_F(ConnectionPageTest, unreachableCoreShowsTheConnectionDialog) {
    {
        ScriptedServer gone;
        // The file gets the port of a server that was just destroyed, so the check cannot connect.
        files.Write(gone.Port());
    }
    Open();
    Check(QStringLiteral("1234"));
    const auto shown = DialogOf(window.get());
    EXPECT_EQ(shown.title, QStringLiteral("Ошибка соединения"));
    EXPECT_EQ(shown.text, QStringLiteral("Не удается установить соединение с сервером"));
    // A failed connection stores no PIN.
    EXPECT_EQ(settings.PinCode, "");
}

TEST_F(ConnectionPageTest, laterCheckWithEmptyListKeepsTheOperator) {
    Answer("/GetOperatorList", 200, kAdmin);
    Open();
    Check(QStringLiteral("1234"));
    // Pressing the dialog's first button dismisses the sign-in dialog before the second check.
    test::PressDialogButton(window.get(), 0);
    Answer("/GetOperatorList", 200, R"({"response_code":0,"response_data":[]})");
    // An empty list still stores the new PIN but keeps operator 1 signed in.
    Check(QStringLiteral("5555"));
    EXPECT_EQ(window->signedInOperator().id, 1);
    EXPECT_EQ(settings.PinCode, "5555");
}

TEST_F(ConnectionPageTest, aboutPageBeforeSignInAsksNothing) {
    Open();
    test::Click(find<QPushButton>("lbiNavBar8"));
    // A call starts on the click itself; none did, and none is still out.
    EXPECT_EQ(window->caller()->RunningCount(), 0);
    // Waiting for the pool ensures no sender is still out before counting the server's requests.
    ASSERT_TRUE(CommandCallPool()->waitForDone(10000));
    EXPECT_EQ(window->CurrentPage(), TNavEntryId::About);
    // Before sign-in, the page shows its own version and the placeholder text for the core's
    // version.
    EXPECT_EQ(find<QLabel>("lbTellaryConfigVer")->text(), QStringLiteral("1.0.1"));
    EXPECT_EQ(find<QLabel>("lbTellaryVer")->text(), QStringLiteral("Отсутствует подключение"));
    EXPECT_EQ(server.RequestCount(), 0u);
}

TEST_F(ConnectionPageTest, aboutPageAfterSignInShowsTheCoreVersion) {
    Answer("/GetOperatorList", 200, kAdmin);
    Answer(
        "/GetVersionInfo", 200,
        R"({"response_code":0,"response_data":{"current":{"versionName":"3.2.1","versionCode":7}}})");
    Open();
    Check(QStringLiteral("1234"));
    // The sign-in dialog is dismissed first, and the spy is attached before the nav click so the
    // version call's finish is counted.
    test::PressDialogButton(window.get(), 0);
    QSignalSpy finished(window->caller(), &TCommandCaller::callFinished);
    test::Click(find<QPushButton>("lbiNavBar8"));
    // The page switches on the click, before the version reply arrives.
    EXPECT_EQ(window->CurrentPage(), TNavEntryId::About);
    ASSERT_TRUE(test::WaitUntil([&] { return finished.count() == 1; }));
    EXPECT_EQ(find<QLabel>("lbTellaryVer")->text(), QStringLiteral("3.2.1"));
    const auto sent = server.LastRequest();
    EXPECT_EQ(sent.path, "/GetVersionInfo");
    // GetVersionInfo is sent without the header and without a pin, as the caller's command
    // exceptions require.
    EXPECT_FALSE(sent.Header("Authorization").has_value());
    EXPECT_EQ(json::Find(json::Parse(sent.body), "pin"), nullptr);
}

TEST_F(ConnectionPageTest, overlayCoversTheWindowWhileTheCheckRuns) {
    server.Script("/GetOperatorList",
                  ScriptedReply{200, kAdmin, "application/json", std::chrono::milliseconds(400)});
    Open();
    Type("edAccessPin", QStringLiteral("1234"));
    QSignalSpy finished(window->caller(), &TCommandCaller::callFinished);
    test::Click(find<QPushButton>("btnCheckConnectionToTellary"));
    EXPECT_TRUE(window->waitLayout()->IsVisible());
    // A second press while the check runs (the overlay dismissed) sends nothing more.
    test::Click(find<QWidget>("WaitLayoutRect"));
    ASSERT_TRUE(test::WaitUntil([&] { return !window->waitLayout()->IsVisible(); }, 2000));
    test::Click(find<QPushButton>("btnCheckConnectionToTellary"));
    ASSERT_TRUE(test::WaitUntil([&] { return finished.count() == 1; }));
    // The caller is idle and no sender is left: the second press sent nothing.
    EXPECT_EQ(window->caller()->RunningCount(), 0);
    ASSERT_TRUE(CommandCallPool()->waitForDone(10000));
    EXPECT_EQ(server.RequestCount(), 1u);
    // The single reply signed in kAdmin's first operator.
    EXPECT_EQ(window->signedInOperator().id, 1);
}

}  // namespace
}  // namespace tellary
