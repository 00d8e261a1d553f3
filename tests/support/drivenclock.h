#ifndef DRIVENCLOCK_H
#define DRIVENCLOCK_H

// The link's clock, driven by a test: the time stands still until the test
// moves it, so a reply runs out of time exactly when the test says, however
// busy the machine is. While it lives it replaces the link's clock of the
// whole process; make it before the link starts. It may go while a link
// still runs: the link then reads the time it stood at, or the monotonic
// clock again.
//
// It can also hold the link at a clock read, so that a test lets the link
// poll one time at a time: the link reads the clock once at every poll,
// after it has read the device and before it acts on what it read.

#include <QtTest>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "linkclock.h"

class DrivenClock
{
public:
    DrivenClock()
    {
        // The link's copy of the function shares the state, not this object.
        setLinkClock([state = state] {
            state->waitWhileHeld();
            ++state->reads;
            return state->now.load();
        });
    }
    ~DrivenClock()
    {
        release();
        setLinkClock(LinkClock());
    }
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

    // Runs the event loop until `done` holds or the link has polled `polls`
    // more times, and says whether it holds. The bound is counted in the
    // link's own steps, which a busy machine stretches but never cuts short;
    // timeoutMs only ends the wait for a link that stopped polling.
    template <typename Done>
    bool waitWithinPolls(Done done, int polls, int timeoutMs = 120000) const
    {
        const int last = state->reads + polls;
        return QTest::qWaitFor([&] { return done() || state->reads >= last; }, timeoutMs) && done();
    }

    // From now on every clock read of another thread than this one (the
    // link's: the window's reads go on) waits for the test, and the event
    // loop runs until the link waits at one. The poll that waits has read
    // the device; the time it gets is the time when the test lets it go on.
    bool hold(int timeoutMs = 10000)
    {
        {
            std::lock_guard<std::mutex> lock(state->mutex);
            state->tester = std::this_thread::get_id();
            state->holding = true;
        }
        return waitUntilHeld(timeoutMs);
    }

    // Lets the poll that waits go on and runs the event loop until the next
    // poll waits: exactly one poll went on, and it has done all it does.
    bool letOnePollThrough(int timeoutMs = 10000)
    {
        {
            std::lock_guard<std::mutex> lock(state->mutex);
            if (state->waiting == 0)
                return false;
            ++state->letThrough;
        }
        state->changed.notify_all();
        return waitUntilHeld(timeoutMs);
    }

    // The link polls freely again.
    void release()
    {
        {
            std::lock_guard<std::mutex> lock(state->mutex);
            state->holding = false;
            state->letThrough = 0;
        }
        state->changed.notify_all();
    }

private:
    bool waitUntilHeld(int timeoutMs)
    {
        return QTest::qWaitFor([&] {
            std::lock_guard<std::mutex> lock(state->mutex);
            return state->waiting > 0 && state->letThrough == 0;
        }, timeoutMs);
    }

    struct State
    {
        void waitWhileHeld()
        {
            std::unique_lock<std::mutex> lock(mutex);
            if (!holding || std::this_thread::get_id() == tester)
                return;
            ++waiting;
            // A test that stopped midway without releasing the link, and
            // deletes it, gets it back after a while instead of for good.
            changed.wait_for(lock, std::chrono::seconds(60),
                             [this] { return !holding || letThrough > 0; });
            if (letThrough > 0)
                --letThrough;
            --waiting;
        }

        std::atomic<qint64> now{0};
        std::atomic<int> reads{0};
        std::mutex mutex;
        std::condition_variable changed;
        std::thread::id tester;
        bool holding = false;
        int waiting = 0;      // link reads waiting for the test
        int letThrough = 0;   // of them, the ones the test let go on
    };
    std::shared_ptr<State> state = std::make_shared<State>();
};

#endif // DRIVENCLOCK_H
