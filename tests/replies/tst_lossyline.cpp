// The real main window against the fake mixer over 127.0.0.1 on a line that
// loses or stalls bytes: a dump whose rest comes late or never, a dump that
// lost bytes and was completed by what followed, a dump stalled past its
// time whose values spell replies, an effect report cut short while the
// device goes on sending, short replies split, a port of noise, bytes left
// from an ended session, and the link check answered in two writes. The
// link's clock is driven by the test, so a reply runs out of time exactly
// where the test says.

#include <QAbstractButton>
#include <QAction>
#include <QProgressBar>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QtTest>

#include "devicesession.h"
#include "drivenclock.h"
#include "dumpreading.h"
#include "linkanswer.h"
#include "mixermodel.h"
#include "presetimage.h"
#include "replyfixture.h"
#include "replytable.h"
#include "selectview.h"

#include <memory>

namespace {

QByteArray hex(const char *text) { return QByteArray::fromHex(text); }

QByteArray systemFrame(int command, int argument)
{
    return makeFrame(ParamType::SystemCommand, command, argument);
}

const QByteArray DumpHead = hex("658231ff");
constexpr int DumpCutAt = 400;   // dump bytes sent before the pause, or the loss
constexpr int Fader = 150;       // input 0's fader in the device's dump
constexpr int Memory = 3;
constexpr int Foot = 2;

// The device's state, with values in range that spell every reply the
// window acts on: the pans of inputs 0-3 the bye, AUX sends an EQ reset of
// channel 5, a copy, a memory stored and one recalled, an effect memory
// stored, the state to be read again and an acknowledgement.
QByteArray spellingDump()
{
    QByteArray d(DeviceDumpSize, '\0');
    d[14] = char(Fader);
    d.replace(695, 4, hex("65823000"));
    d.replace(722, 4, hex("65824305"));
    d.replace(726, 3, hex("658241"));
    d.replace(729, 3, hex("658233"));
    d.replace(733, 3, hex("658234"));
    d.replace(736, 4, hex("65820c2b"));
    d.replace(740, 3, hex("65827f"));
    d.replace(744, 4, hex("65820201"));
    d[966] = char(Memory);
    d[967] = char(Foot);
    return d;
}

} // namespace

class TestLossyLine : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void slowDumpLoads_data();
    void slowDumpLoads();
    void lostDumpIsAskedForAgain_data();
    void lostDumpIsAskedForAgain();
    void threeLostDumpsEndTheSession();
    void dumpCompletedByWhatFollowedNeverLoads_data();
    void dumpCompletedByWhatFollowedNeverLoads();
    void dumpsAlwaysCompletedNeverLoad();
    void stalledDumpIsNeverReadAsReplies();
    void effectReportCutShortWritesNothing_data();
    void effectReportCutShortWritesNothing();
    void oneConnectIsOneSession_data();
    void oneConnectIsOneSession();
    void portOfNoiseIsNoMixer();
    void nextSessionStartsWithNothingOfTheLast();
    void linkCheckAnswerInTwoWrites();

private:
    void click(const char *button) { s->find<QAbstractButton>(button)->click(); }
    QPair<int, int> meters() const
    {
        auto *page = s->window->findChild<SelectView *>();
        return {page->findChild<QProgressBar *>("progressBar_L1")->value(),
                page->findChild<QProgressBar *>("progressBar_R1")->value()};
    }
    int framesOf(const QByteArray &frame) const { return s->mixer.frames().count(frame); }
    // How often the window itself sent a frame: what it decided.
    int sentByWindow(const QByteArray &frame) const { return framesSent(*writes).count(frame); }
    int dumpRequests() const
    {
        return framesOf(systemFrame(SystemCommand::DumpRequest, SystemCommand::DumpArg));
    }
    int dumpsAskedFor() const
    {
        return sentByWindow(systemFrame(SystemCommand::DumpRequest, SystemCommand::DumpArg));
    }
    int syncs() const { return sentByWindow(systemFrame(SystemCommand::SyncDone, SystemCommand::SyncArg)); }
    // Waits until the device was asked for its dump `count` times in all and
    // the link has read what it answered.
    bool waitForDumpRequests(int count)
    {
        return QTest::qWaitFor([&] { return dumpRequests() >= count; }, DeviceSession::LinkTimeoutMs)
               && clock->waitForPolls();
    }
    // With the link held by the clock at a poll whose read came after the
    // dump's, moves the clock past the dump's time and lets that poll go on:
    // it gives the dump up. True when the device then got request `asked`
    // while the next poll waited, and three more polls went on, the second
    // of which read its answer over loopback; the poll after them waits.
    bool loseDumpUntilRequest(int asked)
    {
        clock->advance(DumpWaitMs + 1);
        if (!clock->letOnePollThrough()
            || !QTest::qWaitFor([&] { return dumpRequests() >= asked; }, DeviceSession::LinkTimeoutMs))
            return false;
        for (int poll = 0; poll < 3; ++poll) {
            if (!clock->letOnePollThrough())
                return false;
        }
        return true;
    }
    bool connectUntilDumpAnswered()
    {
        s->trigger("action_C");
        return waitForDumpRequests(1);
    }
    bool sessionUp() const
    {
        return s->window->windowTitle() == QLatin1String("Ostrell-Zuvidez V1.6 (Connect)");
    }
    // The state the window loaded is the device's dump, and it was loaded once.
    void verifyDeviceStateLoaded()
    {
        QTRY_COMPARE_WITH_TIMEOUT(s->boxes.texts, QStringList{"设备连接完成！"}, DeviceSession::LinkTimeoutMs);
        QCOMPARE(inputChannels[0][InputChannelData::fader], Fader);
        QCOMPARE(currentUserPreset, Memory);
        QCOMPARE(footSwitch, Foot);
        QTRY_COMPARE(syncs(), 1);
        QVERIFY(sessionUp());
    }
    // Channel 5's EQ gain of band 0 as the device's dump holds it: no EQ
    // reset spelled by the dump was acted on.
    static int dumpedEqGain() { return quint8(spellingDump().at(14 + 5 * 32 + 8)); }

    std::unique_ptr<DrivenClock> clock;
    std::unique_ptr<DeviceSession> s;
    std::unique_ptr<QSignalSpy> writes;   // what the window sent to the link
};

void TestLossyLine::init()
{
    clock = std::make_unique<DrivenClock>();
    s = std::make_unique<DeviceSession>();
    QVERIFY(s->isValid());
    writes = std::make_unique<QSignalSpy>(s->window.get(), &MainWindow::CommunicationWrite);
    setModelStartValues();
    inputChannels[0][InputChannelData::fader] = 0;
    currentUserPreset = footSwitch = 0;
    s->mixer.setDump(spellingDump());
}

void TestLossyLine::cleanup()
{
    clock->release();   // a test that stopped midway may hold the link
    writes.reset();
    s.reset();
    clock.reset();
}

void TestLossyLine::slowDumpLoads_data()
{
    QTest::addColumn<int>("pauseMs");
    QTest::newRow("a slow bridge: 1.2 s") << 1200;
    QTest::newRow("1.5 s") << 1500;
}

// Each dump's rest comes long after its head, with nothing between: the
// dumps load, and nothing in their rest is taken for a reply.
void TestLossyLine::slowDumpLoads()
{
    QFETCH(int, pauseMs);
    s->mixer.stallReply(DumpHead, DumpHead.size() + DumpCutAt);
    QVERIFY(connectUntilDumpAnswered());
    for (int answer = 1; answer <= 2; ++answer) {
        clock->advance(pauseMs);
        QVERIFY(clock->waitForPolls());   // the link polls through the pause
        if (answer == 1)
            s->mixer.stallReply(DumpHead, DumpHead.size() + DumpCutAt);
        s->mixer.releaseStall();
        if (answer == 1)
            QVERIFY(waitForDumpRequests(2));
    }
    verifyDeviceStateLoaded();
    QCOMPARE(inputChannels[0][InputChannelData::pan], 0x65);   // bytes of the "bye"
    QCOMPARE(inputChannels[5][InputChannelData::eqGain0], dumpedEqGain());
    QVERIFY(s->mixer.isConnected());
}

void TestLossyLine::lostDumpIsAskedForAgain_data()
{
    QTest::addColumn<int>("kept");        // dump bytes sent after its head
    QTest::addColumn<int>("levelRate");   // level reports a second after them
    QTest::newRow("1 byte, levels 5/s") << 1 << 5;
    QTest::newRow("7 bytes, levels 30/s") << 7 << 30;
    QTest::newRow("400 bytes, levels 30/s") << 400 << 30;
    QTest::newRow("400 bytes, no level reports") << 400 << 0;
}

// The device sends the dump's head and a few of its bytes and goes on with
// level reports, twice. Each time the dump's time is up, the poll that gives
// it up asks for it again, and the dump that then comes whole loads. The
// link polls one time at a time here: its scheduled resend, every third
// poll, cannot fall on both polls that give a dump up, four polls apart.
void TestLossyLine::lostDumpIsAskedForAgain()
{
    QFETCH(int, kept);
    QFETCH(int, levelRate);
    s->mixer.cutReply(DumpHead, DumpHead.size() + kept, levelRate, 2);
    QVERIFY(connectUntilDumpAnswered());
    QVERIFY(sessionUp());
    QVERIFY(clock->hold());
    QVERIFY(loseDumpUntilRequest(2));
    QVERIFY(loseDumpUntilRequest(3));
    clock->release();
    verifyDeviceStateLoaded();
}

// Every dump is lost: it is asked for three times, then the session ends
// with the time-out message, and the model keeps what it had. The link polls
// one time at a time, and while a dump is on its way it sends nothing on its
// schedule: each request after the first comes from a poll that gave a dump
// up, and the third given up ends the session without a fourth.
void TestLossyLine::threeLostDumpsEndTheSession()
{
    s->mixer.cutReply(DumpHead, DumpHead.size() + DumpCutAt);
    QVERIFY(connectUntilDumpAnswered());
    QVERIFY(clock->hold());
    QVERIFY(loseDumpUntilRequest(2));
    QVERIFY(loseDumpUntilRequest(3));
    // The poll that gives the third dump up ends the session, and the link
    // stops polling.
    clock->advance(DumpWaitMs + 1);
    clock->release();
    QTRY_COMPARE_WITH_TIMEOUT(s->boxes.texts, QStringList{"通信超时，请检查相应的接口!"},
                              DeviceSession::LinkTimeoutMs);
    QCOMPARE(dumpRequests(), 3);
    QCOMPARE(dumpsAskedFor(), 1);   // the link asked again, not the window
    QCOMPARE(inputChannels[0][InputChannelData::fader], 0);
    QCOMPARE(syncs(), 0);
    QCOMPARE(s->window->windowTitle(), QString("Ostrell-Zuvidez V1.6"));
}

void TestLossyLine::dumpCompletedByWhatFollowedNeverLoads_data()
{
    QTest::addColumn<int>("kept");        // dump bytes sent after its head; -1: all
    QTest::addColumn<int>("lostAt");      // where bytes are lost from its middle
    QTest::addColumn<int>("lost");
    QTest::addColumn<int>("levelRate");   // level reports a second after it; 0: two acknowledgements
    QTest::newRow("cut after 1 byte, levels 200/s") << 1 << 0 << 0 << 200;
    QTest::newRow("cut after 400 bytes, levels 100/s") << 400 << 0 << 0 << 100;
    QTest::newRow("cut after 967 bytes: a level byte on the foot switch") << 967 << 0 << 0 << 20;
    QTest::newRow("cut after 960 bytes, acknowledgements") << 960 << 0 << 0 << 0;
    QTest::newRow("1 byte lost from the middle, levels 20/s") << -1 << 500 << 1 << 20;
    QTest::newRow("8 bytes lost from the middle, levels 20/s") << -1 << 500 << 8 << 20;
    QTest::newRow("16 bytes lost from the middle, levels 1/s") << -1 << 300 << 16 << 1;
}

// A dump that lost bytes is completed by what the device sent next: its
// length is right, its values are not. It never loads; the dumps asked for
// after it do, once two agree.
void TestLossyLine::dumpCompletedByWhatFollowedNeverLoads()
{
    QFETCH(int, kept);
    QFETCH(int, lostAt);
    QFETCH(int, lost);
    QFETCH(int, levelRate);
    if (kept >= 0) {
        s->mixer.cutReply(DumpHead, DumpHead.size() + kept, levelRate, 1);
    } else {
        s->mixer.loseFromReply(DumpHead, DumpHead.size() + lostAt, lost);
        s->mixer.setLevelFlood(levelRate);
    }
    QVERIFY(connectUntilDumpAnswered());
    if (levelRate == 0) {
        s->mixer.sendReply(hex("0201"));
        s->mixer.sendReply(hex("0201"));
    }
    QVERIFY(waitForDumpRequests(3));
    verifyDeviceStateLoaded();
}

// A line that completes every dump with level reports: the dumps never
// agree and none loads. The Connect goes on asking while its time lasts,
// and the first dump that disagrees after it ends the session.
void TestLossyLine::dumpsAlwaysCompletedNeverLoad()
{
    s->mixer.cutReply(DumpHead, DumpHead.size() + 960, 100);
    QVERIFY(connectUntilDumpAnswered());
    QTRY_VERIFY_WITH_TIMEOUT(dumpsAskedFor() > 5, DeviceSession::LinkTimeoutMs);
    QVERIFY(s->boxes.texts.isEmpty());
    QVERIFY(sessionUp());
    clock->advance(DumpReading::ConnectLimitMs + 1);
    QTRY_COMPARE_WITH_TIMEOUT(s->boxes.texts, QStringList{"通信超时，请检查相应的接口!"},
                              DeviceSession::LinkTimeoutMs);
    QCOMPARE(inputChannels[0][InputChannelData::fader], 0);
    QCOMPARE(syncs(), 0);
}

// The line stalls in the dump past its time; its rest comes 2.6 s after its
// head, behind it the answer to the request sent again. Nothing in the dump
// is acted on as a reply: no bye, no EQ reset, no copy, no memory, no effect
// store, no reading again; the dump that came whole loads.
void TestLossyLine::stalledDumpIsNeverReadAsReplies()
{
    s->mixer.stallReply(DumpHead, DumpHead.size() + DumpCutAt);
    QVERIFY(connectUntilDumpAnswered());
    clock->advance(DumpWaitMs + 1);
    QTRY_VERIFY(dumpRequests() >= 2);   // its answer waits behind the stall
    clock->advance(2600 - DumpWaitMs - 1);
    QVERIFY(clock->waitForPolls());
    s->mixer.releaseStall();
    verifyDeviceStateLoaded();
    QCOMPARE(inputChannels[5][InputChannelData::eqGain0], dumpedEqGain());
    QVERIFY(s->mixer.isConnected());
}

void TestLossyLine::effectReportCutShortWritesNothing_data()
{
    QTest::addColumn<int>("kept");   // report bytes after 65 82 09 2A 2B
    QTest::newRow("1 byte") << 1;
    QTest::newRow("10 bytes") << 10;
    QTest::newRow("40 bytes") << 40;
}

// A full effect report loses its rest; level reports and the acknowledgement
// of a change made right then follow. The effect record takes none of them,
// the acknowledgement is seen when it arrives, and the next change reaches
// the device: all while the clock stands still.
void TestLossyLine::effectReportCutShortWritesNothing()
{
    QFETCH(int, kept);
    QVERIFY(s->connectDevice());
    s->mixer.sendLevels(0, 0);
    QTRY_VERIFY(s->window->isEnabled());
    const EffectSnapshot effects;
    s->mixer.setLevelFlood(20);
    s->mixer.sendRaw(hex("6582092a2b") + QByteArray(kept, '\x11'));
    QVERIFY(clock->waitForPolls());
    const int sent = s->mixer.frameCount();
    click("toolButton_mute_CH1");
    const QByteArray mute = makeFrame(ParamType::Mute, 0, -1);
    QVERIFY(s->mixer.waitForFrames(sent + 1));
    click("toolButton_PFL_CH1");   // goes once the mute is acknowledged
    const QByteArray pfl = makeFrame(ParamType::Pfl, 0, -1);
    QTRY_VERIFY(s->mixer.frames().contains(pfl));
    QCOMPARE(s->mixer.newFrames(sent), (QList<QByteArray>{mute, pfl}));
    QTRY_VERIFY(meters() != qMakePair(0, 0));
    QVERIFY(effects == EffectSnapshot());
    QVERIFY(sessionUp());
    QVERIFY(s->boxes.texts.isEmpty());
}

void TestLossyLine::oneConnectIsOneSession_data()
{
    QTest::addColumn<int>("splitMs");        // short replies as 65 82, the rest this much later
    QTest::addColumn<bool>("helloTwice");    // the hello answered twice in one write
    QTest::newRow("short replies split 600 ms apart") << 600 << false;
    QTest::newRow("the hello answered twice") << 0 << true;
}

// However the answers are split or repeated, one Connect is one session:
// one hello acted on, one reading of the state, one connected box.
void TestLossyLine::oneConnectIsOneSession()
{
    QFETCH(int, splitMs);
    QFETCH(bool, helloTwice);
    s->mixer.setSplitReplies(splitMs);
    if (helloTwice)
        s->mixer.glueToReply(hex("6582307f"), hex("6582307f"));
    s->trigger("action_C");
    verifyDeviceStateLoaded();
    QVERIFY(s->sendMarker());
    QCOMPARE(sentByWindow(systemFrame(SystemCommand::Hello, SystemCommand::HelloArg)), 1);
    QCOMPARE(dumpsAskedFor(), 2);
    QCOMPARE(syncs(), 1);
    QCOMPARE(s->boxes.texts, QStringList{"设备连接完成！"});
}

// A peer that answers the link check with noise that holds the answer is no
// mixer: the link tries it five times and reports the connection error.
void TestLossyLine::portOfNoiseIsNoMixer()
{
    QRandomGenerator rng(28);
    QByteArray noise(64, '\0');
    for (char &b : noise)
        b = char(rng.bounded(256));
    noise.replace(20, 2, linkAnswer());
    s->mixer.setLinkCheckAnswer(noise);
    s->trigger("action_C");
    QTRY_COMPARE_WITH_TIMEOUT(s->boxes.texts, QStringList{"连接出错，请检查相应的接口、IP地址或端口号!"},
                              DeviceSession::LinkTimeoutMs);
    QCOMPARE(s->mixer.linkCheckCount(), 5);
    QCOMPARE(s->mixer.frameCount(), 0);
}

// The device goes away in the middle of a level report. The next session's
// hello reply is read as a hello reply: nothing of the last session is left.
void TestLossyLine::nextSessionStartsWithNothingOfTheLast()
{
    QVERIFY(s->connectDevice());
    s->mixer.setCloseAfter(3);
    s->mixer.sendLevels(0x10, 0x20);
    QTRY_COMPARE_WITH_TIMEOUT(s->boxes.texts, QStringList{"通信超时，请检查相应的接口!"},
                              DeviceSession::LinkTimeoutMs);
    s->mixer.clearFrames();
    QVERIFY(s->connectDevice());
    QCOMPARE(s->mixer.connectionCount(), 2);
    QCOMPARE(framesOf(systemFrame(SystemCommand::Hello, SystemCommand::HelloArg)), 1);
    QVERIFY(sessionUp());
}

// The device answers the link check in two writes, as a serial line or a
// TCP bridge may deliver it: the answer counts, and the session comes up.
void TestLossyLine::linkCheckAnswerInTwoWrites()
{
    s->mixer.setLinkCheckAnswerSplit(5);
    QVERIFY(s->connectDevice());
    QVERIFY(sessionUp());
    QVERIFY(s->boxes.texts.isEmpty());
}

QTEST_MAIN(TestLossyLine)
#include "tst_lossyline.moc"
