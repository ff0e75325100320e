#include "app/window_areas.h"

#include "cashboxes/cash_box_area.h"
#include "goods/goods_area.h"
#include "journal/journal_page.h"
#include "operators/operators_area.h"
#include "shift/money_placement_page.h"
#include "shift/reports_page.h"
#include "tickets/ticket_page.h"
#include "ui/main_window.h"
#include "ui/nav_bar.h"

namespace tellary {

// Each area is a child of the window and lives as long as it does.
void AttachAreas(TfmMain& window) {
    new TCashBoxArea(window);
    new TOperatorsArea(window);
    new TReportsPage(window);
    new TMoneyPlacementPage(window);
    auto* ticket = new TTicketPage(window);
    auto* journal = new TJournalPage(window);
    // "Возврат" in the journal: the return goes onto the ticket page, which then opens.
    QObject::connect(journal, &TJournalPage::returnRequested, ticket,
                     [&window, ticket](const tickets::TTicketPrefill& prefill) {
                         ticket->LoadTicket(prefill);
                         window.navBar()->Select(TNavEntryId::Ticket);
                         window.NavEntryClick(TNavEntryId::Ticket);
                     });
    new TGoodsArea(window);
}

}  // namespace tellary
