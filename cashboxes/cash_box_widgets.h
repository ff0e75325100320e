#pragma once
// Small pieces that the cash-box sub-pages and windows share, so that they look alike: the
// caption above a field (with its required mark and help button), section headings, digit-only
// fields, value rows with a copy button, and the icons of this area.

#include <QIcon>
#include <QLabel>
#include <QString>

#include "ui/tr_text.h"

class QBoxLayout;
class QComboBox;
class QLineEdit;
class QPushButton;
class QWidget;

namespace tellary {

// An icon of this area (":/cashboxes/<name>.svg").
QIcon CashBoxIcon(const QString& name);

// Puts `text` on the system clipboard; nothing happens where the platform offers none.
void CopyToClipboard(const QString& text);

// A heading of a group of fields ("Прочее", "Настройка НДС", ...).
QLabel* SectionLabel(const TText& text, QWidget* parent);

// The caption row above a field: caption, an optional red "*", an optional help button.
QWidget* FieldCaption(const TText& text, bool required, QPushButton* help, QWidget* parent);

// A field with a clear button (named `name` + "Clear") that stays visible only while the field
// holds text.
QLineEdit* TextField(const QString& name, const TText& prompt, QWidget* parent);
// The same, accepting the digits 0 to 9 only, with the numeric keyboard.
QLineEdit* DigitsField(const QString& name, const TText& prompt, QWidget* parent);

// A small flat button with the copy icon that copies the current text of `source`.
QPushButton* CopyButton(const QString& name, const QLabel* source, QWidget* parent);

// The title line of a window or sub-page.
QLabel* TitleLabel(const TText& text, QWidget* parent);

}  // namespace tellary
