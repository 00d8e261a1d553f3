// The AUX copy through the real main window and the fake mixer over
// 127.0.0.1: AUX1 onto AUX2 and back, the window locked until the device
// confirms, and a copy the device never confirms ending with the time-out.

#include <QAction>
#include <QMenu>
#include <QSignalSpy>
#include <QToolButton>
#include <QtTest>

#include "devicesession.h"
#include "mixermodel.h"
#include "outputview.h"

#include <memory>

using F = OutputChannelData;

namespace {

constexpr int LinkTimeoutMs = DeviceSession::LinkTimeoutMs;

// A record whose every field differs from the other test record's.
OutputChannelData numbered(int base)
{
    OutputChannelData r;
    for (int f = 0; f < F::FieldCount; ++f)
        r[f] = base + f;
    return r;
}

} // namespace

class TestOutputCopy : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void auxCopiesBothWays();
    void unconfirmedCopyEndsWithTheTimeOut();

private:
    void connectDevice();
    QAction *copyAction(int target) const;

    std::unique_ptr<DeviceSession> s;
};

void TestOutputCopy::init()
{
    s = std::make_unique<DeviceSession>();
    QVERIFY(s->isValid());
}

void TestOutputCopy::cleanup()
{
    s.reset();
}

void TestOutputCopy::connectDevice()
{
    QVERIFY(s->connectDevice());
    // Level reports, as a running mixer sends them, keep the window's
    // watchdog going however long the test takes on a busy machine.
    s->mixer.setLevelFlood(2);
}

// The copy menu's action for target 0 (AUX1) or 1 (AUX2), as the user picks it.
QAction *TestOutputCopy::copyAction(int target) const
{
    auto *button = s->window->findChild<OutputView *>()->findChild<QToolButton *>("toolButton_Copy");
    if (!button || button->isHidden() || !button->menu())
        return nullptr;
    return button->menu()->actions().value(target);
}

void TestOutputCopy::auxCopiesBothWays()
{
    connectDevice();
    struct Way { int from; int to; const char *frame; };
    for (const Way &way : {Way{11, 1, "c5 67 35 31 31 30 04 41 0b 0c 58"},
                           Way{12, 0, "c5 67 35 31 31 30 04 41 0c 0b 58"}}) {
        s->window->enterInterface(way.from);
        const OutputChannelData source = numbered(way.from * 100);
        const OutputChannelData target = numbered(way.to * 100 + 50);
        outputChannels[way.from - FirstOutputChannel] = source;
        outputChannels[way.to] = target;
        s->boxes.texts.clear();

        QAction *action = copyAction(way.to);
        QVERIFY(action);
        QVERIFY(action->isEnabled());
        action->trigger();
        QVERIFY(!s->window->isEnabled());   // locked until the device confirms
        QCOMPARE(copyTargetChannel, way.to);

        // Once, however often a busy machine let the link send the frame again.
        QTRY_VERIFY_WITH_TIMEOUT(!s->boxes.texts.isEmpty(), LinkTimeoutMs);
        QCOMPARE(s->boxes.texts, QStringList{"完成!"});
        QVERIFY(s->window->isEnabled());
        QVERIFY(s->mixer.frames().contains(QByteArray::fromHex(way.frame)));
        // The target takes every field but its own mute, PFL, field 2 and fader.
        for (int f = 0; f < F::FieldCount; ++f) {
            const bool kept = f == F::mute || f == F::pfl || f == 2 || f == F::fader;
            QCOMPARE(outputChannels[way.to][f], kept ? target[f] : source[f]);
        }
        const OutputChannelData &from = outputChannels[way.from - FirstOutputChannel];
        QVERIFY(memcmp(&from, &source, sizeof source) == 0);
    }
}

void TestOutputCopy::unconfirmedCopyEndsWithTheTimeOut()
{
    connectDevice();
    s->window->enterInterface(12);
    const OutputChannelData aux1 = numbered(7);
    outputChannels[0] = aux1;
    s->mixer.setAutoReply(FakeMixer::ReplyNever);

    QAction *action = copyAction(0);
    QVERIFY(action);
    action->trigger();
    QVERIFY(!s->window->isEnabled());
    const QByteArray copy = QByteArray::fromHex("c5 67 35 31 31 30 04 41 0c 0b 58");
    QTRY_VERIFY(s->mixer.frames().contains(copy));

    // The link gives up after about 6.4 s; the window warns and unlocks.
    QTRY_COMPARE_WITH_TIMEOUT(s->boxes.texts, QStringList{"通信超时，请检查相应的接口!"},
                              3 * LinkTimeoutMs);
    QVERIFY(s->window->isEnabled());
    QVERIFY(memcmp(&outputChannels[0], &aux1, sizeof aux1) == 0);
    QTRY_VERIFY(!s->mixer.isConnected());   // the window closed the link
}

QTEST_MAIN(TestOutputCopy)
#include "tst_outputcopy.moc"
