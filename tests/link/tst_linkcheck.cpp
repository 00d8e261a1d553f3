// The link check against scripted ports in this process: a port of noise or
// text is never taken for the mixer, however often it is tried, while the
// mixer is, at once, whether or not it keeps sending level reports.

#include <QIODevice>
#include <QRandomGenerator>
#include <QtTest>

#include <functional>

#include "effectreports.h"
#include "linkanswer.h"
#include "linkcheck.h"
#include "presetimage.h"
#include "replytable.h"

namespace {

QByteArray hex(const char *text) { return QByteArray::fromHex(text); }

// A port whose peer streams what `stream` makes whenever the link waits for
// bytes, and answers what the link writes with `answer`.
class ScriptedPort : public QIODevice
{
public:
    std::function<QByteArray()> stream = [] { return QByteArray(); };
    std::function<QByteArray(const QByteArray &)> answer = [](const QByteArray &) { return QByteArray(); };
    int probes = 0;

    ScriptedPort() { open(QIODevice::ReadWrite | QIODevice::Unbuffered); }
    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override { return pending.size() + QIODevice::bytesAvailable(); }
    bool waitForReadyRead(int) override
    {
        pending += stream();
        return !pending.isEmpty();
    }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        const int n = int(qMin<qint64>(maxSize, pending.size()));
        memcpy(data, pending.constData(), size_t(n));
        pending.remove(0, n);
        return n;
    }
    qint64 writeData(const char *data, qint64 size) override
    {
        const QByteArray written(data, int(size));
        if (written == linkProbe())
            ++probes;
        pending += answer(written);
        return size;
    }

private:
    QByteArray pending;
};

QByteArray levelReport(QRandomGenerator &rng)
{
    return hex("39b5") + char(rng.bounded(256)) + char(rng.bounded(256));
}

// A whole reply of a random kind, its data random too: any byte where the
// reply takes any, 00-7F in an effect report.
QByteArray randomReply(QRandomGenerator &rng)
{
    const QByteArray acknowledgement = hex("6582") + char(rng.bounded(16)) + char(rng.bounded(256));
    const QByteArray heads[] = {
        hex("39b5"), hex("65827f"), hex("6582307f"), hex("65823000"), acknowledgement,
        hex("65820927"), hex("6582092a2b"), hex("65820d2a"), hex("65820af6"), hex("65820cf7"),
        hex("658231ff"),
    };
    // The dump, far longer than the rest, only now and then.
    QByteArray reply = heads[rng.bounded(rng.bounded(8) ? 10 : 11)];
    const ReplyMatch match = matchReply(reply.constData(), reply.size(), false);
    if (match.state != ReplyMatch::Found)
        return QByteArray();
    const int length = replyLength(*match.row);
    const bool effectReport = replyReport(*match.row) != EffectReport::None;
    reply = reply.left(length);
    while (reply.size() < length)
        reply += char(rng.bounded(effectReport ? 0x80 : 0x100));
    return reply;
}

} // namespace

class TestLinkCheck : public QObject
{
    Q_OBJECT

private slots:
    void noiseIsNeverTheMixer_data();
    void noiseIsNeverTheMixer();
    void mixerPassesTheFirstTry_data();
    void mixerPassesTheFirstTry();
    void onlyAnAnswerAfterTheProbeCounts();
    void bytesSoonAfterTheAnswerAreNoMixer();
    void answerReader_data();
    void answerReader();
    void answerAmongRepliesInAnyReads_data();
    void answerAmongRepliesInAnyReads();
};

void TestLinkCheck::noiseIsNeverTheMixer_data()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("random bytes") << 0;
    QTest::newRow("random bytes, the answer among them") << 1;
    QTest::newRow("text") << 2;
    QTest::newRow("the probe echoed, then random bytes") << 3;
    QTest::newRow("level reports and the answer among random bytes") << 4;
}

// A port that keeps sending is tried 1000 times: it is never the mixer.
void TestLinkCheck::noiseIsNeverTheMixer()
{
    QFETCH(int, kind);
    QRandomGenerator rng(20261217 + kind);
    const QByteArray text = "$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47\r\nOK\r\n";
    ScriptedPort port;
    port.stream = [&]() -> QByteArray {
        QByteArray bytes(rng.bounded(1, 64), '\0');
        for (char &b : bytes)
            b = char(rng.bounded(256));
        switch (kind) {
        case 1: bytes.insert(rng.bounded(bytes.size() + 1), linkAnswer()); break;
        case 2: return text.mid(rng.bounded(text.size()), rng.bounded(1, 32));
        case 4: return levelReport(rng) + linkAnswer() + bytes;
        default: break;
        }
        return bytes;
    };
    if (kind == 3)
        port.answer = [](const QByteArray &written) { return written; };
    int taken = 0;
    for (int attempt = 0; attempt < 1000; ++attempt)
        taken += passLinkCheck(&port);
    QCOMPARE(taken, 0);
}

void TestLinkCheck::mixerPassesTheFirstTry_data()
{
    QTest::addColumn<QByteArray>("before");   // sent before the probe: dropped
    QTest::addColumn<bool>("reporting");      // level reports before and after the answer
    QTest::newRow("a quiet mixer") << QByteArray() << false;
    QTest::newRow("a mixer that keeps reporting") << QByteArray() << true;
    QTest::newRow("a report cut by the probe") << hex("39b51020" "39b511") << true;
    QTest::newRow("a report cut after its tag") << hex("39b5") << true;
}

void TestLinkCheck::mixerPassesTheFirstTry()
{
    QFETCH(QByteArray, before);
    QFETCH(bool, reporting);
    QRandomGenerator rng(7);
    ScriptedPort port;
    QByteArray due = before;
    port.stream = [&] {
        const QByteArray bytes = !due.isEmpty() ? due : reporting ? levelReport(rng) : QByteArray();
        due.clear();
        return bytes;
    };
    port.answer = [&](const QByteArray &written) {
        if (written != linkProbe())
            return QByteArray();
        // The rest of a report the probe cut, then more reports and the answer.
        QByteArray reply = before.isEmpty() ? QByteArray() : QByteArray(4 - before.size() % 4, '\x22');
        return reply + (reporting ? levelReport(rng) + levelReport(rng) : QByteArray()) + linkAnswer();
    };
    QVERIFY(passLinkCheck(&port));
    QCOMPARE(port.probes, 1);
}

// The answer to an earlier probe, waiting in the port, answers nothing.
void TestLinkCheck::onlyAnAnswerAfterTheProbeCounts()
{
    ScriptedPort port;
    QByteArray due = linkAnswer();
    port.stream = [&] {
        QByteArray bytes = due;
        due.clear();
        return bytes;
    };
    QVERIFY(!passLinkCheck(&port));
    QCOMPARE(port.probes, LinkCheckTries);
}

// A peer that answers the probe alone and sends other bytes in a read
// after it is no mixer: the check waits a moment after the answer.
void TestLinkCheck::bytesSoonAfterTheAnswerAreNoMixer()
{
    ScriptedPort port;
    int readsSinceProbe = 0;
    port.answer = [&](const QByteArray &written) {
        readsSinceProbe = 0;
        return written == linkProbe() ? linkAnswer() : QByteArray();
    };
    port.stream = [&] { return ++readsSinceProbe >= 2 ? hex("0102") : QByteArray(); };
    QVERIFY(!passLinkCheck(&port));
    QCOMPARE(port.probes, LinkCheckTries);
}

void TestLinkCheck::answerReader_data()
{
    using R = LinkAnswerReader;
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QList<QByteArray>>("reads");
    QTest::addColumn<QList<int>>("verdicts");   // after each read
    QTest::newRow("the answer in two reads")
        << QByteArray() << QList<QByteArray>{hex("a5"), hex("5a")} << QList<int>{R::Waiting, R::Answered};
    QTest::newRow("the answer's first byte and another")
        << QByteArray() << QList<QByteArray>{hex("a500")} << QList<int>{R::NotTheMixer};
    QTest::newRow("a level report split around the answer")
        << hex("39b5") << QList<QByteArray>{hex("1020a55a39"), hex("b51121")}
        << QList<int>{R::Answered, R::Answered};
    QTest::newRow("a reply other than a level report")
        << QByteArray() << QList<QByteArray>{hex("a55a"), hex("65820201")}
        << QList<int>{R::Answered, R::Answered};
    QTest::newRow("an acknowledgement split after the answer")
        << QByteArray() << QList<QByteArray>{hex("a55a6582"), hex("0009")}
        << QList<int>{R::Answered, R::Answered};
    QTest::newRow("read again before and after the answer")
        << QByteArray() << QList<QByteArray>{hex("65827fa55a65827f")} << QList<int>{R::Answered};
    QTest::newRow("read again split across reads")
        << QByteArray() << QList<QByteArray>{hex("65"), hex("827fa55a")} << QList<int>{R::Waiting, R::Answered};
    QTest::newRow("a reply followed by a stray byte")
        << QByteArray() << QList<QByteArray>{hex("a55a65827f"), hex("00")}
        << QList<int>{R::Answered, R::NotTheMixer};
    QTest::newRow("no mixer stays so")
        << QByteArray() << QList<QByteArray>{hex("01"), hex("a55a")} << QList<int>{R::NotTheMixer, R::NotTheMixer};

    // What came before the probe is dropped, but for the reply it cut.
    QTest::newRow("a reply cut by the probe")
        << hex("6582") << QList<QByteArray>{hex("7fa55a")} << QList<int>{R::Answered};
    QTest::newRow("a reply cut by the probe, its rest missing")
        << hex("6582") << QList<QByteArray>{hex("a55a")} << QList<int>{R::NotTheMixer};
    QTest::newRow("stray bytes and whole replies, then a cut reply")
        << hex("0165827f" "39b51020" "6582") << QList<QByteArray>{hex("7fa55a")} << QList<int>{R::Answered};
    QTest::newRow("levels spelling a reply's start are no cut reply")
        << hex("39b56582") << QList<QByteArray>{hex("a55a")} << QList<int>{R::Answered};
    QTest::newRow("an acknowledgement of a recall cut after its head")
        << hex("6582092a") << QList<QByteArray>{hex("a55a")} << QList<int>{R::Answered};

    // A reply's data is never searched for the answer, nor is the answer taken
    // for data that does not fit.
    const QByteArray dump = hex("658231ff") + linkAnswer().repeated(DeviceDumpSize / 2);
    QTest::newRow("a dump spelling the answer")
        << QByteArray() << QList<QByteArray>{dump, hex("a55a")} << QList<int>{R::Waiting, R::Answered};
    QTest::newRow("a whole reverb report")
        << QByteArray() << QList<QByteArray>{hex("a55a658209f6" "101112131415161718191a" "65827f")}
        << QList<int>{R::Answered};
    QTest::newRow("a reverb report cut short by the next reply")
        << QByteArray() << QList<QByteArray>{hex("a55a658209f6" "1011121314" "65827f")}
        << QList<int>{R::NotTheMixer};
}

// What the peer sends after the probe, read by read.
void TestLinkCheck::answerReader()
{
    QFETCH(QByteArray, before);
    QFETCH(QList<QByteArray>, reads);
    QFETCH(QList<int>, verdicts);
    LinkAnswerReader reader(before);
    QList<int> seen;
    for (const QByteArray &read : reads)
        seen << reader.take(read);
    QCOMPARE(seen, verdicts);
    // Nothing is held but the start of a reply or of the answer.
    if (seen.last() != LinkAnswerReader::Waiting)
        QCOMPARE(reader.pendingSize(), 0);
}

void TestLinkCheck::answerAmongRepliesInAnyReads_data()
{
    QTest::addColumn<bool>("stray");
    QTest::newRow("whole replies around the answer") << false;
    QTest::newRow("a stray byte between two of them") << true;
}

// A stream of whole replies with the answer among them, the probe written at
// a random byte before the answer and the rest cut into random reads: the
// peer is the mixer from the answer's last byte on, and no sooner. One stray
// byte after the probe, between two replies, makes it no mixer from there on.
void TestLinkCheck::answerAmongRepliesInAnyReads()
{
    QFETCH(bool, stray);
    using R = LinkAnswerReader;
    QRandomGenerator rng(stray ? 31 : 30);
    for (int run = 0; run < 2000; ++run) {
        QList<QByteArray> parts;
        for (int n = rng.bounded(6); n > 0; --n)
            parts << randomReply(rng);
        parts << linkAnswer();
        const int answerPart = parts.size() - 1;
        for (int n = rng.bounded(6); n > 0; --n)
            parts << randomReply(rng);
        QVERIFY(!parts.contains(QByteArray()));

        int answerEnd = 0;
        for (int i = 0; i <= answerPart; ++i)
            answerEnd += parts[i].size();
        const int probeAt = rng.bounded(answerEnd - 1);
        int strayAt = -1;
        if (stray) {
            // At a border between two parts after the probe.
            QList<int> borders;
            int at = 0;
            for (int i = 0; i <= parts.size(); ++i) {
                if (at >= probeAt)
                    borders << i;
                if (i < parts.size())
                    at += parts[i].size();
            }
            const int border = borders[rng.bounded(borders.size())];
            parts.insert(border, QByteArray(1, char(rng.bounded(0x0C))));
            strayAt = 0;
            for (int i = 0; i < border; ++i)
                strayAt += parts[i].size();
            if (strayAt < answerEnd)
                ++answerEnd;
        }
        QByteArray stream;
        for (const QByteArray &part : qAsConst(parts))
            stream += part;

        R reader(stream.left(probeAt));
        for (int taken = probeAt; taken < stream.size();) {
            const int size = rng.bounded(1, rng.bounded(2) ? 4 : 64);
            const int verdict = reader.take(stream.mid(taken, size));
            taken = std::min(taken + size, int(stream.size()));
            const int expected = stray && taken > strayAt ? R::NotTheMixer
                                 : taken >= answerEnd     ? R::Answered
                                                          : R::Waiting;
            QVERIFY2(verdict == expected, qPrintable(QStringLiteral("%1 after %2 of %3 bytes, probe at %4: %5")
                                                         .arg(verdict).arg(taken).arg(stream.size()).arg(probeAt)
                                                         .arg(QString::fromLatin1(stream.toHex()))));
        }
    }
}

QTEST_GUILESS_MAIN(TestLinkCheck)
#include "tst_linkcheck.moc"
