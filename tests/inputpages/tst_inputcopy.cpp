// A channel copy from the mono input page through the real main window and
// the fake mixer over 127.0.0.1: the window locks, the device confirms, the
// record is copied keeping the target's own strip; a copy the device never
// confirms ends with the time-out.

#include <QMenu>
#include <QProgressBar>
#include <QToolButton>
#include <QtTest>

#include "devicesession.h"
#include "inputview.h"
#include "mainview.h"
#include "mixermodel.h"

#include <memory>

using F = InputChannelData;

class TestInputCopy : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void confirmedCopyKeepsTargetStrip();
    void unconfirmedCopyEndsWithTimeOut();

private:
    void connectAndShow(int ch);
    QAction *copyAction(int target) const;

    std::unique_ptr<DeviceSession> s;
    int connected = 0;   // frames the device had when the session was up
};

void TestInputCopy::init()
{
    s = std::make_unique<DeviceSession>();
    QVERIFY(s->isValid());
}

void TestInputCopy::cleanup()
{
    s.reset();
}

// Connects, then shows ch on the parameter page as the all-channels page's
// enter button does.
void TestInputCopy::connectAndShow(int ch)
{
    QVERIFY(s->connectDevice());
    // Level reports, as a running mixer sends them, keep the window's
    // watchdog going however long the test takes on a busy machine.
    s->mixer.setLevelFlood(2);
    s->window->enterInterface(ch);
    QCOMPARE(currentChannel, ch);
    connected = s->mixer.frameCount();
}

QAction *TestInputCopy::copyAction(int target) const
{
    auto *copy = s->window->findChild<InputView *>()->findChild<QToolButton *>("toolButton_Copy");
    return copy->menu()->actions().at(target);
}

void TestInputCopy::confirmedCopyKeepsTargetStrip()
{
    connectAndShow(2);
    InputChannelData &source = inputChannels[2];
    InputChannelData &target = inputChannels[5];
    for (int f = 0; f < F::FieldCount; ++f) {
        source[f] = 10 + f;
        target[f] = 100 + f;
    }

    copyAction(5)->trigger();
    QVERIFY(!s->window->isEnabled());   // locked until the device confirms
    // Once, however often a busy machine let the link send the frame again.
    QTRY_VERIFY_WITH_TIMEOUT(!s->boxes.texts.isEmpty(), DeviceSession::LinkTimeoutMs);
    QCOMPARE(s->boxes.texts, QStringList{"完成!"});

    const QList<QByteArray> sent = s->mixer.newFrames(connected);
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent.first().toHex(' '),
             makeFrame(ParamType::SystemCommand, SystemCommand::CopyChannel, 5).toHex(' '));
    QCOMPARE(sent.first().mid(FrameHeaderSize), QByteArray::fromHex("0441020548"));
    QVERIFY(s->window->isEnabled());
    for (int f = 0; f < F::FieldCount; ++f) {
        const bool kept = f == F::mute || f == F::pfl || f == F::phantom48V || f == F::fader;
        QCOMPARE(target[f], kept ? 100 + f : 10 + f);
    }
    QCOMPARE(copyTargetChannel, -1);
}

void TestInputCopy::unconfirmedCopyEndsWithTimeOut()
{
    connectAndShow(0);
    inputChannels[0][F::pan] = 7;
    inputChannels[1][F::pan] = 100;
    s->mixer.setAutoReply(FakeMixer::ReplyNever);
    copyAction(1)->trigger();
    QVERIFY(!s->window->isEnabled());
    // The device's level reports go on meanwhile; the window stays locked.
    s->mixer.setLevelFlood(0);
    s->mixer.sendLevels(40, 50);
    QTRY_COMPARE(s->window->findChild<MainView *>()->findChild<QProgressBar *>("progressBar_L1")->value(),
                 40);   // the report arrived
    QVERIFY(!s->window->isEnabled());
    QTRY_COMPARE_WITH_TIMEOUT(s->boxes.texts, QStringList{"通信超时，请检查相应的接口!"},
                              DeviceSession::LinkTimeoutMs);
    QVERIFY(s->window->isEnabled());
    QCOMPARE(inputChannels[1][F::pan], 100);   // nothing copied
}

QTEST_MAIN(TestInputCopy)
#include "tst_inputcopy.moc"
