#ifndef EFFECTREPORTS_H
#define EFFECTREPORTS_H

// The data of the device's effect reports, byte by byte: where each byte is
// stored and what it can hold. The reply table sizes the reports from it, the
// reply reader checks them with it and the reply dispatcher stores them by it.

#include <QtGlobal>

struct EffectChannelData;

enum class EffectReport : quint8 {
    None,
    Mode,           // 09/0A 27: four bytes no page reads
    Full,           // 09/0A 2A 2B: the five engines and both programs
    State,          // 0C/0D 2A: the foot switch, then the engines with their programs
    ReverbParams,   // F6: the reverb/delay engine's parameters
    ModParams       // F7: the modulation engine's parameters
};

// The number of data bytes of a report.
int effectReportSize(EffectReport report);

// Stores a report's data (effectReportSize bytes) into an effect return's
// record; the state report also sets the foot switch.
void storeEffectReport(EffectReport report, EffectChannelData &record, const char *data);

// Whether `byte` can be the report's own at `offset` of its data. Where the
// report holds a value of 0-127, a byte of 80-FF is none of its own: a line
// lost the rest of the report, and the byte belongs to what came next (the
// second byte of 65 82 and of 39 B5 is such a byte).
bool effectReportByteFits(EffectReport report, int offset, quint8 byte);

#endif // EFFECTREPORTS_H
