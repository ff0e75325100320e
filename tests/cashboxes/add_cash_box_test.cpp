// "Добавить существующую кассу": the window's OFD list, the enabling rule, the software VPN
// rule, the record it sends and what a failure leaves.

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <optional>

#include "cash_box_fixture.h"
#include "cashboxes/add_cash_box_window.h"
#include "cashboxes/ofd_list.h"
#include "ui/command_call.h"
#include "ui/main_window.h"
#include "ui/style_book.h"
#include "ui/sub_page_shell.h"

namespace tellary {
namespace {

using test::Box;
using test::ScriptedReply;

// The uid of the first OFD in the scripted list, so it sits at index 0 of the combo box; Box gives
// every cash box this same uid.
const char* const kNorth = "0C1D2E3F405162738495A6B7C8D9EAFB";

// Wraps three OFDs in the success envelope. Only the second carries kSoftwareVpnOfdUid, so index 1
// is the only choice that may enable the software VPN box, and only the first has a port member.
std::string OfdReply() {
    return test::Envelope(json::Json::array({
        {{"uid", kNorth}, {"name", "ОФД «Демо Север»"}, {"port", 7777}},
        {{"uid", kSoftwareVpnOfdUid}, {"name", "ОФД «Демо VPN»"}},
        {{"uid", "5B8E2A9C61D347F0A1B2C3D4E5F60718"}, {"name", "ОФД «Демо Юг»"}},
    }));
}

class AddCashBoxTest : public test::CashBoxAreaTest {
protected:
    // Order matters. The list must be open before the add action can be triggered, and /GetOFDList
    // must be scripted before the dialog starts its OFD fetch, which is the dialog's first call.
    void SetUp() override {
        CashBoxAreaTest::SetUp();
        OpenList({Box("Касса", 1, "0101")});
        server.Script("/GetOFDList", ScriptedReply{200, OfdReply()});
        find<QAction>(QStringLiteral("actAddExistingCashBox"))->trigger();
        dialog = window->findChild<TfmAddCashBox*>();
        ASSERT_NE(dialog, nullptr);
        // Counts calls finished by the dialog's own caller, apart from finishedCalls, which counts
        // only the main window's. The dialog is the context object, so the connection goes away
        // with it.
        QObject::connect(dialog->caller(), &TCommandCaller::callFinished, dialog,
                         [this] { ++dialogCalls; });
        // Until this first dialog call, the OFD fetch, has finished, the combo box is still empty.
        ASSERT_TRUE(test::WaitUntil([&] { return dialogCalls == 1; }));
        ofd = dialog->findChild<TOfdList*>(QStringLiteral("cbOfdList"));
    }
    template <typename T = QWidget>
    T* in(const char* name) const {
        return dialog->findChild<T*>(QString::fromLatin1(name));
    }
    bool addEnabled() const { return in<QPushButton>("btnSaveKKM")->isEnabled(); }
    // Fills the required fields.
    void fillRequired(int ofdIndex, const QString& id, const QString& token) {
        ofd->setCurrentIndex(ofdIndex);
        in<QLineEdit>("edKKMId")->setText(id);
        in<QLineEdit>("edKKMToken")->setText(token);
    }
    // The target is taken before the click, so a call that finishes while Click runs still counts.
    // Returns false if no further dialog call finishes within WaitUntil's default timeout.
    bool pressAdd() {
        const int target = dialogCalls + 1;
        test::Click(in<QPushButton>("btnSaveKKM"));
        return test::WaitUntil([&] { return dialogCalls >= target; });
    }

    TfmAddCashBox* dialog = nullptr;
    TOfdList* ofd = nullptr;
    int dialogCalls = 0;
};

TEST_F(AddCashBoxTest, opensWithTheCoresOfdsAndNothingChosen) {
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(dialog->isModal());
    ASSERT_EQ(ofd->count(), 3);
    EXPECT_EQ(ofd->itemText(1), QStringLiteral("ОФД «Демо VPN»"));
    EXPECT_EQ(ofd->currentIndex(), -1);
    EXPECT_EQ(ofd->placeholderText(), QStringLiteral("Выбрать ОФД"));
    EXPECT_FALSE(addEnabled());
    EXPECT_FALSE(in("cbUseSoftwareVPN")->isEnabled());
    EXPECT_EQ(in<QPlainTextEdit>("memAdvertisingText")->placeholderText(),
              QStringLiteral("Рекламный текст отображаемый на чеках"));
}

TEST_F(AddCashBoxTest, addIsEnabledByOfdIdAndTokenAlone) {
    struct Case {
        int ofd;
        const char* id;
        const char* token;
        bool optional;  // name, VAT, options and memo filled in too
        bool enabled;
    };
    // Each of the first four rows lacks one of OFD, ID or token and keeps Add disabled even with
    // every optional field filled. The fifth enables it with every optional field empty, and the
    // last shows that index 2 works as well as index 0.
    const Case cases[] = {
        {-1, "11545", "777", true, false}, {0, "", "777", true, false},
        {0, "11545", "", true, false},     {-1, "", "", true, false},
        {0, "11545", "777", false, true},  {2, "1", "1", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.ofd << "/" << c.id << "/" << c.token);
        fillRequired(c.ofd, QString::fromLatin1(c.id), QString::fromLatin1(c.token));
        const QString optional = c.optional ? QStringLiteral("x") : QString();
        for (const char* name : {"edKKMName", "edVATSeries", "edVATNumber"})
            in<QLineEdit>(name)->setText(optional);
        in<QPlainTextEdit>("memAdvertisingText")->setPlainText(optional);
        in<QCheckBox>("cbAutoWithdraw")->setChecked(c.optional);
        EXPECT_EQ(addEnabled(), c.enabled);
    }
    // Letters never reach the digit fields.
    in<QLineEdit>("edKKMId")->clear();
    // keyClicks types through the field's input checks key by key, so of "12a-3 4" only the digits
    // 1, 2, 3 and 4 are kept.
    QTest::keyClicks(in<QLineEdit>("edKKMId"), QStringLiteral("12a-3 4"));
    EXPECT_EQ(in<QLineEdit>("edKKMId")->text(), QStringLiteral("1234"));
}

TEST_F(AddCashBoxTest, softwareVpnOnlyForItsOfdAndAlwaysUncheckedOnChange) {
    auto* vpn = in<QCheckBox>("cbUseSoftwareVPN");
    ofd->setCurrentIndex(1);
    EXPECT_TRUE(vpn->isEnabled());
    EXPECT_FALSE(vpn->isChecked());
    vpn->setChecked(true);
    // Switching to another OFD both disables the box and clears the tick set just before.
    ofd->setCurrentIndex(2);
    EXPECT_FALSE(vpn->isEnabled());
    EXPECT_FALSE(vpn->isChecked());
    ofd->setCurrentIndex(1);
    EXPECT_TRUE(vpn->isEnabled());
    EXPECT_FALSE(vpn->isChecked()) << "the user's earlier tick does not come back";
}

// The record holds both as unsigned 32-bit numbers: the whole range goes out as typed, and
// anything beyond is marked and refused, never sent as 0 and reported as saved.
TEST_F(AddCashBoxTest, idAndTokenTakeTheUnsigned32BitRangeAndRefuseMore) {
    struct Case {
        const char* text;
        std::optional<std::uint32_t> value;  // none: refused
    };
    // Leading zeros are accepted, so "0011545" goes out as 11545. 4294967295 is the largest uint32
    // and is sent; one more is refused, as is a twenty-digit value past even the 64-bit range.
    for (const Case& c :
         {Case{"0", 0u}, Case{"11545", 11545u}, Case{"0011545", 11545u},
          Case{"3000000000", 3000000000u}, Case{"4294967295", 4294967295u},
          Case{"4294967296", std::nullopt}, Case{"99999999999999999999", std::nullopt}}) {
        SCOPED_TRACE(c.text);
        fillRequired(0, QString::fromLatin1(c.text), QString::fromLatin1(c.text));
        // Both fields hold the same text, so a refused value disables Add and marks both fields.
        EXPECT_EQ(in<QPushButton>("btnSaveKKM")->isEnabled(), c.value.has_value());
        for (const char* name : {"edKKMId", "edKKMToken"})
            EXPECT_EQ(StyleNameOf(in<QLineEdit>(name)) == QStringLiteral("FieldErrorStyle"),
                      !c.value.has_value())
                << name;
        if (!c.value) continue;
        // PrepareRecord is called directly, without pressing Add, to read the record that would be
        // sent.
        const json::Json record = dialog->PrepareRecord();
        EXPECT_EQ(record.at("ofd_id").get<std::uint32_t>(), *c.value);
        EXPECT_EQ(record.at("ofd_token").get<std::uint32_t>(), *c.value);
    }
}

TEST_F(AddCashBoxTest, memoGoesIntoCustomDataOnlyWhenItHoldsText) {
    fillRequired(0, QStringLiteral("5"), QStringLiteral("6"));
    // With the memo empty, custom_data is JSON null, not an empty object.
    EXPECT_TRUE(dialog->PrepareRecord().at("custom_data").is_null());
    // The memo mixes guillemets, quotes, a backslash and an empty line, and it must come back
    // character for character.
    const QString memo = QStringLiteral("«Береке» \"скидки\" C:\\путь\nвторая строка\n\nчетвёртая");
    in<QPlainTextEdit>("memAdvertisingText")->setPlainText(memo);
    const json::Json custom = dialog->PrepareRecord().at("custom_data");
    EXPECT_EQ(custom, (json::Json{{"AdvertisingText", memo.toStdString()}}));
}

TEST_F(AddCashBoxTest, sendsTheNewRecordClosesAndReloadsTheList) {
    fillRequired(1, QStringLiteral("11545"), QStringLiteral("92837465"));
    in<QLineEdit>("edKKMName")->setText(QStringLiteral("Касса «Береке»"));
    in<QCheckBox>("cbUseSoftwareVPN")->setChecked(true);
    in<QCheckBox>("cbAutoWithdraw")->setChecked(true);
    in<QCheckBox>("cbVatCertIsPrintable")->setChecked(true);
    in<QLineEdit>("edVATSeries")->setText(QStringLiteral("60001"));
    in<QLineEdit>("edVATNumber")->setText(QStringLiteral("0123456"));
    // Both replies are scripted before Add. A successful save is followed by a list reload on the
    // main window's caller, which WaitCalls(1) counts.
    server.Script("/SaveKKM", ScriptedReply{200, test::Envelope(nullptr)});
    server.Script("/GetKKMList",
                  ScriptedReply{200, test::ListReply({Box("Касса", 1, "0101"),
                                                      Box("Касса «Береке»", 11545, "0202")})});
    // The QPointer turns null only once the dialog is deleted, which tells freed apart from merely
    // hidden.
    QPointer<TfmAddCashBox> guard(dialog);
    ASSERT_TRUE(pressAdd());
    ASSERT_TRUE(WaitCalls(1)) << "the list reloads";

    // The body carries the PIN from the settings. With the PIN removed, it must equal the JSON of
    // a TKKMObject built from the same inputs, so every member the dialog does not set goes out at
    // its default.
    json::Json body = json::Parse(Sent("SaveKKM").back().body);
    EXPECT_EQ(body.value("pin", ""), "1234");
    body.erase("pin");
    TKKMObject expected;
    expected.ofd_uid = kSoftwareVpnOfdUid;
    expected.ofd_id = 11545;
    expected.ofd_token = 92837465;
    expected.local_name = "Касса «Береке»";
    expected.use_software_vpn = true;
    expected.auto_withdraw_money = true;
    expected.vat_certificate = {"60001", "0123456", true};
    EXPECT_EQ(body, expected.AsJSONObject());
    // For a newly added cash box those defaults are shift and document numbers of 1 and a null
    // reg_info.
    EXPECT_EQ(body.at("fr_shift_number"), 1);
    EXPECT_EQ(body.at("shift_document_number"), 1);
    EXPECT_TRUE(body.at("reg_info").is_null());

    EXPECT_TRUE(test::WaitUntil([&] { return guard.isNull(); }, 2000)) << "closed and freed";
    EXPECT_EQ(SubPage(), TSubPageShell::SubList);
    EXPECT_EQ(window->shell(TNavEntryId::CashBoxes)
                  ->container->widget(TSubPageShell::SubList)
                  ->isVisible(),
              true);
}

TEST_F(AddCashBoxTest, coreErrorKeepsTheWindowAndItsInput) {
    fillRequired(0, QStringLiteral("11545"), QStringLiteral("777"));
    in<QLineEdit>("edKKMName")->setText(QStringLiteral("Касса 2"));
    // The reply has status 200 but a nonzero response_code, and the dialog treats that as an
    // error. pressAdd still returns true because the call does finish.
    server.Script("/SaveKKM", ScriptedReply{200, R"({"response_code":5})"});
    ASSERT_TRUE(pressAdd());
    // The error dialog belongs to the add window, not to the main window.
    const test::ShownDialog shown = test::DialogOf(dialog);
    EXPECT_EQ(shown.title, QStringLiteral("Ошибка"));
    EXPECT_FALSE(test::DialogOf(window.get()).visible) << "the dialog is the window's own";
    test::PressDialogButton(dialog, 0);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(in<QLineEdit>("edKKMId")->text(), QStringLiteral("11545"));
    EXPECT_EQ(in<QLineEdit>("edKKMName")->text(), QStringLiteral("Касса 2"));
    EXPECT_EQ(ofd->currentIndex(), 0);
    EXPECT_TRUE(addEnabled());
    // The one GetKKMList is the one OpenList sent during SetUp.
    EXPECT_EQ(Sent("GetKKMList").size(), 1u) << "nothing reloaded";
}

TEST_F(AddCashBoxTest, closingWithoutSavingChangesNothing) {
    // reject closes the dialog without a call. The short wait lets queued events run before the
    // test checks that no request went out.
    dialog->reject();
    QTest::qWait(50);
    EXPECT_EQ(Sent("GetKKMList").size(), 1u);
    EXPECT_TRUE(Sent("SaveKKM").empty());
}

TEST_F(AddCashBoxTest, emptyOfdReplyEmptiesTheList) {
    server.Script("/GetOFDList", ScriptedReply{200, test::Envelope(json::Json::array())});
    // A second fetch into the same combo replaces its items. With an empty reply nothing can be
    // chosen, so Add stays disabled.
    RefreshOFDList(*dialog->caller(), ofd);
    ASSERT_TRUE(test::WaitUntil([&] { return dialogCalls == 2; }));
    EXPECT_EQ(ofd->count(), 0);
    EXPECT_FALSE(addEnabled());
}

}  // namespace
}  // namespace tellary
