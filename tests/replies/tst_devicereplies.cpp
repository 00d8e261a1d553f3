#include "devicereplies.h"
#include "mixermodel.h"
#include "presetimage.h"
#include "replyreader.h"

#include <QRandomGenerator>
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
    return "?";
}

QStringList describe(const QVector<ReplyEvent> &events)
{
    QStringList out;
    for (const ReplyEvent &e : events)
        out << describe(e);
    return out;
}

// The events of each read, joined by commas.
QStringList feed(DeviceReplies &parser, const QList<QByteArray> &reads)
{
    QStringList out;
    for (const QByteArray &r : reads)
        out << describe(parser.parse(r)).join(',');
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
    void resetDropsAPendingReply();
    void levelFloodIsALoop();
    void randomCutsMatchOneRead();
    void headsComeOnceAndEarly();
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
    QTest::newRow("hello after a stray byte") << QList<QByteArray>{hex("aa6582307f")}
                                              << QStringList{"hello"};
    QTest::newRow("bye") << QList<QByteArray>{hex("65823000")} << QStringList{"bye"};
    QTest::newRow("hello split in two reads") << QList<QByteArray>{hex("6582"), hex("307f")}
                                              << QStringList{"", "hello"};
    QTest::newRow("hello then dump in two reads")
        << QList<QByteArray>{hex("6582307f"), header + dump.left(300), dump.mid(300)}
        << QStringList{"hello", "", "dump collected 968"};
    QTest::newRow("dump in one read of 972")
        << QList<QByteArray>{header + dump} << QStringList{"dump direct 968"};
    QTest::newRow("header alone, then the payload")
        << QList<QByteArray>{header, dump.left(1), dump.mid(1)}
        << QStringList{"", "", "dump collected 968"};
    QTest::newRow("dump with a level report glued to its end")
        << QList<QByteArray>{header + dump.left(500), dump.mid(500) + level}
        << QStringList{"", "dump collected 968,level 16 32"};
    QTest::newRow("whole dump and a level report in one read")
        << QList<QByteArray>{header + dump + level}
        << QStringList{"dump search 968,level 16 32"};
    QTest::newRow("hello and dump header in one read")
        << QList<QByteArray>{hex("6582307f") + header + dump}
        << QStringList{"hello,dump search 968"};
    QTest::newRow("a reply after the dump")
        << QList<QByteArray>{header + dump + hex("65823000")}
        << QStringList{"dump direct 968,bye"};
    QTest::newRow("memory recalled") << QList<QByteArray>{hex("658234")}
                                     << QStringList{"recalled"};
    QTest::newRow("memory recalled after a stray byte") << QList<QByteArray>{hex("00658234")}
                                                        << QStringList{"recalled"};
    QTest::newRow("state to be read again") << QList<QByteArray>{hex("65827f")}
                                            << QStringList{"reread"};
    QTest::newRow("level report") << QList<QByteArray>{hex("39b54050")}
                                  << QStringList{"level 64 80"};
    QTest::newRow("two level reports, in order")
        << QList<QByteArray>{hex("39b5102039b53040")}
        << QStringList{"level 16 32,level 48 64"};
    QTest::newRow("bytes around a report") << QList<QByteArray>{hex("010239b51020aa")}
                                           << QStringList{"level 16 32"};
    QTest::newRow("a level report and a reply")
        << QList<QByteArray>{hex("39b51020658233")} << QStringList{"level 16 32,stored"};
    QTest::newRow("a report after a level report")
        << QList<QByteArray>{hex("39b510206582092701020304")}
        << QStringList{"level 16 32,fx 9"};
    QTest::newRow("EQ reset after a stray byte") << QList<QByteArray>{hex("016582430b")}
                                                 << QStringList{"eqreset 11"};
    QTest::newRow("EQ reset") << QList<QByteArray>{hex("6582430f")} << QStringList{"eqreset 15"};
    QTest::newRow("EQ reset of channel 16") << QList<QByteArray>{hex("65824310")}
                                            << QStringList{""};
    QTest::newRow("copy done") << QList<QByteArray>{hex("658241")} << QStringList{"copy"};
    QTest::newRow("preset accepted") << QList<QByteArray>{hex("6582ff")}
                                     << QStringList{"preset"};
    QTest::newRow("preset accepted with its 32") << QList<QByteArray>{hex("016582ff32")}
                                                 << QStringList{"preset"};
    QTest::newRow("effect stored, 0A") << QList<QByteArray>{hex("65820a2b")}
                                       << QStringList{"fxstored 10"};
    QTest::newRow("effect stored, 0C") << QList<QByteArray>{hex("0065820c2b")}
                                       << QStringList{"fxstored 9"};
    QTest::newRow("effect report 27") << QList<QByteArray>{hex("65820a2701020304")}
                                      << QStringList{"fx 10"};
    QTest::newRow("layout B") << QList<QByteArray>{hex("0065820d2a") + counting(44)}
                              << QStringList{"fx 10"};
    QTest::newRow("layout A") << QList<QByteArray>{hex("006582092a2b") + counting(43)}
                              << QStringList{"fx 9"};
    QTest::newRow("09 F6") << QList<QByteArray>{hex("00658209f6") + counting(11)}
                           << QStringList{"fx 9"};
    QTest::newRow("parameter acknowledgement") << QList<QByteArray>{hex("65820201")}
                                               << QStringList{""};
    QTest::newRow("sync done acknowledged") << QList<QByteArray>{hex("658239")}
                                            << QStringList{""};
    QTest::newRow("0C 27 is no report") << QList<QByteArray>{hex("65820c27") + counting(4)}
                                        << QStringList{""};
    QTest::newRow("09 2A without 2B acknowledges a recall")
        << QList<QByteArray>{hex("6582092a") + counting(44)} << QStringList{""};
    QTest::newRow("0C 2A 2B is layout B") << QList<QByteArray>{hex("65820c2a2b") + counting(43)}
                                          << QStringList{"fx 9"};
    QTest::newRow("dump request reply without FF") << QList<QByteArray>{hex("658231fe")}
                                                   << QStringList{""};
    // Every whole reply of a read is handled, in order, and no reply is
    // looked for inside another one's payload.
    QTest::newRow("replies in one read, in order")
        << QList<QByteArray>{hex("006582430b" "658234" "6582307f" "65823000" "39b51020")}
        << QStringList{"eqreset 11,recalled,hello,bye,level 16 32"};
    QTest::newRow("recall acknowledged, its full report glued")
        << QList<QByteArray>{hex("6582092a" "6582092a2b") + counting(43)}
        << QStringList{"fx 9"};
    QTest::newRow("memory stored, a state report glued")
        << QList<QByteArray>{hex("658233" "65820c2a") + counting(44)}
        << QStringList{"stored,fx 9"};
    QTest::newRow("a state report whose payload spells bye")
        << QList<QByteArray>{hex("39b51020" "65820c2a01") + hex("65823000") + counting(39)}
        << QStringList{"level 16 32,fx 9"};
    QTest::newRow("a full report whose payload holds a level tag")
        << QList<QByteArray>{hex("65820a2a2b") + counting(20) + hex("39b5") + counting(21)}
        << QStringList{"fx 10"};
    QTest::newRow("a report completed by the next read")
        << QList<QByteArray>{hex("65820cf7010203"), hex("0405060708" "39b51020")}
        << QStringList{"", "fx 9,level 16 32"};
    // Incomplete replies wait for the rest; nothing is acted on meanwhile.
    QTest::newRow("lone 65") << QList<QByteArray>{hex("65")} << QStringList{""};
    QTest::newRow("lone 65 82") << QList<QByteArray>{hex("6582")} << QStringList{""};
    QTest::newRow("hello without argument") << QList<QByteArray>{hex("658230")}
                                            << QStringList{""};
    QTest::newRow("EQ reset without channel") << QList<QByteArray>{hex("00658243")}
                                              << QStringList{""};
    QTest::newRow("level report without R") << QList<QByteArray>{hex("39b510")}
                                            << QStringList{""};
    QTest::newRow("later level report without R") << QList<QByteArray>{hex("0139b510")}
                                                  << QStringList{""};
    QTest::newRow("layout A one byte short")
        << QList<QByteArray>{hex("6582092a2b") + counting(42)} << QStringList{""};
    QTest::newRow("layout B one byte short")
        << QList<QByteArray>{hex("0065820c2a") + counting(43)} << QStringList{""};
    QTest::newRow("F6 one byte short") << QList<QByteArray>{hex("658209f6") + counting(10)}
                                       << QStringList{""};
    QTest::newRow("F7 one byte short") << QList<QByteArray>{hex("0065820df7") + counting(7)}
                                       << QStringList{""};
    QTest::newRow("27 one byte short") << QList<QByteArray>{hex("65820927010203")}
                                       << QStringList{""};
    QTest::newRow("empty read") << QList<QByteArray>{QByteArray()} << QStringList{""};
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
            QCOMPARE(parser.pendingSize(), 0);
        }
    }
}

void TestDeviceReplies::dumpHeaderStartsANewDump()
{
    DeviceReplies parser;
    const QByteArray dump = trickyDump();
    parser.parse(hex("658231ff") + dump.left(200));
    QCOMPARE(parser.pendingSize(), 4 + 200);
    // A completed dump followed by a new header in the same read.
    const QVector<ReplyEvent> events = parser.parse(dump.mid(200) + hex("658231ff") + "abc");
    QCOMPARE(describe(events), QStringList{"dump collected 968"});
    QCOMPARE(parser.pendingSize(), 4 + 3);
}

void TestDeviceReplies::resetDropsAPendingReply()
{
    DeviceReplies parser;
    parser.parse(hex("658231ff") + QByteArray(100, '\0'));
    QCOMPARE(parser.pendingSize(), 104);
    parser.reset();
    QCOMPARE(parser.pendingSize(), 0);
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
    QCOMPARE(events.first().left, 0);
    QCOMPARE(events.last().left, (reports - 1) & 0xFF);   // the latest is handled last
    QCOMPARE(events.last().right, ((reports - 1) >> 8) & 0xFF);
}

namespace {

// One valid reply of every kind the mixer sends, chosen at random: level
// reports, dumps, system replies, effect reports and acknowledgements.
QByteArray randomReply(QRandomGenerator &rng)
{
    const auto bytes = [&rng](int n) {
        QByteArray b(n, '\0');
        for (char &c : b)
            c = char(rng.bounded(256));
        return b;
    };
    const char *const fixed[] = {"6582307f", "65823000", "658234", "658233", "658241", "6582ff",
                                 "65827f", "658239", "6582092a", "65820a2b", "65820c2b",
                                 "65820201", "65820f09", "65824305", "65824300"};
    switch (rng.bounded(9)) {
    case 0: return hex("39b5") + bytes(2);
    case 1: return hex(fixed[rng.bounded(int(std::size(fixed)))]);
    case 2: return hex("658231ff") + bytes(DeviceDumpSize);
    case 3: return hex(rng.bounded(2) ? "6582092a2b" : "65820a2a2b") + bytes(43);
    case 4: return hex(rng.bounded(2) ? "65820c2a" : "65820d2a") + bytes(44);
    case 5: return hex(rng.bounded(2) ? "658209f6" : "65820df6") + bytes(11);
    case 6: return hex(rng.bounded(2) ? "65820af7" : "65820cf7") + bytes(8);
    case 7: return hex("65820a27") + bytes(4);
    default: return bytes(rng.bounded(1, 4));   // stray bytes between replies
    }
}

struct Handled
{
    QStringList events;
    QByteArray effects;   // both effect records after the stream
    int foot;
};

// Feeds the stream in reads cut at the given offsets into a fresh parser.
Handled handle(const QByteArray &stream, const QVector<int> &cuts)
{
    memset(effectChannels, 0, sizeof effectChannels);
    footSwitch = 0;
    DeviceReplies parser;
    Handled out;
    int from = 0;
    for (int cut : cuts + QVector<int>{stream.size()}) {
        for (const ReplyEvent &e : parser.parse(stream.mid(from, cut - from))) {
            // How a dump arrived depends on the reads; what it holds does not.
            out.events << (e.kind == ReplyEvent::DumpComplete ? "dump " + e.data.toHex()
                                                              : describe(e));
        }
        from = cut;
    }
    out.effects = QByteArray(reinterpret_cast<const char *>(effectChannels), sizeof effectChannels);
    out.foot = footSwitch;
    return out;
}

} // namespace

// The same stream gives the same replies, in the same order, with the same
// effect records, however it is cut into reads.
void TestDeviceReplies::randomCutsMatchOneRead()
{
    // The replies' debug lines would fill the log.
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext &, const QString &) {});
    QRandomGenerator rng(20261217);
    for (int round = 0; round < 200; ++round) {
        QByteArray stream;
        const int replies = rng.bounded(1, 40);
        for (int i = 0; i < replies; ++i)
            stream += randomReply(rng);
        QVector<int> cuts;
        QStringList cutText;
        for (int at = rng.bounded(1, 60); at < stream.size(); at += rng.bounded(1, 300)) {
            cuts << at;
            cutText << QString::number(at);
        }
        const Handled whole = handle(stream, {});
        const Handled cut = handle(stream, cuts);
        if (cut.events != whole.events || cut.effects != whole.effects || cut.foot != whole.foot) {
            qInstallMessageHandler(previous);
            QFAIL(qPrintable(QString("round %1: stream %2 cut at %3")
                                 .arg(round).arg(QString(stream.toHex()), cutText.join(' '))));
        }
    }
    qInstallMessageHandler(previous);
}

// The link acknowledges a frame by the head of its reply, which it learns as
// soon as the head is there, once per reply, and never from a payload.
void TestDeviceReplies::headsComeOnceAndEarly()
{
    ReplyReader reader;
    QVector<QByteArray> heads;
    QVector<ReplyReader::Reply> replies;
    reader.read(hex("39b51020" "6582"), &replies, &heads);
    QVERIFY(heads.isEmpty());
    reader.read(hex("31ff") + QByteArray(500, '\x65') + hex("6582"), &replies, &heads);
    QCOMPARE(heads, QVector<QByteArray>{hex("658231ff")});   // the dump's head, before its end
    reader.read(QByteArray(466, '\0'), &replies, &heads);
    QCOMPARE(heads.size(), 1);
    reader.read(hex("658239" "6582092a"), &replies, &heads);
    QCOMPARE(heads, (QVector<QByteArray>{hex("658231ff"), hex("658239"), hex("6582092a")}));
    QCOMPARE(replies.size(), 3);   // level report, dump, sync acknowledged
    QVERIFY(replies[1].offset < 0);   // begun in an earlier read
    QCOMPARE(reader.tailSize(), 4);   // 09 2A waits for what follows it
    reader.read(hex("39b51020"), &replies, &heads);
    QCOMPARE(heads.size(), 3);
    QCOMPARE(replies.size(), 5);
    QCOMPARE(replies[3].bytes, hex("6582092a"));
    QCOMPARE(replies[3].offset, -4);
    QCOMPARE(replies[4].offset, 0);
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
