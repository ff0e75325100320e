#pragma once
// The in-window dialog layer that replaces every system message box: a title, a text and a row
// of buttons over a dimmed window. The callback receives the index of the pressed button (0 is
// the leftmost); a click beside the dialog (or Escape) closes it and calls nothing. A window has
// at most one layer, created on first use and found again by its name "DialogLayout".

#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <functional>

#include "ui/tr_text.h"

class QFrame;
class QHBoxLayout;
class QLabel;
class QPropertyAnimation;
class QPushButton;

namespace tellary {

class TBackdrop;

using TDialogCallback = std::function<void(int buttonIndex)>;

// The value 2 belongs to no kind: a dialog asked for with it shows nothing.
enum class TDialogKind : int {
    dkOk = 0,
    dkOkCancel = 1,
    dkCancelDelete = 3,
    dkCancelClear = 4,
    dkCancelClose = 5,
};

class TDialogLayout : public QWidget {
    Q_OBJECT

public:
    explicit TDialogLayout(QWidget* owner);

    // The owner's layer, created when it has none yet.
    static TDialogLayout* Of(QWidget* owner);
    // The owner's layer if it has one.
    static TDialogLayout* Find(const QWidget* owner);

    // Fills title, text and buttons and shows the layer; a visible dialog is replaced in place
    // (its callback is dropped). The texts follow a change of the interface language while the
    // dialog is open.
    void Fill(const TText& title, const TText& text, TDialogCallback callback,
              const QStringList& styles, const TTexts& captions);

    void Show(const std::function<void()>& AProc = {});
    void Hide(const std::function<void()>& AProc = {});

    QString title() const;
    QString text() const;
    // How many times the layer was filled: tells whether the dialog on show is still the one
    // a caller put there, whatever its words.
    int fills() const { return FFills; }
    QList<QPushButton*> buttons() const { return FButtons; }

    static constexpr int kDialogWidth = 320;
    static constexpr int kFadeMs = 300;
    static constexpr int kButtonPanelHeight = 80;
    static constexpr int kButtonHeight = 32;

protected:
    bool event(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    void Call_Callback(QPushButton* sender);
    void layoutPanel();
    void retranslate();

    TBackdrop* FBackgroundRect;
    QFrame* FPanel;
    QLabel* FLabelTitle;
    QLabel* FLabelText;
    QPropertyAnimation* FBackgroundAnimation;
    QWidget* FButtonLayout;
    QHBoxLayout* FButtonRow;
    QFrame* FButtonPanel;
    QList<QPushButton*> FButtons;
    TText FTitle;
    TText FText;
    TTexts FCaptions;
    TDialogCallback FCallbackProc;
    QPointer<QWidget> FFocusBefore;
    int FFills = 0;
};

// Captions and styles are parallel lists; empty captions become the single caption "OK", empty
// styles the single style "ButtonstyleSecondary".
void ShowDialog(QWidget* owner, const TText& title, const TText& text, TDialogCallback callback,
                QStringList styles, TTexts captions);

// A preset button set per kind. With `args` the text is formatted first: "%s" and "%d" take the
// arguments in order, "%%" is a percent sign. Without them the text is shown unchanged.
// Pass titles and texts as TText::translate(...), so that an open dialog follows the language.
void ShowMessageDialog(QWidget* owner, const TText& title, const TText& text,
                       TDialogCallback callback, TDialogKind kind, const QStringList& args = {});

// A message with the single button "ОК" and no callback.
void ShowInfoDialog(QWidget* owner, const TText& title, const TText& text,
                    const QStringList& args = {});

// The height the label's text needs at `width`, with the label's font and word wrap.
int MeasureLabelTextHeight(const QLabel* label, int width);

// The Delphi-style formatting of ShowMessageDialog, exposed for its tests.
QString FormatDialogText(const QString& text, const QStringList& args);

}  // namespace tellary
