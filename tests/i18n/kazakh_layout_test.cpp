// The Kazakh interface at the smallest window, 800 x 600, against the simulated core: every
// page, the sub-pages of cash boxes and operators, their windows and the in-window dialogs show
// each text whole. Kazakh words run longer than the Russian ones the layouts were drawn for.

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTest>
#include <functional>

#include "cashboxes/add_cash_box_window.h"
#include "cashboxes/select_ofd_window.h"
#include "clipped_texts.h"
#include "goods/goods_editor.h"
#include "operators/add_user_window.h"
#include "tickets/add_ticket_position.h"
#include "ui/command_call.h"
#include "ui/core_sim_fixture.h"
#include "ui/language.h"
#include "ui/local_data.h"
#include "ui/main_window.h"
#include "ui/sub_page_shell.h"
#include "ui/ui_test_support.h"

namespace tellary {
namespace {

// Runs against the simulated core. Each test switches the interface to Kazakh, and TearDown puts
// Russian back for the tests that follow.
class KazakhLayout : public test::CoreSimTest {
protected:
    void TearDown() override {
        CoreSimTest::TearDown();
        ApplyLanguage(kLanguageRussian);
    }
    template <typename T = QWidget>
    T* find(const QString& name) const {
        return window->findChild<T*>(name);
    }
    // Lets the calls a step started finish and the layouts settle.
    void settle() {
        // The short waits on either side let layouts apply before and after the calls finish; the
        // calls get up to 20 s.
        QTest::qWait(50);
        EXPECT_TRUE(test::WaitUntil([&] { return window->caller()->RunningCount() == 0; }, 20000));
        QTest::qWait(50);
    }
    void clickEntry(int id) {
        // Navigation entries are named "lbiNavBar" followed by their page id.
        auto* entry = find<QPushButton>(QStringLiteral("lbiNavBar%1").arg(id));
        ASSERT_NE(entry, nullptr) << id;
        test::Click(entry);
        settle();
    }
    void click(const char* name) {
        auto* button = find(QString::fromUtf8(name));
        ASSERT_NE(button, nullptr) << name;
        test::Click(button);
        settle();
    }
    void clickFirstRow(const char* listName) {
        auto* list = find<QListView>(QString::fromUtf8(listName));
        ASSERT_NE(list, nullptr) << listName;
        ASSERT_GT(list->model()->rowCount(), 0) << listName;
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                          list->visualRect(list->model()->index(0, 0)).center());
        settle();
    }
    void expectWhole(const std::string& what, const QWidget* root = nullptr) {
        // The window must still be 800 x 600. If a layout grew it, a cut text would pass by having
        // more room.
        ASSERT_EQ(window->size(), QSize(800, 600)) << what;
        const QStringList clipped = test::ClippedTexts(root ? root : window.get());
        EXPECT_TRUE(clipped.isEmpty())
            << what << ":\n  " << clipped.join(QStringLiteral("\n  ")).toStdString();
    }
    template <typename Window>
    void expectWindowWhole(const std::string& what) {
        Window* shown = nullptr;
        // Waits for a window of that type to appear anywhere under the main window.
        ASSERT_TRUE(test::WaitUntil([&] { return (shown = window->findChild<Window*>()); }))
            << what;
        ASSERT_TRUE(QTest::qWaitForWindowExposed(shown)) << what;
        settle();
        expectWhole(what, shown);
        shown->reject();
        // Waits until the closed window is gone, so a later check of the same type cannot find the
        // old one; the position editor is checked twice.
        ASSERT_TRUE(test::WaitUntil([&] { return window->findChild<Window*>() == nullptr; }));
    }
    void expectDialogWhole(const std::string& what) {
        ASSERT_TRUE(test::DialogOf(window.get()).visible) << what;
        settle();
        expectWhole(what);
        // Button 0 closes the dialog before the walk goes on.
        test::PressDialogButton(window.get(), 0);
        ASSERT_TRUE(test::WaitUntil([&] { return !test::DialogOf(window.get()).visible; }));
    }
};

TEST_F(KazakhLayout, everyPageWindowAndDialogShowsItsTextsWholeAt800x600) {
    OpenWindow();
    window->resize(800, 600);
    ASSERT_TRUE(SignIn(QStringLiteral("1234")));
    clickEntry(10);
    // The language is switched on page 10, after sign-in, so the pages already built must redraw
    // their texts in Kazakh.
    test::Click(find(QStringLiteral("rbLangKazakh")));
    ASSERT_EQ(ActiveLanguage(), kLanguageKazakh);
    settle();

    // Pages built before the switch (connection, language) and after it (the rest).
    const std::vector<std::pair<int, const char*>> pages = {
        {1, "connection"},      {2, "cash boxes"}, {3, "operators"}, {4, "reports"},
        {5, "money placement"}, {6, "ticket"},     {8, "about"},     {9, "manual"},
        {10, "language"},       {12, "goods"},
    };
    for (const auto& [id, name] : pages) {
        clickEntry(id);
        expectWhole(name);
    }

    clickEntry(2);
    find<QAction>(QStringLiteral("actAddExistingCashBox"))->trigger();
    expectWindowWhole<TfmAddCashBox>("add an existing cash box");
    find<QAction>(QStringLiteral("actAddNewCashBox"))->trigger();
    expectWindowWhole<TfmSelectOFD>("new cash box: choose the OFD");
    clickFirstRow("lbxCashBoxList");
    // A click on the first cash box opens its info sub-page.
    ASSERT_EQ(window->shell(TNavEntryId::CashBoxes)->container->currentIndex(),
              TSubPageShell::SubInfo);
    expectWhole("cash box info");
    click("btnDeleteCashBox");
    expectDialogWhole("deleting a cash box: the confirmation");
    click("btnCashBoxSettings");
    ASSERT_EQ(window->shell(TNavEntryId::CashBoxes)->container->currentIndex(),
              TSubPageShell::SubSettings);
    expectWhole("cash box settings");

    clickEntry(3);
    find<QAction>(QStringLiteral("actAddNewOperator"))->trigger();
    expectWindowWhole<TfmAddUser>("add an operator");
    clickFirstRow("lbxOperatorList");
    ASSERT_EQ(window->shell(TNavEntryId::Operators)->container->currentIndex(),
              TSubPageShell::SubInfo);
    expectWhole("operator info");
    click("btnOperatorSettings");
    ASSERT_EQ(window->shell(TNavEntryId::Operators)->container->currentIndex(),
              TSubPageShell::SubSettings);
    expectWhole("operator settings");

    clickEntry(6);
    click("btnAddTicketPosition");
    expectWindowWhole<TfmAddTicketPosition>("position editor");
    // A barcode the catalog does not know: the editor with "Сохранить в товары".
    ASSERT_TRUE(test::WaitUntil([&] { return window->localData()->IsOpen(); }));
    auto* scan = find<QLineEdit>(QStringLiteral("edTicketScan"));
    ASSERT_NE(scan, nullptr);
    QTest::keyClicks(scan, QStringLiteral("4600000000017"));
    QTest::keyClick(scan, Qt::Key_Return);
    expectWindowWhole<TfmAddTicketPosition>("position editor of an unknown barcode");

    clickEntry(12);
    click("btnGoodsAdd");
    expectWindowWhole<TfmGoodsEditor>("goods editor");

    // A wrong PIN: the core's error in a dialog.
    clickEntry(1);
    auto* pin = find<QLineEdit>(QStringLiteral("edAccessPin"));
    // The field is cleared first so the four digits replace the PIN and are not appended to it.
    pin->clear();
    QTest::keyClicks(pin, QStringLiteral("0000"));
    test::Click(find(QStringLiteral("btnCheckConnectionToTellary")));
    settle();
    expectDialogWhole("a wrong PIN: the error");
}

}  // namespace
}  // namespace tellary

namespace tellary {
namespace {

// The walk above is only as good as its measure: each of these widgets but the first cuts its
// text.
TEST(ClippedTexts, findsEveryKindOfCutText) {
    // Each case gets a fresh 400 x 300 host. Only the roomy label is expected to give no report.
    const QString longText = QStringLiteral("Ақша салу және алу бойынша есептер");
    const QRect narrow(0, 0, 60, 24);
    struct Case {
        const char* what;
        std::function<void(QWidget* host)> make;
        bool clipped;
    };
    const std::vector<Case> cases = {
        {"a roomy label", [&](QWidget* host) { (new QLabel(longText, host))->adjustSize(); },
         false},
        {"a narrow label",
         [&](QWidget* host) { (new QLabel(longText, host))->setGeometry(narrow); }, true},
        {"a narrow button",
         [&](QWidget* host) { (new QPushButton(longText, host))->setGeometry(narrow); }, true},
        {"a narrow check box",
         [&](QWidget* host) { (new QCheckBox(longText, host))->setGeometry(narrow); }, true},
        {"a wrapped label too low",
         [&](QWidget* host) {
             // The doubled text needs several lines at 60 pixels wide, which the label's 24 pixels
             // of height cannot hold.
             auto* label = new QLabel(longText + longText, host);
             label->setWordWrap(true);
             label->setGeometry(narrow);
         },
         true},
        {"a combo box whose entry is wider",
         [&](QWidget* host) {
             auto* box = new QComboBox(host);
             box->addItem(longText);
             box->setGeometry(narrow);
         },
         true},
        {"a field whose placeholder is wider",
         [&](QWidget* host) {
             auto* field = new QLineEdit(host);
             field->setPlaceholderText(longText);
             field->setGeometry(narrow);
         },
         true},
        {"a whole label sticking out of its card",
         [&](QWidget* host) {
             // The label fits its own size, but at x 100 it runs past the right edge of a 120-wide
             // card, so only Overhang can catch it.
             auto* card = new QWidget(host);
             card->setGeometry(0, 0, 120, 40);
             auto* label = new QLabel(QStringLiteral("Ауысым"), card);
             label->adjustSize();
             label->move(100, 10);
         },
         true},
    };
    for (const Case& c : cases) {
        QWidget host;
        host.resize(400, 300);
        c.make(&host);
        host.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
        const QStringList clipped = test::ClippedTexts(&host);
        // On a mismatch, prints the reports that were found, one per line.
        EXPECT_EQ(!clipped.isEmpty(), c.clipped)
            << c.what << ": " << clipped.join(u'\n').toStdString();
    }
}

}  // namespace
}  // namespace tellary
