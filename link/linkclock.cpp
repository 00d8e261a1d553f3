#include "linkclock.h"

#include <QElapsedTimer>

#include <memory>

namespace {

using SharedClock = std::shared_ptr<const LinkClock>;

// Swapped by a test from its own thread while the link thread may be reading
// the time: each read takes its own reference, so a clock replaced meanwhile
// lives until that read is done.
SharedClock &clockSource()
{
    static SharedClock source;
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
    const SharedClock source = std::atomic_load(&clockSource());
    return source ? (*source)() : monotonicMs();
}

void setLinkClock(const LinkClock &clock)
{
    std::atomic_store(&clockSource(), clock ? std::make_shared<const LinkClock>(clock) : SharedClock());
}
