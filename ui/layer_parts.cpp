/*
 * Paints the grey backdrop and the spinning busy indicator used by overlay layers, and keeps a
 * layer sized to its owner. TBackdrop fills itself at an animatable opacity and emits clicked only
 * for a left press and release both inside it. TBusyIndicator runs its timer only while enabled,
 * each tick advancing the arc. FollowOwnerGeometry attaches an event filter to the owner that
 * resizes the layer on every resize.
 */
#include "ui/layer_parts.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

namespace tellary {

TBackdrop::TBackdrop(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

void TBackdrop::setOpacity(qreal value) {
    FOpacity = value;
    update();
}

void TBackdrop::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setOpacity(FOpacity);
    painter.fillRect(rect(), QColor(0x80, 0x80, 0x80));
}

// A click counts on release inside the backdrop, so a press that started elsewhere and ends
// here (a drag) does not dismiss anything.
void TBackdrop::mousePressEvent(QMouseEvent* event) {
    FPressed = event->button() == Qt::LeftButton;
    event->accept();
}

void TBackdrop::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    const bool wasPressed = FPressed;
    FPressed = false;
    if (wasPressed && event->button() == Qt::LeftButton &&
        rect().contains(event->position().toPoint()))
        emit clicked();
}

TBusyIndicator::TBusyIndicator(QWidget* parent) : QWidget(parent) {
    FTimer.setInterval(16);
    connect(&FTimer, &QTimer::timeout, this, [this] {
        // Six degrees every 16 ms: a full turn takes 60 ticks, about one second.
        FAngle = (FAngle + 6) % 360;
        update();
    });
    // Starts disabled, so nothing ticks until enabling it sends EnabledChange to changeEvent.
    setEnabled(false);
}

void TBusyIndicator::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::EnabledChange) syncTimer();
}

void TBusyIndicator::syncTimer() {
    if (isEnabled())
        FTimer.start();
    else
        FTimer.stop();
}

void TBusyIndicator::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Keeps a 12-pixel margin, and a widget no larger than that draws nothing. Example: 48x40
    // gives side 28, drawn at x = (48-28)/2 = 10, y = (40-28)/2 = 6.
    const int side = std::min(width(), height()) - 12;
    if (side <= 0) return;
    const QRectF box((width() - side) / 2.0, (height() - side) / 2.0, side, side);
    QPen track(QColor(0xe3, 0xe7, 0xee), 4);
    painter.setPen(track);
    painter.drawEllipse(box);
    QPen arc(QColor(0x2f, 0x6f, 0xde), 4, Qt::SolidLine, Qt::RoundCap);
    painter.setPen(arc);
    // Qt counts arcs in 1/16 degree, counter-clockwise; a negative span turns it clockwise.
    painter.drawArc(box, -FAngle * 16, 100 * 16);
}

namespace {

class TGeometryFollower : public QObject {
public:
    // Parented to the layer, so the follower is deleted with it; the layer takes the owner's size
    // at once rather than at the first resize.
    TGeometryFollower(QWidget* layer, QWidget* owner) : QObject(layer), FLayer(layer) {
        owner->installEventFilter(this);
        FLayer->setGeometry(owner->rect());
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Resize)
            FLayer->setGeometry(static_cast<QWidget*>(watched)->rect());
        // Returning false lets the owner still handle its own resize.
        return false;
    }

private:
    QWidget* FLayer;
};

}  // namespace

void FollowOwnerGeometry(QWidget* layer, QWidget* owner) { new TGeometryFollower(layer, owner); }

}  // namespace tellary
