#include "devicereplies.h"
#include "mixermodel.h"

#include <QtTest>

namespace {

QByteArray hex(const char *text) { return QByteArray::fromHex(text); }

// A dump whose payload spells replies and level tags: pans 101, 130, 48, 0
// are the bye reply, and a dump header and a level tag sit in it too.
QByteArray trickyDump()
{
    QByteArray d(DeviceDumpSize, '\0');
    for (int i = 0; i < d.size(); ++i)
        d[i] = char(i * 7);
    d.replace(0, 4, hex("65823000"));
    d.replace(100, 4, hex("39b54050"));
    d.replace(500, 4, hex("658231ff"));
    d.replace(964, 4, hex("65823000"));
    return d;
}

QString describe(const ReplyEvent &e)
{
    switch (e.kind) {
    case ReplyEvent::Hello: return "hello";
    case ReplyEvent::Bye: return "bye";
    case ReplyEvent::DumpComplete: {
        static const char *forms[] = {"direct", "search", "collected"};
        return QString("dump %1 %2").arg(forms[e.form]).arg(e.data.size());
    }
    case ReplyEvent::MemoryRecalled:
        return e.form == ReplyEvent::Direct ? "recalled direct" : "recalled search";
    case ReplyEvent::StateReread: return "reread";
    case ReplyEvent::MemoryStored: return "stored";
    case ReplyEvent::CopyDone: return "copy";
    case ReplyEvent::EqReset: return QString("eqreset %1").arg(e.channel);
    case ReplyEvent::PresetAccepted: return "preset";
    case ReplyEvent::EffectStored: return QString("fxstored %1").arg(e.channel);
    case ReplyEvent::EffectChanged: return QString("fx %1").arg(e.channel);
    case ReplyEvent::LevelReport: return QString("level %1 %2").arg(e.left).arg(e.right);
    }
    return "?";
}

QStringList describe(const QVector<ReplyEvent> &events)
{
    QStringList out;
    for (const ReplyEvent &e : events)
        out << describe(e);
    return out;
}

QStringList feed(DeviceReplies &parser, const QList<QByteArray> &reads)
{
    QStringList out;
    for (const QByteArray &r : reads)
        out << describe(parser.parse(r));
    return out;
}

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
    void reads_data();
    void reads();
    void dumpSurvivesEverySplit();
    void dumpHeaderStartsANewDump();
    void resetDropsACollectedDump();
    void levelFloodIsALoop();
    void layoutA();
    void layoutB();
    void programReports_data();
    void programReports();
    void debugLines();
};

void TestDeviceReplies::init()
{
    memset(effectChannels, 0, sizeof effectChannels);
    footSwitch = 0;
}

void TestDeviceReplies::reads_data()
{
    QTest::addColumn<QList<QByteArray>>("reads");
    QTest::addColumn<QStringList>("events");

    const QByteArray header = hex("658231ff");
    const QByteArray dump = trickyDump();
    const QByteArray level = hex("39b51020");

    QTest::newRow("hello") << QList<QByteArray>{hex("6582307f")}
                           << QStringList{"hello"};
    QTest::newRow("hello, searched") << QList<QByteArray>{hex("aa6582307f")}
                                     << QStringList{"hello"};
    QTest::newRow("bye") << QList<QByteArray>{hex("65823000")} << QStringList{"bye"};
    QTest::newRow("hello then dump in two reads")
        << QList<QByteArray>{hex("6582307f"), header + dump.left(300), dump.mid(300)}
        << QStringList{"hello", "dump collected 968"};
    QTest::newRow("dump in one read of 972")
        << QList<QByteArray>{header + dump} << QStringList{"dump direct 968"};
    QTest::newRow("header alone, then the payload")
        << QList<QByteArray>{header, dump.left(1), dump.mid(1)}
        << QStringList{"dump collected 968"};
    QTest::newRow("dump with a level report glued to its end")
        << QList<QByteArray>{header + dump.left(500), dump.mid(500) + level}
        << QStringList{"dump collected 968", "level 16 32"};
    QTest::newRow("whole dump and a level report in one read")
        << QList<QByteArray>{header + dump + level}
        << QStringList{"dump search 968", "level 16 32"};
    QTest::newRow("hello and dump header in one read")
        << QList<QByteArray>{hex("6582307f") + header + dump}
        << QStringList{"hello", "dump search 968"};
    QTest::newRow("a reply after the dump is a read of its own")
        << QList<QByteArray>{header + dump + hex("65823000")}
        << QStringList{"dump direct 968", "bye"};
    QTest::newRow("memory recalled, direct") << QList<QByteArray>{hex("658234")}
                                             << QStringList{"recalled direct"};
    QTest::newRow("memory recalled, searched") << QList<QByteArray>{hex("00658234")}
                                               << QStringList{"recalled search"};
    QTest::newRow("state to be read again") << QList<QByteArray>{hex("65827f")}
                                            << QStringList{"reread"};
    QTest::newRow("level report") << QList<QByteArray>{hex("39b54050")}
                                  << QStringList{"level 64 80"};
    QTest::newRow("two reports: the second first")
        << QList<QByteArray>{hex("39b5102039b53040")}
        << QStringList{"level 48 64", "level 16 32"};
    QTest::newRow("bytes around a report") << QList<QByteArray>{hex("010239b51020aa")}
                                           << QStringList{"level 16 32"};
    QTest::newRow("stored wins over a level report")
        << QList<QByteArray>{hex("39b51020658233")} << QStringList{"stored"};
    QTest::newRow("direct reply after a report at the start")
        << QList<QByteArray>{hex("39b510206582092701020304")}
        << QStringList{"fx 9", "level 16 32"};
    QTest::newRow("EQ reset, searched") << QList<QByteArray>{hex("016582430b")}
                                        << QStringList{"eqreset 11"};
    QTest::newRow("EQ reset, direct") << QList<QByteArray>{hex("6582430f")}
                                      << QStringList{"eqreset 15"};
    QTest::newRow("EQ reset of channel 16") << QList<QByteArray>{hex("65824310")}
                                            << QStringList{};
    QTest::newRow("copy done") << QList<QByteArray>{hex("658241")} << QStringList{"copy"};
    QTest::newRow("preset accepted, direct") << QList<QByteArray>{hex("6582ff")}
                                             << QStringList{"preset"};
    QTest::newRow("preset accepted, searched") << QList<QByteArray>{hex("016582ff32")}
                                               << QStringList{"preset"};
    QTest::newRow("effect stored, direct 0A") << QList<QByteArray>{hex("65820a2b")}
                                              << QStringList{"fxstored 10"};
    QTest::newRow("effect stored, searched 0C") << QList<QByteArray>{hex("0065820c2b")}
                                                << QStringList{"fxstored 9"};
    QTest::newRow("effect report 27") << QList<QByteArray>{hex("65820a2701020304")}
                                      << QStringList{"fx 10"};
    QTest::newRow("layout B, searched")
        << QList<QByteArray>{hex("0065820d2a") + counting(44)} << QStringList{"fx 10"};
    QTest::newRow("parameter acknowledgement") << QList<QByteArray>{hex("65820201")}
                                               << QStringList{};
    // Which forms recognise a row, and the order of the search.
    QTest::newRow("report 27 is direct only") << QList<QByteArray>{hex("0065820927") + counting(4)}
                                              << QStringList{};
    QTest::newRow("layout A is direct only") << QList<QByteArray>{hex("006582092a2b") + counting(43)}
                                             << QStringList{};
    QTest::newRow("09 F6 is not searched") << QList<QByteArray>{hex("00658209f6") + counting(11)}
                                           << QStringList{};
    QTest::newRow("0C 27 is no report") << QList<QByteArray>{hex("65820c27") + counting(4)}
                                        << QStringList{};
    QTest::newRow("09 2A needs its 2B") << QList<QByteArray>{hex("6582092a") + counting(44)}
                                        << QStringList{};
    QTest::newRow("0C 2A 2B is layout B") << QList<QByteArray>{hex("65820c2a2b") + counting(43)}
                                          << QStringList{"fx 9"};
    QTest::newRow("hello is searched before stored")
        << QList<QByteArray>{hex("00658233") + hex("6582307f")} << QStringList{"hello"};
    QTest::newRow("recalled is searched before EQ reset")
        << QList<QByteArray>{hex("006582430b") + hex("658234")} << QStringList{"recalled search"};
    QTest::newRow("the bytes after the last occurrence count")
        << QList<QByteArray>{hex("006582307f6582300039b51020")} << QStringList{"bye"};
    QTest::newRow("dump request reply without FF") << QList<QByteArray>{hex("658231fe")}
                                                   << QStringList{};
    // Incomplete replies and reports are ignored.
    QTest::newRow("lone 65") << QList<QByteArray>{hex("65")} << QStringList{};
    QTest::newRow("lone 65 82") << QList<QByteArray>{hex("6582")} << QStringList{};
    QTest::newRow("hello without argument") << QList<QByteArray>{hex("658230")}
                                            << QStringList{};
    QTest::newRow("EQ reset without channel") << QList<QByteArray>{hex("00658243")}
                                              << QStringList{};
    QTest::newRow("level report without R") << QList<QByteArray>{hex("39b510")}
                                            << QStringList{};
    QTest::newRow("later level report without R") << QList<QByteArray>{hex("0139b510")}
                                                  << QStringList{};
    QTest::newRow("layout A one byte short")
        << QList<QByteArray>{hex("6582092a2b") + counting(42)} << QStringList{};
    QTest::newRow("layout B one byte short, searched")
        << QList<QByteArray>{hex("0065820c2a") + counting(43)} << QStringList{};
    QTest::newRow("F6 one byte short") << QList<QByteArray>{hex("658209f6") + counting(10)}
                                       << QStringList{};
    QTest::newRow("F7 one byte short, searched")
        << QList<QByteArray>{hex("0065820df7") + counting(7)} << QStringList{};
    QTest::newRow("27 one byte short") << QList<QByteArray>{hex("65820927010203")}
                                       << QStringList{};
    QTest::newRow("empty read") << QList<QByteArray>{QByteArray()} << QStringList{};
}

void TestDeviceReplies::reads()
{
    QFETCH(QList<QByteArray>, reads);
    QFETCH(QStringList, events);
    DeviceReplies parser;
    QCOMPARE(feed(parser, reads), events);
}

// Whatever the split after the header, the dump is taken byte for byte and
// nothing in its payload is mistaken for a reply or a level report.
void TestDeviceReplies::dumpSurvivesEverySplit()
{
    const QByteArray dump = trickyDump();
    const QByteArray stream = hex("658231ff") + dump + hex("39b51020");
    for (int first = 4; first <= 4 + dump.size(); ++first) {
        for (int second : {first, first + (stream.size() - 4 - first) / 2}) {
            DeviceReplies parser;
            QVector<ReplyEvent> events = parser.parse(stream.left(first));
            events += parser.parse(stream.mid(first, second - first));
            events += parser.parse(stream.mid(second));
            QCOMPARE(events.size(), 2);
            QCOMPARE(events[0].kind, ReplyEvent::DumpComplete);
            QCOMPARE(events[0].data, dump);
            QCOMPARE(events[0].form, first == stream.size() - 4 ? ReplyEvent::Direct
                                                                  : ReplyEvent::Collected);
            QCOMPARE(describe(events[1]), QString("level 16 32"));
            QVERIFY(!parser.collecting());
        }
    }
}

void TestDeviceReplies::dumpHeaderStartsANewDump()
{
    DeviceReplies parser;
    const QByteArray dump = trickyDump();
    parser.parse(hex("658231ff") + dump.left(200));
    QCOMPARE(parser.collectedSize(), 200);
    // A completed dump followed by a new header in the same read.
    const QVector<ReplyEvent> events = parser.parse(dump.mid(200) + hex("658231ff") + "abc");
    QCOMPARE(describe(events), QStringList{"dump collected 968"});
    QVERIFY(parser.collecting());
    QCOMPARE(parser.collectedSize(), 3);
}

void TestDeviceReplies::resetDropsACollectedDump()
{
    DeviceReplies parser;
    parser.parse(hex("658231ff") + QByteArray(100, '\0'));
    QVERIFY(parser.collecting());
    parser.reset();
    QVERIFY(!parser.collecting());
    QCOMPARE(parser.collectedSize(), 0);
    // After the reset the bytes are replies again.
    QCOMPARE(describe(parser.parse(hex("65823000"))), QStringList{"bye"});
}

void TestDeviceReplies::levelFloodIsALoop()
{
    const int reports = 200000;
    QByteArray read;
    read.reserve(reports * 4);
    for (int i = 0; i < reports; ++i)
        read += hex("39b5") + char(i & 0xFF) + char((i >> 8) & 0xFF);
    DeviceReplies parser;
    const QVector<ReplyEvent> events = parser.parse(read);
    QCOMPARE(events.size(), reports);
    QCOMPARE(events.first().left, (reports - 1) & 0xFF);   // the last report is shown first
    QCOMPARE(events.last().left, 0);
    QCOMPARE(events.last().right, 0);
}

// Full report: the layout the frame builder and the effect page read.
void TestDeviceReplies::layoutA()
{
    DeviceReplies parser;
    QCOMPARE(describe(parser.parse(hex("65820a2a2b") + counting(43))), QStringList{"fx 10"});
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
    DeviceReplies parser;
    QByteArray report = hex("65820c2a") + counting(44);
    report[4] = 2;   // foot switch
    QCOMPARE(describe(parser.parse(report)), QStringList{"fx 9"});
    const EffectChannelData &r = effectChannels[0];
    QCOMPARE(footSwitch, 2);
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

    QTest::newRow("09 F6 direct") << hex("658209f6") + counting(11, 50) << 0
                                  << int(EffectParamBlock::revLevel) << 11;
    QTest::newRow("0A F7 direct") << hex("65820af7") + counting(8, 50) << 1
                                  << int(EffectParamBlock::modLevel) << 8;
    QTest::newRow("0D F6 searched") << hex("0165820df6") + counting(11, 50) << 1
                                    << int(EffectParamBlock::revLevel) << 11;
    QTest::newRow("0C F7 searched") << hex("0165820cf7") + counting(8, 50) << 0
                                    << int(EffectParamBlock::modLevel) << 8;
}

void TestDeviceReplies::programReports()
{
    QFETCH(QByteArray, read);
    QFETCH(int, record);
    QFETCH(int, first);
    QFETCH(int, count);
    DeviceReplies parser;
    QCOMPARE(describe(parser.parse(read)), QStringList{QString("fx %1").arg(9 + record)});
    const EffectChannelData &r = effectChannels[record];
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
    DeviceReplies parser;
    QTest::ignoreMessage(QtDebugMsg, "数据处理1： 6582307f");
    parser.parse(hex("6582307f"));

    for (int i = 0; i < 11; ++i)
        QTest::ignoreMessage(QtDebugMsg, qPrintable(QString::number(50 + i)));
    QTest::ignoreMessage(QtDebugMsg, "32333435363738393a3b3c");
    parser.parse(hex("0165820df6") + counting(11, 50));
}

QTEST_GUILESS_MAIN(TestDeviceReplies)
#include "tst_devicereplies.moc"
