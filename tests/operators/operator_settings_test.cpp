// The settings sub-page of an operator: how it opens, what it sends back, what it says after.

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <QValidator>

#include "operators/add_user_window.h"
#include "operators/cash_box_check_list.h"
#include "operators_fixture.h"
#include "ui/main_window.h"
#include "ui/sub_page_shell.h"
#include "ui/wait_layout.h"

namespace tellary {
namespace {

using test::CashBoxJson;
using test::DialogOf;
using test::Ok;
using test::OperatorJson;

// Fixture for the settings sub-page. Fields are looked up only inside that sub-page, because the
// add window uses the same object names.
class OperatorSettingsTest : public test::OperatorsTest {
protected:
    QWidget* settingsPage() {
        // Takes the settings page from the operators shell's stacked container at the SubSettings
        // index.
        return window->shell(TNavEntryId::Operators)->container->widget(TSubPageShell::SubSettings);
    }
    template <typename T = QWidget>
    T* field(const char* name) {
        return findIn<T>(settingsPage(), name);
    }
    // From the info sub-page of the operator on show: "Настройки", then its GetKKMList.
    void OpenSettings() {
        test::Click(find<QPushButton>("btnOperatorSettings"));
        // The one call awaited is the GetKKMList that opening the settings sends.
        ASSERT_TRUE(WaitCalls(1));
    }
    // Four cash boxes with ids 1, 3, 5 and 7, each named after its id.
    json::Json FourBoxes() const {
        return test::List({CashBoxJson(1, 101, "Касса 1"), CashBoxJson(3, 103, "Касса 3"),
                           CashBoxJson(5, 105, "Касса 5"), CashBoxJson(7, 107, "Касса 7")});
    }
};

TEST_F(OperatorSettingsTest, opensFilledWithTheOperatorsCashBoxesCheckedAndFirst) {
    // Operator 6 has role 2 and is bound to cash boxes 3 and 7.
    OpenPage({OperatorJson(6, "Дмитрий Ким", 2, {3, 7})});
    ClickEntry(QStringLiteral("Дмитрий Ким"));
    Reply("GetKKMList", Ok(FourBoxes()));
    OpenSettings();
    ASSERT_EQ(SubPage(), TSubPageShell::SubSettings);
    EXPECT_EQ(Title(), QStringLiteral("Настройки"));
    EXPECT_TRUE(find("OperatorSettingsLayout")->isVisible());
    // The info button stays enabled on the settings sub-page.
    EXPECT_TRUE(find("btnOperatorInfo")->isEnabled());
    EXPECT_EQ(field<QLineEdit>("edOperatorName")->text(), QStringLiteral("Дмитрий Ким"));
    EXPECT_TRUE(field<QLineEdit>("edOperatorName")->placeholderText().isEmpty());
    // Role 2 shows as "Старший кассир", the same name the list's detail uses for it.
    EXPECT_EQ(field<QComboBox>("cbOperatorRole")->currentText(), QStringLiteral("Старший кассир"));
    auto* code = field<QLineEdit>("edOperatorCode");
    // The code is the operator's id, 6, and it cannot be edited.
    EXPECT_EQ(code->text(), QStringLiteral("6"));
    EXPECT_TRUE(code->isReadOnly());
    int position = 0;
    QString typed = QStringLiteral("12a");
    // The code field has a validator, and that validator does not accept "12a".
    EXPECT_NE(code->validator()->validate(typed, position), QValidator::Acceptable);
    EXPECT_EQ(field<QLineEdit>("edOperatorPinCode")->text(), QStringLiteral("96"));
    EXPECT_TRUE(field<QPushButton>("btnSaveOperator")->isEnabled());
    EXPECT_EQ(field<QPushButton>("btnSaveOperator")->text(), QStringLiteral("Сохранить"));

    auto* view = field<QListView>("lbxCheckCashBoxForOperatorView");
    // Collects the names of checked rows in view order by reading the check state role.
    const auto checked = [&] {
        QStringList names;
        for (int row = 0; row < view->model()->rowCount(); ++row)
            if (view->model()->index(row, 0).data(Qt::CheckStateRole).toInt() == Qt::Checked)
                names << view->model()->index(row, 0).data().toString();
        return names;
    };
    // Bound boxes 3 and 7 come first, in the order of the bindings.
    EXPECT_EQ(test::Captions(view).mid(0, 2),
              (QStringList{QStringLiteral("Касса 3"), QStringLiteral("Касса 7")}));
    EXPECT_EQ(checked(), (QStringList{QStringLiteral("Касса 3"), QStringLiteral("Касса 7")}));
    test::ClickRow(view, QStringLiteral("Касса 5"));
    // Checking 5 places it after the boxes checked earlier, and the unchecked 1 goes last.
    EXPECT_EQ(test::Captions(view),
              (QStringList{QStringLiteral("Касса 3"), QStringLiteral("Касса 7"),
                           QStringLiteral("Касса 5"), QStringLiteral("Касса 1")}));

    // Searching narrows the view, not the choice; a click there toggles the entry it shows.
    auto* search = field<QLineEdit>("edSearchCashBoxForOperator");
    // 107 is the second value given for "Касса 7", and searching for it finds that box.
    test::TypeText(search, QStringLiteral("107"));
    EXPECT_EQ(test::Captions(view), QStringList{QStringLiteral("Касса 7")});
    test::ClickRow(view, QStringLiteral("Касса 7"));
    search->clear();
    // The click on 7 in the filtered view unchecked it. After clearing the search, 3 and the newly
    // checked 5 remain.
    EXPECT_EQ(checked(), (QStringList{QStringLiteral("Касса 3"), QStringLiteral("Касса 5")}));
}

TEST_F(OperatorSettingsTest, listHeightFollowsTheCashBoxesHoweverOftenItOpens) {
    OpenPage({OperatorJson(6, "Дмитрий Ким", 3, {3})});
    ClickEntry(QStringLiteral("Дмитрий Ким"));
    Reply("GetKKMList",
          Ok(test::List({CashBoxJson(1, 101, "Касса 1"), CashBoxJson(3, 103, "Касса 3"),
                         CashBoxJson(5, 105, "Касса 5")})));
    // Opens the settings three times with one GetKKMList reply set. The list must not grow or
    // change height when reopened.
    for (int opening = 0; opening < 3; ++opening) {
        SCOPED_TRACE(opening);
        OpenSettings();
        ASSERT_EQ(SubPage(), TSubPageShell::SubSettings);
        // 234 = 66 + 56 × 3, the same height the add window expects for three cash boxes.
        EXPECT_EQ(field("lbxCheckCashBoxForOperator")->height(), 234);
        EXPECT_EQ(field<QListView>("lbxCheckCashBoxForOperatorView")->model()->rowCount(), 3);
        // The whole form is reachable: the page scrolls rather than squeezing the list.
        auto* save = field("btnSaveOperator");
        // The save button's bottom edge, mapped into the container, must fall within the
        // container's height.
        EXPECT_GE(
            window->shell(TNavEntryId::Operators)->container->height(),
            save->mapTo(window->shell(TNavEntryId::Operators)->container, QPoint(0, save->height()))
                .y());
        // Going back to the info sub-page lets the next pass open the settings again.
        test::Click(find<QPushButton>("btnNavBarBack"));
        ASSERT_EQ(SubPage(), TSubPageShell::SubInfo);
        EXPECT_EQ(Title(), QStringLiteral("Дмитрий Ким")) << "the name, not the area's";
    }
}

TEST_F(OperatorSettingsTest, aFailedCashBoxListKeepsTheInfoSubPage) {
    OpenPage({OperatorJson(6, "Дмитрий Ким", 3)});
    ClickEntry(QStringLiteral("Дмитрий Ким"));
    // A 500 status with a response code makes the cash box list fail.
    Reply("GetKKMList", json::Json{{"response_code", 3}}.dump(), 500);
    OpenSettings();
    // The error shows on the main window, and the page does not switch to settings.
    EXPECT_EQ(DialogOf(window.get()).title, QStringLiteral("Ошибка"));
    EXPECT_EQ(SubPage(), TSubPageShell::SubInfo);
    EXPECT_EQ(Title(), QStringLiteral("Дмитрий Ким"));
}

TEST_F(OperatorSettingsTest, savingKeepsWhatTheFormDoesNotShowAndReloadsAfterSaved) {
    // The opened record has an owner, an email and custom data that the form has no fields for.
    json::Json opened = OperatorJson(6, "Дмитрий Ким", 3, {3});
    opened["owner_id"] = 42;
    opened["email"] = "kim@example.kz";
    opened["custom_data"] = {{"badge", 17}};
    OpenPage({opened});
    ClickEntry(QStringLiteral("Дмитрий Ким"));
    Reply("GetKKMList", Ok(FourBoxes()));
    OpenSettings();

    auto* name = field<QLineEdit>("edOperatorName");
    name->clear();
    test::TypeText(name, QStringLiteral("Дмитрий Ким-Ли"));
    // Index 2 becomes role 2 in the body.
    field<QComboBox>("cbOperatorRole")->setCurrentIndex(2);
    auto* pin = field<QLineEdit>("edOperatorPinCode");
    pin->clear();
    test::TypeText(pin, QStringLiteral("5511"));
    // Checking 7 next to the bound 3 gives bindings {3, 7}.
    test::ClickRow(field<QListView>("lbxCheckCashBoxForOperatorView"), QStringLiteral("Касса 7"));

    // Both replies are set before saving; the list reply is only needed once the dialog is
    // confirmed.
    Reply("SaveOperator", Ok(opened));
    Reply("GetOperatorList", Ok(test::List({opened})));
    test::Click(field<QPushButton>("btnSaveOperator"));
    // Only the save call is awaited here, because the reload must not have happened yet.
    ASSERT_TRUE(WaitCalls(1));
    ASSERT_EQ(Count("SaveOperator"), 1u);
    const json::Json expected = {{"id", 6},
                                 {"name", "Дмитрий Ким-Ли"},
                                 {"access_pin", "5511"},
                                 {"role", 2},
                                 {"owner_id", 42},
                                 {"email", "kim@example.kz"},
                                 {"bindings", {3, 7}},
                                 {"custom_data", {{"badge", 17}}}};
    // id, owner_id, email and custom_data come from the opened record; name, PIN, role and
    // bindings come from the form.
    EXPECT_EQ(Bodies("SaveOperator")[0], expected);

    const auto shown = DialogOf(window.get());
    EXPECT_EQ(shown.title, QStringLiteral("Сохранено"));
    EXPECT_EQ(shown.text, QStringLiteral("Настройки успешно сохранены"));
    EXPECT_EQ(shown.captions, QStringList{QStringLiteral("ОК")});
    EXPECT_EQ(Count("GetOperatorList"), 1u) << "the reload waits for the dialog";
    // Confirming the dialog starts the reload and returns to the list.
    test::PressDialogButton(window.get(), 0);
    ASSERT_TRUE(WaitCalls(1));
    EXPECT_EQ(Count("GetOperatorList"), 2u);
    EXPECT_EQ(SubPage(), TSubPageShell::SubList);
}

// A newer core's role has no entry here: the operator keeps it unless the user picks a role.
TEST_F(OperatorSettingsTest, anUnknownRoleIsKeptUnlessAnotherIsChosen) {
    // -1 leaves the role combo box without a selection; 3 picks a known role.
    for (const int chosen : {-1, 3}) {
        // Role 7 has no entry, so the combo box opens with no selection.
        OpenPage({OperatorJson(6, "Дмитрий Ким", 7)});
        ClickEntry(QStringLiteral("Дмитрий Ким"));
        Reply("GetKKMList", Ok(FourBoxes()));
        OpenSettings();
        ASSERT_EQ(SubPage(), TSubPageShell::SubSettings);
        EXPECT_EQ(field<QComboBox>("cbOperatorRole")->currentIndex(), -1);
        if (chosen >= 0) field<QComboBox>("cbOperatorRole")->setCurrentIndex(chosen);
        Reply("SaveOperator", Ok(OperatorJson(6, "Дмитрий Ким", 7)));
        // The count keeps growing across passes, so the new call is checked against the count
        // taken before the click.
        const std::size_t before = Count("SaveOperator");
        test::Click(field<QPushButton>("btnSaveOperator"));
        ASSERT_TRUE(WaitCalls(1));
        ASSERT_EQ(Count("SaveOperator"), before + 1);
        // Left untouched, the unknown role 7 is sent back as it was; picking index 3 sends 3.
        EXPECT_EQ(Bodies("SaveOperator").back().at("role"), chosen < 0 ? 7 : chosen) << chosen;
        // The list reply for the reload is set before closing the dialog that starts it.
        Reply("GetOperatorList", Ok(test::List({OperatorJson(6, "Дмитрий Ким", 7)})));
        test::PressDialogButton(window.get(), 0);  // "Сохранено": back to the reloaded list
        ASSERT_TRUE(WaitCalls(1));
    }
}

TEST_F(OperatorSettingsTest, aRefusedSaveKeepsTheSubPageAndItsEntries) {
    OpenPage({OperatorJson(6, "Дмитрий Ким", 3, {3})});
    ClickEntry(QStringLiteral("Дмитрий Ким"));
    Reply("GetKKMList", Ok(FourBoxes()));
    OpenSettings();
    // setText is enough here, because the entry only has to survive the refused save.
    field<QLineEdit>("edOperatorPinCode")->setText(QStringLiteral("1234"));
    // A 400 status with response code 7 refuses the save.
    Reply("SaveOperator", json::Json{{"response_code", 7}}.dump(), 400);
    test::Click(field<QPushButton>("btnSaveOperator"));
    ASSERT_TRUE(WaitCalls(1));
    EXPECT_EQ(DialogOf(window.get()).title, QStringLiteral("Ошибка"));
    test::PressDialogButton(window.get(), 0);
    // After the error is closed, the page stays on settings with the typed PIN, and no reload
    // happens.
    EXPECT_EQ(SubPage(), TSubPageShell::SubSettings);
    EXPECT_EQ(field<QLineEdit>("edOperatorPinCode")->text(), QStringLiteral("1234"));
    EXPECT_EQ(Count("GetOperatorList"), 1u);
}

// Both forms explain their fields; the texts differ between a new and an existing operator.
TEST_F(OperatorSettingsTest, helpButtonsOfBothFormsShowTheirTexts) {
    // Each case names a help button found in both forms, its title, and its text for the add
    // window and for the settings.
    struct Case {
        const char* button;
        const char* title;
        const char* addText;
        const char* settingsText;
    };
    // Titles match between the forms while texts differ. In the settings, the code and PIN buttons
    // show the same text.
    const Case cases[] = {
        {"Button6", "Роль оператора",
         "Выберите роль оператора кассы, определяющую его доступ и полномочия",
         "Кассир может работать  с чеками, внесением и изъятием средств. Старший кассир "
         "дополнительно формирует отчеты. У Администратора имеется полный доступ"},
        {"Button8", "Код оператора",
         "Введите уникальный код оператора, который используется для его идентификации в системе",
         "Введите уникальный код, который используется для идентификации оператора"},
        {"Button9", "ПИН-код", "Введите ПИН-код для подтверждения выполнения текущей операции",
         "Введите уникальный код, который используется для идентификации оператора"},
    };
    OpenPage({OperatorJson(6, "Дмитрий Ким", 3)});
    ClickEntry(QStringLiteral("Дмитрий Ким"));
    // An empty cash box list is enough, since only the help buttons are used.
    Reply("GetKKMList", Ok(json::Json::array()));
    OpenSettings();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        test::Click(field<QPushButton>(c.button));
        EXPECT_EQ(DialogOf(window.get()).title, QString::fromUtf8(c.title));
        EXPECT_EQ(DialogOf(window.get()).text, QString::fromUtf8(c.settingsText));
        // Closes each help dialog before the next button is clicked.
        test::PressDialogButton(window.get(), 0);
    }

    // The add action is triggered from the list sub-page.
    window->shell(TNavEntryId::Operators)->container->setCurrentIndex(TSubPageShell::SubList);
    find<QAction>("actAddNewOperator")->trigger();
    auto* addUser = window->findChild<TfmAddUser*>();
    ASSERT_NE(addUser, nullptr);
    // Two GetKKMList calls are expected: one from opening the settings and one from the add
    // window.
    ASSERT_TRUE(test::WaitUntil([&] { return Count("GetKKMList") == 2; }));
    ASSERT_TRUE(test::WaitUntil([&] { return !addUser->waitLayout()->IsVisible(); }));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        // The buttons are looked up inside the add window, because the settings page has buttons
        // with the same names.
        test::Click(findIn<QPushButton>(addUser, c.button));
        EXPECT_EQ(DialogOf(addUser).title, QString::fromUtf8(c.title));
        EXPECT_EQ(DialogOf(addUser).text, QString::fromUtf8(c.addText));
        test::PressDialogButton(addUser, 0);
    }
}

}  // namespace
}  // namespace tellary
