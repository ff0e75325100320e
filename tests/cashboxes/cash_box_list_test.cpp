// The cash-box list: what a GetKKMList reply turns into, the search, the empty-list panel, and
// the cash-box picker of the other pages.

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QListView>
#include <QStackedWidget>
#include <QTest>

#include "cash_box_fixture.h"
#include "cashboxes/cash_box_area.h"
#include "cashboxes/cash_box_list_model.h"
#include "cashboxes/cash_box_list_page.h"
#include "cashboxes/cash_box_picker.h"
#include "ui/command_call.h"
#include "ui/main_window.h"
#include "ui/sub_page_shell.h"

namespace tellary {
namespace {

using test::Box;
using test::CashBoxAreaTest;
using test::ScriptedReply;

// Reads the DisplayRole text of column 0 for each row, in row order. Given the view's model, this
// means only the rows the search filter lets through. An empty model gives an empty list.
QStringList Captions(const QAbstractItemModel* model) {
    QStringList out;
    for (int row = 0; row < model->rowCount(); ++row)
        out << model->index(row, 0).data(Qt::DisplayRole).toString();
    return out;
}

// Same walk as Captions, but reads DetailRole. The cases below show this is "ID:<id> РНМ:<number>"
// for a registered box and an empty string for a box without registration data.
QStringList Details(const QAbstractItemModel* model) {
    QStringList out;
    for (int row = 0; row < model->rowCount(); ++row)
        out << model->index(row, 0).data(TCashBoxListModel::DetailRole).toString();
    return out;
}

// The cases run one after another on the same fixture, so each reply replaces the list left by the
// one before. That is how the last case shows that an empty reply clears a filled list.
TEST_F(CashBoxAreaTest, replyFillsTheListOrShowsTheEmptyPage) {
    struct Case {
        std::vector<TKKMObject> boxes;
        int subPage;
        QStringList captions;
    };
    // An empty reply picks SubEmpty and any entry picks SubList. The third case lists IDs 3, 1, 2
    // and expects them in that same order, so the list is not sorted.
    const std::vector<Case> cases = {
        {{}, TSubPageShell::SubEmpty, {}},
        {{Box("Магазин 1", 11545, "010101234567")}, TSubPageShell::SubList, {"Магазин 1"}},
        {{Box("Касса 3", 3), Box("Касса 1", 1), Box("Касса 2", 2)},
         TSubPageShell::SubList,
         {"Касса 3", "Касса 1", "Касса 2"}},
        {{}, TSubPageShell::SubEmpty, {}},  // a later empty reply empties the list again
    };
    for (const Case& c : cases) {
        // Failures are labelled with the joined captions. Both empty cases get the same empty
        // label, so tell them apart by their position.
        SCOPED_TRACE(c.captions.join(u',').toStdString());
        OpenList(c.boxes);
        EXPECT_EQ(SubPage(), c.subPage);
        EXPECT_EQ(Captions(area->listPage()->view()->model()), c.captions) << "in reply order";
        // The main window stays on the cash-box page even when the empty sub-page is shown.
        EXPECT_EQ(window->CurrentPage(), TNavEntryId::CashBoxes);
    }
}

// The caption is local_name when it is not empty, and otherwise vendor_id, not the registration
// number. The detail line is only filled when the box has registration data.
TEST_F(CashBoxAreaTest, captionIsTheNameElseTheFactoryNumberAndDetailNeedsRegistration) {
    TKKMObject named = Box("Магазин 1", 11545, "010101234567");
    TKKMObject unnamed = Box("", 7, "RNM7");
    unnamed.vendor_id = "SWK00012345";
    TKKMObject unregistered = Box("Без регистрации", 8);
    OpenList({named, unnamed, unregistered});

    // reg_info: null still gives registration data, with an empty number.
    json::Json nullReg = Box("Пустая регистрация", 9).AsJSONObject();
    // The raw record's reg_info is overwritten with JSON null, which the typed object cannot
    // express. The last expectation shows that null still gives "ID:9 РНМ:", with an empty number.
    nullReg["reg_info"] = nullptr;
    // Builds the reply array from the same three boxes and appends the null-registration record.
    // The reply therefore carries four entries in this order.
    json::Json list = json::Parse(test::ListReply({named, unnamed, unregistered}))["response_data"];
    list.push_back(nullReg);
    server.Script("/GetKKMList", ScriptedReply{200, test::Envelope(list)});
    // A second GetKKMList replaces the three-entry list that OpenList loaded. WaitCalls(1) blocks
    // until that call has finished.
    area->RefreshKKMList();
    ASSERT_TRUE(WaitCalls(1));

    const QAbstractItemModel* model = area->listPage()->view()->model();
    EXPECT_EQ(Captions(model),
              (QStringList{"Магазин 1", "SWK00012345", "Без регистрации", "Пустая регистрация"}));
    EXPECT_EQ(Details(model),
              (QStringList{"ID:11545 РНМ:010101234567", "ID:7 РНМ:RNM7", "", "ID:9 РНМ:"}));
}

// The filter compares the text case-insensitively against the name and the detail line, Kazakh
// letters included. An ID is only found through the detail line, so "3154" finds nothing: Склад
// has no registration data.
TEST_F(CashBoxAreaTest, searchMatchesNameOrDetailIgnoringCase) {
    OpenList({Box("Магазин 1", 11545, "010101234567"), Box("Дүкен Әсем", 22001, "020202"),
              Box("Склад", 3154), Box("Касса №1 (зал)", 48000, "030303")});
    auto* search = find<QLineEdit>(QStringLiteral("sbCashBoxList"));
    QListView* view = area->listPage()->view();
    struct Case {
        QString typed;
        QStringList shown;
    };
    const std::vector<Case> cases = {
        {"1154", {"Магазин 1"}},     // first digits of the ID
        {"магазин", {"Магазин 1"}},  // name, other case
        {"МАГАЗИН", {"Магазин 1"}},
        {"әсем", {"Дүкен Әсем"}},  // Kazakh letters, other case
        {"ДҮКЕН", {"Дүкен Әсем"}},
        {"рнм:0", {"Магазин 1", "Дүкен Әсем", "Касса №1 (зал)"}},  // the detail line
        {"3154", {}},  // the ID of a cash box without registration data is not on its line
        {"№1 (", {"Касса №1 (зал)"}},
        {"нет такой", {}},
        {"", {"Магазин 1", "Дүкен Әсем", "Склад", "Касса №1 (зал)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        // Each case starts from an empty field with the first row selected. The check after typing
        // then proves that the filter change cleared the selection, not state left over from the
        // previous case.
        search->clear();
        view->setCurrentIndex(view->model()->index(0, 0));
        ASSERT_NE(area->SelectedRecord(), nullptr);
        // Inserting one letter at a time makes the filter react to every prefix, for example "1",
        // "11" up to "1154", not just the final text.
        for (const QChar letter : c.typed) search->insert(letter);  // letter by letter
        EXPECT_EQ(Captions(view->model()), c.shown);
        // With nothing typed, the filter does not change after the row is selected, so no
        // expectation is made about the selection.
        if (!c.typed.isEmpty()) {
            EXPECT_EQ(area->SelectedRecord(), nullptr)
                << "changing the filter clears the selection";
        }
    }
}

// The panel depends on the whole list, not on the visible rows. "zzz" hides every entry, yet the
// panel stays hidden.
TEST_F(CashBoxAreaTest, notFoundPanelShowsOnlyForAnEmptyList) {
    OpenList({Box("Магазин 1", 11545, "0101")});
    auto* panel = find(QStringLiteral("NotFoundLayout"));
    EXPECT_FALSE(panel->isVisible());
    QTest::keyClicks(find<QLineEdit>(QStringLiteral("sbCashBoxList")), QStringLiteral("zzz"));
    EXPECT_FALSE(panel->isVisible()) << "entries hidden by the search still count";

    // After an empty reply the shell shows SubEmpty. Switching its container to SubList by hand
    // copies the breadcrumb route, and the panel shows there because the list has no entries.
    OpenList({});
    window->shell(TNavEntryId::CashBoxes)
        ->container->setCurrentIndex(TSubPageShell::SubList);  // the crumb can still lead here
    EXPECT_TRUE(panel->isVisible());
}

// No OpenList runs first, so the reload has to create the list page itself. findChildren finding
// exactly one named view shows the page is built once, not twice.
TEST_F(CashBoxAreaTest, reloadBeforeTheTabWasOpenedFillsItOnce) {
    server.Script("/GetKKMList", ScriptedReply{200, test::ListReply({Box("Касса", 1, "0101")})});
    area->RefreshKKMList();
    ASSERT_TRUE(WaitCalls(1));
    EXPECT_EQ(window->findChildren<QListView*>(QStringLiteral("lbxCashBoxList")).size(), 1);
    EXPECT_EQ(area->listPage()->view()->model()->rowCount(), 1);
    EXPECT_EQ(SubPage(), TSubPageShell::SubList);
}

// Three failures are tried: a 200 reply carrying only a response_code, a 500 status, and an
// envelope whose data is an object rather than an array. After each one a dialog must appear.
TEST_F(CashBoxAreaTest, failedReloadKeepsTheList) {
    OpenList({Box("Магазин 1", 11545, "0101"), Box("Склад", 2, "0202")});
    for (const ScriptedReply& reply : {ScriptedReply{200, R"({"response_code":5})"},
                                       ScriptedReply{500, R"({"response_code":7})"},
                                       ScriptedReply{200, test::Envelope({{"not", "a list"}})}}) {
        server.Script("/GetKKMList", reply);
        area->RefreshKKMList();
        ASSERT_TRUE(WaitCalls(1));
        EXPECT_TRUE(test::DialogOf(window.get()).visible);
        // Each dialog is dismissed with its first button before the next pass, so the next
        // DialogOf sees a fresh dialog.
        test::PressDialogButton(window.get(), 0);
        EXPECT_EQ(Captions(area->listPage()->view()->model()), (QStringList{"Магазин 1", "Склад"}));
        EXPECT_EQ(SubPage(), TSubPageShell::SubList);
    }
}

// With kkmID 0 nothing is selected (index -1, tag 0, empty string). A matching ID selects that
// box. An unknown ID such as 99999 falls back to row 0. In the second case the tag string equals
// the AdvertisingText member of the chosen box's custom_data.
TEST_F(CashBoxAreaTest, pickerSelectsNothingTheMatchOrTheFirst) {
    TKKMObject third = Box("Третья", 30003, "0303");
    third.custom_data = json::Json{{"AdvertisingText", "Ждём вас снова!"}, {"Other", 1}};
    server.Script("/GetKKMList",
                  ScriptedReply{200, test::ListReply({Box("Первая", 10001, "0101"),
                                                      Box("Вторая", 20002), third})});
    // One picker is reused for every case. The count stays at 3, so each fill replaces the items
    // instead of appending to them.
    TCashBoxPicker picker(window.get());
    struct Case {
        std::uint32_t kkmID;
        int index;
        std::uint32_t tag;
        QString tagString;
    };
    for (const Case& c : {Case{0, -1, 0, {}}, Case{30003, 2, 30003, "Ждём вас снова!"},
                          Case{99999, 0, 10001, {}}}) {
        SCOPED_TRACE(c.kkmID);
        int changes = 0;
        // The counter is connected for one fill and disconnected afterwards, so counts do not
        // carry into the next pass. Even in the first case, where a new empty combo box goes from
        // -1 to -1, exactly one currentIndexChanged is expected per fill.
        const auto counter = QObject::connect(&picker, &QComboBox::currentIndexChanged,
                                              window.get(), [&] { ++changes; });
        bool filled = false;
        RefreshKKMList(*window->caller(), &picker, c.kkmID, [&] { filled = true; });
        ASSERT_TRUE(WaitCalls(1));
        QObject::disconnect(counter);
        EXPECT_TRUE(filled);
        EXPECT_EQ(picker.count(), 3);
        EXPECT_EQ(picker.currentIndex(), c.index);
        EXPECT_EQ(picker.HasSelection(), c.index >= 0);
        EXPECT_EQ(picker.SelectedTag(), c.tag);
        EXPECT_EQ(picker.SelectedTagString(), c.tagString);
        EXPECT_EQ(changes, 1) << "the page hears of the fill once";
    }
    EXPECT_EQ(picker.itemData(0, TCashBoxPicker::DetailRole).toString(),
              QStringLiteral("ID:10001 РНМ:0101"));
    // The second box was built without a registration number, so its detail is empty, just as in
    // the list.
    EXPECT_EQ(picker.itemData(1, TCashBoxPicker::DetailRole).toString(), QString());
    EXPECT_EQ(picker.placeholderText(), QStringLiteral("Выберите кассу"));

    server.Script("/GetKKMList", ScriptedReply{500, R"({"response_code":7})"});
    // No completion callback is passed here. After the 500 reply the three earlier items remain.
    RefreshKKMList(*window->caller(), &picker, 0);
    ASSERT_TRUE(WaitCalls(1));
    EXPECT_EQ(picker.count(), 3) << "a failed call leaves the list as it was";
}

}  // namespace
}  // namespace tellary
