#pragma once
// Paints one good of the catalog list: its name above, barcode and price below in a muted ink.
// Every entry has the same height, so the view lays out thousands without asking each.

#include <QStyledItemDelegate>

namespace tellary {

class TGoodsListDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

    static constexpr int kMarginY = 3;    // above and below each entry
    static constexpr int kPaddingX = 14;  // inside the entry's rounded box
    static constexpr int kPaddingY = 7;
};

}  // namespace tellary
