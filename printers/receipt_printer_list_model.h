#pragma once
// The receipt printers of the settings as model/view: an entry shows the printer's name, and
// below it its address, paper and what it does by itself.

#include <QAbstractListModel>
#include <vector>

#include "core/settings.h"
#include "ui/two_line_list_delegate.h"

namespace tellary {

class TReceiptPrinterListModel : public QAbstractListModel {
    Q_OBJECT

public:
    enum Role { DetailRole = TTwoLineListDelegate::DetailRole };

    explicit TReceiptPrinterListModel(QObject* parent = nullptr);

    void SetPrinters(std::vector<TReceiptPrinter> printers);
    const TReceiptPrinter* Printer(int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    // "192.168.1.50 · 80 мм · отрезает · ящик · печать сразу после продажи"
    static QString Detail(const TReceiptPrinter& printer);

private:
    std::vector<TReceiptPrinter> FPrinters;
};

}  // namespace tellary
