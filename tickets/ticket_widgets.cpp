/*
 * Builds the small widgets the ticket screens share, each created under the given parent and named
 * or styled through the ui helpers: a caption row wired to its field, headings, filtered text
 * fields, choice boxes, and the money and VAT texts.
 */
#include "tickets/ticket_widgets.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <cmath>

#include "ui/field_helpers.h"
#include "ui/style_book.h"
#include "ui/tr_text.h"

namespace tellary::tickets {

QWidget* CaptionRow(const TText& caption, QWidget* field, bool required, QWidget* parent,
                    QPushButton* help) {
    auto* row = new QWidget(parent);
    QHBoxLayout* layout = MakeCaptionRow(row, QString(), caption, required, help);
    layout->setContentsMargins(0, 0, 0, 0);
    row->setLayout(layout);
    if (field != nullptr) {
        // Relies on the caption label being the first item of the row's layout; it becomes the
        // field's buddy, so the label's shortcut moves focus to the field.
        static_cast<QLabel*>(layout->itemAt(0)->widget())->setBuddy(field);
        SetAccessibleName(field, caption);
    }
    return row;
}

QLabel* Heading(const TText& text, QWidget* parent) {
    auto* label = new QLabel(parent);
    SetText(label, text);
    SetStyleName(label, QStringLiteral("GroupLabelStyle"));
    return label;
}

QLineEdit* TextField(QWidget* parent, const QString& name, const TText& prompt) {
    auto* field = new QLineEdit(parent);
    field->setObjectName(name);
    SetPlaceholderText(field, prompt);
    AddClearButton(field, name + QStringLiteral("Clear"));
    return field;
}

QLineEdit* AmountField(QWidget* parent, const QString& name) {
    QLineEdit* field = TextField(parent, name, QStringLiteral("0"));
    // Accepts any run of digits and dots, an empty field included, and rejects any other
    // keystroke.
    field->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.]*")), field));
    field->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    return field;
}

QComboBox* Choice(QWidget* parent, const QString& name, const TTexts& items) {
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    SetItemTexts(box, items);
    box->setMaxVisibleItems(10);
    InstallComboWheelGuard();
    return box;
}

QString TengeText(Units units) { return QString::fromStdString(FormatTengeUnits(units)); }

TText VatTitle(bool hasVat, double percent) {
    if (!hasVat) return TText::translate("TTicketPage", "Без НДС");
    // The percent is rounded to a whole number before formatting: 12 gives "НДС на позицию 12%",
    // and 11.5 gives 12 as well.
    return TText::translate("TTicketPage", "НДС на позицию %1%")
        .arg(QString::number(std::round(percent), 'f', 0));
}

}  // namespace tellary::tickets
