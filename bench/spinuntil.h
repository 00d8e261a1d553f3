#ifndef SPINUNTIL_H
#define SPINUNTIL_H

// Runs the event loop until `done` holds or timeoutMs have passed; false on
// time-out. The benchmarks' one way to wait for what they measure.

#include <QCoreApplication>
#include <QElapsedTimer>

#include <functional>

inline bool spinUntil(const std::function<bool()> &done, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    }
    return true;
}

#endif // SPINUNTIL_H
