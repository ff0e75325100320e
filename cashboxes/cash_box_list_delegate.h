#pragma once
// Paints one entry of the cash-box list: the caption above, the detail line below in a muted
// ink. Every entry has the same height, so the view lays ten thousand of them out at once.

#include <QStyledItemDelegate>

namespace tellary {

class TCashBoxListDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    explicit TCashBoxListDelegate(QObject* parent = nullptr);

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

    static constexpr int kMarginY = 4;    // above and below each entry
    static constexpr int kPaddingX = 14;  // inside the entry's rounded box
    static constexpr int kPaddingY = 9;
};

}  // namespace tellary
