/*
 * Defines the global mixer state and the routines that reach, initialise, reset and copy it.
 * Channel numbers are split at 9 and 11 into the three tables; channelRecord does that split and
 * the field accessors build on it, handing out pointers and references straight into the tables.
 * Writes through them take effect at once, with no lock, notification or range check. A channel
 * number and a record index are different things, and copyChannelRecord takes one of each.
 */
#include "mixermodel.h"

// All model memory starts at zero and every text empty; the main window writes
// the start values once the pages exist.
InputChannelData inputChannels[InputRecordCount];
EffectChannelData effectChannels[EffectRecordCount];
// Records 0-3 are channels 11-14 and record 4 is channel 15.
OutputChannelData outputChannels[OutputRecordCount];

QString versionText;
QString dateText;
QByteArray presetBuffer;
int currentChannel = 0;
int savedChannel = 0;
int footSwitch = 0;
int playDevice = 0;
int recordDevice = 0;
int currentUserPreset = 0;
QString deviceIp;
QString devicePort;
// Zero would be a valid record index, so no pending copy needs -1.
int copyTargetChannel = -1;

qint32 *channelRecord(int channel)
{
    // Checked in debug builds only; in a release build a wrong channel would index outside a
    // table.
    Q_ASSERT(channel >= 0 && channel < ChannelCount);
    if (channel < FirstEffectChannel)
        return inputChannels[channel].field;
    // Channel 10 gives effectChannels[1]. The bare pointer carries no field count, so the index
    // check of the record's operator[] is bypassed and the caller must use an index of the right
    // record kind.
    if (channel < FirstOutputChannel)
        return effectChannels[channel - FirstEffectChannel].field;
    return outputChannels[channel - FirstOutputChannel].field;
}

qint32 &channelField(int channel, int inputField, int effectField, int outputField)
{
    // Only the index for the channel's own record kind is used; the other two are ignored.
    const int field = channel < FirstEffectChannel ? inputField
        : channel < FirstOutputChannel ? effectField : outputField;
    return channelRecord(channel)[field];
}

qint32 &muteField(int channel)
{
    return channelField(channel, InputChannelData::mute, EffectChannelData::mute,
                        OutputChannelData::mute);
}

qint32 &pflField(int channel)
{
    return channelField(channel, InputChannelData::pfl, EffectChannelData::pfl,
                        OutputChannelData::pfl);
}

// The fader sits at index 4 in input records, 2 in effect returns and 5 in outputs.
int faderIndex(int channel)
{
    if (channel < FirstEffectChannel)
        return InputChannelData::fader;
    // The two enumerators belong to different enum types, so both are cast to int to give the
    // conditional one type.
    return channel < FirstOutputChannel ? int(EffectChannelData::fader) : int(OutputChannelData::fader);
}

qint32 &faderField(int channel)
{
    return channelRecord(channel)[faderIndex(channel)];
}

// Returns field indices, not pointers: the gain of band 2 on an output is field 11 + 2 = 13.
EqBandFields eqBandFields(int channel)
{
    using IN = InputChannelData;
    using FX = EffectChannelData;
    using OUT = OutputChannelData;
    if (channel < FirstEffectChannel)
        return {IN::eqGain0, IN::eqQ0, IN::eqFreq0, IN::BandCount};
    if (channel < FirstOutputChannel)
        return {FX::eqGain0, FX::eqQ0, FX::eqFreq0, FX::BandCount};
    return {OUT::eqGain0, OUT::eqQ0, OUT::eqFreq0, OUT::BandCount};
}

namespace {

constexpr int UsedInputBands = InputChannelData::UsedBandCount;
constexpr int UsedOutputBands = OutputChannelData::UsedBandCount;
// Start frequencies exist only for the used bands, while the reset tables below cover every band
// of a record.
constexpr qint32 StartInputFreq[UsedInputBands] = {50, 550, 1050, 1550};
constexpr qint32 StartOutputFreq[UsedOutputBands] = {50, 130, 210, 290, 370, 450, 530,
                                                     730, 930, 1130, 1330, 1530, 1730};

constexpr qint32 ResetInputFreq[InputChannelData::BandCount] = {60, 180, 512, 755, 2055};
constexpr qint32 ResetOutputFreq[OutputChannelData::BandCount] = {
    20, 43, 80, 135, 180, 255, 348, 472, 655, 880, 1255, 1485, 1855, 2255, 2455};

constexpr qint32 StartHpfFreq = 20;
constexpr qint32 StartLpfFreq = 2855;
constexpr qint32 StartFilterType = 1;
// The middle of the 0-240 gain range, as 100 is the middle of the 0-200 pan range.
constexpr qint32 LevelZeroDb = 120;
constexpr qint32 StartQ = 3;
constexpr qint32 PanCentre = 100;

// Start values shared by the input and effect-return records, whose layouts
// differ only in where each field sits.
template <typename Record>
void setStripStartValues(Record &r, const qint32 (&freq)[UsedInputBands])
{
    r[Record::mute] = SwitchOn;
    r[Record::pfl] = SwitchOn;
    r[Record::hpfFreq] = StartHpfFreq;
    r[Record::lpfFreq] = StartLpfFreq;
    r[Record::hpfType] = StartFilterType;
    r[Record::lpfType] = StartFilterType;
    // Stops after four bands, so the fifth band's fields keep what they held.
    for (int b = 0; b < UsedInputBands; ++b) {
        r[Record::eqGain0 + b] = LevelZeroDb;
        r[Record::eqQ0 + b] = StartQ;
        r[Record::eqFreq0 + b] = freq[b];
    }
    r[Record::lowShelf] = SwitchOn;
    r[Record::highShelf] = SwitchOn;
}

} // namespace

// Overwrites user settings if called again, but leaves faders, sends and compressor fields alone.
void setModelStartValues()
{
    versionText = QStringLiteral("1.6");
    dateText = QStringLiteral("2021.06.01");

    for (InputChannelData &r : inputChannels) {
        setStripStartValues(r, StartInputFreq);
        r[InputChannelData::pan] = PanCentre;
    }
    for (EffectChannelData &r : effectChannels) {
        // Effect returns share the strip values with the inputs but have no pan field to centre.
        setStripStartValues(r, StartInputFreq);
        for (int f = EffectChannelData::spare38; f <= EffectChannelData::spare42; ++f)
            r[f] = 1;
    }
    // Outputs have thirteen used bands and no shelves, so the shared strip helper does not fit
    // them.
    for (OutputChannelData &r : outputChannels) {
        r[OutputChannelData::mute] = SwitchOn;
        r[OutputChannelData::pfl] = SwitchOn;
        r[OutputChannelData::pan] = PanCentre;
        r[OutputChannelData::hpfFreq] = StartHpfFreq;
        r[OutputChannelData::lpfFreq] = StartLpfFreq;
        r[OutputChannelData::hpfType] = StartFilterType;
        r[OutputChannelData::lpfType] = StartFilterType;
        for (int b = 0; b < UsedOutputBands; ++b) {
            r[OutputChannelData::eqGain0 + b] = LevelZeroDb;
            r[OutputChannelData::eqQ0 + b] = StartQ;
            r[OutputChannelData::eqFreq0 + b] = StartOutputFreq[b];
        }
    }
}

// The frequency pointer comes before the Q pointer, although records store Q first. For an input
// record the arguments are fields 10, 20 and 15; swapping the last two would compile and mix up
// the values.
void geqDefaults(qint32 *gain, qint32 *freq, qint32 *q, int bandCount)
{
    const qint32 *resetFreq;
    qint32 resetQ;
    // A count of 5 stands for both inputs and effect returns, which share these defaults.
    if (bandCount == InputChannelData::BandCount) {
        resetFreq = ResetInputFreq;
        resetQ = 6;
    } else if (bandCount == OutputChannelData::BandCount) {
        resetFreq = ResetOutputFreq;
        resetQ = 10;
    } else {
        return;
    }
    // Resets the unused bands too, unlike the start values.
    for (int b = 0; b < bandCount; ++b) {
        gain[b] = LevelZeroDb;
        freq[b] = resetFreq[b];
        q[b] = resetQ;
    }
}

namespace {

// Copies a record over another, leaving the target's own mute, PFL, field 2
// and fader in place.
template <typename Record>
void copyKeepingStrip(const Record &source, Record &target)
{
    // Saved before the assignment, which replaces the whole target record. Field 2 is phantom48V
    // in an input, so copying a channel does not switch the target's phantom power; input gain is
    // copied.
    const Record kept = target;
    target = source;
    for (int f : {int(Record::mute), int(Record::pfl), 2, int(Record::fader)})
        target[f] = kept[f];
}

} // namespace

bool copyChannelRecord(int sourceChannel, int targetIndex)
{
    // The digital input cannot be a source, yet index 8 is accepted as a target.
    if (sourceChannel >= 0 && sourceChannel < DigitalChannel) {  // mono and stereo inputs
        if (targetIndex < 0 || targetIndex >= InputRecordCount)
            return false;
        copyKeepingStrip(inputChannels[sourceChannel], inputChannels[targetIndex]);
        return true;
    }
    // The source is a channel number but the target a table index: copying channel 11 to channel
    // 12 takes 11 and 1.
    if (sourceChannel >= FirstOutputChannel && sourceChannel < MainOutputChannel) {
        if (targetIndex < 0 || targetIndex >= OutputRecordCount)
            return false;
        copyKeepingStrip(outputChannels[sourceChannel - FirstOutputChannel],
                         outputChannels[targetIndex]);
        return true;
    }
    return false;
}
