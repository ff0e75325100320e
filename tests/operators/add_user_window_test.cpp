// The add-operator window: what enables "Добавить", what it sends, how it closes.

#include "operators/add_user_window.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "operators/cash_box_check_list.h"
#include "operators_fixture.h"
#include "ui/main_window.h"
#include "ui/wait_layout.h"

namespace tellary {
namespace {

using test::CashBoxJson;
using test::DialogOf;
using test::Ok;
using test::OperatorJson;

// Fixture for the add-operator window. OpenWindow must run first in each test, because it sets
// addUser, and field and Type search only inside addUser.
class AddUserWindowTest : public test::OperatorsTest {
protected:
    // Opens the page with one operator, then the window from the header's "Добавить", and waits
    // for its cash boxes.
    void OpenWindow(const std::vector<json::Json>& boxes) {
        // Opens the page with a single operator so the list sub-page is on show, and with it the
        // header's add button.
        OpenPage({OperatorJson(1, "Администратор", 1)});
        // The cash box reply is set before the click, since opening the window sends GetKKMList
        // straight away.
        Reply("GetKKMList", Ok(test::List(boxes)));
        test::Click(find<QPushButton>("cbOperatorAddPageHeader"));
        // The window is found as a child of the main window. ASSERT_NE stops the test here if the
        // click opened nothing, so later field lookups never run on null.
        addUser = window->findChild<TfmAddUser*>();
        ASSERT_NE(addUser, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(addUser));
        ASSERT_TRUE(test::WaitUntil([&] { return Count("GetKKMList") == 1; }));
        // Waits until the wait layout is hidden, so the cash box list is filled before any check
        // reads it.
        ASSERT_TRUE(test::WaitUntil([&] { return !addUser->waitLayout()->IsVisible(); }));
    }
    template <typename T = QWidget>
    T* field(const char* name) {
        return findIn<T>(addUser, name);
    }
    void Type(const char* name, const QString& text) {
        auto* edit = field<QLineEdit>(name);
        // Clears the field first so repeated calls replace the text rather than add to what an
        // earlier case typed.
        edit->clear();
        test::TypeText(edit, text);
    }

    TfmAddUser* addUser = nullptr;
};

TEST_F(AddUserWindowTest, opensWithItsFieldsAndTheCashBoxes) {
    OpenWindow(
        {CashBoxJson(3, 103, "Касса 3"), CashBoxJson(5, 105, "Касса 5"), CashBoxJson(7, 107, "")});
    EXPECT_EQ(addUser->windowTitle(), QStringLiteral("Добавить оператора ККМ"));
    EXPECT_EQ(addUser->size(), QSize(480, 600));
    // Either form of modality passes; all that is required is that the window blocks the rest of
    // the application while open.
    EXPECT_TRUE(addUser->isModal() || addUser->windowModality() != Qt::NonModal);
    // Index 0 is the role entry with empty text, and the window starts on it.
    EXPECT_EQ(field<QComboBox>("cbOperatorRole")->currentIndex(), 0);
    EXPECT_EQ(field<QComboBox>("cbOperatorRole")->currentText(), QString());
    EXPECT_EQ(field<QLineEdit>("edOperatorName")->placeholderText(),
              QStringLiteral("Кайратовна И.К."));
    EXPECT_EQ(field<QLineEdit>("edOperatorCode_")->placeholderText(), QStringLiteral("0"));
    EXPECT_EQ(field<QLineEdit>("edOperatorPin")->echoMode(), QLineEdit::Password);
    EXPECT_FALSE(field<QPushButton>("btnSaveOperator")->isEnabled());

    auto* view = field<QListView>("lbxCheckCashBoxForOperatorView");
    EXPECT_EQ(test::Captions(view),
              (QStringList{QStringLiteral("Касса 3"), QStringLiteral("Касса 5"),
                           QStringLiteral("TLYNO1007")}))
        << "a cash box without a name shows its factory number";
    EXPECT_EQ(view->model()->index(0, 0).data(TCashBoxCheckModel::DetailRole).toString(),
              QStringLiteral("ID:103\u00B7РНМ:01003"));
    // Three cash boxes give 66 + 56 × 3 = 234, the same height the settings sub-page expects for
    // three boxes.
    EXPECT_EQ(field("lbxCheckCashBoxForOperator")->height(), 66 + 56 * 3);
}

TEST_F(AddUserWindowTest, addIsEnabledByNameRoleEntryAndPin) {
    OpenWindow({});
    struct Case {
        const char* name;
        int role;
        const char* pin;
        bool enabled;
    };
    // Each row sets all three inputs from scratch, so no case depends on the one before. Role -1
    // clears the combo box selection and on its own disables the button. A name of one space still
    // enables it, so the name is not trimmed before the check.
    const Case cases[] = {
        {"", 0, "", false},       {"Ким", 0, "", false},      {"", 0, "4321", false},
        {"Ким", 0, "4321", true},  // the empty role entry counts as chosen
        {"Ким", 3, "4321", true}, {"Ким", -1, "4321", false}, {" ", 2, "1", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + "/" + std::to_string(c.role) + "/" + c.pin);
        Type("edOperatorName", QString::fromUtf8(c.name));
        field<QComboBox>("cbOperatorRole")->setCurrentIndex(c.role);
        Type("edOperatorPin", QString::fromUtf8(c.pin));
        EXPECT_EQ(field<QPushButton>("btnSaveOperator")->isEnabled(), c.enabled);
    }
}

TEST_F(AddUserWindowTest, addSendsANewOperatorWithTheCheckedCashBoxesAndReloads) {
    OpenWindow({CashBoxJson(3, 103, "Касса 3"), CashBoxJson(5, 105, "Касса 5"),
                CashBoxJson(7, 107, "Касса 7")});
    Type("edOperatorName", QStringLiteral("Новый кассир"));
    Type("edOperatorCode_", QStringLiteral("77"));
    Type("edOperatorPin", QStringLiteral("4321"));
    auto* view = field<QListView>("lbxCheckCashBoxForOperatorView");
    // A click toggles the row's check and moves checked rows above unchecked ones.
    test::ClickRow(view, QStringLiteral("Касса 7"));
    EXPECT_EQ(test::Captions(view).first(), QStringLiteral("Касса 7")) << "checked come first";
    test::ClickRow(view, QStringLiteral("Касса 3"));
    test::ClickRow(view, QStringLiteral("Касса 5"));
    test::ClickRow(view, QStringLiteral("Касса 5"));  // checked, then unchecked again
    EXPECT_EQ(test::Captions(view),
              (QStringList{QStringLiteral("Касса 7"), QStringLiteral("Касса 3"),
                           QStringLiteral("Касса 5")}));

    // The reply is set before the click that sends SaveOperator.
    Reply("SaveOperator", Ok(OperatorJson(12, "Новый кассир", 0, {7, 3})));
    // The spy is attached before the click, so a finish emitted during the click is still counted.
    QSignalSpy finished(addUser, &QDialog::finished);
    test::Click(field<QPushButton>("btnSaveOperator"));
    ASSERT_TRUE(test::WaitUntil([&] { return finished.count() == 1; }));
    EXPECT_EQ(finished.at(0).at(0).toInt(), QDialog::Accepted);
    ASSERT_EQ(Count("SaveOperator"), 1u);
    // For a new operator id stays 0 although 77 was typed. Bindings hold 7 then 3, in the order
    // they were checked. 5 is absent because its second click unchecked it.
    const json::Json expected = {{"id", 0},
                                 {"name", "Новый кассир"},
                                 {"access_pin", "4321"},
                                 {"role", 0},
                                 {"owner_id", 0},
                                 {"email", ""},
                                 {"bindings", {7, 3}},
                                 {"custom_data", nullptr}};
    EXPECT_EQ(Bodies("SaveOperator")[0], expected) << "the typed code is not sent";
    // Two list calls are expected: the one from opening the page and the reload after the window
    // was accepted.
    ASSERT_TRUE(test::WaitUntil([&] { return Count("GetOperatorList") == 2; }))
        << "the list reloads after the window closed";
    EXPECT_TRUE(test::WaitUntil([&] { return window->findChild<TfmAddUser*>() == nullptr; }))
        << "the window is freed";
}

TEST_F(AddUserWindowTest, closingSendsNothingAndDoesNotReload) {
    OpenWindow({CashBoxJson(3, 103, "Касса 3")});
    Type("edOperatorName", QStringLiteral("Ким"));
    Type("edOperatorPin", QStringLiteral("4321"));
    QSignalSpy finished(addUser, &QDialog::finished);
    // close() on the dialog emits finished with Rejected before it returns, so the count is
    // checked without waiting.
    addUser->close();  // the window's close button
    ASSERT_EQ(finished.count(), 1);
    EXPECT_EQ(finished.at(0).at(0).toInt(), QDialog::Rejected);
    // Gives any stray call 200 ms to happen before asserting that none did.
    QTest::qWait(200);
    EXPECT_EQ(Count("SaveOperator"), 0u);
    // The only list call is the one made when the page opened.
    EXPECT_EQ(Count("GetOperatorList"), 1u);
}

TEST_F(AddUserWindowTest, aRefusedOperatorKeepsTheWindowWithItsEntries) {
    OpenWindow({CashBoxJson(3, 103, "Касса 3")});
    Type("edOperatorName", QStringLiteral("Ким"));
    Type("edOperatorPin", QStringLiteral("3333"));
    test::ClickRow(field<QListView>("lbxCheckCashBoxForOperatorView"), QStringLiteral("Касса 3"));
    // A bare response_code without the Ok wrapper makes the save fail.
    Reply("SaveOperator", json::Json{{"response_code", 5}}.dump());
    test::Click(field<QPushButton>("btnSaveOperator"));
    ASSERT_TRUE(test::WaitUntil([&] { return DialogOf(addUser).visible; }));
    EXPECT_EQ(DialogOf(addUser).title, QStringLiteral("Ошибка"));
    EXPECT_FALSE(DialogOf(window.get()).visible) << "the failure belongs to the add window";
    EXPECT_TRUE(addUser->isVisible());
    EXPECT_EQ(field<QLineEdit>("edOperatorName")->text(), QStringLiteral("Ким"));
    // The check survives the failure. Tag 3 is the first value given to CashBoxJson for "Касса 3".
    EXPECT_EQ(addUser->form().cashBoxes->CheckedTags(), std::vector<std::int64_t>{3});
    // No reload follows a refused save.
    EXPECT_EQ(Count("GetOperatorList"), 1u);
}

}  // namespace
}  // namespace tellary
