/*
 * Turns mouse, wheel and key input into slider values that respect softMaximum. A press records
 * the part it hit in pressedPart, and later moves drag only if that part was the handle. A press
 * on the groove beyond the value fixes stepTarget and starts repeatTimer, which steps towards it
 * until the button is up. The scale lines come from a cached pixmap painted beneath the slider.
 */
#include "dslider.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTimer>
#include <QWheelEvent>
#include <algorithm>

namespace {
// Milliseconds between steps, so a held button gives about ten page steps a second.
const int repeatInterval = 100;
}

DSlider::DSlider(QWidget *parent)
    : QSlider(parent), softMaximum(maximum()), repeatTimer(new QTimer(this))
{
    repeatTimer->setObjectName(QStringLiteral("repeatTimer"));
    connect(repeatTimer, SIGNAL(timeout()), this, SLOT(timerRead()));
}

// QSlider's setMaximum is not virtual: a call through a QSlider pointer, or setRange, changes the
// real maximum and leaves softMaximum as it was.
void DSlider::setMaximum(int m)
{
    softMaximum = m;
    QSlider::setMaximum(m);
}

void DSlider::setSoftMaximum(int m)
{
    softMaximum = m;
}

// The position is that of the handle's leading edge, so the usable span is the groove minus the
// handle. A 200 px groove at 0 with a 20 px handle gives span 180, and position 90 in a range of
// 0..100 gives 50.
int DSlider::pixelPosToValue(int pos) const
{
    QStyleOptionSlider opt;
    initStyleOption(&opt);
    const QRect groove = style()->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderGroove, this);
    const QRect handle = style()->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderHandle, this);
    int start, span;
    if (orientation() == Qt::Horizontal) {
        start = groove.x();
        span = groove.right() - handle.width() + 1 - start;
    } else {
        start = groove.y();
        span = groove.bottom() - handle.height() + 1 - start;
    }
    return QStyle::sliderValueFromPosition(minimum(), maximum(), pos - start, span, opt.upsideDown);
}

// The last step is shortened to land on the target: from 20 with page step 10 and target 35 the
// values are 30, then 35.
void DSlider::stepUpTo(int target)
{
    setValue(std::min(target, value() + pageStep()));
}

void DSlider::timerRead()
{
    // A release that never arrived (a modal box took the mouse, the window was
    // disabled) must not leave the slider stepping on its own.
    if (!(QApplication::mouseButtons() & repeatButton)) {
        repeatTimer->stop();
        return;
    }
    // Once the target is reached this changes nothing more, and the timer idles until the button
    // is released.
    stepUpTo(stepTarget);
}

void DSlider::mousePressEvent(QMouseEvent *event)
{
    QStyleOptionSlider opt;
    initStyleOption(&opt);
    pressedPart = style()->hitTestComplexControl(QStyle::CC_Slider, &opt, event->pos(), this);

    if (pressedPart == QStyle::SC_SliderHandle) {
        const QRect handle = style()->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderHandle, this);
        // Keeps the grabbed point under the pointer: a handle at 50 pressed at 57 gives offset 7,
        // so a move to 67 puts the handle at 60.
        clickOffset = pick(event->pos()) - pick(handle.topLeft());
    } else if (pressedPart == QStyle::SC_SliderGroove) {
        const QRect handle = style()->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderHandle, this);
        // Half the handle is subtracted so that the handle ends up centred on the click.
        const int p = pick(event->pos()) - (pick(handle.center()) - pick(handle.topLeft()));
        const int t = pixelPosToValue(p);
        stepTarget = t;
        // Only clicks above the value are handled here; the others, and presses on the handle, go
        // on to QSlider.
        if (t > value()) {
            stepTarget = std::min(t, softMaximum);
            stepUpTo(stepTarget);
            repeatButton = event->button();
            repeatTimer->start(repeatInterval);
            event->accept();
            return;
        }
    }
    QSlider::mousePressEvent(event);
}

void DSlider::mouseReleaseEvent(QMouseEvent *event)
{
    repeatTimer->stop();
    QSlider::mouseReleaseEvent(event);
}

void DSlider::mouseMoveEvent(QMouseEvent *event)
{
    if (pressedPart != QStyle::SC_SliderHandle) {
        event->ignore();
        return;
    }
    event->accept();
    const int v = pixelPosToValue(pick(event->pos()) - clickOffset);
    // setSliderPosition, unlike setValue, follows the tracking setting: without tracking the value
    // changes only on release.
    setSliderPosition(std::min(v, softMaximum));
}

void DSlider::wheelEvent(QWheelEvent *event)
{
    // The dominant direction of the wheel, as the older single-delta wheel API gave it.
    const QPoint angle = event->angleDelta();
    // Only the sign is used below, so one event moves one step, whether the delta is 120 or 240.
    const int delta = qAbs(angle.x()) > qAbs(angle.y()) ? angle.x() : angle.y();
    if (delta > 0)
        setValue(std::min(value() + 1, softMaximum));
    else
        setValue(value() - 1);
    event->accept();
}

void DSlider::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Up || event->key() == Qt::Key_Right) {
        setValue(std::min(value() + 1, softMaximum));
        event->accept();
        return;
    }
    QSlider::keyPressEvent(event);
}

void DSlider::paintEvent(QPaintEvent *event)
{
    if (tickPosition() == QSlider::TicksBothSides) {
        QPainter painter(this);
        // Drawn before the base class paints, so groove and handle lie over the lines.
        painter.drawPixmap(0, 0, scale());
    }
    QSlider::paintEvent(event);
}

// The scale depends only on the slider's size and where its groove lies, so
// it is drawn once into a pixmap and reused until one of them changes.
const QPixmap &DSlider::scale()
{
    QStyleOptionSlider opt;
    initStyleOption(&opt);
    const QRect groove = style()->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderGroove, this);
    const qreal ratio = devicePixelRatioF();
    if (scaleCache.isNull() || scaleSize != size() || scaleGroove != groove
        || scaleCache.devicePixelRatioF() != ratio) {
        // The pixmap is sized in device pixels; with the ratio set, painting still uses widget
        // coordinates and stays sharp on scaled screens.
        scaleCache = QPixmap(size() * ratio);
        scaleCache.setDevicePixelRatio(ratio);
        scaleCache.fill(Qt::transparent);
        QPainter painter(&scaleCache);
        paintScale(painter, groove);
        scaleSize = size();
        scaleGroove = groove;
    }
    return scaleCache;
}

// Nine full-width major lines from 20 px below the top to 20 px above the
// bottom, with three shorter minor lines between each pair that keep clear of
// the groove.
void DSlider::paintScale(QPainter &painter, const QRect &groove) const
{
    const int w = width();
    // At height 360, s is 40 and q is 10: major lines at 20, 60 up to 340, minor lines at 30, 40,
    // 50 and so on.
    const double s = (height() - 40) / 8.0;
    const double q = s / 4;
    const QPen majorPen(QColor(150, 150, 150), 1, Qt::SolidLine);
    const QPen minorPen(QColor(100, 100, 100), 1, Qt::SolidLine);

    for (int i = 0; i <= 8; ++i) {
        painter.setPen(majorPen);
        const int y = int(20 + i * s);
        painter.drawLine(1, y, w - 1, y);
        if (i == 8)
            break;
        painter.setPen(minorPen);
        for (int j = 1; j <= 3; ++j) {
            const int my = int(20 + i * s + j * q);
            painter.drawLine(1, my, groove.left() - 10, my);
            // QRect::right() is the last pixel inside the groove, hence 11 here against 10 on the
            // left for equal gaps.
            painter.drawLine(groove.right() + 11, my, w - 1, my);
        }
    }
}

void DSlider::hideEvent(QHideEvent *event)
{
    repeatTimer->stop();
    QSlider::hideEvent(event);
}

void DSlider::changeEvent(QEvent *event)
{
    // A disabled widget gets no mouse events, so the release that normally stops the timer would
    // not arrive.
    if (event->type() == QEvent::EnabledChange && !isEnabled())
        repeatTimer->stop();
    QSlider::changeEvent(event);
}
