#include <QBuffer>
#include <QHostAddress>
#include <QtTest>

#include "ch340ports.h"
#include "devicereads.h"
#include "drivenclock.h"
#include "handframes.h"
#include "linkfixture.h"
#include "ptypair.h"

namespace {

QByteArray hex(const char *text)
{
    return QByteArray::fromHex(text);
}

// Resend ticks of a frame nobody answers: written at tick 0 and when the retry
// count (1 + ticks) is a multiple of 3, until it passes 30.
int writesAfterTicks(int ticks)
{
    int writes = 1;
    for (int t = 1; t <= ticks; ++t) {
        if ((1 + t) % 3 == 0 && 1 + t <= 30)
            ++writes;
    }
    return writes;
}

// Sends bytes and polls the link twice by hand: over loopback they are there
// at the first poll, so what the test sends next comes with a read of its own.
void sendAndPoll(LinkFixture &f, const QByteArray &bytes)
{
    f.mixer.sendRaw(bytes);
    f.tick();
    f.tick();
}

} // namespace

class TestCommunicationLink : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Never probe the serial ports of the machine running the tests.
        setSerialPortSource([] { return QList<SerialPortEntry>(); });
    }

    void parseAddress_data()
    {
        QTest::addColumn<QString>("ip");
        QTest::addColumn<QString>("port");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<int>("portNumber");
        QTest::newRow("8080") << "127.0.0.1" << "8080" << true << 8080;
        QTest::newRow("top port") << "127.0.0.1" << "65535" << true << 65535;
        QTest::newRow("port 0") << "127.0.0.1" << "0" << false << 0;
        QTest::newRow("port wraps") << "127.0.0.1" << "73616" << false << 0;
        QTest::newRow("negative port") << "127.0.0.1" << "-1" << false << 0;
        QTest::newRow("port text") << "127.0.0.1" << "http" << false << 0;
        QTest::newRow("empty port") << "127.0.0.1" << "" << false << 0;
        QTest::newRow("host name") << "localhost" << "8080" << false << 0;
        QTest::newRow("empty address") << "" << "8080" << false << 0;
        QTest::newRow("ipv6") << "::1" << "8080" << false << 0;
        QTest::newRow("bad octet") << "127.0.0.256" << "8080" << false << 0;
    }

    void parseAddress()
    {
        QFETCH(QString, ip);
        QFETCH(QString, port);
        QFETCH(bool, valid);
        QFETCH(int, portNumber);
        QHostAddress address;
        quint16 parsedPort = 0;
        QCOMPARE(parseDeviceAddress(ip, port, address, parsedPort), valid);
        if (valid) {
            QCOMPARE(address, QHostAddress(ip));
            QCOMPARE(int(parsedPort), portNumber);
        }
    }

    void linkCheck_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<int>("splitMs");   // the answer's first byte, then the rest this much later
        QTest::addColumn<int>("status");
        QTest::newRow("expected answer") << hex("a55a") << 0 << int(LinkNetworkOpen);
        QTest::newRow("answer and a level report") << hex("a55a39b51020") << 0 << int(LinkNetworkOpen);
        QTest::newRow("answer in two writes 1 ms apart") << hex("a55a") << 1 << int(LinkNetworkOpen);
        QTest::newRow("answer in two writes 5 ms apart") << hex("a55a") << 5 << int(LinkNetworkOpen);
        QTest::newRow("level reports before the answer")
            << hex("39b5102039b51121a55a") << 1 << int(LinkNetworkOpen);
        QTest::newRow("read again around the answer")
            << hex("65827fa55a6582007f") << 0 << int(LinkNetworkOpen);
        // Anything else around the answer is no mixer: noise may spell it.
        QTest::newRow("answer and other bytes") << hex("a55a0102") << 0 << int(LinkUnavailable);
        QTest::newRow("a reply, then a stray byte") << hex("a55a65827f00") << 0 << int(LinkUnavailable);
        QTest::newRow("stray byte before the answer") << hex("00a55a") << 0 << int(LinkUnavailable);
        QTest::newRow("levels spelling the answer are none")
            << hex("39b5a55a") << 0 << int(LinkUnavailable);
        QTest::newRow("probe echoed") << hex("5aa5") << 0 << int(LinkUnavailable);
        QTest::newRow("one byte") << hex("a5") << 0 << int(LinkUnavailable);
        QTest::newRow("silent") << QByteArray() << 0 << int(LinkUnavailable);
    }

    void linkCheck()
    {
        QFETCH(QByteArray, answer);
        QFETCH(int, splitMs);
        QFETCH(int, status);
        LinkFixture f;
        f.mixer.setLinkCheckAnswer(answer);
        f.mixer.setLinkCheckAnswerSplit(splitMs);
        QCOMPARE(f.open(), status);
        QCOMPARE(f.link->linkOpen.load(), status == LinkNetworkOpen);
        // An answer in one write passes the first try; one in two passes
        // a try, however late the machine lets the second write go.
        if (status != LinkNetworkOpen)
            QCOMPARE(f.mixer.linkCheckCount(), 5);
        else if (splitMs == 0)
            QCOMPARE(f.mixer.linkCheckCount(), 1);
        QCOMPARE(f.recorder.statuses.size(), 1);
    }

    void busyMixerComesUpAtTheFirstProbe_data()
    {
        QTest::addColumn<bool>("serial");     // over a serial bridge instead of TCP
        QTest::addColumn<int>("levelRate");   // level reports per second besides
        QTest::addColumn<int>("connects");
        QTest::newRow("asks to be read again every 20 ms") << false << 0 << 20;
        QTest::newRow("asks every 20 ms and reports its levels") << false << 500 << 20;
        QTest::newRow("asks every 20 ms, over a serial bridge") << true << 0 << 5;
    }

    // A mixer in use asks to be read again every 20 ms, before, during and
    // after the link check: every Connect comes up at its first probe.
    void busyMixerComesUpAtTheFirstProbe()
    {
        QFETCH(bool, serial);
        QFETCH(int, levelRate);
        QFETCH(int, connects);
        LinkFixture f;
        PtyPair pty;
        if (serial) {
            if (!PtyPair::available())
                QSKIP("socat is not installed");
            QVERIFY(pty.start());
            QVERIFY(f.mixer.serveSerialPort(pty.devicePath));
            const SerialPortEntry bridge = pty.bridgeEntry();
            setSerialPortSource([bridge] { return QList<SerialPortEntry>{bridge}; });
        }
        const auto noSerialPorts = qScopeGuard([] {
            setSerialPortSource([] { return QList<SerialPortEntry>(); });
        });
        f.mixer.moveDumpByte(0, 3600 * 1000, FakeMixer::Reread::EveryChange, 20);
        f.mixer.setLevelFlood(levelRate);
        const int status = serial ? LinkSerialOpen : LinkNetworkOpen;
        int cameUp = 0;
        for (int i = 0; i < connects; ++i) {
            f.recorder.statuses.clear();
            f.recorder.reads.clear();
            const bool up = f.open() == status;
            cameUp += up;
            // The mixer goes on asking while the link is open.
            QVERIFY(!up || QTest::qWaitFor([&] {
                f.tick();
                return f.recorder.allRead().contains(hex("65827f"));
            }, 5000));
            f.close();
        }
        QCOMPARE(cameUp, connects);
        QCOMPARE(f.mixer.linkCheckCount(), connects);
        QVERIFY(f.mixer.isMoving());
    }

    // Address texts that are no literal IPv4 address or no real port fail
    // without any connection: a wrapped port would otherwise reach the mixer.
    void invalidAddressFailsWithoutConnecting_data()
    {
        QTest::addColumn<QString>("ip");
        QTest::addColumn<int>("portOffset");   // added to the mixer's port, -1: use "x"
        QTest::newRow("host name") << "localhost" << 0;
        QTest::newRow("empty address") << "" << 0;
        QTest::newRow("port wraps onto the mixer") << "127.0.0.1" << 65536;
        QTest::newRow("port not a number") << "127.0.0.1" << -1;
    }

    void invalidAddressFailsWithoutConnecting()
    {
        QFETCH(QString, ip);
        QFETCH(int, portOffset);
        LinkFixture f;
        const QString port = portOffset < 0 ? QStringLiteral("x")
                                            : QString::number(f.mixer.port() + portOffset);
        f.setAddress(ip, port);
        QCOMPARE(f.open(), int(LinkUnavailable));
        QVERIFY(!f.link->linkOpen);
        QTest::qWait(50);
        QCOMPARE(f.mixer.connectionCount(), 0);
    }

    void frameAcknowledgedAndReadsDelivered()
    {
        LinkFixture f;
        QCOMPARE(f.open(), int(LinkNetworkOpen));
        const QByteArray hello = handSystemFrame('0', 0x7F);
        f.write(hex("658230"), hello);
        QVERIFY(f.mixer.waitForFrames(1));
        QCOMPARE(f.mixer.frames().first(), hex("c56735313130" "02307f"));
        QTRY_COMPARE(f.recorder.statuses, QList<int>({LinkNetworkOpen, LinkAcknowledged}));
        QTRY_VERIFY(f.recorder.allRead().contains(hex("6582307f")));
        QVERIFY(f.queuedFrames().isEmpty());

        // The poll keeps running while idle: device reports still arrive.
        f.mixer.sendLevels(0x40, 0x50);
        QTRY_VERIFY(f.recorder.allRead().endsWith(hex("39b54050")));
        QCOMPARE(f.recorder.statuses.size(), 2);
    }

    void acknowledgementInsideLongerRead()
    {
        LinkFixture f;
        const QByteArray fader = handParamFrame(2, 0x01, 190);
        QVERIFY(f.openWithFrameInFlight(fader, handParamPattern(fader)));

        const QByteArray read = hex("0102030405" "65820201" "aabbcc");
        QCOMPARE(read.size(), 12);
        f.mixer.sendRaw(read);
        QVERIFY(QTest::qWaitFor([&] { f.tick(); return !f.recorder.reads.isEmpty(); }, 5000));
        QTRY_COMPARE(f.recorder.statuses, QList<int>({LinkNetworkOpen, LinkAcknowledged}));
        QCOMPARE(f.recorder.reads, QList<QByteArray>({hex("65820201")}));   // the reply, not the stray bytes
        QVERIFY(f.queuedFrames().isEmpty());
        QVERIFY(f.queuedPatterns().isEmpty());
    }

    // A reply split between reads acknowledges its frame once it is whole; a
    // pattern spelled by another reply's payload never does.
    void acknowledgementSplitBetweenReads()
    {
        DrivenClock clock;
        LinkFixture f;
        const QByteArray fader = handParamFrame(2, 0x01, 190);
        QVERIFY(f.openWithFrameInFlight(fader, handParamPattern(fader)));
        // A state report whose distortion bytes 221 and 222, which hold any
        // byte, and the two after them spell the pattern; then the reply in
        // three parts.
        const QByteArray report = hex("65820c2a") + QByteArray(13, '\0') + hex("65820201")
                                  + QByteArray(27, '\0');
        sendAndPoll(f, report + hex("6582"));
        QTRY_COMPARE(f.recorder.reads, QList<QByteArray>{report});
        sendAndPoll(f, hex("02"));
        QCOMPARE(f.recorder.statuses, QList<int>({LinkNetworkOpen}));
        sendAndPoll(f, hex("01"));
        QTRY_COMPARE(f.recorder.statuses, QList<int>({LinkNetworkOpen, LinkAcknowledged}));
        QTRY_COMPARE(f.recorder.reads, (QList<QByteArray>{report, hex("65820201")}));
        QVERIFY(f.queuedFrames().isEmpty());
    }

    // An answer on its way is waited for: the frame is not sent again at its
    // resend ticks while the reply that began with its pattern is within its
    // time. Once the line has lost the rest, the frame goes again at once;
    // its answer then lets the next frame go.
    void lostAnswerIsAskedForAgainAtOnce_data()
    {
        QTest::addColumn<QByteArray>("frame");
        QTest::addColumn<QByteArray>("pattern");
        QTest::addColumn<QByteArray>("begun");   // what arrives of the answer
        QTest::addColumn<int>("waitMs");
        QTest::addColumn<QByteArray>("answer");
        const QByteArray dump = hex("658231ff") + QByteArray(FakeMixer::dumpSize, '\0');
        QTest::newRow("dump") << handSystemFrame('1', 0xFF) << hex("658231ff")
                              << dump.left(404) << DumpWaitMs << dump;
        QTest::newRow("start of the dump's head") << handSystemFrame('1', 0xFF) << hex("658231ff")
                                                  << hex("6582") << DumpWaitMs << dump;
        QTest::newRow("hello") << handSystemFrame('0', 0x7F) << hex("658230") << hex("6582") << DumpWaitMs
                               << hex("6582307f");
        QTest::newRow("fader") << handParamFrame(2, 0x01, 190) << hex("65820201") << hex("658202")
                               << ReplyWaitMs << hex("65820201");
    }

    void lostAnswerIsAskedForAgainAtOnce()
    {
        QFETCH(QByteArray, frame);
        QFETCH(QByteArray, pattern);
        QFETCH(QByteArray, begun);
        QFETCH(int, waitMs);
        QFETCH(QByteArray, answer);
        DrivenClock clock;
        LinkFixture f;
        QVERIFY(f.openWithFrameInFlight(frame, pattern));
        const QByteArray next = handParamFrame(3, 0x02, 127);
        f.write(handParamPattern(next), next);
        sendAndPoll(f, begun);   // ticks 1 and 2: tick 2 is a resend tick
        for (int tick = 3; tick <= 6; ++tick)
            f.tick();            // tick 5 is one too
        clock.advance(waitMs + 1);
        f.tick();   // tick 7: no resend tick
        QVERIFY(f.mixer.waitForFrames(2));
        QCOMPARE(f.mixer.frames().last(), frame);
        QCOMPARE(f.recorder.statuses, QList<int>({LinkNetworkOpen}));
        // The frames reach the device in the order the link sent them.
        sendAndPoll(f, answer);
        QVERIFY(f.mixer.waitForFrames(3));
        QCOMPARE(f.mixer.frames(), QList<QByteArray>({frame, frame, next}));
    }

    // A line that loses the answer every time: the frame goes three times,
    // and once the third answer is lost too the link gives up.
    void thirdLostAnswerTimesOut()
    {
        DrivenClock clock;
        LinkFixture f;
        const QByteArray request = handSystemFrame('1', 0xFF);
        f.mixer.cutReply(hex("658231ff"), 4 + 400);
        QCOMPARE(f.open(), int(LinkNetworkOpen));
        f.setPollInterval(0);
        f.write(hex("658231ff"), request);
        for (int sent = 1; sent <= 3; ++sent) {
            QVERIFY(f.mixer.waitForFrames(sent));
            f.tick();
            f.tick();
            QCOMPARE(f.recorder.statuses, QList<int>({LinkNetworkOpen}));
            clock.advance(DumpWaitMs + 1);
            f.tick();
        }
        QTRY_COMPARE(f.recorder.statuses, QList<int>({LinkNetworkOpen, LinkTimeout}));
        QCOMPARE(f.mixer.frames(), QList<QByteArray>({request, request, request}));
        QVERIFY(f.queuedFrames().isEmpty());
    }

    // Each frame may lose three answers: those its predecessor lost count
    // for no other.
    void lostAnswersCountForTheirFrameOnly()
    {
        DrivenClock clock;
        LinkFixture f;
        const QByteArray a = handParamFrame(2, 0x01, 190);
        const QByteArray b = handParamFrame(3, 0x01, 100);
        QVERIFY(f.openWithFrameInFlight(a, handParamPattern(a)));
        f.write(handParamPattern(b), b);
        for (int sent = 1; sent <= 2; ++sent) {
            sendAndPoll(f, handParamPattern(a).left(3));
            clock.advance(ReplyWaitMs + 1);
            f.tick();
            QVERIFY(f.mixer.waitForFrames(sent + 1));
        }
        sendAndPoll(f, handParamPattern(a));
        QVERIFY(f.mixer.waitForFrames(4));
        sendAndPoll(f, handParamPattern(b).left(3));
        clock.advance(ReplyWaitMs + 1);
        f.tick();
        QVERIFY(f.mixer.waitForFrames(5));
        QCOMPARE(f.mixer.frames(), QList<QByteArray>({a, a, a, b, b}));
        QTRY_COMPARE(f.recorder.statuses, QList<int>({LinkNetworkOpen, LinkAcknowledged}));
    }

    // An answer lost once the frame has been polled for 30 times is not
    // asked for again: the link gives up with the time-out.
    void answerLostPastTheTickLimitTimesOut()
    {
        DrivenClock clock;
        LinkFixture f;
        const QByteArray fader = handParamFrame(2, 0x01, 190);
        QVERIFY(f.openWithFrameInFlight(fader, handParamPattern(fader)));
        sendAndPoll(f, handParamPattern(fader).left(3));   // ticks 1 and 2
        for (int tick = 3; tick <= 29; ++tick)
            f.tick();
        clock.advance(ReplyWaitMs + 1);
        f.tick();   // tick 30
        QTRY_COMPARE(f.recorder.statuses, QList<int>({LinkNetworkOpen, LinkTimeout}));
        QCOMPARE(f.mixer.frames(), QList<QByteArray>({fader}));
    }

    // A read that gives up a reply that may have answered the frame in
    // flight, and then brings its answer, acknowledges it and sends nothing
    // again: the next frame goes once.
    void answerBehindAReplyGivenUpInTheSameRead()
    {
        DrivenClock clock;
        LinkFixture f;
        const QByteArray request = handSystemFrame('1', 0xFF);
        QVERIFY(f.openWithFrameInFlight(request, hex("658231ff")));
        const QByteArray fader = handParamFrame(2, 0x01, 190);
        const QByteArray mute = handParamFrame(3, 0x02, 127);
        f.write(handParamPattern(fader), fader);
        f.write(handParamPattern(mute), mute);
        const QByteArray dump = hex("658231ff") + QByteArray(FakeMixer::dumpSize, '\0');
        sendAndPoll(f, dump.left(400));
        sendAndPoll(f, dump);   // its head begins a new dump: the first is given up
        QVERIFY(f.mixer.waitForFrames(2));
        sendAndPoll(f, handParamPattern(fader));
        QVERIFY(f.mixer.waitForFrames(3));
        QCOMPARE(f.mixer.frames(), QList<QByteArray>({request, fader, mute}));
        QTRY_COMPARE(f.recorder.statuses, QList<int>({LinkNetworkOpen, LinkAcknowledged, LinkAcknowledged}));
    }

    // An effect report cut short is given up at the first byte that is none
    // of its own: the acknowledgement behind it counts at once.
    void acknowledgementBehindAReportCutShort()
    {
        DrivenClock clock;
        LinkFixture f;
        const QByteArray fader = handParamFrame(2, 0x01, 190);
        QVERIFY(f.openWithFrameInFlight(fader, handParamPattern(fader)));
        sendAndPoll(f, hex("6582092a2b") + QByteArray(10, '\x11') + hex("39b51020" "65820201"));
        QTRY_COMPARE(f.recorder.statuses, QList<int>({LinkNetworkOpen, LinkAcknowledged}));
        QTRY_COMPARE(f.recorder.allRead(), hex("39b51020" "65820201"));
        QCOMPARE(f.mixer.frameCount(), 1);
    }

    // A frame answered by an effect report is acknowledged by the poll that
    // reads the report, as one answered by four bytes, unless the report's
    // last byte may be the first of the next reply's head: then by the poll
    // that reads the byte after it, or once the report's time is up.
    void frameAnsweredByAReport_data()
    {
        QTest::addColumn<char>("last");            // the report's last byte
        QTest::addColumn<QByteArray>("after");     // sent at the second poll; empty: nothing
        QTest::addColumn<int>("pollsToAnswer");    // polls until acknowledged
        QTest::newRow("its own last byte") << char(0x12) << QByteArray() << 1;
        QTest::newRow("ending in 65, a level report after it") << char(0x65) << hex("39b51020") << 2;
        QTest::newRow("ending in 39, an acknowledgement after it") << char(0x39) << hex("65820201") << 2;
        QTest::newRow("ending in 65, nothing after it") << char(0x65) << QByteArray() << 3;
    }

    void frameAnsweredByAReport()
    {
        QFETCH(char, last);
        QFETCH(QByteArray, after);
        QFETCH(int, pollsToAnswer);
        DrivenClock clock;
        LinkFixture f;
        const QByteArray program = handParamFrame(0x09, 0xF6, 3);
        QVERIFY(f.openWithFrameInFlight(program, handParamPattern(program)));
        QByteArray report = hex("658209f6") + QByteArray(11, '\x11');
        report[report.size() - 1] = last;
        f.mixer.sendRaw(report);
        int polls = 0;
        while (polls < 3 && f.recorder.statuses.size() < 2) {
            if (polls == 1)
                f.mixer.sendRaw(after);
            if (polls == 2)
                clock.advance(ReplyWaitMs + 1);
            f.tick();
            ++polls;
            QCoreApplication::processEvents();   // the statuses the poll posted
        }
        QCOMPARE(f.recorder.statuses, QList<int>({LinkNetworkOpen, LinkAcknowledged}));
        QCOMPARE(polls, pollsToAnswer);
        QTRY_VERIFY(f.recorder.allRead().startsWith(report));
    }

    // On the link's own clock, a reply cut short is dropped once its time is
    // up, and the frame goes again.
    void replyCutShortIsDroppedOnTheMonotonicClock()
    {
        LinkFixture f;
        f.mixer.setAutoReply(FakeMixer::ReplyNever);
        QCOMPARE(f.open(), int(LinkNetworkOpen));
        const QByteArray fader = handParamFrame(2, 0x01, 190);
        f.write(handParamPattern(fader), fader);
        QVERIFY(f.mixer.waitForFrames(1));
        f.mixer.sendRaw(hex("658202"));
        f.mixer.setAutoReply(FakeMixer::ReplyAlways);
        QTRY_COMPARE_WITH_TIMEOUT(f.recorder.statuses,
                                  QList<int>({LinkNetworkOpen, LinkAcknowledged}), 10000);
        QTRY_COMPARE(f.recorder.reads, QList<QByteArray>{hex("65820201")});
    }

    // Thousands of level reports in one read reach the dispatcher as one:
    // the last, which holds the levels to show.
    void levelFloodIsPassedOnAsItsLastReport()
    {
        DrivenClock clock;
        LinkFixture f;
        QVERIFY(f.openWithFrameInFlight(handParamFrame(2, 0x01, 190), hex("65820201")));
        QByteArray flood;
        for (int i = 0; i < 50000; ++i)
            flood += hex("39b5") + char(i % 128) + char(i / 128 % 128);
        f.mixer.sendRaw(flood);
        QVERIFY(QTest::qWaitFor([&] {
            f.tick();
            return f.recorder.reads.size() >= 1 && f.recorder.reads.last() == flood.right(4);
        }, 5000));
        for (const QByteArray &read : f.recorder.reads)
            QCOMPARE(read.size(), 4);
    }

    // A sender at full speed is held back by the transport: each poll reads a
    // bounded part and returns, passing its last level report on, while the
    // sender goes on writing; it can write only what the link has read and
    // TCP's buffers hold. (A poll that read all there was never returned.)
    void fullSpeedSenderIsHeldBack()
    {
        DrivenClock clock;
        LinkFixture f;
        QVERIFY(f.openWithFrameInFlight(handParamFrame(2, 0x01, 190), hex("65820201")));
        QByteArray chunk;
        for (int i = 0; i < 16384; ++i)
            chunk += hex("39b5") + char(i % 128) + char(i / 128 % 128);
        const qint64 cap = 64 << 20;
        qint64 written = 0;
        QTimer sender;
        QObject::connect(&sender, &QTimer::timeout, [&] {
            while (written < cap && f.mixer.bytesToWrite() < 4 * chunk.size()) {
                f.mixer.sendRaw(chunk);
                written += chunk.size();
            }
        });
        sender.start(0);
        QVERIFY(QTest::qWaitFor([&] { return written >= 4 * chunk.size(); }, 10000));
        const int ticks = 20;
        for (int i = 0; i < ticks; ++i) {
            QMetaObject::invokeMethod(f.link.get(), "timerRead", Qt::QueuedConnection);
            QVERIFY(QTest::qWaitFor([&] { return f.recorder.reads.size() > i; }, 20000));
        }
        sender.stop();
        for (const QByteArray &read : f.recorder.reads)
            QCOMPARE(read.size(), 4);
        QVERIFY2(written < ticks * (256 << 10) + (16 << 20), qPrintable(QString::number(written)));
    }

    // One read takes MaxReadBytes at the most; the rest waits for the next.
    void readsAreBounded()
    {
        QByteArray bytes(int(MaxReadBytes) + 100, '\x11');
        QBuffer device(&bytes);
        QVERIFY(device.open(QIODevice::ReadOnly));
        QCOMPARE(readDeviceBytes(&device).size(), int(MaxReadBytes));
        QCOMPARE(readDeviceBytes(&device).size(), 100);
        QCOMPARE(readDeviceBytes(&device), QByteArray());
    }

    // The device answers and closes the connection: the tick that reads the
    // answer acknowledges and delivers it, then ends the link with the
    // time-out status; nothing goes out or is reported after that.
    void closedConnectionEndsTheLink()
    {
        LinkFixture f;
        const QByteArray mute = handParamFrame(3, 0x02, 127);
        QVERIFY(f.openWithFrameInFlight(mute, handParamPattern(mute)));
        const QByteArray lastRead = handParamPattern(mute) + hex("39b51020");
        f.mixer.sendRaw(lastRead);
        f.mixer.closePeer();
        QTRY_VERIFY(!f.mixer.isConnected());

        f.tick();
        const QList<int> statuses{LinkNetworkOpen, LinkAcknowledged, LinkTimeout};
        QTRY_COMPARE(f.recorder.statuses, statuses);
        QCOMPARE(f.recorder.allRead(), lastRead);
        QVERIFY(!f.link->linkOpen);
        f.write(handParamPattern(mute), mute);
        f.tick();
        QTest::qWait(20);
        QCOMPARE(f.recorder.statuses, statuses);
        QCOMPARE(f.mixer.frameCount(), 1);
    }

    // Ticked by hand: writes at ticks 0, 2, 5, ... 29, time-out at tick 32.
    void silentDeviceResendScheduleAndTimeout()
    {
        LinkFixture f;
        f.mixer.setAutoReply(FakeMixer::ReplyNever);
        QCOMPARE(f.open(), int(LinkNetworkOpen));
        f.setPollInterval(0);
        const QByteArray a = handParamFrame(0, 0x01, 10);
        const QByteArray b = handParamFrame(1, 0x02, 127);
        f.write(handParamPattern(a), a);
        f.write(handParamPattern(b), b);
        QVERIFY(f.mixer.waitForFrames(1));

        for (int tick = 1; tick <= 31; ++tick) {
            f.tick();
            QTRY_COMPARE(f.mixer.frameCount(), writesAfterTicks(tick));
        }
        QCOMPARE(f.mixer.frameCount(), 11);
        QCOMPARE(f.recorder.statuses, QList<int>({LinkNetworkOpen}));
        QCOMPARE(f.queuedFrames().size(), 2);

        f.tick();   // tick 32: the resend falls due past the limit
        QTRY_COMPARE(f.recorder.statuses, QList<int>({LinkNetworkOpen, LinkTimeout}));
        QVERIFY(f.queuedFrames().isEmpty());
        QVERIFY(f.queuedPatterns().isEmpty());
        for (const QByteArray &frame : f.mixer.frames())
            QCOMPARE(frame, a);

        // The link stays open and starts afresh with the next frame, which is
        // resent at its second tick.
        QVERIFY(f.link->linkOpen);
        f.write(handParamPattern(b), b);
        QVERIFY(f.mixer.waitForFrames(12));
        QCOMPARE(f.mixer.frames().last(), b);
        f.tick();
        f.tick();
        QVERIFY(f.mixer.waitForFrames(13));
        QCOMPARE(f.mixer.frames().last(), b);
    }

    // Polls while no frame is in flight, and a frame of a closed session,
    // count for no later frame: it is resent at its own second tick.
    void resendScheduleStartsWithTheFrame_data()
    {
        QTest::addColumn<bool>("closeFirst");
        QTest::newRow("after idle polls") << false;
        QTest::newRow("after a frame of a closed session") << true;
    }

    void resendScheduleStartsWithTheFrame()
    {
        QFETCH(bool, closeFirst);
        LinkFixture f;
        f.mixer.setAutoReply(FakeMixer::ReplyNever);
        QCOMPARE(f.open(), int(LinkNetworkOpen));
        f.setPollInterval(0);
        if (closeFirst) {
            const QByteArray a = handParamFrame(0, 0x01, 10);
            f.write(handParamPattern(a), a);
            QVERIFY(f.mixer.waitForFrames(1));
        }
        f.tick();
        f.tick();
        if (closeFirst) {
            QVERIFY(f.mixer.waitForFrames(2));
            f.close();
            f.recorder.statuses.clear();
            QCOMPARE(f.open(), int(LinkNetworkOpen));
            f.mixer.clearFrames();
        }
        const QByteArray b = handParamFrame(1, 0x02, 127);
        f.write(handParamPattern(b), b);
        QVERIFY(f.mixer.waitForFrames(1));
        f.tick();
        f.tick();
        QVERIFY(f.mixer.waitForFrames(2));
        QCOMPARE(f.mixer.frames(), QList<QByteArray>({b, b}));
    }

    // The same on the running poll timer, sped up through the interval seam.
    void silentDeviceTimesOutOnTimer()
    {
        LinkFixture f;
        f.mixer.setAutoReply(FakeMixer::ReplyNever);
        QCOMPARE(f.open(), int(LinkNetworkOpen));
        f.setPollInterval(5);
        const QByteArray a = handParamFrame(0, 0x01, 10);
        f.write(handParamPattern(a), a);
        QTRY_COMPARE(f.recorder.statuses, QList<int>({LinkNetworkOpen, LinkTimeout}));
        QTRY_COMPARE(f.mixer.frameCount(), 11);
        QVERIFY(f.queuedFrames().isEmpty());
    }

    void answerOnlyToThirdWrite()
    {
        LinkFixture f;
        QCOMPARE(f.open(), int(LinkNetworkOpen));
        f.mixer.setAutoReply(FakeMixer::ReplyOnlyNth, 3);
        f.setPollInterval(0);
        const QByteArray a = handParamFrame(3, 0x01, 100);
        const QByteArray b = handParamFrame(4, 0x01, 120);
        f.write(handParamPattern(a), a);
        f.write(handParamPattern(b), b);
        QVERIFY(QTest::qWaitFor([&] {
            f.tick();
            QTest::qWait(2);
            return f.recorder.statuses.contains(LinkAcknowledged);
        }, 5000));
        // Acknowledged after the third write; B went out in the same tick.
        QTRY_COMPARE(f.mixer.frames(), QList<QByteArray>({a, a, a, b}));
        QCOMPARE(f.queuedFrames(), QList<QByteArray>({b}));
        // The retry count restarted: B is resent on its second tick, not before.
        f.tick();
        QTest::qWait(20);
        QCOMPARE(f.mixer.frameCount(), 4);
        f.tick();
        QTRY_COMPARE(f.mixer.frameCount(), 5);
        QCOMPARE(f.mixer.frames().last(), b);
    }

    // An answer completed at a resend tick lets the next frame go with a
    // count of its own: it is sent once, and again only at its second tick.
    // Each answer comes in two parts, so a part the machine delays is on its
    // way, never lost, at the resend tick.
    void acknowledgementRestartsTheResendCount()
    {
        DrivenClock clock;
        LinkFixture f;
        const QByteArray a = handParamFrame(3, 0x01, 100);
        const QByteArray b = handParamFrame(4, 0x01, 120);
        const QByteArray c = handParamFrame(5, 0x01, 140);
        QVERIFY(f.openWithFrameInFlight(a, handParamPattern(a)));
        f.write(handParamPattern(b), b);
        f.write(handParamPattern(c), c);
        for (const QByteArray &answered : {a, b}) {
            f.mixer.sendRaw(handParamPattern(answered).left(3));
            f.tick();
            f.mixer.sendRaw(handParamPattern(answered).mid(3));
            f.tick();   // the resend tick: the answer is whole, the next frame goes
        }
        QVERIFY(f.mixer.waitForFrames(3));
        QCOMPARE(f.mixer.frames(), QList<QByteArray>({a, b, c}));
    }

    void coalescing_data()
    {
        const QByteArray a = handParamFrame(5, 0x01, 1);
        QTest::addColumn<QList<QByteArray>>("writes");
        QTest::addColumn<QList<QByteArray>>("queue");
        const QByteArray b = handParamFrame(0, 0x01, 20);
        const QByteArray c = handParamFrame(0, 0x01, 30);
        QTest::newRow("newer fader replaces the last queued")
            << QList<QByteArray>{a, b, c} << QList<QByteArray>{a, c};
        const QByteArray a2 = handParamFrame(5, 0x01, 2);
        QTest::newRow("frame in flight is never replaced")
            << QList<QByteArray>{a, a2} << QList<QByteArray>{a, a2};
        const QByteArray mute = handParamFrame(0, 0x02, 127);
        const QByteArray pfl = handParamFrame(0, 0x03, 127);
        QTest::newRow("different codes stay")
            << QList<QByteArray>{a, mute, pfl} << QList<QByteArray>{a, mute, pfl};
        const QByteArray band1 = handEqFrame(0, 1, 3, 120, 550);
        const QByteArray band2 = handEqFrame(0, 2, 3, 130, 900);
        const QByteArray band2b = handEqFrame(0, 2, 3, 140, 900);
        QTest::newRow("EQ bands of one channel both stay")
            << QList<QByteArray>{a, band1, band2} << QList<QByteArray>{a, band1, band2};
        QTest::newRow("newer value of one EQ band replaces")
            << QList<QByteArray>{a, band1, band2, band2b} << QList<QByteArray>{a, band1, band2b};
        const QByteArray store1 = handSystemFrame('3', 1);
        const QByteArray store2 = handSystemFrame('3', 2);
        QTest::newRow("system commands compare their argument")
            << QList<QByteArray>{a, store1, store2} << QList<QByteArray>{a, store1, store2};
        const QByteArray cut = handFrameHeader() + char(2) + char('3');
        QTest::newRow("frames too short to name a code stay")
            << QList<QByteArray>{a, cut, cut} << QList<QByteArray>{a, cut, cut};
    }

    void coalescing()
    {
        QFETCH(QList<QByteArray>, writes);
        QFETCH(QList<QByteArray>, queue);
        LinkFixture f;
        f.mixer.setAutoReply(FakeMixer::ReplyNever);
        QCOMPARE(f.open(), int(LinkNetworkOpen));
        f.setPollInterval(0);
        for (const QByteArray &frame : writes)
            f.write(handParamPattern(frame), frame);
        QCOMPARE(f.queuedFrames(), queue);
        QList<QByteArray> patterns;
        for (const QByteArray &frame : queue)
            patterns.append(handParamPattern(frame));
        QCOMPARE(f.queuedPatterns(), patterns);
        QVERIFY(f.mixer.waitForFrames(1));
        QCOMPARE(f.mixer.frames(), QList<QByteArray>({writes.first()}));
    }

    // The link says which frames went out to the device, each once: not one
    // dropped while it is closed, nor one a newer frame replaced in the
    // queue, nor a resend; a frame sent anew after its like was answered is
    // a frame of its own.
    void framesThatWentOutAreReportedOnce()
    {
        LinkFixture f;
        const QByteArray mute = handParamFrame(2, 0x02, 0x7F);
        const QByteArray fader = handParamFrame(2, 0x01, 100);
        const QByteArray newerFader = handParamFrame(2, 0x01, 120);
        f.write(handParamPattern(mute), mute);   // not opened yet
        QVERIFY(f.openWithFrameInFlight(mute, handParamPattern(mute)));
        f.write(handParamPattern(fader), fader);
        f.write(handParamPattern(newerFader), newerFader);
        for (int tick = 0; tick < 3; ++tick)
            f.tick();
        QVERIFY(f.mixer.waitForFrames(2));
        QCOMPARE(f.mixer.frames(), (QList<QByteArray>{mute, mute}));   // sent again
        sendAndPoll(f, handParamPattern(mute));
        QVERIFY(f.mixer.waitForFrames(3));
        sendAndPoll(f, handParamPattern(newerFader));
        f.write(handParamPattern(mute), mute);
        QVERIFY(f.mixer.waitForFrames(4));
        QCOMPARE(f.mixer.frames(), (QList<QByteArray>{mute, mute, newerFader, mute}));
        QTRY_COMPARE(f.recorder.sent, (QList<QByteArray>{handParamPattern(mute), handParamPattern(newerFader),
                                                         handParamPattern(mute)}));
    }

    // What a poll read went to the window before the frame that its answer
    // let go out: the window knows which replies came before that frame.
    void readsComeBeforeTheFrameTheyLetGo()
    {
        LinkFixture f;
        const QByteArray mute = handParamFrame(2, 0x02, 0x7F);
        const QByteArray fader = handParamFrame(2, 0x01, 100);
        QVERIFY(f.openWithFrameInFlight(mute, handParamPattern(mute)));
        f.write(handParamPattern(fader), fader);
        f.recorder.order.clear();
        const QByteArray answer = handParamPattern(mute);
        sendAndPoll(f, answer + hex("39b51020"));
        QVERIFY(f.mixer.waitForFrames(2));
        const QString sent = "sent " + handParamPattern(fader).toHex();
        QTRY_VERIFY(f.recorder.order.contains(sent));
        // The read that holds the answer (with the level report, or without
        // it when the line split them).
        const int answered = f.recorder.order.indexOf(QRegularExpression("read " + answer.toHex() + ".*"));
        QVERIFY2(answered >= 0 && answered < f.recorder.order.indexOf(sent),
                 qPrintable(f.recorder.order.join(" | ")));
    }

    void writesDroppedWhileClosedOrEmpty()
    {
        LinkFixture f;
        const QByteArray fader = handParamFrame(2, 0x01, 190);
        f.write(handParamPattern(fader), fader);        // not opened yet
        QVERIFY(f.queuedFrames().isEmpty());
        QCOMPARE(f.open(), int(LinkNetworkOpen));
        f.setPollInterval(0);
        f.write(QByteArray(), fader);
        f.write(handParamPattern(fader), QByteArray());
        QVERIFY(f.queuedFrames().isEmpty());
        QTest::qWait(20);
        QCOMPARE(f.mixer.frameCount(), 0);
    }

    void closeThenInitStartsClean()
    {
        LinkFixture f;
        f.mixer.setAutoReply(FakeMixer::ReplyNever);
        QCOMPARE(f.open(), int(LinkNetworkOpen));
        const QByteArray a = handParamFrame(0, 0x01, 10);
        const QByteArray b = handParamFrame(1, 0x01, 20);
        f.write(handParamPattern(a), a);
        f.write(handParamPattern(b), b);
        QVERIFY(f.mixer.waitForFrames(1));
        f.close();
        QVERIFY(!f.link->linkOpen);
        QVERIFY(f.queuedFrames().isEmpty());
        QTRY_VERIFY(!f.mixer.isConnected());

        f.mixer.setAutoReply(FakeMixer::ReplyAlways);
        f.mixer.clearFrames();
        f.recorder.statuses.clear();
        QCOMPARE(f.open(), int(LinkNetworkOpen));
        QCOMPARE(f.mixer.connectionCount(), 2);
        const QByteArray hello = handSystemFrame('0', 0x7F);
        f.write(hex("658230"), hello);
        QVERIFY(f.mixer.waitForFrames(1));
        QCOMPARE(f.mixer.frames(), QList<QByteArray>({hello}));
        QTRY_COMPARE(f.recorder.statuses, QList<int>({LinkNetworkOpen, LinkAcknowledged}));
    }

    // A second start request queued behind the first (the connect action used
    // twice while the first attempt was still waiting) leaves the open link alone.
    void startWhileOpenIsIgnored()
    {
        LinkFixture f;
        f.start();
        f.start();
        QTRY_COMPARE(f.recorder.statuses, QList<int>({LinkNetworkOpen}));
        QTest::qWait(100);
        QCOMPARE(f.recorder.statuses, QList<int>({LinkNetworkOpen}));
        QCOMPARE(f.mixer.connectionCount(), 1);
        QCOMPARE(f.mixer.linkCheckCount(), 1);
        QVERIFY(f.mixer.isConnected());
        QVERIFY(f.link->linkOpen);
    }

    // Ending the program with frames in flight stops the thread cleanly.
    void destructionWhileBusy()
    {
        LinkFixture f;
        f.mixer.setAutoReply(FakeMixer::ReplyNever);
        QCOMPARE(f.open(), int(LinkNetworkOpen));
        f.setPollInterval(1);
        const QByteArray a = handParamFrame(0, 0x01, 10);
        f.write(handParamPattern(a), a);
        QVERIFY(f.mixer.waitForFrames(2));
        f.link.reset();
        QTRY_VERIFY(!f.mixer.isConnected());
    }

    // A program that ends without deleting the link still stops its thread.
    void applicationQuitStopsTheLink()
    {
        LinkFixture f;
        QCOMPARE(f.open(), int(LinkNetworkOpen));
        QThread *linkThread = f.link->thread();
        QVERIFY(linkThread != QThread::currentThread());
        QVERIFY(QMetaObject::invokeMethod(QCoreApplication::instance(), "aboutToQuit",
                                          Qt::DirectConnection));
        QVERIFY(linkThread->isFinished());
        QCOMPARE(f.link->thread(), QThread::currentThread());
        QVERIFY(!f.link->linkOpen);
        QTRY_VERIFY(!f.mixer.isConnected());
    }
};

QTEST_GUILESS_MAIN(TestCommunicationLink)
#include "tst_communicationlink.moc"
