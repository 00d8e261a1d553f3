#ifndef DRIVENCLOCK_H
#define DRIVENCLOCK_H

// The link's clock, driven by a test: the time stands still until the test
// moves it, so a reply runs out of time exactly when the test says, however
// busy the machine is. While it lives it replaces the link's clock of the
// whole process; make it before the link starts. It may go while a link
// still runs: the link then reads the time it stood at, or the monotonic
// clock again.

#include <QtTest>
#include <atomic>
#include <memory>

#include "linkclock.h"

class DrivenClock
{
public:
    DrivenClock()
    {
        // The link's copy of the function shares the state, not this object.
        setLinkClock([state = state] {
            ++state->reads;
            return state->now.load();
        });
    }
    ~DrivenClock() { setLinkClock(LinkClock()); }
    DrivenClock(const DrivenClock &) = delete;
    DrivenClock &operator=(const DrivenClock &) = delete;

    void advance(qint64 ms) { state->now += ms; }
    qint64 ms() const { return state->now; }

    // The link reads the clock once at every poll. Runs the event loop until
    // it has polled `polls` more times, so that what a peer wrote before the
    // call has been read (over loopback it is there at the next poll).
    bool waitForPolls(int polls = 2, int timeoutMs = 10000) const
    {
        const int target = state->reads + polls;
        return QTest::qWaitFor([&] { return state->reads >= target; }, timeoutMs);
    }

private:
    struct State
    {
        std::atomic<qint64> now{0};
        std::atomic<int> reads{0};
    };
    std::shared_ptr<State> state = std::make_shared<State>();
};

#endif // DRIVENCLOCK_H
