// A channel copy from the mono input page through the real main window and
// the fake mixer over 127.0.0.1: the window locks, the device confirms, the
// record is copied keeping the target's own strip; a copy the device never
// confirms ends with the time-out.

#include <QAction>
#include <QMenu>
#include <QToolButton>
#include <QtTest>

#include "commandframe.h"
#include "fakemixer.h"
#include "inputview.h"
#include "mainview.h"
#include "mainwindow.h"
#include "mixermodel.h"
#include "modalanswerer.h"
#include "workdir.h"

#include <memory>

using F = InputChannelData;

namespace {

constexpr int LinkTimeoutMs = 10000;

QByteArray syncDone()
{
    return makeFrame(ParamType::SystemCommand, SystemCommand::SyncDone, SystemCommand::SyncArg);
}

} // namespace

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

    std::unique_ptr<FakeMixer> mixer;
    std::unique_ptr<TemporaryWorkDir> workDir;
    std::unique_ptr<MainWindow> window;
    std::unique_ptr<ModalAnswerer> boxes;
};

void TestInputCopy::init()
{
    mixer = std::make_unique<FakeMixer>();
    QVERIFY(mixer->listen());
    workDir = std::make_unique<TemporaryWorkDir>();
    QVERIFY(workDir->pointLinkAt(mixer->port()));
    window = std::make_unique<MainWindow>();
    boxes = std::make_unique<ModalAnswerer>();
}

void TestInputCopy::cleanup()
{
    boxes.reset();
    window.reset();   // ends the link thread
    mixer.reset();
    workDir.reset();
}

// Connects (hello, dump, synchronisation done), then shows ch on the
// parameter page as the all-channels page's enter button does.
void TestInputCopy::connectAndShow(int ch)
{
    window->findChild<QAction *>("action_C")->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(mixer->frames().count(syncDone()), 1, LinkTimeoutMs);
    QMetaObject::invokeMethod(window.get(), "enterInterface", Q_ARG(int, ch));
    QCOMPARE(currentChannel, ch);
    mixer->clearFrames();
    boxes->clear();
}

QAction *TestInputCopy::copyAction(int target) const
{
    auto *copy = window->findChild<InputView *>()->findChild<QToolButton *>("toolButton_Copy");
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
    QVERIFY(!window->isEnabled());   // locked until the device confirms
    QTRY_COMPARE_WITH_TIMEOUT(boxes->texts, QStringList{"完成!"}, LinkTimeoutMs);

    QCOMPARE(mixer->frames().first().toHex(' '),
             makeFrame(ParamType::SystemCommand, SystemCommand::CopyChannel, 5).toHex(' '));
    QCOMPARE(mixer->frames().first().mid(FrameHeaderSize), QByteArray::fromHex("0441020548"));
    QVERIFY(window->isEnabled());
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
    mixer->setAutoReply(FakeMixer::ReplyNever);
    copyAction(1)->trigger();
    QVERIFY(!window->isEnabled());
    QTRY_COMPARE_WITH_TIMEOUT(boxes->texts, QStringList{"通信超时，请检查相应的接口!"},
                              LinkTimeoutMs);
    QVERIFY(window->isEnabled());
    QCOMPARE(inputChannels[1][F::pan], 100);   // nothing copied
}

QTEST_MAIN(TestInputCopy)
#include "tst_inputcopy.moc"
