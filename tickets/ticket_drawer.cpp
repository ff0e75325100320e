// "Открыть ящик": the cash drawer opened on demand, between sales (change for a customer, a
// note checked). Shops ask who opened it and when, so each opening is kept in the local
// database before the drawer is told to open; a database that cannot keep it does not keep the
// cashier from the drawer.

#include <QPushButton>
#include <exception>

#include "core/settings.h"
#include "records/kkm_operator.h"
#include "store/drawer_log.h"
#include "tickets/log.h"
#include "tickets/ticket_page.h"
#include "ui/local_data.h"
#include "ui/off_thread.h"
#include "viewer/receipt_printer_jobs.h"

namespace tellary {

void TTicketPage::updateDrawerButton() {
    FbtnOpenDrawer->setVisible(DrawerPrinter(FServices.settings) != nullptr);
    FbtnOpenDrawer->setEnabled(!FDrawerOpening);
}

void TTicketPage::btnOpenDrawerClick() {
    const TReceiptPrinter* found = DrawerPrinter(FServices.settings);
    if (found == nullptr || FDrawerOpening) return;
    FDrawerOpening = true;
    updateDrawerButton();
    const TReceiptPrinter printer = *found;
    const store::DrawerOpening opening{.dateTime = FClock(),
                                       .operatorName = FServices.host.SignedInOperator().name,
                                       .printerName = printer.Name};
    FServices.localData.WhenOpen(this, [this, printer,
                                        opening](const TLocalData::Database& database) {
        RunOffThread(
            this,
            [database, opening]() -> bool {
                if (!database) return false;
                try {
                    store::DrawerLog(database).Store(opening);
                    return true;
                } catch (const std::exception& e) {
                    qCWarning(lcTickets) << "the drawer's opening was not kept:" << e.what();
                    return false;
                }
            },
            [this, printer](bool kept) {
                if (!kept) qCWarning(lcTickets) << "the drawer opens without a record";
                KickDrawer(this, &FServices.window, printer, [this](const TReceiptJobResult& r) {
                    FDrawerOpening = false;
                    updateDrawerButton();
                    emit drawerOpened(r.Printed());
                });
            });
    });
}

}  // namespace tellary
