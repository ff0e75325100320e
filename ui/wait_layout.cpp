/*
 * Builds an overlay the size of the owner window. A translucent backdrop and a centred panel with
 * a busy indicator share one grid cell. Show fades the backdrop in and takes focus. Hide fades it
 * out from its current opacity, and the animation's finished signal then calls finishHide, which
 * hides the widget, gives focus back and runs the queued callbacks. While FHiding is set, a second
 * Hide only queues its callback, and a Show cancels the fade and runs the queued callbacks at
 * once.
 */
#include "ui/wait_layout.h"

#include <QApplication>
#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPropertyAnimation>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>

#include "ui/layer_parts.h"
#include "ui/style_book.h"

namespace tellary {

TWaitLayout::TWaitLayout(QWidget* owner) : QWidget(owner) {
    setObjectName(QStringLiteral("WaitLayout"));
    setFocusPolicy(Qt::StrongFocus);
    hide();

    FRect = new TBackdrop(this);
    FRect->setObjectName(QStringLiteral("WaitLayoutRect"));
    connect(FRect, &TBackdrop::clicked, this, [this] { Hide(); });

    FRectAnimation = new QPropertyAnimation(FRect, "opacity", FRect);
    FRectAnimation->setObjectName(QStringLiteral("WaitLayoutRectAnimation"));
    // The fade-in also ends with finished; only a fade-out may hide the overlay.
    connect(FRectAnimation, &QPropertyAnimation::finished, this, [this] {
        if (FHiding) finishHide();
    });

    FPanel = new QFrame(this);
    FPanel->setObjectName(QStringLiteral("WaitLayoutBottomPanel"));
    SetStyleName(FPanel, QStringLiteral("WaitPanelStyle"));
    const QScreen* screen = owner != nullptr && owner->screen() != nullptr
                                ? owner->screen()
                                : QGuiApplication::primaryScreen();
    // The panel is a tenth of the screen height, at least 88: a 1080-pixel screen gives 108, so
    // the panel is 132 × 108.
    const int panelHeight = std::max(88, screen != nullptr ? screen->size().height() / 10 : 96);
    FPanel->setFixedSize(panelHeight + 24, panelHeight);

    auto* panelLayout = new QVBoxLayout(FPanel);
    panelLayout->setContentsMargins(2, 2, 2, 2);
    FIndicator = new TBusyIndicator(FPanel);
    FIndicator->setObjectName(QStringLiteral("WaitLayoutIndicator"));
    FIndicator->setFixedWidth(64);
    panelLayout->addWidget(FIndicator, 1, Qt::AlignHCenter);
    FLabel = new QLabel(FPanel);
    FLabel->setObjectName(QStringLiteral("WaitLayoutLabel"));
    FLabel->hide();
    panelLayout->addWidget(FLabel);

    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(FRect, 0, 0);
    layout->addWidget(FPanel, 0, 0, Qt::AlignCenter);

    if (owner != nullptr) FollowOwnerGeometry(this, owner);
}

void TWaitLayout::Show(const QString& aText, const std::function<void()>&) {
    FLabel->setText(aText);
    FIndicator->setEnabled(true);
    // A Show during a fade-out takes the overlay back; whoever waited for that hide is told now
    // rather than never.
    if (FHiding) {
        FHiding = false;
        FRectAnimation->stop();
        auto procs = std::move(FHideProcs);
        FHideProcs.clear();
        for (auto& proc : procs)
            if (proc) proc();
    }
    if (!isVisible()) {
        QWidget* focus = QApplication::focusWidget();
        // Focus is recorded only when the overlay was hidden, so a second Show does not record the
        // overlay's own focus as the one to give back.
        FFocusBefore = focus != nullptr && window()->isAncestorOf(focus) ? focus : nullptr;
    }
    // Every Show restarts the fade from a clear backdrop.
    FRect->setOpacity(0.0);
    show();
    raise();
    setFocus(Qt::OtherFocusReason);
    FVisible = true;
    FRectAnimation->stop();
    FRectAnimation->setStartValue(0.0);
    FRectAnimation->setEndValue(kBackdropOpacity);
    FRectAnimation->setDuration(kFadeMs);
    FRectAnimation->start();
}

void TWaitLayout::Hide(const std::function<void()>& AProc) {
    FIndicator->setEnabled(false);
    if (AProc) FHideProcs.push_back(AProc);
    // When already hidden, the callback runs at once instead of waiting for a fade that will never
    // come.
    if (!isVisible()) {
        finishHide();
        return;
    }
    if (FHiding) return;  // already fading out; the running fade ends it
    FHiding = true;
    // Fade from wherever the fade-in got to, so an early click does not flash the backdrop.
    const qreal from = FRect->opacity();
    FRectAnimation->stop();
    FRectAnimation->setStartValue(from);
    FRectAnimation->setEndValue(0.0);
    // The duration scales with the opacity still left: at 0.2 it is 200 × 0.5 = 100 ms, and never
    // less than 1 ms.
    FRectAnimation->setDuration(
        std::max(1, static_cast<int>(kFadeMs * std::clamp(from / kBackdropOpacity, 0.0, 1.0))));
    FRectAnimation->start();
}

void TWaitLayout::finishHide() {
    FHiding = false;
    const bool hadFocus = hasFocus();
    hide();
    FVisible = false;
    // Focus goes back only if the overlay still held it, so focus the user moved meanwhile stays
    // where it is.
    if (hadFocus && FFocusBefore) FFocusBefore->setFocus(Qt::OtherFocusReason);
    FFocusBefore = nullptr;
    // The callbacks are moved out before any of them runs, so a callback that calls Hide or Show
    // again queues into a fresh list.
    auto procs = std::move(FHideProcs);
    FHideProcs.clear();
    for (auto& proc : procs)
        if (proc) proc();
}

// While it covers the window, keys must not reach the page below (a space on a focused button
// would start its command again).
bool TWaitLayout::event(QEvent* event) {
    switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
            event->accept();
            return true;
        default:
            return QWidget::event(event);
    }
}

// Tab and Backtab move nothing, so focus stays on the overlay.
bool TWaitLayout::focusNextPrevChild(bool) { return true; }

}  // namespace tellary
