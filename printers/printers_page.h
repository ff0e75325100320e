#pragma once
// The printers page (tiPrinters): the receipt printers the configurator drives itself, without
// a print queue, over the network or USB. A list, "add", an editor window per printer with a
// test strip, deletion after a question. The printers live in the settings (ReceiptPrinters),
// written the moment a change is accepted; the viewer, the ticket page and the money page read
// them from there.

#include <QObject>

#include "ui/page_registry.h"

class QLabel;
class QListView;
class QModelIndex;
class QPushButton;
class QWidget;

namespace tellary {

class TReceiptPrinterListModel;
class TfmReceiptPrinterEditor;
struct TReceiptPrinter;

class TPrintersPage : public QObject {
    Q_OBJECT

public:
    TPrintersPage(QWidget* page, const TPageServices& services);

    // The list is read again from the settings on every visit.
    void Opening();

    TReceiptPrinterListModel* model() const { return FModel; }

    // Opens the editor of the printer at `row` (-1: a new printer); the window it opened.
    TfmReceiptPrinterEditor* OpenEditor(int row);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build(QWidget* page);
    void reload();
    // Keeps `printer` at `row` (-1: added at the end); the others stop printing by themselves
    // when it does, for only one printer may.
    void keep(int row, const TReceiptPrinter& printer);
    void remove(int row);
    void askDelete(int row);

    const TPageServices FServices;
    TReceiptPrinterListModel* FModel = nullptr;
    QListView* FlbxReceiptPrinters = nullptr;
    QLabel* FlbEmpty = nullptr;
    QPushButton* FbtnAdd = nullptr;
};

}  // namespace tellary
