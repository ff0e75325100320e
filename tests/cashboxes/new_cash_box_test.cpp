// "Создать новую кассу": choosing the OFD, then the factory number the core hands out.

#include <gtest/gtest.h>

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "cash_box_fixture.h"
#include "cashboxes/get_vendor_id_window.h"
#include "cashboxes/ofd_list.h"
#include "cashboxes/select_ofd_window.h"
#include "ui/command_call.h"
#include "ui/main_window.h"

namespace tellary {
namespace {

using test::ScriptedReply;

// Counts the finished calls of a window's own caller.
struct CallCounter {
    // Counts every finished call, whether it failed or succeeded. The window is the connection's
    // context, so the slot stops firing once the window is destroyed.
    explicit CallCounter(TCommandWindow* window) {
        QObject::connect(window->caller(), &TCommandCaller::callFinished, window,
                         [this] { ++count; });
    }
    // count keeps growing for the counter's whole life, so later waits ask for 2, then 3.
    bool WaitFor(int n) {
        return test::WaitUntil([&] { return count >= n; });
    }
    int count = 0;
};

class NewCashBoxTest : public test::CashBoxAreaTest {
protected:
    // Starts from the empty list page. It scripts two OFDs and a factory-number reply that
    // includes a manufacture date.
    void SetUp() override {
        CashBoxAreaTest::SetUp();
        OpenList({});
        server.Script("/GetOFDList",
                      ScriptedReply{200, test::Envelope(json::Json::array(
                                             {{{"uid", "NORTH"}, {"name", "ОФД «Демо Север»"}},
                                              {{"uid", "SOUTH"}, {"name", "ОФД «Демо Юг»"}}}))});
        server.Script(
            "/GetVendorId",
            ScriptedReply{200, test::Envelope({{"vendor_id", "TLYSO0037843200000"},
                                               {"manufacture_date", "2022-03-15T10:40:00.000"}})});
    }
};

TEST_F(NewCashBoxTest, chosenOfdGetsAFactoryNumberAndItsYear) {
    // Reached from the empty page's own "Добавить" menu.
    auto* add = find<QToolButton>(QStringLiteral("cbCashBoxAdd"));
    ASSERT_NE(add, nullptr);
    // Triggers the menu action directly. The OFD window is then found as a child of the main
    // window.
    find<QAction>(QStringLiteral("actAddNewCashBox"))->trigger();
    auto* select = window->findChild<TfmSelectOFD*>();
    ASSERT_NE(select, nullptr);
    CallCounter selectCalls(select);
    // The first finished call on the selection window is the OFD list load.
    ASSERT_TRUE(selectCalls.WaitFor(1));
    auto* get = select->findChild<QPushButton*>(QStringLiteral("btnGetVendorID"));
    EXPECT_EQ(select->ofdList()->count(), 2);
    // The button stays disabled until an OFD is chosen. Index 1 is "ОФД «Демо Юг»", whose uid is
    // SOUTH.
    EXPECT_FALSE(get->isEnabled());
    select->ofdList()->setCurrentIndex(1);
    EXPECT_TRUE(get->isEnabled());

    test::Click(get);
    auto* vendor = select->findChild<TfmGetVendorID*>();
    ASSERT_NE(vendor, nullptr);
    CallCounter vendorCalls(vendor);
    ASSERT_TRUE(vendorCalls.WaitFor(1));
    EXPECT_TRUE(select->isVisible()) << "stays open behind";
    const auto label = [&](const char* name) {
        return vendor->findChild<QLabel*>(QString::fromLatin1(name))->text();
    };
    EXPECT_EQ(label("lbOfdName"), QStringLiteral("ОФД «Демо Юг»"));
    EXPECT_EQ(label("lbVendorID"), QStringLiteral("TLYSO0037843200000"));
    // The year comes from the manufacture_date "2022-03-15T10:40:00.000".
    EXPECT_EQ(label("lbYear"), QStringLiteral("2022"));
    const json::Json body = json::Parse(Sent("GetVendorId").back().body);
    // The request carries the chosen OFD's uid and the pin.
    EXPECT_EQ(body.value("ofd_uid", ""), "SOUTH");
    EXPECT_EQ(body.value("pin", ""), "1234");

    QClipboard* clipboard = QGuiApplication::clipboard();
    test::Click(vendor->findChild<QPushButton*>(QStringLiteral("btnCopyVendorID")));
    EXPECT_EQ(clipboard->text(), QStringLiteral("TLYSO0037843200000"));
    test::Click(vendor->findChild<QPushButton*>(QStringLiteral("btnCopyYear")));
    EXPECT_EQ(clipboard->text(), QStringLiteral("2022"));

    // A second request replaces both labels with the new reply's values.
    server.Script(
        "/GetVendorId",
        ScriptedReply{200, test::Envelope({{"vendor_id", "TLYSO0037843299999"},
                                           {"manufacture_date", "2023-01-01T00:00:00.000"}})});
    test::Click(vendor->findChild<QPushButton*>(QStringLiteral("btnGetVendorID")));
    ASSERT_TRUE(vendorCalls.WaitFor(2));
    EXPECT_EQ(label("lbVendorID"), QStringLiteral("TLYSO0037843299999"));
    EXPECT_EQ(label("lbYear"), QStringLiteral("2023"));
    EXPECT_TRUE(Sent("SaveKKM").empty()) << "nothing is saved by this action";

    // What the core sends is text: markup in a number stays as typed.
    server.Script("/GetVendorId",
                  ScriptedReply{200, test::Envelope({{"vendor_id", "<b>TLY</b><img src=x>"},
                                                     {"manufacture_date", nullptr}})});
    test::Click(vendor->findChild<QPushButton*>(QStringLiteral("btnGetVendorID")));
    ASSERT_TRUE(vendorCalls.WaitFor(3));
    EXPECT_EQ(label("lbVendorID"), QStringLiteral("<b>TLY</b><img src=x>"));
    // Every label uses PlainText, so the tags are shown as written and never rendered.
    for (const char* name : {"lbOfdName", "lbVendorID", "lbYear"})
        EXPECT_EQ(vendor->findChild<QLabel*>(QString::fromLatin1(name))->textFormat(),
                  Qt::PlainText)
            << name;
}

// The window is opened without SetOfd. Clicking the button then sends nothing and the label stays
// empty. The waits give any request time to appear.
TEST_F(NewCashBoxTest, noOfdNoRequest) {
    auto* vendor = new TfmGetVendorID(window.get(), *settings);
    vendor->setAttribute(Qt::WA_DeleteOnClose);
    vendor->open();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(vendor));
    QTest::qWait(100);
    test::Click(vendor->findChild<QPushButton*>(QStringLiteral("btnGetVendorID")));
    QTest::qWait(100);
    EXPECT_TRUE(Sent("GetVendorId").empty());
    EXPECT_EQ(vendor->findChild<QLabel*>(QStringLiteral("lbVendorID"))->text(), QString());
    vendor->close();
}

TEST_F(NewCashBoxTest, coreErrorShowsOnTheFactoryNumberWindow) {
    server.Script("/GetVendorId", ScriptedReply{200, R"({"response_code":5})"});
    auto* vendor = new TfmGetVendorID(window.get(), *settings);
    vendor->setAttribute(Qt::WA_DeleteOnClose);
    // Because SetOfd runs before open, opening the window starts the request by itself, with no
    // click.
    vendor->SetOfd(QStringLiteral("ОФД «Демо Юг»"), "SOUTH");
    CallCounter calls(vendor);
    vendor->open();
    ASSERT_TRUE(calls.WaitFor(1));
    // The error dialog belongs to the factory-number window, not the main window, and the year
    // label stays empty.
    EXPECT_EQ(test::DialogOf(vendor).title, QStringLiteral("Ошибка"));
    EXPECT_FALSE(test::DialogOf(window.get()).visible);
    EXPECT_EQ(vendor->findChild<QLabel*>(QStringLiteral("lbYear"))->text(), QString());
    vendor->close();
}

}  // namespace
}  // namespace tellary
