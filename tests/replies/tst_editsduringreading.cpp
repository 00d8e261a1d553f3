// The user and the mixer acting at once, against the real window and the
// fake mixer over 127.0.0.1: the fake keeps the frames it gets, as the mixer
// does. An edit made at any moment of a reading (a re-read the mixer asked
// for, a recall of the user's, a Connect) ends with the page, the model and
// the mixer holding the user's value. The moments are the link's polls,
// stepped one at a time by the test, and the instants right after the
// window asked for a dump; the first and last of them are the healthy
// neighbours: an edit before the reading asked for anything, and one after
// the load. A Disconnect during a reading ends it: nothing follows the bye.

#include <QAbstractButton>
#include <QSignalSpy>
#include <QSlider>
#include <QtTest>

#include "devicesession.h"
#include "drivenclock.h"
#include "inputview.h"
#include "mixermodel.h"
#include "presetimage.h"
#include "replyfixture.h"

#include <memory>

namespace {

enum class Reading { Reread, Recall, Connect };
enum class Edit { Fader, Mute, Eq };

constexpr int FirstPollMoment = 0;
constexpr int LastPollMoment = 7;     // a reading with an edit in it is over by then
constexpr int RequestMoments = 2;     // right after the window's first and second dump request
constexpr int EditedFader = 37;
constexpr int EditedEqGain = 180;     // +6 dB

QByteArray systemFrame(int command, int argument)
{
    return makeFrame(ParamType::SystemCommand, command, argument);
}


// The model field an edit sets (input 0's).
int editedField(Edit edit)
{
    switch (edit) {
    case Edit::Fader: return InputChannelData::fader;
    case Edit::Mute: return InputChannelData::mute;
    case Edit::Eq: return InputChannelData::eqGain1;
    }
    return -1;
}

} // namespace

Q_DECLARE_METATYPE(Reading)
Q_DECLARE_METATYPE(Edit)

class TestEditsDuringReading : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void editDuringAReread_data();
    void editDuringAReread();
    void editDuringARecallOrAConnect_data();
    void editDuringARecallOrAConnect();
    void disconnectDuringAReading_data();
    void disconnectDuringAReading();

private:
    qint32 &field(Edit edit) const { return inputChannels[0][editedField(edit)]; }
    // What the mixer holds of the field.
    int mixerValue(Edit edit) const
    {
        return quint8(s->mixer.dump().at(deviceDumpOffsets(&field(edit)).first()));
    }
    // The slider that shows the field, or none (the mute is a button).
    QSlider *slider(Edit edit) const;
    // The user's edit, from the page; true when the window took it.
    bool makeEdit(Edit edit);
    void startReading(Reading reading);
    // The rows of a sweep: every moment of the reading, for each edit.
    struct Sweep
    {
        const char *name;
        Reading reading;
        Edit edit;
    };
    static void addSweeps(std::initializer_list<Sweep> sweeps);
    // One row: the reading, the edit at its moment, and what it ends in.
    void editAtAMoment();
    // Waits until the window has asked for the dump `count` times in all.
    bool waitForDumpRequests(int count) const
    {
        return clock->waitWithinPolls([&] { return dumpRequestsWritten(*writes) >= count; },
                                      DeviceSession::LinkTimeoutPolls);
    }

    std::unique_ptr<DrivenClock> clock;
    std::unique_ptr<DeviceSession> s;
    std::unique_ptr<QSignalSpy> writes;   // what the window sent to the link
};

void TestEditsDuringReading::init()
{
    clock = std::make_unique<DrivenClock>();
    s = std::make_unique<DeviceSession>();
    QVERIFY(s->isValid());
    writes = std::make_unique<QSignalSpy>(s->window.get(), &MainWindow::CommunicationWrite);
    s->mixer.setDump(mixerStateWithFader(150));
    // A running mixer's level reports: they unlock the window after a dump
    // read in one piece, as the user waits for.
    s->mixer.setLevelFlood(20);
}

void TestEditsDuringReading::cleanup()
{
    writes.reset();
    s.reset();
    clock.reset();
}

QSlider *TestEditsDuringReading::slider(Edit edit) const
{
    switch (edit) {
    case Edit::Fader:
        return s->window->findChild<SelectView *>()->findChild<QSlider *>("horizontalSlider_CH1");
    case Edit::Eq:
        return s->window->findChild<InputView *>()->findChild<QSlider *>("horizontalSlider_DB2");
    case Edit::Mute:
        break;
    }
    return nullptr;
}

bool TestEditsDuringReading::makeEdit(Edit edit)
{
    if (!s->window->isEnabled())
        return false;
    switch (edit) {
    case Edit::Fader:
        slider(edit)->setValue(EditedFader);
        break;
    case Edit::Eq:
        slider(edit)->setValue(EditedEqGain);
        break;
    case Edit::Mute:
        s->find<QAbstractButton>("toolButton_mute_CH1")->click();
        break;
    }
    return true;
}

void TestEditsDuringReading::startReading(Reading reading)
{
    switch (reading) {
    case Reading::Reread:
        s->mixer.sendReply(QByteArrayLiteral("\x7F"));
        break;
    case Reading::Recall:
        s->trigger("action_L3");
        break;
    case Reading::Connect:
        s->trigger("action_C");
        break;
    }
}

void TestEditsDuringReading::addSweeps(std::initializer_list<Sweep> sweeps)
{
    QTest::addColumn<Reading>("reading");
    QTest::addColumn<Edit>("edit");
    // Polls let through after the reading was asked for, before the edit;
    // negative: right after the window's first or second dump request.
    QTest::addColumn<int>("moment");
    for (const Sweep &sweep : sweeps) {
        for (int request = 1; request <= RequestMoments; ++request)
            QTest::addRow("%s, right after dump request %d", sweep.name, request)
                << sweep.reading << sweep.edit << -request;
        for (int polls = FirstPollMoment; polls <= LastPollMoment; ++polls)
            QTest::addRow("%s, after %d polls", sweep.name, polls) << sweep.reading << sweep.edit << polls;
    }
}

void TestEditsDuringReading::editDuringAReread_data()
{
    addSweeps({{"fader", Reading::Reread, Edit::Fader},
               {"mute", Reading::Reread, Edit::Mute},
               {"EQ gain", Reading::Reread, Edit::Eq}});
}

void TestEditsDuringReading::editDuringAReread()
{
    editAtAMoment();
}

void TestEditsDuringReading::editDuringARecallOrAConnect_data()
{
    addSweeps({{"recall, fader", Reading::Recall, Edit::Fader}, {"Connect, mute", Reading::Connect, Edit::Mute}});
}

void TestEditsDuringReading::editDuringARecallOrAConnect()
{
    editAtAMoment();
}

void TestEditsDuringReading::editAtAMoment()
{
    QFETCH(Reading, reading);
    QFETCH(Edit, edit);
    QFETCH(int, moment);
    if (reading != Reading::Connect) {
        QVERIFY(s->connectDevice());
        QTRY_VERIFY(s->window->isEnabled());
    }
    if (edit == Edit::Eq)
        s->window->enterInterface(0);
    const int edited = edit == Edit::Fader ? EditedFader
                     : edit == Edit::Eq    ? EditedEqGain
                                           : (field(edit) == SwitchOn ? 0 : SwitchOn);
    const int asked = dumpRequestsWritten(*writes);
    bool done = false;
    if (moment < 0) {
        // The edit comes as the window has just asked for a dump, before
        // the link has sent the request.
        QObject context;
        connect(s->window.get(), &MainWindow::CommunicationWrite, &context, [&](const QByteArray &, const QByteArray &) {
            if (!done && dumpRequestsWritten(*writes) == asked - moment)
                QTimer::singleShot(0, &context, [&] { done = makeEdit(edit); });
        });
        startReading(reading);
        QVERIFY(waitForDumpRequests(asked - moment));
        QTRY_VERIFY(done);
    } else {
        if (reading == Reading::Connect)
            clock->hold(0);   // from the first poll of the link, once it is open
        startReading(reading);
        QVERIFY(clock->hold());
        for (int poll = 0; poll < moment; ++poll)
            QVERIFY(clock->letOnePollThrough());
        // A window locked by a dump read in one piece is the user's again
        // at the next level report.
        while (!(done = makeEdit(edit)))
            QVERIFY(clock->letOnePollThrough());
        clock->release();
    }
    QList<int> shown;   // what the page showed of the field since the edit
    QObject recording;
    QSlider *shownBy = slider(edit);
    if (shownBy)
        connect(shownBy, &QSlider::valueChanged, &recording, [&shown](int value) { shown << value; });

    QVERIFY(waitForDumpRequests(asked + 1));   // the reading has begun
    QVERIFY(clock->waitWithinPolls(
        [&] { return readingEnded(*writes) && field(edit) == edited && mixerValue(edit) == edited; },
        DeviceSession::LinkTimeoutPolls));
    QVERIFY(clock->waitForPolls(2));
    QCOMPARE(field(edit), edited);
    QCOMPARE(mixerValue(edit), edited);
    if (shownBy) {
        QCOMPARE(shownBy->value(), field(edit));
        QVERIFY2(shown.count(field(edit)) == shown.size(), "the page went back on the edit");
    }
    const QStringList boxes = reading == Reading::Recall    ? QStringList{"数据更新完成!"}
                            : reading == Reading::Connect ? QStringList{"设备连接完成！"}
                                                          : QStringList();
    QCOMPARE(s->boxes.texts, boxes);
}

void TestEditsDuringReading::disconnectDuringAReading_data()
{
    QTest::addColumn<int>("polls");   // let through after the re-read was asked for; -1: no re-read
    QTest::newRow("no reading") << -1;
    for (int polls = 0; polls <= 4; ++polls)
        QTest::addRow("after %d polls of a re-read", polls) << polls;
}

// The bye is the session's last word: a reading under way when the user
// disconnects asks for nothing more, and the window writes nothing after it.
void TestEditsDuringReading::disconnectDuringAReading()
{
    QFETCH(int, polls);
    QVERIFY(s->connectDevice());
    QTRY_VERIFY(s->window->isEnabled());
    QVERIFY(clock->hold());
    if (polls >= 0)
        startReading(Reading::Reread);
    for (int poll = 0; poll < polls; ++poll)
        QVERIFY(clock->letOnePollThrough());
    const int before = writes->count();
    s->trigger("action_D");
    clock->release();
    QTRY_VERIFY_WITH_TIMEOUT(!s->mixer.isConnected(), DeviceSession::LinkTimeoutMs);
    const QByteArray bye = systemFrame(SystemCommand::Hello, SystemCommand::ByeArg);
    QCOMPARE(framesSent(*writes).mid(before), QList<QByteArray>{bye});
    const QList<QByteArray> received = s->mixer.frames();
    QVERIFY(received.contains(bye));
    for (const QByteArray &frame : received.mid(received.indexOf(bye)))
        QCOMPARE(frame, bye);   // the link may have sent it again
    QCOMPARE(s->window->windowTitle(), QString("Ostrell-Zuvidez V1.6"));
    QVERIFY(s->boxes.texts.isEmpty());
}

QTEST_MAIN(TestEditsDuringReading)
#include "tst_editsduringreading.moc"
