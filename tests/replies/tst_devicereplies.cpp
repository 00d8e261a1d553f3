// The meaning of whole device replies: the events the reply dispatcher gets,
// in order, and the effect reports written into the effect-return records.

#include "devicereplies.h"
#include "mixermodel.h"
#include "presetimage.h"

#include <QtTest>

namespace {

// Test data is written as hex text. fromHex skips characters that are not hex digits instead of
// failing, so a typing slip gives a shorter array and not an error.
QByteArray hex(const char *text) { return QByteArray::fromHex(text); }

// A dump whose payload spells replies and level tags: pans 101, 130, 48, 0
// are the bye reply, and a dump header and a level tag sit in it too.
QByteArray trickyDump()
{
    // The multiplier 7 makes neighbouring bytes differ. char() keeps the low eight bits, so byte
    // 40 (280) becomes 24.
    QByteArray d(DeviceDumpSize, '\0');
    for (int i = 0; i < d.size(); ++i)
        d[i] = char(i * 7);
    // Each replacement is as long as what it replaces, so the size stays DeviceDumpSize. Bye
    // replies fill the first and last four bytes (964 to 967), which catches a dispatcher that
    // starts matching inside the payload or leaves it too early.
    d.replace(0, 4, hex("65823000"));
    d.replace(100, 4, hex("39b54050"));
    d.replace(500, 4, hex("658231ff"));
    d.replace(964, 4, hex("65823000"));
    return d;
}

// Turns an event into one line of text, so that a whole read can be compared as a string list and
// a failure prints readably. Only the fields that matter for the kind are included.
QString describe(const ReplyEvent &e)
{
    switch (e.kind) {
    case ReplyEvent::Hello: return "hello";
    case ReplyEvent::Bye: return "bye";
    case ReplyEvent::DumpComplete: {
        // Indexed by the value of e.form: 0 gives "direct" and 1 gives "search". The order must
        // follow the enumerators, and a further form needs an entry here.
        static const char *forms[] = {"direct", "search"};
        return QString("dump %1 %2").arg(forms[e.form]).arg(e.data.size());
    }
    case ReplyEvent::MemoryRecalled: return "recalled";
    case ReplyEvent::StateReread: return "reread";
    case ReplyEvent::MemoryStored: return "stored";
    case ReplyEvent::CopyDone: return "copy";
    case ReplyEvent::EqReset: return QString("eqreset %1").arg(e.channel);
    case ReplyEvent::PresetAccepted: return "preset";
    case ReplyEvent::EffectStored: return QString("fxstored %1").arg(e.channel);
    case ReplyEvent::EffectChanged: return QString("fx %1").arg(e.channel);
    case ReplyEvent::LevelReport: return QString("level %1 %2").arg(e.left).arg(e.right);
    }
    // Reached only by a kind without a case above; it then shows as "?" in the comparison.
    return "?";
}

// Runs one read through the dispatcher and lists its events in the order they came. The handler
// returns true each time, which lets the dispatcher go on to the next reply. Effect reports also
// change the global records, which the layout tests inspect afterwards.
QStringList dispatch(const QByteArray &replies)
{
    QStringList out;
    dispatchReplies(replies, [&out](const ReplyEvent &e) {
        out << describe(e);
        return true;
    });
    return out;
}

// Gives n consecutive byte values from first on. In a payload made this way each value tells its
// own position: with first 1, the byte at index 4 is 5.
QByteArray counting(int n, int first = 1)
{
    QByteArray a;
    for (int i = 0; i < n; ++i)
        a.append(char(first + i));
    return a;
}

} // namespace

class TestDeviceReplies : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void replies_data();
    void replies();
    void stopsWhereTheHandlerSays();
    void layoutA();
    void layoutB();
    void programReports_data();
    void programReports();
    void debugLines();
};

void TestDeviceReplies::init()
{
    // The records and the foot switch are globals that outlive a test. Qt Test calls init before
    // each test function and each data row, so a zero found later means that no report wrote
    // there.
    memset(effectChannels, 0, sizeof effectChannels);
    footSwitch = 0;
}

void TestDeviceReplies::replies_data()
{
    QTest::addColumn<QByteArray>("replies");
    QTest::addColumn<QStringList>("events");

    const QByteArray header = hex("658231ff");
    const QByteArray dump = trickyDump();
    const QByteArray level = hex("39b51020");

    QTest::newRow("hello") << hex("6582307f") << QStringList{"hello"};
    QTest::newRow("bye") << hex("65823000") << QStringList{"bye"};
    // Where the dump stands among the replies of its read.
    QTest::newRow("dump alone") << header + dump << QStringList{"dump direct 968"};
    // The dump still counts as direct with a plain reply behind it. Its payload ends in the same
    // four bytes as that reply, yet one bye is expected: the 968 bytes are skipped whole.
    QTest::newRow("dump, then a reply") << header + dump + hex("65823000")
                                        << (QStringList{"dump direct 968", "bye"});
    // A level report behind the dump makes it "search", even though the header is at the start of
    // the read.
    QTest::newRow("dump, then a level report") << header + dump + level
                                               << (QStringList{"dump search 968", "level 16 32"});
    // Here the header is not at the start of the read, which also gives "search". The next row
    // shows that a single unknown byte in front is enough, and that this byte yields no event.
    QTest::newRow("dump after the hello") << hex("6582307f") + header + dump
                                          << (QStringList{"hello", "dump search 968"});
    QTest::newRow("dump after a stray byte") << hex("00") + header + dump
                                             << QStringList{"dump search 968"};
    QTest::newRow("memory recalled") << hex("658234") << QStringList{"recalled"};
    QTest::newRow("state to be read again") << hex("65827f") << QStringList{"reread"};
    QTest::newRow("level report") << hex("39b54050") << QStringList{"level 64 80"};
    QTest::newRow("a level report and a reply") << hex("39b51020658233")
                                                << (QStringList{"level 16 32", "stored"});
    QTest::newRow("EQ reset") << hex("6582430f") << QStringList{"eqreset 15"};
    QTest::newRow("copy done") << hex("658241") << QStringList{"copy"};
    QTest::newRow("preset accepted") << hex("6582ff") << QStringList{"preset"};
    QTest::newRow("preset accepted with its 32") << hex("6582ff32") << QStringList{"preset"};
    // The third byte picks the effect return: 09 and 0C stand for channel 9, 0A and 0D for channel
    // 10, here and in the reports below.
    QTest::newRow("effect stored, 0A") << hex("65820a2b") << QStringList{"fxstored 10"};
    QTest::newRow("effect stored, 0C") << hex("65820c2b") << QStringList{"fxstored 9"};
    QTest::newRow("effect report 27") << hex("65820a2701020304") << QStringList{"fx 10"};
    QTest::newRow("layout B") << hex("65820d2a") + counting(44) << QStringList{"fx 10"};
    QTest::newRow("layout A") << hex("6582092a2b") + counting(43) << QStringList{"fx 9"};
    QTest::newRow("09 F6") << hex("658209f6") + counting(11) << QStringList{"fx 9"};
    QTest::newRow("parameter acknowledgement") << hex("65820201") << QStringList{};
    QTest::newRow("sync done acknowledged") << hex("658239") << QStringList{};
    // These four bytes also begin a layout A report, which goes on with 2B. Without that byte they
    // are an acknowledgement and give no event.
    QTest::newRow("09 2A acknowledges a recall") << hex("6582092a") << QStringList{};
    QTest::newRow("every reply, in order")
        << hex("6582430b" "658234" "6582307f" "65823000" "39b51020")
        << QStringList{"eqreset 11", "recalled", "hello", "bye", "level 16 32"};
    // Layout A needs 43 bytes after its tag and gets 42 here, so no "fx 9" follows. The whole
    // reply in front of it is still handled.
    QTest::newRow("a reply not whole is none") << hex("658233" "6582092a2b") + counting(42)
                                               << QStringList{"stored"};
}

void TestDeviceReplies::replies()
{
    QFETCH(QByteArray, replies);
    QFETCH(QStringList, events);
    QCOMPARE(dispatch(replies), events);
}

// Once the handler says the session ended, nothing after is acted on: no
// event, and no effect report written into the model.
void TestDeviceReplies::stopsWhereTheHandlerSays()
{
    // The handler returns false at the bye. Report 27 behind it would put 1 into spare38 of record
    // 1, so the zero checked below shows that the model was left alone.
    QStringList seen;
    dispatchReplies(hex("65823000" "65820a2701020304"), [&seen](const ReplyEvent &e) {
        seen << describe(e);
        return false;
    });
    QCOMPARE(seen, QStringList{"bye"});
    QCOMPARE(effectChannels[1][EffectChannelData::spare38], 0);
}

// Full report: the layout the frame builder and the effect page read.
void TestDeviceReplies::layoutA()
{
    // With counting(43), each expected value below is the payload position counted from 1: pitchOn
    // is the 15th byte, and the two programs are the last, 42 and 43. The spare bytes have no
    // place in the report and keep their zero, as does the other return's record.
    QCOMPARE(dispatch(hex("65820a2a2b") + counting(43)), QStringList{"fx 10"});
    const EffectChannelData &r = effectChannels[1];
    QCOMPARE(r.params[EffectParamBlock::wahOn], quint8(1));
    QCOMPARE(r.params[EffectParamBlock::wahType], quint8(5));
    QCOMPARE(r.params[EffectParamBlock::distOn], quint8(6));
    QCOMPARE(r.params[EffectParamBlock::carried222], quint8(14));
    QCOMPARE(r.params[EffectParamBlock::pitchOn], quint8(15));
    QCOMPARE(r.params[EffectParamBlock::pitchMix], quint8(20));
    QCOMPARE(r.params[EffectParamBlock::revOn], quint8(21));
    QCOMPARE(r.params[EffectParamBlock::revLevel], quint8(22));
    QCOMPARE(r.params[EffectParamBlock::delFeedback], quint8(32));
    QCOMPARE(r.params[EffectParamBlock::modOn], quint8(33));
    QCOMPARE(r.params[EffectParamBlock::modLevel], quint8(34));
    QCOMPARE(r.params[EffectParamBlock::modTremShape], quint8(41));
    QCOMPARE(r[EffectChannelData::reverbProgram], 42);
    QCOMPARE(r[EffectChannelData::modProgram], 43);
    QCOMPARE(r.params[EffectParamBlock::spare213], quint8(0));
    QCOMPARE(r.params[EffectParamBlock::spare235], quint8(0));
    QCOMPARE(effectChannels[0].params[EffectParamBlock::wahOn], quint8(0));
}

// State report with the foot switch: the program bytes go to FX 46/47 and the
// parameters to the same bytes layout A fills.
void TestDeviceReplies::layoutB()
{
    QByteArray report = hex("65820c2a") + counting(44);
    // Index 4 is the first byte after the four-byte tag. Replacing its 1 with 2 leaves the other
    // values equal to their positions.
    report[4] = 2;   // foot switch
    QCOMPARE(dispatch(report), QStringList{"fx 9"});
    const EffectChannelData &r = effectChannels[0];
    QCOMPARE(footSwitch, 2);
    // The foot switch in front moves the parameters one place on from layout A, so wahOn is 2 and
    // not 1. Each program byte sits right after its engine's on byte and adds one more: revLevel
    // is 24 instead of 22, modLevel 37 instead of 34.
    QCOMPARE(r.params[EffectParamBlock::wahOn], quint8(2));
    QCOMPARE(r.params[EffectParamBlock::distOn], quint8(7));
    QCOMPARE(r.params[EffectParamBlock::pitchOn], quint8(16));
    QCOMPARE(r.params[EffectParamBlock::revOn], quint8(22));
    QCOMPARE(r[EffectChannelData::reverbProgram], 23);
    QCOMPARE(r.params[EffectParamBlock::revLevel], quint8(24));
    QCOMPARE(r.params[EffectParamBlock::delFeedback], quint8(34));
    QCOMPARE(r.params[EffectParamBlock::modOn], quint8(35));
    QCOMPARE(r[EffectChannelData::modProgram], 36);
    QCOMPARE(r.params[EffectParamBlock::modLevel], quint8(37));
    QCOMPARE(r.params[EffectParamBlock::modTremShape], quint8(44));
    QCOMPARE(r.params[EffectParamBlock::spare213], quint8(0));
    QCOMPARE(r.params[EffectParamBlock::spare235], quint8(0));
}

void TestDeviceReplies::programReports_data()
{
    QTest::addColumn<QByteArray>("read");
    QTest::addColumn<int>("record");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("count");

    // The F6 rows fill 11 parameters from revLevel on, the F7 rows 8 from modLevel on. Values
    // start at 50, so they cannot be mistaken for the zeros set by init.
    QTest::newRow("09 F6 direct") << hex("658209f6") + counting(11, 50) << 0
                                  << int(EffectParamBlock::revLevel) << 11;
    QTest::newRow("0A F7 direct") << hex("65820af7") + counting(8, 50) << 1
                                  << int(EffectParamBlock::modLevel) << 8;
    QTest::newRow("0D F6") << hex("65820df6") + counting(11, 50) << 1
                           << int(EffectParamBlock::revLevel) << 11;
    QTest::newRow("0C F7") << hex("65820cf7") + counting(8, 50) << 0
                           << int(EffectParamBlock::modLevel) << 8;
}

void TestDeviceReplies::programReports()
{
    QFETCH(QByteArray, read);
    QFETCH(int, record);
    QFETCH(int, first);
    QFETCH(int, count);
    // Record 0 belongs to channel 9 and record 1 to channel 10.
    QCOMPARE(dispatch(read), QStringList{QString("fx %1").arg(9 + record)});
    const EffectChannelData &r = effectChannels[record];
    // In the "0C F7" row, for example, modLevel becomes 50 and the eighth parameter 57.
    for (int i = 0; i < count; ++i)
        QCOMPARE(int(r.params[first + i]), 50 + i);
    // The on bytes and the spare bytes after each engine stay as they were.
    QCOMPARE(r.params[first - 1], quint8(0));
    QCOMPARE(r.params[first + count], quint8(0));
    QCOMPARE(r[EffectChannelData::reverbProgram], 0);
    QCOMPARE(r[EffectChannelData::modProgram], 0);
}

// Byte arrays go to the debug stream as plain lower-case hex, as the link writes them.
void TestDeviceReplies::debugLines()
{
    // ignoreMessage also fails the test when the message never comes, so these calls are the
    // checks. They must stand before the dispatch that logs the lines.
    QTest::ignoreMessage(QtDebugMsg, "数据处理1： 6582307f");
    dispatch(hex("6582307f"));

    // A program report logs each parameter in decimal (50 to 60), then the payload in hex (32 to
    // 3c), then the whole read.
    for (int i = 0; i < 11; ++i)
        QTest::ignoreMessage(QtDebugMsg, qPrintable(QString::number(50 + i)));
    QTest::ignoreMessage(QtDebugMsg, "32333435363738393a3b3c");
    QTest::ignoreMessage(QtDebugMsg, "数据处理1： 65820df632333435363738393a3b3c");
    dispatch(hex("65820df6") + counting(11, 50));
}

// No widget is used here, so a QCoreApplication is enough and the test runs without a display.
QTEST_GUILESS_MAIN(TestDeviceReplies)
#include "tst_devicereplies.moc"
