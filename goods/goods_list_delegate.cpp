/*
 * Draws each catalog entry as a rounded box holding two elided lines: the name in a medium-weight
 * font, and the model's DetailRole text below it in a smaller, lighter one. sizeHint never looks
 * at the index, so every row is the same height.
 */
#include "goods/goods_list_delegate.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>

#include "goods/goods_list_model.h"

namespace tellary {
namespace {

QFont NameFont(const QFont& base) {
    QFont font = base;
    font.setWeight(QFont::Medium);
    return font;
}

// Only a font sized in pixels shrinks, by 2 but not below 9: 14 px becomes 12, 10 px becomes 9; a
// font sized in points is left as is.
QFont DetailFont(const QFont& base) {
    QFont font = base;
    if (base.pixelSize() > 0) font.setPixelSize(std::max(9, base.pixelSize() - 2));
    return font;
}

}  // namespace

// The height is both margins, both paddings, the two lines and the 2 px between them: with lines
// of 17 and 15 px, 6 + 14 + 17 + 2 + 15 = 54.
QSize TGoodsListDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const {
    const QFontMetrics name(NameFont(option.font));
    const QFontMetrics detail(DetailFont(option.font));
    return {200, 2 * kMarginY + 2 * kPaddingY + name.height() + 2 + detail.height()};
}

void TGoodsListDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                               const QModelIndex& index) const {
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    // The box lies inside the vertical margins and half a pixel in from the row's edge, so the 1
    // px outline falls on whole pixels.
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
    // The outline is drawn only for an entry that is both selected and focused.
    if (option.state & QStyle::State_HasFocus && option.state & QStyle::State_Selected) {
        painter->setPen(QPen(QColor(0x9d, 0xbd, 0xf2), 1));
        painter->drawRoundedRect(box, 8, 8);
    }

    const QRect text =
        option.rect.adjusted(kPaddingX, kMarginY + kPaddingY, -kPaddingX, -kMarginY - kPaddingY);
    const QFont nameFont = NameFont(option.font);
    const QFont detailFont = DetailFont(option.font);
    const QFontMetrics nameMetrics(nameFont);
    const QFontMetrics detailMetrics(detailFont);
    painter->setFont(nameFont);
    painter->setPen(QColor(0x1f, 0x23, 0x28));
    painter->drawText(QRect(text.left(), text.top(), text.width(), nameMetrics.height()),
                      Qt::AlignLeft | Qt::AlignVCenter,
                      nameMetrics.elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideRight,
                                             text.width()));
    painter->setFont(detailFont);
    painter->setPen(QColor(0x5b, 0x64, 0x70));
    painter->drawText(QRect(text.left(), text.top() + nameMetrics.height() + 2, text.width(),
                            detailMetrics.height()),
                      Qt::AlignLeft | Qt::AlignVCenter,
                      detailMetrics.elidedText(index.data(TGoodsListModel::DetailRole).toString(),
                                               Qt::ElideRight, text.width()));
    painter->restore();
}

}  // namespace tellary
