// The real main window against a mixer in use, over 127.0.0.1 TCP and once
// over a serial bridge: a fader moved on the mixer itself while the program
// reads its state, during a Connect and in a running session, with the
// mixer asking to be read again never, once or after every change; and
// answers so late that the link sent the frame again and the mixer answered
// every copy.

#include <QMenu>
#include <QSet>
#include <QSignalSpy>
#include <QToolButton>
#include <QtTest>

#include "devicesession.h"
#include "drivenclock.h"
#include "eff_view.h"
#include "inputview.h"
#include "mixermodel.h"
#include "presetimage.h"
#include "ptypair.h"
#include "replyfixture.h"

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

// The state of a mixer in use: every value in range, input 0's fader at 150.
QByteArray deviceState()
{
    setModelStartValues();
    inputChannels[0][InputChannelData::fader] = StartFader;
    const QByteArray dump = serialiseDeviceDump();
    setModelStartValues();
    return dump;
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
    void lateAnswerOpensOneBox_data();
    void lateAnswerOpensOneBox();

private:
    int fader() const { return inputChannels[0][InputChannelData::fader]; }
    int syncs() const
    {
        return framesSent(*writes).count(systemFrame(SystemCommand::SyncDone, SystemCommand::SyncArg));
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
    s->mixer.setDump(deviceState());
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
    return QTest::qWaitFor([&] { return fader() == finalFader && shown->value() == finalFader; },
                           DeviceSession::LinkTimeoutMs)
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

void TestMixerInUse::lateAnswerOpensOneBox_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<int>("delayMs");
    QTest::addColumn<QString>("box");
    QTest::newRow("memory store answered after 700 ms")
        << "store memory 2" << QByteArray::fromHex("658233") << 700 << "数据保存完成!";
    QTest::newRow("memory store answered after 1500 ms")
        << "store memory 2" << QByteArray::fromHex("658233") << 1500 << "数据保存完成!";
    QTest::newRow("copy answered after 1500 ms")
        << "copy input 3 to input 6" << QByteArray::fromHex("658241") << 1500 << "完成!";
    QTest::newRow("effect store answered after 1500 ms")
        << "store effect 2 in memory 5" << QByteArray::fromHex("65820a2b") << 1500 << "完成!";
}

// One click, one box: the link sends the frame again while the answer is
// late, the mixer answers every copy, and only the first answer ends the
// action.
void TestMixerInUse::lateAnswerOpensOneBox()
{
    QFETCH(QString, action);
    QFETCH(QByteArray, answer);
    QFETCH(int, delayMs);
    QFETCH(QString, box);
    QVERIFY(s->connectDevice());
    s->mixer.setLevelFlood(2);   // a running mixer's level reports keep the session alive
    s->mixer.answerLate(answer, delayMs);
    const int connected = s->mixer.frameCount();
    if (action == "store memory 2") {
        s->trigger("action_S2");
    } else if (action == "copy input 3 to input 6") {
        s->window->enterInterface(2);
        s->window->findChild<InputView *>()->findChild<QToolButton *>("toolButton_Copy")
            ->menu()->actions().at(5)->trigger();
    } else {
        s->window->enterInterface(10);
        s->window->findChild<EFF_View *>()->findChild<QToolButton *>("toolButton_Save")
            ->menu()->actions().at(4)->trigger();
    }
    QTRY_VERIFY_WITH_TIMEOUT(!s->boxes.texts.isEmpty(), DeviceSession::LinkTimeoutMs);
    // Every copy the mixer got is answered, read and acted on.
    QTRY_COMPARE_WITH_TIMEOUT(s->mixer.lateAnswersDue(), 0, DeviceSession::LinkTimeoutMs);
    QVERIFY(clock->waitForPolls(3));
    QCOMPARE(s->boxes.texts, QStringList{box});
    if (delayMs > 1000)
        QVERIFY(s->mixer.frames().mid(connected).size() >= 2);   // the link did send it again
    QVERIFY(sessionUp());
}

QTEST_MAIN(TestMixerInUse)
#include "tst_mixerinuse.moc"
