#pragma once
// Paints one document of the journal list: its caption above, the detail line below in a muted
// ink, as plain text. Every entry has the same height, so the view never asks each one.

#include <QStyledItemDelegate>

namespace tellary {

class TJournalDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    explicit TJournalDelegate(QObject* parent = nullptr);

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

    static constexpr int kMarginY = 3;
    static constexpr int kPaddingX = 14;
    static constexpr int kPaddingY = 7;
};

}  // namespace tellary
