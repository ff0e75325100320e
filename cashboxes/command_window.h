#pragma once
// The base of the cash-box windows that talk to the core: a fixed-size modal window with its
// own wait overlay, its own command caller (so the failure dialogs of its commands appear on
// it, not on the window behind) and, on first use, its own dialog layer. Windows are opened
// with open() and report through finished(); none of them runs a nested event loop.

#include <QDialog>
#include <QPointer>
#include <QSize>

#include "ui/tr_text.h"

class QPushButton;

namespace tellary {

class TCommandCaller;
class TSettings;
class TWaitLayout;

class TCommandWindow : public QDialog {
    Q_OBJECT

public:
    TCommandWindow(QWidget* owner, TSettings& settings, const TText& caption, QSize client);

    TCommandCaller* caller() const { return FCaller; }
    TWaitLayout* waitLayout() const { return FWaitLayout; }
    TSettings& settings() const { return FSettings; }

protected:
    // The button that Enter presses; every other button of the window stays out of Enter's way.
    void SetDefaultButton(QPushButton* button);
    // Runs once, when the window is first shown (the FormShow of the window).
    virtual void FormShow() {}
    void showEvent(QShowEvent* event) override;
    // Escape closes the window unless the overlay or a dialog of the window is up: then it
    // belongs to them.
    void keyPressEvent(QKeyEvent* event) override;
    // Closing while a command runs keeps the window until it ends (KeepWhileCallsRun).
    void done(int result) override;

private:
    TSettings& FSettings;
    TWaitLayout* FWaitLayout = nullptr;
    TCommandCaller* FCaller = nullptr;
    QPointer<QPushButton> FDefault;
    bool FShown = false;
};

}  // namespace tellary
