#include "operators/operators_area.h"

#include "ui/main_window.h"

namespace tellary {

TOperatorsArea::TOperatorsArea(TfmMain& window) : QObject(&window), FWindow(window) {
    connect(&window, &TfmMain::pageBuilt, this, [this](int index) {
        if (index == TfmMain::tiOperators) build();
    });
    if (window.IsPageBuilt(TfmMain::tiOperators)) build();
    connect(&window, &TfmMain::operatorsOpened, this, &TOperatorsArea::RefreshOperatorList);
}

void TOperatorsArea::build() {}

void TOperatorsArea::RefreshOperatorList() {}

}  // namespace tellary
