/*
 * Draws each list entry as a rounded box with a medium-weight caption from Qt::DisplayRole and,
 * below it, a smaller muted detail line from DetailRole. sizeHint and paint get their fonts from
 * the same two helpers and use the same margin and padding constants, so the height one reports
 * matches what the other draws. Both texts are cut with an ellipsis on the right to fit the box's
 * inner width.
 */
#include "ui/two_line_list_delegate.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>

namespace tellary {
namespace {

QFont CaptionFont(const QFont& base) {
    QFont font = base;
    font.setWeight(QFont::Medium);
    return font;
}

QFont DetailFont(const QFont& base) {
    QFont font = base;
    // Only pixel-sized fonts shrink, by two pixels but never below 9 (10 px gives 9, 8 px also
    // gives 9); a point-sized font keeps its size.
    if (base.pixelSize() > 0) font.setPixelSize(std::max(9, base.pixelSize() - 2));
    return font;
}

}  // namespace

TTwoLineListDelegate::TTwoLineListDelegate(const QString& name, QObject* parent)
    : QStyledItemDelegate(parent) {
    setObjectName(name);
}

QSize TTwoLineListDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const {
    const QFontMetrics caption(CaptionFont(option.font));
    const QFontMetrics detail(DetailFont(option.font));
    // The height depends only on the font, never on the index: margins 8 + padding 18 + caption +
    // a 2-pixel gap + detail, so lines of 17 and 15 pixels give 60.
    return {200, 2 * kMarginY + 2 * kPaddingY + caption.height() + 2 + detail.height()};
}

void TTwoLineListDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const {
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    // Half-pixel insets put the one-pixel focus outline on pixel centres, inside the vertical
    // margins.
    const QRectF box = QRectF(option.rect).adjusted(0.5, kMarginY + 0.5, -0.5, -kMarginY - 0.5);
    QColor fill = Qt::transparent;
    if (option.state & QStyle::State_Selected)
        fill = QColor(0xe6, 0xee, 0xfc);
    else if (option.state & QStyle::State_MouseOver)
        fill = QColor(0xf1, 0xf4, 0xf8);
    if (fill.alpha() > 0) {
        QPainterPath path;
        path.addRoundedRect(box, 8, 8);
        painter->fillPath(path, fill);
    }
    // The outline is drawn only on the selected entry that also has focus.
    if (option.state & QStyle::State_HasFocus && option.state & QStyle::State_Selected) {
        painter->setPen(QPen(QColor(0x9d, 0xbd, 0xf2), 1));
        painter->drawRoundedRect(box, 8, 8);
    }

    const QRect text =
        option.rect.adjusted(kPaddingX, kMarginY + kPaddingY, -kPaddingX, -kMarginY - kPaddingY);
    const QFont captionFont = CaptionFont(option.font);
    const QFont detailFont = DetailFont(option.font);
    const QFontMetrics captionMetrics(captionFont);
    const QFontMetrics detailMetrics(detailFont);
    const QString caption = index.data(Qt::DisplayRole).toString();
    const QString detail = index.data(DetailRole).toString();

    painter->setFont(captionFont);
    painter->setPen(QColor(0x1f, 0x23, 0x28));
    painter->drawText(QRect(text.left(), text.top(), text.width(), captionMetrics.height()),
                      Qt::AlignLeft | Qt::AlignVCenter,
                      captionMetrics.elidedText(caption, Qt::ElideRight, text.width()));
    if (!detail.isEmpty()) {
        painter->setFont(detailFont);
        painter->setPen(QColor(0x5b, 0x64, 0x70));
        // The detail row starts two pixels below the caption row, the same gap that sizeHint
        // counts.
        painter->drawText(QRect(text.left(), text.top() + captionMetrics.height() + 2, text.width(),
                                detailMetrics.height()),
                          Qt::AlignLeft | Qt::AlignVCenter,
                          detailMetrics.elidedText(detail, Qt::ElideRight, text.width()));
    }
    painter->restore();
}

}  // namespace tellary
