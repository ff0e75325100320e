#include "app/window_areas.h"

#include "cashboxes/cash_box_area.h"
#include "goods/goods_area.h"
#include "operators/operators_area.h"
#include "shift/money_placement_page.h"
#include "shift/reports_page.h"
#include "tickets/ticket_page.h"
#include "ui/main_window.h"

namespace tellary {

// Each area is a child of the window and lives as long as it does.
void AttachAreas(TfmMain& window) {
    new TCashBoxArea(window);
    new TOperatorsArea(window);
    new TReportsPage(window);
    new TMoneyPlacementPage(window);
    new TTicketPage(window);
    new TGoodsArea(window);
}

}  // namespace tellary
