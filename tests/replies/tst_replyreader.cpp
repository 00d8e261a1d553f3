// The one reader of device bytes: replies cut by the table's lengths, a reply
// split between reads completed within its time, a reply cut short dropped
// when its time is up with the bytes after its head read again, the heads
// that acknowledge frames, and the same replies whatever the reads.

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
    void dumpSurvivesEverySplit();
    void headsComeOnceAndEarly();
    void headsOfRepliesReadAgain();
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
    QTest::newRow("payload bytes are no replies")
        << QVector<TimedRead>{{0, hex("65820c2a01" "65823000") + counting(39) + level}}
        << QStringList{QString::fromLatin1((hex("65820c2a01" "65823000") + counting(39) + level)
                                               .toHex(' '))};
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
    QTest::newRow("bytes read late still complete a reply")
        << QVector<TimedRead>{{0, hex("6582")}, {700, hex("307f")}}
        << QStringList{"", "65 82 30 7f"};
    QTest::newRow("dump in two reads 1.5 s apart")
        << QVector<TimedRead>{{0, header + dump.left(400)}, {1500, dump.mid(400)}}
        << QStringList{"", wholeDump};
    QTest::newRow("dump whose rest comes after 2 s: it is read as replies")
        << QVector<TimedRead>{{0, header + dump.left(400)}, {2001, QByteArray()}, {2100, dump.mid(400)}}
        << QStringList{"", "", "65 82 30 00"};
    // The device lost bytes of a full effect report and goes on sending
    // level reports and an acknowledgement: the report is dropped when its
    // time is up, and what followed it is read as replies.
    QTest::newRow("effect report cut short, level reports after it")
        << QVector<TimedRead>{{0, hex("6582092a2b") + counting(10)},
                              {100, hex("39b51020")},
                              {200, hex("65820009" "39b51121")},
                              {300, hex("39b51222")},
                              {501, QByteArray()},
                              {600, hex("39b51323")}}
        << QStringList{"", "", "", "", "39 b5 10 20 65 82 00 09 39 b5 12 22", "39 b5 13 23"};
    QTest::newRow("dump cut short, level reports at 50 a second")
        << [&] {
               QVector<TimedRead> reads{{0, header + QByteArray(400, '\0')}};
               for (int t = 20; t <= 2100; t += 20)
                   reads.append({t, hex("39b5") + char(t / 20) + char(t / 20)});
               return reads;
           }()
        << [] {
               QStringList replies{QString()};
               for (int t = 20; t <= 2100; t += 20) {
                   // From the first poll past the dump's time on, each read's
                   // last level report: the dump never took them.
                   replies << (t <= DumpWaitMs ? QString()
                                               : QString("39 b5 %1 %1").arg(t / 20, 2, 16, QChar('0')));
               }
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

// Whatever the split after the header, the dump is taken byte for byte and
// nothing in its payload is mistaken for a reply or a level report.
void TestReplyReader::dumpSurvivesEverySplit()
{
    QByteArray dump(DeviceDumpSize, '\0');
    for (int i = 0; i < dump.size(); ++i)
        dump[i] = char(i * 7);
    dump.replace(0, 4, hex("65823000"));
    dump.replace(100, 4, hex("39b54050"));
    dump.replace(500, 4, hex("658231ff"));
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

// The link acknowledges a frame by the head of its reply, which it learns as
// soon as the head is there, once per reply, and never from a payload.
void TestReplyReader::headsComeOnceAndEarly()
{
    ReplyReader reader;
    QVector<QByteArray> heads;
    QByteArray replies = reader.read(hex("39b51020" "6582"), 0, &heads);
    QVERIFY(heads.isEmpty());
    replies += reader.read(hex("31ff") + QByteArray(500, '\x65') + hex("6582"), 0, &heads);
    QCOMPARE(heads, QVector<QByteArray>{hex("658231ff")});   // the dump's head, before its end
    replies += reader.read(QByteArray(466, '\0'), 0, &heads);
    QCOMPARE(heads.size(), 1);
    replies += reader.read(hex("658239" "6582092a"), 0, &heads);
    QCOMPARE(heads, (QVector<QByteArray>{hex("658231ff"), hex("658239"), hex("6582092a")}));
    QCOMPARE(reader.pendingSize(), 4);   // 09 2A waits for what follows it
    replies += reader.read(hex("39b51020"), 0, &heads);
    QCOMPARE(heads.size(), 3);
    QCOMPARE(replies.size(), 4 + 972 + 3 + 4 + 4);
}

// An acknowledgement that arrived behind a reply cut short is seen once the
// reply is dropped: the frame in flight is acknowledged then.
void TestReplyReader::headsOfRepliesReadAgain()
{
    ReplyReader reader;
    QVector<QByteArray> heads;
    reader.read(hex("65820a2a2b") + counting(10), 0, &heads);
    reader.read(hex("65820201" "39b51020"), 300, &heads);
    QCOMPARE(heads, QVector<QByteArray>{hex("65820a2a")});
    QCOMPARE(reader.read(QByteArray(), 501, &heads), hex("65820201" "39b51020"));
    QCOMPARE(heads, (QVector<QByteArray>{hex("65820a2a"), hex("65820201")}));
    QCOMPARE(reader.pendingSize(), 0);
}

// Three bytes left from one session must not eat the next session's hello.
void TestReplyReader::clearStartsEmpty()
{
    ReplyReader reader;
    QCOMPARE(reader.read(hex("39b510"), 0), QByteArray());
    QCOMPARE(reader.pendingSize(), 3);
    reader.clear();
    QCOMPARE(reader.pendingSize(), 0);
    QCOMPARE(reader.read(hex("6582307f"), 0), hex("6582307f"));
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
// around a reply's time: a whole reply takes at most its time less a poll,
// and after a reply cut short the line is quiet until any reply begun before
// has run out of time and a poll has seen it.
constexpr int PollMs = 200;
constexpr int ShortSpanMs = ReplyWaitMs - PollMs;
constexpr int DumpSpanMs = DumpWaitMs - PollMs;
constexpr int QuietAfterCutMs = DumpWaitMs + 3 * PollMs;

struct TimedByte
{
    qint64 at;
    char byte;
};

// Appends a reply whose bytes arrive from `start` on, spread over at most `span`.
void appendReply(QVector<TimedByte> &stream, const QByteArray &reply, qint64 start, int span,
                 QRandomGenerator &rng)
{
    qint64 at = start;
    const qint64 end = start + rng.bounded(span + 1);
    for (int i = 0; i < reply.size(); ++i) {
        if (rng.bounded(reply.size()) < 2)
            at += rng.bounded(int(end - at) + 1);   // a pause inside the reply
        stream.append({at, reply[i]});
    }
}

QByteArray randomBytes(QRandomGenerator &rng, int n)
{
    QByteArray b(n, '\0');
    for (char &c : b)
        c = char(rng.bounded(256));
    return b;
}

// One valid reply of every kind the mixer sends.
QByteArray randomReply(QRandomGenerator &rng)
{
    const char *const fixed[] = {"6582307f", "65823000", "658234", "658233", "658241", "6582ff",
                                 "65827f", "658239", "6582092a", "65820a2b", "65820c2b",
                                 "65820201", "65820f09", "65824305", "65824300"};
    switch (rng.bounded(8)) {
    case 0: return hex("39b5") + randomBytes(rng, 2);
    case 1: return hex(fixed[rng.bounded(int(std::size(fixed)))]);
    case 2: return hex("658231ff") + randomBytes(rng, DeviceDumpSize);
    case 3: return hex(rng.bounded(2) ? "6582092a2b" : "65820a2a2b") + randomBytes(rng, 43);
    case 4: return hex(rng.bounded(2) ? "65820c2a" : "65820d2a") + randomBytes(rng, 44);
    case 5: return hex(rng.bounded(2) ? "658209f6" : "65820df6") + randomBytes(rng, 11);
    case 6: return hex(rng.bounded(2) ? "65820af7" : "65820cf7") + randomBytes(rng, 8);
    default: return hex("65820a27") + randomBytes(rng, 4);
    }
}

// Replies with pauses between them, stray bytes (never 65 or 39, which
// would begin a reply of their own) and replies cut short.
QVector<TimedByte> randomStream(QRandomGenerator &rng)
{
    QVector<TimedByte> stream;
    qint64 at = 0;
    const int replies = rng.bounded(1, 30);
    for (int i = 0; i < replies; ++i) {
        at += rng.bounded(3) ? rng.bounded(50) : rng.bounded(5000);
        if (rng.bounded(6) == 0) {
            for (int n = rng.bounded(1, 4); n > 0; --n) {
                char stray = char(rng.bounded(256));
                if (stray == ReplyPrefix[0] || stray == LevelTag[0])
                    stray = 0;
                stream.append({at, stray});
            }
        }
        const QByteArray reply = randomReply(rng);
        const int span = reply.size() > 100 ? DumpSpanMs : ShortSpanMs;
        if (rng.bounded(5) == 0) {
            appendReply(stream, reply.left(rng.bounded(1, reply.size())), at, span, rng);
            at = stream.last().at + QuietAfterCutMs;
        } else {
            appendReply(stream, reply, at, span, rng);
            at = stream.last().at;
        }
    }
    return stream;
}

// Reads the stream with polls at most PollMs apart, each taking every byte
// that arrived by then, and returns the replies with every run of level
// reports as its last: runs that two reads split are one run.
QByteArray readStream(const QVector<TimedByte> &stream, QRandomGenerator &rng, bool finest)
{
    ReplyReader reader;
    QByteArray replies;
    int next = 0;
    const qint64 end = stream.last().at + QuietAfterCutMs;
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

} // namespace

// The same stream of replies, pauses and replies cut short gives the same
// replies however the polls fall, under the same clock.
void TestReplyReader::sameRepliesWhateverTheReads()
{
    QRandomGenerator rng(20261217);
    for (int round = 0; round < 300; ++round) {
        const QVector<TimedByte> stream = randomStream(rng);
        const QByteArray finest = readStream(stream, rng, true);
        for (int schedule = 0; schedule < 3; ++schedule) {
            const QByteArray coarse = readStream(stream, rng, false);
            if (coarse != finest) {
                QString text;
                for (const TimedByte &b : stream)
                    text += QString("%1@%2 ").arg(quint8(b.byte), 2, 16, QChar('0')).arg(b.at);
                QFAIL(qPrintable(QString("round %1, schedule %2: %3").arg(round).arg(schedule).arg(text)));
            }
        }
    }
}

QTEST_GUILESS_MAIN(TestReplyReader)
#include "tst_replyreader.moc"
