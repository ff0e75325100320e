/*
 * Fills the ticket page with its title and cash box picker once the main window has built that
 * page, and loads the cash boxes the first time the page opens.
 */
#include "tickets/ui/ticket_page.h"

#include <QLabel>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "app/settings.h"
#include "cashboxes/cash_box_picker.h"
#include "ui/main_window.h"
#include "ui/style_book.h"

namespace tellary {

TTicketPage::TTicketPage(TfmMain& window) : QObject(&window), FWindow(window) {
    connect(&window, &TfmMain::pageBuilt, this, [this](int index) {
        if (index == TfmMain::tiTicket) build(FWindow.tcMain()->widget(index));
    });
    // Covers a page built before this object existed; otherwise the pageBuilt signal triggers
    // build.
    if (window.IsPageBuilt(TfmMain::tiTicket)) build(window.tcMain()->widget(TfmMain::tiTicket));
    connect(&window, &TfmMain::ticketOpening, this, &TTicketPage::opening);
}

void TTicketPage::build(QWidget* page) {
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(32, 28, 32, 24);
    auto* title = new QLabel(tr("Пробить чек"), page);
    SetStyleName(title, QStringLiteral("PageTitleStyle"));
    layout->addWidget(title);
    FcbTicketCashBoxList = new TCashBoxPicker(page);
    FcbTicketCashBoxList->setObjectName(QStringLiteral("cbTicketCashBoxList"));
    layout->addWidget(FcbTicketCashBoxList);
    layout->addStretch(1);
}

// The cash boxes are loaded once; later visits keep the ticket being composed.
void TTicketPage::opening() {
    // Needs build to have run first. An empty picker counts as not loaded, so if a refresh found
    // no boxes, the next opening tries again.
    if (FcbTicketCashBoxList->count() > 0) return;
    RefreshKKMList(*FWindow.caller(), FcbTicketCashBoxList,
                   FWindow.settings().DefaultTicketFieldsValue.KKMId);
}

}  // namespace tellary
