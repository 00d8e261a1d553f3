// The reply dispatcher of the real main window, fed device reads and link
// statuses through its slots: connection sequence, dumps, meters, copies, EQ
// resets, effect reports, session ends and their messages.

#include <QAction>
#include <QSignalSpy>
#include <QtTest>

#include <cstring>

#include "commandframe.h"
#include "drivenclock.h"
#include "dumpreading.h"
#include "mixermodel.h"
#include "replyfixture.h"

namespace {

QByteArray hex(const char *text) { return QByteArray::fromHex(text); }

const QByteArray Hello = hex("6582307f");
const QByteArray Bye = hex("65823000");
const QByteArray DumpHeader = hex("658231ff");

QByteArray dumpRequest()
{
    return makeFrame(ParamType::SystemCommand, SystemCommand::DumpRequest, SystemCommand::DumpArg);
}

QByteArray syncDone()
{
    return makeFrame(ParamType::SystemCommand, SystemCommand::SyncDone, SystemCommand::SyncArg);
}

QByteArray systemPattern(int command, int argument)
{
    return makeReplyPattern(command, ParamType::SystemCommand, argument);
}

// A state dump with input 0's fader at 200, the pans of inputs 0-3 spelling
// the bye reply (101, 130, 48, 0), input 1's fader and high-pass high byte
// spelling a level tag, memory 3 and foot switch 2.
QByteArray testDump()
{
    QByteArray d(968, '\0');
    d[14] = char(200);
    d.replace(695, 4, Bye);
    d[46] = char(0x39);
    d[47] = char(0xB5);
    d[966] = 3;
    d[967] = 2;
    return d;
}

// The test dump with input 0's fader at `fader`.
QByteArray dumpWithFader(int fader)
{
    QByteArray d = testDump();
    d[14] = char(fader);
    return d;
}

struct ModelSnapshot
{
    ModelSnapshot()
    {
        memcpy(in, inputChannels, sizeof in);
        memcpy(fx, effectChannels, sizeof fx);
        memcpy(out, outputChannels, sizeof out);
    }
    bool operator==(const ModelSnapshot &o) const
    {
        return !memcmp(in, o.in, sizeof in) && !memcmp(fx, o.fx, sizeof fx)
            && !memcmp(out, o.out, sizeof out);
    }
    InputChannelData in[InputRecordCount];
    EffectChannelData fx[EffectRecordCount];
    OutputChannelData out[OutputRecordCount];
};

} // namespace

class TestReplyWindow : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void dumpWithALevelReportAfterIt();
    void dumpInOneRead();
    void memoryAndStateReplies_data();
    void memoryAndStateReplies();
    void levelReports_data();
    void levelReports();
    void copyDone_data();
    void copyDone();
    void copyReplyWithoutCopyDoesNothing();
    void eqReset_data();
    void eqReset();
    void effectStateReport();
    void timeoutOnParameterPage();
    void watchdogEndsTheSession();
    void connectionError();
    void repliesOfAnEndedSessionAreDropped_data();
    void repliesOfAnEndedSessionAreDropped();
    void repliesReadBeforeAByeAreDropped();
    void levelReportAfterByeStartsNoWatchdog();
    void presetAcceptanceNeedsAnUpload();
    void dumpsLoadOnlyWhenTwoAgree_data();
    void dumpsLoadOnlyWhenTwoAgree();
    void connectWithoutAgreeingDumpsTimesOut_data();
    void connectWithoutAgreeingDumpsTimesOut();
    void runningSessionOutlastsDumpsThatDisagree();
    void boxAfterADumpFollowsWhatAskedForIt_data();
    void boxAfterADumpFollowsWhatAskedForIt();
    void windowAfterADumpInOneRead_data();
    void windowAfterADumpInOneRead();
    void oneBoxForEachAction_data();
    void oneBoxForEachAction();
    void dumpAfterALoad();
    void dumpsBeforeAReReadAreForgotten();
    void helloAnsweredTwiceIsOneSession();
    void editDuringAReading_data();
    void editDuringAReading();
    void lateDumpsAreNotLoaded_data();
    void lateDumpsAreNotLoaded();
    void sessionEndForgetsTheStateLoaded();

private:
    // A read of the device, over a link that sends every dump request the
    // window writes right after the read in which it was written.
    void deviceRead(const QByteArray &bytes);
    QList<QByteArray> sentFrames() const;
    void connectDevice();
    // The link sent a frame with this reply pattern to the device.
    void linkSent(const QByteArray &pattern);
    // The link sends the dump requests waiting to go out.
    void sendWaitingRequests();

    TemporaryWorkDir *workDir = nullptr;
    MainWindow *window = nullptr;
    WindowParts *parts = nullptr;
    ModalAnswerer *boxes = nullptr;
    QSignalSpy *writes = nullptr;
    QByteArrayList waitingRequests;   // patterns of dump requests the link has not sent yet
};

void TestReplyWindow::init()
{
    workDir = new TemporaryWorkDir;
    QVERIFY(workDir->isValid());
    QVERIFY(workDir->pointLinkAt(9));   // nothing listens; no test here connects
    window = new MainWindow;
    parts = new WindowParts(*window);
    QVERIFY(parts->complete());
    boxes = new ModalAnswerer;
    writes = new QSignalSpy(window, &MainWindow::CommunicationWrite);
    waitingRequests.clear();
    connect(window, &MainWindow::CommunicationWrite, this, [this](const QByteArray &flag, const QByteArray &frame) {
        if (frame == dumpRequest())
            waitingRequests << flag;
    });
    copyTargetChannel = -1;
}

void TestReplyWindow::cleanup()
{
    delete writes;
    delete boxes;
    delete parts;
    delete window;
    delete workDir;
}

void TestReplyWindow::deviceRead(const QByteArray &bytes)
{
    window->CommunicationData(bytes);
    sendWaitingRequests();
}

void TestReplyWindow::sendWaitingRequests()
{
    // The link sends one request at a time: one written meanwhile waits.
    const QByteArrayList going = waitingRequests;
    waitingRequests.clear();
    for (const QByteArray &pattern : going)
        linkSent(pattern);
}

QList<QByteArray> TestReplyWindow::sentFrames() const
{
    return framesSent(*writes);
}

void TestReplyWindow::linkSent(const QByteArray &pattern)
{
    QVERIFY(QMetaObject::invokeMethod(window, "CommunicationSent", Q_ARG(QByteArray, pattern)));
}

// Hello reply and two dumps that agree: the device is linked and the model loaded.
void TestReplyWindow::connectDevice()
{
    deviceRead(Hello);
    deviceRead(DumpHeader + testDump());
    deviceRead(DumpHeader + testDump());
    QCOMPARE(boxes->texts, QStringList{"设备连接完成！"});
    boxes->texts.clear();
    writes->clear();
    window->setEnabled(true);
}

// A level report read with the dump: the window stays usable and the device
// gets more time before its next report.
void TestReplyWindow::dumpWithALevelReportAfterIt()
{
    QSignalSpy closes(window, &MainWindow::CommunicationClose);
    deviceRead(Hello);
    QCOMPARE(sentFrames(), QList<QByteArray>{dumpRequest()});
    QCOMPARE(window->windowTitle(), QString("Ostrell-Zuvidez V1.6 (Connect)"));
    QVERIFY(!parts->linkIcon->isHidden());
    QVERIFY(parts->watchdog->isActive());
    QCOMPARE(parts->watchdog->interval(), 10000);

    // A dump is the device's state once the next one agrees with it.
    deviceRead(DumpHeader + testDump() + hex("39b51020"));
    QCOMPARE(sentFrames(), (QList<QByteArray>{dumpRequest(), dumpRequest()}));
    QVERIFY(boxes->texts.isEmpty());
    QCOMPARE(parts->shownFader(0), 0);

    deviceRead(DumpHeader + testDump() + hex("39b54050"));
    QCOMPARE(sentFrames().last(), syncDone());
    QCOMPARE(parts->watchdog->interval(), 10000);   // restarted by the level report
    QCOMPARE(boxes->texts, QStringList{"设备连接完成！"});
    QVERIFY(window->isEnabled());
    QCOMPARE(WindowParts::meters(parts->selectView), qMakePair(64, 80));
    QCOMPARE(parts->shownFader(0), 200);
    QCOMPARE(inputChannels[0][InputChannelData::pan], 101);
    // The bye reply spelled by the pans did not end the session.
    QCOMPARE(closes.count(), 0);
    QCOMPARE(window->windowTitle(), QString("Ostrell-Zuvidez V1.6 (Connect)"));
}

void TestReplyWindow::dumpInOneRead()
{
    deviceRead(Hello);
    deviceRead(DumpHeader + testDump());
    deviceRead(DumpHeader + testDump());
    QCOMPARE(boxes->texts, QStringList{"设备连接完成！"});
    QCOMPARE(sentFrames().last(), syncDone());
    QVERIFY(!window->isEnabled());
    QCOMPARE(parts->watchdog->interval(), 10000);
    QCOMPARE(parts->shownFader(0), 200);

    deviceRead(hex("39b54050"));
    QVERIFY(window->isEnabled());
}

void TestReplyWindow::memoryAndStateReplies_data()
{
    QTest::addColumn<QByteArray>("read");
    QTest::addColumn<bool>("requestsDump");

    QTest::newRow("memory recalled") << hex("658234") << true;
    QTest::newRow("memory recalled after a stray byte") << hex("00658234") << true;
    QTest::newRow("state to be read again") << hex("65827f") << true;
}

void TestReplyWindow::memoryAndStateReplies()
{
    QFETCH(QByteArray, read);
    QFETCH(bool, requestsDump);
    QTest::ignoreMessage(QtDebugMsg, ("上传的数据： " + read.toHex()).constData());
    deviceRead(read);
    QCOMPARE(sentFrames(), requestsDump ? QList<QByteArray>{dumpRequest()} : QList<QByteArray>{});
    QVERIFY(parts->watchdog->isActive());
    QCOMPARE(parts->watchdog->interval(), 10000);
}

void TestReplyWindow::levelReports_data()
{
    QTest::addColumn<QByteArray>("read");
    QTest::addColumn<bool>("parameterPage");
    QTest::addColumn<int>("left");
    QTest::addColumn<int>("right");
    QTest::addColumn<QStringList>("messages");   // the memory store asked for first, when any

    QTest::newRow("all-channels page") << hex("39b54050") << false << 64 << 80 << QStringList();
    QTest::newRow("parameter page") << hex("39b54050") << true << 64 << 80 << QStringList();
    QTest::newRow("two reports: the latest is shown")
        << hex("39b5102039b53040") << false << 48 << 64 << QStringList();
    QTest::newRow("bytes around a report") << hex("010239b51020aa") << true << 16 << 32
                                           << QStringList();
    QTest::newRow("a report and a memory stored: both")
        << hex("39b51020658233") << false << 16 << 32 << QStringList{"数据保存完成!"};
}

void TestReplyWindow::levelReports()
{
    QFETCH(QByteArray, read);
    QFETCH(bool, parameterPage);
    QFETCH(int, left);
    QFETCH(int, right);
    QFETCH(QStringList, messages);

    connectDevice();
    if (!messages.isEmpty()) {
        window->findChild<QAction *>("action_S2")->trigger();
        linkSent(systemPattern(SystemCommand::StoreMemory, 2));
    }
    parts->watchdog->stop();   // to see whether the read restarts it
    if (parameterPage)
        window->enterInterface(0);
    window->setEnabled(false);
    deviceRead(read);

    QWidget *shown = parameterPage ? static_cast<QWidget *>(parts->mainView) : parts->selectView;
    QWidget *hidden = parameterPage ? static_cast<QWidget *>(parts->selectView) : parts->mainView;
    QCOMPARE(WindowParts::meters(shown), qMakePair(left, right));
    QCOMPARE(WindowParts::meters(hidden), qMakePair(0, 0));
    QCOMPARE(boxes->texts, messages);
    QVERIFY(window->isEnabled());
    QVERIFY(parts->watchdog->isActive());
    QCOMPARE(parts->watchdog->interval(), 10000);
}

void TestReplyWindow::copyDone_data()
{
    QTest::addColumn<int>("source");
    QTest::addColumn<int>("target");
    QTest::addColumn<bool>("copies");

    QTest::newRow("input 3 to input 5") << 3 << 5 << true;
    QTest::newRow("AUX2 to AUX index 2") << 12 << 2 << true;
    for (int ch : {8, 9, 10, 15})
        QTest::addRow("channel %d copies nothing", ch) << ch << 1 << false;
}

void TestReplyWindow::copyDone()
{
    QFETCH(int, source);
    QFETCH(int, target);
    QFETCH(bool, copies);

    for (int f = 0; f < InputChannelData::FieldCount; ++f) {
        for (int r = 0; r < InputRecordCount; ++r)
            inputChannels[r][f] = r * 1000 + f;
    }
    for (int f = 0; f < OutputChannelData::FieldCount; ++f) {
        for (int r = 0; r < OutputRecordCount; ++r)
            outputChannels[r][f] = r * 1000 + f;
    }
    currentChannel = source;
    copyTargetChannel = target;
    window->interfaceEnabled(false);   // as the copy page does before it sends
    emit parts->mainView->CommunicationWrite(systemPattern(SystemCommand::CopyChannel, target),
                                             makeFrame(ParamType::SystemCommand,
                                                       SystemCommand::CopyChannel, target));
    linkSent(systemPattern(SystemCommand::CopyChannel, target));
    window->setEnabled(false);
    currentChannel = 0;                // the copy must not follow a later channel
    const ModelSnapshot before;

    deviceRead(hex("658241"));
    QCOMPARE(boxes->texts, QStringList{"完成!"});
    QVERIFY(window->isEnabled());
    QCOMPARE(copyTargetChannel, -1);
    if (!copies) {
        QVERIFY(ModelSnapshot() == before);
    } else if (source < FirstEffectChannel) {
        for (int f = 0; f < InputChannelData::FieldCount; ++f) {
            const bool kept = f == 0 || f == 1 || f == 2 || f == InputChannelData::fader;
            QCOMPARE(inputChannels[target][f], kept ? target * 1000 + f : source * 1000 + f);
        }
    } else {
        const int from = source - FirstOutputChannel;
        for (int f = 0; f < OutputChannelData::FieldCount; ++f) {
            const bool kept = f == 0 || f == 1 || f == 2 || f == OutputChannelData::fader;
            QCOMPARE(outputChannels[target][f], kept ? target * 1000 + f : from * 1000 + f);
        }
    }

    // A repeated reply copies nothing more, and says nothing more.
    inputChannels[qMin(source, 8)][InputChannelData::eqGain0] = -7;
    outputChannels[qBound(0, source - FirstOutputChannel, 4)][OutputChannelData::eqGain0] = -7;
    const ModelSnapshot afterFirst;
    deviceRead(hex("658241"));
    QVERIFY(ModelSnapshot() == afterFirst);
    QCOMPARE(boxes->texts, QStringList{"完成!"});
}

void TestReplyWindow::copyReplyWithoutCopyDoesNothing()
{
    // A target left over without a copy started from a page: nothing is copied.
    currentChannel = 3;
    copyTargetChannel = 5;
    const ModelSnapshot before;
    deviceRead(hex("658241"));
    QVERIFY(ModelSnapshot() == before);
    QCOMPARE(copyTargetChannel, -1);
}

void TestReplyWindow::eqReset_data()
{
    QTest::addColumn<QByteArray>("read");
    QTest::addColumn<int>("channel");

    QTest::newRow("input 2, direct") << hex("65824302") << 2;
    QTest::newRow("effect return 10, direct") << hex("6582430a") << 10;
    QTest::newRow("AUX1, searched") << hex("016582430b") << 11;
}

void TestReplyWindow::eqReset()
{
    QFETCH(QByteArray, read);
    QFETCH(int, channel);
    memset(inputChannels, 0, sizeof inputChannels);
    memset(effectChannels, 0, sizeof effectChannels);
    memset(outputChannels, 0, sizeof outputChannels);

    deviceRead(read);

    qint32 gain[15], freq[15], q[15];
    if (channel < FirstEffectChannel) {
        const InputChannelData &r = inputChannels[channel];
        for (int b = 0; b < 5; ++b) {
            gain[b] = r[InputChannelData::eqGain0 + b];
            freq[b] = r[InputChannelData::eqFreq0 + b];
            q[b] = r[InputChannelData::eqQ0 + b];
        }
    } else if (channel < FirstOutputChannel) {
        const EffectChannelData &r = effectChannels[channel - FirstEffectChannel];
        for (int b = 0; b < 5; ++b) {
            gain[b] = r[EffectChannelData::eqGain0 + b];
            freq[b] = r[EffectChannelData::eqFreq0 + b];
            q[b] = r[EffectChannelData::eqQ0 + b];
        }
    } else {
        const OutputChannelData &r = outputChannels[channel - FirstOutputChannel];
        for (int b = 0; b < 15; ++b) {
            gain[b] = r[OutputChannelData::eqGain0 + b];
            freq[b] = r[OutputChannelData::eqFreq0 + b];
            q[b] = r[OutputChannelData::eqQ0 + b];
        }
        QCOMPARE(freq[14], 2455);
    }
    const bool output = channel >= FirstOutputChannel;
    QCOMPARE(gain[0], 120);
    QCOMPARE(gain[4], 120);
    QCOMPARE(freq[0], output ? 20 : 60);
    QCOMPARE(freq[4], output ? 180 : 2055);
    QCOMPARE(q[0], output ? 10 : 6);
}

void TestReplyWindow::effectStateReport()
{
    QSignalSpy fxChanges(window, &MainWindow::FxModeChange);
    QByteArray report = hex("65820c2a") + QByteArray(44, '\x05');
    report[4] = 2;
    deviceRead(report);
    QCOMPARE(footSwitch, 2);
    QCOMPARE(fxChanges.count(), 1);
    QCOMPARE(int(effectChannels[0].params[EffectParamBlock::revLevel]), 5);
}

void TestReplyWindow::timeoutOnParameterPage()
{
    connectDevice();
    window->enterInterface(0);
    deviceRead(hex("39b53240"));
    QCOMPARE(WindowParts::meters(parts->mainView), qMakePair(50, 64));
    QSignalSpy closes(window, &MainWindow::CommunicationClose);
    window->setEnabled(false);

    window->CommunicationCheckout(-1);
    QCOMPARE(closes.count(), 1);
    QCOMPARE(boxes->texts, QStringList{"通信超时，请检查相应的接口!"});
    QCOMPARE(WindowParts::meters(parts->mainView), qMakePair(0, 0));
    QCOMPARE(WindowParts::meters(parts->selectView), qMakePair(0, 0));
    QVERIFY(window->isEnabled());
    QVERIFY(parts->linkIcon->isHidden());
    QVERIFY(!parts->watchdog->isActive());
    QCOMPARE(window->windowTitle(), QString("Ostrell-Zuvidez V1.6"));
}

void TestReplyWindow::watchdogEndsTheSession()
{
    connectDevice();
    QSignalSpy closes(window, &MainWindow::CommunicationClose);
    window->CommunicationDetection();
    QCOMPARE(closes.count(), 1);
    QCOMPARE(boxes->texts, QStringList{"通信超时，请检查相应的接口!"});
    QVERIFY(!parts->watchdog->isActive());
}

void TestReplyWindow::connectionError()
{
    QSignalSpy closes(window, &MainWindow::CommunicationClose);
    window->setEnabled(false);
    window->CommunicationCheckout(-2);
    QCOMPARE(boxes->texts, QStringList{"连接出错，请检查相应的接口、IP地址或端口号!"});
    QCOMPARE(closes.count(), 0);
    QVERIFY(window->isEnabled());
    QVERIFY(parts->linkIcon->isHidden());
    QCOMPARE(window->windowTitle(), QString("Ostrell-Zuvidez V1.6"));
}

void TestReplyWindow::repliesOfAnEndedSessionAreDropped_data()
{
    QTest::addColumn<QByteArray>("end");   // empty: the link timed out

    QTest::newRow("time-out") << QByteArray();
    QTest::newRow("bye") << Bye;
}

// What the link read before it closed reaches the window after the session
// ended: none of it is acted on, and nothing says the device is connected.
void TestReplyWindow::repliesOfAnEndedSessionAreDropped()
{
    QFETCH(QByteArray, end);
    deviceRead(Hello);
    if (end.isEmpty())
        window->CommunicationCheckout(-1);
    else
        deviceRead(end);
    inputChannels[0][InputChannelData::fader] = 5;
    boxes->texts.clear();
    writes->clear();
    deviceRead(Hello + DumpHeader + testDump() + hex("39b54050"));
    QVERIFY(sentFrames().isEmpty());
    QCOMPARE(inputChannels[0][InputChannelData::fader], 5);
    QCOMPARE(window->windowTitle(), QString("Ostrell-Zuvidez V1.6"));
    QVERIFY(parts->linkIcon->isHidden());
    QVERIFY(!parts->watchdog->isActive());
    QCOMPARE(WindowParts::meters(parts->selectView), qMakePair(0, 0));
    QVERIFY(boxes->texts.isEmpty());
}

// A bye read while the dump's message is open ends the session; the level
// report that came with the dump is then not shown and restarts no watchdog.
void TestReplyWindow::repliesReadBeforeAByeAreDropped()
{
    deviceRead(Hello);
    deviceRead(DumpHeader + testDump());
    boxes->boxHandler = [this](QMessageBox *) { deviceRead(Bye); };
    deviceRead(DumpHeader + testDump() + hex("39b54050"));
    QCOMPARE(boxes->texts, QStringList{"设备连接完成！"});
    QCOMPARE(WindowParts::meters(parts->selectView), qMakePair(0, 0));
    QVERIFY(!parts->watchdog->isActive());
    QCOMPARE(window->windowTitle(), QString("Ostrell-Zuvidez V1.6"));
}

// The device keeps sending level reports: one read after the bye reply (the
// link closes a moment later) must not arm a watchdog that warns of a time-out.
void TestReplyWindow::levelReportAfterByeStartsNoWatchdog()
{
    connectDevice();
    deviceRead(hex("39b54050"));
    QVERIFY(parts->watchdog->isActive());
    deviceRead(Bye);
    deviceRead(hex("39b51020"));
    QVERIFY(!parts->watchdog->isActive());
}

// A dump that a line completed with other replies' bytes differs from the
// next, and so do dumps of a mixer in use: only two dumps in a row that agree
// are loaded, and each disagreement asks once more, however many there are.
void TestReplyWindow::dumpsLoadOnlyWhenTwoAgree_data()
{
    QTest::addColumn<int>("disagreeing");   // dumps that differ from the one before them
    QTest::newRow("the second agrees") << 0;
    QTest::newRow("one completed by level reports, then two whole") << 1;
    QTest::newRow("two disagree") << 2;
    QTest::newRow("twenty disagree: a control moving on the mixer") << 20;
}

void TestReplyWindow::dumpsLoadOnlyWhenTwoAgree()
{
    QFETCH(int, disagreeing);
    QSignalSpy closes(window, &MainWindow::CommunicationClose);
    deviceRead(Hello);
    QByteArray cut = testDump();
    cut.replace(400, 8, hex("39b5102039b51121"));   // 8 bytes lost, two level reports after
    QList<QByteArray> dumps;
    if (disagreeing > 0)
        dumps << cut;
    for (int i = 1; i < disagreeing; ++i) {
        QByteArray moved = testDump();
        moved[14] = char(i);   // input 0's fader
        dumps << moved;
    }
    dumps << testDump() << testDump();
    for (const QByteArray &dump : dumps) {
        deviceRead(DumpHeader + dump);
        if (!boxes->texts.isEmpty())
            break;
    }
    QCOMPARE(boxes->texts, QStringList{"设备连接完成！"});
    QCOMPARE(parts->shownFader(0), 200);
    QCOMPARE(inputChannels[0][InputChannelData::pan], 101);
    QCOMPARE(sentFrames().count(dumpRequest()), disagreeing + 2);
    QCOMPARE(sentFrames().count(syncDone()), 1);
    QCOMPARE(closes.count(), 0);
}

// A Connect whose dumps have not agreed 15 s after the hello ends with the
// time-out at the next dump that disagrees, and loads nothing; the device
// asking to be read again meanwhile gives it no more time.
void TestReplyWindow::connectWithoutAgreeingDumpsTimesOut_data()
{
    QTest::addColumn<bool>("rereads");   // the device asks to be read again every 2 s
    QTest::newRow("dumps that disagree") << false;
    QTest::newRow("dumps that disagree, re-reads between them") << true;
}

void TestReplyWindow::connectWithoutAgreeingDumpsTimesOut()
{
    QFETCH(bool, rereads);
    DrivenClock clock;
    QSignalSpy closes(window, &MainWindow::CommunicationClose);
    const ModelSnapshot before;
    deviceRead(Hello);
    QByteArray dump = testDump();
    for (qint64 at = 0; at <= DumpReading::ConnectLimitMs; at += 500) {
        clock.advance(at - clock.ms());
        if (rereads && at % 2000 == 1000)
            deviceRead(hex("65827f"));
        dump[14] = char(at / 500);
        deviceRead(DumpHeader + dump);
    }
    QVERIFY(boxes->texts.isEmpty());
    QCOMPARE(closes.count(), 0);
    clock.advance(1);
    dump[14] = char(99);
    deviceRead(DumpHeader + dump);
    QCOMPARE(boxes->texts, QStringList{"通信超时，请检查相应的接口!"});
    QCOMPARE(closes.count(), 1);
    QVERIFY(!sentFrames().contains(syncDone()));
    QVERIFY(ModelSnapshot() == before);
}

// The device asks to be read again while a control keeps moving on it: the
// session stays, however long the dumps disagree, and the pages keep the
// state loaded last until two agree. Then they follow it without a box.
void TestReplyWindow::runningSessionOutlastsDumpsThatDisagree()
{
    DrivenClock clock;
    connectDevice();
    QSignalSpy closes(window, &MainWindow::CommunicationClose);
    deviceRead(hex("65827f"));
    QByteArray dump = testDump();
    for (int i = 0; i < 40; ++i) {
        clock.advance(1000);
        dump[14] = char(i);
        deviceRead(DumpHeader + dump);
        if (i % 4 == 0)
            deviceRead(hex("65827f"));
    }
    QCOMPARE(parts->shownFader(0), 200);
    QCOMPARE(closes.count(), 0);
    QVERIFY(boxes->texts.isEmpty());
    QVERIFY(parts->watchdog->isActive());
    QVERIFY(!sentFrames().contains(syncDone()));
    deviceRead(DumpHeader + dump);
    QCOMPARE(parts->shownFader(0), 39);
    QCOMPARE(sentFrames().count(syncDone()), 1);
    QVERIFY(boxes->texts.isEmpty());
    QCOMPARE(closes.count(), 0);
}

// Only a new session is greeted, and only a recall the user asked for ends
// with its box, once however often the device answered it; a re-read the
// device asks for, and a memory recalled on the mixer itself, update the
// pages quietly, whenever they come.
void TestReplyWindow::boxAfterADumpFollowsWhatAskedForIt_data()
{
    QTest::addColumn<int>("recallsSent");        // recalls the link sent for the user
    QTest::addColumn<QByteArrayList>("reads");   // before the two dumps that agree
    QTest::addColumn<QStringList>("boxes");
    const QByteArray recalled = hex("658234");
    const QByteArray reread = hex("65827f");
    QTest::newRow("Connect") << 0 << QByteArrayList{Hello} << QStringList{"设备连接完成！"};
    QTest::newRow("a re-read during the Connect")
        << 0 << QByteArrayList{Hello, DumpHeader + testDump(), reread} << QStringList{"设备连接完成！"};
    QTest::newRow("a re-read in a running session") << 0 << QByteArrayList{reread} << QStringList();
    QTest::newRow("re-read twice") << 0 << QByteArrayList{reread, reread} << QStringList();
    QTest::newRow("a memory recalled") << 1 << QByteArrayList{recalled} << QStringList{"数据更新完成!"};
    QTest::newRow("a recall answered three times")
        << 1 << QByteArrayList{recalled, recalled, recalled} << QStringList{"数据更新完成!"};
    QTest::newRow("a memory recalled on the mixer itself") << 0 << QByteArrayList{recalled} << QStringList();
    QTest::newRow("a re-read while a recall is read")
        << 1 << QByteArrayList{recalled, DumpHeader + testDump(), reread} << QStringList{"数据更新完成!"};
    QTest::newRow("a recall after a re-read")
        << 1 << QByteArrayList{reread, recalled} << QStringList{"数据更新完成!"};
}

void TestReplyWindow::boxAfterADumpFollowsWhatAskedForIt()
{
    QFETCH(int, recallsSent);
    QFETCH(QByteArrayList, reads);
    QFETCH(QStringList, boxes);
    if (reads.first() != Hello)
        connectDevice();
    for (int i = 0; i < recallsSent; ++i)
        linkSent(systemPattern(SystemCommand::RecallMemory, 3));
    for (const QByteArray &read : reads)
        deviceRead(read);
    QVERIFY(this->boxes->texts.isEmpty());
    QByteArray other = testDump();
    other[14] = char(123);
    deviceRead(DumpHeader + other);
    deviceRead(DumpHeader + other);
    QCOMPARE(parts->shownFader(0), 123);
    QCOMPARE(this->boxes->texts, boxes);
    QCOMPARE(sentFrames().count(syncDone()), 1);
}

// The window stays the user's through a re-read the device asked for: only
// a Connect and a recall lock it, when their dump comes in one read, until
// the next level report.
void TestReplyWindow::windowAfterADumpInOneRead_data()
{
    QTest::addColumn<QByteArray>("read");     // what asked for the state
    QTest::addColumn<bool>("recallSent");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("Connect") << Hello << false << false;
    QTest::newRow("a memory recalled") << hex("658234") << true << false;
    QTest::newRow("a re-read") << hex("65827f") << false << true;
    QTest::newRow("a memory recalled on the mixer itself") << hex("658234") << false << true;
    QTest::newRow("a dump of a changed state") << DumpHeader + dumpWithFader(99) << false << true;
}

void TestReplyWindow::windowAfterADumpInOneRead()
{
    QFETCH(QByteArray, read);
    QFETCH(bool, recallSent);
    QFETCH(bool, enabled);
    if (read != Hello)
        connectDevice();
    if (recallSent)
        linkSent(systemPattern(SystemCommand::RecallMemory, 3));
    deviceRead(read);
    deviceRead(DumpHeader + dumpWithFader(99));
    deviceRead(DumpHeader + dumpWithFader(99));
    QCOMPARE(parts->shownFader(0), 99);
    QCOMPARE(window->isEnabled(), enabled);
    deviceRead(hex("39b54050"));
    QVERIFY(window->isEnabled());
}

// The device answers every copy of a frame the link sent again: one box
// for each frame the link sent for an action of the user's, the first
// answer; none for an answer that no frame sent awaits, such as that of a
// frame the link never sent (dropped while closed, replaced in its queue).
void TestReplyWindow::oneBoxForEachAction_data()
{
    QTest::addColumn<QByteArray>("pattern");   // of the frame the user's action sent
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QString>("box");
    QTest::newRow("memory stored") << systemPattern(SystemCommand::StoreMemory, 2) << hex("658233")
                                   << "数据保存完成!";
    QTest::newRow("channel copied") << systemPattern(SystemCommand::CopyChannel, 5) << hex("658241")
                                    << "完成!";
    QTest::newRow("effect stored") << makeReplyPattern(10, ParamType::EffectStore, 5) << hex("65820a2b")
                                   << "完成!";
}

void TestReplyWindow::oneBoxForEachAction()
{
    QFETCH(QByteArray, pattern);
    QFETCH(QByteArray, answer);
    QFETCH(QString, box);
    connectDevice();
    deviceRead(answer);
    // A frame the page gave the link that never went out.
    emit parts->mainView->CommunicationWrite(pattern, QByteArray("frame"));
    deviceRead(answer);
    QVERIFY(boxes->texts.isEmpty());

    linkSent(pattern);
    deviceRead(answer);
    deviceRead(answer + hex("39b51020") + answer);
    QCOMPARE(boxes->texts, QStringList{box});

    // Two frames sent, each answered three times.
    linkSent(pattern);
    linkSent(pattern);
    for (int i = 0; i < 6; ++i)
        deviceRead(answer);
    QCOMPARE(boxes->texts, QStringList({box, box, box}));
}

// A dump sent again, of the state loaded, loads nothing: the state was read,
// and no second message says so. One that differs shows that the mixer has
// changed since: no reading asked for it, so it is not loaded itself, but
// the state is read anew, quietly, until two dumps agree.
void TestReplyWindow::dumpAfterALoad()
{
    connectDevice();
    const ModelSnapshot before;
    deviceRead(DumpHeader + testDump());
    deviceRead(DumpHeader + testDump());
    QVERIFY(ModelSnapshot() == before);
    QVERIFY(sentFrames().isEmpty());

    deviceRead(DumpHeader + dumpWithFader(77));
    QCOMPARE(sentFrames(), QList<QByteArray>{dumpRequest()});
    deviceRead(DumpHeader + dumpWithFader(77));
    QVERIFY(ModelSnapshot() == before);
    QCOMPARE(sentFrames(), (QList<QByteArray>{dumpRequest(), dumpRequest()}));
    deviceRead(DumpHeader + dumpWithFader(77));
    QCOMPARE(parts->shownFader(0), 77);
    QCOMPARE(sentFrames(), (QList<QByteArray>{dumpRequest(), dumpRequest(), syncDone()}));
    QVERIFY(boxes->texts.isEmpty());
    QVERIFY(window->isEnabled());
}

// Dumps read before the device asked to be read again hold a state from
// before its change: a dump of that state still on its way agrees with
// them, and must not be loaded.
void TestReplyWindow::dumpsBeforeAReReadAreForgotten()
{
    connectDevice();
    QByteArray old = testDump();
    old[14] = char(10);
    QByteArray changed = testDump();
    changed[14] = char(20);
    deviceRead(hex("65827f"));
    deviceRead(DumpHeader + old);
    deviceRead(hex("65827f"));
    deviceRead(DumpHeader + old);
    QCOMPARE(parts->shownFader(0), 200);
    QVERIFY(!sentFrames().contains(syncDone()));
    deviceRead(DumpHeader + changed);
    deviceRead(DumpHeader + changed);
    QCOMPARE(parts->shownFader(0), 20);
    QCOMPARE(sentFrames().count(syncDone()), 1);
}

// A hello sent again before its answer was read is answered twice: one
// Connect is one session, one reading of the state.
void TestReplyWindow::helloAnsweredTwiceIsOneSession()
{
    deviceRead(Hello);
    deviceRead(Hello);
    QCOMPARE(sentFrames(), QList<QByteArray>{dumpRequest()});
    deviceRead(DumpHeader + testDump());
    deviceRead(Hello + DumpHeader + testDump());
    QCOMPARE(sentFrames(), (QList<QByteArray>{dumpRequest(), dumpRequest(), syncDone()}));
    QCOMPARE(boxes->texts, QStringList{"设备连接完成！"});
}

// Without an upload in flight an acceptance loads nothing.
void TestReplyWindow::presetAcceptanceNeedsAnUpload()
{
    connectDevice();
    presetBuffer = QByteArray(934, '\x11');
    const ModelSnapshot before;
    deviceRead(hex("016582ff32"));
    deviceRead(hex("6582ff"));
    QVERIFY(ModelSnapshot() == before);
    QVERIFY(boxes->texts.isEmpty());
    QVERIFY(sentFrames().isEmpty());
}

// The user moves input 0's fader from 200 to 37 during a reading. A dump
// asked for before the fader's frame went out cannot show it: the mixer
// applies the frame after it answered. Only dumps asked for after the frame
// are loaded, so the model never goes back to 200, however the dumps from
// before the edit come: the answer to the request in flight, a late answer
// to a request the link sent again, the answer to a request that was still
// waiting to go out when the user moved the fader.
void TestReplyWindow::editDuringAReading_data()
{
    // Steps: "hello", "reread" (65 82 7F); "pre" / "post" a dump of the
    // state before / after the edit; "held": that read with the dump
    // requests the window wrote kept waiting in the link; "sent": the link
    // sends them; "edit".
    QTest::addColumn<QStringList>("steps");
    QTest::newRow("edit while the second request is answered")
        << QStringList{"reread", "pre", "edit", "pre", "post", "post"};
    QTest::newRow("a late answer from before the edit after it")
        << QStringList{"reread", "pre", "edit", "pre", "pre", "post", "post"};
    QTest::newRow("edit while the next request waits to go out")
        << QStringList{"reread", "pre held", "edit", "sent", "pre held", "sent", "pre", "post", "post"};
    QTest::newRow("edit during a Connect")
        << QStringList{"hello", "pre", "edit", "pre", "pre", "post", "post"};
    QTest::newRow("edit before the reading") << QStringList{"edit", "reread", "post", "post"};
    QTest::newRow("edit after the load") << QStringList{"reread", "pre", "pre", "edit"};
}

void TestReplyWindow::editDuringAReading()
{
    QFETCH(QStringList, steps);
    if (steps.first() != "hello")
        connectDevice();
    bool edited = false;
    for (const QString &step : steps) {
        if (step == "hello" || step == "reread") {
            deviceRead(step == "hello" ? Hello : hex("65827f"));
        } else if (step == "edit") {
            inputChannels[0][InputChannelData::fader] = 37;
            emit parts->selectView->CommunicationWrite(makeReplyPattern(0, ParamType::Fader, -1),
                                                       makeFrame(ParamType::Fader, 0, -1));
            edited = true;
        } else if (step == "sent") {
            sendWaitingRequests();
        } else {
            const QByteArray dump = DumpHeader + dumpWithFader(step.startsWith("pre") ? 200 : 37);
            if (step.endsWith("held"))
                window->CommunicationData(dump);
            else
                deviceRead(dump);
        }
        if (edited)
            QVERIFY2(inputChannels[0][InputChannelData::fader] == 37, qPrintable("after " + step));
    }
    QCOMPARE(sentFrames().count(syncDone()), 1);
    if (steps.last() != "edit")
        QCOMPARE(parts->shownFader(0), 37);
}

// Dumps of an older state that come after a load, late answers to requests
// sent again on a slow line: the first one, unasked, has the state read
// anew, and none of them is loaded, whenever they come. A newer state
// alone is read to: the mixer has moved on.
void TestReplyWindow::lateDumpsAreNotLoaded_data()
{
    QTest::addColumn<QByteArrayList>("reads");   // after the load of the state with fader 200
    QTest::addColumn<int>("fader");              // of the state the mixer answers with
    const QByteArray older = DumpHeader + dumpWithFader(10);
    QTest::newRow("one late dump") << QByteArrayList{older} << 200;
    QTest::newRow("two in one read") << QByteArrayList{older + older} << 200;
    QTest::newRow("three in one read") << QByteArrayList{older + older + older} << 200;
    QTest::newRow("two, then two more after the request went out")
        << QByteArrayList{older + older, older + older} << 200;
    QTest::newRow("two, the answer, then two more")
        << QByteArrayList{older + older, DumpHeader + testDump(), older + older} << 200;
    QTest::newRow("a newer state") << QByteArrayList{DumpHeader + dumpWithFader(90)} << 90;
}

void TestReplyWindow::lateDumpsAreNotLoaded()
{
    QFETCH(QByteArrayList, reads);
    QFETCH(int, fader);
    connectDevice();
    for (const QByteArray &read : reads) {
        deviceRead(read);
        QCOMPARE(parts->shownFader(0), 200);
    }
    QVERIFY(sentFrames().contains(dumpRequest()));
    for (int i = 0; i < 3 && sentFrames().count(syncDone()) == 0; ++i) {
        deviceRead(DumpHeader + dumpWithFader(fader));
        QVERIFY(inputChannels[0][InputChannelData::fader] == 200 || inputChannels[0][InputChannelData::fader] == fader);
    }
    QCOMPARE(parts->shownFader(0), fader);
    QCOMPARE(sentFrames().count(syncDone()), 1);
    QVERIFY(boxes->texts.isEmpty());
}

// The state loaded in one session is none of the next: a dump read in the
// next before its hello was answered has nothing read.
void TestReplyWindow::sessionEndForgetsTheStateLoaded()
{
    connectDevice();
    deviceRead(Bye);
    // Connect again: this link has no device, the attempt fails.
    window->findChild<QAction *>("action_C")->trigger();
    QTRY_COMPARE(boxes->texts, QStringList{"连接出错，请检查相应的接口、IP地址或端口号!"});
    window->CommunicationCheckout(1);   // as if the link were open: the hello goes out
    writes->clear();
    deviceRead(DumpHeader + dumpWithFader(90));
    QVERIFY(sentFrames().isEmpty());
    deviceRead(Hello);
    QCOMPARE(sentFrames(), QList<QByteArray>{dumpRequest()});
}

QTEST_MAIN(TestReplyWindow)
#include "tst_replywindow.moc"
