/*
 * Checks the byte frames that makeFrame builds from the global mixer model, the reply patterns
 * that go with them, and what applyFrameToDump does to a device dump when it is given such a
 * frame. Expected frames are written out as hex literals or put together by paramFrame, so the
 * builder is compared with an independent statement of the layout. The tests share the global
 * records, currentChannel and presetBuffer; init puts known values there before each data row, and
 * a test then sets just the fields it needs. The dump tests close the circle: a frame is applied
 * to a dump, the dump is parsed back into the model, and the same frame must come out again.
 */
#include "commandframe.h"
#include "fieldranges.h"
#include "mixermodel.h"
#include "presetimage.h"

#include <QRandomGenerator>
#include <QtTest>

#include <algorithm>
#include <cstring>
#include <iterator>

namespace {

using IN = InputChannelData;
using FX = EffectChannelData;
using OUT = OutputChannelData;

// The blanks in the literals are only for reading: fromHex skips characters that are not hex
// digits, so "C56735313130 02 30 00" gives nine bytes.
QByteArray hex(const char *text)
{
    return QByteArray::fromHex(text);
}

// Which model value a frame row carries.
enum Source { In, Fx, Out, Ep, Global };

// Every record filled with a background value of its own, so that a frame
// built from a wrong field or a wrong record carries a recognisable byte.
void fillBackground()
{
    // Inputs get 0x10 and up, effect returns 0x20 and up, outputs 0x30 and up. A byte 0x21 in a
    // failing frame therefore points to a field of the second effect record.
    for (int r = 0; r < InputRecordCount; ++r)
        std::fill(std::begin(inputChannels[r].field), std::end(inputChannels[r].field), 0x10 + r);
    for (int r = 0; r < EffectRecordCount; ++r) {
        std::fill(std::begin(effectChannels[r].field), std::end(effectChannels[r].field), 0x20 + r);
        // The parameter bytes get a background apart from that of the record's fields, so a frame
        // that reads a field in place of an effect byte shows 0x20 + r where 0x40 + r or the
        // test's own value belongs.
        std::memset(effectChannels[r].params.bytes, 0x40 + r, EffectParamBlock::Size);
    }
    for (int r = 0; r < OutputRecordCount; ++r)
        std::fill(std::begin(outputChannels[r].field), std::end(outputChannels[r].field), 0x30 + r);
    // The three device-wide values share one background, so a test that cares which of them is
    // sent has to set that one itself, as paramRows does for the record and play devices.
    recordDevice = playDevice = footSwitch = 0x50;
}

// The parameter frame for channel byte, code and value, assembled here from
// the frame layout: header, length, channel, code, value, checksum.
QByteArray paramFrame(int ch, int code, const QByteArray &value)
{
    // The expected bytes are spelled out here and not taken from the code under test; otherwise a
    // wrong header or length would agree with itself.
    QByteArray f = hex("C56735313130");
    // The length byte counts channel, code, value and checksum, but neither the header nor itself:
    // one value byte gives 4, a two-byte frequency 5, a compressor block of four bytes 7.
    f.append(char(value.size() + 3));
    f.append(char(ch));
    f.append(char(code));
    f.append(value);
    // The sum starts at the channel, leaving out header and length. For channel 14, code 0x01 and
    // value 0xFA it is 0x109, of which the mask keeps 0x09.
    int sum = ch + code;
    for (char c : value)
        sum += quint8(c);
    f.append(char(sum & 0xFF));
    return f;
}

// The range of the model value a frame row carries; globals are unbounded.
FieldRange rangeOf(int source, int field)
{
    // The field number means something different for each source: an index into a record for In,
    // Fx and Out, a position in the effect parameter block for Ep. A global has no range of its
    // own, so one byte's worth is used.
    switch (source) {
    case In: return inputFieldRange(field);
    case Fx: return effectFieldRange(field);
    case Out: return outputFieldRange(field);
    case Ep: return effectByteRange(field);
    default: return {0, 255};
    }
}

// A value of the range: the seed itself where it fits, else one derived from it.
qint32 inRange(const FieldRange &range, qint32 seed)
{
    // Tests pass seeds larger than many ranges; bringing them into range first means that
    // makeFrame has nothing to bound, and the expected byte is simply the value stored.
    if (range.contains(seed))
        return seed;
    // A two-valued field takes just its two ends, so a remainder could land on a value between
    // them that the frame would not carry unchanged.
    if (range.twoValued)
        return range.max;
    // Folds the seed into the range: for 0 to 250, seed 0x1A5 (421) gives 421 % 251 = 170. The
    // width is computed in 64 bits because max - min + 1 can exceed a qint32. Seeds must not be
    // negative, since the remainder would keep the sign and fall below min.
    return qint32(range.min + seed % (qint64(range.max) - range.min + 1));
}

// The model values behind the worked examples.
void setWorkedExampleValues()
{
    // 190 is the 0xBE of the fader example, and 2855 is 0x0B27, which the filter example sends
    // high byte first.
    inputChannels[2][IN::fader] = 190;
    inputChannels[3][IN::lpfFreq] = 2855;
    inputChannels[4][IN::hpfFreq] = 20;
    // Band 1 of input 0 goes out as Q 0x03, gain 0x78 and frequency 0x0226, the bytes of the EQ
    // example.
    inputChannels[0][IN::eqQ1] = 3;
    inputChannels[0][IN::eqGain1] = 120;
    inputChannels[0][IN::eqFreq1] = 550;
    // The copy command takes its source from currentChannel, so this 1 becomes the 01 after the
    // 0x41 in "copy 1 to 4".
    currentChannel = 1;
    // Output records start at channel 11, so index 4 is channel 15. Left and right delay differ so
    // that a mix-up of the two shows.
    outputChannels[4][OUT::delay] = 0x11;
    outputChannels[4][OUT::delayR] = 0x22;
    outputChannels[4][OUT::pan] = 150;
    // Index 3 is channel 14; the value 250 is large enough to push the checksum past one byte.
    outputChannels[3][OUT::fader] = 250;
    footSwitch = 2;
}

// The whole model a dump carries, kept to be put back as it was.
struct ModelState
{
    // The arrays hold copies of whole records, so the model can be overwritten freely between
    // current() and restore(). currentChannel and presetBuffer are not part of it and keep
    // whatever the test gave them.
    InputChannelData in[InputRecordCount];
    EffectChannelData fx[EffectRecordCount];
    OutputChannelData out[OutputRecordCount];
    int foot, play, record, preset;

    static ModelState current()
    {
        ModelState s;
        std::copy(std::begin(inputChannels), std::end(inputChannels), s.in);
        std::copy(std::begin(effectChannels), std::end(effectChannels), s.fx);
        std::copy(std::begin(outputChannels), std::end(outputChannels), s.out);
        s.foot = footSwitch;
        s.play = playDevice;
        s.record = recordDevice;
        s.preset = currentUserPreset;
        return s;
    }
    void restore() const
    {
        // Writes back into the same global arrays, so pointers and references to the records stay
        // valid.
        std::copy(std::begin(in), std::end(in), inputChannels);
        std::copy(std::begin(fx), std::end(fx), effectChannels);
        std::copy(std::begin(out), std::end(out), outputChannels);
        footSwitch = foot;
        playDevice = play;
        recordDevice = record;
        currentUserPreset = preset;
    }
};

// A value of the range, which a frame carries as it is; a field of no range
// gets a byte, as the dump carries it.
qint32 randomValue(const FieldRange &range, QRandomGenerator &rng)
{
    // Drawing between min and max would mostly give values that a two-valued field cannot hold, so
    // one of the two ends is picked.
    if (range.twoValued)
        return rng.bounded(2) ? range.max : range.min;
    // A maximum above 0xFFFF is taken as the sign of a field without a range; it is cut to 0xFF,
    // which also keeps max + 1 below from overflowing.
    const qint32 max = range.max > 0xFFFF ? 0xFF : range.max;
    // The upper bound of bounded() is exclusive, hence max + 1: a range of 0 to 250 calls
    // bounded(0, 251). A negative minimum is raised to 0, so that the value fits the unsigned
    // bytes of a frame.
    return rng.bounded(qMax(range.min, 0), max + 1);
}

// Every field, effect byte and device-wide value of the model at a random
// value of its range.
void fillRandom(QRandomGenerator &rng)
{
    // The three kinds of record differ in length, so the field count has to follow the channel;
    // with the count of another kind, the loop would run past a record or leave fields at their
    // old values.
    for (int ch = 0; ch < ChannelCount; ++ch) {
        const int fields = ch < FirstEffectChannel   ? int(IN::FieldCount)
                           : ch < FirstOutputChannel ? int(FX::FieldCount)
                                                     : int(OUT::FieldCount);
        for (int f = 0; f < fields; ++f)
            channelRecord(ch)[f] = randomValue(channelFieldRange(ch, f), rng);
    }
    for (EffectChannelData &r : effectChannels) {
        // The block's valid positions run from First up to but not including End; they do not
        // start at 0 of the underlying byte array by definition, so the constants are used for
        // both ends.
        for (int b = EffectParamBlock::First; b < EffectParamBlock::End; ++b)
            r.params[b] = quint8(randomValue(effectByteRange(b), rng));
    }
    footSwitch = randomValue(footSwitchRange(), rng);
    // Gives 0 to 12. Memories 1 to 12 are the ones the store command accepts in these tests.
    currentUserPreset = rng.bounded(13);
    recordDevice = rng.bounded(3);
    playDevice = rng.bounded(3);
}

// Codes that two table rows share on a channel: the frame cannot tell which
// value it sets.
bool sharedCode(int channel, int code)
{
    // The channel limits matter because a code is ambiguous only where both values exist. 0x0C,
    // for example, is delay or low shelf on channels 0 to 5, but on channel 6 no delay frame is
    // built, so there it can only be the low shelf.
    switch (code) {
    case 0x0D: return channel <= 8;                      // pan, high shelf
    case 0x0C: return channel <= 5;                      // delay, low shelf
    case 0x10: return channel <= 8;                      // input switch, left assignment
    // Send point frames use 0x16 + sub, so the fifth point (sub 4) is 0x1A, the code that an
    // effect return also uses for its main send.
    case 0x1A: return isEffectReturnChannel(channel);    // main send, fifth send point
    }
    return false;
}

// Frames whose values the dump does not carry: the digital input's record
// and play devices, a user effect memory stored or recalled, the phantom
// power of the stereo inputs and the fifth and sixth send points.
bool notInDump(int type, int channel, int sub)
{
    // Looks at the type and sub the caller asked for, not at the frame, because the loop that uses
    // it still knows them. The codes shared by two values are the business of sharedCode; a frame
    // counts as leaving the dump alone if either function says so.
    switch (type) {
    case ParamType::RecordDevice:
    case ParamType::PlayDevice:
    case ParamType::EffectStore:
    case ParamType::EffectRecall:
        return true;
    case ParamType::Phantom48V:
        return channel >= FirstStereoChannel;
    case ParamType::AuxPrePost:
        return sub >= 4;
    }
    return false;
}

// makeFrame, expecting the debug line an engine switch writes.
QByteArray loggedFrame(int type, int channel, int sub)
{
    // The expectation has to be set right before the one call that fulfils it: QtTest fails a test
    // whose ignored message never arrives. So call this for an engine switch only with a channel
    // and sub for which a frame is really built.
    if (type == ParamType::EffectOnOff)
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^ON OFF "));
    return makeFrame(type, channel, sub);
}

// Where the dump holds a model value first.
int dumpOffset(const qint32 *field)
{
    // Gives -1 when the dump has no place for the field; frameBytesInDump checks for that before
    // it uses the offset.
    return deviceDumpOffsets(field).value(0, -1);
}

// The overload for effect bytes, which are stored as quint8 outside the qint32 fields; the pointer
// type of the argument selects the right lookup.
int dumpOffset(const quint8 *effectByte)
{
    return deviceDumpOffsets(effectByte).value(0, -1);
}

// A dump whose every byte differs from its neighbours'.
QByteArray patternDump(int size = DeviceDumpSize)
{
    QByteArray dump(size, Qt::Uninitialized);
    // The step of 37 modulo 256 gives 0x0B, 0x30, 0x55 and so on. As 37 is odd, a value comes back
    // only after 256 bytes, so a shifted or overwritten stretch does not look like the original.
    for (int i = 0; i < size; ++i)
        dump[i] = char(i * 37 + 11);
    return dump;
}

// The first offset at which two dumps differ, for a failure message.
QString firstDifference(const QByteArray &actual, const QByteArray &expected)
{
    // Sizes are compared first, which also keeps the loop below from reading past the end of the
    // shorter dump.
    if (actual.size() != expected.size())
        return QStringLiteral("%1 bytes, expected %2").arg(actual.size()).arg(expected.size());
    for (int i = 0; i < actual.size(); ++i) {
        if (actual[i] != expected[i])
            return QStringLiteral("byte %1 is %2, expected %3")
                .arg(i)
                .arg(quint8(actual[i]), 2, 16, QLatin1Char('0'))
                .arg(quint8(expected[i]), 2, 16, QLatin1Char('0'));
    }
    // An empty text means that the two are equal.
    return QString();
}

} // namespace

// QtTest calls a _data slot once to collect its rows, then runs init and the test slot for each
// row. Values set in the model by a _data slot would be overwritten by init, so rows carry plain
// numbers, bytes and offsets.
class TestCommandFrame : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void workedExamples_data();
    void workedExamples();
    void paramRows_data();
    void paramRows();
    void eqBandFrames_data();
    void eqBandFrames();
    void valuesOutOfRangeAreBounded_data();
    void valuesOutOfRangeAreBounded();
    void systemCommands_data();
    void systemCommands();
    void bulkUpload();
    void nothingToSend_data();
    void nothingToSend();
    void effectParamErrorIsLogged();
    void engineSwitchIsLogged();
    void queueKeyBytes();
    void frameLandsWhereBuilderReadsIt();
    void frameBytesInDump_data();
    void frameBytesInDump();
    void framesLeavingDumpAsIs_data();
    void framesLeavingDumpAsIs();
};

void TestCommandFrame::init()
{
    // The model is global and each test writes into it, so without this refill a row could pass or
    // fail because of the one before it.
    fillBackground();
    currentChannel = 0;
    // bulkUpload leaves a filled buffer behind; an empty one makes sure that no other test can
    // build an upload by accident.
    presetBuffer.clear();
}

void TestCommandFrame::workedExamples_data()
{
    // A type of -1 marks a system command. The channel column then holds the command character and
    // the sub column its argument.
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("channel");
    QTest::addColumn<int>("sub");
    QTest::addColumn<QByteArray>("frame");
    QTest::addColumn<QByteArray>("pattern");

    // Read as length 04, channel 02, code 01, value BE, checksum C1, since 02 + 01 + BE = C1. The
    // pattern is a reply's 65 82 followed by the same channel and code.
    QTest::newRow("fader ch2 190") << 2 << 2 << -1 << hex("C5 67 35 31 31 30 04 02 01 BE C1")
                                   << hex("65 82 02 01");
    QTest::newRow("lpf ch3 2855") << 9 << 3 << -1 << hex("C5 67 35 31 31 30 05 03 05 0B 27 3A")
                                  << hex("65 82 03 05");
    QTest::newRow("hpf 20") << 10 << 4 << -1 << hex("C5 67 35 31 31 30 05 04 04 00 14 1C")
                            << hex("65 82 04 04");
    // After code 09 come the band, a 00 byte, Q, gain and the frequency's two bytes. The checksum
    // covers the band too: 09 + 01 + 03 + 78 + 02 + 26 = AD.
    QTest::newRow("eq band 1 ch0")
        << 3 << 0 << 1 << hex("C5 67 35 31 31 30 09 00 09 01 00 03 78 02 26 AD") << hex("65 82 00 09");
    // This system command has a length of 2, for command and argument, and ends without a
    // checksum.
    QTest::newRow("hello") << -1 << int('0') << 0x7F << hex("C5 67 35 31 31 30 02 30 7F")
                           << hex("65 82 30");
    // Unlike the short commands, the copy does carry a checksum: 41 + 01 + 04 = 46, with a length
    // of 4.
    QTest::newRow("copy 1 to 4") << -1 << int('A') << 4 << hex("C5 67 35 31 31 30 04 41 01 04 46")
                                 << hex("65 82 41");
    QTest::newRow("main delay left") << 16 << 15 << 0 << paramFrame(15, 0x21, hex("11"))
                                     << hex("65 82 0F 21");
    QTest::newRow("main delay right") << 16 << 15 << 1 << paramFrame(15, 0x22, hex("22"))
                                      << hex("65 82 0F 22");
    // Sub 7 must give the same frame as sub 1: the main output has two sides, and a sub of 0
    // selects the left one.
    QTest::newRow("main delay right any sub") << 16 << 15 << 7 << paramFrame(15, 0x22, hex("22"))
                                              << hex("65 82 0F 22");
    QTest::newRow("main pan") << 18 << 15 << -1 << paramFrame(15, 0x20, hex("96"))
                              << hex("65 82 0F 20");
    QTest::newRow("checksum wraps") << 2 << 14 << -1 << hex("C5 67 35 31 31 30 04 0E 01 FA 09")
                                    << hex("65 82 0E 01");
    // The foot switch belongs to the whole device, and its frame names channel 9 although the
    // request came from channel 3. The reply pattern has to follow the frame and not the request.
    QTest::newRow("foot switch from input page") << 30 << 3 << -1 << hex("C5 67 35 31 31 30 04 09 5C 02 67")
                                                 << hex("65 82 09 5C");
    // The pattern includes the argument FF here, while that of "hello" stops after the command
    // byte.
    QTest::newRow("dump request") << -1 << int('1') << 0xFF << hex("C5 67 35 31 31 30 02 31 FF")
                                  << hex("65 82 31 FF");
    QTest::newRow("sync done") << -1 << int('9') << 0x7F << hex("C5 67 35 31 31 30 02 39 7F")
                               << hex("65 82 39");
}

void TestCommandFrame::workedExamples()
{
    QFETCH(int, type);
    QFETCH(int, channel);
    QFETCH(int, sub);
    QFETCH(QByteArray, frame);
    QFETCH(QByteArray, pattern);
    // Must come after init, which has just filled the same fields with background values.
    setWorkedExampleValues();
    QCOMPARE(makeFrame(type, channel, sub).toHex(' '), frame.toHex(' '));
    // Mind the argument order: makeReplyPattern takes channel before type, makeFrame type before
    // channel. Both are ints, so the compiler does not notice a swap.
    QCOMPARE(makeReplyPattern(channel, type, sub).toHex(' '), pattern.toHex(' '));
}

void TestCommandFrame::paramRows_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("channel");
    QTest::addColumn<int>("sub");
    QTest::addColumn<int>("source");
    QTest::addColumn<int>("field");
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("width");

    struct R { const char *name; int type, ch, sub, source, field, code, width; };
    // Channels 0 to 8 are inputs, 9 and 10 effect returns, 11 to 15 outputs, and source must agree
    // with that split because paramRows subtracts 9 or 11 to find the record. For type 32, code is
    // 0x32 + sub (sub 7 gives 0x39), except for the two programs 0xF6 and 0xF7, where sub itself
    // is the code. Width 1 is one byte, 2 a big-endian value, and 4 a run of consecutive fields.
    const R rows[] = {
        {"mute in", 0, 0, -1, In, IN::mute, 0x02, 1},
        {"mute fx", 0, 10, -1, Fx, FX::mute, 0x02, 1},
        {"mute out", 0, 15, -1, Out, OUT::mute, 0x02, 1},
        {"pfl in", 1, 8, -1, In, IN::pfl, 0x03, 1},
        {"pfl fx", 1, 9, -1, Fx, FX::pfl, 0x03, 1},
        {"pfl out", 1, 11, -1, Out, OUT::pfl, 0x03, 1},
        {"fader in", 2, 5, -1, In, IN::fader, 0x01, 1},
        {"fader fx", 2, 9, -1, Fx, FX::fader, 0x01, 1},
        {"fader out", 2, 12, -1, Out, OUT::fader, 0x01, 1},
        {"bypass in", 4, 6, -1, In, IN::eqBypass, 0x08, 1},
        {"bypass fx", 4, 10, -1, Fx, FX::eqBypass, 0x08, 1},
        {"bypass out", 4, 13, -1, Out, OUT::eqBypass, 0x08, 1},
        {"input switch", 6, 1, -1, In, IN::reserved34, 0x10, 1},
        {"comp block in", 7, 7, -1, In, IN::compThreshold, 0x0B, 4},
        {"comp block out", 7, 15, -1, Out, OUT::compThreshold, 0x0B, 4},
        {"comp on in", 8, 2, -1, In, IN::compOn, 0x0A, 1},
        {"comp on out", 8, 14, -1, Out, OUT::compOn, 0x0A, 1},
        {"lpf in", 9, 8, -1, In, IN::lpfFreq, 0x05, 2},
        {"lpf fx", 9, 10, -1, Fx, FX::lpfFreq, 0x05, 2},
        {"lpf out", 9, 11, -1, Out, OUT::lpfFreq, 0x05, 2},
        {"hpf in", 10, 0, -1, In, IN::hpfFreq, 0x04, 2},
        {"hpf fx", 10, 9, -1, Fx, FX::hpfFreq, 0x04, 2},
        {"hpf out", 10, 15, -1, Out, OUT::hpfFreq, 0x04, 2},
        {"lpf type in", 11, 3, -1, In, IN::lpfType, 0x07, 1},
        {"lpf type fx", 11, 9, -1, Fx, FX::lpfType, 0x07, 1},
        {"lpf type out", 11, 14, -1, Out, OUT::lpfType, 0x07, 1},
        {"hpf type in", 13, 4, -1, In, IN::hpfType, 0x06, 1},
        {"hpf type fx", 13, 10, -1, Fx, FX::hpfType, 0x06, 1},
        {"hpf type out", 13, 12, -1, Out, OUT::hpfType, 0x06, 1},
        {"input gain", 15, 7, -1, In, IN::inputGain, 0x2C, 1},
        {"delay in", 16, 5, -1, In, IN::delay, 0x0C, 1},
        {"delay aux", 16, 11, -1, Out, OUT::delay, 0x21, 1},
        {"delay aux sub ignored", 16, 14, 1, Out, OUT::delay, 0x21, 1},
        {"phase", 17, 13, -1, Out, OUT::phase, 0x23, 1},
        {"pan in", 18, 8, -1, In, IN::pan, 0x0D, 1},
        {"phantom", 19, 7, -1, In, IN::phantom48V, 0x1F, 1},
        {"high shelf in", 20, 1, -1, In, IN::highShelf, 0x0D, 1},
        {"high shelf fx", 20, 10, -1, Fx, FX::highShelf, 0x0D, 1},
        {"low shelf in", 21, 2, -1, In, IN::lowShelf, 0x0C, 1},
        {"low shelf fx", 21, 9, -1, Fx, FX::lowShelf, 0x0C, 1},
        {"assign L in", 22, 8, -1, In, IN::assignL, 0x10, 1},
        {"main send fx", 22, 10, -1, Fx, FX::mainSend, 0x1A, 1},
        {"assign L aux", 22, 14, -1, Out, OUT::assignL, 0x10, 1},
        {"assign R in", 23, 0, -1, In, IN::assignR, 0x11, 1},
        {"assign R aux", 23, 12, -1, Out, OUT::assignR, 0x11, 1},
        {"aux send in 0", 24, 3, 0, In, IN::auxSend0, 0x12, 1},
        {"aux send in 3", 24, 3, 3, In, IN::auxSend3, 0x15, 1},
        {"aux send fx 2", 24, 9, 2, Fx, FX::auxSend2, 0x14, 1},
        {"pre post in 1", 25, 6, 1, In, IN::auxPrePost1, 0x17, 1},
        {"pre post in 5", 25, 6, 5, In, IN::auxPrePost5, 0x1B, 1},
        {"pre post fx 3", 25, 10, 3, Fx, FX::auxPrePost3, 0x19, 1},
        {"fx1 send", 26, 4, 0, In, IN::fx1Send, 0x0E, 1},
        {"fx2 send", 26, 4, 1, In, IN::fx2Send, 0x0F, 1},
        {"mf", 27, 13, -1, Out, OUT::mf, 0x2F, 1},
        {"record device", 28, 8, -1, Global, 0, 0x24, 1},
        {"play device", 41, 8, -1, Global, 1, 0x25, 1},
        {"wah filter", 32, 9, 1, Ep, EffectParamBlock::wahFilter, 0x33, 1},
        {"wah type", 32, 10, 4, Ep, EffectParamBlock::wahType, 0x36, 1},
        {"dist type", 32, 9, 6, Ep, EffectParamBlock::distType, 0x38, 1},
        {"dist pre gain", 32, 9, 7, Ep, EffectParamBlock::distPreGain, 0x39, 1},
        {"dist post gain", 32, 9, 11, Ep, EffectParamBlock::distPostGain, 0x3D, 1},
        {"dist 12", 32, 9, 12, Ep, EffectParamBlock::distType, 0x3E, 1},
        {"dist 13", 32, 9, 13, Ep, EffectParamBlock::carried221, 0x3F, 1},
        {"pitch half tone", 32, 10, 15, Ep, EffectParamBlock::pitchHalfTone, 0x41, 1},
        {"pitch mix", 32, 10, 19, Ep, EffectParamBlock::pitchMix, 0x45, 1},
        {"rev level", 32, 9, 21, Ep, EffectParamBlock::revLevel, 0x47, 1},
        {"del feedback", 32, 9, 31, Ep, EffectParamBlock::delFeedback, 0x51, 1},
        {"mod level", 32, 10, 33, Ep, EffectParamBlock::modLevel, 0x53, 1},
        {"mod trem shape", 32, 10, 40, Ep, EffectParamBlock::modTremShape, 0x5A, 1},
        {"reverb program", 32, 9, 0xF6, Fx, FX::reverbProgram, 0xF6, 1},
        {"mod program", 32, 10, 0xF7, Fx, FX::modProgram, 0xF7, 1},
        {"wah on", 40, 9, 0, Ep, EffectParamBlock::wahOn, 0x32, 1},
        {"dist on", 40, 9, 1, Ep, EffectParamBlock::distOn, 0x37, 1},
        {"pitch on", 40, 10, 2, Ep, EffectParamBlock::pitchOn, 0x40, 1},
        {"rev on", 40, 10, 3, Ep, EffectParamBlock::revOn, 0x46, 1},
        {"mod on", 40, 9, 4, Ep, EffectParamBlock::modOn, 0x52, 1},
        {"recall", 42, 10, -1, Ep, EffectParamBlock::userPreset, 0x2A, 1},
    };
    for (const R &r : rows)
        QTest::newRow(r.name) << r.type << r.ch << r.sub << r.source << r.field << r.code << r.width;
}

void TestCommandFrame::paramRows()
{
    QFETCH(int, type);
    QFETCH(int, channel);
    QFETCH(int, sub);
    QFETCH(int, source);
    QFETCH(int, field);
    QFETCH(int, code);
    QFETCH(int, width);

    // Distinct values of the carried field(s)' ranges.
    const qint32 seeds[4] = {0x1A5, 0x7B6, 0xC7, 0x3D8};
    QByteArray value;
    for (int i = 0; i < width; ++i) {
        // With width 2 the second pass writes another value, fitted to the same range, into the
        // field after the tested one. A frame built from that neighbour then carries wrong bytes.
        // With width 4 each field is fitted to its own range.
        const qint32 v = inRange(rangeOf(source, width == 2 ? field : field + i), seeds[i]);
        switch (source) {
        case In: inputChannels[channel][field + i] = v; break;
        case Fx: effectChannels[channel - 9][field + i] = v; break;
        case Out: outputChannels[channel - 11][field + i] = v; break;
        case Ep:
            // Stops a wrong row before it indexes outside the parameter block.
            QVERIFY(EffectParamBlock::contains(field));
            effectChannels[channel - 9].params[field] = quint8(v);
            break;
        // Field 0 stands for the record device and 1 for the play device. Seed 0x1A5 becomes 0xA5
        // in the range 0 to 255, so the record device row expects 24 A5 with checksum 08 + 24 + A5
        // = D1.
        case Global: (field == 0 ? recordDevice : playDevice) = v; break;
        }
        if (width != 2)
            value.append(char(v & 0xFF));
    }
    // The first seed, 0x1A5, lies inside the frequency range, so it is stored unchanged and goes
    // out high byte first.
    if (width == 2)
        value = hex("01A5");

    // The engine switch writes its frame to the debug log, as hex without blanks; the pattern
    // covers the header and the length of 04, which are the same for all five switches.
    if (type == 40)
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^ON OFF c5673531313004"));
    QCOMPARE(makeFrame(type, channel, sub).toHex(' '), paramFrame(channel, code, value).toHex(' '));
    QByteArray pattern = hex("6582");
    pattern.append(char(channel));
    pattern.append(char(code));
    QCOMPARE(makeReplyPattern(channel, type, sub).toHex(' '), pattern.toHex(' '));
    // replyCode must agree with the code byte of the frame, because frameLandsWhereBuilderReadsIt
    // relies on it to know which requests produce a frame.
    QCOMPARE(replyCode(type, channel, sub), code);
}

void TestCommandFrame::eqBandFrames_data()
{
    QTest::addColumn<int>("channel");
    QTest::addColumn<int>("band");
    QTest::addColumn<QByteArray>("frame");
    // Band 3 is the last on an input, as band 12 is on an output; nothingToSend has the bands just
    // beyond. The sum of 08 09 03 00 96 F0 0B 27 is 0x1CC, so the checksum is CC.
    QTest::newRow("input 8 band 3") << 8 << 3 << hex("C5 67 35 31 31 30 09 08 09 03 00 96 F0 0B 27 CC");
    QTest::newRow("effect 10 band 0") << 10 << 0 << hex("C5 67 35 31 31 30 09 0A 09 00 00 96 F0 0B 27 CB");
    QTest::newRow("output 15 band 12") << 15 << 12 << hex("C5 67 35 31 31 30 09 0F 09 0C 00 96 F0 0B 27 DC");
}

void TestCommandFrame::eqBandFrames()
{
    QFETCH(int, channel);
    QFETCH(int, band);
    QFETCH(QByteArray, frame);
    // Q 15.0, gain +12 dB, 20000 Hz in the band's own fields.
    if (channel < 9) {
        // Adding the band to eqQ0, eqGain0 and eqFreq0 relies on the bands' fields lying next to
        // each other in the record, one run for each kind of value.
        inputChannels[channel][IN::eqQ0 + band] = 150;
        inputChannels[channel][IN::eqGain0 + band] = 240;
        inputChannels[channel][IN::eqFreq0 + band] = 2855;
    } else if (channel < 11) {
        effectChannels[channel - 9][FX::eqQ0 + band] = 150;
        effectChannels[channel - 9][FX::eqGain0 + band] = 240;
        effectChannels[channel - 9][FX::eqFreq0 + band] = 2855;
    } else {
        outputChannels[channel - 11][OUT::eqQ0 + band] = 150;
        outputChannels[channel - 11][OUT::eqGain0 + band] = 240;
        outputChannels[channel - 11][OUT::eqFreq0 + band] = 2855;
    }
    QCOMPARE(makeFrame(3, channel, band).toHex(' '), frame.toHex(' '));
    QByteArray pattern = hex("6582");
    pattern.append(char(channel));
    pattern.append(char(0x09));
    // The band is not in the pattern, so the patterns for two bands of the same channel are equal.
    QCOMPARE(makeReplyPattern(channel, 3, band), pattern);
}

// A dump may put any value into the model; what a frame carries is the
// nearest value of the field's range, and the model keeps what it has.
void TestCommandFrame::valuesOutOfRangeAreBounded_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("channel");
    QTest::addColumn<int>("sub");
    QTest::addColumn<QList<int>>("fieldValues");   // field, value, field, value, ...
    QTest::addColumn<QByteArray>("frame");         // the bytes after the header

    // Mute has two values, and 5 is neither: it goes out as 0x7F, the on value. The EQ bypass in
    // the next row is two-valued as well, but its on value is 1.
    QTest::newRow("mute 5 is on") << 0 << 2 << -1 << QList<int>{IN::mute, 5} << hex("04 02 02 7F 83");
    QTest::newRow("bypass 127 is 1") << 4 << 15 << -1 << QList<int>{OUT::eqBypass, 127}
                                     << hex("04 0F 08 01 18");
    QTest::newRow("fader 255") << 2 << 0 << -1 << QList<int>{IN::fader, 255} << hex("04 00 01 FA FB");
    QTest::newRow("pan -5") << 18 << 3 << -1 << QList<int>{IN::pan, -5} << hex("04 03 0D 00 10");
    // 65535 is cut to 2855, so the frame has 0B 27. Sending the low 16 bits unbounded would have
    // given FF FF.
    QTest::newRow("hpf 65535") << 10 << 9 << -1 << QList<int>{FX::hpfFreq, 65535}
                               << hex("05 09 04 0B 27 3F");
    QTest::newRow("filter type 9") << 13 << 12 << -1 << QList<int>{OUT::hpfType, 9}
                                   << hex("04 0C 06 06 18");
    // Each of the four values is bounded by itself: 300 becomes 56 (38), 101 becomes 100 (64), 128
    // becomes 127 (7F) and -1 becomes 0. The checksum is taken over the bounded bytes: 0x127,
    // hence 27.
    QTest::newRow("compressor block")
        << 7 << 1 << -1
        << QList<int>{IN::compThreshold, 300, IN::compRatio, 101, IN::compAttack, 128,
                      IN::compRelease, -1}
        << hex("07 01 0B 38 64 7F 00 27");
    QTest::newRow("EQ band: Q, gain, frequency")
        << 3 << 0 << 0 << QList<int>{IN::eqQ0, 255, IN::eqGain0, 300, IN::eqFreq0, 65535}
        << hex("09 00 09 00 00 96 F0 0B 27 C1");
    // The lower end of Q is 3, not 0, so a stored 0 must go out as 03. The sum comes to exactly
    // 0xFF, the highest that fits without wrapping.
    QTest::newRow("Q 0 is 0.3") << 3 << 11 << 12 << QList<int>{OUT::eqQ12, 0, OUT::eqGain12, 120,
                                                               OUT::eqFreq12, 100}
                                << hex("09 0B 09 0C 00 03 78 00 64 FF");
    // The reverb program stops at 9, so 20 goes out as 09; 09 + F6 + 09 = 0x108 leaves 08.
    QTest::newRow("reverb program 20") << 32 << 9 << 0xF6 << QList<int>{FX::reverbProgram, 20}
                                       << hex("04 09 F6 09 08");
    QTest::newRow("mf 6") << 27 << 11 << -1 << QList<int>{OUT::mf, 6} << hex("04 0B 2F 05 3F");
}

void TestCommandFrame::valuesOutOfRangeAreBounded()
{
    QFETCH(int, type);
    QFETCH(int, channel);
    QFETCH(int, sub);
    QFETCH(QList<int>, fieldValues);
    QFETCH(QByteArray, frame);
    // The list is read in pairs; the condition i + 1 < size drops an odd last entry instead of
    // reading past the end.
    for (int i = 0; i + 1 < fieldValues.size(); i += 2)
        channelRecord(channel)[fieldValues[i]] = fieldValues[i + 1];
    // The header is cut off because the rows start at the length byte.
    QCOMPARE(makeFrame(type, channel, sub).mid(FrameHeaderSize).toHex(' '), frame.toHex(' '));
    // Bounding must happen on a copy. If makeFrame corrected the record itself, merely building a
    // frame would change what the model holds.
    for (int i = 0; i + 1 < fieldValues.size(); i += 2)
        QCOMPARE(channelRecord(channel)[fieldValues[i]], fieldValues[i + 1]);
}

void TestCommandFrame::systemCommands_data()
{
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("command");
    QTest::addColumn<int>("arg");
    QTest::addColumn<QByteArray>("frame");
    QTest::addColumn<QByteArray>("pattern");
    // The same command '0' as "hello", told apart by its argument: 00 here and 7F there. The reply
    // pattern leaves the argument out, so it is equal for both.
    QTest::newRow("bye") << 0 << int('0') << 0 << hex("C56735313130 02 30 00") << hex("65 82 30");
    QTest::newRow("store 1") << 0 << int('3') << 1 << hex("C56735313130 02 33 01") << hex("65 82 33");
    QTest::newRow("store 12") << 0 << int('3') << 12 << hex("C56735313130 02 33 0C") << hex("65 82 33");
    QTest::newRow("recall 7") << 0 << int('4') << 7 << hex("C56735313130 02 34 07") << hex("65 82 34");
    // An EQ reset's pattern ends with the channel, so resets of different channels have different
    // patterns, unlike the store and recall rows above.
    QTest::newRow("eq reset 0") << 0 << int('C') << 0 << hex("C56735313130 02 43 00") << hex("65 82 43 00");
    QTest::newRow("eq reset 15") << 0 << int('C') << 15 << hex("C56735313130 02 43 0F") << hex("65 82 43 0F");
    QTest::newRow("copy input 7 to 0") << 7 << int('A') << 0 << hex("C56735313130 04 41 07 00 48")
                                       << hex("65 82 41");
    // Between aux outputs the argument is an index counted from channel 11: index 2 becomes
    // channel 13 (0D), and 41 + 0C + 0D = 5A. From an input, as in the row above, the argument is
    // the target channel itself.
    QTest::newRow("copy aux 12 to aux index 2") << 12 << int('A') << 2
                                                << hex("C56735313130 04 41 0C 0D 5A") << hex("65 82 41");
    QTest::newRow("copy aux 11 to aux index 1") << 11 << int('A') << 1
                                                << hex("C56735313130 04 41 0B 0C 58") << hex("65 82 41");
}

void TestCommandFrame::systemCommands()
{
    QFETCH(int, current);
    QFETCH(int, command);
    QFETCH(int, arg);
    QFETCH(QByteArray, frame);
    QFETCH(QByteArray, pattern);
    // Only the copy rows depend on this, since the source channel is not among the arguments of
    // makeFrame.
    currentChannel = current;
    QCOMPARE(makeFrame(-1, command, arg).toHex(' '), frame.toHex(' '));
    QCOMPARE(makeReplyPattern(command, -1, arg).toHex(' '), pattern.toHex(' '));
}

void TestCommandFrame::bulkUpload()
{
    presetBuffer = QByteArray(PresetImageSize, '\0');
    // Steps of 7 make neighbouring bytes differ, so an image copied from the wrong start would not
    // compare equal.
    for (int i = 0; i < presetBuffer.size(); ++i)
        presetBuffer[i] = char(i * 7);
    const QByteArray frame = makeFrame(-1, 0xFF, -1);
    // Six header bytes, FF and 32, then the image: 942 - 8 = 934 bytes. The FF stands where other
    // frames have their length and does not count the image, and nothing follows the image, not
    // even a checksum.
    QCOMPARE(frame.size(), 942);
    QCOMPARE(frame.left(8), hex("C56735313130 FF 32"));
    QCOMPARE(frame.mid(8), presetBuffer);
    QCOMPARE(makeReplyPattern(0xFF, -1, -1), hex("65 82 FF"));

    // The image must have its exact size. One byte less or more, nothing, or a whole device dump
    // gives no frame; the size goes into the failure message because all four share one line.
    for (int size : {0, PresetImageSize - 1, PresetImageSize + 1, DeviceDumpSize}) {
        presetBuffer = QByteArray(size, '\x01');
        QVERIFY2(makeFrame(-1, 0xFF, -1).isEmpty(), qPrintable(QString::number(size)));
    }
}

void TestCommandFrame::nothingToSend_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("channel");
    QTest::addColumn<int>("sub");
    QTest::addColumn<int>("current");
    // Each row is type, channel, sub and currentChannel. The rows go through types without a
    // frame, channels that lack the value, subs just past the last one, and commands with a bad
    // argument. In the 'A' rows the last number is the source: {-1, 'A', 4, 11} would be channel
    // 11 + 4 = 15, the main output, which is no target for an aux copy.
    const int rows[][4] = {
        {12, 0, -1, 0}, {14, 0, -1, 0}, {31, 9, -1, 0}, {39, 9, -1, 0}, {5, 0, -1, 0},
        {43, 9, -1, 0}, {-2, 0, -1, 0}, {29, 8, -1, 0},
        {0, -1, -1, 0}, {0, 16, -1, 0}, {2, 255, -1, 0}, {7, 9, -1, 0}, {8, 10, -1, 0},
        {15, 8, -1, 0}, {19, 8, -1, 0}, {16, 6, -1, 0}, {16, 9, -1, 0}, {17, 10, -1, 0},
        {18, 9, -1, 0}, {18, 14, -1, 0}, {20, 11, -1, 0}, {21, 15, -1, 0}, {22, 15, -1, 0},
        {23, 9, -1, 0}, {23, 15, -1, 0}, {24, 0, 4, 0}, {24, 9, -1, 0}, {24, 11, 0, 0},
        {25, 0, 6, 0}, {25, 10, -1, 0}, {26, 0, 2, 0}, {26, 9, 0, 0}, {27, 15, -1, 0},
        {28, 9, -1, 0}, {41, 0, -1, 0},
        {3, 0, 4, 0}, {3, 9, 4, 0}, {3, 11, 13, 0}, {3, 15, 14, 0}, {3, 0, -1, 0}, {3, 16, 0, 0},
        {3, -1, 0, 0},
        {32, 8, 1, 0}, {32, 11, 1, 0}, {32, 9, 42, 0}, {33, 8, 3, 0}, {40, 9, 5, 0}, {40, 9, -1, 0},
        {40, 11, 0, 0}, {42, 8, -1, 0},
        {-1, 'B', 0, 0}, {-1, '3', 0, 0}, {-1, '3', 13, 0}, {-1, '4', -1, 0},
        {-1, 'C', 16, 0}, {-1, 'C', -1, 0},
        {-1, 'A', 3, 8}, {-1, 'A', 3, 15}, {-1, 'A', 3, -1}, {-1, 'A', 8, 0}, {-1, 'A', -1, 0},
        {-1, 'A', 4, 11}, {-1, 'A', -1, 12},
    };
    for (const auto &r : rows)
        QTest::addRow("type %d ch %d sub %d cur %d", r[0], r[1], r[2], r[3]) << r[0] << r[1] << r[2] << r[3];
}

void TestCommandFrame::nothingToSend()
{
    QFETCH(int, type);
    QFETCH(int, channel);
    QFETCH(int, sub);
    QFETCH(int, current);
    currentChannel = current;
    QVERIFY(makeFrame(type, channel, sub).isEmpty());
}

void TestCommandFrame::effectParamErrorIsLogged()
{
    // 0x32 plus 0, 5, 14, 20 or 32 gives the codes of the five engine switches, which are sent
    // with type 40 and not as a parameter. The others lie outside the numbering: 41 follows the
    // last parameter, 40, and 245 and 248 stand on either side of the program codes 246 and 247.
    for (int p : {0, 5, 14, 20, 32, 41, 43, 245, 248, -1}) {
        // One call covers one message, so it is repeated for each value.
        QTest::ignoreMessage(QtDebugMsg, "effect mode request error！！");
        QVERIFY(makeFrame(32, 9, p).isEmpty());
        QVERIFY(makeReplyPattern(9, 32, p).isEmpty());  // asking for the pattern logs nothing
    }
}

void TestCommandFrame::engineSwitchIsLogged()
{
    effectChannels[0].params[EffectParamBlock::revOn] = 1;
    // The log line is compared whole: 09 + 46 + 01 = 50 ends it, in lower case as toHex writes it.
    QTest::ignoreMessage(QtDebugMsg, "ON OFF c567353131300409460150");
    QCOMPARE(makeFrame(40, 9, 3), hex("C567353131300409460150"));
}

void TestCommandFrame::queueKeyBytes()
{
    // Bytes 6-8 (length, channel, code) tell frames apart in the link's queue;
    // rows sharing a code on an input differ only in the value.
    inputChannels[2][IN::pan] = 100;
    // Two different values on one channel: pan goes out as 04 02 0D 64 73 and the high shelf as 04
    // 02 0D 7F 8E, alike up to the value.
    inputChannels[2][IN::highShelf] = 127;
    const QByteArray pan = makeFrame(18, 2, -1);
    const QByteArray shelf = makeFrame(20, 2, -1);
    QCOMPARE(pan.mid(6, 3), shelf.mid(6, 3));
    QVERIFY(pan != shelf);
    // The reply patterns are equal as well, so a reply cannot tell which of the two was sent.
    QCOMPARE(makeReplyPattern(2, 18, -1), makeReplyPattern(2, 20, -1));
}

// For every frame the program builds, from a model other than the one the
// dump shows: the dump with the frame applied reads back into a model that
// builds the same frame, and the dump's own values sent again restore it
// byte for byte, so the frame touched nothing but its values. A frame whose
// code is shared or whose values the dump does not hold leaves it as it is.
void TestCommandFrame::frameLandsWhereBuilderReadsIt()
{
    // A fixed seed makes the run repeatable: a failure comes back with the same frame and the same
    // offset.
    QRandomGenerator rng(0x05751218);
    fillRandom(rng);
    // The state that d0 was made from; it is put back in each pass, so that the model and d0 agree
    // again before the undo frame is built.
    const ModelState shown = ModelState::current();
    const QByteArray d0 = serialiseDeviceDump();

    // The two program codes lie far outside the -1 to 42 run, which itself goes past both ends of
    // the parameter numbers so that refused subs are tried too.
    QVector<int> subs{ReverbProgramCode, ModProgramCode};
    for (int sub = -1; sub <= 42; ++sub)
        subs.append(sub);
    int kept = 0;
    int leftAsIs = 0;
    for (int type = 0; type <= ParamType::EffectRecall; ++type) {
        for (int channel = 0; channel < ChannelCount; ++channel) {
            for (int sub : subs) {
                // This has to come before loggedFrame, which for a refused engine switch would
                // wait for a log line that never comes and fail the test.
                if (replyCode(type, channel, sub) < 0)
                    continue;  // nothing is sent; asking for it this way logs nothing
                // New values for each frame, so that it nearly always changes the dump; with the
                // values of d0 in the model, applying it would prove nothing.
                fillRandom(rng);
                const QByteArray f = loggedFrame(type, channel, sub);
                if (f.isEmpty())
                    continue;
                // f is already built, so the model can go back now. From here on loggedFrame
                // builds the frame with d0's own values.
                shown.restore();
                const QByteArray d1 = applyFrameToDump(d0, f);
                const QString where = QStringLiteral("type %1 channel %2 sub %3, frame %4: ")
                                          .arg(type).arg(channel).arg(sub)
                                          .arg(QString::fromLatin1(f.toHex(' ')));
                // Uses the channel byte and code from the frame, not the loop's channel: a foot
                // switch frame names channel 9 whichever channel asked for it.
                if (sharedCode(quint8(f[7]), quint8(f[8])) || notInDump(type, channel, sub)) {
                    QVERIFY2(d1 == d0, qPrintable(where + firstDifference(d1, d0)));
                    ++leftAsIs;
                    continue;
                }
                // Applies the old values on top of d1. Had f changed a byte outside its own value,
                // this frame would not put it back and the comparison with d0 would fail.
                const QByteArray undo = applyFrameToDump(d1, loggedFrame(type, channel, sub));
                QVERIFY2(undo == d0, qPrintable(where + firstDifference(undo, d0)));
                // Overwrites the model with what the changed dump holds, so the next comparison
                // tests whether the parser reads the value from the place where applyFrameToDump
                // wrote it.
                parseDeviceDump(d1);
                QVERIFY2(loggedFrame(type, channel, sub) == f, qPrintable(where));
                // Every copy of a value the dump holds twice holds the new value.
                const QByteArray again = serialiseDeviceDump();
                // Writing the parsed model out again fills each copy from one value, so a copy
                // that applyFrameToDump had missed would differ here.
                QVERIFY2(again == d1, qPrintable(where + firstDifference(again, d1)));
                ++kept;
            }
        }
    }
    // Guards against a loop that skipped everything, for instance because replyCode refused each
    // request; both branches must have run.
    QVERIFY(kept > 0 && leftAsIs > 0);
}

void TestCommandFrame::frameBytesInDump_data()
{
    // The lists at and bytes belong together by index: bytes[i] is expected at offset at[i], and
    // may be longer than one byte.
    QTest::addColumn<QByteArray>("frame");
    QTest::addColumn<QList<int>>("at");
    QTest::addColumn<QByteArrayList>("bytes");

    // The offset 14 is written out as a number, which ties the layout to a fixed place. The other
    // rows mostly ask deviceDumpOffsets, and a shift of the whole table would go unnoticed there.
    QTest::newRow("fader of input 1 in byte 14")
        << hex("C5 67 35 31 31 30 04 00 01 BE BF") << QList<int>{14} << QByteArrayList{hex("BE")};
    OutputChannelData &aux3 = outputChannels[2];
    // Channel 0D is 13, hence output record 2. The 00 in front of Q is part of the frame only: the
    // dump is expected to change in the Q byte, the gain byte and the two frequency bytes.
    QTest::newRow("EQ band 7 of AUX3/4: Q, gain, frequency big-endian")
        << hex("C5 67 35 31 31 30 09 0D 09 07 00 1E 96 0A 5B 36")
        << QList<int>{dumpOffset(&aux3[OUT::eqQ0 + 7]), dumpOffset(&aux3[OUT::eqGain0 + 7]),
                      dumpOffset(&aux3[OUT::eqFreq0 + 7])}
        << QByteArrayList{hex("1E"), hex("96"), hex("0A 5B")};
    QTest::newRow("foot switch in the last byte")
        << hex("C5 67 35 31 31 30 04 09 5C 03 68") << QList<int>{DeviceDumpSize - 1}
        << QByteArrayList{hex("03")};
    InputChannelData &in4 = inputChannels[3];
    // One frame sets four values that are looked up one by one, so the row does not assume that
    // they lie side by side in the dump.
    QTest::newRow("compressor block of input 4")
        << hex("C5 67 35 31 31 30 07 03 0B 20 40 10 60 DE")
        << QList<int>{dumpOffset(&in4[IN::compThreshold]), dumpOffset(&in4[IN::compRatio]),
                      dumpOffset(&in4[IN::compAttack]), dumpOffset(&in4[IN::compRelease])}
        << QByteArrayList{hex("20"), hex("40"), hex("10"), hex("60")};
    QTest::newRow("HPF of effect return 2 big-endian")
        << hex("C5 67 35 31 31 30 05 0A 04 01 A5 B4")
        << QList<int>{dumpOffset(&effectChannels[1][FX::hpfFreq])} << QByteArrayList{hex("01 A5")};
    // 0x0C and 0x0D are shared on some inputs only.
    QTest::newRow("0x0C on input 7 is its low shelf")
        << hex("C5 67 35 31 31 30 04 06 0C 7F 91")
        << QList<int>{dumpOffset(&inputChannels[6][IN::lowShelf])} << QByteArrayList{hex("7F")};
    QTest::newRow("0x0D on effect return 2 is its high shelf")
        << hex("C5 67 35 31 31 30 04 0A 0D 7F 96")
        << QList<int>{dumpOffset(&effectChannels[1][FX::highShelf])} << QByteArrayList{hex("7F")};
    QTest::newRow("main output's right delay")
        << hex("C5 67 35 31 31 30 04 0F 22 33 64")
        << QList<int>{dumpOffset(&outputChannels[4][OUT::delayR])} << QByteArrayList{hex("33")};
    QTest::newRow("reverb program of effect return 1")
        << hex("C5 67 35 31 31 30 04 09 F6 07 06")
        << QList<int>{dumpOffset(&effectChannels[0][FX::reverbProgram])} << QByteArrayList{hex("07")};
    QTest::newRow("wah filter of effect return 1")
        << hex("C5 67 35 31 31 30 04 09 33 40 7C")
        << QList<int>{dumpOffset(&effectChannels[0].params[EffectParamBlock::wahFilter])}
        << QByteArrayList{hex("40")};
}

void TestCommandFrame::frameBytesInDump()
{
    QFETCH(QByteArray, frame);
    QFETCH(QList<int>, at);
    QFETCH(QByteArrayList, bytes);
    // 0xEE occurs in none of the expected bytes, so a value that was not written cannot look as if
    // it had been.
    const QByteArray before(DeviceDumpSize, char(0xEE));
    QByteArray expected = before;
    for (int i = 0; i < at.size(); ++i) {
        // An offset of -1 means that the dump does not hold the value, and replace() must not be
        // called with it.
        QVERIFY(at[i] >= 0);
        expected.replace(at[i], bytes[i].size(), bytes[i]);
    }
    const QByteArray after = applyFrameToDump(before, frame);
    // Compares the whole dump, so a byte written anywhere but at the listed offsets fails the row
    // too.
    QVERIFY2(after == expected, qPrintable(firstDifference(after, expected)));
}

void TestCommandFrame::framesLeavingDumpAsIs_data()
{
    QTest::addColumn<QByteArray>("frame");
    QTest::addColumn<int>("dumpSize");

    const int size = DeviceDumpSize;
    // The right checksum would be BF; apart from that byte, this is the fader frame that does land
    // in frameBytesInDump.
    QTest::newRow("wrong checksum") << hex("C5 67 35 31 31 30 04 00 01 BE C0") << size;
    QTest::newRow("length byte one more") << hex("C5 67 35 31 31 30 05 00 01 BE BF") << size;
    QTest::newRow("length byte one less") << hex("C5 67 35 31 31 30 03 00 01 BE BF") << size;
    QTest::newRow("cut short before the checksum") << hex("C5 67 35 31 31 30 04 00 01 BE") << size;
    // The length byte still promises nine bytes, so reading the missing ones would run past the
    // end of the frame.
    QTest::newRow("EQ band cut short") << hex("C5 67 35 31 31 30 09 0D 09 07 00 1E 96 0A") << size;
    QTest::newRow("header wrong") << hex("C5 67 35 31 31 31 04 00 01 BE BF") << size;
    // Length and checksum are both right here (00 + 01 + BE + 00 = BF), so the frame can be
    // refused only because a fader takes one value byte. The next two rows are built in the same
    // way, with valid checksums.
    QTest::newRow("fader with two value bytes") << hex("C5 67 35 31 31 30 05 00 01 BE 00 BF") << size;
    QTest::newRow("fader with no value") << hex("C5 67 35 31 31 30 03 00 01 01") << size;
    QTest::newRow("channel 16") << hex("C5 67 35 31 31 30 04 10 01 BE CF") << size;
    QTest::newRow("dump request") << hex("C5 67 35 31 31 30 02 31 FF") << size;
    QTest::newRow("recall memory 7") << hex("C5 67 35 31 31 30 02 34 07") << size;
    QTest::newRow("EQ reset") << hex("C5 67 35 31 31 30 02 43 00") << size;
    QTest::newRow("copy input 1 to 4") << hex("C5 67 35 31 31 30 04 41 01 04 46") << size;
    QTest::newRow("bulk upload")
        << hex("C5 67 35 31 31 30 FF 32") + patternDump(PresetImageSize) << size;
    // A well-formed frame, 02 + 0D + 64 = 73, but on an input the code fits two values with places
    // of their own, so neither may be written.
    QTest::newRow("0x0D pan or high shelf") << hex("C5 67 35 31 31 30 04 02 0D 64 73") << size;
    QTest::newRow("0x0C delay or low shelf") << hex("C5 67 35 31 31 30 04 05 0C 32 43") << size;
    QTest::newRow("0x10 input switch or left assignment")
        << hex("C5 67 35 31 31 30 04 08 10 7F 97") << size;
    QTest::newRow("0x1A main send or fifth send point")
        << hex("C5 67 35 31 31 30 04 0A 1A C8 EC") << size;
    QTest::newRow("record device") << hex("C5 67 35 31 31 30 04 08 24 01 2D") << size;
    QTest::newRow("play device") << hex("C5 67 35 31 31 30 04 08 25 02 2F") << size;
    QTest::newRow("effect store") << hex("C5 67 35 31 31 30 04 09 2B 05 39") << size;
    QTest::newRow("effect recall") << hex("C5 67 35 31 31 30 04 0A 2A 03 37") << size;
    // The foot switch is accepted with channel byte 9 alone; the checksum is right for channel 0A,
    // so the channel is the reason for the refusal.
    QTest::newRow("foot switch code off channel 9") << hex("C5 67 35 31 31 30 04 0A 5C 03 69") << size;
    QTest::newRow("phantom power of input 7") << hex("C5 67 35 31 31 30 04 06 1F 7F A4") << size;
    QTest::newRow("sixth send point of input 1") << hex("C5 67 35 31 31 30 04 00 1B 7F 9A") << size;
    // Inputs have bands 0 to 3. An unchecked band 4 would be added to the first band's position
    // and hit another value's byte.
    QTest::newRow("input EQ band 4")
        << hex("C5 67 35 31 31 30 09 00 09 04 00 03 78 02 26 B0") << size;
    QTest::newRow("output EQ band 13")
        << hex("C5 67 35 31 31 30 09 0F 09 0D 00 03 78 02 26 C8") << size;
    // The same valid frame in three rows, so that the size of the dump is the one thing that can
    // stop it.
    const QByteArray fader = hex("C5 67 35 31 31 30 04 00 01 BE BF");
    QTest::newRow("dump one byte short") << fader << size - 1;
    QTest::newRow("dump one byte long") << fader << size + 1;
    QTest::newRow("no dump") << fader << 0;
}

void TestCommandFrame::framesLeavingDumpAsIs()
{
    QFETCH(QByteArray, frame);
    QFETCH(int, dumpSize);
    // Size 0 gives an empty dump, which must come back empty and not grow to hold the value.
    const QByteArray dump = patternDump(dumpSize);
    const QByteArray after = applyFrameToDump(dump, frame);
    QVERIFY2(after == dump, qPrintable(firstDifference(after, dump)));
}

// A QCoreApplication is enough because no widget is created, so the test needs no display. The moc
// file is included after it because the class with Q_OBJECT is defined in this source file and not
// in a header.
QTEST_GUILESS_MAIN(TestCommandFrame)
#include "tst_commandframe.moc"
