#pragma once
// The two-line entries of the operator pages' lists (the operator list and the cash-box check
// list): the caption above a detail line in a muted ink, on the item background that the style
// book gives the view's items.

#include <QRect>
#include <QString>

class QModelIndex;
class QPainter;
class QStyleOptionViewItem;

namespace tellary {

// Draws the styled item background over option.rect, then the two lines inside `content`.
// A line that does not fit is elided rather than drawn over the next entry.
void PaintTwoLineEntry(QPainter* painter, const QStyleOptionViewItem& option,
                       const QModelIndex& index, const QRect& content, const QString& caption,
                       const QString& detail);

// A check box in the book's colours: an accent box with a white tick when checked, an outlined
// white box otherwise. The style's item-view check box does not match the fields.
void PaintCheckBox(QPainter* painter, const QRect& box, bool checked);

// The height of the two lines in the option's font.
int TwoLineHeight(const QStyleOptionViewItem& option);

}  // namespace tellary
