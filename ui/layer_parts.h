#pragma once
// Small painted pieces shared by the wait overlay and the dialog layer: the grey backdrop that
// fades in and takes clicks, and the circular busy indicator.

#include <QColor>
#include <QTimer>
#include <QWidget>

namespace tellary {

class TBackdrop : public QWidget {
    Q_OBJECT
    Q_PROPERTY(qreal opacity READ opacity WRITE setOpacity)

public:
    explicit TBackdrop(QWidget* parent = nullptr);

    qreal opacity() const { return FOpacity; }
    void setOpacity(qreal value);

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    qreal FOpacity = 0.0;
    bool FPressed = false;
};

// Spins only while enabled, so a hidden overlay costs no timer ticks.
class TBusyIndicator : public QWidget {
    Q_OBJECT

public:
    explicit TBusyIndicator(QWidget* parent = nullptr);
    bool isSpinning() const { return FTimer.isActive(); }

protected:
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void syncTimer();

    QTimer FTimer;
    int FAngle = 0;
};

// Keeps a layer as large as the window it covers.
void FollowOwnerGeometry(QWidget* layer, QWidget* owner);

}  // namespace tellary
