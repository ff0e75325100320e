/*
 * Builds the small widgets that the cash-box windows share, each created under the given parent
 * and styled through a style name, and loads this area's compiled icon resources on first use.
 * CashBoxIcon registers the resource bundle once before building a path into it. CopyButton wires
 * its click to CopyToClipboard through a guarded pointer to the source label. DigitsField is a
 * TextField with a digit validator added.
 */
#include "cashboxes/cash_box_widgets.h"

#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStyle>
#include <mutex>

#include "ui/field_helpers.h"
#include "ui/style_book.h"

// Q_INIT_RESOURCE declares a global-scope function, so it cannot be expanded inside the tellary
// namespace; the plain static wrapper lets CashBoxIcon call it from there.
static void RegisterCashBoxResources() { Q_INIT_RESOURCE(cashboxes); }

namespace tellary {

QIcon CashBoxIcon(const QString& name) {
    // call_once runs the registration exactly once, even when the first icons are asked for from
    // several threads at the same moment; later calls go straight to the path, so
    // CashBoxIcon("copy") gives ":/cashboxes/copy.svg".
    static std::once_flag once;
    std::call_once(once, [] { RegisterCashBoxResources(); });
    return QIcon(QStringLiteral(":/cashboxes/%1.svg").arg(name));
}

void CopyToClipboard(const QString& text) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (clipboard == nullptr) return;
    clipboard->setText(text);
}

QLabel* SectionLabel(const TText& text, QWidget* parent) {
    auto* label = new QLabel(parent);
    SetText(label, text);
    SetStyleName(label, QStringLiteral("GroupLabelStyle"));
    return label;
}

QWidget* FieldCaption(const TText& text, bool required, QPushButton* help, QWidget* parent) {
    auto* row = new QWidget(parent);
    QHBoxLayout* layout = MakeCaptionRow(row, QString(), text, required, help);
    // The row's margins are zeroed so that it adds no space of its own around the caption inside
    // the window's layout.
    layout->setContentsMargins(0, 0, 0, 0);
    row->setLayout(layout);
    return row;
}

QLineEdit* TextField(const QString& name, const TText& prompt, QWidget* parent) {
    auto* field = new QLineEdit(parent);
    field->setObjectName(name);
    SetPlaceholderText(field, prompt);
    AddClearButton(field, name + QStringLiteral("Clear"));
    return field;
}

QLineEdit* DigitsField(const QString& name, const TText& prompt, QWidget* parent) {
    QLineEdit* field = TextField(name, prompt, parent);
    // "[0-9]*" also accepts empty text, so the field can still be cleared; the validator is
    // parented to the field and is deleted with it.
    field->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), field));
    field->setInputMethodHints(Qt::ImhDigitsOnly);
    return field;
}

QPushButton* CopyButton(const QString& name, const QLabel* source, QWidget* parent) {
    auto* button = new QPushButton(parent);
    button->setObjectName(name);
    button->setIcon(CashBoxIcon(QStringLiteral("copy")));
    button->setIconSize(QSize(16, 16));
    SetToolTip(button, TText::translate("TCashBoxWidgets", "Копировать"));
    button->setCursor(Qt::PointingHandCursor);
    button->setFocusPolicy(Qt::TabFocus);
    SetStyleName(button, QStringLiteral("CopyButtonStyle"));
    // The label may be deleted before the button. QPointer turns null at that point, so a later
    // click copies nothing instead of reading a dead label. The text is read at click time, so the
    // button copies whatever the label holds then.
    QPointer<const QLabel> guard(source);
    QObject::connect(button, &QPushButton::clicked, button, [guard] {
        if (guard) CopyToClipboard(guard->text());
    });
    return button;
}

QLabel* TitleLabel(const TText& text, QWidget* parent) {
    auto* label = new QLabel(parent);
    SetText(label, text);
    label->setWordWrap(true);
    SetStyleName(label, QStringLiteral("WindowTitleStyle"));
    return label;
}

}  // namespace tellary
