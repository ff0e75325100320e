#pragma once
// Paints one cash box of the overview: its name and factory number, the shift, the connection to
// the OFD, the money and, in the warning's colour, what to do. Every row has the same height,
// so a thousand of them lay out at once.

#include <QStyledItemDelegate>

namespace tellary {

class TShiftHealthDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    explicit TShiftHealthDelegate(QObject* parent = nullptr);

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

    // The warning's ink and the tint of a row that shows one.
    static QColor WarningInk();
    static QColor WarningTint();
};

}  // namespace tellary
