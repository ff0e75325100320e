#include "cashboxes/cash_box_area.h"

#include "ui/main_window.h"

namespace tellary {

TCashBoxArea::TCashBoxArea(TfmMain& window) : QObject(&window), FWindow(window) {
    connect(&window, &TfmMain::pageBuilt, this, [this](int index) {
        if (index == TfmMain::tiCashBox) build();
    });
    if (window.IsPageBuilt(TfmMain::tiCashBox)) build();
    connect(&window, &TfmMain::cashBoxesOpened, this, &TCashBoxArea::RefreshKKMList);
}

void TCashBoxArea::build() {}

void TCashBoxArea::RefreshKKMList() {}

}  // namespace tellary
