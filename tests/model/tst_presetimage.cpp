/*
 * Checks how the mixer model is turned into a 934-byte preset image or a 968-byte device dump and
 * read back, which stored values count as in range, and how saved values are bounded. The tests
 * work on the global record tables, currentUserPreset and footSwitch, so init() zeroes that state
 * before each test function and data row. A typical test fills the model, takes a Snapshot, calls
 * the codec and compares bytes or fields. The codec writes debug lines, so a test either announces
 * them with ignoreMessage, captures them or silences them with QuietDebug. Channel numbers run
 * over three tables: 0-8 are inputs, 9-10 effect returns and 11-15 outputs, so channel 13 is
 * outputChannels[2].
 */
#include "commandframe.h"
#include "mixermodel.h"
#include "presetimage.h"

#include <QRandomGenerator>
#include <QtTest>
#include <cstring>

namespace {

using IN = InputChannelData;
using FX = EffectChannelData;
using OUT = OutputChannelData;

// A copy of every record and model value, to compare model states.
struct Snapshot {
    // The arrays have the shape of the global tables, because take() copies each table whole with
    // the size of the global. A table that outgrew its array here would be written past the end.
    InputChannelData in[InputRecordCount];
    EffectChannelData fx[EffectRecordCount];
    OutputChannelData out[OutputRecordCount];
    int userPreset;
    int foot;

    static Snapshot take()
    {
        Snapshot s;
        std::memcpy(s.in, inputChannels, sizeof inputChannels);
        std::memcpy(s.fx, effectChannels, sizeof effectChannels);
        std::memcpy(s.out, outputChannels, sizeof outputChannels);
        s.userPreset = currentUserPreset;
        s.foot = footSwitch;
        return s;
    }
    void restore() const
    {
        std::memcpy(inputChannels, in, sizeof inputChannels);
        std::memcpy(effectChannels, fx, sizeof effectChannels);
        std::memcpy(outputChannels, out, sizeof outputChannels);
        currentUserPreset = userPreset;
        footSwitch = foot;
    }
    // Compares raw bytes, so fields that no image carries take part too. That is how the tests
    // notice a refused input or a failed copy that touched some unrelated field.
    bool operator==(const Snapshot &o) const { return std::memcmp(this, &o, sizeof *this) == 0; }
};

void clearModel()
{
    std::memset(inputChannels, 0, sizeof inputChannels);
    std::memset(effectChannels, 0, sizeof effectChannels);
    std::memset(outputChannels, 0, sizeof outputChannels);
    currentUserPreset = footSwitch = 0;
}

// Every record field set from field() and every effect parameter byte from
// byte(), record by record in table order.
template <typename Field, typename Byte>
void fillRecords(Field field, Byte byte)
{
    // The order inputs, effect returns, outputs, and fields before parameter bytes within an
    // effect return, fixes which generated value lands where. The same seed therefore rebuilds the
    // same model.
    for (IN &r : inputChannels)
        for (qint32 &f : r.field)
            f = field();
    for (FX &r : effectChannels) {
        for (qint32 &f : r.field)
            f = field();
        for (quint8 &b : r.params.bytes)
            b = byte();
    }
    for (OUT &r : outputChannels)
        for (qint32 &f : r.field)
            f = field();
}

// Every field and byte of the model set to a value of its own (within a byte,
// frequency indices within 16 bits).
void fillDistinct(int seed)
{
    // Each draw lies in 0 to 250 and so survives a trip through one image byte. Seed 1 gives 48,
    // then 30, then 117.
    int n = seed;
    auto next = [&n] { n = (n * 37 + 11) % 251; return n; };
    // Both callables draw from the same n, captured by reference, so parameter bytes continue the
    // sequence of the fields instead of restarting it, and so do the two settings at the end.
    fillRecords(next, [&next] { return quint8(next()); });
    // Frequency indices use both bytes.
    for (IN &r : inputChannels)
        for (int f : {IN::hpfFreq, IN::lpfFreq, IN::eqFreq0, IN::eqFreq1, IN::eqFreq2, IN::eqFreq3})
            r[f] += 0x100 * (f % 11 + 1);
    // The added high byte runs from 1 to 11 and the low byte stays at 250 or less, so nothing
    // carries over and the largest index is 0xBFA. A non-zero high byte makes a swapped or dropped
    // byte show up.
    for (FX &r : effectChannels)
        for (int f : {FX::hpfFreq, FX::lpfFreq, FX::eqFreq0, FX::eqFreq1, FX::eqFreq2, FX::eqFreq3})
            r[f] += 0x100 * (f % 11 + 1);
    for (OUT &r : outputChannels) {
        // High-pass and low-pass get different high bytes, 3 and 10, so an exchange of the two
        // slots is visible as well.
        r[OUT::hpfFreq] += 0x300;
        r[OUT::lpfFreq] += 0xA00;
        // Stops at 13 bands, the number an image carries for an output, although the record has 15
        // slots for each EQ value.
        for (int b = 0; b < 13; ++b)
            r[OUT::eqFreq0 + b] += 0x100 * (b % 11 + 1);
    }
    currentUserPreset = next();
    footSwitch = next();
}

// Fields that an image carries (dump: plus mute, PFL and the two settings).
bool carried(int table, int record, int f, bool dump)
{
    // Fields 0 and 1 are mute and PFL in all three tables. This test has to come first, since the
    // input rule further down excludes both by name.
    if (dump && (f == 0 || f == 1))
        return true;
    // An input gain exists for records 0-7 and phantom power for records 0-5, which fills image
    // bytes 0-7 and 8-13. The same fields of later input records are expected to keep their old
    // value.
    if (table == 0) {
        if (f == IN::inputGain)
            return record < 8;
        if (f == IN::phantom48V)
            return record < 6;
        // The EQ fields form groups of five slots, one group for each kind of value, and the image
        // holds four bands. eqGain4 has offset 4 and eqFreq4 offset 14; both leave remainder 4 and
        // are not carried.
        if (f >= IN::eqGain0 && f <= IN::eqFreq4)
            return (f - IN::eqGain0) % 5 != 4;
        return f >= IN::fader && f <= IN::assignR && f != IN::mute && f != IN::pfl
               && !(f >= IN::spare27 && f <= IN::reserved34) && f != IN::spare41
               && f != IN::auxPrePost4 && f != IN::auxPrePost5 && f != IN::spare55 && f != IN::spare56;
    }
    if (table == 1) {
        if (f >= FX::eqGain0 && f <= FX::eqFreq4)
            return (f - FX::eqGain0) % 5 != 4;
        // From carried0 to the end of the record each field counts as carried, so a field appended
        // to the effect record is expected in the image unless this rule changes too.
        return (f >= FX::fader && f <= FX::auxSend3) || (f >= FX::auxPrePost0 && f <= FX::auxPrePost3)
               || f == FX::mainSend || f >= FX::carried0;
    }
    // Groups of 15 slots with 13 carried bands: offsets 13 and 14 of a group, such as eqGain13,
    // are left out.
    if (f >= OUT::eqGain0 && f <= OUT::eqFreq14)
        return (f - OUT::eqGain0) % 15 < 13;
    // Record 4 is the main output and records 0-3 are the AUX outputs. Pan and the right delay
    // exist in the image for main alone, the shift and the L/R assignments for the AUX outputs
    // alone.
    if (f == OUT::pan || f == OUT::delayR)
        return record == 4;
    if (f == OUT::mf || f == OUT::assignL || f == OUT::assignR)
        return record < 4;
    return f >= OUT::fader;
}

// Every field set to a value of any kind: the full 32-bit range, a byte, 16
// bits or a few around zero, as a device dump or a page could leave them.
void fillRandom(QRandomGenerator &rng)
{
    // Mixing four ranges makes both wildly large numbers and values next to a lower limit
    // frequent. The last case yields -2 to 2, which covers negative values, off and on.
    const auto value = [&rng]() -> qint32 {
        switch (rng.bounded(4)) {
        case 0: return qint32(rng.generate());
        case 1: return rng.bounded(256);
        case 2: return rng.bounded(65536);
        default: return rng.bounded(-2, 3);
        }
    };
    fillRecords(value, [&rng] { return quint8(rng.bounded(256)); });
}

// A model value by record kind: 0 input, 1 effect return, 2 output field,
// 3 effect parameter byte of an effect return.
constexpr int In = 0, Fx = 1, Out = 2, Ep = 3;

// For Ep the field is an index into the parameter block and the value is cut to 8 bits, while the
// other three kinds store the full 32-bit value.
void setModelValue(int table, int record, int field, qint32 value)
{
    switch (table) {
    case In: inputChannels[record][field] = value; break;
    case Fx: effectChannels[record][field] = value; break;
    case Out: outputChannels[record][field] = value; break;
    case Ep: effectChannels[record].params[field] = quint8(value); break;
    }
}

// Debug lines dropped while it lives (the codec logs every L/R byte).
class QuietDebug
{
public:
    // Installing a handler returns the one it replaces, here that of Qt Test, and the destructor
    // puts it back. While an object lives, Qt Test sees no message, so an ignoreMessage
    // expectation cannot be met. Give the object a name, or it dies at the end of its own
    // statement.
    QuietDebug() : previous(qInstallMessageHandler(drop)) {}
    ~QuietDebug() { qInstallMessageHandler(previous); }

private:
    // Ignores the message type, so warnings are dropped along with debug lines.
    static void drop(QtMsgType, const QMessageLogContext &, const QString &) {}
    QtMessageHandler previous;
};

// Two bytes of the parameter block have no place in the image, so a load has to leave them as they
// were.
bool carriedEffectByte(int b)
{
    return b != EffectParamBlock::spare213 && b != EffectParamBlock::spare235;
}

// fromHex skips characters that are not hex digits, so the expected bytes can be written with
// spaces between them.
QByteArray hex(const char *text)
{
    return QByteArray::fromHex(text);
}

// Debug lines written while a capture is installed.
QStringList capturedLines;
// A message handler is a plain function without a context pointer, which is why the lines go into
// a variable at namespace scope. The test has to clear it before each capture.
void captureLine(QtMsgType, const QMessageLogContext &, const QString &line)
{
    capturedLines.append(line);
}

} // namespace

// Qt Test runs the private slots in the order of their declaration. A slot whose name ends in
// _data builds the rows, and the slot with the same name without that ending runs once for each
// row.
class TestPresetImage : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void startValues();
    void startValueImage();
    void imageOffsets();
    void roundTrip_data();
    void roundTrip();
    void presetKeepsMutePfl();
    void dumpLayout();
    void mainSendPair();
    void pairDebugLines_data();
    void pairDebugLines();
    void wrongLength_data();
    void wrongLength();
    void fieldsOutOfRange_data();
    void fieldsOutOfRange();
    void randomFilesRefused();
    void savedValues_data();
    void savedValues();
    void savedBytesAreWhatFramesSend_data();
    void savedBytesAreWhatFramesSend();
    void savedImagesLoadBack_data();
    void savedImagesLoadBack();
    void geqDefaultsResetsBands();
    void channelCopy_data();
    void channelCopy();
};

void TestPresetImage::init()
{
    clearModel();
}

void TestPresetImage::startValues()
{
    // Set before the start values are applied and expected to be still 255 afterwards:
    // setModelStartValues() must leave the effect parameter bytes alone. Effect 1 keeps the 0 from
    // init() for the same reason.
    effectChannels[0].params[EffectParamBlock::wahType] = 255;
    setModelStartValues();
    QCOMPARE(versionText, QString("1.6"));
    QCOMPARE(dateText, QString("2021.06.01"));
    for (const IN &r : inputChannels) {
        QCOMPARE(r[IN::mute], 127);
        QCOMPARE(r[IN::pfl], 127);
        QCOMPARE(r[IN::fader], 0);
        QCOMPARE(r[IN::pan], 100);
        QCOMPARE(r[IN::lowShelf], 127);
        QCOMPARE(r[IN::highShelf], 127);
        // Band 4 has no start value, so it still holds the zero from init(). Bands 13 and 14 of
        // the outputs are checked the same way below.
        QCOMPARE(r[IN::eqGain4], 0);
        QCOMPARE(r[IN::eqQ4], 0);
        QCOMPARE(r[IN::eqFreq3], 1550);
    }
    for (const FX &r : effectChannels) {
        QCOMPARE(r[FX::mute], 127);
        QCOMPARE(r[FX::hpfFreq], 20);
        QCOMPARE(r[FX::lpfFreq], 2855);
        QCOMPARE(r[FX::eqFreq1], 550);
        QCOMPARE(r[FX::lowShelf], 127);
        QCOMPARE(r[FX::mainSend], 0);
        QCOMPARE(r[FX::spare38], 1);
        QCOMPARE(r[FX::spare42], 1);
        QCOMPARE(r[FX::carried0], 0);
    }
    QCOMPARE(effectChannels[0].params[EffectParamBlock::wahType], quint8(255));
    QCOMPARE(effectChannels[1].params[EffectParamBlock::wahType], quint8(0));
    for (const OUT &r : outputChannels) {
        QCOMPARE(r[OUT::mute], 127);
        QCOMPARE(r[OUT::pfl], 127);
        QCOMPARE(r[OUT::pan], 100);
        QCOMPARE(r[OUT::lpfType], 1);
        QCOMPARE(r[OUT::eqGain12], 120);
        QCOMPARE(r[OUT::eqQ12], 3);
        QCOMPARE(r[OUT::eqFreq12], 1730);
        QCOMPARE(r[OUT::eqGain13], 0);
        QCOMPARE(r[OUT::eqFreq14], 0);
    }
    QCOMPARE(outputChannels[2][OUT::eqFreq7], 730);
}

void TestPresetImage::startValueImage()
{
    setModelStartValues();
    const QByteArray image = serialiseModel();
    QCOMPARE(image.size(), 934);
    // Two-byte values are stored high byte first. After the fader byte 00 come 00 14 = 20 for the
    // high-pass and 0B 27 = 2855 for the low-pass; later 02 26 = 550 is the frequency of EQ band
    // 1.
    QCOMPARE(image.mid(14, 32).toHex(' '),
             hex("00 00 14 0B 27 01 01 00 78 78 78 78 03 03 03 03 00 32 02 26 04 1A 06 0E 7F 7F "
                 "00 00 00 00 00 00").toHex(' '));
    QCOMPARE(image.mid(14 + 8 * 32, 32), image.mid(14, 32));  // input 8 block
    // An effect return block has 26 bytes laid out like the first 26 of an input block. The last
    // six input bytes, four for the compressor, its switch and the delay, have no counterpart.
    QCOMPARE(image.mid(302, 26), image.mid(14, 26));           // effect returns start alike
    QCOMPARE(image.mid(695, 9), QByteArray(9, '\x64'));        // pans centred
    QCOMPARE(image.mid(626 + 60, 1), hex("64"));               // main pan
    // Serialising twice must give the same bytes, so writing an image may not change what the
    // model would write next.
    QCOMPARE(image, serialiseModel());                        // stable
}

void TestPresetImage::imageOffsets()
{
    // Single fields land at the offsets of the image table.
    inputChannels[7][IN::inputGain] = 0x81;
    // Each value is placed in the last record that has the field, or at a spot where a wrong
    // stride would show. Phantom of input 5 belongs at 8 + 5 = 13, directly before the input
    // blocks.
    inputChannels[5][IN::phantom48V] = 0x7F;
    inputChannels[1][IN::delay] = 0x55;
    // 0x1234 is 4660, above the top index 2855, and is expected unchanged: serialiseModel() writes
    // what the model holds, whereas serialiseBoundedModel() brings values into range. The two
    // different bytes also show which one comes first.
    inputChannels[2][IN::eqFreq3] = 0x1234;
    effectChannels[1][FX::highShelf] = 0x66;
    outputChannels[0][OUT::mf] = 0x05;
    outputChannels[3][OUT::hpfFreq] = 2855;
    // The main block starts at 354 + 4 * 68 = 626 and is one byte longer than an AUX block. The
    // right delay is that extra byte at 694, so the pans begin at 695.
    outputChannels[4][OUT::delayR] = 0x44;
    inputChannels[8][IN::fx2Send] = 0xFA;
    // AUX sends are grouped by send, with 11 channels in each group. Send 3 of effect 1, which is
    // channel 10, is at 722 + 3 * 11 + 10 = 765.
    effectChannels[1][FX::auxSend3] = 0x99;
    effectChannels[0][FX::auxPrePost2] = 0x7F;
    // Assignments are L/R pairs in channel order. Output 3 is channel 14, so its right byte is at
    // 810 + 2 * 14 + 1 = 839, the last byte before the effect blocks.
    outputChannels[3][OUT::assignR] = 0x7F;
    // The effect blocks have 47 bytes each, from 840 and from 887. Programs such as modProgram
    // live in the record's fields but are stored among the parameter bytes, here at 887 + 5.
    effectChannels[1].params[EffectParamBlock::userPreset] = 20;
    effectChannels[1][FX::modProgram] = 7;
    effectChannels[1].params[EffectParamBlock::distOn] = 1;
    effectChannels[1].params[EffectParamBlock::carried222] = 0xEE;
    effectChannels[1].params[EffectParamBlock::pitchOn] = 0xDD;
    effectChannels[1].params[EffectParamBlock::modTremShape] = 0xCC;

    const QByteArray image = serialiseModel();
    // Converts to unsigned, because a plain char may be signed and 0x81 would then read as -127.
    const auto at = [&image](int offset) { return quint8(image.at(offset)); };
    QCOMPARE(at(7), 0x81);
    QCOMPARE(at(13), 0x7F);
    QCOMPARE(at(14 + 32 + 31), 0x55);
    QCOMPARE(at(14 + 2 * 32 + 22), 0x12);
    QCOMPARE(at(14 + 2 * 32 + 23), 0x34);
    QCOMPARE(at(302 + 26 + 25), 0x66);
    QCOMPARE(at(354 + 67), 0x05);
    QCOMPARE(at(354 + 3 * 68 + 1), 0x0B);
    QCOMPARE(at(354 + 3 * 68 + 2), 0x27);
    QCOMPARE(at(626 + 68), 0x44);
    QCOMPARE(at(721), 0xFA);
    QCOMPARE(at(765), 0x99);
    QCOMPARE(at(788 + 9), 0x7F);
    QCOMPARE(at(810 + 2 * 14 + 1), 0x7F);
    QCOMPARE(at(887), 20);
    QCOMPARE(at(887 + 5), 7);
    QCOMPARE(at(887 + 11), 1);
    QCOMPARE(at(887 + 19), 0xEE);
    QCOMPARE(at(887 + 20), 0xDD);
    QCOMPARE(at(933), 0xCC);
}

void TestPresetImage::roundTrip_data()
{
    QTest::addColumn<bool>("dump");
    QTest::newRow("preset image") << false;
    QTest::newRow("device dump") << true;
}

void TestPresetImage::roundTrip()
{
    // Each carried field goes from the model into the bytes and back; every
    // other field keeps its value.
    QFETCH(bool, dump);
    fillDistinct(1);
    for (FX &r : effectChannels)  // an image carries one byte for both main-bus bytes
        r[FX::mainSend] &= 0xFF;
    QByteArray bytes = serialiseModel();
    if (dump) {
        // A dump is the image cut at 840 with 16 mutes and 16 PFL values inserted, then the effect
        // blocks and the two settings: 840 + 32 + 94 + 2 = 968. Building it by hand checks the
        // serialiser against an independent layout.
        QByteArray d = bytes.left(840);
        for (int f : {0, 1}) {
            for (const IN &r : inputChannels) d.append(char(r[f]));
            for (const FX &r : effectChannels) d.append(char(r[f]));
            for (const OUT &r : outputChannels) d.append(char(r[f]));
        }
        d.append(bytes.mid(840));
        d.append(char(currentUserPreset));
        d.append(char(footSwitch));
        bytes = d;
        QCOMPARE(bytes.size(), 968);
        QCOMPARE(serialiseDeviceDump(), bytes);
    }
    const Snapshot written = Snapshot::take();
    // A second seed changes the model before the load, so each field shows afterwards whether it
    // came from the bytes or was left alone. Without it, a parser that did nothing would pass.
    fillDistinct(2);
    const Snapshot other = Snapshot::take();
    if (dump) {
        parseDeviceDump(bytes);
    } else {
        // Loading a preset logs the L/R bytes while reading a dump logs none, so the message is
        // expected on this branch alone. An announced message that never appears fails the test.
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression("调用的左右数据："));  // at least one
        parsePresetImage(bytes);
    }

    for (int r = 0; r < InputRecordCount; ++r)
        for (int f = 0; f < IN::FieldCount; ++f)
            QVERIFY2(inputChannels[r][f] == (carried(0, r, f, dump) ? written.in[r][f] : other.in[r][f]),
                     qPrintable(QString("input %1 field %2").arg(r).arg(f)));
    for (int r = 0; r < EffectRecordCount; ++r) {
        for (int f = 0; f < FX::FieldCount; ++f)
            QVERIFY2(effectChannels[r][f] == (carried(1, r, f, dump) ? written.fx[r][f] : other.fx[r][f]),
                     qPrintable(QString("effect %1 field %2").arg(r).arg(f)));
        for (int b = EffectParamBlock::First; b < EffectParamBlock::End; ++b)
            QVERIFY2(effectChannels[r].params[b]
                         == (carriedEffectByte(b) ? written.fx[r].params[b] : other.fx[r].params[b]),
                     qPrintable(QString("effect %1 byte %2").arg(r).arg(b)));
    }
    for (int r = 0; r < OutputRecordCount; ++r)
        for (int f = 0; f < OUT::FieldCount; ++f)
            QVERIFY2(outputChannels[r][f] == (carried(2, r, f, dump) ? written.out[r][f] : other.out[r][f]),
                     qPrintable(QString("output %1 field %2").arg(r).arg(f)));
    QCOMPARE(currentUserPreset, dump ? written.userPreset : other.userPreset);
    QCOMPARE(footSwitch, dump ? written.foot : other.foot);
    // Writing again after the load must give the same bytes, which also covers the second byte of
    // each main send pair that the field comparison cannot see.
    QCOMPARE(dump ? serialiseDeviceDump() : serialiseModel(), bytes);
}

void TestPresetImage::presetKeepsMutePfl()
{
    setModelStartValues();
    // An image of zeros would turn the start value 127 of mute and PFL into 0 if the loader took
    // either from some offset.
    QByteArray image(PresetImageSize, '\0');
    parsePresetImage(image);
    for (const IN &r : inputChannels)
        QVERIFY(r[IN::mute] == 127 && r[IN::pfl] == 127);
    for (const FX &r : effectChannels)
        QVERIFY(r[FX::mute] == 127 && r[FX::pfl] == 127);
    for (const OUT &r : outputChannels)
        QVERIFY(r[OUT::mute] == 127 && r[OUT::pfl] == 127);
}

void TestPresetImage::dumpLayout()
{
    setModelStartValues();
    QByteArray dump(DeviceDumpSize, '\0');
    // Each channel gets a mute and a PFL value that contain its own number, so a shifted table or
    // a wrong channel order is caught. PFL of channel 9 is 0x89, and the reader has to treat the
    // byte as unsigned to return 137.
    for (int ch = 0; ch < 16; ++ch) {
        dump[840 + ch] = char(ch);          // mute
        dump[856 + ch] = char(0x80 + ch);   // PFL, above 127: stored unchecked
    }
    dump[872] = 5;                          // userPreset of effect 1
    // The effect blocks move up by 32 bytes in a dump: 872 to 918 for effect 1 and 919 to 965 for
    // effect 2. Offset 46 is the last byte of a 47-byte block.
    dump[872 + 46] = char(0xAB);            // last modulation byte of effect 1
    dump[919 + 4] = 9;                      // reverb program of effect 2
    dump[966] = 12;
    dump[967] = 3;
    parseDeviceDump(dump);
    for (int ch = 0; ch < 9; ++ch)
        QVERIFY(inputChannels[ch][IN::mute] == ch && inputChannels[ch][IN::pfl] == 0x80 + ch);
    for (int i = 0; i < 2; ++i)
        QVERIFY(effectChannels[i][FX::mute] == 9 + i && effectChannels[i][FX::pfl] == 0x89 + i);
    for (int i = 0; i < 5; ++i)
        QVERIFY(outputChannels[i][OUT::mute] == 11 + i && outputChannels[i][OUT::pfl] == 0x8B + i);
    QCOMPARE(effectChannels[0].params[EffectParamBlock::userPreset], quint8(5));
    QCOMPARE(effectChannels[0].params[EffectParamBlock::modTremShape], quint8(0xAB));
    QCOMPARE(effectChannels[1][FX::reverbProgram], 9);
    QCOMPARE(currentUserPreset, 12);
    QCOMPARE(footSwitch, 3);
    // The start value here was 2855, so 0 shows that the zeros of the dump were stored.
    QCOMPARE(inputChannels[0][IN::lpfFreq], 0);  // bytes 0-839 stored too
}

void TestPresetImage::mainSendPair()
{
    effectChannels[0][FX::mainSend] = 0xC8;
    effectChannels[1][FX::mainSend] = 0x10;
    const QByteArray image = serialiseModel();
    // The pairs of channels 9 and 10 lie at 810 + 2 * 9 = 828 and at 830. The writer repeats the
    // single model value in both bytes.
    QCOMPARE(image.mid(810 + 18, 4), hex("C8 C8 10 10"));

    // Readers take the first byte of the pair and ignore the second.
    QByteArray changed = image;
    // The two bytes of a pair are made to differ, which the writer never does, so the result tells
    // which one was read.
    changed[810 + 18] = char(0x20);
    changed[810 + 19] = char(0x30);
    parsePresetImage(changed);
    QCOMPARE(effectChannels[0][FX::mainSend], 0x20);
    // The first 840 bytes are the same in both formats, so 128 zero bytes after them are enough
    // for a dump of the right length.
    QByteArray dump = changed.left(840) + QByteArray(128, '\0');
    dump[810 + 20] = char(0x40);
    dump[810 + 21] = char(0x50);
    parseDeviceDump(dump);
    QCOMPARE(effectChannels[0][FX::mainSend], 0x20);
    QCOMPARE(effectChannels[1][FX::mainSend], 0x40);
}

void TestPresetImage::pairDebugLines_data()
{
    QTest::addColumn<int>("action");   // 0 save, 1 load, 2 dump
    QTest::addColumn<QString>("prefix");
    QTest::newRow("save") << 0 << QString("保存的左右数据：");
    QTest::newRow("save bounded") << 3 << QString("保存的左右数据：");
    QTest::newRow("load") << 1 << QString("调用的左右数据：");
    QTest::newRow("dump") << 2 << QString();
}

void TestPresetImage::pairDebugLines()
{
    // One line per L/R byte of inputs 0-8 and AUX outputs 11-14, none for the
    // effect returns' main send; saving ends with the image length.
    QFETCH(int, action);   // 3: the bounded image of a saved file
    QFETCH(QString, prefix);
    inputChannels[3][IN::assignR] = 127;
    outputChannels[2][OUT::assignL] = 127;
    effectChannels[0][FX::mainSend] = 77;
    // Input bytes are prepared before the capture starts, since serialising logs lines of its own
    // that would otherwise end up in the list.
    const QByteArray image = serialiseModel();
    QByteArray dump = image.left(840) + QByteArray(128, '\0');

    capturedLines.clear();
    const QtMessageHandler previous = qInstallMessageHandler(captureLine);
    switch (action) {
    case 0: serialiseModel(); break;
    case 1: parsePresetImage(image); break;
    case 2: parseDeviceDump(dump); break;
    case 3: serialiseBoundedModel(); break;
    }
    // The handler goes back before the comparison, because a failing QCOMPARE returns from the
    // function at once and would leave the capture installed for later tests.
    qInstallMessageHandler(previous);

    QStringList expected;
    if (!prefix.isEmpty()) {
        // Channels 9 and 10 are missing on purpose: the 77 set as main send above must not produce
        // a line. The 13 channels with two sides give 26 lines, with 127 for input 3 right and for
        // outputChannels[2], which is channel 13, left.
        for (int ch : {0, 1, 2, 3, 4, 5, 6, 7, 8, 11, 12, 13, 14}) {
            for (int side : {0, 1}) {
                const int value = (ch == 3 && side == 1) || (ch == 13 && side == 0) ? 127 : 0;
                expected << QString("%1 %2 %3 %4").arg(prefix).arg(ch).arg(side).arg(value);
            }
        }
    }
    if (action == 0 || action == 3)
        expected << "934";
    QCOMPARE(capturedLines, expected);
}

void TestPresetImage::wrongLength_data()
{
    QTest::addColumn<int>("size");
    for (int size : {0, 1, 933, 935, 967, 969, 4096})
        QTest::addRow("%d", size) << size;
}

void TestPresetImage::wrongLength()
{
    QFETCH(int, size);
    fillDistinct(3);
    const Snapshot before = Snapshot::take();
    // A non-zero filler that repeats one value, while the model holds varied ones, so a partial
    // read before the length check would change the snapshot.
    const QByteArray bytes(size, '\x5A');
    if (size != PresetImageSize) {
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression("preset image of"));
        parsePresetImage(bytes);
    }
    if (size != DeviceDumpSize) {
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression("device dump of"));
        parseDeviceDump(bytes);
    }
    QVERIFY(Snapshot::take() == before);
    // A 968-byte dump is no preset image, and the other way round.
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression("preset image of 968"));
    // Each length is valid for the other format, so each parser has to insist on its own exact
    // size and not merely on a minimum.
    parsePresetImage(QByteArray(DeviceDumpSize, '\0'));
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression("device dump of 934"));
    parseDeviceDump(QByteArray(PresetImageSize, '\0'));
    QVERIFY(Snapshot::take() == before);
}

void TestPresetImage::fieldsOutOfRange_data()
{
    QTest::addColumn<int>("offset");      // -1: the image unchanged
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("firstBad");    // what the check reports

    // Each row overwrites one byte of an otherwise valid image, and -1 in the last column means
    // that nothing is out of range. A fault in a two-byte value is reported at its first byte: 0B
    // 28 at 17 and 18 is 2856, one above the limit, and gives 17.
    QTest::newRow("start values, no effect type chosen yet") << -1 << 0 << -1;
    QTest::newRow("input gain 63") << 7 << 63 << -1;
    QTest::newRow("input gain 64") << 0 << 64 << 0;
    QTest::newRow("fader 251") << 14 << 251 << 14;
    QTest::newRow("low-pass 2856: the slot's first byte") << 18 << 0x28 << 17;
    QTest::newRow("filter type 7") << 19 << 7 << 19;
    // Q is stored in tenths and starts at 3, so a byte of 2 is rejected while 150, which means
    // 15.0, passes.
    QTest::newRow("Q 0.2") << 26 << 2 << 26;
    QTest::newRow("Q 15.0") << 26 << 150 << -1;
    QTest::newRow("AUX frequency shift 6") << 421 << 6 << 421;
    QTest::newRow("repeated main send 251") << 829 << 251 << 829;
    // Limits differ by field within an effect block: the effect memory goes up to 20, a carried
    // byte may hold 255 and the reverb program ends at 9.
    QTest::newRow("effect memory 21") << 840 << 21 << 840;
    QTest::newRow("carried byte 255") << 841 << 255 << -1;
    QTest::newRow("reverb program 9") << 844 << 9 << -1;
    QTest::newRow("reverb program 10") << 844 << 10 << 844;
    QTest::newRow("wah filter 128") << 847 << 128 << 847;
    QTest::newRow("wah type 2") << 850 << 2 << 850;
    QTest::newRow("distortion type 7") << 887 + 17 << 7 << 887 + 17;

    // Switches (0/127) and flags (0/1) read any non-zero byte as on.
    const struct { const char *name; int offset; } switches[] = {
        {"phantom", 8}, {"low shelf", 14 + 24}, {"AUX1 send point", 766}, {"assign L", 810},
        {"AUX phase", 354 + 61}, {"EQ bypass", 14 + 7}, {"compressor on", 14 + 30},
        {"wah on", 846}, {"reverb on", 887 + 26},
    };
    for (const auto &sw : switches) {
        for (int value : {1, 5, 127, 255})
            QTest::addRow("%s byte %d reads as on", sw.name, value) << sw.offset << value << -1;
    }
}

// A preset whose fields all lie in their ranges passes, including one saved
// before any effect type was chosen; the first field outside is reported.
void TestPresetImage::fieldsOutOfRange()
{
    QFETCH(int, offset);
    QFETCH(int, value);
    QFETCH(int, firstBad);
    setModelStartValues();
    // 255 stands for a type not chosen yet and has to pass the check, although other types beyond
    // the last valid one, such as wah type 2, are reported.
    for (FX &r : effectChannels) {
        r.params[EffectParamBlock::wahType] = 255;
        r.params[EffectParamBlock::distType] = 255;
    }
    QByteArray image = serialiseModel();
    if (offset >= 0)
        image[offset] = char(value);
    QCOMPARE(presetImageFieldOutOfRange(image), firstBad);
    // An image one byte short is reported as bad at offset 0, so callers can test for a negative
    // result without checking the length first.
    QCOMPARE(presetImageFieldOutOfRange(image.left(933)), 0);
}

// Bytes that are no preset of this mixer stay refused: some field of a
// random image lies outside its range.
void TestPresetImage::randomFilesRefused()
{
    // The fixed seed repeats the same 1000 images on each run. A pass by luck is very unlikely:
    // the eight gain bytes must be 63 or less, which alone happens once in 4^8 = 65536 random
    // images.
    QRandomGenerator rng(20240611);
    QByteArray image(PresetImageSize, Qt::Uninitialized);
    for (int run = 0; run < 1000; ++run) {
        for (char &b : image)
            b = char(rng.bounded(256));
        QVERIFY2(presetImageFieldOutOfRange(image) >= 0, qPrintable(image.toHex()));
    }
}

// A saved file holds each field as the pages show it and a frame sends it,
// whatever the model holds.
void TestPresetImage::savedValues_data()
{
    QTest::addColumn<int>("table");
    QTest::addColumn<int>("record");
    QTest::addColumn<int>("field");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("offset");
    QTest::addColumn<QByteArray>("saved");

    using EP = EffectParamBlock;
    // The first four numbers go to setModelValue(), offset is the position in the image and saved
    // is the expected result in hex, one byte or two.
    struct R { const char *name; int table, record, field, value, offset; const char *saved; };
    // Three rules are covered. Numbers move to the nearest limit, so frequency 65535 becomes 0B27
    // = 2855 and -3 becomes 0. Switches turn non-zero values into 7F and flags turn them into 01.
    // Carried bytes and a type of 255 are kept, while wah type 2 drops to 1.
    const R rows[] = {
        {"in range: kept", In, 6, IN::fader, 190, 14 + 6 * 32, "BE"},
        {"Q 0 of a zeroed dump is 0.3", In, 0, IN::eqQ0, 0, 14 + 12, "03"},
        {"Q 255 is 15.0", Out, 4, OUT::eqQ12, 255, 626 + 21 + 12, "96"},
        {"fader 255 is +10 dB", In, 2, IN::fader, 255, 14 + 2 * 32, "FA"},
        {"fader -1 is off", Fx, 1, FX::fader, -1, 302 + 26, "00"},
        {"EQ gain 241", Fx, 0, FX::eqGain3, 241, 302 + 8 + 3, "F0"},
        {"frequency 65535", Out, 1, OUT::hpfFreq, 65535, 354 + 68 + 1, "0B27"},
        {"frequency -3", In, 8, IN::eqFreq3, -3, 14 + 8 * 32 + 22, "0000"},
        {"filter type 9", Out, 0, OUT::lpfType, 9, 354 + 6, "06"},
        {"input gain 64", In, 7, IN::inputGain, 64, 7, "3F"},
        {"compressor threshold 57", In, 1, IN::compThreshold, 57, 14 + 32 + 26, "38"},
        {"AUX send 251", In, 4, IN::auxSend2, 251, 744 + 4, "FA"},
        {"main pan 201", Out, 4, OUT::pan, 201, 626 + 60, "C8"},
        {"main right delay 101", Out, 4, OUT::delayR, 101, 626 + 68, "64"},
        {"frequency shift 6", Out, 1, OUT::mf, 6, 354 + 68 + 67, "05"},
        {"main send 300, both bytes", Fx, 0, FX::mainSend, 300, 810 + 18, "FAFA"},
        {"reverb program 20", Fx, 1, FX::reverbProgram, 20, 887 + 4, "09"},
        {"carried field 300", Fx, 0, FX::carried1, 300, 840 + 2, "FF"},
        {"switch 0 is off", In, 0, IN::highShelf, 0, 14 + 25, "00"},
        {"switch 1 is on", Out, 2, OUT::phase, 1, 354 + 2 * 68 + 61, "7F"},
        {"switch 5 is on", In, 3, IN::lowShelf, 5, 14 + 3 * 32 + 24, "7F"},
        {"switch 255 is on", In, 0, IN::phantom48V, 255, 8, "7F"},
        {"switch -1 is on", Fx, 1, FX::auxPrePost3, -1, 799 + 10, "7F"},
        {"assignment 200 is on", Out, 3, OUT::assignR, 200, 810 + 2 * 14 + 1, "7F"},
        {"flag 127 is 1", In, 5, IN::eqBypass, 127, 14 + 5 * 32 + 7, "01"},
        {"compressor on 2 is 1", Out, 4, OUT::compOn, 2, 626 + 66, "01"},
        {"engine on 5 is 1", Ep, 0, EP::wahOn, 5, 840 + 6, "01"},
        {"no wah type chosen yet", Ep, 0, EP::wahType, 255, 840 + 10, "FF"},
        {"wah type 2", Ep, 1, EP::wahType, 2, 887 + 10, "01"},
        {"distortion type 9", Ep, 0, EP::distType, 9, 840 + 17, "06"},
        {"effect memory 21", Ep, 1, EP::userPreset, 21, 887, "14"},
        {"effect value 128", Ep, 1, EP::modDepth, 128, 887 + 45, "7F"},
        {"carried byte kept", Ep, 0, EP::carried222, 0xAB, 840 + 19, "AB"},
    };
    for (const R &r : rows)
        QTest::newRow(r.name) << r.table << r.record << r.field << r.value << r.offset << hex(r.saved);
}

void TestPresetImage::savedValues()
{
    QFETCH(int, table);
    QFETCH(int, record);
    QFETCH(int, field);
    QFETCH(int, value);
    QFETCH(int, offset);
    QFETCH(QByteArray, saved);
    // One value is changed on top of valid start values, so the saved bytes at the offset depend
    // on that value alone.
    setModelStartValues();
    setModelValue(table, record, field, value);
    const Snapshot before = Snapshot::take();
    const QuietDebug quiet;
    const QByteArray image = serialiseBoundedModel();
    // The length of the expected bytes decides how much is compared, so main send 300 checks both
    // copies, FA FA, in one row.
    QCOMPARE(image.mid(offset, saved.size()).toHex(' '), saved.toHex(' '));
    QVERIFY(Snapshot::take() == before);   // the model keeps the device's value
}

// The bytes of a saved file are the value bytes the frames of the same
// fields send, for models holding anything.
void TestPresetImage::savedBytesAreWhatFramesSend_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("channel");
    QTest::addColumn<int>("sub");
    QTest::addColumn<int>("offset");     // in the image
    QTest::addColumn<int>("frameAt");    // of the value in the frame
    QTest::addColumn<int>("width");

    // Positions count from the start of the whole frame. In an EQ frame Q comes first, then the
    // gain, then two frequency bytes, whereas the image keeps gains, Qs and frequencies in
    // separate groups.
    constexpr int Value = FrameHeaderSize + 3;   // after LEN, CH and CODE
    constexpr int EqQ = Value + 2;               // after BAND and 00
    // channel uses the numbering 0-15, so the record is found by subtracting 9 or 11. Channel 13
    // band 12 is output record 2, with its frequency at 354 + 2 * 68 + 34 + 24 = 548. sub is the
    // band, send, side or effect code, and -1 where the parameter needs none.
    struct R { const char *name; int type, channel, sub, offset, frameAt, width; };
    // The two rows for the main send of channel 10 compare both image bytes with the one value
    // byte of the same frame, so the repeated copy has to be bounded like the first.
    const R rows[] = {
        {"input gain 6", ParamType::InputGain, 6, -1, 6, Value, 1},
        {"phantom 2", ParamType::Phantom48V, 2, -1, 8 + 2, Value, 1},
        {"fader in 0", ParamType::Fader, 0, -1, 14, Value, 1},
        {"high-pass in 3", ParamType::HpfFreq, 3, -1, 14 + 3 * 32 + 1, Value, 2},
        {"EQ bypass in 5", ParamType::EqBypass, 5, -1, 14 + 5 * 32 + 7, Value, 1},
        {"EQ Q in 1 band 2", ParamType::EqBand, 1, 2, 14 + 32 + 12 + 2, EqQ, 1},
        {"EQ gain fx 10 band 3", ParamType::EqBand, 10, 3, 302 + 26 + 8 + 3, EqQ + 1, 1},
        {"EQ frequency aux 13 band 12", ParamType::EqBand, 13, 12, 354 + 2 * 68 + 34 + 24, EqQ + 2, 2},
        {"low shelf in 7", ParamType::LowShelf, 7, -1, 14 + 7 * 32 + 24, Value, 1},
        {"high shelf fx 9", ParamType::HighShelf, 9, -1, 302 + 25, Value, 1},
        {"compressor block in 4", ParamType::CompBlock, 4, -1, 14 + 4 * 32 + 26, Value, 4},
        {"compressor on aux 14", ParamType::CompOn, 14, -1, 354 + 3 * 68 + 66, Value, 1},
        {"delay in 5", ParamType::Delay, 5, -1, 14 + 5 * 32 + 31, Value, 1},
        {"phase aux 12", ParamType::Phase, 12, -1, 354 + 68 + 61, Value, 1},
        {"main right delay", ParamType::Delay, 15, 1, 626 + 68, Value, 1},
        {"main low-pass type", ParamType::LpfType, 15, -1, 626 + 6, Value, 1},
        {"main pan", ParamType::Pan, 15, -1, 626 + 60, Value, 1},
        {"pan in 8", ParamType::Pan, 8, -1, 695 + 8, Value, 1},
        {"fx2 send in 7", ParamType::FxSend, 7, 1, 713 + 7, Value, 1},
        {"AUX4 send in 2", ParamType::AuxSend, 2, 3, 755 + 2, Value, 1},
        {"AUX1 send fx 10", ParamType::AuxSend, 10, 0, 722 + 10, Value, 1},
        {"AUX3 send point fx 9", ParamType::AuxPrePost, 9, 2, 788 + 9, Value, 1},
        {"AUX1 send point in 0", ParamType::AuxPrePost, 0, 0, 766, Value, 1},
        {"assign L in 4", ParamType::AssignL, 4, -1, 810 + 8, Value, 1},
        {"assign R aux 14", ParamType::AssignR, 14, -1, 810 + 2 * 14 + 1, Value, 1},
        {"main send fx 10, left byte", ParamType::AssignL, 10, -1, 810 + 20, Value, 1},
        {"main send fx 10, right byte", ParamType::AssignL, 10, -1, 810 + 21, Value, 1},
        {"frequency shift aux 13", ParamType::Mf, 13, -1, 354 + 2 * 68 + 67, Value, 1},
        {"reverb program fx 9", ParamType::EffectParam, 9, ReverbProgramCode, 840 + 4, Value, 1},
        {"modulation program fx 10", ParamType::EffectParam, 10, ModProgramCode, 887 + 5, Value, 1},
        {"wah on fx 9", ParamType::EffectOnOff, 9, 0, 840 + 6, Value, 1},
        {"distortion type fx 10", ParamType::EffectParam, 10, 6, 887 + 17, Value, 1},
        {"reverb level fx 9", ParamType::EffectParam, 9, 21, 840 + 27, Value, 1},
        {"modulation depth fx 10", ParamType::EffectParam, 10, 39, 887 + 45, Value, 1},
        {"effect memory fx 10", ParamType::EffectRecall, 10, -1, 887, Value, 1},
    };
    for (const R &r : rows)
        QTest::newRow(r.name) << r.type << r.channel << r.sub << r.offset << r.frameAt << r.width;
}

void TestPresetImage::savedBytesAreWhatFramesSend()
{
    QFETCH(int, type);
    QFETCH(int, channel);
    QFETCH(int, sub);
    QFETCH(int, offset);
    QFETCH(int, frameAt);
    QFETCH(int, width);
    // Seeding with the offset makes a failing row repeatable by itself and gives rows with
    // different offsets different models.
    QRandomGenerator rng{quint32(offset)};
    for (int run = 0; run < 50; ++run) {
        fillRandom(rng);
        QByteArray image;
        {
            // The inner block ends the silence before makeFrame() runs. The ignoreMessage below
            // depends on the Qt Test handler being back in place.
            const QuietDebug quiet;
            image = serialiseBoundedModel();
        }
        // An expectation is used up by one message, so it is registered again in each of the 50
        // runs.
        if (type == ParamType::EffectOnOff)
            QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^ON OFF "));
        const QByteArray frame = makeFrame(type, channel, sub);
        // mid() returns fewer bytes when the range passes the end, so the length is checked first
        // to tell a short frame from a wrong value.
        QVERIFY(frame.size() >= frameAt + width);
        QCOMPARE(image.mid(offset, width).toHex(' '), frame.mid(frameAt, width).toHex(' '));
    }
}

// Every file saved from any model passes the load check, leaves the model as
// it was, and once loaded is what the model sends again.
void TestPresetImage::savedImagesLoadBack_data()
{
    QTest::addColumn<QString>("model");
    QTest::newRow("dump of zeros") << "zeros";
    QTest::newRow("dump of FF bytes") << "ff";
    QTest::newRow("start values, no effect type chosen yet") << "start";
    QTest::newRow("random models") << "random";
}

void TestPresetImage::savedImagesLoadBack()
{
    QFETCH(QString, model);
    QRandomGenerator rng(977);
    const int runs = model == "random" ? 500 : 1;
    const QuietDebug quiet;
    for (int run = 0; run < runs; ++run) {
        if (model == "zeros") {
            parseDeviceDump(QByteArray(DeviceDumpSize, '\0'));
        } else if (model == "ff") {
            // Each byte is 255 here, which drives numbers over their upper limits, while the zeros
            // row goes below the Q minimum of 3.
            parseDeviceDump(QByteArray(DeviceDumpSize, '\xFF'));
        } else if (model == "start") {
            setModelStartValues();
            for (FX &r : effectChannels) {
                r.params[EffectParamBlock::wahType] = 255;
                r.params[EffectParamBlock::distType] = 255;
            }
        } else {
            fillRandom(rng);
        }
        // Taken before saving, so the next comparison shows that bounding is applied to the image
        // and not written back into the model.
        const Snapshot device = Snapshot::take();
        const QByteArray image = serialiseBoundedModel();
        QCOMPARE(image.size(), PresetImageSize);
        QVERIFY(Snapshot::take() == device);
        QCOMPARE(presetImageFieldOutOfRange(image), -1);
        parsePresetImage(image);
        // After loading the bounded image even the plain serialiser must reproduce it, which means
        // the loader stored each value unaltered. The line after it shows that bounding a second
        // time changes nothing.
        QCOMPARE(serialiseModel(), image);
        QCOMPARE(serialiseBoundedModel(), image);
    }
}

void TestPresetImage::geqDefaultsResetsBands()
{
    setModelStartValues();
    IN &in = inputChannels[3];
    // Bypass and low shelf are moved away from their start values, so a reset that reached beyond
    // gain, frequency and Q of the bands would be noticed.
    in[IN::eqBypass] = 1;
    in[IN::lowShelf] = 0;
    // The function gets pointers to the first gain, frequency and Q slot and writes the given
    // number of consecutive slots through each. Here that includes band 4, which no image carries.
    geqDefaults(&in.field[IN::eqGain0], &in.field[IN::eqFreq0], &in.field[IN::eqQ0], 5);
    const qint32 inFreq[] = {60, 180, 512, 755, 2055};
    for (int b = 0; b < 5; ++b) {
        QCOMPARE(in[IN::eqGain0 + b], 120);
        QCOMPARE(in[IN::eqQ0 + b], 6);
        QCOMPARE(in[IN::eqFreq0 + b], inFreq[b]);
    }
    QCOMPARE(in[IN::eqBypass], 1);
    QCOMPARE(in[IN::lowShelf], 0);
    QCOMPARE(in[IN::highShelf], 127);
    QCOMPARE(in[IN::hpfFreq], 20);
    QCOMPARE(in[IN::spare27], 0);

    OUT &out = outputChannels[4];
    // With 15 bands another frequency table applies and Q becomes 10, not 6, so the band count
    // selects the set of defaults.
    geqDefaults(&out.field[OUT::eqGain0], &out.field[OUT::eqFreq0], &out.field[OUT::eqQ0], 15);
    const qint32 outFreq[] = {20, 43, 80, 135, 180, 255, 348, 472, 655, 880, 1255, 1485, 1855, 2255, 2455};
    for (int b = 0; b < 15; ++b) {
        QCOMPARE(out[OUT::eqGain0 + b], 120);
        QCOMPARE(out[OUT::eqQ0 + b], 10);
        QCOMPARE(out[OUT::eqFreq0 + b], outFreq[b]);
    }
    QCOMPARE(out[OUT::phase], 0);

    const Snapshot before = Snapshot::take();
    FX &fx = effectChannels[0];
    // Only the counts 5 and 15 are seen to write. Counts 4 and 13, the numbers of bands an image
    // carries, must leave the model untouched.
    geqDefaults(&fx.field[FX::eqGain0], &fx.field[FX::eqFreq0], &fx.field[FX::eqQ0], 4);
    geqDefaults(&fx.field[FX::eqGain0], &fx.field[FX::eqFreq0], &fx.field[FX::eqQ0], 13);
    QVERIFY(Snapshot::take() == before);
}

void TestPresetImage::channelCopy_data()
{
    // source is a channel number from 0 to 15, but target is a record index within the table of
    // the source. Source 11 with target 1 therefore copies outputChannels[0] to outputChannels[1].
    QTest::addColumn<int>("source");
    QTest::addColumn<int>("target");
    QTest::addColumn<bool>("copied");
    QTest::newRow("input 0 to 7") << 0 << 7 << true;
    QTest::newRow("stereo 6 to 2") << 6 << 2 << true;
    QTest::newRow("aux 11 to aux2") << 11 << 1 << true;
    QTest::newRow("aux 14 to aux1") << 14 << 0 << true;
    // Sources 0-7 and 11-14 can be copied. Channel 8, the effect returns, main and -1 are refused,
    // and so is a target outside the table, such as 5 where the outputs end at record 4.
    QTest::newRow("from digital") << 8 << 0 << false;
    QTest::newRow("from effect") << 9 << 1 << false;
    QTest::newRow("from main") << 15 << 0 << false;
    QTest::newRow("from overview") << -1 << 0 << false;
    QTest::newRow("no target") << 2 << -1 << false;
    QTest::newRow("input target beyond table") << 2 << 9 << false;
    QTest::newRow("aux target beyond table") << 12 << 5 << false;
}

void TestPresetImage::channelCopy()
{
    QFETCH(int, source);
    QFETCH(int, target);
    QFETCH(bool, copied);
    fillDistinct(4);
    const Snapshot before = Snapshot::take();
    QCOMPARE(copyChannelRecord(source, target), copied);
    if (!copied) {
        // A refused copy has to return false before it writes anything, so the entire model is
        // compared and not just the target.
        QVERIFY(Snapshot::take() == before);
        return;
    }
    if (source < 8) {
        for (int f = 0; f < IN::FieldCount; ++f) {
            // Mute, PFL, phantom power and fader stay with the target, so a copy does not change
            // whether or how loud that channel is heard, nor its microphone supply.
            const bool kept = f == IN::mute || f == IN::pfl || f == IN::phantom48V || f == IN::fader;
            QCOMPARE(inputChannels[target][f], kept ? before.in[target][f] : before.in[source][f]);
        }
        QCOMPARE(std::memcmp(inputChannels + source, before.in + source, sizeof(IN)), 0);
    } else {
        for (int f = 0; f < OUT::FieldCount; ++f) {
            const bool kept = f == OUT::mute || f == OUT::pfl || f == OUT::spare2 || f == OUT::fader;
            // Outputs keep spare2 in place of phantom power. The source channel becomes a record
            // index by subtracting 11, so channel 14 reads record 3.
            QCOMPARE(outputChannels[target][f], kept ? before.out[target][f] : before.out[source - 11][f]);
        }
    }
}

// Creates a main() with a core application, so the tests run without a display. The moc output has
// to be included after it because the Q_OBJECT class is defined in a source file and not in a
// header.
QTEST_GUILESS_MAIN(TestPresetImage)
#include "tst_presetimage.moc"
