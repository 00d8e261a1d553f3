// The real main window against the fake mixer over 127.0.0.1 TCP: the whole
// connection sequence, dumps split across reads, meters, a parameter change,
// memories, a preset upload, the ways a session ends, a new session right
// after a disconnect and a device that floods the link with level reports.

#include <QAction>
#include <QFile>
#include <QProgressBar>
#include <QSignalSpy>
#include <QtTest>

#include <algorithm>

#include "commandframe.h"
#include "drivenclock.h"
#include "fakemixer.h"
#include "mixermodel.h"
#include "presetimage.h"
#include "replyfixture.h"

namespace {

constexpr int LinkTimeoutMs = 10000;

QByteArray hex(const char *text) { return QByteArray::fromHex(text); }

QByteArray systemFrame(int command, int argument)
{
    return makeFrame(ParamType::SystemCommand, command, argument);
}

QByteArray syncDone() { return systemFrame(SystemCommand::SyncDone, SystemCommand::SyncArg); }

// A dump with input 0's fader at `fader`, the pans of inputs 0-3 spelling
// the bye reply and input 1's fader and high-pass byte spelling a level tag.
QByteArray testDump(int fader, int memory = 3)
{
    QByteArray d(968, '\0');
    d[14] = char(fader);
    d.replace(695, 4, hex("65823000"));
    d[46] = char(0x39);
    d[47] = char(0xB5);
    d[966] = char(memory);
    d[967] = 1;
    return d;
}

} // namespace

class TestRepliesEndToEnd : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void connectLoadAndRun();
    void dumpSplitAfterItsHeaderWithALevelReportGlued();
    void memoryStoreAndRecall();
    void presetUploadIsAccepted();
    void disconnectWithBye();
    void silentDeviceTimesOut();
    void lostConnectionEndsTheSession_data();
    void lostConnectionEndsTheSession();
    void deviceClosingAfterItsByeIsNoTimeout();
    void connectRightAfterDisconnect_data();
    void connectRightAfterDisconnect();
    void levelFloodKeepsTheWindowAnswering();

private:
    void connectDevice();
    void trigger(const char *action);
    // How often the window sent the synchronisation done: once for every
    // state loaded. (The device may get a frame more often: a busy machine
    // may let the link send it again before its answer is read.)
    int syncCount() const { return framesSent(*writes).count(syncDone()); }

    // Stands still unless a test moves it: the dumps split with pauses here
    // load however late the machine lets the link read them.
    DrivenClock *clock = nullptr;
    FakeMixer *mixer = nullptr;
    TemporaryWorkDir *workDir = nullptr;
    MainWindow *window = nullptr;
    WindowParts *parts = nullptr;
    ModalAnswerer *boxes = nullptr;
    QSignalSpy *writes = nullptr;   // what the window sent to the link
};

void TestRepliesEndToEnd::init()
{
    clock = new DrivenClock;
    mixer = new FakeMixer;
    QVERIFY(mixer->listen());
    mixer->setDump(testDump(200));
    mixer->setDumpSplit(3, 300);   // three reads
    workDir = new TemporaryWorkDir;
    QVERIFY(workDir->isValid());
    QVERIFY(workDir->pointLinkAt(mixer->port()));
    window = new MainWindow;
    parts = new WindowParts(*window);
    QVERIFY(parts->complete());
    boxes = new ModalAnswerer;
    writes = new QSignalSpy(window, &MainWindow::CommunicationWrite);
}

void TestRepliesEndToEnd::cleanup()
{
    delete writes;
    delete boxes;
    delete parts;
    delete window;   // ends the link thread
    delete mixer;
    delete workDir;
    delete clock;
}

void TestRepliesEndToEnd::trigger(const char *action)
{
    QAction *a = window->findChild<QAction *>(action);
    QVERIFY(a);
    a->trigger();
}

// Connect, hello, dump in three reads, synchronisation done.
void TestRepliesEndToEnd::connectDevice()
{
    trigger("action_C");
    QTRY_COMPARE_WITH_TIMEOUT(syncCount(), 1, LinkTimeoutMs);
    QTRY_VERIFY(mixer->frames().contains(syncDone()));
    boxes->texts.clear();
}

void TestRepliesEndToEnd::connectLoadAndRun()
{
    connectDevice();
    // The dump is asked for twice: it is the device's state once two agree.
    const QByteArray dumpRequest = systemFrame(SystemCommand::DumpRequest, SystemCommand::DumpArg);
    QCOMPARE(mixer->newFrames(0),
             (QList<QByteArray>{systemFrame(SystemCommand::Hello, SystemCommand::HelloArg), dumpRequest,
                                syncDone()}));
    QVERIFY(mixer->frames().count(dumpRequest) >= 2);
    QCOMPARE(window->windowTitle(), QString("Ostrell-Zuvidez V1.6 (Connect)"));
    QVERIFY(!parts->linkIcon->isHidden());
    QCOMPARE(parts->shownFader(0), 200);
    QCOMPARE(inputChannels[0][InputChannelData::pan], 101);
    QVERIFY(mixer->isConnected());   // the pans spelling bye were payload

    mixer->sendLevels(64, 80);
    QTRY_COMPARE(WindowParts::meters(parts->selectView), qMakePair(64, 80));
    QVERIFY(window->isEnabled());
    QCOMPARE(parts->watchdog->interval(), 10000);
    mixer->sendLevels(10, 20);
    QTRY_COMPARE(WindowParts::meters(parts->selectView), qMakePair(10, 20));

    const int sent = mixer->frameCount();
    parts->selectView->all_Button_mute_slot(0);
    QTRY_COMPARE(mixer->newFrames(sent), QList<QByteArray>{makeFrame(ParamType::Mute, 0, -1)});
    QVERIFY(boxes->texts.isEmpty());
}

// The device asks for its state to be read again and sends each dump split
// after its header, a level report glued to its end. Each write reaches the
// link in a read of its own: the test waits for two polls after each. The
// pages follow the state read, with no box in the middle of a show.
void TestRepliesEndToEnd::dumpSplitAfterItsHeaderWithALevelReportGlued()
{
    connectDevice();
    const QByteArray dumpRequest = systemFrame(SystemCommand::DumpRequest, SystemCommand::DumpArg);
    const QByteArray dump = testDump(150);
    mixer->setAutoReply(FakeMixer::ReplyNever);
    const int asked = mixer->frames().count(dumpRequest);
    mixer->sendReply(hex("7f"));
    for (int answer = 1; answer <= 2; ++answer) {
        QTRY_VERIFY(mixer->frames().count(dumpRequest) >= asked + answer);
        mixer->sendRaw(hex("658231ff"));
        QVERIFY(clock->waitForPolls());
        mixer->sendRaw(dump.left(400));
        QVERIFY(clock->waitForPolls());
        mixer->sendRaw(dump.mid(400) + hex("39b51428"));
        QTRY_COMPARE(WindowParts::meters(parts->selectView), qMakePair(20, 40));
        mixer->sendLevels(0, 0);
        QTRY_COMPARE(WindowParts::meters(parts->selectView), qMakePair(0, 0));
    }
    mixer->setAutoReply(FakeMixer::ReplyAlways);
    QTRY_COMPARE(parts->shownFader(0), 150);
    QTRY_COMPARE(syncCount(), 2);
    QVERIFY(mixer->isConnected());
    QVERIFY(boxes->texts.isEmpty());
}

void TestRepliesEndToEnd::memoryStoreAndRecall()
{
    connectDevice();
    trigger("action_S2");
    QTRY_COMPARE(boxes->texts, QStringList{"数据保存完成!"});
    QVERIFY(mixer->frames().contains(systemFrame(SystemCommand::StoreMemory, 2)));

    // One box for the store, however often a busy machine let the link send
    // its frame again, and one box for the recall.
    boxes->texts.clear();
    mixer->setDump(testDump(99, 7));
    trigger("action_L3");
    QTRY_VERIFY_WITH_TIMEOUT(boxes->texts.contains("数据更新完成!"), LinkTimeoutMs);
    QCOMPARE(boxes->texts, QStringList{"数据更新完成!"});
    QVERIFY(mixer->frames().contains(systemFrame(SystemCommand::RecallMemory, 3)));
    QCOMPARE(parts->shownFader(0), 99);
    QVERIFY(window->findChild<QAction *>("action_L7")->isChecked());
    QTRY_COMPARE(syncCount(), 2);
}

void TestRepliesEndToEnd::presetUploadIsAccepted()
{
    connectDevice();
    // A preset of this mixer has every field in range; the test dump's Q
    // values of 0 are not.
    setModelStartValues();
    inputChannels[0][InputChannelData::fader] = 123;
    const QByteArray image = serialiseModel();
    inputChannels[0][InputChannelData::fader] = 200;
    QFile file(workDir->path() + "/preset.kv");
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(image), qint64(image.size()));
    file.close();

    boxes->filePaths << file.fileName();
    trigger("action_LPC");
    QTRY_COMPARE_WITH_TIMEOUT(boxes->texts, QStringList{"数据更新完成!"}, LinkTimeoutMs);
    QCOMPARE(inputChannels[0][InputChannelData::fader], 123);
    QCOMPARE(parts->shownFader(0), 123);
    QTRY_COMPARE(syncCount(), 2);
    const QList<QByteArray> frames = mixer->frames();
    const auto upload = std::find_if(frames.crbegin(), frames.crend(), [](const QByteArray &frame) {
        return frame.size() > FrameHeaderSize && uchar(frame.at(FrameHeaderSize)) == SystemCommand::BulkUpload;
    });
    QVERIFY(upload != frames.crend());
    QCOMPARE(upload->mid(FrameHeaderSize + 2), image);
}

void TestRepliesEndToEnd::disconnectWithBye()
{
    connectDevice();
    QVERIFY(!parts->linkIcon->isHidden());
    trigger("action_D");
    QTRY_VERIFY(!mixer->isConnected());
    QVERIFY(mixer->frames().contains(systemFrame(SystemCommand::Hello, SystemCommand::ByeArg)));
    QVERIFY(parts->linkIcon->isHidden());
    QCOMPARE(window->windowTitle(), QString("Ostrell-Zuvidez V1.6"));
    QVERIFY(boxes->texts.isEmpty());
}

// The watchdog's time-out is driven through its slot instead of waiting 10 s.
void TestRepliesEndToEnd::silentDeviceTimesOut()
{
    connectDevice();
    mixer->setAutoReply(FakeMixer::ReplyNever);
    QVERIFY(parts->watchdog->isActive());
    window->CommunicationDetection();
    QCOMPARE(boxes->texts, QStringList{"通信超时，请检查相应的接口!"});
    QTRY_VERIFY(!mixer->isConnected());
    QCOMPARE(window->windowTitle(), QString("Ostrell-Zuvidez V1.6"));
    QVERIFY(window->isEnabled());
}

void TestRepliesEndToEnd::lostConnectionEndsTheSession_data()
{
    QTest::addColumn<bool>("inTheDump");
    QTest::newRow("in the middle of the dump") << true;
    QTest::newRow("while running") << false;
}

// The device goes away: the session ends with the time-out message at the
// next poll, long before the watchdog or the resends would give up, and a
// dump cut short leaves the model as it was.
void TestRepliesEndToEnd::lostConnectionEndsTheSession()
{
    QFETCH(bool, inTheDump);
    inputChannels[0][InputChannelData::fader] = 17;
    if (inTheDump) {
        mixer->setDumpCut(300);
        trigger("action_C");
        QTRY_VERIFY_WITH_TIMEOUT(mixer->connectionCount() == 1 && !mixer->isConnected(),
                                 LinkTimeoutMs);
    } else {
        connectDevice();
        mixer->sendLevels(10, 20);
        QTRY_COMPARE(WindowParts::meters(parts->selectView), qMakePair(10, 20));
        mixer->disconnectPeer();
    }
    QTRY_COMPARE_WITH_TIMEOUT(boxes->texts, QStringList{"通信超时，请检查相应的接口!"}, 2000);
    QCOMPARE(window->windowTitle(), QString("Ostrell-Zuvidez V1.6"));
    QVERIFY(parts->linkIcon->isHidden());
    QVERIFY(!parts->watchdog->isActive());
    QCOMPARE(WindowParts::meters(parts->selectView), qMakePair(0, 0));
    if (inTheDump) {
        QCOMPARE(inputChannels[0][InputChannelData::fader], 17);
        QCOMPARE(syncCount(), 0);
    }
    // The link is closed: closing the window only asks whether to quit.
    boxes->texts.clear();
    window->close();
    QCOMPARE(boxes->texts, QStringList{"是否要退出程序？"});
}

// A device that closes the connection right after answering the bye ends the
// session as a disconnect does, without a time-out message.
void TestRepliesEndToEnd::deviceClosingAfterItsByeIsNoTimeout()
{
    connectDevice();
    mixer->setAutoReply(FakeMixer::ReplyNever);
    trigger("action_D");
    const QByteArray bye = systemFrame(SystemCommand::Hello, SystemCommand::ByeArg);
    QTRY_VERIFY(mixer->frames().contains(bye));
    mixer->sendBye();
    mixer->closePeer();
    QTRY_VERIFY(parts->linkIcon->isHidden());
    QCOMPARE(window->windowTitle(), QString("Ostrell-Zuvidez V1.6"));
    // A new session starts only behind all the old link reported: no time-out
    // came before it.
    mixer->setAutoReply(FakeMixer::ReplyAlways);
    trigger("action_C");
    QTRY_COMPARE_WITH_TIMEOUT(syncCount(), 2, LinkTimeoutMs);
    QTRY_COMPARE(boxes->texts, QStringList{"设备连接完成！"});
}

void TestRepliesEndToEnd::connectRightAfterDisconnect_data()
{
    QTest::addColumn<bool>("deviceCloses");
    QTest::newRow("device keeps the connection") << false;
    QTest::newRow("device closes after its bye") << true;
}

// Connect chosen 50 ms after Disconnect, while the link still waits for the
// device's answer to the bye: a new session starts once the old one closed.
void TestRepliesEndToEnd::connectRightAfterDisconnect()
{
    QFETCH(bool, deviceCloses);
    connectDevice();
    if (deviceCloses)
        mixer->setAutoReply(FakeMixer::ReplyNever);
    trigger("action_D");
    QTest::qWait(50);
    trigger("action_C");
    if (deviceCloses) {
        const QByteArray bye = systemFrame(SystemCommand::Hello, SystemCommand::ByeArg);
        QTRY_VERIFY(mixer->frames().contains(bye));
        mixer->setAutoReply(FakeMixer::ReplyAlways);
        mixer->sendBye();
        mixer->closePeer();
    }
    QTRY_COMPARE_WITH_TIMEOUT(syncCount(), 2, LinkTimeoutMs);
    QCOMPARE(mixer->connectionCount(), 2);
    QVERIFY(mixer->isConnected());
    QCOMPARE(window->windowTitle(), QString("Ostrell-Zuvidez V1.6 (Connect)"));
    QVERIFY(!parts->linkIcon->isHidden());
    QTRY_COMPARE(boxes->texts, QStringList{"设备连接完成！"});
}

namespace {

// Counts the value changes and paints of the six bars of a page's meters.
class MeterWatch : public QObject
{
public:
    explicit MeterWatch(QWidget *page)
    {
        for (const char *name : {"progressBar_L1", "progressBar_L2", "progressBar_L3",
                                 "progressBar_R1", "progressBar_R2", "progressBar_R3"}) {
            auto *bar = page->findChild<QProgressBar *>(name);
            bar->installEventFilter(this);
            connect(bar, &QProgressBar::valueChanged, this, [this] { ++changes; });
        }
    }
    int changes = 0;
    int paints = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

} // namespace

// A device that floods the link with level reports: every read of thousands
// of reports sets each meter once, the meters are drawn at most once per read
// and a disconnect still gets through at once. (How long the window's event
// loop waits meanwhile is a figure of bench_meters.)
void TestRepliesEndToEnd::levelFloodKeepsTheWindowAnswering()
{
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    connectDevice();
    MeterWatch meters(parts->selectView);
    QElapsedTimer clock;
    clock.start();
    mixer->setLevelFlood(10000);
    QTest::qWait(1500);
    mixer->setLevelFlood(0);
    const qint64 reads = clock.elapsed() / 200 + 2;   // the link reads every 200 ms
    QVERIFY(meters.changes > 0);
    QVERIFY2(meters.changes <= 6 * reads, qPrintable(QString::number(meters.changes)));
    QVERIFY2(meters.paints <= 6 * reads, qPrintable(QString::number(meters.paints)));
    QVERIFY(mixer->floodReportsSent() > 5000);
    trigger("action_D");
    QTRY_VERIFY(!mixer->isConnected());
    QCOMPARE(window->windowTitle(), QString("Ostrell-Zuvidez V1.6"));
    QVERIFY(boxes->texts.isEmpty());
}

QTEST_MAIN(TestRepliesEndToEnd)
#include "tst_replies_endtoend.moc"
