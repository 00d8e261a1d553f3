#ifndef DRIVENCLOCK_H
#define DRIVENCLOCK_H

// The link's clock, driven by a test: the time stands still until the test
// moves it, so a reply runs out of time exactly when the test says, however
// busy the machine is. While it lives it replaces the link's clock of the
// whole process; make it before the link starts.

#include <QtTest>
#include <atomic>

#include "linkclock.h"

class DrivenClock
{
public:
    DrivenClock()
    {
        setLinkClock([this] {
            ++reads;
            return now.load();
        });
    }
    ~DrivenClock() { setLinkClock(LinkClock()); }
    DrivenClock(const DrivenClock &) = delete;
    DrivenClock &operator=(const DrivenClock &) = delete;

    void advance(qint64 ms) { now += ms; }
    qint64 ms() const { return now; }

    // The link reads the clock once at every poll. Runs the event loop until
    // it has polled `polls` more times, so that what a peer wrote before the
    // call has been read (over loopback it is there at the next poll).
    bool waitForPolls(int polls = 2, int timeoutMs = 10000) const
    {
        const int target = reads + polls;
        return QTest::qWaitFor([&] { return reads >= target; }, timeoutMs);
    }

private:
    std::atomic<qint64> now{0};
    std::atomic<int> reads{0};
};

#endif // DRIVENCLOCK_H
