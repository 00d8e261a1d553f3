#ifndef MIXERCLOCK_H
#define MIXERCLOCK_H

// One clock for a benchmark's times and the fake mixer's: a frame's arrival
// is taken in the mixer's thread, free of the hop of its queued signal.

#include <QtGlobal>

#include <chrono>

#include "fakemixer.h"

class MixerClock
{
public:
    explicit MixerClock(const FakeMixer &mixer) : mixer(mixer) {}

    // Nanoseconds since the clock was made.
    qint64 elapsedNs() const { return since(std::chrono::steady_clock::now()); }
    // When the mixer received its last frame, on the same scale.
    qint64 frameArrivedNs() const { return since(mixer.lastFrameArrival()); }

private:
    qint64 since(std::chrono::steady_clock::time_point t) const
    {
        return qint64(std::chrono::duration_cast<std::chrono::nanoseconds>(t - started).count());
    }

    const FakeMixer &mixer;
    const std::chrono::steady_clock::time_point started = std::chrono::steady_clock::now();
};

#endif // MIXERCLOCK_H
