#pragma once
// Paints one entry of a list as its caption (Qt::DisplayRole) above a detail line (DetailRole)
// in a muted ink: the cash boxes, the goods. Every entry has the same height, so the view lays
// out ten thousand of them at once.

#include <QStyledItemDelegate>

namespace tellary {

class TTwoLineListDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    // The role a model answers with the detail line; an empty one leaves the line blank.
    static constexpr int DetailRole = Qt::UserRole;

    // `name` is the delegate's objectName, the style it stands for.
    TTwoLineListDelegate(const QString& name, QObject* parent = nullptr);

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

    static constexpr int kMarginY = 4;    // above and below each entry
    static constexpr int kPaddingX = 14;  // inside the entry's rounded box
    static constexpr int kPaddingY = 9;
};

}  // namespace tellary
