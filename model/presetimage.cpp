/*
 * Converts the mixer model to and from two byte streams, the preset image and the device dump.
 * Each stream is described once by a Layout, an ordered list of slots pointing straight at model
 * fields; writing, reading, range checking and offset lookup all walk such a list, so they agree
 * on every position. The order of calls in the block functions is therefore the format itself, and
 * moving one shifts the bytes behind it. Sizes are checked before a stream is decoded, since
 * decoding trusts the length.
 */
#include "presetimage.h"

#include "fieldranges.h"
#include "mixermodel.h"

#include <QDebug>

namespace {

using IN = InputChannelData;
using FX = EffectChannelData;
using OUT = OutputChannelData;

constexpr int AuxCount = 4;
// Stops before channel 15, the main output, which has no routing pair in the stream.
constexpr int MainBusChannels = 15;                                 // channels 0-14

// One position of the byte stream: a model field (one byte or BE16) or an
// effect parameter byte, with the range its values have (none for the dump's
// process-wide values, which no image carries). `pairChannel`/
// `pairSide` mark the L/R routing bytes of inputs and AUX outputs, which the
// image codec logs; `writeOnly` marks the repeated main send of an effect
// return, which readers skip.
struct Slot {
    // Exactly one of field and byte is set, and the readers and writers tell the kinds apart by
    // testing byte.
    qint32 *field = nullptr;
    quint8 *byte = nullptr;
    // Null only for slots added by value(), so bounding and range checks may run on the image
    // layout alone.
    const FieldRange *range = nullptr;
    bool wide = false;
    bool writeOnly = false;
    qint8 pairChannel = -1;
    qint8 pairSide = 0;
};

// The overloads let the field template find the right table from the record's type; the record
// itself is not read.
const FieldRange &rangeOf(const IN &, int f) { return inputFieldRange(f); }
const FieldRange &rangeOf(const FX &, int f) { return effectFieldRange(f); }
const FieldRange &rangeOf(const OUT &, int f) { return outputFieldRange(f); }

class Layout
{
public:
    // The pointers in the slots stay valid because the model tables are fixed global arrays that
    // never move.
    QVector<Slot> entries;
    int size = 0;

    // A narrow slot carries 8 bits, enough for a fader of 250. Frequency indices reach 2855, hex
    // 0B27, and so go through freq() as two bytes.
    template <typename Record>
    void field(Record &r, int f, bool wide = false)
    {
        Slot s;
        s.field = &r[f];
        s.range = &rangeOf(r, f);
        s.wide = wide;
        add(s);
    }
    template <typename Record>
    void freq(Record &r, int f) { field(r, f, true); }
    // byteNo is the 192-235 number, not an index from zero.
    void byte(EffectParamBlock &p, int byteNo)
    {
        Slot s;
        s.byte = &p[byteNo];
        s.range = &effectByteRange(byteNo);
        add(s);
    }
    // A process-wide value of the dump.
    void value(int &v)
    {
        Slot s;
        s.field = &v;
        add(s);
    }
    void add(const Slot &s)
    {
        entries.append(s);
        // Counts bytes, not slots; write() allocates its buffer from this sum.
        size += s.wide ? 2 : 1;
    }
};

// Fader, filters, EQ bypass and the used bands: the head of the input,
// effect-return and output blocks.
template <typename Record>
void stripHead(Layout &l, Record &r)
{
    // Takes 8 bytes plus 4 per used band: 24 for inputs and effect returns, 60 for outputs. Gains,
    // Qs and frequencies are each grouped over the bands, not stored band by band.
    const int bands = Record::UsedBandCount;
    l.field(r, Record::fader);
    l.freq(r, Record::hpfFreq);
    l.freq(r, Record::lpfFreq);
    l.field(r, Record::hpfType);
    l.field(r, Record::lpfType);
    l.field(r, Record::eqBypass);
    for (int b = 0; b < bands; ++b)
        l.field(r, Record::eqGain0 + b);
    for (int b = 0; b < bands; ++b)
        l.field(r, Record::eqQ0 + b);
    for (int b = 0; b < bands; ++b)
        l.freq(r, Record::eqFreq0 + b);
}

template <typename Record>
void compressor(Layout &l, Record &r)
{
    // Relies on the five compressor fields being consecutive in both record types.
    for (int f = Record::compThreshold; f <= Record::compOn; ++f)
        l.field(r, f);
}

// 24 + 2 + 5 + 1 = 32 bytes per input.
void inputBlock(Layout &l, IN &r)
{
    stripHead(l, r);
    l.field(r, IN::lowShelf);
    l.field(r, IN::highShelf);
    compressor(l, r);
    l.field(r, IN::delay);
}

void effectReturnBlock(Layout &l, FX &r)
{
    stripHead(l, r);
    l.field(r, FX::lowShelf);
    l.field(r, FX::highShelf);
}

// 68 bytes. Delay comes before phase here but after the compressor in the main block. An AUX
// output's pan is not carried, so loading a stream leaves it as it was.
void auxBlock(Layout &l, OUT &r)
{
    stripHead(l, r);
    l.field(r, OUT::delay);
    l.field(r, OUT::phase);
    compressor(l, r);
    l.field(r, OUT::mf);
}

// 69 bytes; only this block has pan and the second delay, and it lacks mf.
void mainBlock(Layout &l, OUT &r)
{
    stripHead(l, r);
    l.field(r, OUT::pan);
    l.field(r, OUT::phase);
    compressor(l, r);
    l.field(r, OUT::delay);
    l.field(r, OUT::delayR);
}

// 47 bytes per effect return, drawn from both the parameter bytes and the record's fields.
// spare213 and spare235 fall outside the spans and are not carried.
void effectBlock(Layout &l, FX &r)
{
    EffectParamBlock &p = r.params;
    l.byte(p, EffectParamBlock::userPreset);
    for (int f = FX::carried0; f <= FX::carried2; ++f)
        l.field(r, f);
    l.field(r, FX::reverbProgram);
    l.field(r, FX::modProgram);
    // Engines in the order wah, distortion, pitch, reverb/delay, modulation.
    const int ranges[][2] = {
        {EffectParamBlock::wahOn, EffectParamBlock::wahType},
        {EffectParamBlock::distOn, EffectParamBlock::carried222},
        {EffectParamBlock::pitchOn, EffectParamBlock::pitchMix},
        {EffectParamBlock::revOn, EffectParamBlock::delFeedback},
        {EffectParamBlock::modOn, EffectParamBlock::modTremShape},
    };
    for (const auto &range : ranges) {
        for (int b = range[0]; b <= range[1]; ++b)
            l.byte(p, b);
    }
}

// Bytes 0-839, common to the image and the dump.
void commonPart(Layout &l)
{
    // Gain exists in the stream for channels 0-7 and phantom power for 0-5, so these 14 bytes come
    // before the uniform input blocks.
    for (int ch = 0; ch < 8; ++ch)
        l.field(inputChannels[ch], IN::inputGain);
    for (int ch = 0; ch < 6; ++ch)
        l.field(inputChannels[ch], IN::phantom48V);
    for (IN &r : inputChannels)
        inputBlock(l, r);
    for (FX &r : effectChannels)
        effectReturnBlock(l, r);
    for (int i = 0; i < AuxCount; ++i)
        auxBlock(l, outputChannels[i]);
    mainBlock(l, outputChannels[MainOutputChannel - FirstOutputChannel]);

    // Grouped by field first: nine pans, then nine sends to each effect.
    for (int f : {IN::pan, IN::fx1Send, IN::fx2Send}) {
        for (IN &r : inputChannels)
            l.field(r, f);
    }
    // Sends and send points to AUX1-4 of channels 0-10.
    for (int aux = 0; aux < AuxCount; ++aux) {
        // Each AUX takes eleven bytes, nine inputs followed by two effect returns; the send points
        // below use the same order.
        for (IN &r : inputChannels)
            l.field(r, IN::auxSend0 + aux);
        for (FX &r : effectChannels)
            l.field(r, FX::auxSend0 + aux);
    }
    for (int aux = 0; aux < AuxCount; ++aux) {
        for (IN &r : inputChannels)
            l.field(r, IN::auxPrePost0 + aux);
        for (FX &r : effectChannels)
            l.field(r, FX::auxPrePost0 + aux);
    }

    // Main-bus pairs of channels 0-14; an effect return's send fills both bytes.
    for (int ch = 0; ch < MainBusChannels; ++ch) {
        for (int side = 0; side < 2; ++side) {
            Slot s;
            if (ch < FirstEffectChannel) {
                const int f = side ? IN::assignR : IN::assignL;
                s.field = &inputChannels[ch][f];
                s.range = &inputFieldRange(f);
            } else if (ch < FirstOutputChannel) {
                s.field = &effectChannels[ch - FirstEffectChannel][FX::mainSend];
                s.range = &effectFieldRange(FX::mainSend);
                // Both bytes point at the same field. A send of 200 is written as C8 C8, and on
                // reading only the first is stored, so a differing second byte cannot overwrite
                // it.
                s.writeOnly = side == 1;
            } else {
                const int f = side ? OUT::assignR : OUT::assignL;
                s.field = &outputChannels[ch - FirstOutputChannel][f];
                s.range = &outputFieldRange(f);
            }
            if (!(ch >= FirstEffectChannel && ch < FirstOutputChannel)) {
                s.pairChannel = qint8(ch);
                s.pairSide = qint8(side);
            }
            l.add(s);
        }
    }
}

const Layout &imageLayout()
{
    // Built on the first call and kept, so the slots' pointers and ranges are worked out once.
    static const Layout layout = [] {
        Layout l;
        commonPart(l);
        for (FX &r : effectChannels)
            effectBlock(l, r);
        // 840 common bytes and two effect blocks of 47 make 934. The check runs in debug builds
        // only.
        Q_ASSERT(l.size == PresetImageSize);
        return l;
    }();
    return layout;
}

const Layout &dumpLayout()
{
    static const Layout layout = [] {
        Layout l;
        commonPart(l);
        // Literal indices work because mute is field 0 and PFL field 1 in all three record types.
        // These 32 bytes push the effect blocks from offset 840 in the image to 872 here.
        for (int f : {0, 1}) {  // mute, then PFL, of channels 0-15
            for (IN &r : inputChannels)
                l.field(r, f);
            for (FX &r : effectChannels)
                l.field(r, f);
            for (OUT &r : outputChannels)
                l.field(r, f);
        }
        for (FX &r : effectChannels)
            effectBlock(l, r);
        // The last two bytes, at offsets 966 and 967, have no range.
        l.value(currentUserPreset);
        l.value(footSwitch);
        Q_ASSERT(l.size == DeviceDumpSize);
        return l;
    }();
    return layout;
}

// Calls visit(slot, value, offset) for every slot of the stream, in order.
template <typename Visit>
void decode(const Layout &layout, const QByteArray &data, Visit visit)
{
    // Read as unsigned, so that a byte of 80-FF does not turn negative. data must hold at least
    // layout.size bytes; callers check this first.
    const auto *in = reinterpret_cast<const quint8 *>(data.constData());
    int offset = 0;
    for (const Slot &s : layout.entries) {
        qint32 v = in[offset];
        // The high byte comes first: 0B 27 gives 11 * 256 + 39 = 2855.
        if (s.wide)
            v = (v << 8) | in[offset + 1];
        visit(s, v, offset);
        offset += s.wide ? 2 : 1;
    }
}

// Stores the stream into the model; logs the L/R pairs with `pairLog` unless null.
void read(const Layout &layout, const QByteArray &data, const char *pairLog)
{
    decode(layout, data, [pairLog](const Slot &s, qint32 v, int) {
        if (s.byte) {
            *s.byte = quint8(v);
            return;
        }
        // Must come before the store below, or the repeated byte would replace the send just read.
        if (s.writeOnly)
            return;
        *s.field = v;
        if (pairLog && s.pairChannel >= 0)
            qDebug().noquote() << QString::fromUtf8(pairLog) << int(s.pairChannel) << int(s.pairSide) << v;
    });
}

// The stream of the model in the layout; with `bounded`, every value as a
// frame would send it. Logs the L/R pairs with the value written with
// `pairLog` unless null.
QByteArray write(const Layout &layout, bool bounded, const char *pairLog)
{
    // Needs no initial fill, since the slots write exactly layout.size bytes.
    QByteArray data(layout.size, Qt::Uninitialized);
    char *out = data.data();
    for (const Slot &s : layout.entries) {
        qint32 v = s.byte ? qint32(*s.byte) : *s.field;
        // Without bounding, only the low bits survive: a fader of 300 is written as 44, but as 250
        // when bounded.
        if (bounded)
            v = s.range->bound(v);
        if (s.wide)
            *out++ = char((v >> 8) & 0xFF);
        *out++ = char(v & 0xFF);
        if (pairLog && s.pairChannel >= 0)
            qDebug().noquote() << QString::fromUtf8(pairLog) << int(s.pairChannel) << int(s.pairSide) << v;
    }
    return data;
}

QByteArray writeImage(bool bounded)
{
    const QByteArray image = write(imageLayout(), bounded, "保存的左右数据：");
    qDebug() << image.size();
    return image;
}

} // namespace

QByteArray serialiseModel()
{
    return writeImage(false);
}

QByteArray serialiseBoundedModel()
{
    // An image written this way passes presetImageFieldOutOfRange, because a bounded value lies
    // within its own range.
    return writeImage(true);
}

// Stores values as they come, without a range check; presetImageFieldOutOfRange does that
// beforehand. Mute and PFL are not in the image and stay as they are.
void parsePresetImage(const QByteArray &image)
{
    if (image.size() != PresetImageSize) {
        qDebug() << "preset image of" << image.size() << "bytes ignored, expected" << PresetImageSize;
        return;
    }
    read(imageLayout(), image, "调用的左右数据：");
}

// Returns the offset of the first byte whose value is out of range, or -1 when all fit. A wrong
// size returns 0, so any result from 0 up means refusal. The model is not touched.
int presetImageFieldOutOfRange(const QByteArray &image)
{
    if (image.size() != PresetImageSize)
        return 0;
    int bad = -1;
    decode(imageLayout(), image, [&bad](const Slot &s, qint32 v, int offset) {
        // decode() cannot stop early, so testing bad keeps the first offset found. The repeated
        // main send is checked too, although reading skips it.
        if (bad < 0 && !s.range->contains(v))
            bad = offset;
    });
    return bad;
}

QByteArray serialiseDeviceDump()
{
    return write(dumpLayout(), false, nullptr);
}

namespace {

// Compares addresses, not values, and the member pointer selects which kind of slot to look at.
// The main send of channel 9 gives 828 and 829; a field the dump does not carry gives an empty
// list. For a wide field the offset is that of its high byte.
template <typename Value>
QVector<int> dumpOffsetsOf(const Value *value, Value *Slot::*member)
{
    QVector<int> offsets;
    int offset = 0;
    for (const Slot &s : dumpLayout().entries) {
        if (s.*member == value)
            offsets.append(offset);
        offset += s.wide ? 2 : 1;
    }
    return offsets;
}

} // namespace

QVector<int> deviceDumpOffsets(const qint32 *field)
{
    return dumpOffsetsOf(field, &Slot::field);
}

QVector<int> deviceDumpOffsets(const quint8 *effectByte)
{
    return dumpOffsetsOf(effectByte, &Slot::byte);
}

void parseDeviceDump(const QByteArray &dump)
{
    if (dump.size() != DeviceDumpSize) {
        qDebug() << "device dump of" << dump.size() << "bytes ignored, expected" << DeviceDumpSize;
        return;
    }
    // Unlike an image, this also replaces mute, PFL, the current user preset and the foot switch.
    read(dumpLayout(), dump, nullptr);
}
