// The operator list, the info sub-page under the operator's name, and deletion.

#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>

#include "operators/operator_list_model.h"
#include "operators/operators_area.h"
#include "operators_fixture.h"
#include "ui/dialog_layout.h"
#include "ui/main_window.h"
#include "ui/sub_page_shell.h"

namespace tellary {
namespace {

using test::DialogOf;
using test::Ok;
using test::OperatorJson;
using test::OperatorsTest;

// An empty reply shows the empty sub-page rather than an empty list.
TEST_F(OperatorsTest, emptyReplyShowsTheEmptySubPageWithItsAddButton) {
    OpenPage({});
    EXPECT_EQ(SubPage(), TSubPageShell::SubEmpty);
    // The empty sub-page carries its own add button, because the header's button sits on the list.
    EXPECT_TRUE(find("btnOperatorAddEmpty")->isVisible());
    EXPECT_FALSE(find("cbOperatorAddPageHeader")->isVisible()) << "the header's is for the list";
    EXPECT_EQ(Title(), QStringLiteral("Операторы ККМ"));
}

TEST_F(OperatorsTest, entriesShowNameCodeAndRoleAndFilterByNameOrCode) {
    OpenPage({OperatorJson(5, "Дмитрий Ким", 3), OperatorJson(8, "Айгерім Сәрсенова", 2),
              OperatorJson(9, "Без роли", 0)});
    ASSERT_EQ(SubPage(), TSubPageShell::SubList);
    auto* list = find<QListView>("lbxOperatorList");
    EXPECT_EQ(test::Captions(list),
              (QStringList{QStringLiteral("Дмитрий Ким"), QStringLiteral("Айгерім Сәрсенова"),
                           QStringLiteral("Без роли")}))
        << "the reply's order";
    const auto detail = [&](int row) {
        return list->model()->index(row, 0).data(TOperatorListModel::DetailRole).toString();
    };
    // The detail is "Код:", the id, a middle dot, then the role name. Id 5 with role 3 gives
    // "Код:5·Кассир"; id 8 with role 2 gives "Старший кассир".
    EXPECT_EQ(detail(0), QStringLiteral("Код:5\u00B7Кассир"));
    EXPECT_EQ(detail(1), QStringLiteral("Код:8\u00B7Старший кассир"));
    // Role 0 leaves nothing after the dot.
    EXPECT_EQ(detail(2), QStringLiteral("Код:9\u00B7"));
    EXPECT_FALSE(find("NotFoundLayout")->isVisible());

    auto* search = find<QLineEdit>("sbOperatorList");
    // The lowercase "сәр" finds "Сәрсенова", so matching ignores case.
    test::TypeText(search, QStringLiteral("сәр"));
    EXPECT_EQ(test::Captions(list), QStringList{QStringLiteral("Айгерім Сәрсенова")});
    search->setText(QStringLiteral("9"));
    // "9" matches only the operator whose id is 9; the other ids are 5 and 8.
    EXPECT_EQ(test::Captions(list), QStringList{QStringLiteral("Без роли")}) << "by the code";
    search->setText(QStringLiteral("нет такого"));
    // A search with no match empties the list and shows the not-found layout. Clearing the search
    // brings all three rows back and hides it again.
    EXPECT_EQ(list->model()->rowCount(), 0);
    EXPECT_TRUE(find("NotFoundLayout")->isVisible());
    search->clear();
    EXPECT_EQ(list->model()->rowCount(), 3);
    EXPECT_FALSE(find("NotFoundLayout")->isVisible());
}

TEST_F(OperatorsTest, entryClickOpensTheInfoSubPageUnderTheOperatorsName) {
    struct Case {
        const char* name;
        const char* role;
        const char* code;
    };
    OpenPage({OperatorJson(5, "Дмитрий Ким", 3), OperatorJson(9, "Без роли", 0)});
    // One pass per operator: one with role 3, and one with role 0 whose role label must stay
    // empty.
    for (const Case& c : {Case{"Дмитрий Ким", "Кассир", "5"}, Case{"Без роли", "", "9"}}) {
        SCOPED_TRACE(c.name);
        // Each pass goes back to the list first, because the previous click left the info sub-page
        // on show.
        window->shell(TNavEntryId::Operators)->container->setCurrentIndex(TSubPageShell::SubList);
        ClickEntry(QString::fromUtf8(c.name));
        ASSERT_EQ(SubPage(), TSubPageShell::SubInfo);
        EXPECT_EQ(Title(), QString::fromUtf8(c.name));
        // The button above the info carries the name too.
        EXPECT_EQ(find<QPushButton>("btnOperatorInfo")->text(), QString::fromUtf8(c.name));
        EXPECT_EQ(find<QLabel>("lbOperatorRole")->text(), QString::fromUtf8(c.role));
        EXPECT_EQ(find<QLabel>("lbOperatorCode")->text(), QString::fromUtf8(c.code));
        EXPECT_TRUE(find("btnOperatorSettings")->isVisible());
        EXPECT_TRUE(find("NavBarHeader")->isVisible()) << "the back button";
    }
}

TEST_F(OperatorsTest, longNameWrapsInTheTitleWithoutWideningThePage) {
    const std::string name =
        "Анна-Мария Константиновна Верховцева-Тулеугалиева, старший смены торгового зала "
        "номер два";
    OpenPage({OperatorJson(4, name, 3)});
    window->resize(800, 600);
    // A zero wait lets pending resize and layout events run before the page width is read.
    QTest::qWait(0);
    const int pageWidth = window->tcMain()->width();
    ClickEntry(QString::fromStdString(name));
    auto* title = find<QLabel>("lbOperatorTabHeader");
    // A height above two font lines means the title wrapped. WaitUntil allows for layout that runs
    // after the click.
    ASSERT_TRUE(test::WaitUntil([&] {
        return title->height() > 2 * title->fontMetrics().height();
    })) << "height "
        << title->height();
    EXPECT_EQ(window->width(), 800);
    // Wrapping keeps the window at 800 and the main area at the width it had before the click.
    EXPECT_EQ(window->tcMain()->width(), pageWidth);
    EXPECT_LE(title->geometry().right(), find("layOperatorTabHeader")->width());
    // The label is exactly as tall as its text needs at its own width, neither clipped nor padded.
    EXPECT_EQ(title->height(), MeasureLabelTextHeight(title, title->width()));
    // The name crumb gives way too: the breadcrumb row needs no more than the page has.
    auto* breadcrumb = find("BreadcrumbOperator");
    EXPECT_LE(breadcrumb->minimumSizeHint().width(), breadcrumb->width());

    // A wider window needs fewer lines: the header follows the width, not only the switches.
    const int narrowHeight = title->height();
    window->resize(1400, 700);
    // Widening to 1400 must make the title shorter, so its height is recomputed on resize;
    // afterwards it matches the measurement again.
    ASSERT_TRUE(test::WaitUntil([&] { return title->height() < narrowHeight; }));
    EXPECT_EQ(title->height(), MeasureLabelTextHeight(title, title->width()));
}

// Names come from the core: whatever they hold is shown as the text it is, never as markup (an
// image from a file, a link, a hidden line).
TEST_F(OperatorsTest, markupInANameIsShownAsText) {
    const std::string name = "<i>Курсив</i> <img src=\"x.png\">";
    OpenPage({OperatorJson(4, name, 3)});
    ClickEntry(QString::fromStdString(name));
    auto* title = find<QLabel>("lbOperatorTabHeader");
    // The text must equal the name unchanged, tags included.
    EXPECT_EQ(title->text(), QString::fromStdString(name));
    EXPECT_EQ(title->textFormat(), Qt::PlainText);
}

TEST_F(OperatorsTest, cancellingTheDeletionSendsNothing) {
    OpenPage({OperatorJson(5, "Дмитрий Ким", 3)});
    ClickEntry(QStringLiteral("Дмитрий Ким"));
    test::Click(find<QPushButton>("btnDeleteOperator"));
    // The confirmation appears on the main window, with Cancel as the first button and Delete as
    // the second.
    const auto shown = DialogOf(window.get());
    EXPECT_EQ(shown.title, QStringLiteral("Удалить оператора ККМ"));
    EXPECT_EQ(shown.text, QStringLiteral("Вы действительно хотите удалить данного оператора ККМ?"));
    EXPECT_EQ(shown.captions, (QStringList{QStringLiteral("Отмена"), QStringLiteral("Удалить")}));
    // Button 0 is "Отмена".
    test::PressDialogButton(window.get(), 0);
    // Gives a deletion call 100 ms to appear before asserting none did.
    QTest::qWait(100);
    EXPECT_EQ(Count("DeleteOperator"), 0u);
    EXPECT_EQ(SubPage(), TSubPageShell::SubInfo);
    EXPECT_EQ(Title(), QStringLiteral("Дмитрий Ким"));
}

TEST_F(OperatorsTest, deletingSendsTheKeptRecordAndTheLastOneLeavesTheEmptySubPage) {
    // The record carries an owner, an email and custom data that the page never shows.
    json::Json kept = OperatorJson(5, "Дмитрий Ким", 3, {11, 12});
    kept["owner_id"] = 42;
    kept["email"] = "kim@example.kz";
    kept["custom_data"] = {{"shift", "night"}};
    OpenPage({kept});
    ClickEntry(QStringLiteral("Дмитрий Ким"));

    // Both replies are set before the click: one for the deletion and one for the reload that
    // follows it.
    Reply("DeleteOperator", Ok(nullptr));
    Reply("GetOperatorList", Ok(json::Json::array()));
    test::Click(find<QPushButton>("btnDeleteOperator"));
    // Button 1 is "Удалить".
    test::PressDialogButton(window.get(), 1);
    ASSERT_TRUE(WaitCalls(2));  // the deletion, then the reload
    ASSERT_EQ(Count("DeleteOperator"), 1u);
    // The body equals the whole record as received, so the unshown fields go back unchanged.
    EXPECT_EQ(Bodies("DeleteOperator")[0], kept);
    EXPECT_EQ(Count("GetOperatorList"), 2u);
    EXPECT_EQ(SubPage(), TSubPageShell::SubEmpty);
    // Once the last operator is gone, nothing stays selected and the back header is hidden.
    EXPECT_TRUE(area->SelectedTag().isEmpty());
    EXPECT_FALSE(find("NavBarHeader")->isVisible());
}

TEST_F(OperatorsTest, failedCallsLeaveThePageAsItWas) {
    OpenPage({OperatorJson(5, "Дмитрий Ким", 3)});
    ClickEntry(QStringLiteral("Дмитрий Ким"));

    // A bare response_code without Ok makes the deletion fail.
    Reply("DeleteOperator", json::Json{{"response_code", 5}}.dump());
    test::Click(find<QPushButton>("btnDeleteOperator"));
    test::PressDialogButton(window.get(), 1);
    ASSERT_TRUE(WaitCalls(1));
    EXPECT_EQ(DialogOf(window.get()).title, QStringLiteral("Ошибка"));
    // Closes the error dialog; the page stays on the operator's info.
    test::PressDialogButton(window.get(), 0);
    EXPECT_EQ(SubPage(), TSubPageShell::SubInfo);
    EXPECT_EQ(Count("GetOperatorList"), 1u) << "no reload after a failed deletion";

    // A reload that fails keeps the entries the page had.
    window->shell(TNavEntryId::Operators)->container->setCurrentIndex(TSubPageShell::SubList);
    // An empty body with status 502 fails the reload, and the old row must stay.
    Reply("GetOperatorList", "", 502);
    window->NavEntryClick(TNavEntryId::Operators);
    ASSERT_TRUE(WaitCalls(1));
    EXPECT_EQ(SubPage(), TSubPageShell::SubList);
    EXPECT_EQ(find<QListView>("lbxOperatorList")->model()->rowCount(), 1);
    // A successful reply whose payload is not a list also fails: it shows an error and also keeps
    // the row.
    Reply("GetOperatorList", Ok(json::Json{{"not", "a list"}}));
    window->NavEntryClick(TNavEntryId::Operators);
    ASSERT_TRUE(WaitCalls(1));
    EXPECT_EQ(DialogOf(window.get()).title, QStringLiteral("Ошибка"));
    EXPECT_EQ(find<QListView>("lbxOperatorList")->model()->rowCount(), 1);
}

}  // namespace
}  // namespace tellary
