/*
 * Draws the operator lists' entries by hand: the item background through the widget's style, up to
 * two elided text lines centred in a content rectangle, and a rounded check box with a tick. Both
 * paint routines save and restore the painter, so the pens, brushes and hints set here do not
 * carry over into the delegate's other drawing.
 */
#include "operators/entry_painting.h"

#include <QPainter>
#include <QPen>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QWidget>

namespace tellary {
namespace {

constexpr int kLineGap = 2;
// The style book's muted ink: item views draw their text themselves, so the
// detail line cannot pick it up from a named style.
const QColor kMutedInk(0x5b, 0x64, 0x70);
const QColor kAccent(0x2f, 0x6f, 0xde);
const QColor kFieldBorder(0xae, 0xb6, 0xc0);

}  // namespace

// Both lines plus the 2-pixel gap between them.
int TwoLineHeight(const QStyleOptionViewItem& option) {
    return 2 * QFontMetrics(option.font).height() + kLineGap;
}

void PaintTwoLineEntry(QPainter* painter, const QStyleOptionViewItem& option,
                       const QModelIndex& index, const QRect& content, const QString& caption,
                       const QString& detail) {
    QStyleOptionViewItem background = option;
    background.index = index;
    // Text, icon and check indicator are cleared so the style draws only the background and state
    // highlight; the text follows below, and the check box is painted separately.
    background.text.clear();
    background.icon = {};
    background.features &= ~QStyleOptionViewItem::HasCheckIndicator;
    const QWidget* widget = option.widget;
    QStyle* style = widget != nullptr ? widget->style() : nullptr;
    // Without a widget there is no style to ask, so no background is drawn.
    if (style != nullptr) style->drawControl(QStyle::CE_ItemViewItem, &background, painter, widget);

    const QFontMetrics metrics(option.font);
    const int lineHeight = metrics.height();
    const int lines = detail.isEmpty() ? 1 : 2;
    // Example: a 40-pixel content area with 16-pixel lines gives (40 − 32 − 2) / 2 = 3 for two
    // lines, or (40 − 16) / 2 = 12 when the detail is empty.
    const int top =
        content.top() + (content.height() - lines * lineHeight - (lines - 1) * kLineGap) / 2;
    painter->save();
    painter->setFont(option.font);
    painter->setPen(option.palette.color(QPalette::Text));
    painter->drawText(QRect(content.left(), top, content.width(), lineHeight),
                      Qt::AlignLeft | Qt::AlignVCenter,
                      metrics.elidedText(caption, Qt::ElideRight, content.width()));
    if (!detail.isEmpty()) {
        painter->setPen(kMutedInk);
        painter->drawText(
            QRect(content.left(), top + lineHeight + kLineGap, content.width(), lineHeight),
            Qt::AlignLeft | Qt::AlignVCenter,
            metrics.elidedText(detail, Qt::ElideRight, content.width()));
    }
    painter->restore();
}

void PaintCheckBox(QPainter* painter, const QRect& box, bool checked) {
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset puts the 1-pixel antialiased pen on pixel centres, so the border stays
    // sharp.
    const QRectF frame = QRectF(box).adjusted(0.5, 0.5, -0.5, -0.5);
    painter->setPen(QPen(checked ? kAccent : kFieldBorder, 1));
    painter->setBrush(checked ? kAccent : QColor(Qt::white));
    painter->drawRoundedRect(frame, 4, 4);
    if (checked) {
        QPen tick(Qt::white, 2);
        tick.setCapStyle(Qt::RoundCap);
        tick.setJoinStyle(Qt::RoundJoin);
        painter->setPen(tick);
        painter->setBrush(Qt::NoBrush);
        const qreal w = frame.width();
        const qreal h = frame.height();
        // The tick's points are fractions of the frame, so the tick scales with the box.
        const QPointF points[] = {{frame.left() + w * 0.24, frame.top() + h * 0.52},
                                  {frame.left() + w * 0.43, frame.top() + h * 0.70},
                                  {frame.left() + w * 0.77, frame.top() + h * 0.32}};
        painter->drawPolyline(points, 3);
    }
    painter->restore();
}

}  // namespace tellary
