/*
 * Builds the cash box reports tab of the main window and keeps its cash box picker filled. The
 * constructor builds the page at once if the window already built it, and otherwise when pageBuilt
 * reports the reports index. Each reportsOpening signal refills the picker through RefreshKKMList
 * with the window's caller.
 */
#include "shift/ui/reports_page.h"

#include <QLabel>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "cashboxes/cash_box_picker.h"
#include "ui/main_window.h"
#include "ui/style_book.h"

namespace tellary {

TReportsPage::TReportsPage(TfmMain& window) : QObject(&window), FWindow(window) {
    connect(&window, &TfmMain::pageBuilt, this, [this](int index) {
        if (index == TfmMain::tiReports) build(FWindow.tcMain()->widget(index));
    });
    if (window.IsPageBuilt(TfmMain::tiReports)) build(window.tcMain()->widget(TfmMain::tiReports));
    connect(&window, &TfmMain::reportsOpening, this,
            [this] { RefreshKKMList(*FWindow.caller(), FcbReportCashBoxList, 0); });
}

void TReportsPage::build(QWidget* page) {
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(32, 28, 32, 24);
    auto* title = new QLabel(tr("Отчеты по кассе"), page);
    SetStyleName(title, QStringLiteral("PageTitleStyle"));
    layout->addWidget(title);
    // The picker is kept in a member so that the reportsOpening handler can refill it after the
    // page exists.
    FcbReportCashBoxList = new TCashBoxPicker(page);
    FcbReportCashBoxList->setObjectName(QStringLiteral("cbReportCashBoxList"));
    layout->addWidget(FcbReportCashBoxList);
    layout->addStretch(1);
}

}  // namespace tellary
