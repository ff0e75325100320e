/*
 * Draws each cash-box row as a rounded card, with up to four info lines and the warnings below
 * them. It gives the list each row's height from the warning count alone, without painting.
 * sizeHint and paint count lines the same way and both use the caption font's metrics, so the
 * drawn lines fit the hinted height. The attention flag picks the warning tint and ink.
 */
#include "overview/shift_health_delegate.h"

#include <QPainter>
#include <QPainterPath>
#include <QStringList>
#include <algorithm>

#include "overview/shift_health_model.h"

namespace tellary {
namespace {

constexpr int kMarginY = 4;
constexpr int kPaddingX = 14;
constexpr int kPaddingY = 8;
constexpr int kLineGap = 2;
// Name, shift, connection and money; then each warning on up to two lines, so that what to do
// and by when is read whole in a narrow window too.
constexpr int kInfoLines = 4;
constexpr int kLinesPerWarning = 2;

QFont CaptionFont(const QFont& base) {
    QFont font = base;
    font.setWeight(QFont::Medium);
    return font;
}

}  // namespace

TShiftHealthDelegate::TShiftHealthDelegate(QObject* parent) : QStyledItemDelegate(parent) {
    setObjectName(QStringLiteral("ShiftHealthItemStyle"));
}

QColor TShiftHealthDelegate::WarningInk() { return {0xa8, 0x3a, 0x00}; }
QColor TShiftHealthDelegate::WarningTint() { return {0xff, 0xf3, 0xe0}; }

QSize TShiftHealthDelegate::sizeHint(const QStyleOptionViewItem& option,
                                     const QModelIndex& index) const {
    const QFontMetrics metrics(CaptionFont(option.font));
    const QString warning = index.data(TShiftHealthModel::WarningRole).toString();
    // Warnings are newline-separated: "a\nb" counts 2 and an empty string 0. Two warnings give 4 +
    // 2·2 = 8 lines, and with a font height of 16 the row is 8 + 16 + 8·18 = 168 pixels.
    const int warnings = warning.isEmpty() ? 0 : static_cast<int>(warning.count(u'\n')) + 1;
    const int lines = kInfoLines + warnings * kLinesPerWarning;
    return {300, 2 * kMarginY + 2 * kPaddingY + lines * (metrics.height() + kLineGap)};
}

void TShiftHealthDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const {
    // save and restore keep the font, pen and render-hint changes from reaching later painting.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    const bool attention = index.data(TShiftHealthModel::AttentionRole).toBool();
    // The half-pixel inset puts the 1-pixel outline on whole pixels, and the vertical margin
    // leaves a gap between cards.
    const QRectF box = QRectF(option.rect).adjusted(0.5, kMarginY + 0.5, -0.5, -kMarginY - 0.5);
    QColor fill = attention ? WarningTint() : QColor(Qt::transparent);
    if (option.state & QStyle::State_Selected)
        fill = attention ? WarningTint().darker(106) : QColor(0xe6, 0xee, 0xfc);
    else if (!attention && option.state & QStyle::State_MouseOver)
        fill = QColor(0xf1, 0xf4, 0xf8);
    QPainterPath path;
    path.addRoundedRect(box, 8, 8);
    // A transparent fill (a plain row, neither hovered nor selected) is not painted at all.
    if (fill.alpha() > 0) painter->fillPath(path, fill);
    if (option.state & QStyle::State_Selected) {
        painter->setPen(QPen(attention ? WarningInk() : QColor(0x9d, 0xbd, 0xf2), 1));
        painter->drawPath(path);
    }

    const QRect text =
        option.rect.adjusted(kPaddingX, kMarginY + kPaddingY, -kPaddingX, -kMarginY - kPaddingY);
    const QFont captionFont = CaptionFont(option.font);
    const QFontMetrics metrics(captionFont);
    const int lineHeight = metrics.height() + kLineGap;
    int top = text.top();
    // An empty value draws nothing and does not move top, so the following lines move up.
    const auto line = [&](const QString& value, const QFont& font, const QColor& ink) {
        if (value.isEmpty()) return;
        painter->setFont(font);
        painter->setPen(ink);
        const QFontMetrics m(font);
        painter->drawText(QRect(text.left(), top, text.width(), lineHeight),
                          Qt::AlignLeft | Qt::AlignVCenter,
                          m.elidedText(value, Qt::ElideRight, text.width()));
        top += lineHeight;
    };

    const QString caption = index.data(Qt::DisplayRole).toString();
    const QString factory = index.data(TShiftHealthModel::FactoryRole).toString();
    line(factory.isEmpty() ? caption : caption + QStringLiteral("   ·   ") + factory, captionFont,
         QColor(0x1f, 0x23, 0x28));
    const QColor muted(0x4b, 0x54, 0x60);
    line(index.data(TShiftHealthModel::ShiftRole).toString(), option.font, muted);
    line(index.data(TShiftHealthModel::OfflineRole).toString(), option.font, muted);
    line(index.data(TShiftHealthModel::MoneyRole).toString(), option.font, muted);
    const QStringList warnings =
        index.data(TShiftHealthModel::WarningRole).toString().split(QLatin1Char('\n'));
    painter->setFont(captionFont);
    painter->setPen(WarningInk());
    for (const QString& warning : warnings) {
        if (warning.isEmpty()) continue;
        // Each warning gets a fixed two-line box with word wrap. top moves by that box whether the
        // warning fills one line or two, which matches sizeHint.
        const QRect area(text.left(), top, text.width(), kLinesPerWarning * lineHeight);
        painter->drawText(area, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, warning);
        top += area.height();
    }
    painter->restore();
}

}  // namespace tellary
