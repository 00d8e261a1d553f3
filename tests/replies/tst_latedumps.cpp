// Dumps no reading asked for, against the real window and the fake mixer
// over 127.0.0.1: late answers of an older state after a load (answers to
// requests sent again on a slow line), in one read or in two reads apart,
// beside one late dump alone and a newer state alone; and the dumps of an
// ended session read with the next Connect's hello answer, before or after
// it. None of them reaches the page, and the model ends at the mixer's state.

#include <QSignalSpy>
#include <QSlider>
#include <QtTest>

#include "devicesession.h"
#include "drivenclock.h"
#include "mixermodel.h"
#include "presetimage.h"
#include "replyfixture.h"
#include "replytable.h"

#include <memory>

namespace {

constexpr int MixerFader = 150;   // input 0's fader on the mixer
constexpr int OlderFader = 10;    // in the late dumps

QByteArray systemFrame(int command, int argument)
{
    return makeFrame(ParamType::SystemCommand, command, argument);
}

} // namespace

class TestLateDumps : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void lateDumpsAfterALoad_data();
    void lateDumpsAfterALoad();
    void previousSessionsDumpsWithTheHello_data();
    void previousSessionsDumpsWithTheHello();

private:
    static int faderOffset() { return deviceDumpOffsets(&inputChannels[0][InputChannelData::fader]).first(); }
    int fader() const { return inputChannels[0][InputChannelData::fader]; }
    int mixerFader() const { return quint8(s->mixer.dump().at(faderOffset())); }
    // The mixer's state with input 0's fader at `fader`.
    QByteArray stateWithFader(int fader) const
    {
        QByteArray state = baseState;
        state[faderOffset()] = char(fader);
        return state;
    }
    // `count` whole dumps of that state, as the device sends them.
    QByteArray dumps(int count, int fader) const
    {
        return (stateDumpHead() + stateWithFader(fader)).repeated(count);
    }
    // Records every value the all-channels page's fader of input 1 shows from now on.
    void recordShownFader()
    {
        auto *slider = s->window->findChild<SelectView *>()->findChild<QSlider *>("horizontalSlider_CH1");
        connect(slider, &QSlider::valueChanged, this, [this](int value) { shown << value; });
    }

    std::unique_ptr<DrivenClock> clock;
    std::unique_ptr<DeviceSession> s;
    std::unique_ptr<QSignalSpy> writes;   // what the window sent to the link
    QList<int> shown;
    QByteArray baseState;
};

void TestLateDumps::init()
{
    clock = std::make_unique<DrivenClock>();
    s = std::make_unique<DeviceSession>();
    QVERIFY(s->isValid());
    writes = std::make_unique<QSignalSpy>(s->window.get(), &MainWindow::CommunicationWrite);
    shown.clear();
    baseState = mixerStateWithFader(MixerFader);
}

void TestLateDumps::cleanup()
{
    writes.reset();
    s.reset();
    clock.reset();
}

void TestLateDumps::lateDumpsAfterALoad_data()
{
    QTest::addColumn<int>("first");       // dumps in one read
    QTest::addColumn<int>("more");        // dumps in a read that comes laterMs after it
    QTest::addColumn<int>("laterMs");
    QTest::addColumn<int>("lateFader");   // of the state in these dumps
    QTest::newRow("one late dump") << 1 << 0 << 0 << OlderFader;
    QTest::newRow("two in one read") << 2 << 0 << 0 << OlderFader;
    QTest::newRow("three in one read") << 3 << 0 << 0 << OlderFader;
    QTest::newRow("two, then two more 300 ms later") << 2 << 2 << 300 << OlderFader;
    QTest::newRow("two, then two more 50 ms later") << 2 << 2 << 50 << OlderFader;
    // The healthy neighbour: the mixer has moved on since the load.
    QTest::newRow("one of a newer state") << 1 << 0 << 0 << 90;
}

void TestLateDumps::lateDumpsAfterALoad()
{
    QFETCH(int, first);
    QFETCH(int, more);
    QFETCH(int, laterMs);
    QFETCH(int, lateFader);
    const bool newer = lateFader != OlderFader;
    s->mixer.setDump(stateWithFader(MixerFader));
    QVERIFY(s->connectDevice());
    QCOMPARE(fader(), MixerFader);
    recordShownFader();
    if (newer)
        s->mixer.setDump(stateWithFader(lateFader));

    const int asked = dumpRequestsWritten(*writes);
    QVERIFY(clock->hold());
    s->mixer.sendRaw(dumps(first, lateFader));
    QVERIFY(clock->letOnePollThrough());   // the link has read them, in one read
    clock->release();
    // The first one differs from the state loaded: the state is read anew.
    QTRY_VERIFY(dumpRequestsWritten(*writes) > asked);
    bool moreSent = more == 0;
    QObject context;   // the rest of the line's bytes, on their way
    if (more > 0) {
        QTimer::singleShot(laterMs, &context, [&] {
            s->mixer.sendRaw(dumps(more, lateFader));
            moreSent = true;
        });
    }
    QTRY_VERIFY_WITH_TIMEOUT(moreSent, DeviceSession::LinkTimeoutMs);
    QVERIFY(clock->waitForPolls(2));   // the link has read them too
    QVERIFY(clock->waitWithinPolls([&] { return readingEnded(*writes) && fader() == mixerFader(); },
                                   DeviceSession::LinkTimeoutPolls));
    QCOMPARE(fader(), newer ? lateFader : MixerFader);
    QVERIFY2(!shown.contains(OlderFader), "the page showed an older state");
    QVERIFY(s->boxes.texts.isEmpty());
}

void TestLateDumps::previousSessionsDumpsWithTheHello_data()
{
    QTest::addColumn<bool>("before");   // the old dumps come before the hello answer
    QTest::newRow("before the hello answer") << true;
    QTest::newRow("after the hello answer") << false;
}

// Two dumps of the last session still on their way when it ended come with
// the next Connect's hello answer: the Connect's box opens on the mixer's
// state of now, and the page never shows the old one.
void TestLateDumps::previousSessionsDumpsWithTheHello()
{
    QFETCH(bool, before);
    s->mixer.setDump(stateWithFader(OlderFader));
    QVERIFY(s->connectDevice());
    s->mixer.sendBye();
    QTRY_VERIFY_WITH_TIMEOUT(!s->mixer.isConnected(), DeviceSession::LinkTimeoutMs);
    s->mixer.setDump(stateWithFader(MixerFader));
    recordShownFader();

    const QByteArray helloAnswer = QByteArray::fromHex("6582307f");
    s->mixer.answerLate(helloAnswer, 600000);   // the test answers the hello itself
    const int since = s->mixer.frameCount();
    int faderAtBox = -1;
    s->boxes.boxHandler = [&](QMessageBox *) { faderAtBox = fader(); };
    s->trigger("action_C");
    QVERIFY(s->mixer.waitForFrames(since + 1));
    QCOMPARE(s->mixer.frames().at(since), systemFrame(SystemCommand::Hello, SystemCommand::HelloArg));
    s->mixer.sendRaw(before ? dumps(2, OlderFader) + helloAnswer : helloAnswer + dumps(2, OlderFader));

    QTRY_COMPARE_WITH_TIMEOUT(s->boxes.texts, QStringList{"设备连接完成！"}, DeviceSession::LinkTimeoutMs);
    QCOMPARE(faderAtBox, MixerFader);
    QCOMPARE(fader(), MixerFader);
    QVERIFY2(!shown.contains(OlderFader), "the page showed the last session's state");
}

QTEST_MAIN(TestLateDumps)
#include "tst_latedumps.moc"
