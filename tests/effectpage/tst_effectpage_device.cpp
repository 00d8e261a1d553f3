// The effect-return page in the real main window against the fake mixer over
// 127.0.0.1: every layout of the device's effect reports reloads the page's
// engine controls from exactly the bytes the report wrote, without sending;
// a user effect memory is stored (the device's acknowledgement shows the
// message) and recalled (the report that follows keeps the memory shown).

#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSlider>
#include <QToolButton>
#include <QtTest>

#include "commandframe.h"
#include "eff_view.h"
#include "effectparams.h"
#include "devicesession.h"
#include "handframes.h"
#include "mainview.h"
#include "mixermodel.h"

#include <memory>

namespace {

using P = EffectParamBlock;

constexpr int LinkTimeoutMs = DeviceSession::LinkTimeoutMs;

// What the device reports: every engine byte and both programs differ from
// the all-zero state dump the fake mixer gives.
constexpr int ReverbProgram = 5;   // delay sliders only
constexpr int ModProgram = 3;      // feedback, rate and depth
int reported(int byte)
{
    switch (byte) {
    case P::wahOn: case P::pitchOn: case P::modOn: return 1;
    case P::distOn: return 2;      // any non-zero byte is on
    case P::revOn: return 1;
    case P::wahType: return 1;
    case P::distType: return 3;
    default: return (byte * 5) % 127 + 1;
    }
}

QByteArray bytesOf(int first, int count)
{
    QByteArray b;
    for (int byte = first; byte < first + count; ++byte)
        b.append(char(reported(byte)));
    return b;
}

// The engines as the full report (09/0A 2A 2B) carries them.
QByteArray fullLayout()
{
    return bytesOf(P::wahOn, 5) + bytesOf(P::distOn, 9) + bytesOf(P::pitchOn, 6)
         + bytesOf(P::revOn, 12) + bytesOf(P::modOn, 9) + char(ReverbProgram) + char(ModProgram);
}

// ... and the state report with the foot switch (0C/0D 2A), after its first byte.
QByteArray stateLayout()
{
    return bytesOf(P::wahOn, 5) + bytesOf(P::distOn, 9) + bytesOf(P::pitchOn, 6)
         + bytesOf(P::revOn, 1) + char(ReverbProgram) + bytesOf(P::revLevel, 11)
         + bytesOf(P::modOn, 1) + char(ModProgram) + bytesOf(P::modLevel, 8);
}

enum Report { Full, State, ReverbParams, ModParams };

} // namespace

class TestEffectPageDevice : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void reportsReloadThePage_data();
    void reportsReloadThePage();
    void storeAndRecallAUserMemory();

private:
    void connectDevice();
    template<typename W = QWidget> W *w(const char *name) const
    {
        W *widget = page->findChild<W *>(QLatin1String(name));
        if (!widget)
            qWarning("no %s", name);
        return widget;
    }

    std::unique_ptr<DeviceSession> s;
    MainView *mainView = nullptr;
    EFF_View *page = nullptr;
};

void TestEffectPageDevice::init()
{
    s = std::make_unique<DeviceSession>();
    QVERIFY(s->isValid());
    mainView = s->window->findChild<MainView *>();
    page = s->window->findChild<EFF_View *>();
    QVERIFY(mainView && page);
    connectDevice();
}

void TestEffectPageDevice::cleanup()
{
    s.reset();
}

void TestEffectPageDevice::connectDevice()
{
    QVERIFY(s->connectDevice());
    // Level reports keep the window's watchdog going however long a test
    // takes on a busy machine.
    s->mixer.setLevelFlood(2);
}

void TestEffectPageDevice::reportsReloadThePage_data()
{
    QTest::addColumn<int>("report");
    QTest::addColumn<int>("effectReturn");   // the return the report concerns
    QTest::addColumn<int>("shown");          // the channel the page shows

    QTest::newRow("full, effect 1") << int(Full) << 0 << 9;
    QTest::newRow("state with foot switch, effect 2") << int(State) << 1 << 10;
    QTest::newRow("reverb/delay parameters, effect 1") << int(ReverbParams) << 0 << 9;
    QTest::newRow("modulation parameters, effect 2") << int(ModParams) << 1 << 10;
    QTest::newRow("full, effect 1, effect 2 shown") << int(Full) << 0 << 10;
}

void TestEffectPageDevice::reportsReloadThePage()
{
    QFETCH(int, report);
    QFETCH(int, effectReturn);
    QFETCH(int, shown);

    mainView->showChannel(shown);
    QSignalSpy pageFrames(mainView, &MainView::CommunicationWrite);
    const int sent = s->mixer.frameCount();
    const EffectChannelData &r = effectChannels[effectReturn];
    switch (report) {
    case Full:
        s->mixer.sendFullEffectReport(effectReturn, fullLayout());
        QTRY_COMPARE(int(r[EffectChannelData::modProgram]), ModProgram);
        break;
    case State:
        s->mixer.sendEffectStateReport(effectReturn, 2, stateLayout());
        QTRY_COMPARE(int(r[EffectChannelData::modProgram]), ModProgram);
        break;
    case ReverbParams:
        s->mixer.sendProgramReport(effectReturn, 0xF6, bytesOf(P::revLevel, 11));
        QTRY_COMPARE(int(r.params[P::revLevel]), reported(P::revLevel));
        break;
    case ModParams:
        s->mixer.sendProgramReport(effectReturn, 0xF7, bytesOf(P::modLevel, 8));
        QTRY_COMPARE(int(r.params[P::modLevel]), reported(P::modLevel));
        break;
    }
    QCoreApplication::processEvents();

    // What the report wrote, byte for byte; the rest is the state dump's zeros.
    const bool ownReturn = shown == FirstEffectChannel + effectReturn;
    const auto covered = [&](int byte) {
        if (!ownReturn)
            return false;
        if (report == ReverbParams)
            return byte >= P::revLevel && byte <= P::delFeedback;
        if (report == ModParams)
            return byte >= P::modLevel && byte <= P::modTremShape;
        return true;
    };
    for (const EffectParam &p : effectParams)
        QCOMPARE(w<QSlider>(p.slider)->value(), covered(p.byte) ? reported(p.byte) : 0);
    const bool engines = ownReturn && (report == Full || report == State);
    for (const char *sw : {"toolButton_WahWah_SW", "toolButton_Distortion_SW",
                           "toolButton_Pitch_SW", "toolButton_Reverb_SW", "toolButton_Mode_SW"})
        QCOMPARE(w<QToolButton>(sw)->text(), QString(engines ? "开" : "关"));
    QCOMPARE(w<QRadioButton>("radioButton_Tubel2")->isChecked(), engines);
    QCOMPARE(w<QRadioButton>("radioButton_BPF")->isChecked(), engines);
    QCOMPARE(w<QComboBox>("comboBox_Reverb")->currentIndex(), engines ? ReverbProgram : 0);
    QCOMPARE(w<QComboBox>("comboBox_Mode")->currentIndex(), engines ? ModProgram : 0);
    QCOMPARE(w<QSlider>("horizontalSlider_Reverb_LevelRev")->isEnabledTo(page), !engines);
    QCOMPARE(w<QSlider>("horizontalSlider_Mod_Feedback")->isEnabledTo(page), true);
    QCOMPARE(w<QSlider>("horizontalSlider_Mod_Level")->isEnabledTo(page), !engines);

    QCOMPARE(pageFrames.count(), 0);
    QVERIFY(s->sendMarker());
    QCOMPARE(s->mixer.newFrames(sent), QList<QByteArray>{DeviceSession::markerFrame()});
    QVERIFY(s->boxes.texts.isEmpty());
}

void TestEffectPageDevice::storeAndRecallAUserMemory()
{
    mainView->showChannel(10);
    auto *memories = w<QComboBox>("comboBox_UserMode");
    QCOMPARE(memories->currentIndex(), -1);

    // Store the effect 2 settings into memory 5.
    int sent = s->mixer.frameCount();
    w<QToolButton>("toolButton_Save")->menu()->actions().at(4)->trigger();
    QTRY_COMPARE(s->mixer.newFrames(sent), QList<QByteArray>{handParamFrame(0x0A, 0x2B, 5)});
    // Once, however often a busy machine let the link send the frame again.
    QTRY_VERIFY_WITH_TIMEOUT(!s->boxes.texts.isEmpty(), LinkTimeoutMs);
    QCOMPARE(s->boxes.texts, QStringList{"完成!"});
    QCOMPARE(memories->currentIndex(), -1);
    QCOMPARE(int(effectChannels[1].params[P::userPreset]), 0);

    // Recall memory 20 into effect 1: the plain acknowledgement changes
    // nothing, the report of the recalled settings reloads the page.
    s->boxes.texts.clear();
    mainView->showChannel(9);
    sent = s->mixer.frameCount();
    memories->setCurrentIndex(19);
    const QList<QByteArray> recall{handParamFrame(0x09, 0x2A, 20)};
    QTRY_COMPARE(s->mixer.newFrames(sent), recall);
    QCOMPARE(int(effectChannels[0].params[P::userPreset]), 20);
    s->mixer.sendFullEffectReport(0, fullLayout());
    QTRY_COMPARE(w<QSlider>("horizontalSlider_Reverb_LevelRev")->value(), reported(P::revLevel));
    QCOMPARE(memories->currentIndex(), 19);
    QCOMPARE(int(effectChannels[0].params[P::userPreset]), 20);
    QVERIFY(s->sendMarker());
    QCOMPARE(s->mixer.newFrames(sent), recall + QList<QByteArray>{DeviceSession::markerFrame()});
    QVERIFY(s->boxes.texts.isEmpty());
}

QTEST_MAIN(TestEffectPageDevice)
#include "tst_effectpage_device.moc"
