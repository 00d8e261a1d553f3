#include <QTcpSocket>
#include <QtTest>

#include <algorithm>
#include <atomic>

#include "fakemixer.h"
#include "handframes.h"
#include "mixermodel.h"
#include "presetimage.h"

namespace {

QByteArray hex(const char *text) { return QByteArray::fromHex(text); }

// Cuts what the device sent into its replies and level reports, leaving out
// the rest of one still to come; an empty item stands for bytes that begin
// none of them. What was read is whole once the items' bytes are all of it.
QList<QByteArray> items(const QByteArray &stream)
{
    const QList<QPair<QByteArray, int>> kinds{
        {hex("658231ff"), 4 + FakeMixer::dumpSize}, {hex("39b5"), 4}, {hex("65827f"), 3},
        {hex("658233"), 3}, {hex("65820201"), 4}};
    QList<QByteArray> out;
    for (int at = 0; at < stream.size();) {
        int size = 0;
        for (const auto &kind : kinds) {
            if (stream.mid(at, kind.first.size()) == kind.first)
                size = kind.second;
        }
        if (size == 0)
            return out << QByteArray();
        if (at + size > stream.size())
            break;
        out << stream.mid(at, size);
        at += size;
    }
    return out;
}

// Counts the warnings of a write to a device that is not open, from any
// thread (the fake mixer's own included), while it is installed; every
// message still goes on to the handler before it.
class NotOpenWarnings
{
public:
    NotOpenWarnings()
    {
        counted = 0;
        previous = qInstallMessageHandler(handle);
    }
    ~NotOpenWarnings() { qInstallMessageHandler(previous); }
    int count() const { return counted; }

private:
    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &message)
    {
        if (type == QtWarningMsg && message.contains(QLatin1String("device not open")))
            ++counted;
        previous(type, context, message);
    }

    static inline QtMessageHandler previous = nullptr;
    static inline std::atomic<int> counted{0};
};

} // namespace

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

    void controlMovedWhileInUse_data()
    {
        QTest::addColumn<FakeMixer::Reread>("reread");
        QTest::newRow("never read again") << FakeMixer::Reread::Never;
        QTest::newRow("read again once") << FakeMixer::Reread::Once;
        QTest::newRow("read again after every change") << FakeMixer::Reread::EveryChange;
    }

    // A fader moved on the device while dumps are asked for one after the
    // other, until one after the motion's end. Each dump holds the state of
    // its moment: the fader at one of the motion's values, later ones never
    // earlier values, and as many changes as requests to read again came
    // before it, when there is one after every change. The dumps go in parts
    // apart, holding back what is sent meanwhile: every reply comes whole.
    void controlMovedWhileInUse()
    {
        QFETCH(FakeMixer::Reread, reread);
        const int fader = 14;   // input 1's
        const int steps = 8;
        QByteArray dump(FakeMixer::dumpSize, '\0');
        for (int i = 0; i < dump.size(); ++i)
            dump[i] = char(i * 7);
        dump[fader] = char(200);
        QList<quint8> values{200};
        while (values.size() <= steps) {
            values << FakeMixer::movedValue(values.last());
            QVERIFY(values.last() <= 250 && values.last() != values.at(values.size() - 2));
        }
        mixer->setDump(dump);
        mixer->setDumpSplit(3, 10);
        QSignalSpy ended(mixer, &FakeMixer::motionEnded);
        mixer->moveDumpByte(fader, steps * 20, reread, 20);
        QVERIFY(mixer->isMoving());

        QByteArray stream;
        const auto dumpsIn = [](const QByteArray &bytes) {
            const QList<QByteArray> read = items(bytes);
            return std::count_if(read.begin(), read.end(), [](const QByteArray &item) {
                return item.size() == 4 + FakeMixer::dumpSize;
            });
        };
        for (bool last = false; !last;) {
            last = !mixer->isMoving();
            const int dumps = dumpsIn(stream);
            client->write(handSystemFrame('1', 0xFF));
            QVERIFY(QTest::qWaitFor([&] {
                stream += client->readAll();
                return dumpsIn(stream) > dumps || items(stream).contains(QByteArray());
            }, 5000));
            QVERIFY2(!items(stream).contains(QByteArray()), stream.toHex().constData());
        }
        QCOMPARE(items(stream).join().size(), stream.size());   // nothing after the last dump
        QTRY_COMPARE(ended.count(), 1);
        QCOMPARE(quint8(mixer->dump().at(fader)), values.last());

        const QList<QByteArray> replies = items(stream);
        int rereads = 0;
        int step = 0;
        for (const QByteArray &reply : replies) {
            if (reply == hex("65827f")) {
                ++rereads;
                continue;
            }
            QByteArray expected = dump;
            expected[fader] = reply.at(4 + fader);
            QCOMPARE(reply.mid(4), expected);
            QVERIFY(values.indexOf(quint8(reply.at(4 + fader))) >= step);
            step = values.indexOf(quint8(reply.at(4 + fader)));
            const int asked = reread == FakeMixer::Reread::Never ? 0
                : reread == FakeMixer::Reread::Once              ? 1
                                                                 : step;
            QCOMPARE(rereads, asked);
        }
        QCOMPARE(step, steps);   // the last dump holds the end state
        QCOMPARE(replies.last().mid(4), mixer->dump());
    }

    // However late the motion's timer (here it never fires), no two dumps
    // served while a control moves are alike: a dump asked for after another
    // takes the step the timer owes first. The motion makes its changes all
    // the same, asking to be read again as it would, and ends in the same
    // state.
    void dumpsWhileMovingAreNeverAlike_data()
    {
        QTest::addColumn<FakeMixer::Reread>("reread");
        QTest::newRow("never read again") << FakeMixer::Reread::Never;
        QTest::newRow("read again after every change") << FakeMixer::Reread::EveryChange;
    }

    void dumpsWhileMovingAreNeverAlike()
    {
        QFETCH(FakeMixer::Reread, reread);
        const int fader = 14;   // input 1's
        const int steps = 4;
        const int stepMs = 600000;
        QList<quint8> values{200};
        while (values.size() <= steps)
            values << FakeMixer::movedValue(values.last());
        QByteArray dump(FakeMixer::dumpSize, '\x11');
        dump[fader] = char(values.first());
        mixer->setDump(dump);
        QSignalSpy ended(mixer, &FakeMixer::motionEnded);
        mixer->moveDumpByte(fader, steps * stepMs, reread, stepMs);

        QByteArray stream;
        for (int request = 0; request <= steps + 1; ++request) {
            client->write(handSystemFrame('1', 0xFF));
            QVERIFY(QTest::qWaitFor([&] {
                stream += client->readAll();
                return items(stream).count(QByteArray()) == 0
                       && items(stream).join().size() == stream.size()
                       && stream.count(hex("658231ff")) == request + 1;
            }, 5000));
        }
        QList<quint8> served;
        int rereads = 0;
        for (const QByteArray &item : items(stream)) {
            if (item == hex("65827f")) {
                ++rereads;
                continue;
            }
            served << quint8(item.at(4 + fader));
            if (reread == FakeMixer::Reread::EveryChange)
                QCOMPARE(rereads, qMin(int(served.size()) - 1, steps));   // one for each change before it
        }
        QCOMPARE(served, values + QList<quint8>{values.last()});
        QCOMPARE(ended.count(), 1);
        QVERIFY(!mixer->isMoving());
    }

    // The device keeps what the parameter frames it gets carry, and serves
    // it in its dumps; a frame whose code two fields share on its channel,
    // and a system command, change nothing.
    void keepsTheParameterFramesItGets()
    {
        QByteArray dump(FakeMixer::dumpSize, '\x11');
        mixer->setDump(dump);
        client->write(handParamFrame(0, 0x01, 37)                 // input 1's fader
                      + handEqFrame(11, 2, 30, 150, 1000)          // AUX1's third band
                      + handParamFrame(0, 0x0D, 99)                // input 1's pan or high shelf
                      + handSystemFrame('4', 3)                    // a memory recalled
                      + handSystemFrame('1', 0xFF));
        const QByteArray read = readFor(4 + FakeMixer::dumpSize + 4 * 2 + 3);
        OutputChannelData &aux1 = outputChannels[0];
        dump[14] = char(37);
        dump[deviceDumpOffsets(&aux1[OutputChannelData::eqQ0 + 2]).first()] = char(30);
        dump[deviceDumpOffsets(&aux1[OutputChannelData::eqGain0 + 2]).first()] = char(150);
        dump.replace(deviceDumpOffsets(&aux1[OutputChannelData::eqFreq0 + 2]).first(), 2, hex("03e8"));
        QVERIFY(read.endsWith(hex("658231ff") + dump));
        QCOMPARE(mixer->dump(), dump);
    }

    // A memory store answered late, each copy of it: the reply to a frame
    // sent after it comes first, and level reports go on meanwhile.
    void lateAnswer()
    {
        const int delayMs = 300;
        const QByteArray store = handSystemFrame('3', 5);
        const QByteArray fader = handParamFrame(2, 0x01, 190);
        mixer->answerLate(hex("658233"), delayMs);
        mixer->setLevelFlood(1000);
        QElapsedTimer clock;
        clock.start();
        client->write(store + fader + store);
        QByteArray stream;
        qint64 storeAnsweredMs = -1;
        QVERIFY(QTest::qWaitFor([&] {
            stream += client->readAll();
            // No level byte is 0x82: these bytes are a reply.
            if (storeAnsweredMs < 0 && stream.contains(hex("658233")))
                storeAnsweredMs = clock.elapsed();
            return stream.count(hex("658233")) == 2;
        }, 5000));
        mixer->setLevelFlood(0);
        QVERIFY2(storeAnsweredMs >= delayMs, qPrintable(QString::number(storeAnsweredMs)));
        QCOMPARE(mixer->frames(), (QList<QByteArray>{store, fader, store}));
        // The rest of the flood's last write may still be on its way.
        QVERIFY(QTest::qWaitFor([&] {
            stream += client->readAll();
            return items(stream).join().size() == stream.size();
        }, 5000));
        QList<QByteArray> replies;
        int levelsMeanwhile = 0;   // between the fader's reply and the store's
        for (const QByteArray &item : items(stream)) {
            if (!item.startsWith(hex("39b5")))
                replies << item;
            else if (replies.size() == 1)
                ++levelsMeanwhile;
        }
        QCOMPARE(replies, (QList<QByteArray>{FakeMixer::replyFor(fader), hex("658233"), hex("658233")}));
        QVERIFY(levelsMeanwhile > 0);
    }

    // A peer that goes while the device is busy with it: a control moving
    // with a request to read again after every change, a level flood and a
    // late answer due. Nothing is written to the gone peer, which would warn
    // of a device not open, and the next peer is served as the first was.
    void quietOnceThePeerHasGone()
    {
        const QByteArray store = handSystemFrame('3', 5);
        const QByteArray fader = handParamFrame(2, 0x01, 190);
        const int faderByte = 14;   // input 1's, in the dump
        const int stepMs = 20;
        const int steps = 10;
        QSignalSpy gone(mixer, &FakeMixer::peerDisconnected);
        QSignalSpy ended(mixer, &FakeMixer::motionEnded);
        mixer->answerLate(hex("658233"), stepMs * steps / 2);
        mixer->setLevelFlood(1000);
        mixer->moveDumpByte(faderByte, 100 * stepMs * steps, FakeMixer::Reread::EveryChange, stepMs);
        client->write(store);
        QVERIFY(mixer->waitForFrames(1));
        QCOMPARE(mixer->lateAnswersDue(), 1);
        QByteArray stream;
        QVERIFY(QTest::qWaitFor([&] { return (stream += client->readAll()).contains(hex("65827f")); }, 5000));

        // The peer reads no more, and the device is to close the connection
        // once what it wrote has gone out; the peer resets it first, under
        // the device's writes still waiting. (Closing keeps the device from
        // reading the reset before a write meets it.)
        const QByteArray block(1 << 20, '\0');
        for (int i = 0; i < 64 && mixer->bytesToWrite() == 0; ++i)
            mixer->sendRaw(block);
        mixer->closePeer();
        QVERIFY(mixer->bytesToWrite() > 0);
        const NotOpenWarnings warnings;
        client->abort();
        QTRY_COMPARE(gone.count(), 1);
        QVERIFY(!mixer->isConnected());
        // A motion started now makes all its steps after the late answer was due.
        mixer->moveDumpByte(faderByte, stepMs * steps, FakeMixer::Reread::EveryChange, stepMs);
        QTRY_COMPARE(ended.count(), 1);
        QCOMPARE(mixer->lateAnswersDue(), 0);
        QCOMPARE(warnings.count(), 0);

        client->connectToHost(QHostAddress::LocalHost, mixer->port());
        QVERIFY(client->waitForConnected(5000));
        QTRY_VERIFY(mixer->isConnected());
        QCOMPARE(mixer->connectionCount(), 2);
        client->write(fader);
        stream.clear();
        QVERIFY(QTest::qWaitFor([&] {
            return items(stream += client->readAll()).contains(FakeMixer::replyFor(fader));
        }, 5000));
        QVERIFY(!items(stream).contains(QByteArray()));
        mixer->setLevelFlood(0);
        QCOMPARE(warnings.count(), 0);
    }
};

QTEST_GUILESS_MAIN(TestFakeMixer)
#include "tst_fakemixer.moc"
