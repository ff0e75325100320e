/*
 * Holds its own copy of the printer list and exposes it as a flat list. The display and accessible
 * text of an entry is the printer's name, and DetailRole returns a one-line summary built by
 * Detail. SetPrinters replaces the whole list inside a model reset. Printer(row) is the
 * bounds-checked accessor that data() and the page both use, and it returns null outside
 * 0..size-1.
 */
#include "printers/receipt_printer_list_model.h"

#include <QStringList>

#include "ui/tr_text.h"

namespace tellary {

TReceiptPrinterListModel::TReceiptPrinterListModel(QObject* parent) : QAbstractListModel(parent) {}

void TReceiptPrinterListModel::SetPrinters(std::vector<TReceiptPrinter> printers) {
    beginResetModel();
    FPrinters = std::move(printers);
    endResetModel();
}

const TReceiptPrinter* TReceiptPrinterListModel::Printer(int row) const {
    if (row < 0 || row >= static_cast<int>(FPrinters.size())) return nullptr;
    return &FPrinters[static_cast<std::size_t>(row)];
}

int TReceiptPrinterListModel::rowCount(const QModelIndex& parent) const {
    // A valid parent gets zero rows, which keeps the model flat.
    return parent.isValid() ? 0 : static_cast<int>(FPrinters.size());
}

QVariant TReceiptPrinterListModel::data(const QModelIndex& index, int role) const {
    const TReceiptPrinter* printer = Printer(index.row());
    if (printer == nullptr) return {};
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
        return QString::fromStdString(printer->Name);
    if (role == DetailRole) return Detail(*printer);
    return {};
}

QString TReceiptPrinterListModel::Detail(const TReceiptPrinter& printer) {
    QStringList parts{QString::fromStdString(printer.Address),
                      printer.Paper == "58"
                          ? TText::translate("TPrintersPage", "58 мм").toString()
                          : TText::translate("TPrintersPage", "80 мм").toString()};
    if (printer.Cut) parts << TText::translate("TPrintersPage", "отрезает чек").toString();
    if (printer.OpenDrawer) parts << TText::translate("TPrintersPage", "денежный ящик").toString();
    if (printer.AutoPrint)
        parts << TText::translate("TPrintersPage", "печать сразу после продажи").toString();
    return parts.join(QStringLiteral(" · "));
}

}  // namespace tellary
