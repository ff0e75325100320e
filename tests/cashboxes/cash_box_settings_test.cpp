// The settings sub-page of a cash box: what it shows, the record it sends back and what the
// "Сохранено" dialog leads to.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>

#include "cash_box_fixture.h"
#include "cashboxes/cash_box_area.h"
#include "ui/main_window.h"
#include "ui/style_book.h"
#include "ui/sub_page_shell.h"

namespace tellary {
namespace {

using test::Box;
using test::ScriptedReply;

// A cash box as the core might list it, with every member away from its default.
TKKMObject Listed() {
    // The name is left empty and the fourth Box argument is 17, which is why the settings page
    // shows "Касса 17" as the name.
    TKKMObject box = Box("", 11545, "010101234567", 17);
    // A token of 0 is shown as an empty field with the placeholder "0000000".
    box.ofd_token = 0;
    box.vendor_id = "TLYNO0037843200000";
    box.fr_shift_number = 12;
    box.shift_document_number = 40;
    box.req_num = 9;
    box.is_offline = true;
    box.blocked_info = "нет";
    box.offline_ticket_number = 3;
    box.shift_state = TShiftState::ssOpened;
    box.shift_open_date = MakeDateTime(2024, 5, 17, 8, 55, 12);
    box.cash_sum = 15230.5;
    box.revenue = 48720.25;
    box.non_nullable_sums = {125000, 0, 2480350.75, 15300};
    box.ads_info = {TSimpleTicketAD{{TTicketAdTypeEnum::TICKET_AD_ORG, 5}, "Реклама"}};
    box.owner_id = 1;
    box.use_software_vpn = true;
    box.printer = {3, "POS-80", TPrinterType::ptCOM};
    box.vat_certificate = {"60001", "0123456", true};
    // custom_data has members besides AdvertisingText, so saving must keep them. The text contains
    // a newline to check that the memo keeps line breaks.
    box.custom_data = json::Json{
        {"Promo", {{"code", 7}}}, {"AdvertisingText", "Строка 1\nСтрока 2"}, {"List", {1, 2}}};
    box.bindings = {2, 3};
    // Box was given a registration number, so reg_info is filled and its pos title can be set
    // here.
    box.reg_info->pos.title = "Дүкен";
    return box;
}

// Before each test, the fixture opens Listed on the settings sub-page.
class CashBoxSettingsTest : public test::CashBoxAreaTest {
protected:
    void SetUp() override {
        CashBoxAreaTest::SetUp();
        Open(Listed());
    }
    // Selecting an entry makes one call, which gets an empty OFD list scripted just before the
    // click. Open can be called again to reopen the page with another box.
    void Open(const TKKMObject& box) {
        OpenList({box});
        server.Script("/GetOFDList", ScriptedReply{200, test::Envelope(json::Json::array())});
        ClickEntry(0);
        ASSERT_TRUE(WaitCalls(1));
        test::Click(find<QPushButton>(QStringLiteral("btnCashBoxSettings")));
        ASSERT_EQ(SubPage(), TSubPageShell::SubSettings);
    }
    // Searches only inside the settings sub-page of the cash-box shell, so widgets with the same
    // name on other pages are not found. Returns null when no widget has that name.
    template <typename T = QWidget>
    T* field(const char* name) const {
        return window->shell(TNavEntryId::CashBoxes)
            ->container->widget(TSubPageShell::SubSettings)
            ->findChild<T*>(QString::fromLatin1(name));
    }
    // Presses "Сохранить" against a core that accepts; returns the body without "pin".
    json::Json save() {
        server.Script("/SaveKKM", ScriptedReply{200, test::Envelope(nullptr)});
        test::Click(field<QPushButton>("btnSaveCashBoxSettings"));
        EXPECT_TRUE(WaitCalls(1));
        // Reads the body of the most recent SaveKKM request.
        json::Json body = json::Parse(Sent("SaveKKM").back().body);
        EXPECT_EQ(body.value("pin", ""), "1234");
        // Removing "pin" after checking it lets callers compare the body directly with a
        // TKKMObject's JSON.
        body.erase("pin");
        return body;
    }
};

TEST_F(CashBoxSettingsTest, opensWithTheCashBoxValues) {
    EXPECT_EQ(field<QLineEdit>("edKKMToken")->text(), QString()) << "token 0 shows empty";
    EXPECT_EQ(field<QLineEdit>("edKKMToken")->placeholderText(), QStringLiteral("0000000"));
    EXPECT_EQ(field<QLineEdit>("edKKMName")->text(), QStringLiteral("Касса 17"));
    EXPECT_TRUE(field<QCheckBox>("cbUseSoftwareVPN")->isChecked());
    EXPECT_TRUE(field<QCheckBox>("cbUseSoftwareVPN")->isEnabled());
    EXPECT_FALSE(field<QCheckBox>("cbAutoWithdraw")->isChecked());
    EXPECT_TRUE(field<QCheckBox>("cbVatCertIsPrintable")->isChecked());
    EXPECT_EQ(field<QLineEdit>("edVATSeries")->text(), QStringLiteral("60001"));
    EXPECT_EQ(field<QLineEdit>("edVATNumber")->text(), QStringLiteral("0123456"));
    EXPECT_EQ(field<QPlainTextEdit>("memAdvertisingText")->toPlainText(),
              QStringLiteral("Строка 1\nСтрока 2"));
    EXPECT_EQ(find<QLabel>(QStringLiteral("lbCashBoxTabHeader"))->text(),
              QStringLiteral("Настройки"));

    // Reopens the page with a named box: non-zero token, no custom_data and VPN off. This checks
    // that no value from the first box carries over.
    TKKMObject named = Listed();
    named.ofd_token = 92837465;
    named.local_name = "Касса №1 (зал)";
    named.custom_data.reset();
    named.use_software_vpn = false;
    named.ofd_uid = "5B8E2A9C61D347F0A1B2C3D4E5F60718";  // not the VPN OFD: still a free choice
    Open(named);
    EXPECT_EQ(field<QLineEdit>("edKKMToken")->text(), QStringLiteral("92837465"));
    EXPECT_EQ(field<QLineEdit>("edKKMName")->text(), QStringLiteral("Касса №1 (зал)"));
    // When custom_data is absent, the memo is empty.
    EXPECT_EQ(field<QPlainTextEdit>("memAdvertisingText")->toPlainText(), QString());
    EXPECT_TRUE(field<QCheckBox>("cbUseSoftwareVPN")->isEnabled());
    EXPECT_FALSE(field<QCheckBox>("cbUseSoftwareVPN")->isChecked());
}

// After an unchanged save, the fallback name shown on the page, "Касса 17", is sent back as
// local_name. All other members, token 0 included, are sent exactly as listed.
TEST_F(CashBoxSettingsTest, unchangedSaveSendsTheListedRecordWithItsShownName) {
    const json::Json body = save();
    TKKMObject expected = Listed();
    expected.local_name = "Касса 17";
    EXPECT_EQ(body, expected.AsJSONObject())
        << "token 0, the shown name, and every other member as listed";
}

// A cleared name is sent as empty and does not fall back to "Касса 17" again. Only AdvertisingText
// changes inside custom_data; Promo and List stay as they were.
TEST_F(CashBoxSettingsTest, editedFieldsGoIntoTheCopyAndOtherCustomDataStays) {
    field<QLineEdit>("edKKMToken")->setText(QStringLiteral("5555"));
    field<QLineEdit>("edKKMName")->clear();
    field<QCheckBox>("cbUseSoftwareVPN")->setChecked(false);
    field<QCheckBox>("cbAutoWithdraw")->setChecked(true);
    field<QCheckBox>("cbVatCertIsPrintable")->setChecked(false);
    field<QLineEdit>("edVATSeries")->setText(QStringLiteral("62001"));
    field<QLineEdit>("edVATNumber")->clear();
    field<QPlainTextEdit>("memAdvertisingText")->setPlainText(QStringLiteral("Новый\n«текст»"));
    const json::Json body = save();

    TKKMObject expected = Listed();
    expected.ofd_token = 5555;
    expected.local_name.clear();
    expected.use_software_vpn = false;
    expected.auto_withdraw_money = true;
    // The members are series, number and printable, in the same order as in Listed. The cleared
    // number becomes "".
    expected.vat_certificate = {"62001", "", false};
    (*expected.custom_data)["AdvertisingText"] = "Новый\n«текст»";
    EXPECT_EQ(body, expected.AsJSONObject());
    EXPECT_EQ(body.at("custom_data").at("Promo"), (json::Json{{"code", 7}}));
}

// Absent custom_data becomes an object that holds only AdvertisingText, even when the memo is
// empty. Existing members are kept. A member spelled "advertisingtext" in lower case is dropped in
// favour of the new text.
TEST_F(CashBoxSettingsTest, advertisingTextIsAlwaysSentAsAString) {
    struct Case {
        std::optional<json::Json> custom;
        QString memo;
        json::Json sent;
    };
    const std::vector<Case> cases = {
        {std::nullopt, {}, {{"AdvertisingText", ""}}},
        {std::nullopt, "Рахмет!", {{"AdvertisingText", "Рахмет!"}}},
        {json::Json{{"Other", true}}, {}, {{"Other", true}, {"AdvertisingText", ""}}},
        // A differently spelled member would shadow the new text when read back.
        {json::Json{{"advertisingtext", "old"}, {"Other", 1}},
         "new",
         {{"Other", 1}, {"AdvertisingText", "new"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sent.dump());
        TKKMObject box = Listed();
        box.custom_data = c.custom;
        Open(box);
        field<QPlainTextEdit>("memAdvertisingText")->setPlainText(c.memo);
        EXPECT_EQ(save().at("custom_data"), c.sent);
        // Pressing OK on the "Сохранено" dialog starts a list reload. Waiting for that call keeps
        // it from being counted by the next Open.
        test::PressDialogButton(window.get(), 0);
        ASSERT_TRUE(WaitCalls(1));
    }
}

// A token of the whole unsigned 32-bit range is saved as typed; one beyond is refused.
TEST_F(CashBoxSettingsTest, tokenTakesTheUnsigned32BitRangeAndRefusesMore) {
    // 3000000000 is above the signed 32-bit maximum of 2147483647 and is still saved unchanged.
    field<QLineEdit>("edKKMToken")->setText(QStringLiteral("3000000000"));
    EXPECT_EQ(save().at("ofd_token"), 3000000000u);
    test::PressDialogButton(window.get(), 0);
    ASSERT_TRUE(WaitCalls(1));
    Open(Listed());
    field<QLineEdit>("edKKMToken")->setText(QStringLiteral("4294967295"));
    // 4294967295 is 2^32 − 1, the largest value accepted.
    EXPECT_EQ(save().at("ofd_token"), 4294967295u);
    test::PressDialogButton(window.get(), 0);
    ASSERT_TRUE(WaitCalls(1));
    Open(Listed());
    // One more than the maximum disables saving and puts the error style on the field.
    field<QLineEdit>("edKKMToken")->setText(QStringLiteral("4294967296"));
    EXPECT_FALSE(field<QPushButton>("btnSaveCashBoxSettings")->isEnabled());
    EXPECT_EQ(StyleNameOf(field<QLineEdit>("edKKMToken")), QStringLiteral("FieldErrorStyle"));
}

// Dismissing the dialog by its backdrop sends no reload. GetKKMList stays at the single call made
// by Open, and the page stays on settings.
TEST_F(CashBoxSettingsTest, okReloadsToTheListABackdropClickStaysHere) {
    save();
    test::ShownDialog shown = test::DialogOf(window.get());
    EXPECT_EQ(shown.title, QStringLiteral("Сохранено"));
    EXPECT_EQ(shown.text, QStringLiteral("Настройки кассы успешно сохранены"));
    EXPECT_EQ(shown.captions, QStringList{QStringLiteral("ОК")});

    test::Click(find(QStringLiteral("DialogLayoutBackgroundRect")));
    // The wait lets the dialog finish closing before its visibility is checked.
    QTest::qWait(100);
    EXPECT_FALSE(test::DialogOf(window.get()).visible);
    EXPECT_EQ(SubPage(), TSubPageShell::SubSettings);
    EXPECT_EQ(Sent("GetKKMList").size(), 1u);

    TKKMObject saved = Listed();
    saved.local_name = "Касса 17";
    // Scripts the reply for the reload that pressing OK will start.
    server.Script("/GetKKMList", ScriptedReply{200, test::ListReply({saved})});
    save();
    test::PressDialogButton(window.get(), 0);
    ASSERT_TRUE(WaitCalls(1));
    // Only OK starts the reload: the count goes from 1 to 2, the page returns to the list, and
    // nothing is selected.
    EXPECT_EQ(Sent("GetKKMList").size(), 2u);
    EXPECT_EQ(SubPage(), TSubPageShell::SubList);
    EXPECT_EQ(area->SelectedRecord(), nullptr) << "the reloaded list has no selection";
}

// A 403 reply shows "Ошибка". After it is dismissed, the page, the typed name and the single
// GetKKMList call are all unchanged.
TEST_F(CashBoxSettingsTest, failedSaveKeepsTheInput) {
    field<QLineEdit>("edKKMName")->setText(QStringLiteral("Новое имя"));
    server.Script("/SaveKKM", ScriptedReply{403, R"({"response_code":403})"});
    test::Click(field<QPushButton>("btnSaveCashBoxSettings"));
    ASSERT_TRUE(WaitCalls(1));
    EXPECT_EQ(test::DialogOf(window.get()).title, QStringLiteral("Ошибка"));
    test::PressDialogButton(window.get(), 0);
    EXPECT_EQ(SubPage(), TSubPageShell::SubSettings);
    EXPECT_EQ(field<QLineEdit>("edKKMName")->text(), QStringLiteral("Новое имя"));
    EXPECT_EQ(Sent("GetKKMList").size(), 1u);
}

}  // namespace
}  // namespace tellary
