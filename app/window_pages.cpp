/*
 * Builds the table the main window takes its navigation bar and pages from, with one entry per bar
 * item in bar order. Each entry gives an id, a translatable title, an icon, the roles that see it,
 * a page name, how the page object is built and which of its methods runs on opening. Some entries
 * also say where the item stands, whether it can be selected, which roles it opens for after
 * sign-in, or a shell. The sections list pairs the Connection entry's TConnectionPage with a
 * TShopDatabaseSection.
 */
#include "app/window_pages.h"

#include "cashboxes/cash_box_area.h"
#include "goods/goods_area.h"
#include "journal/journal_page.h"
#include "operators/operators_area.h"
#include "overview/overview_page.h"
#include "printers/printers_page.h"
#include "shift/money_placement_page.h"
#include "shift/reports_page.h"
#include "tickets/ticket_page.h"
#include "ui/about_page.h"
#include "ui/connection_page.h"
#include "ui/manual_page.h"
#include "ui/shop_database_section.h"

namespace tellary {

// The registry is a function-local static, built on the first call (thread-safe since C++11) and
// shared by every caller for the rest of the program; the window is handed this same object.
const TPageRegistry& WindowPages() {
    using enum TNavEntryId;
    // Only the four footer entries (OperatorStatus, About, Manual, Language) set place; every
    // other entry leaves it out and takes the member's default.
    constexpr TNavPlace kFooter = TNavPlace::Footer;
    // Designated initializers must follow the member order of the entry type, so a field added to
    // an entry goes in that order: place between icon and shownTo, selectable after shownTo.
    // shownTo and openedAfterSignIn combine roles with |; for example, Reports is shown to
    // kAdministrator | kSeniorCashier. Connection, Manual and Language have no open handler.
    // OperatorStatus has neither page nor build and is not selectable. Only CashBoxes and
    // Operators name a shell, and only Overview opens itself after sign-in.
    static const TPageRegistry pages{
        .entries =
            {
                {.id = Connection,
                 .title = QT_TRANSLATE_NOOP("TNavBar", "Подключение"),
                 .icon = "nav-connection",
                 .shownTo = kEveryone,
                 .page = "tiConnection",
                 .build = Build<TConnectionPage>()},
                {.id = Overview,
                 .title = QT_TRANSLATE_NOOP("TNavBar", "Обзор"),
                 .icon = "nav-overview",
                 .shownTo = kSignedIn,
                 .page = "tiOverview",
                 .build = Build<TOverviewPage>(),
                 .open = OnOpen(&TOverviewPage::Opening),
                 .openedAfterSignIn = kAdministrator | kSeniorCashier},
                {.id = CashBoxes,
                 .title = QT_TRANSLATE_NOOP("TNavBar", "Кассы"),
                 .icon = "nav-cashbox",
                 .shownTo = kAdministrator,
                 .page = "tiCashBox",
                 .build = Build<TCashBoxArea>(),
                 .open = OnOpen(&TCashBoxArea::Opening),
                 .shell = &TCashBoxArea::kShell},
                {.id = Operators,
                 .title = QT_TRANSLATE_NOOP("TNavBar", "Операторы ККМ"),
                 .icon = "nav-operators",
                 .shownTo = kAdministrator,
                 .page = "tiOperators",
                 .build = Build<TOperatorsArea>(),
                 .open = OnOpen(&TOperatorsArea::RefreshOperatorList),
                 .shell = &TOperatorsArea::kShell},
                {.id = Reports,
                 .title = QT_TRANSLATE_NOOP("TNavBar", "Отчеты по кассе"),
                 .icon = "nav-reports",
                 .shownTo = kAdministrator | kSeniorCashier,
                 .page = "tiReports",
                 .build = Build<TReportsPage>(),
                 .open = OnOpen(&TReportsPage::Opening)},
                {.id = MoneyPlacement,
                 .title = QT_TRANSLATE_NOOP("TNavBar", "Внесение / Изъятие"),
                 .icon = "nav-money",
                 .shownTo = kSignedIn,
                 .page = "tiMoneyPlacement",
                 .build = Build<TMoneyPlacementPage>(),
                 .open = OnOpen(&TMoneyPlacementPage::Opening)},
                {.id = Ticket,
                 .title = QT_TRANSLATE_NOOP("TNavBar", "Пробить чек"),
                 .icon = "nav-ticket",
                 .shownTo = kSignedIn,
                 .page = "tiTicket",
                 .build = Build<TTicketPage>(),
                 .open = OnOpen(&TTicketPage::Opening)},
                {.id = Journal,
                 .title = QT_TRANSLATE_NOOP("TNavBar", "Журнал документов"),
                 .icon = "nav-journal",
                 .shownTo = kSignedIn,
                 .page = "tiJournal",
                 .build = Build<TJournalPage>(),
                 .open = OnOpen(&TJournalPage::Opening)},
                {.id = Goods,
                 .title = QT_TRANSLATE_NOOP("TNavBar", "Товары"),
                 .icon = "nav-goods",
                 .shownTo = kAdministrator | kSeniorCashier,
                 .page = "tiGoods",
                 .build = Build<TGoodsArea>(),
                 .open = OnOpen(&TGoodsArea::Opening)},
                {.id = Printers,
                 .title = QT_TRANSLATE_NOOP("TNavBar", "Принтеры"),
                 .icon = "nav-printers",
                 .shownTo = kAdministrator | kSeniorCashier,
                 .page = "tiPrinters",
                 .build = Build<TPrintersPage>(),
                 .open = OnOpen(&TPrintersPage::Opening)},
                {.id = OperatorStatus,
                 .title = QT_TRANSLATE_NOOP("TNavBar", "Не авторизован"),
                 .icon = "nav-operator",
                 .place = kFooter,
                 .shownTo = kEveryone,
                 .selectable = false},
                {.id = About,
                 .title = QT_TRANSLATE_NOOP("TNavBar", "О приложении"),
                 .icon = "nav-about",
                 .place = kFooter,
                 .shownTo = kEveryone,
                 .page = "tiAbout",
                 .build = Build<TAboutPage>(),
                 .open = OnOpen(&TAboutPage::Opening)},
                {.id = Manual,
                 .title = QT_TRANSLATE_NOOP("TNavBar", "Инструкция"),
                 .icon = "nav-manual",
                 .place = kFooter,
                 .shownTo = kEveryone,
                 .page = "tiManual",
                 .build = Build<TManualPage>()},
                {.id = Language,
                 .title = QT_TRANSLATE_NOOP("TNavBar", "Язык интерфейса"),
                 .icon = "nav-language",
                 .place = kFooter,
                 .shownTo = kEveryone,
                 .page = "tiLang",
                 .build = Build<TLanguagePage>()},
            },
        .sections = {SectionOf<TConnectionPage, TShopDatabaseSection>(Connection)}};
    // A reference to the static is returned, so it stays valid after the call and repeated calls
    // give the same object.
    return pages;
}

}  // namespace tellary
