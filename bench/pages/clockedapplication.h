#ifndef CLOCKEDAPPLICATION_H
#define CLOCKEDAPPLICATION_H

#include <QElapsedTimer>
#include <QWidget>
#include <QWindow>

#include "../benchapplication.h"

// The application of the timed processes. It sees every event the GUI thread
// dispatches: the end of the first expose of the watched window, which paints
// and flushes it at once, is its first paint; every event dispatched after
// that is timed, and the longest tells how long the event loop was held.
class ClockedApplication : public BenchApplication
{
public:
    using BenchApplication::BenchApplication;

    void watch(QWidget *window)
    {
        watched = window;
        firstPaint = false;
        longestNs = 0;
    }
    bool painted() const { return firstPaint; }
    double longestStallMs() const { return longestNs / 1.0e6; }

protected:
    bool notify(QObject *receiver, QEvent *event) override
    {
        if (!watched || depth > 0)   // nothing watched, or part of a timed event
            return BenchApplication::notify(receiver, event);
        const bool afterFirstPaint = firstPaint;
        QElapsedTimer clock;
        clock.start();
        ++depth;
        const bool result = BenchApplication::notify(receiver, event);
        --depth;
        if (afterFirstPaint)
            longestNs = qMax(longestNs, clock.nsecsElapsed());
        else if (event->type() == QEvent::Expose
                 && receiver == watched->windowHandle() && watched->windowHandle()->isExposed())
            firstPaint = true;
        return result;
    }

private:
    QWidget *watched = nullptr;
    bool firstPaint = false;
    int depth = 0;
    qint64 longestNs = 0;
};

#endif // CLOCKEDAPPLICATION_H
