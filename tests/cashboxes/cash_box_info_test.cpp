// The info sub-page of a cash box: shift state, sums, registration data, the OFD name from the
// core, the copy buttons, and deleting the cash box.

#include <gtest/gtest.h>

#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTest>

#include "cash_box_fixture.h"
#include "cashboxes/cash_box_area.h"
#include "cashboxes/cash_box_info_page.h"
#include "cashboxes/cash_box_list_page.h"
#include "ui/main_window.h"
#include "ui/sub_page_shell.h"

namespace tellary {
namespace {

using test::Box;
using test::CashBoxAreaTest;
using test::ScriptedReply;
using test::ScriptedServer;

// Box gives this cash box id 4, RNM 010101234567 and OFD id 11545. Some sums test rounding to two
// decimals: 99.999 is expected as 100.00 and 15300.1 as 15300.10.
TKKMObject Registered() {
    TKKMObject box = Box("Магазин 1", 11545, "010101234567", 4);
    box.vendor_id = "TLYNO" + std::to_string(86400000LL * 366);  // 2022-01-02
    box.fr_shift_number = 17;
    box.cash_sum = 1234.5;
    box.revenue = 0;
    box.non_nullable_sums = {125000, 0, 2480350.75, 15300.1};
    box.start_shift_non_nullable_sums = {0, 0.5, 0, 99.999};
    // Box created reg_info because an RNM was given, so dereferencing it here is valid.
    TRegInfo& reg = *box.reg_info;
    reg.pos.title = "Дүкен «Береке»";
    reg.pos.address = "Алматы қ., Абай даңғылы, 52";
    reg.org.title = "ЖШС «Береке Трейд»";
    reg.org.inn = "180340012345";
    // The markup is expected back unchanged, as literal text.
    reg.org.address = "Алматы, <b>Сәтбаев</b> 1";
    return box;
}

class CashBoxInfoTest : public CashBoxAreaTest {
protected:
    QString value(const char* name) const {
        return area->infoPage()->value(QString::fromLatin1(name))->text();
    }
    // Opens `box` from a one-entry list; the OFD lookup answers with `ofdReply`.
    void OpenBox(const TKKMObject& box,
                 ScriptedReply ofdReply = {200, test::Envelope(json::Json::array(
                                                    {{{"uid", "X"}, {"NAME", "ОФД «Север»"}}}))}) {
        // Each call lists only this box, so row 0 is always it. A lookup, and so a call to wait
        // for, happens only when the box has reg_info.
        OpenList({box});
        server.Script("/GetOFDList", ofdReply);
        ClickEntry(0);
        if (box.reg_info) {
            ASSERT_TRUE(WaitCalls(1));
        }
    }
};

TEST_F(CashBoxInfoTest, showsEveryFieldOfARegisteredCashBox) {
    const TKKMObject box = Registered();
    OpenBox(box);
    EXPECT_EQ(SubPage(), TSubPageShell::SubInfo);
    EXPECT_FALSE(test::DialogOf(window.get()).visible);
    EXPECT_EQ(find<QPushButton>(QStringLiteral("btnCashBoxInfo"))->text(),
              QStringLiteral("Магазин 1"));

    // "Нет данных" for the shift state comes from Registered leaving both shift dates unset.
    const std::vector<std::pair<const char*, QString>> expected = {
        {"lbShiftState", "Нет данных"},
        {"lbShiftNumber", "17"},
        {"lbCashSum", "1234.50 ₸"},
        {"lbRevenue", "0.00 ₸"},
        {"lbNonNullableSum0", "125000.00"},
        {"lbNonNullableSum1", "0.00"},
        {"lbNonNullableSum2", "2480350.75"},
        {"lbNonNullableSum3", "15300.10"},
        {"lbStartShiftNonNullableSum0", "0.00"},
        {"lbStartShiftNonNullableSum1", "0.50"},
        {"lbStartShiftNonNullableSum3", "100.00"},
        {"lbKKMVendorID", QString::fromStdString(box.vendor_id)},
        {"lbKKMYear", "2022"},
        {"lbKKMOfdName", "ОФД «Север»"},  // member names ignore case
        {"lbKKMOfdId", "11545"},
        {"lbKKMRegNumber", "010101234567"},
        {"lbPosTitle", "Дүкен «Береке»"},
        {"lbPosAddress", "Алматы қ., Абай даңғылы, 52"},
        {"lbOrgTitle", "ЖШС «Береке Трейд»"},
        {"lbOrgInn", "180340012345"},
        {"lbOrgAddress", "Алматы, <b>Сәтбаев</b> 1"},
    };
    for (const auto& [name, text] : expected) EXPECT_EQ(value(name), text) << name;

    const std::vector<test::RecordedRequest> lookups = Sent("GetOFDList");
    ASSERT_EQ(lookups.size(), 1u);
    // The lookup asks for the cash box's own ofd_uid and sends the PIN along.
    const json::Json body = json::Parse(lookups[0].body);
    EXPECT_EQ(body.value("uid", ""), box.ofd_uid);
    EXPECT_EQ(body.value("pin", ""), "1234");
}

TEST_F(CashBoxInfoTest, shiftStateFollowsTheDates) {
    struct Case {
        DateTime open;
        DateTime close;
        QString shown;
    };
    const DateTime opened = MakeDateTime(2024, 5, 17, 8, 55, 12);
    const DateTime closed = MakeDateTime(2024, 5, 17, 21, 0, 5);
    // With both dates set, the close time is shown as closed. With only the open date, the open
    // time is shown as open. With neither, there is no data.
    for (const Case& c :
         {Case{opened, closed, "Закрыта, 2024-05-17 21:00:05"},
          Case{opened, {}, "Открыта, 2024-05-17 08:55:12"}, Case{{}, {}, "Нет данных"}}) {
        SCOPED_TRACE(c.shown.toStdString());
        TKKMObject box = Registered();
        box.shift_open_date = c.open;
        box.shift_close_date = c.close;
        OpenBox(box);
        EXPECT_EQ(value("lbShiftState"), c.shown);
    }
}

// The registered box is opened first so that its data is on the info page. The bare box has no
// reg_info, so it makes no lookup and the view stays on the list. Its own values still replace the
// page's fields, with the registration and organisation fields emptied and the cash sum at 10.00.
TEST_F(CashBoxInfoTest, cashBoxWithoutRegistrationStaysOnTheList) {
    OpenBox(Registered());
    TKKMObject bare = Box("Без регистрации", 77);
    bare.cash_sum = 10;
    OpenBox(bare);
    EXPECT_EQ(SubPage(), TSubPageShell::SubList);
    EXPECT_TRUE(Sent("GetOFDList").size() == 1u) << "no lookup for it";
    EXPECT_EQ(value("lbKKMRegNumber"), QStringLiteral("Нет данных"));
    EXPECT_EQ(value("lbPosTitle"), QString());
    EXPECT_EQ(value("lbOrgInn"), QString());
    EXPECT_EQ(value("lbCashSum"), QStringLiteral("10.00 ₸"));
}

TEST_F(CashBoxInfoTest, ofdNameStaysUnknownWhenTheLookupFindsNothing) {
    // The 500 reply brings an error dialog, while an empty list or a 404 leave the name unknown
    // without one. In every case the info page stays shown.
    const std::vector<std::pair<ScriptedReply, bool>> replies = {
        {{500, R"({"response_code":7})"}, true},  // with its error dialog
        {{200, test::Envelope(json::Json::array())}, false},
        {{404, "{}"}, false},
    };
    for (const auto& [reply, dialog] : replies) {
        SCOPED_TRACE(reply.status);
        OpenBox(Registered(), reply);
        EXPECT_EQ(value("lbKKMOfdName"), QStringLiteral("Нет данных"));
        EXPECT_EQ(test::DialogOf(window.get()).visible, dialog);
        EXPECT_EQ(SubPage(), TSubPageShell::SubInfo);
        if (dialog) test::PressDialogButton(window.get(), 0);
    }
}

TEST_F(CashBoxInfoTest, factoryNumberWithoutADateHasNoYear) {
    TKKMObject box = Registered();
    // A factory number in another form, and then an empty one, must each yield no year.
    box.vendor_id = "SWK00AB12";
    OpenBox(box);
    EXPECT_EQ(value("lbKKMYear"), QStringLiteral("Нет данных"));
    box.vendor_id.clear();
    OpenBox(box);
    EXPECT_EQ(value("lbKKMYear"), QStringLiteral("Нет данных"))
        << "not the year of the cash box opened before";
}

TEST_F(CashBoxInfoTest, copyButtonsPutTheirFieldOnTheClipboard) {
    const TKKMObject box = Registered();
    OpenBox(box);
    QClipboard* clipboard = QGuiApplication::clipboard();
    // Each copy button is paired with the value it should copy. The clipboard is cleared first so
    // that stale text cannot pass.
    for (const auto& [button, text] : std::vector<std::pair<const char*, QString>>{
             {"Button2", QString::fromStdString(box.vendor_id)},
             {"Button3", "2022"},
             {"Button5", "11545"},
             {"Button4", "010101234567"}}) {
        clipboard->clear();
        test::Click(find<QPushButton>(QString::fromLatin1(button)));
        EXPECT_EQ(clipboard->text(), text) << button;
    }
}

// Every delete test starts with the confirmation dialog open for the registered cash box, its
// title, text and two buttons already checked.
class CashBoxDeleteTest : public CashBoxInfoTest {
protected:
    void SetUp() override {
        CashBoxInfoTest::SetUp();
        OpenBox(Registered());
        test::Click(find<QPushButton>(QStringLiteral("btnDeleteCashBox")));
        const test::ShownDialog shown = test::DialogOf(window.get());
        ASSERT_EQ(shown.title, QStringLiteral("Удалить кассу"));
        EXPECT_EQ(shown.text,
                  QStringLiteral("Вы действительно хотите удалить данную кассу из списка касс?"));
        EXPECT_EQ(shown.captions, (QStringList{"Отмена", "Удалить"}));
    }
};

TEST_F(CashBoxDeleteTest, cancelOrAClickBesideSendsNothing) {
    // Отмена closes the dialog. Then the dialog is opened again and a click on the background
    // beside it closes it too; neither path sends DeleteKKM.
    test::PressDialogButton(window.get(), 0);
    test::Click(find<QPushButton>(QStringLiteral("btnDeleteCashBox")));
    test::Click(find(QStringLiteral("DialogLayoutBackgroundRect")));
    QTest::qWait(300);
    EXPECT_FALSE(test::DialogOf(window.get()).visible);
    EXPECT_TRUE(Sent("DeleteKKM").empty());
    EXPECT_EQ(SubPage(), TSubPageShell::SubInfo);
}

TEST_F(CashBoxDeleteTest, deleteGoesToTheConnectionFieldsAndReloads) {
    // The connection fields name another core than the settings' address, as they do while
    // the user is typing a host the settings have not taken yet.
    ScriptedServer typed;
    typed.Script("/DeleteKKM", ScriptedReply{200, test::Envelope(nullptr)});
    // The port is changed with the field's signals blocked, so the settings keep the old port
    // while the field shows the typed server's.
    auto* port = find<QLineEdit>(QStringLiteral("edTellaryPort"));
    {
        const QSignalBlocker quiet(port);
        port->setText(QString::number(typed.Port()));
    }
    server.Script("/GetKKMList", ScriptedReply{200, test::ListReply({})});

    test::PressDialogButton(window.get(), 1);
    // Two main-window calls: the delete on the typed server, then the list reload on the settings'
    // server.
    ASSERT_TRUE(WaitCalls(2));
    ASSERT_EQ(typed.RequestCount(), 1u);
    const test::RecordedRequest sent = typed.LastRequest();
    EXPECT_EQ(sent.path, "/DeleteKKM");
    EXPECT_TRUE(Sent("DeleteKKM").empty());
    json::Json body = json::Parse(sent.body);
    EXPECT_EQ(body.value("pin", ""), "1234");
    body.erase("pin");
    EXPECT_EQ(body, Registered().AsJSONObject()) << "the whole record as listed";
    // The reload returns no cash boxes, so the area switches to its empty sub-page.
    EXPECT_EQ(SubPage(), TSubPageShell::SubEmpty) << "reloaded";
    EXPECT_FALSE(test::DialogOf(window.get()).visible) << "no message on success";
}

TEST_F(CashBoxDeleteTest, failedDeleteKeepsTheCashBox) {
    // A nonzero response_code fails the delete. Only the error dialog follows, in one call, and
    // the list keeps its one entry.
    server.Script("/DeleteKKM", ScriptedReply{200, R"({"response_code":30})"});
    test::PressDialogButton(window.get(), 1);
    ASSERT_TRUE(WaitCalls(1));
    EXPECT_EQ(test::DialogOf(window.get()).title, QStringLiteral("Ошибка"));
    EXPECT_EQ(Sent("GetKKMList").size(), 1u) << "no reload";
    EXPECT_EQ(area->listPage()->view()->model()->rowCount(), 1);
    EXPECT_EQ(SubPage(), TSubPageShell::SubInfo);
}

}  // namespace
}  // namespace tellary
