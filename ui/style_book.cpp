/*
 * Builds the application's look as a proxy over the Fusion style, keyed on each widget's
 * "styleName" property and, for a few fixed parts, its object name. Lookup functions turn a widget
 * into a surface, label text style, button kind, field mark or list look, and the style's
 * overrides use these to set metrics and sizes and to paint frames, fields, buttons, list items
 * and scroll bars. Polishing gives widgets book fonts and palettes and saves what they had, so
 * that unpolishing can put it back. StartFontConfiguration should run before ApplyStyleBook, which
 * loads the interface fonts, installs the style once and builds the system font list on a worker
 * thread.
 */
#include "ui/style_book.h"

#include <fontconfig/fontconfig.h>

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QComboBox>
#include <QFont>
#include <QFontDatabase>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QProxyStyle>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyleFactory>
#include <QStyleOption>
#include <QTextEdit>
#include <QToolButton>
#include <QWidget>
#include <algorithm>
#include <optional>

#include "documents/fonts.h"
#include "ui/book_icon.h"
#include "ui/off_thread.h"

namespace tellary {
namespace {

// The book's inks. Palette: ink, muted, line, canvas, surface, accent, danger.
constexpr QRgb kInk = 0x1f2328;
// Each QRgb here has a zero alpha byte, which Rgb below discards.
constexpr QRgb kInkSoft = 0x3a424c;
constexpr QRgb kMuted = 0x5b6470;
constexpr QRgb kFaint = 0x9aa2ab;
constexpr QRgb kCanvas = 0xf4f6f8;
constexpr QRgb kSurface = 0xffffff;
constexpr QRgb kAccent = 0x2f6fde;
constexpr QRgb kAccentDeep = 0x1d4fb0;
constexpr QRgb kAccentRing = 0x9dbdf2;
constexpr QRgb kDanger = 0xc9302c;
constexpr QRgb kFieldLine = 0xcfd5dc;
constexpr QRgb kFieldLineHover = 0xaeb6c0;
constexpr QRgb kPanelLine = 0xe3e6ea;
constexpr QRgb kSelected = 0xe6eefc;
constexpr QRgb kHover = 0xf1f4f8;

// QColor::fromRgb ignores the alpha byte of a QRgb, so every colour built here is opaque even
// though the constants carry no alpha.
QColor Rgb(QRgb rgb) { return QColor::fromRgb(rgb); }

// Reads the widget's "styleName" property through StyleNameOf; the result is empty for a null
// widget or one with no name set.
QString NameOf(const QWidget* widget) { return StyleNameOf(widget); }

// A rounded box: an invalid colour draws nothing; the border lies inside the rectangle.
void PaintBox(QPainter* painter, const QRectF& rect, const QColor& fill, const QColor& border,
              qreal width, qreal radius) {
    // The painter state is saved and restored so that the pen, brush and antialiasing set here do
    // not leak into the caller's drawing.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // With a border, the rectangle is inset by half the pen width so the stroke lands wholly
    // inside it. For example, a 2 px border on a 0..100 rectangle is stroked along 1..99 and
    // covers 0..2 and 98..100.
    if (border.isValid() && width > 0) {
        const qreal half = width / 2;
        painter->setPen(QPen(border, width));
        painter->setBrush(fill.isValid() ? QBrush(fill) : QBrush(Qt::NoBrush));
        // The corner radius shrinks by the same half width so the outer edge of the stroke keeps
        // the requested radius. An 11 px radius with a 1 px line gives 10.5, and is clamped at 0
        // for radii smaller than half the pen.
        const qreal inner = std::max<qreal>(0, radius - half);
        painter->drawRoundedRect(rect.adjusted(half, half, -half, -half), inner, inner);
    } else if (fill.isValid()) {
        painter->setPen(Qt::NoPen);
        painter->setBrush(fill);
        painter->drawRoundedRect(rect, radius, radius);
    }
    painter->restore();
}

// ---- named surfaces (frames and panels drawn as the widget's background) ----

enum class TEdge { All, Right, Top };

// Describes a widget background drawn by PE_Widget. Line colour and width only count when
// lineWidth is above zero, and edge chooses whether the line is a full outline, a right strip or a
// top strip.
struct TSurface {
    QRgb fill = 0;
    // False leaves the area unfilled, so whatever lies behind the widget shows through and only
    // the line is drawn.
    bool hasFill = true;
    QRgb line = 0;
    int lineWidth = 0;  // 0: no line
    int radius = 0;
    TEdge edge = TEdge::All;
    // Rounds only the bottom two corners and keeps the top square; PaintSurface then draws the
    // line along the top even when edge is All.
    bool bottomRadiusOnly = false;
};

// The style name is tried first and the object name second, so a widget whose style name matches
// one of these entries gets that surface whatever its object name. A null widget or an unknown
// name yields no surface, and Fusion then paints the background.
std::optional<TSurface> SurfaceOf(const QWidget* widget) {
    if (widget == nullptr) return std::nullopt;
    const QString name = NameOf(widget);
    if (!name.isEmpty()) {
        if (name == u"CardStyle") return TSurface{kSurface, true, kPanelLine, 1, 12};
        if (name == u"WaitPanelStyle") return TSurface{kSurface, true, kPanelLine, 1, 14};
        if (name == u"DialogPanelStyle") return TSurface{kSurface, true, 0, 0, 12};
        // The button panel sits under the dialog body: it has a line only on top and rounds only
        // the bottom corners, so it can close off a rounded dialog panel.
        if (name == u"DialogButtonPanelStyle")
            return TSurface{0xf7f8fa, true, 0xeceef1, 1, 12, TEdge::Top, true};
        if (name == u"InfoBoxStyle") return TSurface{0xeef4fd, true, 0xcfe0fb, 1, 10};
        if (name == u"SeparatorStyle") return TSurface{0xdde1e6, true, 0, 0, 0};
        if (name == u"NavBarOperatorInfoItemstyle")
            return TSurface{0xf6f8fa, true, 0xe6e9ed, 1, 10};
    }
    // These two fixed parts are recognised by object name alone, whatever style name they carry.
    const QString object = widget->objectName();
    if (object == u"NavBarPanel") return TSurface{kSurface, true, kPanelLine, 1, 0, TEdge::Right};
    if (object == u"NavBarFooter") return TSurface{0, false, 0xeceef1, 1, 0, TEdge::Top};
    return std::nullopt;
}

// A surface with a full outline and all four corners rounded goes to PaintBox. Any other surface
// is filled and edged here by hand.
void PaintSurface(QPainter* painter, const QRect& rect, const TSurface& surface) {
    const QColor fill = surface.hasFill ? Rgb(surface.fill) : QColor();
    // Every surface that is edged on one side, or rounded only at the bottom, falls through to the
    // path drawing below.
    if (surface.edge == TEdge::All && !surface.bottomRadiusOnly) {
        PaintBox(painter, rect, fill, surface.lineWidth > 0 ? Rgb(surface.line) : QColor(),
                 surface.lineWidth, surface.radius);
        return;
    }
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    if (fill.isValid()) {
        QPainterPath path;
        // Builds the outline clockwise from the top left and cuts each bottom corner with a
        // quadratic curve whose control point is the corner itself. With radius 12, the right edge
        // stops 12 px above the bottom and the curve ends 12 px left of the corner.
        if (surface.bottomRadiusOnly) {
            const qreal r = surface.radius;
            const QRectF box(rect);
            path.moveTo(box.topLeft());
            path.lineTo(box.topRight());
            path.lineTo(box.right(), box.bottom() - r);
            path.quadTo(box.bottomRight(), QPointF(box.right() - r, box.bottom()));
            path.lineTo(box.left() + r, box.bottom());
            path.quadTo(box.bottomLeft(), QPointF(box.left(), box.bottom() - r));
            path.closeSubpath();
        } else {
            // A plain rectangle, for surfaces edged on one side that have no rounding.
            path.addRect(rect);
        }
        painter->fillPath(path, fill);
    }
    if (surface.lineWidth > 0) {
        // The line is a filled strip rather than a stroke, so it stays inside the rectangle. For a
        // rect at x 0 with width 240 and lineWidth 1, a Right edge fills column 239 (right() is
        // 239, minus 1, plus 1), while Top and All fill the first lineWidth rows.
        const QRect line = surface.edge == TEdge::Right
                               ? QRect(rect.right() - surface.lineWidth + 1, rect.top(),
                                       surface.lineWidth, rect.height())
                               : QRect(rect.left(), rect.top(), rect.width(), surface.lineWidth);
        painter->fillRect(line, Rgb(surface.line));
    }
    painter->restore();
}

// Windows and panels that sit on white rather than on the canvas.
bool OnWhite(const QWidget* widget) {
    // Only these two object names and this one style name count. polish paints them with the
    // surface colour in place of the canvas.
    const QString object = widget->objectName();
    return object == u"fmAddUser" || object == u"AddUserContent" ||
           NameOf(widget) == u"CashBoxWindowStyle";
}

// ---- text styles of labels ----
// The faces are Regular and SemiBold. A medium weight (500) draws the very same Regular glyphs
// but costs a font set-up of its own, some of the first frame's time, so the book has none.

struct TTextStyle {
    // Zero leaves the widget's current font size untouched; Dress only sets a pixel size when this
    // is non-zero.
    int pixelSize = 0;  // 0: as inherited
    int weight = 0;     // 0: as inherited
    // The ink goes to WindowText and Text in every colour group, so a styled label keeps its
    // colour when disabled.
    QRgb ink = kInk;
};

// As with surfaces, the style name is matched before the object name. Unknown names return
// nothing, and the label keeps the inherited font and palette.
std::optional<TTextStyle> LabelStyleOf(const QWidget* label) {
    const QString name = NameOf(label);
    if (!name.isEmpty()) {
        if (name == u"PageTitleStyle") return TTextStyle{24, QFont::DemiBold};
        if (name == u"GroupLabelStyle") return TTextStyle{15, QFont::DemiBold};
        if (name == u"CaptionStyle") return TTextStyle{0, 0, kMuted};
        // An empty style still counts as a match: it sets the ink to kInk and leaves the font
        // alone.
        if (name == u"ValueStyle") return TTextStyle{};
        if (name == u"RequiredMarkStyle") return TTextStyle{0, QFont::DemiBold, kDanger};
        if (name == u"FieldErrorTextStyle") return TTextStyle{0, 0, kDanger};
        if (name == u"ChevronStyle") return TTextStyle{0, 0, kFaint};
        if (name == u"DialogTitleStyle") return TTextStyle{28, QFont::DemiBold};
        if (name == u"SectionTitleStyle") return TTextStyle{18, QFont::DemiBold};
        if (name == u"WindowTitleStyle") return TTextStyle{20, QFont::DemiBold};
    }
    const QString object = label->objectName();
    if (object == u"NavBarBrand") return TTextStyle{17, QFont::DemiBold};
    if (object == u"NavBarBrandCaption" || object == u"lbNavBarOperatorRole")
        return TTextStyle{12, 0, kMuted};
    if (object == u"lbNavBarOperatorName") return TTextStyle{0, QFont::DemiBold};
    if (object == u"DialogLayoutLabelText") return TTextStyle{0, 0, kInkSoft};
    return std::nullopt;
}

// ---- buttons ----

enum class TButtonKind {
    // The default for an unnamed or unknown style name.
    Plain,
    Primary,
    Secondary,
    Destructive,
    Help,
    Breadcrumb,
    Back,
    NavItem,
    Copy
};

// Every name that is not in this list, including the empty name, falls to Plain, which is measured
// and painted like a secondary button.
TButtonKind ButtonKindOf(const QWidget* button) {
    const QString name = NameOf(button);
    if (name.isEmpty()) return TButtonKind::Plain;
    if (name == u"ButtonstylePrimary") return TButtonKind::Primary;
    if (name == u"ButtonstyleSecondary") return TButtonKind::Secondary;
    if (name == u"ButtonstyleDestructive") return TButtonKind::Destructive;
    if (name == u"HelpButtonStyle") return TButtonKind::Help;
    if (name == u"BreadcrumbButtonStyle") return TButtonKind::Breadcrumb;
    if (name == u"BackButtonStyle") return TButtonKind::Back;
    if (name == u"NavBarItemStyle") return TButtonKind::NavItem;
    if (name == u"CopyButtonStyle") return TButtonKind::Copy;
    return TButtonKind::Plain;
}

// Button metrics shared by sizeFromContents, subElementRect and PaintButtonLabel, so the measured
// size, the contents rectangle and the painted label all agree.
struct TButtonBox {
    // Padding between the border and the contents on each side; the total inset per side is border
    // + padX, and likewise for padY.
    int padX;
    int padY;
    int border;      // the line at rest; a focused button draws 2 inside the same room
    int minContent;  // the least height of the contents
    // True starts the icon and text at the left of the contents; false centres them.
    bool leftAligned;
    int weight;  // 0: as inherited
};

// Worked example: a Primary button with text 60 px wide and 16 px high measures 60 + 2·(1+16) = 94
// by max(16,18) + 2·(1+7) = 34.
TButtonBox BoxOf(TButtonKind kind) {
    switch (kind) {
        case TButtonKind::Primary:
            return {16, 7, 1, 18, false, QFont::DemiBold};
        case TButtonKind::Secondary:
            return {12, 5, 1, 18, false, 0};
        case TButtonKind::Destructive:
            return {12, 5, 1, 18, false, QFont::DemiBold};
        case TButtonKind::Help:
            // Help buttons have a fixed size, kHelpSize square, so padding and the least content
            // height play no part.
            return {0, 0, 1, 0, false, QFont::DemiBold};
        case TButtonKind::Breadcrumb:
            return {4, 2, 0, 0, false, 0};
        case TButtonKind::Back:
            return {10, 8, 0, 18, true, 0};
        case TButtonKind::NavItem:
            return {12, 7, 0, 18, true, 0};
        case TButtonKind::Copy:
            return {3, 3, 1, 0, false, 0};
        case TButtonKind::Plain:
            break;
    }
    // Plain gets the Primary box without the heavier weight.
    return {16, 7, 1, 18, false, 0};
}

// Side of the square help button. Its corner radius is half of this plus one, 11.
constexpr int kHelpSize = 20;

// Colours for one button in one state. An invalid fill or line colour means that part is not drawn
// (see PaintBox).
struct TButtonPaint {
    QColor fill;
    QColor line;
    qreal lineWidth;
    QColor ink;
    int radius;
};

// Hover, press and focus only count on enabled buttons, so a disabled button never shows them. The
// checked flag is read whatever the enabled state.
TButtonPaint PaintOf(TButtonKind kind, QStyle::State state) {
    const bool enabled = state & QStyle::State_Enabled;
    const bool hover = enabled && (state & QStyle::State_MouseOver);
    const bool down = enabled && (state & QStyle::State_Sunken);
    const bool focus = enabled && (state & QStyle::State_HasFocus);
    const bool on = state & QStyle::State_On;
    switch (kind) {
        case TButtonKind::Primary: {
            // Pressed wins over hover. A disabled button then replaces whichever fill was chosen.
            QColor fill = Rgb(down ? 0x2253aa : hover ? 0x2860c4 : kAccent);
            if (!enabled) fill = Rgb(0xb9cbef);
            // When unfocused, the line takes the fill colour, so the outline does not show. When
            // focused, it becomes a 2 px ring drawn inside the same rectangle, and the button
            // keeps its size.
            return {fill, focus ? Rgb(kAccentRing) : fill, focus ? 2.0 : 1.0,
                    Rgb(enabled ? kSurface : 0xf4f7fd), 6};
        }
        case TButtonKind::Destructive: {
            QColor fill = Rgb(hover || down ? 0xb02a26 : kDanger);
            if (!enabled) fill = Rgb(0xe4a3a1);
            return {fill, focus ? Rgb(0xf0a9a6) : fill, focus ? 2.0 : 1.0, Rgb(kSurface), 6};
        }
        case TButtonKind::Help:
            return {Rgb(kSurface), Rgb(focus || hover ? kAccent : kFieldLine), focus ? 2.0 : 1.0,
                    Rgb(hover ? kAccent : kMuted), kHelpSize / 2 + 1};
        case TButtonKind::Breadcrumb:
            // No fill. The line colour is valid only while focused, so an unfocused breadcrumb is
            // text alone.
            return {QColor(), focus ? Rgb(kAccent) : QColor(), 1.0, Rgb(enabled ? kAccent : kInk),
                    6};
        case TButtonKind::Back:
            // Back and NavItem give a 2 px width but leave the line invalid unless focused.
            // PaintBox then draws only the fill, or nothing when the fill is invalid too.
            return {hover || down ? Rgb(0xeef2f7) : QColor(), focus ? Rgb(kAccent) : QColor(), 2.0,
                    Rgb(kInk), 8};
        case TButtonKind::NavItem:
            // A checked item keeps the selected fill and the deeper accent ink whether or not it
            // is hovered.
            return {on      ? Rgb(kSelected)
                    : hover ? Rgb(kHover)
                            : QColor(),
                    focus ? Rgb(kAccentRing) : QColor(), 2.0, Rgb(on ? kAccentDeep : kInkSoft), 8};
        case TButtonKind::Copy:
            return {down    ? Rgb(0xe1e6ec)
                    : hover ? Rgb(0xeef2f7)
                            : QColor(),
                    focus   ? Rgb(kAccent)
                    : hover ? Rgb(0xdde1e6)
                            : QColor(),
                    1.0, Rgb(kInk), 6};
        // Secondary and Plain share the default below.
        case TButtonKind::Secondary:
        case TButtonKind::Plain:
            break;
    }
    // A disabled Secondary or Plain button takes fixed muted colours, whatever the other state
    // flags say.
    if (!enabled) return {Rgb(0xf1f3f5), Rgb(0xe0e3e7), 1.0, Rgb(kFaint), 6};
    return {Rgb(down    ? 0xe7eaee
                : hover ? 0xf2f4f7
                        : kSurface),
            Rgb(focus ? kAccent : kFieldLine), focus ? 2.0 : 1.0, Rgb(kInk), 6};
}

// ---- fields ----

enum class TFieldMark { Plain, Error, ReadOnlyCode };

// The error style name is tested before the object name, so a code field marked as an error paints
// as an error.
TFieldMark FieldMarkOf(const QWidget* field) {
    if (field == nullptr) return TFieldMark::Plain;
    if (NameOf(field) == u"FieldErrorStyle") return TFieldMark::Error;
    if (field->objectName() == u"edOperatorCode") return TFieldMark::ReadOnlyCode;
    return TFieldMark::Plain;
}

// Field padding per side. The 1 px line is added on top of it in every metric below.
constexpr int kFieldPadX = 10;
constexpr int kFieldPadY = 7;
constexpr int kFieldMinContent = 20;
// Width of the drop-down zone at the right end of a combo box; it is added to the combo's measured
// width and removed from its edit field.
constexpr int kDropDown = 28;
constexpr int kTextFrame = 8;  // a text area's frame: line and padding

// open is used by combo boxes: an open list paints the field as focused even when the box has no
// keyboard focus.
void PaintField(QPainter* painter, const QRect& rect, QStyle::State state, TFieldMark mark,
                bool open = false) {
    const bool enabled = state & QStyle::State_Enabled;
    const bool focus = enabled && ((state & QStyle::State_HasFocus) || open);
    const bool hover = enabled && (state & QStyle::State_MouseOver);
    QColor fill = Rgb(kSurface);
    QColor line = Rgb(focus ? kAccent : hover ? kFieldLineHover : kFieldLine);
    // The fill is chosen in order of precedence: read-only code first, then disabled over it, then
    // an error over both. An error also keeps its danger line in place of the focus or hover line.
    if (mark == TFieldMark::ReadOnlyCode) fill = Rgb(0xf1f3f5);
    if (!enabled) fill = Rgb(0xeef0f3);
    if (mark == TFieldMark::Error) {
        fill = Rgb(0xfdf3f3);
        line = Rgb(kDanger);
    }
    // Focus thickens the line to 2 px inside the same rectangle, so the field does not move.
    PaintBox(painter, rect, fill, line, focus ? 2 : 1, 6);
}

// ---- item views ----

enum class TListLook { None, Padded, Cards };

// A null widget yields an empty name and so None.
TListLook ListLookOf(const QWidget* view) {
    const QString name = NameOf(view);
    if (name == u"ListStyle" || name == u"CashBoxListStyle" || name == u"OperatorListStyle")
        return TListLook::Padded;
    if (name == u"ListBoxCheckDetailItemStyle") return TListLook::Cards;
    return TListLook::None;
}

// Each constant is added in pixels: kListPadding goes into the frame width, and kItemPadX,
// kItemPadY and kItemMarginY go into each item's size and text rectangle.
constexpr int kListPadding = 4;
constexpr int kItemPadX = 10;
constexpr int kItemPadY = 8;
constexpr int kItemMarginY = 2;

// Active and Inactive get the same colours so the look does not change when the window loses
// focus. Disabled is set on its own below.
void DressPalette(QPalette& palette) {
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::Window, Rgb(kCanvas));
        palette.setColor(group, QPalette::WindowText, Rgb(kInk));
        palette.setColor(group, QPalette::Text, Rgb(kInk));
        palette.setColor(group, QPalette::ButtonText, Rgb(kInk));
        palette.setColor(group, QPalette::Highlight, Rgb(0xcfe0fb));
        palette.setColor(group, QPalette::HighlightedText, Rgb(kInk));
    }
    palette.setColor(QPalette::Disabled, QPalette::Window, Rgb(kCanvas));
    // Labels keep their ink when disabled; fields and buttons fade.
    palette.setColor(QPalette::Disabled, QPalette::WindowText, Rgb(kInk));
    // Fields and buttons fade when disabled, while labels keep their ink.
    palette.setColor(QPalette::Disabled, QPalette::Text, Rgb(0x8a929c));
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, Rgb(kFaint));
    palette.setColor(QPalette::Disabled, QPalette::HighlightedText, Rgb(kInk));
    QColor placeholder = Rgb(kInk);
    placeholder.setAlpha(128);
    // Setting a role without a group sets it in all three groups, so placeholder, base, button and
    // tooltip colours are the same whether the widget is enabled or not.
    palette.setColor(QPalette::PlaceholderText, placeholder);
    palette.setColor(QPalette::Base, Rgb(kSurface));
    palette.setColor(QPalette::Button, Rgb(kSurface));
    palette.setColor(QPalette::AlternateBase, Rgb(0xf6f8fa));
    palette.setColor(QPalette::ToolTipBase, Rgb(kInk));
    palette.setColor(QPalette::ToolTipText, Rgb(kSurface));
    palette.setColor(QPalette::Link, Rgb(kAccent));
}

// Names of dynamic properties on which Dress and SetPalette keep a widget's font and palette from
// before polishing, and from which unpolish restores them.
const char* const kSavedFont = "tellaryBookFont";
const char* const kSavedPalette = "tellaryBookPalette";

// The application's style: Fusion, dressed in the book's colours, shapes and type. Named
// styles come from the widget's `styleName` (or, for a few fixed parts, its object name).
class TStyleBook : public QProxyStyle {
public:
    // Every primitive, control and metric not overridden below is drawn and measured by Fusion.
    TStyleBook() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

    // Starts from Fusion's palette and lays the book's colours over it. ApplyStyleBook installs
    // this as the application palette.
    QPalette standardPalette() const override {
        QPalette palette = QProxyStyle::standardPalette();
        DressPalette(palette);
        return palette;
    }

    // Overwrites the given palette's book roles in place, with the same colours as
    // standardPalette.
    void polish(QPalette& palette) override { DressPalette(palette); }

    // The base class polishes first, and the book's changes are then made on top of it.
    void polish(QWidget* widget) override {
        QProxyStyle::polish(widget);
        // Without this attribute, a plain QWidget would not paint its background through
        // PE_Widget, so SurfaceOf's surfaces would never be drawn.
        if (SurfaceOf(widget)) widget->setAttribute(Qt::WA_StyledBackground, true);
        // Hover tracking makes State_MouseOver reach the painting, which PaintField and the frame
        // painting use for the hover line.
        if (qobject_cast<QLineEdit*>(widget) != nullptr ||
            qobject_cast<QAbstractScrollArea*>(widget) != nullptr)
            widget->setAttribute(Qt::WA_Hover, true);

        // These branches are exclusive: a widget gets at most one of label text, button font,
        // muted code ink, white background, menu palette or combo popup background, in that order
        // of checks.
        if (qobject_cast<QLabel*>(widget) != nullptr) {
            if (const std::optional<TTextStyle> text = LabelStyleOf(widget))
                Dress(widget, text->pixelSize, text->weight, text->ink);
        } else if (qobject_cast<QPushButton*>(widget) != nullptr) {
            const TButtonKind kind = ButtonKindOf(widget);
            const TButtonBox box = BoxOf(kind);
            // Help buttons get a 12 px font and a fixed 20 px square. Other kinds change the font
            // only when their box names a weight.
            if (kind == TButtonKind::Help) {
                Dress(widget, 12, box.weight, std::nullopt);
                widget->setFixedSize(kHelpSize, kHelpSize);
            } else if (box.weight != 0)
                Dress(widget, 0, box.weight, std::nullopt);
        } else if (FieldMarkOf(widget) == TFieldMark::ReadOnlyCode) {
            Dress(widget, 0, 0, kMuted);
        } else if (OnWhite(widget)) {
            DressBackground(widget, kSurface);
        } else if (qobject_cast<QMenu*>(widget) != nullptr) {
            QPalette palette = widget->palette();
            palette.setColor(QPalette::Window, Rgb(kSurface));
            palette.setColor(QPalette::Highlight, Rgb(kSelected));
            palette.setColor(QPalette::HighlightedText, Rgb(kInk));
            SetPalette(widget, palette);
        } else if (widget->inherits("QComboBoxPrivateContainer")) {
            DressBackground(widget, kSurface);
        }

        // Item views are handled apart from the chain above, so an item view can also have taken
        // one of the branches there.
        if (auto* view = qobject_cast<QAbstractItemView*>(widget)) {
            // The list inside a combo box's popup gets the light selection colour in place of the
            // palette's highlight.
            if (widget->parentWidget() != nullptr &&
                widget->parentWidget()->inherits("QComboBoxPrivateContainer")) {
                QPalette palette = widget->palette();
                palette.setColor(QPalette::Highlight, Rgb(kSelected));
                palette.setColor(QPalette::HighlightedText, Rgb(kInk));
                SetPalette(widget, palette);
            }
            // Hover tracking on the viewport lets PaintItemPanel see State_MouseOver on the item
            // under the mouse.
            view->viewport()->setAttribute(Qt::WA_Hover, true);
            // Card lists leave the viewport unfilled so that the gaps between cards show what lies
            // behind the view.
            if (ListLookOf(view) == TListLook::Cards)
                view->viewport()->setAutoFillBackground(false);
        }
        // A scroll area's viewport stays transparent, as does its page below, so the area shows
        // through to its parent.
        if (auto* area = qobject_cast<QScrollArea*>(widget))
            area->viewport()->setAutoFillBackground(false);
        // A scroll area's page lies on whatever is behind the area.
        if (QWidget* parent = widget->parentWidget()) {
            if (auto* area = qobject_cast<QScrollArea*>(parent->parentWidget());
                area != nullptr && area->viewport() == parent)
                widget->setAutoFillBackground(false);
        }
        // Frames measure their line once; a named look may have changed it.
        if (auto* frame = qobject_cast<QFrame*>(widget);
            frame != nullptr && (ListLookOf(widget) != TListLook::None))
            frame->setFrameStyle(frame->frameStyle());
    }

    void unpolish(QWidget* widget) override {
        // Restores only what Dress or SetPalette saved, then clears each property so the next
        // polish saves afresh. This runs before the base unpolish.
        if (widget->property(kSavedFont).isValid()) {
            widget->setFont(widget->property(kSavedFont).value<QFont>());
            widget->setProperty(kSavedFont, QVariant());
        }
        if (widget->property(kSavedPalette).isValid()) {
            widget->setPalette(widget->property(kSavedPalette).value<QPalette>());
            widget->setProperty(kSavedPalette, QVariant());
        }
        // Undoes polish's styled-background flag, so a widget renamed through SetStyleName to a
        // name with no surface stops painting one.
        if (SurfaceOf(widget)) widget->setAttribute(Qt::WA_StyledBackground, false);
        QProxyStyle::unpolish(widget);
    }

    int pixelMetric(PixelMetric metric, const QStyleOption* option,
                    const QWidget* widget) const override {
        switch (metric) {
            // Item views are checked before text edits and scroll areas. A padded list reports 5
            // (its 1 px line plus 4 px padding), a card list 0, text edits 8 and scroll areas 0;
            // all other frames are 1 px.
            case PM_DefaultFrameWidth:
                if (qobject_cast<const QAbstractItemView*>(widget) != nullptr) {
                    switch (ListLookOf(widget)) {
                        case TListLook::Padded:
                            return 1 + kListPadding;
                        case TListLook::Cards:
                            return 0;
                        case TListLook::None:
                            break;
                    }
                }
                if (qobject_cast<const QPlainTextEdit*>(widget) != nullptr ||
                    qobject_cast<const QTextEdit*>(widget) != nullptr)
                    return kTextFrame;
                if (qobject_cast<const QScrollArea*>(widget) != nullptr) return 0;
                return 1;
            case PM_ScrollBarExtent:
                // A 10 px bar; the handle is painted 2 px in from each long side, so it shows 6 px
                // thick.
                return 10;
            case PM_ScrollBarSliderMin:
                // Matches the least handle length that ScrollBarPart clamps to.
                return 32;
            case PM_CheckBoxLabelSpacing:
            case PM_RadioButtonLabelSpacing:
                return 8;
            case PM_ButtonDefaultIndicator:
            case PM_ButtonShiftHorizontal:
            case PM_ButtonShiftVertical:
                // Buttons do not shift their contents when pressed, and have no extra default
                // frame.
                return 0;
            case PM_ToolTipLabelFrameWidth:
                return 5;
            case PM_MenuPanelWidth:
                return 1;
            case PM_MenuHMargin:
            case PM_MenuVMargin:
                return 4;
            default:
                break;
        }
        return QProxyStyle::pixelMetric(metric, option, widget);
    }

    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* data) const override {
        switch (hint) {
            // The open list drops below the box and honours maxVisibleItems, instead of
            // covering the screen with every entry (32 sections, 33 measure units).
            case SH_ComboBox_Popup:
                return 0;
            case SH_ComboBox_PopupFrameStyle:
                // The popup frame is a plain box; PaintFrame draws it as a 1 px line for the popup
                // container.
                return QFrame::Box | QFrame::Plain;
            default:
                break;
        }
        return QProxyStyle::styleHint(hint, option, widget, data);
    }

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override {
        switch (element) {
            // Surfaces are painted only for widgets that SurfaceOf recognises; any other widget
            // gets Fusion's background.
            case PE_Widget:
                if (const std::optional<TSurface> surface = SurfaceOf(widget)) {
                    PaintSurface(painter, option->rect, *surface);
                    return;
                }
                break;
            case PE_PanelLineEdit: {
                const auto* frame = qstyleoption_cast<const QStyleOptionFrame*>(option);
                if (frame == nullptr || frame->lineWidth <= 0) return;  // inside a box
                // The field's border and fill are both drawn here, which is why PE_FrameLineEdit
                // below draws nothing.
                PaintField(painter, option->rect, option->state, FieldMarkOf(widget));
                return;
            }
            case PE_FrameLineEdit:
                return;
            // The focus ring is the accent border of each control; no dotted rectangle.
            case PE_FrameFocusRect:
                return;
            case PE_PanelItemViewItem:
                // Item backgrounds, hover and selection are painted by PaintItemPanel for every
                // item view.
                PaintItemPanel(option, painter, widget);
                return;
            case PE_PanelTipLabel:
                // Tooltips take their fill from the palette's ToolTipBase, which DressPalette sets
                // to the ink colour.
                painter->fillRect(option->rect, option->palette.toolTipBase());
                return;
            case PE_PanelMenu:
            case PE_FrameMenu:
                // A white panel with a 1 px outline; the -1 adjustment keeps the right and bottom
                // edges of the outline inside the rectangle.
                painter->fillRect(option->rect, Rgb(kSurface));
                painter->setPen(Rgb(0xdde1e6));
                painter->drawRect(option->rect.adjusted(0, 0, -1, -1));
                return;
            default:
                break;
        }
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
        switch (element) {
            // A whole button draws both the panel and the label, the bevel only the panel, and the
            // label element only the label. An option that is not a button option falls through to
            // Fusion.
            case CE_PushButton:
            case CE_PushButtonBevel:
            case CE_PushButtonLabel:
                if (const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option)) {
                    if (element != CE_PushButtonLabel) PaintButtonPanel(button, painter, widget);
                    if (element != CE_PushButtonBevel) PaintButtonLabel(button, painter, widget);
                    return;
                }
                break;
            case CE_ShapedFrame:
                if (PaintFrame(option, painter, widget)) return;
                break;
            case CE_CheckBoxLabel:
            case CE_RadioButtonLabel:
                // A focused check box or radio button has its label drawn in the deep accent on a
                // copy of the option, since PE_FrameFocusRect draws no dotted focus rectangle.
                if (const auto* check = qstyleoption_cast<const QStyleOptionButton*>(option);
                    check != nullptr && (option->state & State_HasFocus)) {
                    QStyleOptionButton focused = *check;
                    focused.palette.setColor(QPalette::WindowText, Rgb(kAccentDeep));
                    focused.palette.setColor(QPalette::ButtonText, Rgb(kAccentDeep));
                    QProxyStyle::drawControl(element, &focused, painter, widget);
                    return;
                }
                break;
            default:
                break;
        }
        QProxyStyle::drawControl(element, option, painter, widget);
    }

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                            QPainter* painter, const QWidget* widget) const override {
        switch (control) {
            case CC_ComboBox:
                if (const auto* combo = qstyleoption_cast<const QStyleOptionComboBox*>(option)) {
                    // The combo box is always painted as a plain field. Its State_On flag, set
                    // while the list is open, is passed as open so that the field shows its focus
                    // line.
                    PaintField(painter, option->rect, option->state, TFieldMark::Plain,
                               option->state & State_On);
                    const QRect arrow =
                        subControlRect(CC_ComboBox, combo, SC_ComboBoxArrow, widget);
                    const qreal ratio = painter->device()->devicePixelRatioF();
                    const QPixmap chevron = Chevron(16, ratio);
                    // Places the 16 px chevron centred on the arrow zone and then one pixel right
                    // and down. The zone is the right kDropDown pixels from subControlRect.
                    painter->drawPixmap(arrow.center().x() - 8 + 1, arrow.center().y() - 8 + 1,
                                        chevron);
                    return;
                }
                break;
            case CC_ScrollBar:
                if (const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option)) {
                    const QRect handle =
                        subControlRect(CC_ScrollBar, bar, SC_ScrollBarSlider, widget);
                    // The handle lightens only when the mouse is over the handle itself, not
                    // anywhere on the bar.
                    const bool hover = (bar->state & State_MouseOver) &&
                                       (bar->activeSubControls & SC_ScrollBarSlider);
                    const bool vertical = bar->orientation == Qt::Vertical;
                    const QRect thin =
                        vertical ? handle.adjusted(2, 0, -2, 0) : handle.adjusted(0, 2, 0, -2);
                    // Only the handle is drawn: no groove, page areas or arrows. When there is
                    // nothing to scroll, the bar paints nothing at all.
                    if (bar->maximum > bar->minimum)
                        PaintBox(painter, thin, Rgb(hover ? kFieldLineHover : 0xcdd3da), QColor(),
                                 0, 3);
                    return;
                }
                break;
            case CC_ToolButton:
                if (const auto* tool = qstyleoption_cast<const QStyleOptionToolButton*>(option)) {
                    // Tool buttons placed inside a line edit keep Fusion's painting and sizing;
                    // sizeFromContents makes the same exception.
                    if (widget != nullptr && qobject_cast<const QLineEdit*>(widget->parentWidget()))
                        break;
                    const TButtonPaint paint = PaintOf(TButtonKind::Plain, option->state);
                    PaintBox(painter, option->rect, paint.fill, paint.line, paint.lineWidth,
                             paint.radius);
                    QStyleOptionToolButton label = *tool;
                    const bool menu = tool->features & QStyleOptionToolButton::HasMenu;
                    // The label is inset 17 px on the sides and 8 px at top and bottom, and by 27
                    // px on the right when there is a menu, leaving room for the chevron. These
                    // match the 34 + 10 and 16 added in sizeFromContents.
                    label.rect = option->rect.adjusted(17, 8, menu ? -27 : -17, -8);
                    label.palette.setColor(QPalette::ButtonText, paint.ink);
                    QProxyStyle::drawControl(CE_ToolButtonLabel, &label, painter, widget);
                    if (menu) {
                        const qreal ratio = painter->device()->devicePixelRatioF();
                        const QPixmap chevron = Chevron(14, ratio);
                        // The 14 px chevron ends 6 px inside the right edge and sits 6 px above
                        // the vertical centre.
                        painter->drawPixmap(option->rect.right() - 6 - 14,
                                            option->rect.center().y() - 6, chevron);
                    }
                    return;
                }
                break;
            default:
                break;
        }
        QProxyStyle::drawComplexControl(control, option, painter, widget);
    }

    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl sub,
                         const QWidget* widget) const override {
        // The frame and the popup share the whole rectangle.
        if (control == CC_ComboBox) {
            const QRect r = option->rect;
            switch (sub) {
                case SC_ComboBoxFrame:
                case SC_ComboBoxListBoxPopup:
                    return r;
                case SC_ComboBoxArrow:
                    // For a box 200 px wide starting at x 0, right() is 199, so the arrow zone
                    // starts at 172 and spans 28 px to the right edge.
                    return {r.right() - kDropDown + 1, r.top(), kDropDown, r.height()};
                case SC_ComboBoxEditField:
                    // The edit field skips the 1 px line and the horizontal padding on the left,
                    // the line at top and bottom, and the whole drop-down zone on the right.
                    return r.adjusted(1 + kFieldPadX, 1, -kDropDown, -1);
                default:
                    break;
            }
        }
        if (control == CC_ScrollBar) {
            // Scroll bar parts all come from ScrollBarPart, so hit testing matches the thin handle
            // painted in drawComplexControl.
            if (const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option))
                return ScrollBarPart(bar, sub);
        }
        return QProxyStyle::subControlRect(control, option, sub, widget);
    }

    QRect subElementRect(SubElement element, const QStyleOption* option,
                         const QWidget* widget) const override {
        switch (element) {
            // The whole line answers a click, not only the box and its text.
            case SE_CheckBoxClickRect:
            case SE_RadioButtonClickRect:
                return option->rect;
            case SE_LineEditContents:
                // Insets by the line plus padding on every side, the same amounts that CT_LineEdit
                // adds, so the text lines up inside the painted field.
                return option->rect.adjusted(1 + kFieldPadX, 1 + kFieldPadY, -(1 + kFieldPadX),
                                             -(1 + kFieldPadY));
            case SE_PushButtonContents:
            case SE_PushButtonFocusRect:
                if (qstyleoption_cast<const QStyleOptionButton*>(option) != nullptr) {
                    // Uses the same border-plus-padding inset as PaintButtonLabel, so the contents
                    // and focus rectangles match the painted label.
                    const TButtonBox box = BoxOf(ButtonKindOf(widget));
                    return option->rect.adjusted(box.border + box.padX, box.border + box.padY,
                                                 -(box.border + box.padX),
                                                 -(box.border + box.padY));
                }
                break;
            case SE_ItemViewItemText:
            case SE_ItemViewItemDecoration:
            case SE_ItemViewItemCheckIndicator:
                if (ListLookOf(widget) == TListLook::Padded) {
                    if (const auto* item = qstyleoption_cast<const QStyleOptionViewItem*>(option)) {
                        QStyleOptionViewItem inner = *item;
                        // Each side is inset by kItemPadX horizontally and by kItemPadY +
                        // kItemMarginY (10 px) vertically, the same amounts that CT_ItemViewItem
                        // adds. Fusion then lays out text, icon and check inside the smaller
                        // rectangle.
                        inner.rect = item->rect.adjusted(kItemPadX, kItemPadY + kItemMarginY,
                                                         -kItemPadX, -kItemPadY - kItemMarginY);
                        return QProxyStyle::subElementRect(element, &inner, widget);
                    }
                }
                break;
            default:
                break;
        }
        return QProxyStyle::subElementRect(element, option, widget);
    }

    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget) const override {
        switch (type) {
            case CT_LineEdit:
                // The content height is reduced by 2 before the 20 px floor is applied, then line
                // and padding are added. A content height of 18 gives max(16,20) + 2·(1+7) = 36,
                // and the width grows by 22.
                return {size.width() + 2 * (1 + kFieldPadX),
                        std::max(size.height() - 2, kFieldMinContent) + 2 * (1 + kFieldPadY)};
            case CT_ComboBox:
                // The combo box grows by the same field insets plus the 28 px drop-down zone, and
                // its content height is floored at 20 without the 2 px reduction.
                return {size.width() + 2 * (1 + kFieldPadX) + kDropDown,
                        std::max(size.height(), kFieldMinContent) + 2 * (1 + kFieldPadY)};
            case CT_PushButton: {
                const TButtonKind kind = ButtonKindOf(widget);
                // Help buttons are always 20 px square, whatever their text.
                if (kind == TButtonKind::Help) return {kHelpSize, kHelpSize};
                const TButtonBox box = BoxOf(kind);
                return {size.width() + 2 * (box.border + box.padX),
                        std::max(size.height(), box.minContent) + 2 * (box.border + box.padY)};
            }
            case CT_ToolButton:
                if (widget != nullptr && qobject_cast<const QLineEdit*>(widget->parentWidget()))
                    break;
                if (const auto* tool = qstyleoption_cast<const QStyleOptionToolButton*>(option)) {
                    const bool menu = tool->features & QStyleOptionToolButton::HasMenu;
                    // Adds 17 px on each side and 8 px at top and bottom, plus 10 px for a menu
                    // chevron, matching the label inset used when painting. The content height is
                    // floored at 18.
                    return {size.width() + 34 + (menu ? 10 : 0), std::max(size.height(), 18) + 16};
                }
                break;
            // A menu entry has the room of a field's line.
            case CT_MenuItem:
                if (const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
                    item != nullptr && item->menuItemType != QStyleOptionMenuItem::Separator)
                    return QProxyStyle::sizeFromContents(type, option, size, widget) + QSize(12, 6);
                break;
            case CT_CheckBox:
            case CT_RadioButton:
                // Check boxes and radio buttons gain 8 px of height; their click rectangle is the
                // whole row (see subElementRect).
                return QProxyStyle::sizeFromContents(type, option, size, widget) + QSize(0, 8);
            case CT_ItemViewItem:
                // Padded list items grow by twice the item padding and margin, 20 px in each
                // direction.
                if (ListLookOf(widget) == TListLook::Padded)
                    return QProxyStyle::sizeFromContents(type, option, size, widget) +
                           QSize(2 * kItemPadX, 2 * (kItemPadY + kItemMarginY));
                break;
            default:
                break;
        }
        return QProxyStyle::sizeFromContents(type, option, size, widget);
    }

private:
    // The open-list arrow of combo boxes and menu buttons; the icon keeps its drawn sizes.
    QPixmap Chevron(int size, qreal ratio) const {
        // The icon is loaded on first use and cached in the mutable member, since the drawing
        // functions that need it are const.
        if (FChevron.isNull()) FChevron = BookIcon(QStringLiteral("chevron-down"));
        return FChevron.pixmap(QSize(size, size), ratio);
    }

    mutable QIcon FChevron;

    // Gives `widget` a font and an ink of the book, keeping what it had for unpolish.
    static void Dress(QWidget* widget, int pixelSize, int weight, std::optional<QRgb> ink) {
        // The font is only touched when a size or weight is given. The widget's explicit font, or
        // a default QFont when it had none, is saved only the first time, so a second polish
        // without an unpolish keeps the original.
        if (pixelSize != 0 || weight != 0) {
            if (!widget->property(kSavedFont).isValid())
                widget->setProperty(
                    kSavedFont, widget->testAttribute(Qt::WA_SetFont) ? widget->font() : QFont());
            QFont font = widget->font();
            if (pixelSize != 0) font.setPixelSize(pixelSize);
            if (weight != 0) font.setWeight(static_cast<QFont::Weight>(weight));
            widget->setFont(font);
        }
        if (ink) {
            QPalette palette = widget->palette();
            // Ink is set in the Disabled group as well, so styled labels and the code field do not
            // fade when disabled.
            for (const QPalette::ColorGroup group :
                 {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
                palette.setColor(group, QPalette::WindowText, Rgb(*ink));
                palette.setColor(group, QPalette::Text, Rgb(*ink));
            }
            SetPalette(widget, palette);
        }
    }

    static void DressBackground(QWidget* widget, QRgb fill) {
        QPalette palette = widget->palette();
        palette.setColor(QPalette::Window, Rgb(fill));
        SetPalette(widget, palette);
        // Child widgets also need auto-fill, or the new Window colour would not be painted behind
        // them; for windows only the palette is set.
        if (!widget->isWindow()) widget->setAutoFillBackground(true);
    }

    static void SetPalette(QWidget* widget, const QPalette& palette) {
        // Saved only once, like the font in Dress. The saved value is the widget's explicit
        // palette, or a default QPalette when it had none.
        if (!widget->property(kSavedPalette).isValid())
            widget->setProperty(kSavedPalette, widget->testAttribute(Qt::WA_SetPalette)
                                                   ? widget->palette()
                                                   : QPalette());
        widget->setPalette(palette);
    }

    void PaintButtonPanel(const QStyleOptionButton* button, QPainter* painter,
                          const QWidget* widget) const {
        const TButtonKind kind = ButtonKindOf(widget);
        const TButtonPaint paint = PaintOf(kind, button->state);
        QRect rect = button->rect;
        // The help panel is a 20 px square centred in the button, moved one pixel right and down,
        // whatever size the button's rectangle has.
        if (kind == TButtonKind::Help) {
            rect = QRect(rect.center().x() - kHelpSize / 2 + 1,
                         rect.center().y() - kHelpSize / 2 + 1, kHelpSize, kHelpSize);
        }
        PaintBox(painter, rect, paint.fill, paint.line, paint.lineWidth, paint.radius);
    }

    void PaintButtonLabel(const QStyleOptionButton* button, QPainter* painter,
                          const QWidget* widget) const {
        const TButtonKind kind = ButtonKindOf(widget);
        const TButtonBox box = BoxOf(kind);
        const TButtonPaint paint = PaintOf(kind, button->state);
        // Help labels centre in the whole rectangle; other kinds use the same border-plus-padding
        // inset as SE_PushButtonContents.
        const QRect content =
            kind == TButtonKind::Help
                ? button->rect
                : button->rect.adjusted(box.border + box.padX, box.border + box.padY,
                                        -(box.border + box.padX), -(box.border + box.padY));
        QFont font = widget != nullptr ? widget->font() : painter->font();
        // The checked nav item is shown in bold and a hovered enabled breadcrumb is underlined.
        // Both are set only on this painting's font copy, not on the widget.
        if (kind == TButtonKind::NavItem && (button->state & State_On))
            font.setWeight(QFont::DemiBold);
        if (kind == TButtonKind::Breadcrumb && (button->state & State_MouseOver) &&
            (button->state & State_Enabled))
            font.setUnderline(true);
        const QFontMetrics metrics(font);
        const bool hasIcon = !button->icon.isNull();
        const int gap = 4;  // as QPushButton measures it
        const int iconWidth =
            hasIcon ? button->iconSize.width() + (button->text.isEmpty() ? 0 : gap) : 0;
        const int textWidth = metrics.horizontalAdvance(button->text);
        // Centred kinds start at left + (width − icon − text)/2. With 100 px of contents, a 16 px
        // icon plus the 4 px gap and 50 px of text, x is left + 15.
        int x = box.leftAligned ? content.left()
                                : content.left() + (content.width() - iconWidth - textWidth) / 2;
        painter->save();
        if (hasIcon) {
            const QIcon::Mode mode =
                !(button->state & State_Enabled) ? QIcon::Disabled : QIcon::Normal;
            const QIcon::State state = (button->state & State_On) ? QIcon::On : QIcon::Off;
            const QPixmap pixmap = button->icon.pixmap(
                button->iconSize, painter->device()->devicePixelRatioF(), mode, state);
            // The icon is centred vertically in the contents, and x then moves past the icon and
            // its gap before the text is drawn.
            const int y = content.top() + (content.height() - button->iconSize.height()) / 2;
            painter->drawPixmap(QRect(QPoint(x, y), button->iconSize), pixmap);
            x += iconWidth;
        }
        if (!button->text.isEmpty()) {
            painter->setFont(font);
            painter->setPen(paint.ink);
            // The text rectangle runs from x to the contents' right edge, with its width clamped
            // at zero when the icon already fills the contents.
            const QRect text(x, content.top(), std::max(0, content.right() - x + 1),
                             content.height());
            painter->drawText(text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic,
                              button->text);
        }
        painter->restore();
    }

    // Frames of named lists and text areas; false leaves the frame to Fusion.
    bool PaintFrame(const QStyleOption* option, QPainter* painter, const QWidget* widget) const {
        // Scroll areas have a zero frame width and draw no frame at all.
        if (qobject_cast<const QScrollArea*>(widget) != nullptr) return true;
        if (qobject_cast<const QAbstractItemView*>(widget) != nullptr) {
            switch (ListLookOf(widget)) {
                case TListLook::Padded:
                    PaintBox(painter, option->rect, Rgb(kSurface), Rgb(kPanelLine), 1, 10);
                    return true;
                case TListLook::Cards:
                    // Card lists draw no frame; their items carry the cards themselves.
                    return true;
                case TListLook::None:
                    break;
            }
            // An unnamed list returns false and gets Fusion's frame.
            return false;
        }
        if (qobject_cast<const QPlainTextEdit*>(widget) != nullptr ||
            qobject_cast<const QTextEdit*>(widget) != nullptr) {
            // The frame option's state is not relied on for focus and hover here: both are read
            // from the widget, so the text area's line reacts like a line edit's.
            State state = option->state;
            if (widget->hasFocus()) state |= State_HasFocus;
            if (widget->underMouse()) state |= State_MouseOver;
            PaintField(painter, option->rect, state, FieldMarkOf(widget));
            return true;
        }
        // The combo popup's container gets a 1 px outline to match the Box | Plain frame style
        // from styleHint.
        if (widget != nullptr && widget->inherits("QComboBoxPrivateContainer")) {
            painter->setPen(Rgb(0xdde1e6));
            painter->drawRect(option->rect.adjusted(0, 0, -1, -1));
            return true;
        }
        return false;
    }

    void PaintItemPanel(const QStyleOption* option, QPainter* painter,
                        const QWidget* widget) const {
        const auto* item = qstyleoption_cast<const QStyleOptionViewItem*>(option);
        // A background brush from the model is painted first, beneath any hover or selection.
        if (item != nullptr && item->backgroundBrush.style() != Qt::NoBrush)
            painter->fillRect(option->rect, item->backgroundBrush);
        const bool selected = option->state & State_Selected;
        const bool hover = option->state & State_MouseOver;
        switch (ListLookOf(widget)) {
            case TListLook::Cards:
                // Each card is drawn 8 px shorter than its row, which leaves an 8 px gap below it.
                // Its outline darkens on hover, and selection does not change it.
                PaintBox(painter, QRectF(option->rect.adjusted(0, 0, 0, -8)), Rgb(kSurface),
                         Rgb(hover ? kFieldLineHover : kPanelLine), 1, 8);
                return;
            case TListLook::Padded:
                if (selected || hover)
                    PaintBox(painter, option->rect.adjusted(0, kItemMarginY, 0, -kItemMarginY),
                             Rgb(selected ? kSelected : kHover), QColor(), 0, 8);
                return;
            case TListLook::None:
                break;
        }
        // Unnamed lists get a flat, square highlight over the whole item.
        if (selected || hover) painter->fillRect(option->rect, Rgb(selected ? kSelected : kHover));
    }

    QRect ScrollBarPart(const QStyleOptionSlider* bar, SubControl sub) const {
        const bool vertical = bar->orientation == Qt::Vertical;
        // The lane is the bar less 2 px at each end along its length.
        const QRect lane =
            vertical ? bar->rect.adjusted(0, 2, 0, -2) : bar->rect.adjusted(2, 0, -2, 0);
        const int length = vertical ? lane.height() : lane.width();
        const int range = bar->maximum - bar->minimum;
        int handle = length;
        if (range > 0) {
            const qint64 page = std::max(1, bar->pageStep);
            // The handle length is length · page / (range + page), computed in 64 bits to avoid
            // overflow. For a 100 px lane, range 900 and page 100, that is 10 px, which the clamp
            // raises to 32. The floor is the lane itself when the lane is shorter than 32, and
            // with nothing to scroll the handle fills the lane.
            handle = static_cast<int>(qint64(length) * page / (qint64(range) + page));
            // The page step is taken as at least 1.
            handle = std::clamp(handle, std::min(32, length), length);
        }
        // The handle can travel over the lane length less its own length, and the slider position
        // is mapped onto that span, honouring upsideDown.
        const int position = sliderPositionFromValue(
            bar->minimum, bar->maximum, bar->sliderPosition, length - handle, bar->upsideDown);
        const QRect slider = vertical
                                 ? QRect(lane.left(), lane.top() + position, lane.width(), handle)
                                 : QRect(lane.left() + position, lane.top(), handle, lane.height());
        switch (sub) {
            case SC_ScrollBarSlider:
                return slider;
            case SC_ScrollBarGroove:
                return lane;
            case SC_ScrollBarSubPage:
                // The page areas are the parts of the lane before and after the handle; a click
                // there pages up or down.
                return vertical ? QRect(lane.topLeft(), QPoint(lane.right(), slider.top() - 1))
                                : QRect(lane.topLeft(), QPoint(slider.left() - 1, lane.bottom()));
            case SC_ScrollBarAddPage:
                return vertical
                           ? QRect(QPoint(lane.left(), slider.bottom() + 1), lane.bottomRight())
                           : QRect(QPoint(slider.right() + 1, lane.top()), lane.bottomRight());
            default:
                return {};  // no arrows
        }
    }
};

}  // namespace

namespace {

// Reading the configuration is most of what the first text costs a process (its files, then
// every system font's cache); fontconfig makes it once per process and is safe to use from
// any thread.
TOffThreadWork& FontWorker() {
    // A function-local static, made on first use, shared by StartFontConfiguration, ApplyStyleBook
    // and the post routine.
    static TOffThreadWork worker;
    return worker;
}

// The application's destructor starts with its post routines, while the font database is still
// whole: the list of the system's fonts is finished there, or dropped if it never started.
void JoinFontWorker() { FontWorker().Drop(); }

}  // namespace

// Starts the configuration read only when no work is already held, so a second call starts no
// second job.
void StartFontConfiguration() {
    TOffThreadWork& worker = FontWorker();
    if (!worker.IsValid()) worker = RunOffThread([] { FcInit(); });
}

void ApplyStyleBook(QApplication& app) {
    TOffThreadWork& worker = FontWorker();
    // Waits for the configuration job that StartFontConfiguration may have started. This happens
    // before the interface fonts are loaded and before the handle is replaced by the next job.
    worker.Wait();
    LoadInterfaceFonts();
    // The toolkit's list of every system font is built on the worker while the window is made;
    // the first text measured waits for it under the font database's own lock. Our faces are
    // in before it starts, so no text can be measured in a face not yet known.
    worker = RunOffThread([] { QFontDatabase::families(); });
    // The static initialiser runs once per process, so repeated calls to ApplyStyleBook register
    // the post routine only once.
    static const bool joinRegistered = [] {
        qAddPostRoutine(JoinFontWorker);
        return true;
    }();
    Q_UNUSED(joinRegistered);
    // The application font is set on every call, at 14 px, with a sans-serif hint that lets a
    // fallback face be chosen when the named family is missing.
    QFont font(QStringLiteral("IBM Plex Sans"));
    font.setPixelSize(14);
    font.setStyleHint(QFont::SansSerif);
    app.setFont(font);
    // Once per process: a second call keeps the style already dressing the widgets.
    if (dynamic_cast<TStyleBook*>(QApplication::style()) != nullptr) return;
    // The application takes the style in setStyle. Its standard palette then becomes the
    // application palette, so every widget starts from the book's colours.
    auto* style = new TStyleBook;
    QApplication::setStyle(style);
    QApplication::setPalette(style->standardPalette());
}

// A null widget is ignored.
void SetStyleName(QWidget* widget, const QString& name) {
    if (widget == nullptr) return;
    widget->setProperty("styleName", name);
    // A widget not yet polished picks the style up when it is first shown; polishing it here
    // too would style every new widget twice.
    if (!widget->testAttribute(Qt::WA_WState_Polished)) return;
    // Unpolishing first restores the font and palette saved under the old name. Polishing then
    // applies the new name's look, and update repaints the widget with it.
    widget->style()->unpolish(widget);
    widget->style()->polish(widget);
    widget->update();
}

QString StyleNameOf(const QWidget* widget) {
    // Returns an empty string for a null widget or for one whose "styleName" property was never
    // set.
    return widget == nullptr ? QString() : widget->property("styleName").toString();
}

}  // namespace tellary
