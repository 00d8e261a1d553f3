#include "dumpreading.h"

bool DumpReading::ask()
{
    requestWaiting = true;
    waitingIsStale = false;
    return true;
}

bool DumpReading::start(Cause cause, qint64 nowMs)
{
    if (!pending || cause > why) {
        why = cause;
        startedMs = nowMs;
    }
    pending = true;
    asked = false;
    previous.clear();
    return !requestWaiting && ask();
}

bool DumpReading::requestSent()
{
    if (!requestWaiting)
        return false;
    requestWaiting = false;
    if (waitingIsStale)
        return ask();
    asked = true;
    return false;
}

void DumpReading::edited()
{
    if (!pending)
        return;
    asked = false;
    previous.clear();
    if (requestWaiting)
        waitingIsStale = true;
}

void DumpReading::stop()
{
    pending = false;
    asked = false;
    requestWaiting = false;
    waitingIsStale = false;
    previous.clear();
    loaded.clear();
}

DumpReading::Outcome DumpReading::take(const QByteArray &dump, qint64 nowMs)
{
    if (!pending) {
        if (loaded.isEmpty() || dump == loaded)
            return Ignore;
        // The mixer has moved on since the load: its state is read anew,
        // from a request written now.
        return start(DeviceChanged, nowMs) ? AskAgain : Ignore;
    }
    if (asked && dump == previous) {
        pending = false;
        asked = false;
        previous.clear();
        loaded = dump;
        return Load;
    }
    if (why == Connect && nowMs - startedMs > ConnectLimitMs) {
        stop();
        return GiveUp;
    }
    if (asked) {
        asked = false;
        previous = dump;
        return ask() ? AskAgain : Ignore;
    }
    // A late answer to an earlier request. The reading asks anew unless a
    // request is still on its way out.
    return !requestWaiting && ask() ? AskAgain : Ignore;
}
