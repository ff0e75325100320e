/*
 * Finds the texts a user cannot read in full anywhere in a widget's window. Every visible label,
 * button, non-editable combo box and empty line edit with a placeholder is measured against the
 * room its own size gives. A text that fits is then checked with Overhang, which walks up the
 * parents to see whether the widget is cut off by one that does not scroll. Each finding becomes
 * one line from Report, giving the widget's named path and class, the text, the room needed and
 * the room it has. Widgets of other kinds are never checked.
 */
#include "clipped_texts.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTextDocument>
#include <QWidget>

namespace tellary::test {
namespace {

// Joins the object names from the top down and skips unnamed ancestors, then adds the class. A
// button "btnAdd" in an unnamed widget inside a window "main" gives "main/btnAdd(QPushButton)".
QString WhereIs(const QWidget* widget) {
    QStringList path;
    for (const QObject* o = widget; o != nullptr; o = o->parent())
        if (!o->objectName().isEmpty()) path.prepend(o->objectName());
    return path.join(QLatin1Char('/')) + QLatin1Char('(') +
           QLatin1String(widget->metaObject()->className()) + QLatin1Char(')');
}

// Rich text is turned into plain text, so markup does not count towards the width the text needs.
QString PlainText(const QLabel* label) {
    if (!Qt::mightBeRichText(label->text()) || label->textFormat() == Qt::PlainText)
        return label->text();
    QTextDocument document;
    document.setHtml(label->text());
    return document.toPlainText();
}

QString Report(const QWidget* widget, const QString& text, const QString& need,
               const QString& have) {
    return QStringLiteral("%1 \"%2\": needs %3, has %4")
        .arg(WhereIs(widget), text.simplified(), need, have);
}

QString SizeText(QSize size) {
    return QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
}

// Whether the widget sticks out of an ancestor that does not scroll: the part outside is cut off.
QString Overhang(const QWidget* widget) {
    // The rectangle is moved into each parent's coordinates in turn and checked against that
    // parent.
    QRect rect = widget->rect();
    const QWidget* child = widget;
    for (const QWidget* parent = widget->parentWidget(); parent != nullptr;
         child = parent, parent = parent->parentWidget()) {
        // Stops at a top-level window; anything above it is not its container.
        if (child->isWindow()) break;
        rect.translate(child->pos());
        // Content under a scroll area's viewport is reached by scrolling, not cut off.
        if (const auto* area = qobject_cast<const QAbstractScrollArea*>(parent->parentWidget());
            area != nullptr && area->viewport() == parent)
            break;
        // One pixel of slack on every side. A label at x 100 in a card 120 wide is reported once
        // it is wider than 21 pixels.
        if (!parent->rect().adjusted(-1, -1, 1, 1).contains(rect))
            return QStringLiteral("inside %1 %2 at %3,%4 %5")
                .arg(WhereIs(parent), SizeText(parent->size()))
                .arg(rect.x())
                .arg(rect.y())
                .arg(SizeText(rect.size()));
    }
    return {};
}

}  // namespace

QStringList ClippedTexts(const QWidget* root) {
    QStringList clipped;
    // Starts from root's window, not from root, so every widget of that window is checked.
    QList<QWidget*> widgets = root->window()->findChildren<QWidget*>();
    for (const QWidget* widget : widgets) {
        if (!widget->isVisible() || !widget->window()->isVisible()) continue;
        QString text;
        if (const auto* label = qobject_cast<const QLabel*>(widget)) {
            text = PlainText(label);
            if (text.trimmed().isEmpty()) continue;
            if (label->wordWrap()) {
                // A wrapped label may be as narrow as it likes; it only needs to be tall enough
                // for its lines at its current width.
                const int need = label->heightForWidth(label->width());
                if (label->height() < need)
                    clipped << Report(widget, text, QStringLiteral("height %1").arg(need),
                                      QString::number(label->height()));
            } else if (label->width() < label->minimumSizeHint().width() ||
                       label->height() < label->minimumSizeHint().height()) {
                clipped << Report(widget, text, SizeText(label->minimumSizeHint()),
                                  SizeText(label->size()));
            }
        } else if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) {
            text = button->text();
            if (text.trimmed().isEmpty()) continue;
            // Only the width is compared for buttons.
            if (button->width() < button->sizeHint().width())
                clipped << Report(widget, text, SizeText(button->sizeHint()),
                                  SizeText(button->size()));
        } else if (const auto* box = qobject_cast<const QComboBox*>(widget)) {
            text = box->currentText();
            // An editable combo box shows a line edit instead of drawn text, so it is skipped.
            if (text.isEmpty() || box->isEditable()) continue;
            QStyleOptionComboBox option;
            option.initFrom(box);
            option.editable = false;
            option.currentText = text;
            // The style gives the part of the box where the current text is drawn; the arrow and
            // frame are outside it.
            const QRect field = box->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                             QStyle::SC_ComboBoxEditField, box);
            const int need = box->fontMetrics().horizontalAdvance(text);
            if (field.width() < need)
                clipped << Report(widget, text, QString::number(need),
                                  QString::number(field.width()));
        } else if (const auto* field = qobject_cast<const QLineEdit*>(widget)) {
            text = field->placeholderText();
            // A placeholder shows only while the field is empty, so a field with text is skipped.
            if (text.isEmpty() || !field->text().isEmpty()) continue;
            const QMargins margins = field->textMargins();
            const int room = field->contentsRect().width() - margins.left() - margins.right() - 4;
            const int need = field->fontMetrics().horizontalAdvance(text);
            if (room < need)
                clipped << Report(widget, text, QString::number(need), QString::number(room));
        } else {
            continue;
        }
        if (const QString overhang = Overhang(widget); !overhang.isEmpty())
            clipped << Report(widget, text, QStringLiteral("to be seen whole"), overhang);
    }
    return clipped;
}

}  // namespace tellary::test
