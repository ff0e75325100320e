// A cashier's whole life against the simulated core: the administrator adds it bound to the
// demo cash box, it signs in and sees only its entries, the administrator edits it, then
// deletes it.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>

#include "core/json.h"
#include "operators/add_user_window.h"
#include "operators/cash_box_check_list.h"
#include "operators/operator_list_model.h"
#include "operators_fixture.h"
#include "records/kkm_operator.h"
#include "ui/command_call.h"
#include "ui/core_sim_fixture.h"
#include "ui/main_window.h"
#include "ui/nav_bar.h"
#include "ui/sub_page_shell.h"
#include "ui/wait_layout.h"

namespace tellary {
namespace {

using test::CoreSimTest;
using test::DialogOf;

// Fixture for the end-to-end operator tests. Its helpers find rows of the operator list by the
// caption they show and read back what the core stored.
class OperatorsE2ETest : public CoreSimTest {
protected:
    // Looked up by object name on every call, so it returns the list the window holds at that
    // moment.
    QListView* list() { return window->findChild<QListView*>(QStringLiteral("lbxOperatorList")); }
    // Clicking the bar entry starts one core call, the list load. Waiting for it and asserting
    // that no dialog is up turns a failed load into a failure that carries the dialog's text.
    void OpenOperators() {
        window->NavEntryClick(TNavEntryId::Operators);
        ASSERT_TRUE(WaitCalls(1));
        ASSERT_FALSE(DialogOf(window.get()).visible) << DialogOf(window.get()).text.toStdString();
    }
    // The listed operator of that name as its entry keeps it.
    std::optional<TKKMOperator> Listed(const QString& name) {
        // Rows are compared by display text and the first match wins, so with two equal names the
        // topmost row is parsed. The whole record comes from the JSON kept under TagStringRole.
        for (int row = 0; row < list()->model()->rowCount(); ++row) {
            const QModelIndex index = list()->model()->index(row, 0);
            if (index.data().toString() == name)
                return TKKMOperator::FromJSON(
                    index.data(TOperatorListModel::TagStringRole).toString().toStdString());
        }
        // An empty result is how the tests check that a name was renamed or deleted.
        return std::nullopt;
    }
    // Same scan as Listed, but returns the row's second line. It returns an empty string when the
    // name is not listed.
    QString DetailOf(const QString& name) {
        for (int row = 0; row < list()->model()->rowCount(); ++row) {
            const QModelIndex index = list()->model()->index(row, 0);
            if (index.data().toString() == name)
                return index.data(TOperatorListModel::DetailRole).toString();
        }
        return {};
    }
    // Clears the field first so the typed text replaces what was there. It then types key by key,
    // as a person would.
    template <typename T>
    static void Type(T* field, const QString& text) {
        field->clear();
        test::TypeText(field, text);
    }
};

// PIN 1234 signs in the administrator. PIN 4321 is the one given to the new cashier below, so each
// sign-in shows which operator is active.
TEST_F(OperatorsE2ETest, administratorAddsEditsAndDeletesACashierWhoCanSignIn) {
    OpenWindow();
    ASSERT_TRUE(SignIn(QStringLiteral("1234")));
    OpenOperators();
    // The page opens on its list sub-page. Clicking a row later moves to SubInfo, and the settings
    // button moves to SubSettings.
    ASSERT_EQ(window->shell(TNavEntryId::Operators)->container->currentIndex(),
              TSubPageShell::SubList);

    // Add: a cashier bound to the demo cash box.
    test::Click(window->findChild<QPushButton*>(QStringLiteral("cbOperatorAddPageHeader")));
    // The add window is looked for among the main window's children right after the click.
    auto* addUser = window->findChild<TfmAddUser*>();
    ASSERT_NE(addUser, nullptr);
    // The spy is on the add window's own caller, not the main window's. Its first finished call
    // must come before the form is filled, and a dialog shown then would carry the error.
    QSignalSpy addCalls(addUser->caller(), &TCommandCaller::callFinished);
    ASSERT_TRUE(test::WaitUntil([&] { return addCalls.count() == 1; }));
    ASSERT_FALSE(DialogOf(addUser).visible) << DialogOf(addUser).text.toStdString();
    Type(addUser->form().edOperatorName, QStringLiteral("Тест Кассир"));
    // Index 3 is the role that the detail line later reads as "Кассир".
    addUser->form().cbOperatorRole->setCurrentIndex(3);
    Type(addUser->form().edOperatorPin, QStringLiteral("4321"));
    auto* boxes = addUser->findChild<QListView*>(QStringLiteral("lbxCheckCashBoxForOperatorView"));
    ASSERT_EQ(test::Captions(boxes), QStringList{QStringLiteral("Касса №1 (зал)")});
    test::ClickRow(boxes, QStringLiteral("Касса №1 (зал)"));
    // The tags checked after clicking the only row are the ids that saving must bind. They are
    // compared below with the bindings of the listed record.
    const std::vector<std::int64_t> demoBox = addUser->form().cashBoxes->CheckedTags();
    ASSERT_EQ(demoBox.size(), 1u);
    test::Click(addUser->form().btnSaveOperator);
    // Saving closes the add window, and the main window reloads the list with exactly one call.
    ASSERT_TRUE(WaitCalls(1)) << "the reload after the window closed";
    ASSERT_FALSE(DialogOf(window.get()).visible) << DialogOf(window.get()).text.toStdString();
    const auto added = Listed(QStringLiteral("Тест Кассир"));
    ASSERT_TRUE(added.has_value());
    EXPECT_EQ(added->bindings, demoBox);
    // The detail joins code and role with a middle dot. For example, id 5 gives "Код:5·Кассир".
    EXPECT_EQ(DetailOf(QStringLiteral("Тест Кассир")),
              QStringLiteral("Код:%1\u00B7Кассир").arg(added->id));

    // The cashier signs in on the connection page and sees the reduced bar.
    window->NavEntryClick(TNavEntryId::Connection);
    // The new PIN signs in the cashier it belongs to, which the id comparison confirms.
    ASSERT_TRUE(SignIn(QStringLiteral("4321")));
    EXPECT_EQ(window->signedInOperator().id, added->id);
    // A null item means the bar has no such entry for this role. Ticket stays, so the bar is
    // reduced, not emptied.
    EXPECT_EQ(window->navBar()->upper()->item(TNavEntryId::CashBoxes), nullptr)
        << "no cash boxes for a cashier";
    EXPECT_EQ(window->navBar()->upper()->item(TNavEntryId::Operators), nullptr)
        << "no operators for a cashier";
    EXPECT_EQ(window->navBar()->upper()->item(TNavEntryId::Reports), nullptr)
        << "no reports for a cashier";
    EXPECT_NE(window->navBar()->upper()->item(TNavEntryId::Ticket), nullptr);

    // The administrator edits the cashier on its settings sub-page.
    window->NavEntryClick(TNavEntryId::Connection);
    ASSERT_TRUE(SignIn(QStringLiteral("1234")));
    OpenOperators();
    // Clicking the row switches the shell to its info sub-page.
    test::ClickRow(list(), QStringLiteral("Тест Кассир"));
    ASSERT_EQ(window->shell(TNavEntryId::Operators)->container->currentIndex(),
              TSubPageShell::SubInfo);
    test::Click(window->findChild<QPushButton*>(QStringLiteral("btnOperatorSettings")));
    // The settings button costs one call before the settings sub-page shows.
    ASSERT_TRUE(WaitCalls(1));
    ASSERT_EQ(window->shell(TNavEntryId::Operators)->container->currentIndex(),
              TSubPageShell::SubSettings);
    QWidget* settingsPage =
        window->shell(TNavEntryId::Operators)->container->widget(TSubPageShell::SubSettings);
    auto* settingsBoxes =
        settingsPage->findChild<QListView*>(QStringLiteral("lbxCheckCashBoxForOperatorView"));
    // Row 0 is the demo cash box. The binding saved at add time must come back checked.
    EXPECT_EQ(settingsBoxes->model()->index(0, 0).data(Qt::CheckStateRole).toInt(), Qt::Checked);
    Type(settingsPage->findChild<QLineEdit*>(QStringLiteral("edOperatorName")),
         QStringLiteral("Тест Старший"));
    // Index 2 is the role checked below as lrSeniorCashier.
    settingsPage->findChild<QComboBox*>(QStringLiteral("cbOperatorRole"))->setCurrentIndex(2);
    test::Click(settingsPage->findChild<QPushButton*>(QStringLiteral("btnSaveOperator")));
    ASSERT_TRUE(WaitCalls(1));
    // A successful save shows the "Сохранено" dialog. Pressing its first button is followed by one
    // more call before the list is read.
    ASSERT_EQ(DialogOf(window.get()).title, QStringLiteral("Сохранено"))
        << DialogOf(window.get()).text.toStdString();
    test::PressDialogButton(window.get(), 0);
    ASSERT_TRUE(WaitCalls(1));
    // The old name gone, plus the same id under the new name, shows that the record was edited in
    // place.
    EXPECT_FALSE(Listed(QStringLiteral("Тест Кассир")).has_value());
    const auto edited = Listed(QStringLiteral("Тест Старший"));
    ASSERT_TRUE(edited.has_value());
    EXPECT_EQ(edited->id, added->id) << "edited in place, not added again";
    EXPECT_EQ(edited->role, TKKMOperatorRole::lrSeniorCashier);
    // The PIN typed at add time survives an edit that never touched the PIN field.
    EXPECT_EQ(edited->access_pin, "4321");
    EXPECT_EQ(edited->bindings, demoBox);

    // And deletes it.
    test::ClickRow(list(), QStringLiteral("Тест Старший"));
    test::Click(window->findChild<QPushButton*>(QStringLiteral("btnDeleteOperator")));
    // Button 1 confirms the deletion. Two calls follow before the shell returns to the list.
    test::PressDialogButton(window.get(), 1);
    ASSERT_TRUE(WaitCalls(2));
    ASSERT_FALSE(DialogOf(window.get()).visible) << DialogOf(window.get()).text.toStdString();
    EXPECT_EQ(window->shell(TNavEntryId::Operators)->container->currentIndex(),
              TSubPageShell::SubList);
    EXPECT_FALSE(Listed(QStringLiteral("Тест Старший")).has_value());
    // The seeded demo operators must survive the deletion of another one.
    EXPECT_TRUE(Listed(QStringLiteral("Дмитрий Ким")).has_value()) << "the others stay";
}

// The demo cashiers' records carry an owner that the settings form does not show; saving one
// must not take it away.
TEST_F(OperatorsE2ETest, savingADemoCashierKeepsItsOwner) {
    OpenWindow();
    ASSERT_TRUE(SignIn(QStringLiteral("1234")));
    OpenOperators();
    const auto before = Listed(QStringLiteral("Дмитрий Ким"));
    ASSERT_TRUE(before.has_value());
    // A nonzero owner shows that this record carries an owner the form must keep.
    ASSERT_NE(before->owner_id, 0);
    test::ClickRow(list(), QStringLiteral("Дмитрий Ким"));
    test::Click(window->findChild<QPushButton*>(QStringLiteral("btnOperatorSettings")));
    ASSERT_TRUE(WaitCalls(1));
    QWidget* settingsPage =
        window->shell(TNavEntryId::Operators)->container->widget(TSubPageShell::SubSettings);
    // Saved without touching any field, so any difference comes from the round trip alone.
    test::Click(settingsPage->findChild<QPushButton*>(QStringLiteral("btnSaveOperator")));
    ASSERT_TRUE(WaitCalls(1));
    ASSERT_EQ(DialogOf(window.get()).title, QStringLiteral("Сохранено"))
        << DialogOf(window.get()).text.toStdString();
    test::PressDialogButton(window.get(), 0);
    ASSERT_TRUE(WaitCalls(1));
    const auto after = Listed(QStringLiteral("Дмитрий Ким"));
    ASSERT_TRUE(after.has_value());
    // The whole record is compared, owner_id included, not only the visible fields.
    EXPECT_EQ(*after, *before);
}

}  // namespace
}  // namespace tellary
