#ifndef MIXERMODEL_H
#define MIXERMODEL_H

// The program's mirror of the whole mixer: three fixed tables of channel
// records and a few process-wide values. Plain data, read and written directly
// by the pages, the reply dispatcher, the frame builders and the preset codec,
// all in the GUI thread.
//
// Every record field is a signed 32-bit integer addressed by its field index,
// the vocabulary the device protocol and the preset format are written in; the
// enumerators name the indices, e.g. inputChannels[ch][InputChannelData::fader].

#include <QByteArray>
#include <QString>
#include <QtGlobal>

// Channel numbers: 0-5 mono, 6-7 stereo, 8 digital input, 9-10 effect returns,
// 11-14 AUX1, AUX2, AUX3/4, AUX5/6, 15 main output.
enum ChannelNumber : int {
    FirstStereoChannel = 6,
    DigitalChannel = 8,
    FirstEffectChannel = 9,
    FirstOutputChannel = 11,
    MainOutputChannel = 15,
    ChannelCount = 16
};

inline bool isEffectReturnChannel(int channel)
{
    return channel == FirstEffectChannel || channel == FirstEffectChannel + 1;
}

// Switch fields hold 0 or 127.
constexpr qint32 SwitchOn = 127;

struct InputChannelData
{
    enum Field {
        mute, pfl, phantom48V, inputGain, fader, hpfFreq, lpfFreq, hpfType, lpfType, eqBypass,
        eqGain0, eqGain1, eqGain2, eqGain3, eqGain4,
        eqQ0, eqQ1, eqQ2, eqQ3, eqQ4,
        eqFreq0, eqFreq1, eqFreq2, eqFreq3, eqFreq4,
        lowShelf, highShelf,
        spare27, spare28, spare29,
        reserved30, reserved31, reserved32, reserved33, reserved34,
        compThreshold, compRatio, compAttack, compRelease, compOn,
        delay, spare41, pan, fx1Send, fx2Send,
        auxPrePost0, auxPrePost1, auxPrePost2, auxPrePost3, auxPrePost4, auxPrePost5,
        auxSend0, auxSend1, auxSend2, auxSend3,
        spare55, spare56, assignL, assignR,
        FieldCount
    };
    static constexpr int BandCount = 5;
    static constexpr int UsedBandCount = 4;  // bands shown, sent and saved

    qint32 field[FieldCount];

    qint32 &operator[](int i) { Q_ASSERT(i >= 0 && i < FieldCount); return field[i]; }
    qint32 operator[](int i) const { Q_ASSERT(i >= 0 && i < FieldCount); return field[i]; }
};
static_assert(InputChannelData::eqGain0 == 10 && InputChannelData::lowShelf == 25
              && InputChannelData::compThreshold == 35 && InputChannelData::pan == 42
              && InputChannelData::auxSend0 == 51 && InputChannelData::FieldCount == 59,
              "input record layout");

// The effect engines' bytes, numbered by their byte position in the
// EffectChannelData record (192-235): params[EffectParamBlock::wahType].
struct EffectParamBlock
{
    enum Byte {
        First = 192,
        userPreset = 192,
        wahOn, wahFilter, wahAutoWah, wahResonance, wahType,
        pitchOn, pitchHalfTone, pitchFine, pitchFilter, pitchResonance, pitchMix,
        modOn, modLevel, modDelayTime, modFeedback, modPreHp, modHighDamp, modRate, modDepth,
        modTremShape, spare213,
        distOn, distPreGain, distFilter, distResonance, distRcLpf, distPostGain, distType,
        carried221, carried222,
        revOn, revLevel, revPreHp, revPreDelay, revTime, revHighDamp, revTone, revToneFreq,
        delLevel, delPreLp, delTime, delFeedback,
        spare235,
        End                                  // one past the last byte (236)
    };
    static constexpr int Size = End - First;

    quint8 bytes[Size];

    static bool contains(int byteNo) { return byteNo >= First && byteNo < End; }
    quint8 &operator[](int byteNo) { Q_ASSERT(contains(byteNo)); return bytes[byteNo - First]; }
    quint8 operator[](int byteNo) const { Q_ASSERT(contains(byteNo)); return bytes[byteNo - First]; }
};
static_assert(EffectParamBlock::pitchOn == 198 && EffectParamBlock::modOn == 204
              && EffectParamBlock::distOn == 214 && EffectParamBlock::revOn == 223
              && EffectParamBlock::Size == 44, "effect parameter block layout");

struct EffectChannelData
{
    enum Field {
        mute, pfl, fader, hpfFreq, lpfFreq, hpfType, lpfType, eqBypass,
        eqGain0, eqGain1, eqGain2, eqGain3, eqGain4,
        eqQ0, eqQ1, eqQ2, eqQ3, eqQ4,
        eqFreq0, eqFreq1, eqFreq2, eqFreq3, eqFreq4,
        lowShelf, highShelf,
        auxSend0, auxSend1, auxSend2, auxSend3, auxSend4, auxSend5,
        auxPrePost0, auxPrePost1, auxPrePost2, auxPrePost3, auxPrePost4, auxPrePost5,
        mainSend,
        spare38, spare39, spare40, spare41, spare42,
        carried0, carried1, carried2,
        reverbProgram, modProgram,
        FieldCount
    };
    static constexpr int BandCount = 5;
    static constexpr int UsedBandCount = 4;  // bands shown, sent and saved

    qint32 field[FieldCount];
    EffectParamBlock params;

    qint32 &operator[](int i) { Q_ASSERT(i >= 0 && i < FieldCount); return field[i]; }
    qint32 operator[](int i) const { Q_ASSERT(i >= 0 && i < FieldCount); return field[i]; }
};
static_assert(EffectChannelData::eqGain0 == 8 && EffectChannelData::auxSend0 == 25
              && EffectChannelData::mainSend == 37 && EffectChannelData::carried0 == 43
              && EffectChannelData::FieldCount == 48, "effect record layout");
static_assert(sizeof(EffectChannelData) == 236, "effect record is 48 fields and 44 bytes");

struct OutputChannelData
{
    enum Field {
        mute, pfl, spare2, pan, spare4, fader, hpfFreq, lpfFreq, hpfType, lpfType, eqBypass,
        eqGain0, eqGain1, eqGain2, eqGain3, eqGain4, eqGain5, eqGain6, eqGain7,
        eqGain8, eqGain9, eqGain10, eqGain11, eqGain12, eqGain13, eqGain14,
        eqQ0, eqQ1, eqQ2, eqQ3, eqQ4, eqQ5, eqQ6, eqQ7,
        eqQ8, eqQ9, eqQ10, eqQ11, eqQ12, eqQ13, eqQ14,
        eqFreq0, eqFreq1, eqFreq2, eqFreq3, eqFreq4, eqFreq5, eqFreq6, eqFreq7,
        eqFreq8, eqFreq9, eqFreq10, eqFreq11, eqFreq12, eqFreq13, eqFreq14,
        phase, delay, delayR,
        compThreshold, compRatio, compAttack, compRelease, compOn,
        mf, assignL, assignR,
        FieldCount
    };
    static constexpr int BandCount = 15;
    static constexpr int UsedBandCount = 13; // bands shown, sent and saved

    qint32 field[FieldCount];

    qint32 &operator[](int i) { Q_ASSERT(i >= 0 && i < FieldCount); return field[i]; }
    qint32 operator[](int i) const { Q_ASSERT(i >= 0 && i < FieldCount); return field[i]; }
};
static_assert(OutputChannelData::eqGain0 == 11 && OutputChannelData::eqQ0 == 26
              && OutputChannelData::eqFreq0 == 41 && OutputChannelData::phase == 56
              && OutputChannelData::compThreshold == 59 && OutputChannelData::FieldCount == 67,
              "output record layout");

constexpr int InputRecordCount = 9;
constexpr int EffectRecordCount = 2;
constexpr int OutputRecordCount = 5;

extern InputChannelData inputChannels[InputRecordCount];
extern EffectChannelData effectChannels[EffectRecordCount];
extern OutputChannelData outputChannels[OutputRecordCount];

extern QString versionText;
extern QString dateText;
extern QByteArray presetBuffer;      // the preset image last read from a file
extern int currentChannel;           // channel of the parameter page, -1 on the all-channels page
extern int savedChannel;
extern int footSwitch;               // 1..3, 0 = none yet
extern int playDevice;               // 1..2, 0 = none yet
extern int recordDevice;             // 1..2, 0 = none yet
extern int currentUserPreset;        // 1..12, 0 = none yet
extern QString deviceIp;
extern QString devicePort;
extern int copyTargetChannel;        // target record index of a pending copy, -1 none

// Record lookup by channel number 0-15 (callers pass only these): the fields of
// inputChannels[ch], effectChannels[ch - 9] or outputChannels[ch - 11].
qint32 *channelRecord(int channel);
// A control that sits at a different field index in each kind of record.
qint32 &channelField(int channel, int inputField, int effectField, int outputField);
// Mute, PFL and fader, which every channel has.
qint32 &muteField(int channel);
qint32 &pflField(int channel);
qint32 &faderField(int channel);
// Where a channel's record keeps its fader.
int faderIndex(int channel);
// Where a channel's record keeps its EQ bands; bandCount is the record's (5 or 15).
struct EqBandFields { int gain0, q0, freq0, bandCount; };
EqBandFields eqBandFields(int channel);

// A switch field turned over: 0 becomes on (127), anything else off (0).
inline qint32 toggledSwitch(qint32 value) { return value == 0 ? SwitchOn : 0; }

// Writes the version and date texts and the start values of every record
// (mute and PFL on, filters open, EQ bands at their start positions, shelves
// on, pans centred). Fields without a start value and the effect parameter
// blocks are left as they are.
void setModelStartValues();

// Resets a record's EQ bands to the device's reset defaults. The arrays are the
// record's gain, frequency and Q fields from band 0 on; bandCount is 5 (input
// or effect return) or 15 (output), any other count changes nothing.
void geqDefaults(qint32 *gain, qint32 *freq, qint32 *q, int bandCount);

// Applies a confirmed channel copy: the record of sourceChannel (0-7 inputs,
// 11-14 AUX buses) is copied onto record targetIndex of the same table; the
// target keeps its mute, PFL, field 2 and fader. Returns false and changes
// nothing for any other source or a target index outside the table.
bool copyChannelRecord(int sourceChannel, int targetIndex);

#endif // MIXERMODEL_H
