// The one reader of device bytes: replies cut by the table's lengths, a reply
// split between reads completed within its time, an effect report cut short
// given up at the first byte that is none of its own, a reply out of time
// given up with the bytes after its head read again, a dump's never, what the
// link learns of replies on their way, and the same replies whatever the reads.

#include "effectreports.h"
#include "presetimage.h"
#include "replyreader.h"

#include <QRandomGenerator>
#include <QtTest>

namespace {

QByteArray hex(const char *text) { return QByteArray::fromHex(text); }

QByteArray counting(int n, int first = 1)
{
    QByteArray a;
    for (int i = 0; i < n; ++i)
        a.append(char(first + i));
    return a;
}

// One read: its bytes (none for a poll that read nothing) and its time.
struct TimedRead
{
    qint64 at;
    QByteArray bytes;
};

// The replies of each read as hex, one entry per read.
QStringList readAll(ReplyReader &reader, const QVector<TimedRead> &reads)
{
    QStringList out;
    for (const TimedRead &r : reads)
        out << QString::fromLatin1(reader.read(r.bytes, r.at).toHex(' '));
    return out;
}

} // namespace

Q_DECLARE_METATYPE(QVector<TimedRead>)

class TestReplyReader : public QObject
{
    Q_OBJECT

private slots:
    void cutting_data();
    void cutting();
    void timing_data();
    void timing();
    void reportCutShortIsNeverPassedOn_data();
    void reportCutShortIsNeverPassedOn();
    void dumpSurvivesEverySplit();
    void linkSeesRepliesOnTheirWay();
    void clearStartsEmpty();
    void levelFloodIsOneReport();
    void forEachReplySkipsStrayBytes();
    void sameRepliesWhateverTheReads();
};

void TestReplyReader::cutting_data()
{
    QTest::addColumn<QVector<TimedRead>>("reads");
    QTest::addColumn<QStringList>("replies");

    const QByteArray level = hex("39b51020");
    QTest::newRow("hello after a stray byte")
        << QVector<TimedRead>{{0, hex("aa6582307f")}} << QStringList{"65 82 30 7f"};
    QTest::newRow("a run of level reports is its last")
        << QVector<TimedRead>{{0, hex("39b5102039b53040")}} << QStringList{"39 b5 30 40"};
    QTest::newRow("level runs between other replies")
        << QVector<TimedRead>{{0, hex("39b51020" "39b51121" "658233" "39b51222")}}
        << QStringList{"39 b5 11 21 65 82 33 39 b5 12 22"};
    QTest::newRow("hello split in two reads")
        << QVector<TimedRead>{{0, hex("6582")}, {0, hex("307f")}} << QStringList{"", "65 82 30 7f"};
    QTest::newRow("hello argument neither hello nor bye is no reply")
        << QVector<TimedRead>{{0, hex("658230" "39b51020")}} << QStringList{"39 b5 10 20"};
    QTest::newRow("EQ reset of channel 16 is no reply")
        << QVector<TimedRead>{{0, hex("65824310" "658233")}} << QStringList{"65 82 33"};
    QTest::newRow("09 2A waits for the byte after it")
        << QVector<TimedRead>{{0, hex("6582092a")}, {0, hex("658239")}}
        << QStringList{"", "65 82 09 2a 65 82 39"};
    QTest::newRow("0C 27 is an acknowledgement")
        << QVector<TimedRead>{{0, hex("65820c27") + counting(4)}} << QStringList{"65 82 0c 27"};
    QTest::newRow("a level report read alone")
        << QVector<TimedRead>{{0, level}} << QStringList{"39 b5 10 20"};
    // The state report's distortion bytes 221 and 222 hold any byte.
    const QByteArray spelling = hex("65820c2a") + counting(13) + hex("65823000") + counting(27);
    QTest::newRow("payload bytes are no replies")
        << QVector<TimedRead>{{0, spelling + level}}
        << QStringList{QString::fromLatin1((spelling + level).toHex(' '))};
    // A byte of 80-FF where a report holds 0-127 is no byte of the report's:
    // the reply that cut it short begins just before it.
    QTest::newRow("effect report cut short by a bye")
        << QVector<TimedRead>{{0, hex("65820c2a01" "65823000") + counting(39) + level}}
        << QStringList{"65 82 30 00 39 b5 10 20"};
    QTest::newRow("a report's bytes of 7F are its own")
        << QVector<TimedRead>{{0, hex("65820cf6") + QByteArray(11, '\x7f') + level}}
        << QStringList{"65 82 0c f6 7f 7f 7f 7f 7f 7f 7f 7f 7f 7f 7f 39 b5 10 20"};
    QTest::newRow("effect report whose first byte is none of its own")
        << QVector<TimedRead>{{0, hex("65820cf6" "90") + counting(10) + level}}
        << QStringList{"39 b5 10 20"};
    QTest::newRow("program report cut short by a level report")
        << QVector<TimedRead>{{0, hex("65820df6") + counting(3)}, {0, level + counting(8)}}
        << QStringList{"", "39 b5 10 20"};
    QTest::newRow("a report completed by the next read")
        << QVector<TimedRead>{{0, hex("65820cf7010203")}, {0, hex("0405060708" "39b51020")}}
        << QStringList{"", "65 82 0c f7 01 02 03 04 05 06 07 08 39 b5 10 20"};
}

void TestReplyReader::cutting()
{
    QFETCH(QVector<TimedRead>, reads);
    QFETCH(QStringList, replies);
    ReplyReader reader;
    QCOMPARE(readAll(reader, reads), replies);
}

void TestReplyReader::timing_data()
{
    QTest::addColumn<QVector<TimedRead>>("reads");
    QTest::addColumn<QStringList>("replies");

    QByteArray dump(DeviceDumpSize, '\0');
    dump.replace(695, 4, hex("65823000"));   // pans spelling the bye reply
    const QByteArray header = hex("658231ff");
    const QString wholeDump = QString::fromLatin1((header + dump).toHex(' '));

    QTest::newRow("short reply split 250 ms apart")
        << QVector<TimedRead>{{1000, hex("6582")}, {1250, hex("307f")}}
        << QStringList{"", "65 82 30 7f"};
    QTest::newRow("a reply cut short is dropped at the first poll after 500 ms")
        << QVector<TimedRead>{{0, hex("658209")}, {400, QByteArray()}, {501, QByteArray()},
                              {510, hex("39b51020")}}
        << QStringList{"", "", "", "39 b5 10 20"};
    // A reply's time is up after its time, not at it.
    QTest::newRow("a poll at exactly 500 ms still waits")
        << QVector<TimedRead>{{0, hex("658230")}, {500, QByteArray()}, {510, hex("7f")}}
        << QStringList{"", "", "65 82 30 7f"};
    QTest::newRow("a poll at exactly 2000 ms still waits for a dump")
        << QVector<TimedRead>{{0, header + dump.left(400)}, {2000, QByteArray()},
                              {2010, dump.mid(400)}}
        << QStringList{"", "", wholeDump};
    QTest::newRow("a reply's rest after its time is no part of it")
        << QVector<TimedRead>{{0, hex("658230")}, {ReplyWaitMs + 1, QByteArray()},
                              {ReplyWaitMs + 2, hex("7f" "39b51020")}}
        << QStringList{"", "", "39 b5 10 20"};
    // The mode report's bytes hold any value: one cut short may hold the
    // start of a reply that came with it, and is as old.
    QTest::newRow("a reply inside one given up is out of time too")
        << QVector<TimedRead>{{0, hex("65820a27" "658230")}, {ReplyWaitMs + 1, QByteArray()},
                              {ReplyWaitMs + 2, hex("7f" "39b51020")}}
        << QStringList{"", "", "39 b5 10 20"};
    QTest::newRow("bytes read late still complete a reply")
        << QVector<TimedRead>{{0, hex("6582")}, {700, hex("307f")}}
        << QStringList{"", "65 82 30 7f"};
    // A stall inside a report leaves the time to see what follows it.
    QTest::newRow("report one byte short, a stall inside it")
        << QVector<TimedRead>{{0, hex("65820df7010203")}, {600, hex("0405060765")}, {610, hex("82307f")}}
        << QStringList{"", "", "65 82 30 7f"};
    QTest::newRow("report ending in 65, a stall inside it, nothing after it")
        << QVector<TimedRead>{{0, hex("65820df7010203")}, {600, hex("0405060765")},
                              {600 + ReplyWaitMs, QByteArray()}, {601 + ReplyWaitMs, QByteArray()}}
        << QStringList{"", "", "", "65 82 0d f7 01 02 03 04 05 06 07 65"};
    QTest::newRow("whole report, a stall inside it")
        << QVector<TimedRead>{{0, hex("65820df7010203")}, {600, hex("0405060708")}}
        << QStringList{"", "65 82 0d f7 01 02 03 04 05 06 07 08"};
    QTest::newRow("dump in two reads 1.5 s apart")
        << QVector<TimedRead>{{0, header + dump.left(400)}, {1500, dump.mid(400)}}
        << QStringList{"", wholeDump};
    // A dump's payload spells replies: none of a dump given up is read, nor
    // as many bytes after it as it lacked, its late rest.
    QTest::newRow("dump whose rest comes after its time: none of it is read")
        << QVector<TimedRead>{{0, header + dump.left(400)}, {2001, QByteArray()},
                              {2100, dump.mid(400) + hex("39b51020")}}
        << QStringList{"", "", "39 b5 10 20"};
    QTest::newRow("dump given up, a new dump begins among its lacking bytes")
        << QVector<TimedRead>{{0, header + dump.left(400)}, {2001, QByteArray()},
                              {2100, dump.mid(400, 100) + header}, {2200, dump}}
        << QStringList{"", "", "", wholeDump};
    QTest::newRow("dump cut short and a new dump at once: the new one is read")
        << QVector<TimedRead>{{0, header + dump.left(300) + header + dump.left(400)}, {100, dump.mid(400)}}
        << QStringList{"", wholeDump};
    // A dump's head begins a dump wherever it stands: a reply it falls in
    // was cut short, and one whose last bytes may begin it waits to see.
    QTest::newRow("level report cut short by a dump")
        << QVector<TimedRead>{{0, hex("39b510") + header + dump.left(100)}, {100, dump.mid(100)}}
        << QStringList{"", wholeDump};
    QTest::newRow("level report ending as a dump's head begins")
        << QVector<TimedRead>{{0, hex("39b51065")}, {100, hex("8231ff") + dump}}
        << QStringList{"", wholeDump};
    QTest::newRow("level report ending in 65, then another reply")
        << QVector<TimedRead>{{0, hex("39b51065")}, {100, hex("658239")}}
        << QStringList{"", "39 b5 10 65 65 82 39"};
    QTest::newRow("dump's head split 1.2 s apart")
        << QVector<TimedRead>{{0, hex("6582")}, {1200, hex("31ff") + dump}}
        << QStringList{"", wholeDump};
    QTest::newRow("dump's head split 1.2 s apart, polled between")
        << QVector<TimedRead>{{0, hex("6582")}, {600, QByteArray()}, {1200, hex("31ff") + dump}}
        << QStringList{"", "", wholeDump};
    // Only the start of a dump's head came: what goes on with it after its
    // time is the dump's late rest, and none of it is read.
    QTest::newRow("dump's head cut short, its rest after its time")
        << QVector<TimedRead>{{0, hex("6582")}, {2001, QByteArray()},
                              {2100, hex("31ff") + dump + hex("39b51020")}}
        << QStringList{"", "", "39 b5 10 20"};
    QTest::newRow("dump's head cut short, the rest of the head stalls too")
        << QVector<TimedRead>{{0, hex("6582")}, {2001, QByteArray()}, {2100, hex("31")},
                              {2601, QByteArray()}, {2700, hex("ff") + dump + hex("39b51020")}}
        << QStringList{"", "", "", "", "39 b5 10 20"};
    const QByteArray stalls = QByteArray(dump).replace(500, 2, hex("6582"));
    QTest::newRow("dump's late rest stalls where its values spell the start of a head")
        << QVector<TimedRead>{{0, header + stalls.left(400)}, {2001, QByteArray()},
                              {2100, stalls.mid(400, 102)}, {4101, QByteArray()},
                              {4200, stalls.mid(502) + hex("39b51020")}}
        << QStringList{"", "", "", "", "39 b5 10 20"};
    QTest::newRow("dump given up as the next one's head began, its rest late")
        << QVector<TimedRead>{{0, header + dump.left(600) + hex("6582")}, {2001, QByteArray()},
                              {2100, hex("31ff") + dump + hex("39b51020")}}
        << QStringList{"", "", "39 b5 10 20"};
    QTest::newRow("dump given up, a new dump's head split from its rest")
        << QVector<TimedRead>{{0, header + dump.left(900)}, {2001, QByteArray()},
                              {2100, hex("6582")}, {2200, hex("31ff") + dump}}
        << QStringList{"", "", "", wholeDump};
    // The device lost bytes of a full effect report and goes on sending
    // level reports and an acknowledgement: the report is given up at the
    // first byte that is none of its own, and what follows is read at once.
    QTest::newRow("effect report cut short, level reports after it")
        << QVector<TimedRead>{{0, hex("6582092a2b") + counting(10)},
                              {100, hex("39b51020")},
                              {200, hex("65820009" "39b51121")},
                              {300, hex("39b51222")}}
        << QStringList{"", "39 b5 10 20", "65 82 00 09 39 b5 11 21", "39 b5 12 22"};
    // A dump that lost bytes is completed by what follows it: its length is
    // right, its values are not, and the dispatcher asks for another.
    QTest::newRow("dump that lost bytes, level reports after it")
        << QVector<TimedRead>{{0, header + dump.left(500) + dump.mid(508)}, {100, hex("39b51020" "39b51121")}}
        << QStringList{"", QString::fromLatin1((header + dump.left(500) + dump.mid(508)
                                                + hex("39b51020" "39b51121")).toHex(' '))};
    QTest::newRow("dump cut short, level reports at 50 a second")
        << [&] {
               QVector<TimedRead> reads{{0, header + QByteArray(400, '\0')}};
               for (int t = 20; t <= 3000; t += 20)
                   reads.append({t, hex("39b5") + char(t / 20) + char(t / 20)});
               return reads;
           }()
        << [] {
               // Given up at the first poll past its time, with the reports
               // of 20-2020 ms in it; as many reports as it then still lacked
               // are dropped too, and each read's report is shown after that.
               const int heldAtGivingUp = 4 + 400 + 4 * ((DumpWaitMs + 20) / 20);
               const int lastDropped = DumpWaitMs + 20 + 20 * ((972 - heldAtGivingUp) / 4);
               QStringList replies{QString()};
               for (int t = 20; t <= 3000; t += 20)
                   replies << (t <= lastDropped ? QString()
                                                : QString("39 b5 %1 %1").arg(t / 20, 2, 16, QChar('0')));
               return replies;
           }();
}

void TestReplyReader::timing()
{
    QFETCH(QVector<TimedRead>, reads);
    QFETCH(QStringList, replies);
    ReplyReader reader;
    QCOMPARE(readAll(reader, reads), replies);
}

void TestReplyReader::reportCutShortIsNeverPassedOn_data()
{
    QTest::addColumn<QByteArray>("report");
    QTest::addColumn<int>("cut");              // bytes missing at its end; 0: whole
    QTest::addColumn<QByteArray>("after");     // what the device sent next
    QTest::addColumn<QByteArray>("replies");   // the replies of `after` alone

    const struct {
        const char *name;
        QByteArray report;
    } reports[] = {
        {"0C F6", hex("65820cf6") + counting(11)},
        {"0D F7", hex("65820df7") + counting(8)},
        {"0A 2A 2B", hex("65820a2a2b") + counting(43)},
        {"0C 2A", hex("65820c2a") + counting(44, 0)},
    };
    // Of a report's own last bytes only 65 and 39 may be the first byte of
    // the next reply's head, taken by a report one byte short.
    const struct {
        const char *name;
        char byte;   // 0: the report's own counting value
    } endings[] = {{"", 0}, {" ending in 65", char(0x65)}, {" ending in 39", char(0x39)}};
    const struct {
        const char *name;
        QByteArray bytes;
        QByteArray replies;
    } afters[] = {
        {"level reports", hex("39b51020" "39b51121"), hex("39b51121")},
        {"an acknowledgement", hex("65820005"), hex("65820005")},
        {"nothing", QByteArray(), QByteArray()},
        {"a stray byte and a level report", hex("00" "39b51020"), hex("39b51020")},
        {"a hello that lost its first byte", hex("82307f"), QByteArray()},
        {"a level report that lost its first byte", hex("b51020"), QByteArray()},
    };
    for (const auto &r : reports) {
        for (const auto &e : endings) {
            QByteArray report = r.report;
            if (e.byte)
                report[report.size() - 1] = e.byte;
            for (int cut : {0, 1, 2}) {
                // A report cut short loses its last byte, whatever it was.
                if (cut > 0 && e.byte)
                    continue;
                for (const auto &a : afters) {
                    // Junk after a report one byte short completes it, and
                    // no reader could tell.
                    if (cut > 0 && a.bytes.startsWith('\0'))
                        continue;
                    QTest::addRow("%s%s %s, %s after it", r.name, e.name,
                                  cut ? qPrintable(QString("cut by %1").arg(cut)) : "whole", a.name)
                        << report << cut << a.bytes << a.replies;
                }
            }
        }
    }
}

// A report that lacks its last bytes is completed by the first bytes of the
// reply after it, values a report may hold: it is never passed on, and what
// cut it short is. A whole one is passed on at once, unless its last byte
// and the one after it spell the start of a reply: then the reply begins
// there. One ending in 65 or 39 with nothing after it is passed on once its
// time is up, not before.
void TestReplyReader::reportCutShortIsNeverPassedOn()
{
    QFETCH(QByteArray, report);
    QFETCH(int, cut);
    QFETCH(QByteArray, after);
    QFETCH(QByteArray, replies);
    const QByteArray sent = report.left(report.size() - cut);
    const char last = report.at(report.size() - 1);
    ReplyReader reader;
    const QByteArray first = reader.read(sent + after, 1000);
    const QByteArray atDeadline = reader.read(QByteArray(), 1000 + ReplyWaitMs);
    const QByteArray late = reader.read(QByteArray(), 1000 + ReplyWaitMs + 1);
    const bool mayBeShort = last == char(0x65) || last == char(0x39);
    const bool spellsHead = (last == char(0x65) && after.startsWith(char(0x82)))
                            || (last == char(0x39) && after.startsWith(char(0xB5)));
    if (cut > 0) {
        QCOMPARE(first + atDeadline + late, replies);
    } else if (spellsHead) {
        QCOMPARE(first + atDeadline + late, last + after);   // the reply that cut it short
    } else if (after.isEmpty() && mayBeShort) {
        QCOMPARE(first + atDeadline, QByteArray());
        QCOMPARE(late, report);
    } else {
        QCOMPARE(first, report + replies);
    }
    QCOMPARE(reader.pendingSize(), 0);
}

// Whatever the split after the header, the dump is taken byte for byte and
// nothing in its payload is mistaken for a reply or a level report.
void TestReplyReader::dumpSurvivesEverySplit()
{
    QByteArray dump(DeviceDumpSize, '\0');
    for (int i = 0; i < dump.size(); ++i)
        dump[i] = char(i * 7);
    dump.replace(0, 4, hex("65823000"));
    dump.replace(100, 4, hex("39b54050"));
    dump.replace(500, 4, hex("65824305"));
    dump.replace(964, 4, hex("65823000"));
    const QByteArray stream = hex("658231ff") + dump + hex("39b51020");
    for (int first = 1; first < stream.size(); ++first) {
        for (int second : {first, first + (stream.size() - first) / 2}) {
            ReplyReader reader;
            QByteArray replies = reader.read(stream.left(first), 0);
            replies += reader.read(stream.mid(first, second - first), 0);
            replies += reader.read(stream.mid(second), 0);
            QCOMPARE(replies, stream);
            QCOMPARE(reader.pendingSize(), 0);
        }
    }
}

// The link learns the first bytes of a reply on its way, to wait for it, and
// those of every reply given up, to ask for it again; never any from a payload.
void TestReplyReader::linkSeesRepliesOnTheirWay()
{
    ReplyReader reader;
    QVector<QByteArray> givenUp;
    QCOMPARE(reader.read(hex("39b51020" "6582"), 0, &givenUp), hex("39b51020"));
    QCOMPARE(reader.replyUnderWay(), hex("6582"));
    reader.read(hex("31ff") + QByteArray(500, '\x65') + hex("6582"), 0, &givenUp);
    QCOMPARE(reader.replyUnderWay(), hex("658231ff"));
    QVERIFY(givenUp.isEmpty());
    reader.read(QByteArray(), DumpWaitMs + 1, &givenUp);
    QCOMPARE(givenUp, QVector<QByteArray>{hex("658231ff")});
    QCOMPARE(reader.replyUnderWay(), QByteArray());
    QCOMPARE(reader.pendingSize(), 0);

    // Cut short by a byte that is none of its own: given up at once.
    reader.clear();
    givenUp.clear();
    QCOMPARE(reader.read(hex("65820a2a2b") + counting(10), 3000, &givenUp), QByteArray());
    QCOMPARE(reader.replyUnderWay(), hex("65820a2a"));
    QCOMPARE(reader.read(hex("65820201" "39b51020"), 3300, &givenUp), hex("65820201" "39b51020"));
    QCOMPARE(givenUp, QVector<QByteArray>{hex("65820a2a")});
    QCOMPARE(reader.pendingSize(), 0);

    // Cut short by a dump's head, or by the reply that begins at its last
    // byte: given up at once.
    givenUp.clear();
    QCOMPARE(reader.read(hex("658231ff") + QByteArray(100, '\0') + hex("658231ff"), 3500, &givenUp),
             QByteArray());
    QCOMPARE(givenUp, QVector<QByteArray>{hex("658231ff")});
    reader.clear();
    givenUp.clear();
    QCOMPARE(reader.read(hex("65820df7") + counting(7) + hex("65820201"), 3600, &givenUp), hex("65820201"));
    QCOMPARE(givenUp, QVector<QByteArray>{hex("65820df7")});
    QCOMPARE(reader.pendingSize(), 0);

    // 09 2A waits for the byte after it, or its time.
    givenUp.clear();
    QCOMPARE(reader.read(hex("6582092a"), 4000, &givenUp), QByteArray());
    QCOMPARE(reader.replyUnderWay(), hex("6582092a"));
    QCOMPARE(reader.read(QByteArray(), 4000 + ReplyWaitMs + 1, &givenUp), hex("6582092a"));
    QVERIFY(givenUp.isEmpty());

    // Given up when its time is up: the bytes after its head are read again,
    // and a reply among them that came later has a time of its own.
    QCOMPARE(reader.read(hex("65820a27"), 5000, &givenUp), QByteArray());
    QCOMPARE(reader.read(hex("658230"), 5400, &givenUp), QByteArray());
    QCOMPARE(reader.read(QByteArray(), 5000 + ReplyWaitMs + 1, &givenUp), QByteArray());
    QCOMPARE(givenUp, QVector<QByteArray>{hex("65820a27")});
    QCOMPARE(reader.replyUnderWay(), hex("658230"));
    QCOMPARE(reader.read(hex("7f"), 5600, &givenUp), hex("6582307f"));
}

// Nothing left from one session, three bytes or the rest of a dump's head
// given up, may eat the next session's hello.
void TestReplyReader::clearStartsEmpty()
{
    ReplyReader reader;
    QCOMPARE(reader.read(hex("39b510"), 0), QByteArray());
    QCOMPARE(reader.pendingSize(), 3);
    reader.clear();
    QCOMPARE(reader.pendingSize(), 0);
    QCOMPARE(reader.read(hex("6582307f"), 0), hex("6582307f"));
    // Nor may the rest of a dump's head whose start was given up.
    reader.read(hex("6582"), 0);
    reader.read(QByteArray(), DumpWaitMs + 1);
    reader.clear();
    QCOMPARE(reader.read(hex("31ff" "6582307f"), 0), hex("6582307f"));
}

// A flood in one read costs the dispatcher one report: the last.
void TestReplyReader::levelFloodIsOneReport()
{
    const int reports = 200000;
    QByteArray read;
    read.reserve(reports * 4);
    for (int i = 0; i < reports; ++i)
        read += hex("39b5") + char(i & 0xFF) + char((i >> 8) & 0xFF);
    ReplyReader reader;
    const int last = reports - 1;
    QCOMPARE(reader.read(read + hex("39"), 0), hex("39b5") + char(last & 0xFF) + char(last >> 8));
    QCOMPARE(reader.pendingSize(), 1);
}

void TestReplyReader::forEachReplySkipsStrayBytes()
{
    QStringList seen;
    ReplyReader::forEachReply(hex("00658234" "aa" "39b51020" "6582307f" "658230"),
                              [&seen](const char *reply, const ReplyRow &row) {
                                  seen << QByteArray(reply, replyLength(row)).toHex();
                                  return true;
                              });
    QCOMPARE(seen, (QStringList{"658234", "39b51020", "6582307f"}));
    // The reader passes 09 2A on as an acknowledgement once the byte after it
    // is no 2B; at the end of whole replies it is one.
    seen.clear();
    ReplyReader reader;
    QByteArray replies = reader.read(hex("6582092a" "39b51020" "6582092a"), 0);
    replies += reader.read(hex("00"), 0);
    ReplyReader::forEachReply(replies, [&seen](const char *reply, const ReplyRow &row) {
        seen << QByteArray(reply, replyLength(row)).toHex();
        return true;
    });
    QCOMPARE(seen, (QStringList{"6582092a", "39b51020", "6582092a"}));
    seen.clear();
    ReplyReader::forEachReply(hex("658234" "658233"), [&seen](const char *reply, const ReplyRow &row) {
        seen << QByteArray(reply, replyLength(row)).toHex();
        return false;
    });
    QCOMPARE(seen, QStringList{"658234"});
}

namespace {

// How often the link reads at the most, and the slack of the stream's timing
// around a reply's time: a whole reply takes at most its time less a poll.
constexpr int PollMs = 200;
constexpr int ShortSpanMs = ReplyWaitMs - PollMs;
constexpr int DumpSpanMs = DumpWaitMs - PollMs;

// The time of a reply begun with these bytes.
int waitOf(const QByteArray &begun)
{
    return replyWaitMs(begun.constData(), begun.size());
}

// Replies the device sends only when asked, which the generated stream never
// holds as replies: the stream spells them in dump payloads only, so any of
// them in what the reader passes on was read from a payload.
const char *const spelledOnly[] = {"65823000", "6582307f", "65824305", "658241", "658233", "658234",
                                   "65827f", "6582ff32", "65820c2b"};

bool isSpelledOnly(const QByteArray &reply)
{
    for (const char *spelled : spelledOnly) {
        if (reply == hex(spelled))
            return true;
    }
    return false;
}

struct TimedByte
{
    qint64 at;
    char byte;
};

QByteArray randomBytes(QRandomGenerator &rng, int n, int bound = 256)
{
    QByteArray b(n, '\0');
    for (char &c : b)
        c = char(rng.bounded(bound));
    return b;
}

// A dump of any values (in range or not) whose payload spells replies; it
// never holds a dump's own head, which in-range values cannot spell either.
QByteArray randomDump(QRandomGenerator &rng)
{
    QByteArray dump = randomBytes(rng, DeviceDumpSize);
    for (int n = rng.bounded(1, 6); n > 0; --n) {
        const QByteArray spelled = hex(spelledOnly[rng.bounded(int(std::size(spelledOnly)))]);
        dump.replace(rng.bounded(DeviceDumpSize - spelled.size()), spelled.size(), spelled);
    }
    for (int at; (at = dump.indexOf(hex("658231ff"))) >= 0;)
        dump[at + 3] = 0;
    return hex("658231ff") + dump;
}

// One reply of every kind the stream carries. Effect reports hold 0-127 in
// every byte, as the device's do.
QByteArray randomReply(QRandomGenerator &rng)
{
    const char *const fixed[] = {"658239", "6582092a", "65820201", "65820f09", "65820003", "65820a2b"};
    switch (rng.bounded(9)) {
    case 0:
    case 1: return hex("39b5") + randomBytes(rng, 2);
    case 2: return hex(fixed[rng.bounded(int(std::size(fixed)))]);
    case 3: return randomDump(rng);
    case 4: return hex(rng.bounded(2) ? "6582092a2b" : "65820a2a2b") + randomBytes(rng, 43, 128);
    case 5: return hex(rng.bounded(2) ? "65820c2a" : "65820d2a") + randomBytes(rng, 44, 128);
    case 6: return hex(rng.bounded(2) ? "658209f6" : "65820df6") + randomBytes(rng, 11, 128);
    case 7: return hex(rng.bounded(2) ? "65820af7" : "65820cf7") + randomBytes(rng, 8, 128);
    default: return hex("65820a27") + randomBytes(rng, 4, 128);
    }
}

// Builds a stream of timed bytes. A stall keeps the line quiet around the
// time a reply cut short runs out, so that every schedule of polls gives it
// up before the next byte comes: the stream then means the same to all.
class StreamBuilder
{
public:
    explicit StreamBuilder(QRandomGenerator &rng) : rng(rng) {}

    // The earliest time from `start` on (and after the last byte) at which
    // bytes spread over `span` ms meet no quiet stretch.
    qint64 place(qint64 start, int span) const
    {
        start = std::max(start, last());
        for (bool moved = true; moved;) {
            moved = false;
            for (const auto &zone : quiet) {
                if (start <= zone.second && start + span >= zone.first) {
                    start = zone.second + 1;
                    moved = true;
                }
            }
        }
        return start;
    }

    // The bytes arrive from `start` on (or the place they fit), spread over
    // at most `span` ms, with pauses inside. Returns the first byte's time.
    qint64 put(const QByteArray &bytes, qint64 start, int span)
    {
        const qint64 from = place(start, span);
        const qint64 end = from + rng.bounded(span + 1);
        qint64 at = from;
        for (int i = 0; i < bytes.size(); ++i) {
            if (i > 0 && rng.bounded(bytes.size()) < 2)
                at += rng.bounded(int(end - at) + 1);
            stream.append({at, bytes[i]});
        }
        return from;
    }

    // No byte arrives from now until the poll after a reply begun at `start`
    // runs out of time, whatever the polls.
    void stall(qint64 start, int waitMs)
    {
        quiet.append({last(), start + waitMs + 2 * PollMs + 1});
    }

    qint64 last() const { return stream.isEmpty() ? 0 : stream.last().at; }

    QVector<TimedByte> stream;

private:
    QRandomGenerator &rng;
    QVector<QPair<qint64, qint64>> quiet;
};

// Stray bytes begin no reply and, after a level report's values, complete
// none either: junk can spell anything, and no reader could tell.
constexpr int StrayBound = 0x0C;

bool isEffectReport(const QByteArray &reply)
{
    const ReplyMatch match = matchReply(reply.constData(), reply.size(), false);
    return match.state == ReplyMatch::Found && replyReport(*match.row) != EffectReport::None;
}

// Whether pages show a report's bytes and presets save them. The mode
// report's four bytes may hold any value, so the reply after one cut short
// can complete it; nothing reads them.
bool showsOrSaves(EffectReport report)
{
    return report != EffectReport::None && report != EffectReport::Mode;
}

// A generated stream, and every effect report it holds whole.
struct RandomStream
{
    QVector<TimedByte> bytes;
    QVector<QByteArray> wholeReports;
    // Of them, those sent after a dump given up and before as many bytes
    // as it lacked: the reader drops them as its late rest.
    QVector<QByteArray> inDumpRests;
};

// Replies with pauses between them, stray bytes, replies cut short and
// followed within their time by other replies, dumps that lost bytes from
// their middle, and stalls past a reply's time, after which the rest may
// still come. A whole effect report may wait for the byte after it: that
// byte comes well within the report's time, or the line stays quiet past it.
RandomStream randomStream(QRandomGenerator &rng)
{
    StreamBuilder b(rng);
    RandomStream out;
    qint64 followBy = -1;   // the next byte comes by then; -1: any time
    int dumpRest = 0;       // bytes a dump given up still lacks
    const auto put = [&](const QByteArray &bytes, qint64 at, int span) {
        if (bytes.startsWith(stateDumpHead()))
            dumpRest = 0;   // a new dump ends the dropping of the last one's rest
        dumpRest = std::max(0, dumpRest - int(bytes.size()));
        return b.put(bytes, at, span);
    };
    const int replies = rng.bounded(1, 30);
    for (int i = 0; i < replies; ++i) {
        qint64 at = b.last() + (rng.bounded(3) ? rng.bounded(50) : rng.bounded(5000));
        if (followBy >= 0)
            at = b.last() + rng.bounded(int(std::max<qint64>(0, followBy - b.last())) + 1);
        followBy = -1;
        if (rng.bounded(6) == 0)
            put(randomBytes(rng, rng.bounded(1, 4), StrayBound), at, 0);
        const QByteArray reply = randomReply(rng);
        const bool dump = reply.size() > 100;
        const int span = dump ? DumpSpanMs : ShortSpanMs;
        const int shape = rng.bounded(6);
        if (shape < 3) {
            if (!isEffectReport(reply)) {
                put(reply, at, span);
                continue;
            }
            out.wholeReports.append(reply);
            if (dumpRest > 0)
                out.inDumpRests.append(reply);
            const qint64 start = put(reply, at, span / 3);
            // Its time to see the byte after it runs from its last byte's read.
            if (rng.bounded(2))
                followBy = start + waitOf(reply) - PollMs;
            else
                b.stall(b.last(), waitOf(reply));
            continue;
        }
        // Cut short, or (a dump) with 1-16 bytes lost from its middle.
        QByteArray sent = reply.left(rng.bounded(1, reply.size()));
        QByteArray rest = reply.mid(sent.size());
        if (dump && rng.bounded(2)) {
            const int lostAt = rng.bounded(100, reply.size() - 100);
            sent = reply.left(lostAt) + reply.mid(lostAt + rng.bounded(1, 17));
            rest.clear();
        }
        const qint64 start = put(sent, at, std::min(span, 100));
        // A dump given up drops as many bytes after it as it still lacked.
        const bool dumpGivenUp = dump && sent.size() >= stateDumpHead().size();
        const int lacking = reply.size() - sent.size();
        if (shape == 3) {
            // Other replies follow at once, as many bytes as the reply lacks
            // and more, all within its time; should they not all fit in it,
            // the line goes quiet when its time runs out. No whole effect
            // report is among them, which would wait for more.
            const qint64 by = start + waitOf(sent) - PollMs;
            int followed = 0;
            while (followed < lacking + 8) {
                QByteArray next = randomReply(rng);
                if (next.size() > 100 || isEffectReport(next))
                    next = hex("39b5") + randomBytes(rng, 2);
                const qint64 from = b.place(b.last() + rng.bounded(3), 5);
                if (from + 5 > by)
                    break;
                put(next, from, 5);
                followed += next.size();
            }
            if (followed < lacking) {
                b.stall(start, waitOf(sent));
                if (dumpGivenUp)
                    dumpRest = lacking - followed;
            }
        } else {
            b.stall(start, waitOf(sent));
            if (dumpGivenUp)
                dumpRest = lacking;
            if (shape == 4 && !rest.isEmpty())
                put(rest, start + waitOf(sent) + 2 * PollMs + 2, span);   // its late rest
        }
    }
    out.bytes = b.stream;
    return out;
}

// Reads the stream with polls at most PollMs apart, each taking every byte
// that arrived by then, and returns the replies with every run of level
// reports as its last: runs that two reads split are one run.
QByteArray readStream(const QVector<TimedByte> &stream, QRandomGenerator &rng, bool finest)
{
    ReplyReader reader;
    QByteArray replies;
    int next = 0;
    const qint64 end = stream.last().at + DumpWaitMs + 3 * PollMs;
    for (qint64 now = 0; now <= end;) {
        QByteArray read;
        for (; next < stream.size() && stream[next].at <= now; ++next)
            read += stream[next].byte;
        replies += reader.read(read, now);
        if (finest)
            now = next < stream.size() ? qMin(stream[next].at, now + PollMs) : now + PollMs;
        else
            now += rng.bounded(1, PollMs + 1);
    }
    QByteArray collapsed;
    bool lastWasLevel = false;
    ReplyReader::forEachReply(replies, [&](const char *reply, const ReplyRow &row) {
        const bool level = replyMeaning(row) == ReplyMeaning::LevelReport;
        if (level && lastWasLevel)
            collapsed.chop(replyLength(row));
        collapsed.append(reply, replyLength(row));
        lastWasLevel = level;
        return true;
    });
    return collapsed;
}

QString describe(const QVector<TimedByte> &stream)
{
    QString text;
    for (const TimedByte &b : stream)
        text += QString("%1@%2 ").arg(quint8(b.byte), 2, 16, QChar('0')).arg(b.at);
    return text;
}

} // namespace

// The same stream of replies, pauses, replies cut short and stalls gives the
// same replies however the polls fall, under the same clock; no reply is
// ever read from a dump's payload, whether the dump was whole, lost bytes or
// stalled past its time; every effect report read whose bytes pages show is
// one the device sent whole, never one completed by what followed; and every
// report sent whole is passed on, unless it came as a given-up dump's rest.
void TestReplyReader::sameRepliesWhateverTheReads()
{
    QRandomGenerator rng(20261217);
    int sent = 0;
    int inDumpRests = 0;
    int passedOn = 0;
    for (int round = 0; round < 1000; ++round) {
        const RandomStream generated = randomStream(rng);
        const QVector<TimedByte> &stream = generated.bytes;
        const QByteArray finest = readStream(stream, rng, true);
        QString wrong;
        QVector<QByteArray> notPassedOn = generated.wholeReports;
        ReplyReader::forEachReply(finest, [&](const char *reply, const ReplyRow &row) {
            const QByteArray whole(reply, replyLength(row));
            if (isSpelledOnly(whole))
                wrong = "read from a payload";
            else if (showsOrSaves(replyReport(row)) && !generated.wholeReports.contains(whole))
                wrong = "a report not sent whole: " + QString(whole.toHex(' '));
            passedOn += notPassedOn.removeOne(whole);
            return wrong.isEmpty();
        });
        sent += generated.wholeReports.size();
        inDumpRests += generated.inDumpRests.size();
        for (const QByteArray &dropped : generated.inDumpRests)
            notPassedOn.removeOne(dropped);
        if (wrong.isEmpty() && !notPassedOn.isEmpty())
            wrong = "a report sent whole was lost: " + QString(notPassedOn.first().toHex(' '));
        if (!wrong.isEmpty())
            QFAIL(qPrintable(QString("round %1: %2: %3\nread %4").arg(round).arg(wrong)
                                 .arg(describe(stream)).arg(QString(finest.toHex(' ')))));
        for (int schedule = 0; schedule < 3; ++schedule) {
            const QByteArray coarse = readStream(stream, rng, false);
            if (coarse != finest) {
                int at = 0;
                while (at < finest.size() && at < coarse.size() && finest[at] == coarse[at])
                    ++at;
                const int from = std::max(0, at - 60);
                QFAIL(qPrintable(QString("round %1, schedule %2: %3\nfrom byte %4:\nfinest %5\ncoarse %6")
                                     .arg(round).arg(schedule).arg(describe(stream)).arg(from)
                                     .arg(QString(finest.mid(from, 120).toHex(' ')))
                                     .arg(QString(coarse.mid(from, 120).toHex(' ')))));
            }
        }
    }
    qInfo("whole effect reports sent: %d, passed on: %d, lost: %d, of them as a given-up dump's rest: %d",
          sent, passedOn, sent - passedOn, inDumpRests);
}

QTEST_GUILESS_MAIN(TestReplyReader)
#include "tst_replyreader.moc"
