/*
 * Attaches a money placement page to the main window. Once the window has built that page, it
 * fills the page widget with a title and a cash box picker. It refills the picker each time the
 * window reports the page opening.
 */
#include "shift/ui/money_placement_page.h"

#include <QLabel>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "cashboxes/cash_box_picker.h"
#include "ui/main_window.h"
#include "ui/style_book.h"

namespace tellary {

TMoneyPlacementPage::TMoneyPlacementPage(TfmMain& window) : QObject(&window), FWindow(window) {
    // pageBuilt is sent for any page; only this page's index leads to a build.
    connect(&window, &TfmMain::pageBuilt, this, [this](int index) {
        if (index == TfmMain::tiMoneyPlacement) build(FWindow.tcMain()->widget(index));
    });
    // Covers a page the window built before this object connected to pageBuilt.
    if (window.IsPageBuilt(TfmMain::tiMoneyPlacement))
        build(window.tcMain()->widget(TfmMain::tiMoneyPlacement));
    connect(&window, &TfmMain::moneyPlacementOpening, this,
            [this] { RefreshKKMList(*FWindow.caller(), FcbMoneyPlacementCashBoxList, 0); });
}

void TMoneyPlacementPage::build(QWidget* page) {
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(32, 28, 32, 24);
    auto* title = new QLabel(tr("Внесение/Изъятие"), page);
    SetStyleName(title, QStringLiteral("PageTitleStyle"));
    layout->addWidget(title);
    FcbMoneyPlacementCashBoxList = new TCashBoxPicker(page);
    FcbMoneyPlacementCashBoxList->setObjectName(QStringLiteral("cbMoneyPlacementCashBoxList"));
    layout->addWidget(FcbMoneyPlacementCashBoxList);
    layout->addStretch(1);
}

}  // namespace tellary
