#pragma once
// Small pieces the ticket page and the position editor share: a field's caption with its
// required mark and help button, text fields with their input filters, a marked field, and
// amounts as they are shown.

#include <QString>
#include <QWidget>

#include "fiscal/ticket_amounts.h"
#include "ui/tr_text.h"

class QBoxLayout;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace tellary::tickets {

// A caption row: the label, a red "*" when required, then the help button when given. The label
// becomes the buddy label of `field` and `field` gets the caption as its accessible name.
QWidget* CaptionRow(const TText& caption, QWidget* field, bool required, QWidget* parent,
                    QPushButton* help = nullptr);
// A heading between blocks ("Итого", "НДС на позицию").
QLabel* Heading(const TText& text, QWidget* parent);

// A text field with a clear button (visible only while the field holds text).
QLineEdit* TextField(QWidget* parent, const QString& name, const TText& prompt);
// An amount field: digits and "." only, prompt "0".
QLineEdit* AmountField(QWidget* parent, const QString& name);

// A drop-down choice named `name`; the wheel never changes it (the window's guard).
QComboBox* Choice(QWidget* parent, const QString& name, const TTexts& items);

// "300.00 ₸"
QString TengeText(Units units);
// The title of a VAT line: the "Без НДС" choice's text, or "НДС на позицию %.0f%s".
TText VatTitle(bool hasVat, double percent);

}  // namespace tellary::tickets
