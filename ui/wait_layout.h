#pragma once
// The wait overlay: a grey backdrop with a spinner that covers a window while a command runs.
// It neither counts nor queues: the first Hide after any number of Show calls hides it. A click
// on the backdrop hides it early; the command it covered goes on.

#include <QPointer>
#include <QWidget>
#include <functional>
#include <vector>

class QFrame;
class QLabel;
class QPropertyAnimation;

namespace tellary {

class TBackdrop;
class TBusyIndicator;

class TWaitLayout : public QWidget {
    Q_OBJECT

public:
    // Covers `owner` (the window) from above; hidden until Show.
    explicit TWaitLayout(QWidget* owner);

    // `aText` goes into a label that stays hidden; `AProc` is accepted and not used.
    void Show(const QString& aText = {}, const std::function<void()>& AProc = {});
    // Fades out, hides, then calls `AProc`. Returns at once; the fade runs on the event loop.
    void Hide(const std::function<void()>& AProc = {});

    // True from Show until the fade-out has finished.
    bool IsVisible() const { return FVisible; }

    static constexpr int kFadeMs = 200;
    static constexpr qreal kBackdropOpacity = 0.4;

protected:
    bool event(QEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    void finishHide();

    TBackdrop* FRect;
    QFrame* FPanel;
    TBusyIndicator* FIndicator;
    QLabel* FLabel;
    QPropertyAnimation* FRectAnimation;
    bool FVisible = false;
    bool FHiding = false;
    std::vector<std::function<void()>> FHideProcs;
    QPointer<QWidget> FFocusBefore;
};

}  // namespace tellary
