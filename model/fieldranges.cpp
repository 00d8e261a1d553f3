/*
 * Keeps one table of permitted values per kind of channel record, plus one for the effect
 * parameter bytes, and answers lookups by field index or byte number. Each table is filled once by
 * its RangeTable constructor during static initialisation, and callers get references into it that
 * stay good for the rest of the run. channelFieldRange picks the table from the channel number,
 * and boundedField joins that range with the value now in the model. Nothing here changes the
 * model.
 */
#include "fieldranges.h"

#include "mixermodel.h"

#include <array>
#include <initializer_list>
#include <limits>

namespace {

using IN = InputChannelData;
using FX = EffectChannelData;
using OUT = OutputChannelData;
using EP = EffectParamBlock;

// The encodings of the model.
constexpr FieldRange Switch{0, SwitchOn, true};
// Only off and on leave bound(): a Flag of 127 becomes 1, and a Switch of 5 becomes 127.
// contains() accepts 0-255 for both.
constexpr FieldRange Flag{0, 1, true};
constexpr FieldRange FaderPos{0, 250};
constexpr FieldRange PanPos{0, 200};
constexpr FieldRange Level{0, 240};
constexpr FieldRange QValue{3, 150};
constexpr FieldRange FreqIndex{0, 2855};
constexpr FieldRange FilterType{0, 6};
constexpr FieldRange EffectValue{0, 127};
constexpr FieldRange AnyByte{0, 255};
// Fields no page, frame or file gives a meaning: anything goes.
constexpr FieldRange Unused{std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max()};

// Fields first to last (inclusive) have one range.
struct Rows
{
    // The span follows the enumerator order, so mute to phantom48V also takes in pfl between them.
    // Inserting or moving an enumerator in a record silently changes what a row covers.
    int first;
    int last;
    FieldRange range;
};

template <int Count>
struct RangeTable
{
    // Rows must lie within base to base + Count - 1, because the fill does not check them. Where
    // two rows overlap, the later one wins.
    RangeTable(int base, std::initializer_list<Rows> rows)
        : base(base)
    {
        // Filling first gives a field that no row names the widest range, so it passes contains()
        // and bound() unchanged.
        ranges.fill(Unused);
        for (const Rows &row : rows) {
            for (int f = row.first; f <= row.last; ++f)
                ranges[f - base] = row.range;
        }
    }
    const FieldRange &operator[](int index) const
    {
        // Turns a field index or byte number into an array slot: with base 192, byte 197 is slot
        // 5. An index outside the table yields Unused, whose bound() returns the value itself.
        // Both branches are lasting objects of the same type, so the returned reference never
        // points to a temporary.
        const int i = index - base;
        return i >= 0 && i < Count ? ranges[i] : Unused;
    }

    int base;
    std::array<FieldRange, Count> ranges;
};

// EQ rows span all five bands, although only four are used. The spare fields, reserved30-33 and
// auxPrePost4-5 have no row and accept anything.
const RangeTable<IN::FieldCount> inputRanges(0, {
    {IN::mute, IN::phantom48V, Switch},
    {IN::inputGain, IN::inputGain, {0, 63}},
    {IN::fader, IN::fader, FaderPos},
    {IN::hpfFreq, IN::lpfFreq, FreqIndex},
    {IN::hpfType, IN::lpfType, FilterType},
    {IN::eqBypass, IN::eqBypass, Flag},
    {IN::eqGain0, IN::eqGain4, Level},
    {IN::eqQ0, IN::eqQ4, QValue},
    {IN::eqFreq0, IN::eqFreq4, FreqIndex},
    {IN::lowShelf, IN::highShelf, Switch},
    {IN::reserved34, IN::reserved34, Flag},
    {IN::compThreshold, IN::compThreshold, {0, 56}},
    {IN::compRatio, IN::compRatio, {0, 100}},
    {IN::compAttack, IN::compRelease, EffectValue},
    {IN::compOn, IN::compOn, Flag},
    {IN::delay, IN::delay, {0, 100}},
    {IN::pan, IN::pan, PanPos},
    {IN::fx1Send, IN::fx2Send, FaderPos},
    {IN::auxPrePost0, IN::auxPrePost3, Switch},
    {IN::auxSend0, IN::auxSend3, FaderPos},
    {IN::assignL, IN::assignR, Switch},
});

const RangeTable<FX::FieldCount> effectRanges(0, {
    {FX::mute, FX::pfl, Switch},
    {FX::fader, FX::fader, FaderPos},
    {FX::hpfFreq, FX::lpfFreq, FreqIndex},
    {FX::hpfType, FX::lpfType, FilterType},
    {FX::eqBypass, FX::eqBypass, Flag},
    {FX::eqGain0, FX::eqGain4, Level},
    {FX::eqQ0, FX::eqQ4, QValue},
    {FX::eqFreq0, FX::eqFreq4, FreqIndex},
    {FX::lowShelf, FX::highShelf, Switch},
    {FX::auxSend0, FX::auxSend3, FaderPos},
    {FX::auxPrePost0, FX::auxPrePost3, Switch},
    {FX::mainSend, FX::mainSend, FaderPos},
    {FX::carried0, FX::carried2, AnyByte},
    {FX::reverbProgram, FX::reverbProgram, {0, 9}},
    {FX::modProgram, FX::modProgram, {0, 7}},
});

// Has fifteen bands per EQ row, and one delay row for the neighbouring delay and delayR. spare2
// and spare4 stay unrestricted.
const RangeTable<OUT::FieldCount> outputRanges(0, {
    {OUT::mute, OUT::pfl, Switch},
    {OUT::pan, OUT::pan, PanPos},
    {OUT::fader, OUT::fader, FaderPos},
    {OUT::hpfFreq, OUT::lpfFreq, FreqIndex},
    {OUT::hpfType, OUT::lpfType, FilterType},
    {OUT::eqBypass, OUT::eqBypass, Flag},
    {OUT::eqGain0, OUT::eqGain14, Level},
    {OUT::eqQ0, OUT::eqQ14, QValue},
    {OUT::eqFreq0, OUT::eqFreq14, FreqIndex},
    {OUT::phase, OUT::phase, Switch},
    {OUT::delay, OUT::delayR, {0, 100}},
    {OUT::compThreshold, OUT::compThreshold, {0, 56}},
    {OUT::compRatio, OUT::compRatio, {0, 100}},
    {OUT::compAttack, OUT::compRelease, EffectValue},
    {OUT::compOn, OUT::compOn, Flag},
    {OUT::mf, OUT::mf, {0, 5}},
    {OUT::assignL, OUT::assignR, Switch},
});

// The effect types start at 255, which no type has, so that the first type
// chosen is always sent; a preset saved before any report carries it.
constexpr qint32 TypeNotChosen = 255;

// Based at byte 192, and its rows cover all 44 bytes. For distType, 255 passes as not chosen yet,
// while 7 is refused by contains() and bounded to 6.
const RangeTable<EP::Size> effectByteRanges(EP::First, {
    {EP::userPreset, EP::userPreset, {0, 20}},   // 0: none chosen yet
    {EP::wahOn, EP::wahOn, Flag},
    {EP::wahFilter, EP::wahResonance, EffectValue},
    {EP::wahType, EP::wahType, {0, 1, false, TypeNotChosen}},
    {EP::pitchOn, EP::pitchOn, Flag},
    {EP::pitchHalfTone, EP::pitchMix, EffectValue},
    {EP::modOn, EP::modOn, Flag},
    {EP::modLevel, EP::modTremShape, EffectValue},
    {EP::spare213, EP::spare213, AnyByte},
    {EP::distOn, EP::distOn, Flag},
    {EP::distPreGain, EP::distPostGain, EffectValue},
    {EP::distType, EP::distType, {0, 6, false, TypeNotChosen}},
    {EP::carried221, EP::carried222, AnyByte},
    {EP::revOn, EP::revOn, Flag},
    {EP::revLevel, EP::delFeedback, EffectValue},
    {EP::spare235, EP::spare235, AnyByte},
});

} // namespace

const FieldRange &inputFieldRange(int field) { return inputRanges[field]; }
const FieldRange &effectFieldRange(int field) { return effectRanges[field]; }
const FieldRange &outputFieldRange(int field) { return outputRanges[field]; }
const FieldRange &effectByteRange(int byteNo) { return effectByteRanges[byteNo]; }

// Belongs to no record, so it has a constant of its own instead of a table row.
const FieldRange &footSwitchRange()
{
    static constexpr FieldRange range{0, 3};
    return range;
}

// The field index means something only together with the channel: index 4 is the fader of channels
// 0-8, the low-pass frequency of 9-10 and a spare field of 11-15. Passing an index from another
// record kind gives a plausible but wrong range.
const FieldRange &channelFieldRange(int channel, int field)
{
    if (channel < FirstEffectChannel)
        return inputFieldRange(field);
    if (channel < FirstOutputChannel)
        return effectFieldRange(field);
    return outputFieldRange(field);
}

qint32 boundedField(int channel, int field)
{
    // Bounds a copy, so a stored fader of 300 is returned as 250 and stays 300 in the model. The
    // range lookup tolerates an index outside the record, but this read does not: field must be
    // below the record's FieldCount.
    return channelFieldRange(channel, field).bound(channelRecord(channel)[field]);
}
