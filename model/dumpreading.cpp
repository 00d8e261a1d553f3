#include "dumpreading.h"

void DumpReading::start()
{
    pending = true;
    previous.clear();
    disagreements = 0;
}

void DumpReading::stop()
{
    pending = false;
    previous.clear();
    disagreements = 0;
}

DumpReading::Outcome DumpReading::take(const QByteArray &dump)
{
    if (!pending)
        return Ignore;
    if (previous.isEmpty()) {
        previous = dump;
        return AskAgain;
    }
    if (dump == previous) {
        stop();
        return Load;
    }
    if (++disagreements >= MaxDisagreements) {
        stop();
        return GiveUp;
    }
    previous = dump;
    return AskAgain;
}
