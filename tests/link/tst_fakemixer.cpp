#include <QTcpSocket>
#include <QtTest>

#include "fakemixer.h"
#include "handframes.h"

// The fake mixer is what every link, dispatcher and window test talks to, so its
// stream splitting and its replies are checked here against the device's formats.
class TestFakeMixer : public QObject
{
    Q_OBJECT

    FakeMixer *mixer = nullptr;
    QTcpSocket *client = nullptr;

    QByteArray readFor(int bytes)
    {
        QByteArray data;
        const bool complete = QTest::qWaitFor([&] {
            data += client->readAll();
            return data.size() >= bytes;
        }, 5000);
        Q_UNUSED(complete)   // the caller compares what came
        return data;
    }

private slots:
    void init()
    {
        mixer = new FakeMixer(this);
        QVERIFY(mixer->listen());
        client = new QTcpSocket(this);
        client->connectToHost(QHostAddress::LocalHost, mixer->port());
        QVERIFY(client->waitForConnected(5000));
        QTRY_VERIFY(mixer->isConnected());
    }

    void cleanup()
    {
        delete client;
        delete mixer;
    }

    void replies_data()
    {
        QTest::addColumn<QByteArray>("frame");
        QTest::addColumn<QByteArray>("reply");
        const auto hex = [](const char *text) { return QByteArray::fromHex(text); };
        QTest::newRow("hello") << handSystemFrame('0', 0x7F) << hex("6582307f");
        QTest::newRow("bye") << handSystemFrame('0', 0x00) << hex("65823000");
        QTest::newRow("store") << handSystemFrame('3', 5) << hex("658233");
        QTest::newRow("recall") << handSystemFrame('4', 12) << hex("658234");
        QTest::newRow("sync") << handSystemFrame('9', 0x7F) << hex("658239");
        QTest::newRow("EQ reset") << handSystemFrame('C', 11) << hex("6582430b");
        QTest::newRow("copy") << hex("c56735313130" "0441010446") << hex("658241");
        QTest::newRow("fader") << handParamFrame(2, 0x01, 190) << hex("65820201");
        QTest::newRow("EQ band") << handEqFrame(0, 1, 3, 120, 550) << hex("65820009");
        QTest::newRow("bulk upload")
            << handFrameHeader() + hex("ff32") + QByteArray(FakeMixer::presetImageSize, '\x07')
            << hex("6582ff32");
    }

    void replies()
    {
        QFETCH(QByteArray, frame);
        QFETCH(QByteArray, reply);
        QCOMPARE(FakeMixer::replyFor(frame), reply);
        client->write(frame);
        QVERIFY(mixer->waitForFrames(1));
        QCOMPARE(mixer->frames(), QList<QByteArray>({frame}));
        QCOMPARE(readFor(reply.size()), reply);
    }

    void dumpRequestSendsTheDump()
    {
        QByteArray dump(FakeMixer::dumpSize, '\0');
        for (int i = 0; i < dump.size(); ++i)
            dump[i] = char(i * 7);
        mixer->setDump(dump);
        mixer->setDumpSplit(4, 30);
        client->write(handSystemFrame('1', 0xFF));
        const QByteArray read = readFor(4 + FakeMixer::dumpSize);
        QCOMPARE(read, QByteArray::fromHex("658231ff") + dump);
    }

    // Probes, frames cut anywhere and junk in the stream.
    void splitsTheStream()
    {
        const QByteArray a = handParamFrame(1, 0x02, 127);
        const QByteArray b = handEqFrame(11, 12, 10, 130, 2855);
        const QByteArray stream = QByteArray::fromHex("5aa5") + a + QByteArray::fromHex("0011")
            + b + QByteArray::fromHex("5aa5");
        for (int i = 0; i < stream.size(); i += 5) {
            client->write(stream.mid(i, 5));
            client->flush();
            QTest::qWait(2);
        }
        QVERIFY(mixer->waitForFrames(2));
        QCOMPARE(mixer->frames(), QList<QByteArray>({a, b}));
        QTRY_COMPARE(mixer->linkCheckCount(), 2);
    }

    void silentAndNthReplies()
    {
        const QByteArray a = handParamFrame(1, 0x01, 10);
        mixer->setAutoReply(FakeMixer::ReplyOnlyNth, 2);
        for (int i = 0; i < 3; ++i) {
            client->write(a);
            QVERIFY(mixer->waitForFrames(i + 1));
        }
        const QByteArray reply = FakeMixer::replyFor(a);
        QCOMPARE(readFor(reply.size()), reply);
        QTest::qWait(30);
        QCOMPARE(client->readAll(), QByteArray());   // one reply, to the second frame only
        mixer->setAutoReply(FakeMixer::ReplyNever);
        client->write(a);
        QVERIFY(mixer->waitForFrames(4));
        QTest::qWait(30);
        QCOMPARE(client->readAll(), QByteArray());
    }

    void reportsOnDemand()
    {
        mixer->sendLevels(0x10, 0x20);
        mixer->sendEffectStateReport(1, 2, QByteArray(43, '\x01'));
        mixer->sendProgramReport(0, 0xF7, QByteArray(8, '\x02'));
        const QByteArray expected = QByteArray::fromHex("39b51020")
            + QByteArray::fromHex("65820d2a02") + QByteArray(43, '\x01')
            + QByteArray::fromHex("65820cf7") + QByteArray(8, '\x02');
        QCOMPARE(readFor(expected.size()), expected);
    }

    // A device that goes away in the middle of its dump: the reply head and
    // the first bytes arrive, then the connection closes.
    void cutDumpClosesTheConnection()
    {
        QByteArray dump(FakeMixer::dumpSize, '\0');
        for (int i = 0; i < dump.size(); ++i)
            dump[i] = char(i * 3);
        mixer->setDump(dump);
        mixer->setDumpCut(300);
        client->write(handSystemFrame('1', 0xFF));
        QTRY_COMPARE(client->state(), QAbstractSocket::UnconnectedState);
        QCOMPARE(client->readAll(), QByteArray::fromHex("658231ff") + dump.left(300));
    }

    // A line that splits short replies: a reply made while another is split
    // follows the rest of that one whole, and so do reports sent meanwhile.
    void splitRepliesKeepTheirOrder()
    {
        mixer->setSplitReplies(50);
        const QByteArray a = handParamFrame(1, 0x01, 10);
        const QByteArray b = handParamFrame(2, 0x02, 127);
        client->write(a);
        QVERIFY(mixer->waitForFrames(1));
        client->write(b);
        QVERIFY(mixer->waitForFrames(2));
        mixer->sendLevels(0x10, 0x20);
        const QByteArray expected = FakeMixer::replyFor(a) + FakeMixer::replyFor(b)
            + QByteArray::fromHex("39b51020");
        QCOMPARE(readFor(expected.size()), expected);
    }

    // A dump written in parts apart: a dump asked for again meanwhile, and a
    // level report, follow its last part, as a device sends one reply after
    // the other.
    void dumpInPartsKeepsItsOrder()
    {
        mixer->setDumpSplit(3, 50);
        const QByteArray request = handSystemFrame('1', 0xFF);
        client->write(request);
        QVERIFY(mixer->waitForFrames(1));
        client->write(request);
        QVERIFY(mixer->waitForFrames(2));
        mixer->sendLevels(0x10, 0x20);
        const QByteArray dump = QByteArray::fromHex("658231ff") + mixer->dump();
        const QByteArray expected = dump + dump + QByteArray::fromHex("39b51020");
        QCOMPARE(readFor(expected.size()), expected);
    }

    // A reply cut short, and level reports after it.
    void replyCutShortThenLevels()
    {
        mixer->cutReply(QByteArray::fromHex("658231ff"), 10, 1000);
        client->write(handSystemFrame('1', 0xFF));
        const QByteArray read = readFor(10 + 4 * 3);
        mixer->setLevelFlood(0);
        QCOMPARE(read.left(10), QByteArray::fromHex("658231ff") + mixer->dump().left(6));
        QCOMPARE(read.mid(10, 2), QByteArray::fromHex("39b5"));
    }

    // The link check answered in two writes; a connection closed after
    // given bytes.
    void answerInPartsThenClose()
    {
        mixer->setLinkCheckAnswerSplit(20);
        client->write(QByteArray::fromHex("5aa5"));
        QCOMPARE(readFor(2), QByteArray::fromHex("a55a"));
        mixer->setCloseAfter(3);
        mixer->sendLevels(0x10, 0x20);
        QTRY_COMPARE(client->state(), QAbstractSocket::UnconnectedState);
        QCOMPARE(client->readAll(), QByteArray::fromHex("39b510"));
    }

    // Every report of a flood is whole and numbered on from the one before.
    void levelFlood()
    {
        mixer->setLevelFlood(4000);
        QByteArray read = readFor(4 * 300);
        mixer->setLevelFlood(0);
        QTRY_COMPARE(qint64((read += client->readAll()).size()), 4 * mixer->floodReportsSent());
        for (int n = 0; n < read.size() / 4; ++n) {
            const QByteArray expected = QByteArray::fromHex("39b5") + char(n * 37 % 128) + char(n * 91 % 128);
            QCOMPARE(read.mid(4 * n, 4), expected);
        }
        QTest::qWait(20);
        QCOMPARE(client->readAll(), QByteArray());
    }
};

QTEST_GUILESS_MAIN(TestFakeMixer)
#include "tst_fakemixer.moc"
