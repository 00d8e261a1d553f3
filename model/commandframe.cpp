/*
 * Builds the frames that set mixer parameters and run system commands, and the patterns by which
 * their replies are recognised. makeFrame and makeReplyPattern both resolve a parameter through
 * resolveParam, so the code sent and the code expected agree. Values come from the global model at
 * the moment of the call, so the model must hold the new value before the frame is made.
 * applyFrameToDump goes the other way: it uses the same tables to find which model values a
 * finished frame sets and writes its bytes into a copy of a device dump. An empty array means
 * there is nothing to send or to wait for.
 */
#include "commandframe.h"

#include "fieldranges.h"
#include "mixermodel.h"
#include "presetimage.h"
#include "replytable.h"

#include <QDebug>

namespace {

using IN = InputChannelData;
using FX = EffectChannelData;
using OUT = OutputChannelData;

constexpr int EqBandCode = 0x09;
constexpr int FootSwitchChannel = 9;
constexpr int FootSwitchCode = 0x5C;
// Effect parameter p goes with code EffectParamCodeBase + p.
constexpr int EffectParamCodeBase = 0x32;

// Byte sends one field's low byte, Be16 one field as two bytes, high byte first, and Block four
// neighbouring fields as one byte each.
enum class Width { Byte, Be16, Block };
// Zero and NonZero let sub choose between two rows of the same type and channel, as for the two
// delays of channel 15.
enum class SubRule { Ignored, Offset, Zero, NonZero };

// One row of the protocol table: a parameter kind on a range of channels of
// one record table is the field (or, with SubRule::Offset, field + sub) sent
// with the code (code + sub).
struct Row {
    int type;
    int firstChannel;
    int lastChannel;
    int field;
    int code;
    Width width = Width::Byte;
    SubRule sub = SubRule::Ignored;
    // Read only for Offset rows; an Offset row left at 0 would match no sub.
    int subCount = 0;
};

// Searched by type, channel and sub to build a frame, and by channel and code to read one back.
// The second search can be ambiguous: on channels 0-5 code 0x0C belongs to both Delay and
// LowShelf, on channels 0-8 0x0D to both Pan and HighShelf.
const Row rows[] = {
    {ParamType::Mute, 0, 8, IN::mute, 0x02},
    {ParamType::Mute, 9, 10, FX::mute, 0x02},
    {ParamType::Mute, 11, 15, OUT::mute, 0x02},
    {ParamType::Pfl, 0, 8, IN::pfl, 0x03},
    {ParamType::Pfl, 9, 10, FX::pfl, 0x03},
    {ParamType::Pfl, 11, 15, OUT::pfl, 0x03},
    {ParamType::Fader, 0, 8, IN::fader, 0x01},
    {ParamType::Fader, 9, 10, FX::fader, 0x01},
    {ParamType::Fader, 11, 15, OUT::fader, 0x01},
    {ParamType::EqBypass, 0, 8, IN::eqBypass, 0x08},
    {ParamType::EqBypass, 9, 10, FX::eqBypass, 0x08},
    {ParamType::EqBypass, 11, 15, OUT::eqBypass, 0x08},
    {ParamType::InputSwitch, 0, 8, IN::reserved34, 0x10},
    {ParamType::CompBlock, 0, 8, IN::compThreshold, 0x0B, Width::Block},
    {ParamType::CompBlock, 11, 15, OUT::compThreshold, 0x0B, Width::Block},
    {ParamType::CompOn, 0, 8, IN::compOn, 0x0A},
    {ParamType::CompOn, 11, 15, OUT::compOn, 0x0A},
    {ParamType::LpfFreq, 0, 8, IN::lpfFreq, 0x05, Width::Be16},
    {ParamType::LpfFreq, 9, 10, FX::lpfFreq, 0x05, Width::Be16},
    {ParamType::LpfFreq, 11, 15, OUT::lpfFreq, 0x05, Width::Be16},
    {ParamType::HpfFreq, 0, 8, IN::hpfFreq, 0x04, Width::Be16},
    {ParamType::HpfFreq, 9, 10, FX::hpfFreq, 0x04, Width::Be16},
    {ParamType::HpfFreq, 11, 15, OUT::hpfFreq, 0x04, Width::Be16},
    {ParamType::LpfType, 0, 8, IN::lpfType, 0x07},
    {ParamType::LpfType, 9, 10, FX::lpfType, 0x07},
    {ParamType::LpfType, 11, 15, OUT::lpfType, 0x07},
    {ParamType::HpfType, 0, 8, IN::hpfType, 0x06},
    {ParamType::HpfType, 9, 10, FX::hpfType, 0x06},
    {ParamType::HpfType, 11, 15, OUT::hpfType, 0x06},
    {ParamType::InputGain, 0, 7, IN::inputGain, 0x2C},
    {ParamType::Delay, 0, 5, IN::delay, 0x0C},
    {ParamType::Delay, 11, 14, OUT::delay, 0x21},
    {ParamType::Delay, 15, 15, OUT::delay, 0x21, Width::Byte, SubRule::Zero},
    {ParamType::Delay, 15, 15, OUT::delayR, 0x22, Width::Byte, SubRule::NonZero},
    {ParamType::Phase, 11, 15, OUT::phase, 0x23},
    {ParamType::Pan, 0, 8, IN::pan, 0x0D},
    {ParamType::Pan, 15, 15, OUT::pan, 0x20},
    {ParamType::Phantom48V, 0, 7, IN::phantom48V, 0x1F},
    {ParamType::HighShelf, 0, 8, IN::highShelf, 0x0D},
    {ParamType::HighShelf, 9, 10, FX::highShelf, 0x0D},
    {ParamType::LowShelf, 0, 8, IN::lowShelf, 0x0C},
    {ParamType::LowShelf, 9, 10, FX::lowShelf, 0x0C},
    {ParamType::AssignL, 0, 8, IN::assignL, 0x10},
    {ParamType::AssignL, 9, 10, FX::mainSend, 0x1A},
    {ParamType::AssignL, 11, 14, OUT::assignL, 0x10},
    {ParamType::AssignR, 0, 8, IN::assignR, 0x11},
    {ParamType::AssignR, 11, 14, OUT::assignR, 0x11},
    {ParamType::AuxSend, 0, 8, IN::auxSend0, 0x12, Width::Byte, SubRule::Offset, 4},
    {ParamType::AuxSend, 9, 10, FX::auxSend0, 0x12, Width::Byte, SubRule::Offset, 4},
    {ParamType::AuxPrePost, 0, 8, IN::auxPrePost0, 0x16, Width::Byte, SubRule::Offset, 6},
    {ParamType::AuxPrePost, 9, 10, FX::auxPrePost0, 0x16, Width::Byte, SubRule::Offset, 6},
    {ParamType::FxSend, 0, 8, IN::fx1Send, 0x0E, Width::Byte, SubRule::Offset, 2},
    {ParamType::Mf, 11, 14, OUT::mf, 0x2F},
};

bool subMatches(const Row &row, int sub)
{
    switch (row.sub) {
    case SubRule::Ignored: return true;
    // The bound keeps field + sub inside its group: FxSend takes sub 0 and 1, sent as 0x0E and
    // 0x0F.
    case SubRule::Offset: return sub >= 0 && sub < row.subCount;
    case SubRule::Zero: return sub == 0;
    case SubRule::NonZero: return sub != 0;
    }
    return false;
}

const Row *findRow(int type, int channel, int sub)
{
    // The first match wins, so rows of one type must not overlap in both channel and sub.
    for (const Row &row : rows) {
        if (row.type == type && channel >= row.firstChannel && channel <= row.lastChannel
            && subMatches(row, sub))
            return &row;
    }
    return nullptr;
}

// EffectParamBlock byte of effect parameter p (ParamType::EffectParam), 0 if none.
int effectParamByte(int p)
{
    // Parameters 0, 5, 14, 20 and 32 have no byte here because their codes are those of the engine
    // switches: 0x32 + 5 is 0x37, the distortion switch. Each range has its own distance to the
    // block, for example 7 gives byte 215 and 33 gives byte 205.
    if (p >= 1 && p <= 4) return 193 + p;
    if (p == 6) return EffectParamBlock::distType;
    if (p >= 7 && p <= 13) return 208 + p;
    if (p >= 15 && p <= 19) return 184 + p;
    if (p >= 21 && p <= 31) return 203 + p;
    if (p >= 33 && p <= 40) return 172 + p;
    return 0;
}

// Engine switches in the order wah, distortion, pitch, reverb/delay, modulation.
struct EngineSwitch { int byte; int code; };
// The index is the sub of ParamType::EffectOnOff, so another order would switch another engine.
const EngineSwitch engineSwitches[] = {
    {EffectParamBlock::wahOn, 0x32},
    {EffectParamBlock::distOn, 0x37},
    {EffectParamBlock::pitchOn, 0x40},
    {EffectParamBlock::revOn, 0x46},
    {EffectParamBlock::modOn, 0x52},
};
constexpr int EngineCount = int(sizeof engineSwitches / sizeof engineSwitches[0]);

// What a parameter frame carries; code -1 when there is nothing to send.
struct Param {
    // The default lets a plain {} mean that nothing is to be sent; callers test for a negative
    // code.
    int code = -1;
    int channel = 0;
    QByteArray value;
};

Param byteParam(int channel, int code, qint32 v)
{
    return {code, channel, QByteArray(1, char(v & 0xFF))};
}

// The model keeps what the device or a file gave it; a frame carries only
// values of the field's range.
qint32 effectByte(const EffectChannelData &r, int byteNo)
{
    return effectByteRange(byteNo).bound(r.params[byteNo]);
}

qint32 effectField(const EffectChannelData &r, int field)
{
    return effectFieldRange(field).bound(r[field]);
}

Param effectParam(int type, int channel, int sub)
{
    // Guards the array index below, since the channel may be any page's.
    if (!isEffectReturnChannel(channel))
        return {};
    const EffectChannelData &r = effectChannels[channel - FirstEffectChannel];
    switch (type) {
    case ParamType::EffectParam:
        // For the two programs sub is the code itself, not a parameter number to be added to
        // EffectParamCodeBase, so they are tested before effectParamByte.
        if (sub == ReverbProgramCode)
            return byteParam(channel, ReverbProgramCode, effectField(r, FX::reverbProgram));
        if (sub == ModProgramCode)
            return byteParam(channel, ModProgramCode, effectField(r, FX::modProgram));
        if (const int byte = effectParamByte(sub))
            return byteParam(channel, EffectParamCodeBase + sub, effectByte(r, byte));
        // Parameter 42 would be code 0x32 + 42 = 0x5C, the foot switch's, which has a type of its
        // own; it sends nothing here and writes no debug line.
        if (sub != 42)
            qDebug().noquote() << QStringLiteral("effect mode request error！！");
        return {};
    case ParamType::EffectStore:
        // A user effect memory, 1-20.
        if (sub < 1 || sub > effectByteRange(EffectParamBlock::userPreset).max)
            return {};
        // The number comes from the caller's sub, whereas a recall takes it from the model and
        // ignores sub.
        return byteParam(channel, EffectStoreCode, sub);
    case ParamType::EffectOnOff:
        if (sub < 0 || sub >= EngineCount)
            return {};
        return byteParam(channel, engineSwitches[sub].code, effectByte(r, engineSwitches[sub].byte));
    case ParamType::EffectRecall:
        return byteParam(channel, EffectRecallCode, effectByte(r, EffectParamBlock::userPreset));
    }
    return {};
}

Param resolveParam(int type, int channel, int sub)
{
    // These kinds are not in the rows table: the first three are device-wide values and the effect
    // kinds live partly in the parameter block.
    switch (type) {
    case ParamType::RecordDevice:
        return channel == DigitalChannel ? byteParam(channel, 0x24, recordDevice) : Param();
    case ParamType::PlayDevice:
        return channel == DigitalChannel ? byteParam(channel, 0x25, playDevice) : Param();
    case ParamType::FootSwitch:
        // A device-wide setting: always on channel byte 9, whatever page is shown.
        return byteParam(FootSwitchChannel, FootSwitchCode, footSwitch);
    case ParamType::EffectParam:
    case ParamType::EffectStore:
    case ParamType::EffectOnOff:
    case ParamType::EffectRecall:
        return effectParam(type, channel, sub);
    }

    const Row *row = findRow(type, channel, sub);
    if (!row)
        return {};
    // The same offset moves field and code: AuxSend with sub 2 reads auxSend0 + 2 and sends 0x14.
    const int offset = row->sub == SubRule::Offset ? sub : 0;
    const int field = row->field + offset;
    Param p{row->code + offset, channel, QByteArray()};
    switch (row->width) {
    case Width::Byte:
        p.value.append(char(boundedField(channel, field) & 0xFF));
        break;
    case Width::Be16: {
        // High byte first: 1000 is 0x03E8 and goes out as 03 E8.
        const qint32 v = boundedField(channel, field);
        p.value.append(char((v >> 8) & 0xFF));
        p.value.append(char(v & 0xFF));
        break;
    }
    case Width::Block:
        // Relies on the four compressor fields following compThreshold one after another in the
        // record.
        for (int i = 0; i < 4; ++i)
            p.value.append(char(boundedField(channel, field + i) & 0xFF));
        break;
    }
    return p;
}

// Band count the pages send for a channel's EQ, 0 for no channel.
int sentBands(int channel)
{
    if (channel < 0 || channel >= ChannelCount)
        return 0;
    // Input and effect channels share the input band count.
    return channel < FirstOutputChannel ? IN::UsedBandCount : OUT::UsedBandCount;
}

QByteArray makeEqBandFrame(int channel, int band)
{
    // A channel out of range has 0 bands, so this one test also keeps it from the field lookups
    // below.
    if (band < 0 || band >= sentBands(channel))
        return QByteArray();
    const EqBandFields f = eqBandFields(channel);
    return makeEqFrame(channel, band, quint8(boundedField(channel, f.q0 + band)),
                       quint8(boundedField(channel, f.gain0 + band)),
                       quint16(boundedField(channel, f.freq0 + band)));
}

QByteArray makeCopyFrame(int target)
{
    // The source is the channel currently shown, not an argument. Copies stay within one group:
    // channels below DigitalChannel take target as a channel number, outputs below the main one
    // take it as an index from 0. From any other source there is no copy frame.
    const int source = currentChannel;
    if (source >= 0 && source < DigitalChannel) {
        if (target < 0 || target >= DigitalChannel)
            return QByteArray();
        return makeShortFrame(SystemCommand::CopyChannel, source, target);
    }
    if (source >= FirstOutputChannel && source < MainOutputChannel) {
        if (target < 0 || target >= MainOutputChannel - FirstOutputChannel)
            return QByteArray();
        // The index becomes a channel number here: target 1 is the second output channel.
        return makeShortFrame(SystemCommand::CopyChannel, source, target + FirstOutputChannel);
    }
    return QByteArray();
}

QByteArray makeBulkFrame()
{
    // The image goes out unaltered, so a buffer that is not yet complete must yield no frame.
    if (presetBuffer.size() != PresetImageSize)
        return QByteArray();
    QByteArray frame(reinterpret_cast<const char *>(FrameHeader), FrameHeaderSize);
    // A fixed byte where the other frames have their length: one byte could not count an image
    // above 255 bytes. No sum is appended either.
    frame.append(char(0xFF));
    frame.append(char(0x32));
    frame.append(presetBuffer);
    return frame;
}

QByteArray makeSystemCommandFrame(int command, int sub)
{
    switch (command) {
    case SystemCommand::Hello:
    case SystemCommand::DumpRequest:
    case SystemCommand::SyncDone:
        return makeSystemFrame(command, sub);
    case SystemCommand::StoreMemory:
    case SystemCommand::RecallMemory:
        // Memories are numbered from 1, so 0 is refused as well as 13.
        return sub >= 1 && sub <= 12 ? makeSystemFrame(command, sub) : QByteArray();
    case SystemCommand::EqReset:
        return sub >= 0 && sub < ChannelCount ? makeSystemFrame(command, sub) : QByteArray();
    case SystemCommand::CopyChannel:
        // Here sub is the copy's target; makeCopyFrame checks it against the source.
        return makeCopyFrame(sub);
    case SystemCommand::BulkUpload:
        return makeBulkFrame();
    }
    return QByteArray();
}

QByteArray withHeader(int length)
{
    QByteArray frame;
    frame.reserve(FrameHeaderSize + 1 + length);
    frame.append(reinterpret_cast<const char *>(FrameHeader), FrameHeaderSize);
    // The length counts everything after this byte, a closing sum included, and must fit one byte.
    frame.append(char(length));
    return frame;
}

// Appends the low byte of the sum of the frame's bytes from position `from` on.
void appendSum(QByteArray &frame, int from)
{
    // An 8-bit sum wraps by itself: 0xF0 + 0x20 leaves 0x10.
    quint8 sum = 0;
    for (int i = from; i < frame.size(); ++i)
        sum += quint8(frame.at(i));
    frame.append(char(sum));
}

// Where the device keeps a value a parameter frame carries: the model value
// that the frame's value bytes from `at` on set (a BE16 value takes two).
struct FrameTarget
{
    // One of field and byte is set: field for channel records and settings, byte for the effect
    // parameter block.
    const qint32 *field = nullptr;
    const quint8 *byte = nullptr;
    // Counted from the first value byte, after channel and code.
    int at = 0;
    int width = 1;
};

// The table rows that send (channel, code).
QVector<const Row *> rowsSending(int channel, int code)
{
    QVector<const Row *> found;
    for (const Row &row : rows) {
        // An Offset row owns a run of codes: AuxPrePost covers 0x16 to 0x1B.
        const int codes = row.sub == SubRule::Offset ? row.subCount : 1;
        if (channel >= row.firstChannel && channel <= row.lastChannel && code >= row.code
            && code < row.code + codes)
            found.append(&row);
    }
    return found;
}

QVector<FrameTarget> effectTargets(int channel, int code)
{
    // The caller must have checked that this is an effect channel; the index is not tested again.
    EffectChannelData &r = effectChannels[channel - FirstEffectChannel];
    if (code == ReverbProgramCode)
        return {{&r[FX::reverbProgram]}};
    if (code == ModProgramCode)
        return {{&r[FX::modProgram]}};
    for (const EngineSwitch &engine : engineSwitches) {
        if (engine.code == code)
            return {{nullptr, &r.params[engine.byte]}};
    }
    // Undoes the addition in effectParam: code 0x39 is parameter 7, byte 215. A code that fits no
    // parameter gives 0 and so no target.
    if (const int byte = effectParamByte(code - EffectParamCodeBase))
        return {{nullptr, &r.params[byte]}};
    return {};
}

// What the value bytes of a parameter frame (channel, code, value) set in
// the model; empty when they set nothing the model holds, or when two rows
// share the code and the frame cannot tell which it is.
QVector<FrameTarget> frameTargets(int channel, int code, const QByteArray &value)
{
    // The channel is a raw frame byte here and may be as high as 255.
    if (channel < 0 || channel >= ChannelCount)
        return {};
    const qint32 *record = channelRecord(channel);
    // Equalizer bands have no row in the table, so they are recognised by their code first.
    if (code == EqBandCode) {
        // BAND, 00, Q, GAIN, FREQ (BE16)
        const int band = value.isEmpty() ? -1 : quint8(value.at(0));
        if (band < 0 || band >= sentBands(channel))
            return {};
        const EqBandFields f = eqBandFields(channel);
        // Value bytes 0 and 1, the band and the zero, only select and are not stored; the
        // frequency takes bytes 4 and 5.
        return {{record + f.q0 + band, nullptr, 2}, {record + f.gain0 + band, nullptr, 3},
                {record + f.freq0 + band, nullptr, 4, 2}};
    }
    // Must come before the effect branch: channel 9 is also an effect channel and 0x5C lies above
    // EffectParamCodeBase, so that branch would take the frame and find no target.
    if (channel == FootSwitchChannel && code == FootSwitchCode)
        return {{&footSwitch}};
    if (isEffectReturnChannel(channel) && code >= EffectParamCodeBase)
        return effectTargets(channel, code);
    // Code 0x0C on channel 2 finds Delay and LowShelf and is given up; on channel 7 it finds
    // LowShelf alone.
    const QVector<const Row *> found = rowsSending(channel, code);
    if (found.size() != 1)
        return {};
    const Row &row = *found.first();
    // The reverse of the offset in resolveParam: 0x14 leads back to auxSend0 + 2.
    const int field = row.field + code - row.code;
    switch (row.width) {
    case Width::Byte:
        return {{record + field}};
    case Width::Be16:
        return {{record + field, nullptr, 0, 2}};
    case Width::Block:
        return {{record + field}, {record + field + 1, nullptr, 1}, {record + field + 2, nullptr, 2},
                {record + field + 3, nullptr, 3}};
    }
    return {};
}

} // namespace

QByteArray makeParamFrame(int channel, int code, const QByteArray &value)
{
    // The 3 stands for channel, code and sum. Channel 3, code 0x02 and value 01 give, after the
    // header, 04 03 02 01 06. The value must stay short enough for the length to fit one byte.
    QByteArray frame = withHeader(value.size() + 3);
    frame.append(char(channel));
    frame.append(char(code));
    frame.append(value);
    appendSum(frame, FrameHeaderSize + 1);
    return frame;
}

QByteArray makeEqFrame(int channel, int band, quint8 q, quint8 gain, quint16 freq)
{
    // Nine bytes follow: channel, code, band, zero, Q, gain, two of frequency and the sum.
    QByteArray frame = withHeader(9);
    frame.append(char(channel));
    frame.append(char(EqBandCode));
    frame.append(char(band));
    frame.append(char(0x00));
    frame.append(char(q));
    frame.append(char(gain));
    frame.append(char(freq >> 8));
    frame.append(char(freq & 0xFF));
    appendSum(frame, FrameHeaderSize + 1);
    return frame;
}

QByteArray makeShortFrame(int code, int source, int target)
{
    QByteArray frame = withHeader(4);
    frame.append(char(code));
    frame.append(char(source));
    frame.append(char(target));
    appendSum(frame, FrameHeaderSize + 1);
    return frame;
}

QByteArray makeSystemFrame(int command, int argument)
{
    // Only the command and its argument follow; this form carries no sum.
    QByteArray frame = withHeader(2);
    frame.append(char(command));
    frame.append(char(argument));
    return frame;
}

QByteArray makeFrame(int type, int channel, int sub)
{
    // For system commands channel carries the command and sub its argument, so they must leave
    // before the channel range check.
    if (type == ParamType::SystemCommand)
        return makeSystemCommandFrame(channel, sub);
    if (type == ParamType::EqBand)
        return makeEqBandFrame(channel, sub);
    // The foot switch ignores the channel it is given, so any number will do.
    if (type != ParamType::FootSwitch && (channel < 0 || channel >= ChannelCount))
        return QByteArray();
    const Param p = resolveParam(type, channel, sub);
    if (p.code < 0)
        return QByteArray();
    const QByteArray frame = makeParamFrame(p.channel, p.code, p.value);
    if (type == ParamType::EffectOnOff)
        qDebug().noquote() << "ON OFF " + frame.toHex();
    return frame;
}

int replyCode(int type, int channel, int sub)
{
    // The band is not checked: one code serves every band of the channel.
    if (type == ParamType::EqBand)
        return sentBands(channel) > 0 ? EqBandCode : -1;
    if (type == ParamType::EffectParam && !isEffectReturnChannel(channel))
        return -1;
    if (type == ParamType::EffectParam && !effectParamByte(sub)
        && sub != ReverbProgramCode && sub != ModProgramCode)
        return -1;  // checked here so that asking for a code writes no debug line
    if (type != ParamType::FootSwitch && (channel < 0 || channel >= ChannelCount))
        return -1;
    // Resolving also builds the value, which is dropped; only the code matters here.
    return resolveParam(type, channel, sub).code;
}

QByteArray applyFrameToDump(const QByteArray &dump, const QByteArray &frame)
{
    constexpr int LenAt = FrameHeaderSize;
    constexpr int ValueAt = LenAt + 3;   // after LEN, CH and CODE
    // Any frame that is malformed or not understood returns the dump unchanged. The size test
    // comes first because the reads below need length, channel and code; it also turns away system
    // frames, which end exactly at ValueAt.
    if (dump.size() != DeviceDumpSize || frame.size() <= ValueAt
        || !frame.startsWith(QByteArray::fromRawData(reinterpret_cast<const char *>(FrameHeader),
                                                     FrameHeaderSize))
        || quint8(frame.at(LenAt)) != frame.size() - LenAt - 1)
        return dump;
    // Covers the same bytes as appendSum in makeParamFrame: from the channel to the last value
    // byte, without header, length or the sum itself.
    quint8 sum = 0;
    for (int i = LenAt + 1; i < frame.size() - 1; ++i)
        sum += quint8(frame.at(i));
    if (sum != quint8(frame.back()))
        return dump;
    const QByteArray value = frame.mid(ValueAt, frame.size() - ValueAt - 1);
    const QVector<FrameTarget> targets = frameTargets(quint8(frame.at(LenAt + 1)), quint8(frame.at(LenAt + 2)),
                                                      value);
    // The last target must end where the value ends, 4 + 2 = 6 bytes for an equalizer band, so a
    // value of the wrong length is not applied in part.
    if (targets.isEmpty() || targets.last().at + targets.last().width != value.size())
        return dump;
    QByteArray out = dump;
    for (const FrameTarget &t : targets) {
        // A model value may have several places in the dump, and each gets the bytes. Equal
        // lengths are exchanged, so the dump keeps its size and later offsets stay right.
        for (int offset : t.field ? deviceDumpOffsets(t.field) : deviceDumpOffsets(t.byte))
            out.replace(offset, t.width, value.constData() + t.at, t.width);
    }
    return out;
}

QByteArray makeReplyPattern(int channel, int type, int sub)
{
    QByteArray pattern(ReplyPrefix, 2);
    if (type == ParamType::SystemCommand) {
        pattern.append(char(channel));
        // The argument may be part of the pattern only where the reply repeats it; otherwise the
        // pattern would never match and the frame would be resent until the time-out.
        if (replyEchoesArgument(channel))
            pattern.append(char(sub));
        return pattern;
    }
    const int code = replyCode(type, channel, sub);
    if (code < 0)
        return QByteArray();
    // Must name the channel the frame really used, which for the foot switch is 9. The pattern
    // holds no value or band, so frames for two bands of one channel await the same pattern.
    pattern.append(char(type == ParamType::FootSwitch ? FootSwitchChannel : channel));
    pattern.append(char(code));
    return pattern;
}
