// The real main window against a mixer in use, over 127.0.0.1 TCP and once
// over a serial bridge: a fader moved on the mixer itself while the program
// reads its state, during a Connect and in a running session, with the
// mixer asking to be read again never, once or after every change, also
// while a dump stalls; the window free right after a re-read; and a Connect
// after one that ended in the middle of its reading.

#include <QAbstractButton>
#include <QSet>
#include <QSignalSpy>
#include <QtTest>

#include "devicesession.h"
#include "drivenclock.h"
#include "mixermodel.h"
#include "presetimage.h"
#include "ptypair.h"
#include "replyfixture.h"
#include "replytable.h"

#include <memory>

namespace {

constexpr int FaderAt = 14;       // input 0's fader in the dump
constexpr int StartFader = 150;
constexpr int StepMs = 50;        // the mixer's control moves this often

using Reread = FakeMixer::Reread;

QByteArray systemFrame(int command, int argument)
{
    return makeFrame(ParamType::SystemCommand, command, argument);
}

} // namespace

class TestMixerInUse : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void controlMovedDuringConnect_data();
    void controlMovedDuringConnect();
    void controlMovedInARunningSession_data();
    void controlMovedInARunningSession();
    void dumpStalledWhileAFaderMoves_data();
    void dumpStalledWhileAFaderMoves();
    void dumpsAfterALoadShowTheMixerMovedOn();
    void clickRightAfterAQuietReread();
    void connectAfterOneEndedMidReading();

private:
    int fader() const { return inputChannels[0][InputChannelData::fader]; }
    int syncs() const
    {
        return framesSent(*writes).count(systemFrame(SystemCommand::SyncDone, SystemCommand::SyncArg));
    }
    // The dump requests the mixer received, and a wait until it has
    // received `count` in all.
    int dumpRequests() const
    {
        return s->mixer.frames().count(systemFrame(SystemCommand::DumpRequest, SystemCommand::DumpArg));
    }
    bool waitForDumpRequests(int count) const
    {
        return clock->waitWithinPolls([&] { return dumpRequests() >= count; }, DeviceSession::LinkTimeoutPolls);
    }
    bool sessionUp() const
    {
        return s->window->windowTitle() == QLatin1String("Ostrell-Zuvidez V1.6 (Connect)");
    }
    // Moves input 0's fader on the mixer for durationMs and waits for the
    // motion to end; meanwhile the link's clock goes with the motion, never
    // ahead of it however slow the machine. False when the motion did not
    // end, or the model held a value the fader never had on the mixer.
    bool moveFaderAndFollow(int durationMs, Reread reread);
    // Whether the model and the pages come to hold the state the mixer ended
    // in, with the session up.
    bool followedTheMixer() const;

    std::unique_ptr<DrivenClock> clock;
    std::unique_ptr<DeviceSession> s;
    std::unique_ptr<QSignalSpy> writes;   // what the window sent to the link
};

void TestMixerInUse::init()
{
    clock = std::make_unique<DrivenClock>();
    s = std::make_unique<DeviceSession>();
    QVERIFY(s->isValid());
    writes = std::make_unique<QSignalSpy>(s->window.get(), &MainWindow::CommunicationWrite);
    s->mixer.setDump(mixerStateWithFader(StartFader));
}

void TestMixerInUse::cleanup()
{
    setSerialPortSource([] { return QList<SerialPortEntry>(); });
    writes.reset();
    s.reset();
    clock.reset();
}

bool TestMixerInUse::moveFaderAndFollow(int durationMs, Reread reread)
{
    const int startFader = fader();
    s->mixer.moveDumpByte(FaderAt, durationMs, reread, StepMs);
    QElapsedTimer elapsed;
    elapsed.start();
    qint64 clockMoved = 0;
    QSet<int> held;
    const bool ended = QTest::qWaitFor([&] {
        held << fader();
        if (clockMoved + 1000 <= std::min<qint64>(elapsed.elapsed(), durationMs)) {
            clock->advance(1000);
            clockMoved += 1000;
        }
        return !s->mixer.isMoving();
    }, durationMs + 60000);
    // The values the fader took on the mixer, and the one it had before.
    QSet<int> mixerFaders{startFader, StartFader};
    for (int v = StartFader, step = 0; step < durationMs / StepMs; ++step)
        mixerFaders << (v = FakeMixer::movedValue(quint8(v)));
    if (!mixerFaders.contains(held))
        qWarning() << "the model held a fader value the mixer never had";
    return ended && mixerFaders.contains(held);
}

bool TestMixerInUse::followedTheMixer() const
{
    const int finalFader = quint8(s->mixer.dump().at(FaderAt));
    const auto *shown = s->window->findChild<SelectView *>()->findChild<QSlider *>("horizontalSlider_CH1");
    return clock->waitWithinPolls([&] { return fader() == finalFader && shown->value() == finalFader; },
                                  DeviceSession::LinkTimeoutPolls)
           && sessionUp() && s->mixer.isConnected();
}

void TestMixerInUse::controlMovedDuringConnect_data()
{
    QTest::addColumn<int>("durationMs");
    QTest::addColumn<Reread>("reread");
    QTest::addColumn<bool>("serial");   // over the serial bridge instead of TCP
    QTest::newRow("1 s, never asks to be read again") << 1000 << Reread::Never << false;
    QTest::newRow("3 s, never asks") << 3000 << Reread::Never << false;
    QTest::newRow("3 s, asks once") << 3000 << Reread::Once << false;
    QTest::newRow("3 s, asks after every change") << 3000 << Reread::EveryChange << false;
    QTest::newRow("10 s, asks after every change") << 10000 << Reread::EveryChange << false;
    QTest::newRow("2 s, never asks, over a serial bridge") << 2000 << Reread::Never << true;
}

// The fader moves from the moment the user connects: the dumps read
// meanwhile disagree, the Connect goes on reading, and it comes up with the
// state the mixer ended in: one connected box, no time-out.
void TestMixerInUse::controlMovedDuringConnect()
{
    QFETCH(int, durationMs);
    QFETCH(Reread, reread);
    QFETCH(bool, serial);
    PtyPair pty;
    if (serial) {
        if (!PtyPair::available())
            QSKIP("socat is not installed");
        QVERIFY(pty.start());
        QVERIFY(s->mixer.serveSerialPort(pty.devicePath));
        const SerialPortEntry bridge = pty.bridgeEntry();
        setSerialPortSource([bridge] { return QList<SerialPortEntry>{bridge}; });
    }
    s->trigger("action_C");
    QVERIFY(moveFaderAndFollow(durationMs, reread));
    QVERIFY(followedTheMixer());
    QTRY_COMPARE_WITH_TIMEOUT(s->boxes.texts, QStringList{"设备连接完成！"}, DeviceSession::LinkTimeoutMs);
    QCOMPARE(syncs(), 1);
    QCOMPARE(s->mixer.connectionCount(), serial ? 0 : 1);   // TCP only when there is no bridge
}

void TestMixerInUse::controlMovedInARunningSession_data()
{
    QTest::addColumn<int>("durationMs");
    QTest::addColumn<Reread>("reread");
    QTest::newRow("1 s after one request to be read again") << 1000 << Reread::Once;
    QTest::newRow("5 s after one request") << 5000 << Reread::Once;
    QTest::newRow("2 s, asks after every change") << 2000 << Reread::EveryChange;
}

// The fader moves in a running session and the mixer asks to be read again:
// the session stays, the pages keep the state loaded last until two dumps
// agree, and then follow the mixer without a box.
void TestMixerInUse::controlMovedInARunningSession()
{
    QFETCH(int, durationMs);
    QFETCH(Reread, reread);
    QVERIFY(s->connectDevice());
    QCOMPARE(fader(), StartFader);
    QVERIFY(moveFaderAndFollow(durationMs, reread));
    QVERIFY(followedTheMixer());
    QVERIFY(syncs() >= 2);
    QVERIFY(clock->waitForPolls(3));
    QCOMPARE(s->boxes.texts, QStringList());
}

void TestMixerInUse::dumpStalledWhileAFaderMoves_data()
{
    QTest::addColumn<bool>("duringConnect");
    QTest::addColumn<Reread>("reread");
    QTest::newRow("during Connect, never asks to be read again") << true << Reread::Never;
    QTest::newRow("during Connect, asks once") << true << Reread::Once;
    QTest::newRow("in a session, asks once") << false << Reread::Once;
}

// A dump stalls for seconds while the fader moves: the link asks for it
// again, and once the line frees the mixer answers every copy back to back.
// Two of them may agree in the middle of the motion; the dumps that follow
// show the mixer moved on, and the model ends at the mixer's state.
void TestMixerInUse::dumpStalledWhileAFaderMoves()
{
    QFETCH(bool, duringConnect);
    QFETCH(Reread, reread);
    if (!duringConnect)
        QVERIFY(s->connectDevice());
    const int before = dumpRequests();
    s->mixer.stallReply(QByteArrayLiteral("\x65\x82\x31\xFF"), 4 + 400);
    QTimer::singleShot(3500, [this] { s->mixer.releaseStall(); });
    if (duringConnect)
        s->trigger("action_C");
    QVERIFY(moveFaderAndFollow(5000, reread));
    QVERIFY(followedTheMixer());
    QVERIFY(dumpRequests() - before >= 3);   // sent again while it stalled
    QVERIFY(clock->waitForPolls(3));
    QCOMPARE(s->boxes.texts, duringConnect ? QStringList{"设备连接完成！"} : QStringList());
}

// The case the motion makes by chance, step by step: a re-read's dump
// stalls, the link asks again after its time and the mixer answers each
// copy with the state of that moment, held behind the stall: twice the same
// state, then a newer one. Once the line frees, the two agree and are
// loaded; the newer dump shows the mixer has moved on since, and the model
// ends at the newer state although the mixer never asks again.
void TestMixerInUse::dumpsAfterALoadShowTheMixerMovedOn()
{
    QVERIFY(s->connectDevice());
    const int asked = dumpRequests();
    QByteArray state = s->mixer.dump();
    state[FaderAt] = char(40);
    s->mixer.setDump(state);
    s->mixer.stallReply(QByteArrayLiteral("\x65\x82\x31\xFF"), 4 + 400);
    s->mixer.sendReply(QByteArrayLiteral("\x7F"));
    QVERIFY(waitForDumpRequests(asked + 1));
    QVERIFY(clock->waitForPolls(2));   // the link has read the dump's start
    clock->advance(DumpWaitMs + 1);    // and its time is up: it is asked for again
    QVERIFY(waitForDumpRequests(asked + 3));
    state[FaderAt] = char(109);
    s->mixer.setDump(state);
    QVERIFY(waitForDumpRequests(asked + 4));
    s->mixer.releaseStall();
    QVERIFY(followedTheMixer());
    QCOMPARE(fader(), 109);
    QVERIFY(clock->waitForPolls(3));
    QVERIFY(s->boxes.texts.isEmpty());
}

// The window stays the user's through a re-read the mixer asked for: a
// click right after it acts.
void TestMixerInUse::clickRightAfterAQuietReread()
{
    QVERIFY(s->connectDevice());
    s->mixer.sendLevels(0x10, 0x10);   // the Connect's lock ends with a level report
    QTRY_VERIFY(s->window->isEnabled());
    s->mixer.setDumpSplit(1, 0);   // read in one piece, and no level report after it
    const QByteArray syncDone = systemFrame(SystemCommand::SyncDone, SystemCommand::SyncArg);
    const int synced = s->mixer.frames().count(syncDone);
    s->mixer.sendReply(QByteArrayLiteral("\x7F"));
    QVERIFY(QTest::qWaitFor([&] { return s->mixer.frames().count(syncDone) > synced; },
                            DeviceSession::LinkTimeoutMs));
    QVERIFY(s->window->isEnabled());
    const int since = s->mixer.frameCount();
    QTest::mouseClick(s->find<QAbstractButton>("toolButton_mute_CH1"), Qt::LeftButton);
    QVERIFY(s->mixer.waitForFrames(since + 1));
    QCOMPARE(s->mixer.frames().at(since), makeFrame(ParamType::Mute, 0, -1));
}

// A Connect that ended in the middle of its reading leaves nothing to the
// next one: the next Connect has its 15 s from its own hello.
void TestMixerInUse::connectAfterOneEndedMidReading()
{
    s->mixer.moveDumpByte(FaderAt, 600000, Reread::Never, StepMs);
    s->trigger("action_C");
    QVERIFY(waitForDumpRequests(dumpRequests() + 2));
    clock->advance(10000);
    QVERIFY(waitForDumpRequests(dumpRequests() + 2));
    s->mixer.sendBye();
    QTRY_VERIFY_WITH_TIMEOUT(!s->mixer.isConnected(), DeviceSession::LinkTimeoutMs);

    clock->advance(2000);
    s->trigger("action_C");
    QVERIFY(waitForDumpRequests(dumpRequests() + 2));
    clock->advance(10000);   // 22 s after the first hello, 10 s after this one
    QVERIFY(waitForDumpRequests(dumpRequests() + 3));
    QVERIFY(s->boxes.texts.isEmpty());
    s->mixer.moveDumpByte(FaderAt, StepMs, Reread::Never, StepMs);   // the motion ends
    QTRY_VERIFY(!s->mixer.isMoving());
    QVERIFY(followedTheMixer());
    QTRY_COMPARE_WITH_TIMEOUT(s->boxes.texts, QStringList{"设备连接完成！"}, DeviceSession::LinkTimeoutMs);
}

QTEST_MAIN(TestMixerInUse)
#include "tst_mixerinuse.moc"
