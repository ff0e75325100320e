// End to end against the simulated core: the demo administrator obtains a factory number, adds
// an existing cash box, renames it and changes its advertising text, finds both after the
// reload, and deletes it.

#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>

#include "cashboxes/add_cash_box_window.h"
#include "cashboxes/get_vendor_id_window.h"
#include "cashboxes/ofd_list.h"
#include "cashboxes/select_ofd_window.h"
#include "core/datetime.h"
#include "ui/command_call.h"
#include "ui/core_sim_fixture.h"
#include "ui/main_window.h"
#include "ui/sub_page_shell.h"
#include "ui/ui_test_support.h"

namespace tellary {
namespace {

// Runs against the simulated core instead of scripted replies, so sign-in, list loads, factory
// numbers and OFD lookups are all answered by it.
class CashBoxEndToEnd : public test::CoreSimTest {
protected:
    template <typename T = QWidget>
    T* find(const QString& name) const {
        return window->findChild<T*>(name);
    }
    QListView* list() const { return find<QListView>(QStringLiteral("lbxCashBoxList")); }
    // Reads each row's display text from the list's model, top to bottom.
    QStringList captions() const {
        QStringList out;
        for (int row = 0; row < list()->model()->rowCount(); ++row)
            out << list()->model()->index(row, 0).data().toString();
        return out;
    }
    // Clicks the centre of the first row whose caption matches; the assertion fails the test when
    // no row has that caption.
    void clickEntry(const QString& caption) {
        const int row = static_cast<int>(captions().indexOf(caption));
        ASSERT_GE(row, 0) << caption.toStdString();
        const QModelIndex index = list()->model()->index(row, 0);
        QTest::mouseClick(list()->viewport(), Qt::LeftButton, Qt::NoModifier,
                          list()->visualRect(index).center());
    }
    int subPage() const { return window->shell(TNavEntryId::CashBoxes)->container->currentIndex(); }
    // Waits for `n` calls of a window's own caller.
    static bool waitOwnCalls(TCommandWindow* owner, int n) {
        int seen = 0;
        const auto link = QObject::connect(owner->caller(), &TCommandCaller::callFinished, owner,
                                           [&] { ++seen; });
        const bool done = test::WaitUntil([&] { return seen >= n; }, 20000);
        QObject::disconnect(link);
        return done;
    }
    void noDialog() const {
        EXPECT_FALSE(test::DialogOf(window.get()).visible)
            << test::DialogOf(window.get()).text.toStdString();
    }
};

TEST_F(CashBoxEndToEnd, factoryNumberAddRenameAndDelete) {
    OpenWindow();
    ASSERT_TRUE(SignIn(QStringLiteral("1234")));
    // The second navigation button opens the cash-box area, and its list load is one main-window
    // call.
    test::Click(find<QPushButton>(QStringLiteral("lbiNavBar2")));
    ASSERT_TRUE(WaitCalls(1));
    noDialog();
    ASSERT_EQ(subPage(), TSubPageShell::SubList);
    EXPECT_EQ(captions(), QStringList{QStringLiteral("Касса №1 (зал)")});

    // A factory number for a new cash box of the southern OFD.
    find<QAction>(QStringLiteral("actAddNewCashBox"))->trigger();
    QPointer<TfmSelectOFD> select = window->findChild<TfmSelectOFD*>();
    ASSERT_TRUE(select);
    ASSERT_TRUE(waitOwnCalls(select, 1));
    TOfdList* ofds = select->ofdList();
    ASSERT_EQ(ofds->count(), 3);
    ofds->setCurrentIndex(ofds->findText(QStringLiteral("ОФД «Демо Юг»")));
    test::Click(select->findChild<QPushButton*>(QStringLiteral("btnGetVendorID")));
    // The vendor window is a child of the select window, not of the main window, so it is looked
    // up there.
    QPointer<TfmGetVendorID> vendor = select->findChild<TfmGetVendorID*>();
    ASSERT_TRUE(vendor);
    ASSERT_TRUE(waitOwnCalls(vendor, 1));
    const QString factoryNumber = vendor->findChild<QLabel*>(QStringLiteral("lbVendorID"))->text();
    // Only the prefix of the number is checked. Its year must be the current one, from Now().
    EXPECT_TRUE(factoryNumber.startsWith(QStringLiteral("TLYSO"))) << factoryNumber.toStdString();
    EXPECT_EQ(vendor->findChild<QLabel*>(QStringLiteral("lbYear"))->text(),
              QString::number(Split(Now()).year));
    vendor->close();
    select->close();
    // Both windows are deleted after close, which shows as both QPointers turning null.
    ASSERT_TRUE(test::WaitUntil([&] { return select.isNull() && vendor.isNull(); }, 2000));

    // The cash box, registered at the OFD meanwhile, is added with its ID and token.
    find<QAction>(QStringLiteral("actAddExistingCashBox"))->trigger();
    QPointer<TfmAddCashBox> add = window->findChild<TfmAddCashBox*>();
    ASSERT_TRUE(add);
    ASSERT_TRUE(waitOwnCalls(add, 1));
    auto* addOfds = add->findChild<TOfdList*>(QStringLiteral("cbOfdList"));
    addOfds->setCurrentIndex(addOfds->findText(QStringLiteral("ОФД «Демо Юг»")));
    QTest::keyClicks(add->findChild<QLineEdit*>(QStringLiteral("edKKMId")),
                     QStringLiteral("20017"));
    QTest::keyClicks(add->findChild<QLineEdit*>(QStringLiteral("edKKMToken")),
                     QStringLiteral("5550123"));
    add->findChild<QLineEdit*>(QStringLiteral("edKKMName"))
        ->setText(QStringLiteral("Касса у входа"));
    add->findChild<QPlainTextEdit*>(QStringLiteral("memAdvertisingText"))
        ->setPlainText(QStringLiteral("Рахмет!"));
    // The save is a dialog call and the reload a main-window call. Waiting for both the dialog's
    // deletion and one more main call covers both. On timeout the message shows the dialog's error
    // text if the dialog still exists.
    const int before = finishedCalls;
    test::Click(add->findChild<QPushButton*>(QStringLiteral("btnSaveKKM")));
    ASSERT_TRUE(test::WaitUntil([&] { return add.isNull() && finishedCalls > before; }, 20000))
        << (add ? test::DialogOf(add).text.toStdString() : std::string());
    noDialog();
    EXPECT_EQ(captions(),
              (QStringList{QStringLiteral("Касса №1 (зал)"), QStringLiteral("Касса у входа")}));

    // Its info page, with the registration the OFD gave it.
    clickEntry(QStringLiteral("Касса у входа"));
    // Opening a registered cash box makes one call, the OFD name lookup.
    ASSERT_TRUE(WaitCalls(1));
    noDialog();
    ASSERT_EQ(subPage(), TSubPageShell::SubInfo);
    EXPECT_EQ(find<QLabel>(QStringLiteral("lbKKMOfdName"))->text(),
              QStringLiteral("ОФД «Демо Юг»"));
    EXPECT_EQ(find<QLabel>(QStringLiteral("lbKKMOfdId"))->text(), QStringLiteral("20017"));
    EXPECT_FALSE(find<QLabel>(QStringLiteral("lbKKMRegNumber"))->text().isEmpty());

    // New name and advertising text, seen again after the reload.
    test::Click(find<QPushButton>(QStringLiteral("btnCashBoxSettings")));
    ASSERT_EQ(subPage(), TSubPageShell::SubSettings);
    auto* name = find<QLineEdit>(QStringLiteral("edKKMName"));
    auto* memo = find<QPlainTextEdit>(QStringLiteral("memAdvertisingText"));
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("Рахмет!"));
    name->setText(QStringLiteral("Касса у окна"));
    memo->setPlainText(QStringLiteral("Спасибо за покупку!\nЖдём вас снова"));
    test::Click(find<QPushButton>(QStringLiteral("btnSaveCashBoxSettings")));
    // Saving the settings is one call, after which the "Сохранено" dialog waits for its button.
    // Pressing it is followed by the list reload the next wait counts.
    ASSERT_TRUE(WaitCalls(1));
    ASSERT_EQ(test::DialogOf(window.get()).title, QStringLiteral("Сохранено"))
        << test::DialogOf(window.get()).text.toStdString();
    test::PressDialogButton(window.get(), 0);
    ASSERT_TRUE(WaitCalls(1));
    EXPECT_EQ(subPage(), TSubPageShell::SubList);
    EXPECT_EQ(captions(),
              (QStringList{QStringLiteral("Касса №1 (зал)"), QStringLiteral("Касса у окна")}));
    clickEntry(QStringLiteral("Касса у окна"));
    ASSERT_TRUE(WaitCalls(1));
    test::Click(find<QPushButton>(QStringLiteral("btnCashBoxSettings")));
    // The same name and memo widgets are reused, so here they show the values loaded for the
    // reopened cash box.
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("Спасибо за покупку!\nЖдём вас снова"));
    EXPECT_EQ(name->text(), QStringLiteral("Касса у окна"));

    // Deleted from the info page.
    test::Click(find<QPushButton>(QStringLiteral("btnCashBoxInfo")));
    ASSERT_EQ(subPage(), TSubPageShell::SubInfo);
    test::Click(find<QPushButton>(QStringLiteral("btnDeleteCashBox")));
    ASSERT_EQ(test::DialogOf(window.get()).title, QStringLiteral("Удалить кассу"));
    // Button 1 is "Удалить". The delete and the reload after it are two main-window calls.
    test::PressDialogButton(window.get(), 1);
    ASSERT_TRUE(WaitCalls(2));
    noDialog();
    EXPECT_EQ(subPage(), TSubPageShell::SubList);
    EXPECT_EQ(captions(), QStringList{QStringLiteral("Касса №1 (зал)")});
}

}  // namespace
}  // namespace tellary
