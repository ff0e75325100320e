#pragma once
// Conventions every page shares: combo boxes ignore the mouse wheel (a choice changes only by
// clicking), a field's clear button shows only while the field holds text, help buttons open
// an info dialog of the window.

#include <QString>

#include "ui/tr_text.h"

class QAction;
class QComboBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace tellary {

// Installs, once per application, the filter that keeps the wheel away from every combo box;
// the wheel then scrolls the page that holds the box instead. The same filter paints the prompt
// of a combo box with nothing chosen in the muted ink of field prompts (the style would
// otherwise draw it like a chosen value).
void InstallComboWheelGuard();

// Paints `box` with its prompt; false, painting nothing, while an entry is chosen or the box
// has no prompt.
bool PaintComboPrompt(QComboBox* box);

// A trailing clear button named `name`, visible only while the field is not empty.
QAction* AddClearButton(QLineEdit* field, const QString& name);

// A trailing eye button named `name` that shows or hides a password field's text; visible only
// while the field is not empty.
QAction* AddRevealButton(QLineEdit* field, const QString& name);

// A small round "?" button named `name` that shows `title` and `text` with ShowInfoDialog on
// `window`.
QPushButton* MakeHelpButton(QWidget* parent, QWidget* window, const QString& name,
                            const TText& title, const TText& text);

// A field's caption, in the caption style.
QLabel* MakeCaption(const TText& text, QWidget* parent);

// A field's caption row: the caption, a red "*" when the field is required, then `help` (a help
// button) when there is one. With a `name`, the caption is named `name` and the mark
// `name` + "Required". The caption is the row's first item.
QHBoxLayout* MakeCaptionRow(QWidget* parent, const QString& name, const TText& text, bool required,
                            QWidget* help = nullptr);

// Fills `owner` with a vertically scrolling area named `scrollName` (never a horizontal bar: the
// content follows the width) and returns its content widget, named `contentName`, for the caller
// to lay out.
QWidget* MakeScrollingContent(QWidget* owner, const QString& scrollName,
                              const QString& contentName);

// Marks a field whose text the filter admitted but that cannot be used (not a number, or an
// amount or number beyond what the program can represent).
void MarkInvalid(QLineEdit* field, bool invalid);

}  // namespace tellary
