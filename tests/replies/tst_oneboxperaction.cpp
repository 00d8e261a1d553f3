// One click, one box, against the real window and the fake mixer over
// 127.0.0.1: answers so late that the link sent the frame again and the
// mixer answered every copy, a memory recall among them; a store clicked
// while the link was closed, or replaced in the link's queue by the same
// store, awaits nothing; and nothing awaited in one session, nor sent as it
// ended, opens a box in the next.

#include <QMenu>
#include <QSignalSpy>
#include <QToolButton>
#include <QtTest>

#include "devicesession.h"
#include "drivenclock.h"
#include "eff_view.h"
#include "inputview.h"
#include "replyfixture.h"

#include <memory>

namespace {

QByteArray hex(const char *text) { return QByteArray::fromHex(text); }

const QByteArray StoreAnswer = hex("658233");

QByteArray storeFrame(int memory)
{
    return makeFrame(ParamType::SystemCommand, SystemCommand::StoreMemory, memory);
}

} // namespace

class TestOneBoxPerAction : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void lateAnswerOpensOneBox_data();
    void lateAnswerOpensOneBox();
    void storeClickedWhileClosedAwaitsNothing();
    void storeReplacedInTheQueueAwaitsNothing();
    void sessionEndForgetsAwaitedAnswers_data();
    void sessionEndForgetsAwaitedAnswers();
    void storeSentAsTheSessionEndsAwaitsNothing();

private:
    bool sessionUp() const
    {
        return s->window->windowTitle() == QLatin1String("Ostrell-Zuvidez V1.6 (Connect)");
    }
    // Waits until every late answer the mixer owes has been sent, read and
    // acted on.
    bool lateAnswersActedOn() const
    {
        return QTest::qWaitFor([this] { return s->mixer.lateAnswersDue() == 0; },
                               DeviceSession::LinkTimeoutMs)
               && clock->waitForPolls(3);
    }

    std::unique_ptr<DrivenClock> clock;
    std::unique_ptr<DeviceSession> s;
};

void TestOneBoxPerAction::init()
{
    clock = std::make_unique<DrivenClock>();
    s = std::make_unique<DeviceSession>();
    QVERIFY(s->isValid());
}

void TestOneBoxPerAction::cleanup()
{
    s.reset();
    clock.reset();
}

void TestOneBoxPerAction::lateAnswerOpensOneBox_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<int>("delayMs");
    QTest::addColumn<QString>("box");
    QTest::newRow("memory store answered after 700 ms")
        << "store memory 2" << StoreAnswer << 700 << "数据保存完成!";
    QTest::newRow("memory store answered after 1500 ms")
        << "store memory 2" << StoreAnswer << 1500 << "数据保存完成!";
    QTest::newRow("copy answered after 1500 ms")
        << "copy input 3 to input 6" << hex("658241") << 1500 << "完成!";
    QTest::newRow("effect store answered after 1500 ms")
        << "store effect 2 in memory 5" << hex("65820a2b") << 1500 << "完成!";
    QTest::newRow("memory recall answered after 1500 ms")
        << "recall memory 3" << hex("658234") << 1500 << "数据更新完成!";
}

// The link sends the frame again while the answer is late, the mixer
// answers every copy, and only the first answer ends the action; a recall's
// later answers have the state read again quietly.
void TestOneBoxPerAction::lateAnswerOpensOneBox()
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
    } else if (action == "recall memory 3") {
        s->trigger("action_L3");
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
    QVERIFY(lateAnswersActedOn());
    QCOMPARE(s->boxes.texts, QStringList{box});
    if (delayMs > 1000) {
        const QList<QByteArray> frames = s->mixer.frames().mid(connected);
        QVERIFY(frames.size() >= 2);
        QVERIFY(frames.at(0) == frames.at(1));   // the link did send it again
    }
    QVERIFY(sessionUp());
}

// A store chosen while the link is closed never goes out: a later store
// answered late opens one box.
void TestOneBoxPerAction::storeClickedWhileClosedAwaitsNothing()
{
    s->trigger("action_S2");
    QVERIFY(s->connectDevice());
    s->mixer.setLevelFlood(2);
    s->mixer.answerLate(StoreAnswer, 1500);
    s->trigger("action_S5");
    QTRY_VERIFY_WITH_TIMEOUT(!s->boxes.texts.isEmpty(), DeviceSession::LinkTimeoutMs);
    QVERIFY(lateAnswersActedOn());
    QCOMPARE(s->boxes.texts, QStringList{"数据保存完成!"});
    QVERIFY(!s->mixer.frames().contains(storeFrame(2)));
}

// Store 1 is in flight, late; store 2 clicked twice meanwhile is one frame
// in the link's queue: two frames go out, two boxes, and a stray answer
// after them opens none.
void TestOneBoxPerAction::storeReplacedInTheQueueAwaitsNothing()
{
    QVERIFY(s->connectDevice());
    s->mixer.setLevelFlood(2);
    s->mixer.answerLate(StoreAnswer, 700);
    s->trigger("action_S1");
    s->trigger("action_S2");
    s->trigger("action_S2");
    QVERIFY(QTest::qWaitFor([this] { return s->boxes.texts.size() >= 2; }, DeviceSession::LinkTimeoutMs));
    QVERIFY(lateAnswersActedOn());
    QVERIFY(s->mixer.frames().contains(storeFrame(2)));
    s->mixer.answerLate(StoreAnswer, 0);
    s->mixer.sendReply(StoreAnswer.mid(2));
    QVERIFY(s->sendMarker());
    QVERIFY(clock->waitForPolls(3));
    QCOMPARE(s->boxes.texts, QStringList({"数据保存完成!", "数据保存完成!"}));
}

// A store or recall whose answer has not come when the mixer ends the
// session awaits nothing in the next session: a stray answer there opens no
// box (a recall's has the state read again, quietly), while an action of
// its own does.
void TestOneBoxPerAction::sessionEndForgetsAwaitedAnswers_data()
{
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QString>("firstAction");
    QTest::addColumn<QString>("nextAction");
    QTest::addColumn<QString>("box");
    QTest::newRow("memory store") << StoreAnswer << "action_S2" << "action_S3" << "数据保存完成!";
    QTest::newRow("memory recall") << hex("658234") << "action_L2" << "action_L3" << "数据更新完成!";
}

void TestOneBoxPerAction::sessionEndForgetsAwaitedAnswers()
{
    QFETCH(QByteArray, answer);
    QFETCH(QString, firstAction);
    QFETCH(QString, nextAction);
    QFETCH(QString, box);
    QVERIFY(s->connectDevice());
    s->mixer.answerLate(answer, 600000);
    const int connected = s->mixer.frameCount();
    s->trigger(qPrintable(firstAction));
    QVERIFY(s->mixer.waitForFrames(connected + 1));
    QVERIFY(clock->waitForPolls(2));   // what the link said of the frame has reached the window
    s->mixer.sendBye();
    QTRY_VERIFY_WITH_TIMEOUT(!s->mixer.isConnected(), DeviceSession::LinkTimeoutMs);

    s->mixer.answerLate(answer, 0);
    s->mixer.clearFrames();   // the next session's are told apart by its synchronisation
    QVERIFY(s->connectDevice());
    const QByteArray syncDone = makeFrame(ParamType::SystemCommand, SystemCommand::SyncDone,
                                          SystemCommand::SyncArg);
    const int synced = s->mixer.frames().count(syncDone);
    s->mixer.sendReply(answer.mid(2));
    QVERIFY(s->sendMarker());
    if (answer != StoreAnswer)   // the state read again has been loaded
        QVERIFY(QTest::qWaitFor([&] { return s->mixer.frames().count(syncDone) > synced; },
                                DeviceSession::LinkTimeoutMs));
    QVERIFY(clock->waitForPolls(3));
    QVERIFY(s->boxes.texts.isEmpty());

    s->trigger(qPrintable(nextAction));
    QTRY_COMPARE_WITH_TIMEOUT(s->boxes.texts, QStringList{box}, DeviceSession::LinkTimeoutMs);
}

// A store that goes out while the window ends the session (its time-out)
// belongs to that session: what the link says of it after the end awaits
// nothing in the next one.
void TestOneBoxPerAction::storeSentAsTheSessionEndsAwaitsNothing()
{
    QVERIFY(s->connectDevice());
    QVERIFY(clock->hold());   // the link waits in a poll
    const int connected = s->mixer.frameCount();
    s->trigger("action_S2");
    s->window->CommunicationDetection();
    clock->release();         // it sends the store, then closes
    QVERIFY(s->mixer.waitForFrames(connected + 1));
    QCOMPARE(s->mixer.frames().at(connected), storeFrame(2));
    QTRY_VERIFY_WITH_TIMEOUT(!s->mixer.isConnected(), DeviceSession::LinkTimeoutMs);
    QCOMPARE(s->boxes.texts, QStringList{"通信超时，请检查相应的接口!"});

    s->mixer.clearFrames();
    QVERIFY(s->connectDevice());
    s->mixer.sendReply(StoreAnswer.mid(2));
    QVERIFY(s->sendMarker());
    QVERIFY(clock->waitForPolls(3));
    QVERIFY(s->boxes.texts.isEmpty());
}

QTEST_MAIN(TestOneBoxPerAction)
#include "tst_oneboxperaction.moc"
