/*
 * Gives every cash-box window a fixed size, plus a wait overlay and a command caller that the
 * constructor creates and the window owns. It also takes over the first show, Escape and closing.
 * Subclasses pick their Enter button with SetDefaultButton before the window is first shown,
 * because showEvent applies it only then. They put their first command in FormShow, which the
 * event loop runs after that first show.
 */
#include "cashboxes/command_window.h"

#include <QKeyEvent>
#include <QPushButton>
#include <QTimer>

#include "ui/command_call.h"
#include "ui/dialog_layout.h"
#include "ui/wait_layout.h"

namespace tellary {

TCommandWindow::TCommandWindow(QWidget* owner, TSettings& settings, const TText& caption,
                               QSize client)
    : QDialog(owner), FSettings(settings) {
    SetWindowTitle(this, caption);
    setFixedSize(client);
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint, true);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setProperty("styleName", QStringLiteral("CashBoxWindowStyle"));
    FWaitLayout = new TWaitLayout(this);
    FCaller = new TCommandCaller(this, FWaitLayout, FSettings);
}

void TCommandWindow::SetDefaultButton(QPushButton* button) { FDefault = button; }

void TCommandWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // FShown limits the rest to the first show; a window that is hidden and shown again only
    // passes through to QDialog.
    if (FShown) return;
    FShown = true;
    // Every push button that exists now loses auto-default, so only the chosen button answers
    // Enter; buttons created after the first show keep Qt's default behaviour.
    for (QPushButton* button : findChildren<QPushButton*>()) button->setAutoDefault(false);
    if (FDefault) FDefault->setDefault(true);
    // After the window is on screen, so the overlay of the first command covers it.
    QTimer::singleShot(0, this, [this] { FormShow(); });
}

void TCommandWindow::done(int result) {
    // Runs before QDialog::done hides the window and emits finished(result).
    KeepWhileCallsRun(this, FCaller);
    QDialog::done(result);
}

void TCommandWindow::keyPressEvent(QKeyEvent* event) {
    const TDialogLayout* dialog = TDialogLayout::Find(this);
    // While the wait overlay or the window's dialog layer is up, Escape is accepted here and never
    // reaches QDialog, which would reject the window. Find may return null when no dialog layer
    // has been made yet.
    if (event->key() == Qt::Key_Escape &&
        (FWaitLayout->IsVisible() || (dialog != nullptr && dialog->isVisible()))) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

}  // namespace tellary
