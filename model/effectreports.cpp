/*
 * Maps the bytes of an effect report to their places in an effect return's record, or in the
 * shared footSwitch, through one table of runs per report kind. Sizing, storing and checking all
 * walk the same table, so they agree on which byte is which. A change of report format therefore
 * belongs in the layouts, whose order is the order of the bytes on the wire.
 */
#include "effectreports.h"

#include "fieldranges.h"
#include "mixermodel.h"

#include <initializer_list>

namespace {

using EP = EffectParamBlock;
using FX = EffectChannelData;

// Where a run of report bytes goes.
enum class Target : quint8 { EffectBytes, EffectFields, FootSwitch };

// `count` report bytes in a row go to consecutive places from `first` on; a FootSwitch run ignores
// `first`.
struct Run
{
    Target target;
    int first;   // EffectParamBlock byte or EffectChannelData field
    int count;
};

using Layout = std::initializer_list<Run>;

// The first engines, in report order: wah, distortion, pitch.
constexpr Run wahRun{Target::EffectBytes, EP::wahOn, EP::wahType - EP::wahOn + 1};
constexpr Run distRun{Target::EffectBytes, EP::distOn, EP::carried222 - EP::distOn + 1};
constexpr Run pitchRun{Target::EffectBytes, EP::pitchOn, EP::pitchMix - EP::pitchOn + 1};
// Counts the parameters without the on byte. fullLayout adds 1 for it in a single run, which holds
// only while revOn stands directly before revLevel, and modOn before modLevel.
constexpr int reverbParams = EP::delFeedback - EP::revLevel + 1;
constexpr int modParams = EP::modTremShape - EP::modLevel + 1;

const Layout modeLayout = {{Target::EffectFields, FX::spare38, 4}};

// The layout of the frame builder and the effect-return page.
const Layout fullLayout = {
    wahRun, distRun, pitchRun,
    {Target::EffectBytes, EP::revOn, 1 + reverbParams},
    {Target::EffectBytes, EP::modOn, 1 + modParams},
    {Target::EffectFields, FX::reverbProgram, 1},
    {Target::EffectFields, FX::modProgram, 1},
};

// Each of the last two engines carries its program between its on byte and
// its parameters.
const Layout stateLayout = {
    {Target::FootSwitch, 0, 1},
    wahRun, distRun, pitchRun,
    {Target::EffectBytes, EP::revOn, 1},
    {Target::EffectFields, FX::reverbProgram, 1},
    {Target::EffectBytes, EP::revLevel, reverbParams},
    {Target::EffectBytes, EP::modOn, 1},
    {Target::EffectFields, FX::modProgram, 1},
    {Target::EffectBytes, EP::modLevel, modParams},
};

// Carries neither on byte nor program, so storing this report leaves both as they were in the
// record.
const Layout reverbLayout = {{Target::EffectBytes, EP::revLevel, reverbParams}};
const Layout modLayout = {{Target::EffectBytes, EP::modLevel, modParams}};

const Layout &layoutOf(EffectReport report)
{
    // Static, because a reference to it is returned; its empty layout gives size 0 and stores
    // nothing.
    static const Layout none;
    switch (report) {
    case EffectReport::Mode: return modeLayout;
    case EffectReport::Full: return fullLayout;
    case EffectReport::State: return stateLayout;
    case EffectReport::ReverbParams: return reverbLayout;
    case EffectReport::ModParams: return modLayout;
    case EffectReport::None: break;
    }
    return none;
}

const FieldRange &rangeOf(const Run &run, int i)
{
    switch (run.target) {
    case Target::EffectBytes: return effectByteRange(run.first + i);
    case Target::EffectFields: return effectFieldRange(run.first + i);
    case Target::FootSwitch: break;
    }
    return footSwitchRange();
}

} // namespace

// State comes out one byte longer than Full: both hold the same engine bytes and programs, but
// State starts with the foot switch.
int effectReportSize(EffectReport report)
{
    int size = 0;
    for (const Run &run : layoutOf(report))
        size += run.count;
    return size;
}

// `data` must hold effectReportSize(report) bytes, as the pointer runs on from run to run. Values
// are stored without a range check.
void storeEffectReport(EffectReport report, EffectChannelData &record, const char *data)
{
    for (const Run &run : layoutOf(report)) {
        for (int i = 0; i < run.count; ++i) {
            const quint8 byte = quint8(*data++);
            switch (run.target) {
            case Target::EffectBytes: record.params[run.first + i] = byte; break;
            case Target::EffectFields: record[run.first + i] = byte; break;
            case Target::FootSwitch: footSwitch = byte; break;
            }
        }
    }
}

bool effectReportByteFits(EffectReport report, int offset, quint8 byte)
{
    // Values up to 0x7F pass without a look at the layout, whatever the offset.
    if (byte <= 0x7F)
        return true;
    for (const Run &run : layoutOf(report)) {
        if (offset < run.count) {
            const FieldRange &range = rangeOf(run, offset);
            // Decides only whether the field can use the top bit, not whether this value lies
            // within its range.
            return range.min < 0 || range.max > 0x7F;
        }
        // Makes the offset relative to the next run: in State, offset 1 skips the foot switch and
        // becomes 0, the first byte of wahRun.
        offset -= run.count;
    }
    return false;
}
