// The real main window against the fake mixer over 127.0.0.1 on a slow or
// lossy line: a dump whose rest comes late, replies cut short while the
// device goes on sending, bytes left from an ended session, and the link
// check answered in two writes. The link's clock is driven by the test, so
// a reply runs out of time exactly where the test says.

#include <QAbstractButton>
#include <QAction>
#include <QProgressBar>
#include <QtTest>

#include "devicesession.h"
#include "drivenclock.h"
#include "mixermodel.h"
#include "presetimage.h"
#include "replytable.h"
#include "selectview.h"

#include <cstring>
#include <memory>

namespace {

QByteArray hex(const char *text) { return QByteArray::fromHex(text); }

QByteArray systemFrame(int command, int argument)
{
    return makeFrame(ParamType::SystemCommand, command, argument);
}

const QByteArray DumpHead = hex("658231ff");
constexpr int DumpCutAt = 400;   // dump bytes sent before the pause, or the loss

// A dump whose later part holds bytes that spell replies: the pans of inputs
// 0-3 the bye reply, and bytes further on an EQ reset of channel 5.
QByteArray spellingDump()
{
    QByteArray d(DeviceDumpSize, '\0');
    d[14] = char(150);   // input 0's fader
    d.replace(695, 4, hex("65823000"));
    d.replace(900, 4, hex("65824305"));
    return d;
}

// Both effect records and the foot switch, to see that no report reached them.
struct EffectSnapshot
{
    EffectSnapshot() : foot(footSwitch) { memcpy(fx, effectChannels, sizeof fx); }
    bool operator==(const EffectSnapshot &o) const
    {
        return foot == o.foot && !memcmp(fx, o.fx, sizeof fx);
    }
    EffectChannelData fx[EffectRecordCount];
    int foot;
};

} // namespace

class TestLossyLine : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void slowDumpLoads_data();
    void slowDumpLoads();
    void dumpCutShortCostsOnlyItself();
    void reportCutShortCostsOnlyItself();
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
    // Connect, then wait until the device was asked for its dump and the link
    // has read what it answered.
    bool connectUntilDumpAnswered()
    {
        s->trigger("action_C");
        const QByteArray request = systemFrame(SystemCommand::DumpRequest, SystemCommand::DumpArg);
        return QTest::qWaitFor([&] { return framesOf(request) > 0; }, DeviceSession::LinkTimeoutMs)
               && clock->waitForPolls();
    }
    bool sessionUp() const
    {
        return s->window->windowTitle() == QLatin1String("Ostrell-Zuvidez V1.6 (Connect)");
    }

    std::unique_ptr<DrivenClock> clock;
    std::unique_ptr<DeviceSession> s;
};

void TestLossyLine::init()
{
    clock = std::make_unique<DrivenClock>();
    s = std::make_unique<DeviceSession>();
    QVERIFY(s->isValid());
    setModelStartValues();
}

void TestLossyLine::cleanup()
{
    s.reset();
    clock.reset();
}

void TestLossyLine::slowDumpLoads_data()
{
    QTest::addColumn<int>("pauseMs");
    QTest::newRow("a slow bridge: 1.2 s") << 1200;
    QTest::newRow("1.5 s") << 1500;
}

// The dump's rest comes long after its head, with nothing between: the dump
// loads, and nothing in its rest is taken for a reply.
void TestLossyLine::slowDumpLoads()
{
    QFETCH(int, pauseMs);
    const QByteArray dump = spellingDump();
    s->mixer.setDump(dump);
    s->mixer.cutReply(DumpHead, DumpHead.size() + DumpCutAt);
    QVERIFY(connectUntilDumpAnswered());
    clock->advance(pauseMs);
    QVERIFY(clock->waitForPolls());   // the link polls through the pause
    s->mixer.sendRaw(dump.mid(DumpCutAt));
    QTRY_VERIFY(s->mixer.frames().contains(systemFrame(SystemCommand::SyncDone, SystemCommand::SyncArg)));
    QCOMPARE(inputChannels[0][InputChannelData::fader], 150);
    QCOMPARE(inputChannels[0][InputChannelData::pan], 0x65);   // bytes of the "bye"
    QCOMPARE(inputChannels[5][InputChannelData::eqGain0], 0);  // no EQ reset of channel 5
    QTRY_COMPARE(s->boxes.texts, QStringList{"设备连接完成！"});
    QVERIFY(sessionUp());
    QVERIFY(s->mixer.isConnected());
}

// The device loses the rest of its dump and goes on with level reports, 50 a
// second: they never complete the dump, and once the dump's time is up they
// reach the meters. The model keeps what it had; the session stays up.
void TestLossyLine::dumpCutShortCostsOnlyItself()
{
    s->mixer.setDump(QByteArray(DeviceDumpSize, '\0'));
    s->mixer.cutReply(DumpHead, DumpHead.size() + DumpCutAt);
    inputChannels[0][InputChannelData::fader] = 17;
    const EffectSnapshot effects;
    QVERIFY(connectUntilDumpAnswered());
    int report = 0;
    for (int elapsed = 0; elapsed <= DumpWaitMs; elapsed += 400) {
        for (int i = 0; i < 20; ++i, ++report)
            s->mixer.sendLevels(quint8(report % 100), quint8(100 - report % 100));
        QVERIFY(clock->waitForPolls());
        clock->advance(400);
    }
    --report;
    QTRY_COMPARE(meters(), qMakePair(report % 100, 100 - report % 100));
    s->mixer.sendLevels(7, 9);
    QTRY_COMPARE(meters(), qMakePair(7, 9));
    QCOMPARE(inputChannels[0][InputChannelData::fader], 17);
    QVERIFY(effects == EffectSnapshot());
    QCOMPARE(framesOf(systemFrame(SystemCommand::SyncDone, SystemCommand::SyncArg)), 0);
    QVERIFY(sessionUp());
    QVERIFY(s->boxes.texts.isEmpty());
}

// A full effect report loses all but 10 of its bytes; level reports and the
// acknowledgement of a change made right then follow. The effect record
// takes none of them; once the report's time is up the meters show the
// levels, the change is acknowledged and the next one reaches the device.
void TestLossyLine::reportCutShortCostsOnlyItself()
{
    QVERIFY(s->connectDevice());
    s->mixer.sendLevels(0, 0);
    QTRY_VERIFY(s->window->isEnabled());
    const EffectSnapshot effects;
    s->mixer.sendRaw(hex("6582092a2b") + QByteArray(10, '\x11'));
    QVERIFY(clock->waitForPolls());
    s->mixer.clearFrames();
    click("toolButton_mute_CH1");
    const QByteArray mute = makeFrame(ParamType::Mute, 0, -1);
    QVERIFY(s->mixer.waitForFrames(1));
    click("toolButton_PFL_CH1");   // waits for the mute's acknowledgement
    const QByteArray pfl = makeFrame(ParamType::Pfl, 0, -1);
    s->mixer.sendLevels(20, 30);
    s->mixer.sendLevels(40, 50);
    QVERIFY(clock->waitForPolls());
    QVERIFY(!s->mixer.frames().contains(pfl));
    QCOMPARE(meters(), qMakePair(0, 0));

    clock->advance(ReplyWaitMs + 1);
    QTRY_COMPARE(meters(), qMakePair(40, 50));
    QTRY_VERIFY(s->mixer.frames().contains(pfl));
    QCOMPARE(s->mixer.frames().first(), mute);
    QVERIFY(effects == EffectSnapshot());
    QVERIFY(sessionUp());
    QVERIFY(s->boxes.texts.isEmpty());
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
