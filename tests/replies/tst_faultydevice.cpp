// The real main window against a fake mixer that misbehaves as real lines
// and devices do, over 127.0.0.1: replies glued together or split between
// reads, payload bytes that look like replies, a dump with every field out of
// range, sessions that end while the window waits for a level report, and a
// connection attempt asked for twice.

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QtTest>

#include "ddoublespinbox.h"
#include "devicesession.h"
#include "drivenclock.h"
#include "inputview.h"
#include "mainoutputview.h"
#include "mixermodel.h"
#include "selectview.h"

#include <memory>

namespace {

QByteArray hex(const char *text) { return QByteArray::fromHex(text); }

QByteArray systemFrame(int command, int argument)
{
    return makeFrame(ParamType::SystemCommand, command, argument);
}

QByteArray counting(int n, int first = 1)
{
    QByteArray a;
    for (int i = 0; i < n; ++i)
        a.append(char(first + i));
    return a;
}

// The bytes of a frame after its header.
QByteArray body(const QByteArray &frame) { return frame.mid(FrameHeaderSize); }

} // namespace

class TestFaultyDevice : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void sessionEndLeavesTheWindowEnabled_data();
    void sessionEndLeavesTheWindowEnabled();
    void gluedRepliesAreAllHandled();
    void payloadBytesAreNoReplies();
    void splitRepliesAreMatched();
    void outOfRangeDumpIsShownAndSentBounded_data();
    void outOfRangeDumpIsShownAndSentBounded();
    void refusedQTextSendsNothing();
    void modeReportIsStored();
    void oneConnectionAttemptAtATime();
    void sessionEndClosesTheConnectedBox();
    void stateReadAgainUnderTheConnectedBox();

private:
    // Connects and waits for the first level report, which the window waits
    // for after a dump read in one piece.
    void connectAndRun()
    {
        QVERIFY(s->connectDevice());
        s->mixer.sendLevels(0, 0);
        QTRY_VERIFY(s->window->isEnabled());
    }
    int framesOf(const QByteArray &frame) const { return s->mixer.frames().count(frame); }

    std::unique_ptr<DeviceSession> s;
};

void TestFaultyDevice::init()
{
    s = std::make_unique<DeviceSession>();
    QVERIFY(s->isValid());
}

void TestFaultyDevice::cleanup()
{
    s.reset();
}

void TestFaultyDevice::sessionEndLeavesTheWindowEnabled_data()
{
    QTest::addColumn<QString>("end");
    QTest::newRow("the device says bye") << "bye";
    QTest::newRow("the user disconnects before the dump") << "disconnect";
    QTest::newRow("the transport is lost") << "lost";
}

// A dump read in one piece disables the window until the next level report;
// whatever ends the session before that report, the window is usable again
// and Connect starts a new session.
void TestFaultyDevice::sessionEndLeavesTheWindowEnabled()
{
    QFETCH(QString, end);
    s->mixer.setDumpSplit(1, 0);
    if (end == "disconnect") {
        // Disconnect right after Connect: the bye waits behind the dump request.
        const QByteArray hello = systemFrame(SystemCommand::Hello, SystemCommand::HelloArg);
        s->trigger("action_C");
        QTRY_VERIFY_WITH_TIMEOUT(framesOf(hello) == 1, DeviceSession::LinkTimeoutMs);
        s->trigger("action_D");
        QTRY_VERIFY_WITH_TIMEOUT(framesOf(systemFrame(SystemCommand::Hello, SystemCommand::ByeArg)) == 1,
                                 DeviceSession::LinkTimeoutMs);
    } else {
        QVERIFY(s->connectDevice());
        QVERIFY(!s->window->isEnabled());   // until a level report
        if (end == "bye")
            s->mixer.sendBye();
        else
            s->mixer.disconnectPeer();
    }
    QTRY_COMPARE_WITH_TIMEOUT(s->window->windowTitle(), QString("Ostrell-Zuvidez V1.6"),
                              DeviceSession::LinkTimeoutMs);
    QVERIFY(s->window->isEnabled());

    const int links = s->mixer.connectionCount();
    s->mixer.clearFrames();
    QVERIFY(s->connectDevice());
    QCOMPARE(s->mixer.connectionCount(), links + 1);
}

// Every reply of a read is handled: a recall acknowledged with the full
// report glued to it, a memory stored with a state report glued to it.
void TestFaultyDevice::gluedRepliesAreAllHandled()
{
    QByteArray report = counting(43);
    report[41] = 4;   // reverb/delay program
    report[42] = 2;   // modulation program
    s->mixer.glueToReply(hex("6582092a"), hex("6582092a2b") + report);
    QByteArray state = counting(44, 50);
    state[0] = 2;     // foot switch
    s->mixer.glueToReply(hex("658233"), hex("65820d2a") + state);
    connectAndRun();
    s->window->enterInterface(FirstEffectChannel);

    // A user effect memory recalled from the effect page.
    s->find<QComboBox>("comboBox_UserMode")->setCurrentIndex(6);
    QTRY_COMPARE(s->find<QComboBox>("comboBox_Reverb")->currentIndex(), 4);
    QCOMPARE(s->find<QComboBox>("comboBox_Mode")->currentIndex(), 2);
    QCOMPARE(int(effectChannels[0].params[EffectParamBlock::wahOn]), 1);
    QCOMPARE(int(effectChannels[0].params[EffectParamBlock::modTremShape]), 41);

    // A user memory stored from the menu.
    s->trigger("action_S3");
    QTRY_COMPARE(s->boxes.texts, QStringList{"数据保存完成!"});
    QTRY_COMPARE(footSwitch, 2);
    QCOMPARE(int(effectChannels[1].params[EffectParamBlock::wahOn]), 51);
}

// Bytes inside a reply are never taken for replies of their own. The
// distortion bytes 221 and 222 of the effect reports hold any byte.
void TestFaultyDevice::payloadBytesAreNoReplies()
{
    using P = EffectParamBlock;
    // A level report, then a state report whose payload spells the bye reply;
    // then a full report whose payload holds a level tag.
    const QByteArray spellsBye = hex("65820c2a") + counting(13) + hex("65823000") + counting(27);
    const QByteArray holdsLevelTag = hex("65820a2a2b") + counting(12) + hex("39b5") + counting(29);
    s->mixer.sendAfterSync(hex("39b54050") + spellsBye, 100);
    s->mixer.sendAfterSync(holdsLevelTag, 700);
    // The first level report is the device's own: one sent from here could
    // follow it, however busy the window kept this thread.
    QVERIFY(s->connectDevice());
    auto *meter = s->window->findChild<SelectView *>()->findChild<QProgressBar *>("progressBar_L1");
    QTRY_COMPARE(meter->value(), 64);
    QVERIFY(s->window->isEnabled());
    // The full report, its tag bytes among its parameters.
    QTRY_COMPARE(int(effectChannels[1].params[P::carried221]), 0x39);
    QCOMPARE(int(effectChannels[1].params[P::carried222]), 0xB5);
    // The state report, the bye's bytes among its parameters.
    QCOMPARE(int(effectChannels[0].params[P::carried221]), 0x65);
    QCOMPARE(int(effectChannels[0].params[P::carried222]), 0x82);
    QCOMPARE(int(effectChannels[0].params[P::pitchOn]), 0x30);
    QCOMPARE(meter->value(), 64);   // no level report from the payload
    QCOMPARE(s->window->windowTitle(), QString("Ostrell-Zuvidez V1.6 (Connect)"));
    // The session goes on: a change still reaches the device.
    s->mixer.clearFrames();
    s->window->findChild<SelectView *>()->findChild<QAbstractButton *>("toolButton_mute_CH1")->click();
    QVERIFY(s->mixer.waitForFrames(1));
}

// A line that splits every short reply 250 ms apart: the link and the window
// both complete it, so the session comes up and each frame lets the next go.
// (The clock stands still: however late the rest comes, it is in time.)
void TestFaultyDevice::splitRepliesAreMatched()
{
    DrivenClock clock;
    s->mixer.setSplitReplies(250);
    connectAndRun();
    // Sent again at most once, should the machine be slow: never resent until the time-out.
    QVERIFY(framesOf(systemFrame(SystemCommand::Hello, SystemCommand::HelloArg)) <= 2);
    QVERIFY(framesOf(systemFrame(SystemCommand::DumpRequest, SystemCommand::DumpArg)) <= 2);
    s->mixer.clearFrames();
    auto *selectView = s->window->findChild<SelectView *>();
    selectView->findChild<QAbstractButton *>("toolButton_mute_CH1")->click();
    const QByteArray mute = makeFrame(ParamType::Mute, 0, -1);
    selectView->findChild<QAbstractButton *>("toolButton_PFL_CH1")->click();
    const QByteArray pfl = makeFrame(ParamType::Pfl, 0, -1);
    selectView->findChild<QAbstractButton *>("toolButton_mute_CH2")->click();
    const QByteArray mute2 = makeFrame(ParamType::Mute, 1, -1);
    // Each goes out only once the one before was acknowledged.
    QTRY_VERIFY(s->mixer.frames().contains(mute2));
    const QList<QByteArray> frames = s->mixer.frames();
    QVERIFY(frames.indexOf(mute) == 0 && frames.indexOf(pfl) > 0 && frames.indexOf(mute2) > frames.indexOf(pfl));
    QVERIFY(framesOf(pfl) <= 2);
}

void TestFaultyDevice::outOfRangeDumpIsShownAndSentBounded_data()
{
    QTest::addColumn<int>("channel");
    QTest::addColumn<QByteArray>("frame");   // after typing 3 dB into band 1
    // Q 15.0, +3 dB and 20000 Hz: what the page shows.
    QTest::newRow("input 1") << 0 << hex("09 00 09 00 00 96 96 0B 27 67");
    QTest::newRow("main output") << int(MainOutputChannel) << hex("09 0F 09 00 00 96 96 0B 27 76");
}

// A dump with every byte FF: the pages show the nearest values of each range,
// and a band frame carries what the page shows, which the record takes.
void TestFaultyDevice::outOfRangeDumpIsShownAndSentBounded()
{
    QFETCH(int, channel);
    QFETCH(QByteArray, frame);
    s->mixer.setDump(QByteArray(968, '\xFF'));
    connectAndRun();
    QCOMPARE(s->find<QLabel>("label_CH1_PAN")->text(), QString("R 100%"));
    QCOMPARE(s->find<QLabel>("label_CH1")->text(), QString("+10.0dB"));
    QCOMPARE(s->find<QLabel>("label_Main")->text(), QString("+10.0dB"));

    s->window->enterInterface(channel);
    const char *strip = channel < FirstOutputChannel ? "label_Input_Vol" : "label_Output_Vol";
    QCOMPARE(s->find<QLabel>(strip)->text(), QString("+10.0dB"));
    s->mixer.clearFrames();
    QWidget *page = channel < FirstOutputChannel
        ? static_cast<QWidget *>(s->window->findChild<InputView *>())
        : s->window->findChild<MainOutputView *>();
    auto *gain = page->findChild<QLineEdit *>("lineEdit_EQ_DB1");
    gain->setText("3");
    QTest::keyClick(gain, Qt::Key_Return);
    QVERIFY(s->mixer.waitForFrames(1));
    for (const QByteArray &sent : s->mixer.frames())
        QCOMPARE(body(sent).toHex(' '), frame.toHex(' '));
    const EqBandFields f = eqBandFields(channel);
    QCOMPARE(channelRecord(channel)[f.q0], 150);
    QCOMPARE(channelRecord(channel)[f.gain0], 150);
    QCOMPARE(channelRecord(channel)[f.freq0], 2855);
    QCOMPARE(channelRecord(channel)[f.q0 + 1], 255);   // the other bands as the device sent them
}

// Return in the Q box with a text it refused, or with the value it already
// shows, changes nothing and sends nothing.
void TestFaultyDevice::refusedQTextSendsNothing()
{
    connectAndRun();
    inputChannels[2][InputChannelData::eqQ1] = 20;
    s->window->enterInterface(2);
    auto *q = s->window->findChild<InputView *>()->findChild<DDoubleSpinBox *>("doubleSpinBox_Q2");
    QLineEdit *text = q->findChild<QLineEdit *>();
    s->mixer.clearFrames();
    text->selectAll();
    QTest::keyClicks(q, "x");
    QTest::keyClick(q, Qt::Key_Return);
    text->setText("2.0");
    QTest::keyClick(q, Qt::Key_Return);
    QCOMPARE(inputChannels[2][InputChannelData::eqQ1], 20);
    // The first frame that reaches the device is the one of the next value.
    text->setText("2.5");
    QTest::keyClick(q, Qt::Key_Return);
    QCOMPARE(inputChannels[2][InputChannelData::eqQ1], 25);
    QVERIFY(s->mixer.waitForFrames(1));
    QCOMPARE(s->mixer.frames().first(), makeFrame(ParamType::EqBand, 2, 1));
}

// Report 27 keeps its four bytes in fields 38-41 of the return's record.
void TestFaultyDevice::modeReportIsStored()
{
    s->mixer.sendAfterSync(hex("65820a27" "01020304"), 50);
    QVERIFY(s->connectDevice());
    QTRY_COMPARE(effectChannels[1][EffectChannelData::spare41], 4);
    for (int i = 0; i < 4; ++i)
        QCOMPARE(effectChannels[1][EffectChannelData::spare38 + i], i + 1);
}

// Connect asked for again while an attempt is under way starts no second one.
void TestFaultyDevice::oneConnectionAttemptAtATime()
{
    s->mixer.setLinkCheckAnswer(QByteArray());   // a peer that never passes the check
    s->trigger("action_C");
    QTRY_VERIFY(s->mixer.linkCheckCount() > 0);
    s->trigger("action_C");
    QTRY_COMPARE_WITH_TIMEOUT(s->boxes.texts,
                              QStringList{"连接出错，请检查相应的接口、IP地址或端口号!"},
                              DeviceSession::LinkTimeoutMs);
    QTest::qWait(1500);
    QCOMPARE(s->boxes.texts.size(), 1);
    QCOMPARE(s->mixer.connectionCount(), 1);
}

// The bridge is pulled while "connected" is still on screen: that box closes
// before the time-out box opens, and nothing says connected afterwards.
void TestFaultyDevice::sessionEndClosesTheConnectedBox()
{
    s->mixer.setDumpSplit(1, 0);
    QPointer<QMessageBox> connectedBox;
    bool connectedBoxOpenAtTimeout = true;
    QStringList innerTexts;
    s->boxes.boxHandler = [&](QMessageBox *box) {
        if (box->text() != QStringLiteral("设备连接完成！"))
            return;
        connectedBox = box;
        // Boxes opened while this one is open are answered from here.
        ModalAnswerer inner;
        inner.boxHandler = [&](QMessageBox *) { connectedBoxOpenAtTimeout = connectedBox->isVisible(); };
        s->mixer.disconnectPeer();
        if (QTest::qWaitFor([&] { return !connectedBox->isVisible(); }, DeviceSession::LinkTimeoutMs))
            innerTexts = inner.texts;
    };
    s->trigger("action_C");
    QTRY_COMPARE_WITH_TIMEOUT(innerTexts, QStringList{"通信超时，请检查相应的接口!"},
                              DeviceSession::LinkTimeoutMs);
    QCOMPARE(s->boxes.texts, QStringList{"设备连接完成！"});
    QVERIFY(!connectedBoxOpenAtTimeout);
    QCOMPARE(s->window->windowTitle(), QString("Ostrell-Zuvidez V1.6"));
    QVERIFY(s->window->isEnabled());
}

// The device asks for its state to be read again while the connected box is
// open: the state is read, but no second box opens inside the first, and the
// one box closes when the session ends.
void TestFaultyDevice::stateReadAgainUnderTheConnectedBox()
{
    const QByteArray syncDone = systemFrame(SystemCommand::SyncDone, SystemCommand::SyncArg);
    bool readAgain = false;
    bool closedAtBye = false;
    QStringList innerTexts;
    s->boxes.boxHandler = [&](QMessageBox *box) {
        if (box->text() != QStringLiteral("设备连接完成！"))
            return;
        QPointer<QMessageBox> connectedBox = box;
        // Boxes opened while this one is open are answered from here.
        ModalAnswerer inner;
        const int syncs = framesOf(syncDone);
        s->mixer.sendReply(hex("7f"));
        readAgain = QTest::qWaitFor([&] { return framesOf(syncDone) > syncs; },
                                    DeviceSession::LinkTimeoutMs);
        s->mixer.sendBye();
        closedAtBye = QTest::qWaitFor([&] { return !connectedBox->isVisible(); },
                                      DeviceSession::LinkTimeoutMs);
        innerTexts = inner.texts;
    };
    s->trigger("action_C");
    QTRY_VERIFY_WITH_TIMEOUT(closedAtBye, 2 * DeviceSession::LinkTimeoutMs);
    QVERIFY(readAgain);
    QCOMPARE(innerTexts, QStringList());
    QCOMPARE(s->boxes.texts, QStringList{"设备连接完成！"});
    QCOMPARE(s->window->windowTitle(), QString("Ostrell-Zuvidez V1.6"));
}

QTEST_MAIN(TestFaultyDevice)
#include "tst_faultydevice.moc"
