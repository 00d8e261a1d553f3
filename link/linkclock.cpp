#include "linkclock.h"

#include <QElapsedTimer>

namespace {

LinkClock &clockSource()
{
    static LinkClock source;
    return source;
}

qint64 monotonicMs()
{
    static const QElapsedTimer started = [] {
        QElapsedTimer timer;
        timer.start();
        return timer;
    }();
    return started.elapsed();
}

} // namespace

qint64 linkClockMs()
{
    const LinkClock &source = clockSource();
    return source ? source() : monotonicMs();
}

void setLinkClock(const LinkClock &clock)
{
    clockSource() = clock;
}
