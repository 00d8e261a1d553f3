#include "dumpreading.h"

void DumpReading::start(Cause cause, qint64 nowMs)
{
    if (!pending || cause > why) {
        why = cause;
        startedMs = nowMs;
    }
    pending = true;
    previous.clear();
}

void DumpReading::stop()
{
    pending = false;
    previous.clear();
    loaded.clear();
}

DumpReading::Outcome DumpReading::take(const QByteArray &dump, qint64 nowMs)
{
    if (!pending) {
        if (loaded.isEmpty() || dump == loaded)
            return Ignore;
        start(DeviceChanged, nowMs);
    }
    if (dump == previous) {
        pending = false;
        previous.clear();
        loaded = dump;
        return Load;
    }
    if (why == Connect && nowMs - startedMs > ConnectLimitMs) {
        stop();
        return GiveUp;
    }
    previous = dump;
    return AskAgain;
}
