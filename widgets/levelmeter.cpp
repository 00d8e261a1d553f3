#include "levelmeter.h"

#include <QProgressBar>
#include <QScreen>
#include <QTimer>
#include <QtMath>

namespace {

constexpr int LowTop = 90;
constexpr int MiddleTop = 120;
constexpr int MeterTop = 127;

// One display frame of the widget's screen, in whole milliseconds.
int framePeriodMs(const QWidget *widget)
{
    const QScreen *screen = widget->screen();
    const qreal rate = screen ? screen->refreshRate() : 0;
    return rate >= 1 ? qCeil(1000 / rate) : 17;
}

// The first change in a frame stops the bar's own repaints; enabling them
// again a frame later repaints the bar once, through update(). Paints that
// the window system asks for meanwhile still draw the current value.
void setValueHeldBack(QProgressBar *bar, int value)
{
    if (bar->value() == value)
        return;
    if (bar->updatesEnabled()) {
        bar->setUpdatesEnabled(false);
        QTimer::singleShot(framePeriodMs(bar), Qt::PreciseTimer, bar,
                           [bar] { bar->setUpdatesEnabled(true); });
    }
    bar->setValue(value);
}

} // namespace

std::optional<std::array<int, 3>> meterSegments(int level)
{
    if (level > MeterTop)
        return std::nullopt;
    level = qMax(level, 0);
    return std::array<int, 3>{qMin(level, LowTop), qBound(LowTop, level, MiddleTop),
                              qMax(level, MiddleTop)};
}

void showMeterLevel(int level, QProgressBar *low, QProgressBar *middle, QProgressBar *top)
{
    const auto segments = meterSegments(level);
    if (!segments)
        return;
    setValueHeldBack(low, (*segments)[0]);
    setValueHeldBack(middle, (*segments)[1]);
    setValueHeldBack(top, (*segments)[2]);
}
