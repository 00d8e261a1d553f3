#ifndef LINKCLOCK_H
#define LINKCLOCK_H

#include <QtGlobal>
#include <functional>

// The time the link gives the device's replies to arrive whole, in
// milliseconds on a monotonic clock.
qint64 linkClockMs();

using LinkClock = std::function<qint64()>;

// Test seam: replaces where the link takes its time from, so that a test
// decides when a reply has run out of time. An empty function restores the
// monotonic clock. It may be called while a link runs: the function is called
// from the link's thread, possibly once more after it was replaced, so it
// must not depend on anything its setter destroys.
void setLinkClock(const LinkClock &clock);

#endif // LINKCLOCK_H
