// The mono, stereo and digital input pages on the real parameter page: every
// control's field and frame, the EQ editors with the graph, the compressor,
// delay and 48V rules, the copy menu, the texts in both languages, and the
// guarded cases (no channel yet, unbounded record values).

#include "chartview.h"
#include "commandframe.h"
#include "ddoublespinbox.h"
#include "digitalview.h"
#include "inputview.h"
#include "modalanswerer.h"
#include "pageharness.h"
#include "stereoview.h"
#include "translation.h"
#include "valuetext.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QSignalSpy>
#include <QSlider>
#include <QStackedLayout>
#include <QTest>
#include <QToolButton>

#include <memory>

using F = InputChannelData;

namespace {

// Gives the class name of the page that shows ch, which the harness uses to find it. The order of
// the tests matters: mono channels end before FirstStereoChannel, stereo ones before
// DigitalChannel, and whatever is left counts as digital.
const char *pageOf(int ch)
{
    return ch < FirstStereoChannel ? "InputView" : ch < DigitalChannel ? "StereoView" : "DigitalView";
}

} // namespace

class TestInputPages : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void controlWritesFieldAndSends_data();
    void controlWritesFieldAndSends();
    void stereoAndDigitalHaveNoGainDelayOr48V();
    void setChannelShowsRecordAndSendsNothing_data();
    void setChannelShowsRecordAndSendsNothing();

    void graphDragShowsOnEditors();
    void dragKeepsUnchangedGainAndQ();
    void editorsMoveTheGraph();
    void cutSlidersFollowTheGraph();
    void returnSendsOnce_data();
    void returnSendsOnce();
    void qArrowStepsKeepFocus();
    void openEditDroppedOnChannelChange();
    void focusSelectsHandle();
    void eqResetReloadsEditors();

    void attackPullsReleaseDown();
    void releaseAboveAttackIsRefused();
    void delayActsOnlyWithFocus();
    void phantomPowerAsksFirst_data();
    void phantomPowerAsksFirst();
    void phantomAnswerKeepsWhatWasAsked();

    void copyActionsFollowChannel();
    void copyLocksThenSends();
    void copyMenuRebuiltOnLanguageChange();

    void texts_data();
    void texts();
    void switchCaptionsFollowLanguageWithoutGraph();
    void shelfButtonsStayHidden();

    void nothingActsWithoutChannel();
    void recordValuesAreBounded();
    void comboIndexMinusOneIsIgnored();

private:
    QWidget *show(int ch);
    template<typename W> W *widget(int ch, const char *name) const
    {
        return h->widget<W>(h->page(pageOf(ch)), name);
    }

    std::unique_ptr<PageHarness> h;
};

void TestInputPages::init()
{
    // A new harness for each data row. Later tests count on start values such as gain 120 and pan
    // 100 although earlier ones change them. The harness comes before the loop, so that start
    // values it may set cannot replace the compressor values below.
    h = std::make_unique<PageHarness>();
    // Known compressor values on every input: threshold 50, ratio 10,
    // attack 60, release 30.
    for (InputChannelData &r : inputChannels) {
        // These four values appear in this order in each compressor frame the tests expect, as the
        // bytes 32 0a 3c 1e. Release 30 lies below attack 60, so the rule that ties the two does
        // not act at the start.
        r[F::compThreshold] = 50;
        r[F::compRatio] = 10;
        r[F::compAttack] = 60;
        r[F::compRelease] = 30;
    }
}

void TestInputPages::cleanup()
{
    // Destroys the views here and not at the next init, so that no page or connection of this test
    // is alive between two tests.
    h.reset();
}

// Shows ch and throws away the frames sent up to then, so that a test counts just those its own
// action causes. A test about the frames of the change itself has to call showChannel directly.
QWidget *TestInputPages::show(int ch)
{
    h->view.showChannel(ch);
    h->takeFrames();
    return h->page(pageOf(ch));
}

// ---------------------------------------------------------------- controls

void TestInputPages::controlWritesFieldAndSends_data()
{
    QTest::addColumn<int>("ch");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("action");   // slider, click, combo, edit, spin
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("field");
    QTest::addColumn<int>("stored");
    QTest::addColumn<QStringList>("frames");   // bytes after the header

    // The expected bytes start with the number of bytes that follow, then come the channel, the
    // parameter code, the value and a sum. The sum is the low byte of everything between the
    // length and itself: for pan 50 on channel 3, 03 + 0d + 32 gives 42.
    auto row = [](const char *name, int ch, const char *control, const char *action,
                  const char *value, int field, int stored, QStringList frames) {
        QTest::newRow(name) << ch << control << action << value << field << stored << frames;
    };
    row("mono pan", 3, "horizontalSlider_Pan", "slider", "50", F::pan, 50, {"04 03 0d 32 42"});
    row("mono gain", 3, "horizontalSlider_Gain", "slider", "48", F::inputGain, 48, {"04 03 2c 30 5f"});
    // The sum overflows here: 3 + 14 + 250 is 267, of which the low byte 0b is sent.
    row("mono fx1 send", 3, "horizontalSlider_EFF1_VOL_SEND", "slider", "250", F::fx1Send, 250,
        {"04 03 0e fa 0b"});
    row("mono fx2 send", 3, "horizontalSlider_EFF2_VOL_SEND", "slider", "100", F::fx2Send, 100,
        {"04 03 0f 64 76"});
    row("mono aux1 send", 3, "horizontalSlider_AUX1_VOL_SEND", "slider", "190", F::auxSend0, 190,
        {"04 03 12 be d3"});
    row("mono aux5/6 send", 3, "horizontalSlider_AUX4_VOL_SEND", "slider", "5", F::auxSend3, 5,
        {"04 03 15 05 1d"});
    row("mono to L", 3, "toolButton_to_L", "click", "", F::assignL, 127, {"04 03 10 7f 92"});
    row("mono to R", 3, "toolButton_to_R", "click", "", F::assignR, 127, {"04 03 11 7f 93"});
    // Switches come in two kinds. The assign and pre/post switches store and send 127 when on,
    // while the EQ bypass and the compressor switch use 1.
    row("mono eq switch", 3, "toolButton_eq_sw", "click", "", F::eqBypass, 1, {"04 03 08 01 0c"});
    row("mono comp switch", 3, "toolButton_comp_sw", "click", "", F::compOn, 1, {"04 03 0a 01 0e"});
    row("mono aux2 post", 3, "toolButton_auxiliary_Fader2", "click", "", F::auxPrePost1, 127,
        {"04 03 17 7f 99"});
    // The compressor has one code for its four values, so moving one slider sends threshold,
    // ratio, attack and release together. Just the first value differs from the start values here,
    // 28 hex for 40.
    row("mono threshold", 3, "horizontalSlider_Limiter", "slider", "40", F::compThreshold, 40,
        {"07 03 0b 28 0a 3c 1e 9a"});
    row("mono ratio", 3, "horizontalSlider_ratio", "slider", "77", F::compRatio, 77,
        {"07 03 0b 32 4d 3c 1e e7"});
    row("mono hpf type", 3, "comboBox_L", "combo", "3", F::hpfType, 3, {"04 03 06 03 0c"});
    row("mono lpf type", 3, "comboBox_H", "combo", "5", F::lpfType, 5, {"04 03 07 05 0f"});
    // A band goes out whole as well: band number from 0, Q in two bytes, gain in one and frequency
    // index in two, high byte first. Here that is band 1, Q 3, gain 180 (b4) and index 550 (02
    // 26).
    row("mono band 2 slider", 3, "horizontalSlider_DB2", "slider", "180", F::eqGain1, 180,
        {"09 03 09 01 00 03 b4 02 26 ec"});
    // A typed gain that moves the slider goes out from the slider's slot too.
    row("typed 2.3 dB is 2.3 dB", 3, "lineEdit_EQ_DB1", "edit", "2.3", F::eqGain0, 143,
        {"09 03 09 00 00 03 8f 00 32 d0", "09 03 09 00 00 03 8f 00 32 d0"});
    // Gain 0 dB is stored as 120, where the slider already stands. It does not move and its slot
    // stays silent, so the editor's own frame is the only one.
    row("typed gain where it was", 3, "lineEdit_EQ_DB3", "edit", "0", F::eqGain2, 120,
        {"09 03 09 02 00 03 78 04 1a a7"});
    // Typed gains are bounded before they are stored: 20 dB becomes 12 dB, which is 120 + 10 * 12
    // = 240. The row below does the same at the other end, where -12.5 dB becomes 0.
    row("typed gain above 12 dB", 3, "lineEdit_EQ_DB1", "edit", "20", F::eqGain0, 240,
        {"09 03 09 00 00 03 f0 00 32 31", "09 03 09 00 00 03 f0 00 32 31"});
    row("typed gain below -12 dB", 3, "lineEdit_EQ_DB1", "edit", "-12.5", F::eqGain0, 0,
        {"09 03 09 00 00 03 00 00 32 41", "09 03 09 00 00 03 00 00 32 41"});
    // Frequencies are stored as an index into a list of steps, not in Hz. Index 472 stands for
    // 1001 Hz, so a typed 1002 lands on a neighbouring step.
    row("typed 1002 Hz", 3, "lineEdit_EQ_Freq1", "edit", "1002", F::eqFreq0, 472,
        {"09 03 09 00 00 03 78 01 d8 60"});
    // Frequencies outside the list go to its ends: 5 Hz gives index 0, and 30000 Hz in the next
    // row gives 2855, the step for 20000 Hz.
    row("typed 5 Hz", 3, "lineEdit_EQ_Freq1", "edit", "5", F::eqFreq0, 0,
        {"09 03 09 00 00 03 78 00 00 87"});
    row("typed 30000 Hz", 3, "lineEdit_EQ_Freq1", "edit", "30000", F::eqFreq0, 2855,
        {"09 03 09 00 00 03 78 0b 27 b9"});
    row("Q 2.5", 3, "doubleSpinBox_Q4", "spin", "2.5", F::eqQ3, 25,
        {"09 03 09 03 00 19 78 06 0e b4"});
    // A cut slider holds a position on the graph's scale and not a frequency index, so the middle
    // of its range, 500, becomes index 349 (01 5d). The index takes two bytes, which makes the
    // length 5.
    row("low-pass at 500", 3, "horizontalSlider_HCut", "slider", "500", F::lpfFreq, 349,
        {"05 03 05 01 5d 66"});
    row("high-pass at 0", 3, "horizontalSlider_LCut", "slider", "0", F::hpfFreq, 0,
        {"05 03 04 00 00 07"});
    // The stereo and digital pages send the same codes as the mono page; the channel byte, 07 or
    // 08, and with it the sum are what differ.
    row("stereo pan", 7, "horizontalSlider_Pan", "slider", "0", F::pan, 0, {"04 07 0d 00 14"});
    row("stereo gain", 7, "horizontalSlider_Gain", "slider", "63", F::inputGain, 63,
        {"04 07 2c 3f 72"});
    row("stereo aux3/4 send", 7, "horizontalSlider_AUX3_VOL_SEND", "slider", "250", F::auxSend2,
        250, {"04 07 14 fa 15"});
    row("stereo comp switch", 7, "toolButton_comp_sw", "click", "", F::compOn, 1, {"04 07 0a 01 12"});
    row("stereo ratio", 7, "horizontalSlider_ratio", "slider", "0", F::compRatio, 0,
        {"07 07 0b 32 00 3c 1e 9e"});
    row("stereo band 4 slider", 7, "horizontalSlider_DB4", "slider", "0", F::eqGain3, 0,
        {"09 07 09 03 00 03 00 06 0e 2a"});
    row("digital pan", 8, "horizontalSlider_Pan", "slider", "200", F::pan, 200, {"04 08 0d c8 dd"});
    row("digital aux5/6 post", 8, "toolButton_auxiliary_Fader4", "click", "", F::auxPrePost3, 127,
        {"04 08 19 7f a0"});
    row("digital to R", 8, "toolButton_to_R", "click", "", F::assignR, 127, {"04 08 11 7f 98"});
    row("digital fx2 send", 8, "horizontalSlider_EFF2_VOL_SEND", "slider", "250", F::fx2Send, 250,
        {"04 08 0f fa 11"});
    // An attack of 100 stays above the release of 30, so the release is not pulled along and a
    // single frame goes out. With an attack below 30 there would be two.
    row("digital attack", 8, "horizontalSlider_Start_time", "slider", "100", F::compAttack, 100,
        {"07 08 0b 32 0a 64 1e d1"});
    row("digital typed 4000 Hz", 8, "lineEdit_EQ_Freq3", "edit", "4000", F::eqFreq2, 1255,
        {"09 08 09 02 00 03 78 04 e7 79"});
}

void TestInputPages::controlWritesFieldAndSends()
{
    QFETCH(int, ch);
    QFETCH(QString, control);
    QFETCH(QString, action);
    QFETCH(QString, value);
    QFETCH(int, field);
    QFETCH(int, stored);
    QFETCH(QStringList, frames);

    QWidget *page = show(ch);
    QWidget *w = h->widget<QWidget>(page, control.toLatin1().constData());
    QVERIFY(w);
    if (action == "slider") {
        // The toolkit reports a slider's value only when it changes, so each slider row needs a
        // value other than the one the page shows at the start.
        qobject_cast<QAbstractSlider *>(w)->setValue(value.toInt());
    } else if (action == "click") {
        qobject_cast<QAbstractButton *>(w)->click();
    } else if (action == "combo") {
        qobject_cast<QComboBox *>(w)->setCurrentIndex(value.toInt());
    } else if (action == "edit") {
        qobject_cast<QLineEdit *>(w)->setText(value);
        // setText alone does not finish an edit. The signal is raised by hand, so the page's slot
        // runs without a real focus or Return key; the spin box below needs the same.
        QVERIFY(QMetaObject::invokeMethod(w, "editingFinished"));
    } else {
        qobject_cast<QDoubleSpinBox *>(w)->setValue(value.toDouble());
        QVERIFY(QMetaObject::invokeMethod(w, "editingFinished"));
    }

    QCOMPARE(inputChannels[ch][field], stored);
    const QList<SentFrame> sent = h->takeFrames();
    QCOMPARE(sent.size(), frames.size());
    for (int i = 0; i < frames.size(); ++i) {
        const QByteArray frame = frameOf(frames[i].toLatin1().constData());
        QCOMPARE(sent[i].second.toHex(' '), frame.toHex(' '));
        // The first half of the pair is the two bytes 65 82 followed by bytes 7 and 8 of the
        // frame. With a header of six bytes and the length at byte 6, those two are the channel
        // and the parameter code.
        QCOMPARE(sent[i].first, QByteArray("\x65\x82", 2) + frame.mid(7, 2));
    }
}

void TestInputPages::stereoAndDigitalHaveNoGainDelayOr48V()
{
    for (int ch : {6, 8}) {
        QWidget *page = show(ch);
        QVERIFY(!page->findChild<QWidget *>("toolButton_48V"));
        QVERIFY(!page->findChild<QWidget *>("horizontalSlider_Delay"));
        QVERIFY(!page->findChild<QWidget *>("toolButton_Copy"));
    }
    QVERIFY(!h->page("DigitalView")->findChild<QWidget *>("horizontalSlider_Gain"));
    QVERIFY(!h->page("DigitalView")->findChild<QWidget *>("frame_CH"));
    // Every button and slider of those pages clicked or moved: no 48V (0x1F),
    // delay (0x0C) or, on the digital page, gain (0x2C) frame.
    for (int ch : {6, 8}) {
        QWidget *page = show(ch);
        for (QAbstractButton *b : page->findChildren<QAbstractButton *>())
            b->click();
        // One below the maximum is a value the sliders are unlikely to hold already, and a slider
        // has to move before its slot can send anything.
        for (QAbstractSlider *s : page->findChildren<QAbstractSlider *>())
            s->setValue(s->maximum() - 1);
        for (const SentFrame &f : h->takeFrames()) {
            const quint8 code = quint8(f.second.at(8));
            QVERIFY(code != 0x1F && code != 0x0C);
            // Channel 6 may send a gain frame, because the stereo page has a gain slider; on
            // channel 8 the code must not appear.
            QVERIFY(ch != 8 || code != 0x2C);
        }
    }
}

void TestInputPages::setChannelShowsRecordAndSendsNothing_data()
{
    QTest::addColumn<int>("ch");
    QTest::addColumn<QString>("title");
    QTest::newRow("mono") << 4 << "通道5";
    QTest::newRow("stereo") << 7 << "立体声通道2";
    QTest::newRow("digital") << 8 << "数字通道";
}

void TestInputPages::setChannelShowsRecordAndSendsNothing()
{
    QFETCH(int, ch);
    QFETCH(QString, title);
    // The record is filled before the page is shown, so each value checked below must have been
    // read by showing the channel. The values differ from the start values, which would otherwise
    // pass without any reading.
    InputChannelData &r = inputChannels[ch];
    r[F::pan] = 30;
    r[F::fx1Send] = 190;
    r[F::auxSend2] = 0;
    r[F::auxPrePost0] = SwitchOn;
    r[F::compOn] = 1;
    r[F::eqBypass] = 1;
    r[F::assignL] = SwitchOn;
    r[F::eqGain1] = 175;
    r[F::eqQ1] = 25;
    r[F::eqFreq1] = 472;
    r[F::hpfType] = 4;
    r[F::compThreshold] = 56;
    // Attack 20 and release 10 keep the release below the attack; with them the other way round
    // the page's own rule could change what the sliders show.
    r[F::compAttack] = 20;
    r[F::compRelease] = 10;

    QWidget *page = show(ch);
    QCOMPARE(h->takeFrames().size(), 0);
    QCOMPARE(widget<QLabel>(ch, "label_title")->text(), title);
    QCOMPARE(widget<QSlider>(ch, "horizontalSlider_Pan")->value(), 30);
    QCOMPARE(widget<QLabel>(ch, "label_PAN")->text(), panToText(30));
    QCOMPARE(widget<QLabel>(ch, "label_EFF_VOL_SEND")->text(), QString("0dB"));
    QCOMPARE(widget<QLabel>(ch, "label_AUX3_VOL")->text(), QString("- ∞"));
    QCOMPARE(widget<QAbstractButton>(ch, "toolButton_auxiliary_Fader1")->text(), QString("推子后"));
    QCOMPARE(widget<QAbstractButton>(ch, "toolButton_comp_sw")->text(), QString("开"));
    // The field stores a bypass, but the button names the state of the EQ: a bypass of 1 reads
    // "off". The compressor switch above stores "on" directly and reads "on" for 1.
    QCOMPARE(widget<QAbstractButton>(ch, "toolButton_eq_sw")->text(), QString("关"));
    QVERIFY(widget<QAbstractButton>(ch, "toolButton_to_L")->styleSheet().contains("41, 83, 41"));
    QCOMPARE(widget<QSlider>(ch, "horizontalSlider_DB2")->value(), 175);
    QCOMPARE(widget<QLineEdit>(ch, "lineEdit_EQ_DB2")->text(), QString("5.5"));
    QCOMPARE(widget<QLineEdit>(ch, "lineEdit_EQ_Freq2")->text(), QString("1001"));
    QCOMPARE(widget<QDoubleSpinBox>(ch, "doubleSpinBox_Q2")->value(), 2.5);
    QCOMPARE(widget<QComboBox>(ch, "comboBox_L")->currentIndex(), 4);
    QCOMPARE(widget<QLabel>(ch, "label_LCut")->text(), QString("40Hz"));
    // The expected position is asked of the graph because it depends on the graph's present scale;
    // a fixed number would hold for one window size only.
    QCOMPARE(widget<QSlider>(ch, "horizontalSlider_LCut")->value(), h->chart->cutSliderPos(0));
    QCOMPARE(widget<QSlider>(ch, "horizontalSlider_Limiter")->value(), 56);
    QCOMPARE(widget<QSlider>(ch, "horizontalSlider_release")->value(), 10);
    // The graph shows the record, no handle selected, the bypass text on.
    const EqCurveParams p = h->chart->params();
    // Array index 1 is band 2. The stored 175 becomes (175 - 120) / 10 = 5.5 dB, and frequency
    // index 472 becomes 1001 Hz.
    QCOMPARE(p.gain[1], 5.5f);
    QCOMPARE(p.freq[1], 1001.0f);
    QCOMPARE(p.hpfType, 4);
    QCOMPARE(h->chart->getSelectedHandle(), -1);
    auto *stack = qobject_cast<QStackedLayout *>(h->view.findChild<QWidget *>("widget_control")->layout());
    QCOMPARE(stack->currentWidget(), page);
}

// ---------------------------------------------------------------- EQ and graph

void TestInputPages::graphDragShowsOnEditors()
{
    show(2);
    // A drag in the real graph works on a selected handle, so the test selects it before it passes
    // the step to the page. Handle 1 is band 2, hence the editors whose names end in 2.
    h->chart->selectHandle(1);
    h->page<InputView>()->applyChartValue(dragStep(1, 1001, 6.0f, 2.0f));

    QCOMPARE(inputChannels[2][F::eqFreq1], 472);
    QCOMPARE(inputChannels[2][F::eqGain1], 180);
    QCOMPARE(inputChannels[2][F::eqQ1], 20);
    QCOMPARE(widget<QSlider>(2, "horizontalSlider_DB2")->value(), 180);
    QCOMPARE(widget<QLineEdit>(2, "lineEdit_EQ_DB2")->text(), QString("6.0"));
    QCOMPARE(widget<QLineEdit>(2, "lineEdit_EQ_Freq2")->text(), QString("1001"));
    QCOMPARE(widget<QDoubleSpinBox>(2, "doubleSpinBox_Q2")->value(), 2.0);
    // Gain, frequency and Q steps each send the whole band; no more.
    const QList<SentFrame> sent = h->takeFrames();
    // The frames are equal although three values change one after the other: the record has all
    // its new values before the first frame is built. Otherwise the first would still carry the
    // old frequency or Q.
    QCOMPARE(sent.size(), 3);
    const QByteArray band = frameOf("09 02 09 01 00 14 b4 01 d8 ad");
    for (const SentFrame &f : sent)
        QCOMPARE(f.second.toHex(' '), band.toHex(' '));
}

// Converting the graph's float gain back truncates: 0.7 dB read back as
// 0.69999 would store 0.6 dB. A step that leaves gain or Q alone keeps them.
void TestInputPages::dragKeepsUnchangedGainAndQ()
{
    inputChannels[0][F::eqGain0] = 127;   // 0.7 dB
    inputChannels[0][F::eqQ0] = 29;
    show(0);
    const EqCurveParams p = h->chart->params();
    h->chart->selectHandle(0);
    // Gain and Q are handed back exactly as the graph holds them, so only the frequency is a
    // change. The page has to notice that and leave the stored 127 and 29 as they are.
    h->page<InputView>()->applyChartValue(dragStep(0, 200, p.gain[0], p.q[0]));
    QCOMPARE(inputChannels[0][F::eqGain0], 127);
    QCOMPARE(inputChannels[0][F::eqQ0], 29);
    QCOMPARE(inputChannels[0][F::eqFreq0], hzToFreqIndex(200));
    QCOMPARE(widget<QLineEdit>(0, "lineEdit_EQ_DB1")->text(), QString("0.7"));

    // A real gain step still takes the graph's value.
    h->page<InputView>()->applyChartValue(dragStep(0, 200, 3.0f, p.q[0]));
    QCOMPARE(inputChannels[0][F::eqGain0], 150);
}

void TestInputPages::editorsMoveTheGraph()
{
    show(1);
    widget<QSlider>(1, "horizontalSlider_DB3")->setValue(150);
    // An edit also selects the handle of its band, counted from 0: band 3 is handle 2. The stored
    // 150 shows on the graph as 3 dB.
    QCOMPARE(h->chart->getSelectedHandle(), 2);
    QCOMPARE(h->chart->params().gain[2], 3.0f);

    widget<QLineEdit>(1, "lineEdit_EQ_Freq4")->setText("2500");
    QMetaObject::invokeMethod(widget<QLineEdit>(1, "lineEdit_EQ_Freq4"), "editingFinished");
    QCOMPARE(h->chart->getSelectedHandle(), 3);
    QCOMPARE(h->chart->params().freq[3], 2500.0f);

    widget<QDoubleSpinBox>(1, "doubleSpinBox_Q1")->setValue(4.2);
    QMetaObject::invokeMethod(widget<QDoubleSpinBox>(1, "doubleSpinBox_Q1"), "editingFinished");
    QCOMPARE(h->chart->getSelectedHandle(), 0);
    QCOMPARE(h->chart->params().q[0], 4.2f);
    QCOMPARE(inputChannels[1][F::eqQ0], 42);

    widget<QComboBox>(1, "comboBox_H")->setCurrentIndex(6);
    QCOMPARE(h->chart->params().lpfType, 6);
}

void TestInputPages::cutSlidersFollowTheGraph()
{
    show(5);
    h->chart->selectHandle(kHpfHandle);
    // A cut handle has a frequency only, so the gain of 0 and the Q of 1 are mere fillers. 120 Hz
    // is stored as index 100, which is the 00 64 in the frame.
    h->page<InputView>()->applyChartValue(dragStep(kHpfHandle, 120, 0, 1));
    QCOMPARE(inputChannels[5][F::hpfFreq], 100);
    QCOMPARE(widget<QLabel>(5, "label_LCut")->text(), QString("120Hz"));
    QCOMPARE(widget<QSlider>(5, "horizontalSlider_LCut")->value(), h->chart->cutSliderPos(0));
    // One frame: the slider's own slot does not send while the page writes it.
    const QList<SentFrame> sent = h->takeFrames();
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent[0].second.toHex(' '), frameOf("05 05 04 00 64 6d").toHex(' '));

    // After a resize the sliders follow the graph's new scale, sending nothing.
    h->view.resize(1500, 700);
    // The slider positions come from the graph's width, so they no longer fit after the resize
    // until the page works them out again. The frequencies are unchanged, and therefore nothing
    // may be sent.
    h->page<InputView>()->updateCutSliders();
    QCOMPARE(widget<QSlider>(5, "horizontalSlider_LCut")->value(), h->chart->cutSliderPos(0));
    QCOMPARE(widget<QSlider>(5, "horizontalSlider_HCut")->value(), h->chart->cutSliderPos(1));
    QCOMPARE(h->takeFrames().size(), 0);
}

void TestInputPages::returnSendsOnce_data()
{
    QTest::addColumn<QString>("editor");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("frames");
    QTest::newRow("frequency") << "lineEdit_EQ_Freq2" << "800" << 1;
    QTest::newRow("gain where it was") << "lineEdit_EQ_DB2" << "0" << 1;
    // Two frames are right here: one from the slider, which moves from 120 to 160, and one from
    // the editor. A repeated finish would show as a third.
    QTest::newRow("gain that moves the slider") << "lineEdit_EQ_DB2" << "4" << 2;
    QTest::newRow("Q") << "doubleSpinBox_Q2" << "5" << 1;
}

// The toolkit finishes an edit a second time when the slot takes the focus
// away after Return; that second finish must not send the band again.
void TestInputPages::returnSendsOnce()
{
    QFETCH(QString, editor);
    QFETCH(QString, text);
    QFETCH(int, frames);
    // Key presses and focus need an active window; without this the editor would not get the focus
    // and the wait below would fail.
    QVERIFY(h->activate());
    show(0);
    QWidget *w = widget<QWidget>(0, editor.toLatin1().constData());
    w->setFocus();
    QTRY_VERIFY(w->hasFocus());
    // Selects the old text, so that the typed characters replace it and do not join it.
    QTest::keyClick(w, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(w, text);
    QTest::keyClick(w, Qt::Key_Return);
    QCOMPARE(h->takeFrames().size(), frames);
    QVERIFY(!w->hasFocus());
}

void TestInputPages::qArrowStepsKeepFocus()
{
    QVERIFY(h->activate());
    show(0);
    auto *q = widget<DDoubleSpinBox>(0, "doubleSpinBox_Q3");
    q->setFocus();
    QTRY_VERIFY(q->hasFocus());
    QTest::keyClick(q, Qt::Key_Up);
    QTest::keyClick(q, Qt::Key_Up);
    // Q starts at 0.3, stored as 3, and two steps of 0.1 bring it to 5. Each step sends its own
    // frame, and the focus has to stay so that the arrow keys go on working, unlike after Return.
    QCOMPARE(inputChannels[0][F::eqQ2], 5);
    QCOMPARE(h->takeFrames().size(), 2);
    QVERIFY(q->hasFocus());
}

// An edit not confirmed when the page shows another channel is dropped: it
// neither reaches the channel it was typed for nor the one shown next.
void TestInputPages::openEditDroppedOnChannelChange()
{
    QVERIFY(h->activate());
    show(0);
    auto *edit = widget<QLineEdit>(0, "lineEdit_EQ_Freq1");
    edit->setFocus();
    QTRY_VERIFY(edit->hasFocus());
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(edit, "500");
    // Calls showChannel and not show(), which would throw away the very frames this test looks
    // for. The editor then reads "70" because index 50, the start value of band 1, stands for 70
    // Hz.
    h->view.showChannel(1);
    QCOMPARE(h->takeFrames().size(), 0);
    QCOMPARE(inputChannels[0][F::eqFreq0], 50);
    QCOMPARE(inputChannels[1][F::eqFreq0], 50);
    QCOMPARE(edit->text(), QString("70"));
}

void TestInputPages::focusSelectsHandle()
{
    QVERIFY(h->activate());
    show(0);
    InputView *page = h->page<InputView>();
    widget<QSlider>(0, "horizontalSlider_DB2")->setFocus();
    // The focus may arrive a little later, so the check is repeated until it holds. Handles count
    // from 0 and editors from 1: the slider of band 2 selects handle 1.
    QTRY_COMPARE(h->chart->getSelectedHandle(), 1);
    widget<QSlider>(0, "horizontalSlider_HCut")->setFocus();
    QTRY_COMPARE(h->chart->getSelectedHandle(), kLpfHandle);
    widget<QSlider>(0, "horizontalSlider_LCut")->setFocus();
    QTRY_COMPARE(h->chart->getSelectedHandle(), kHpfHandle);

    // A press on band handle 3 of the graph gives band 4's slider the keys.
    page->focusBandSlider(3);
    QTRY_VERIFY(widget<QSlider>(0, "horizontalSlider_DB4")->hasFocus());
    // Only band handles pass the focus on. The low-pass handle and -1, which means no handle, have
    // to leave it where it is, on band 4's slider.
    page->focusBandSlider(kLpfHandle);
    page->focusBandSlider(-1);
    QVERIFY(widget<QSlider>(0, "horizontalSlider_DB4")->hasFocus());
    QCOMPARE(h->takeFrames().size(), 0);
}

void TestInputPages::eqResetReloadsEditors()
{
    show(7);
    InputChannelData &r = inputChannels[7];
    // The defaults are written straight into the record from the first gain, frequency and Q
    // onwards, which works only while the fields of each kind lie next to each other. The page
    // knows nothing of it until it is refreshed.
    geqDefaults(&r[F::eqGain0], &r[F::eqFreq0], &r[F::eqQ0], F::BandCount);
    h->view.refreshChannelPage(7);

    QCOMPARE(widget<QLineEdit>(7, "lineEdit_EQ_Freq1")->text(), QString("80"));
    QCOMPARE(widget<QLineEdit>(7, "lineEdit_EQ_Freq4")->text(), QString("2000"));
    QCOMPARE(widget<QDoubleSpinBox>(7, "doubleSpinBox_Q2")->value(), 0.6);
    QCOMPARE(widget<QLineEdit>(7, "lineEdit_EQ_DB3")->text(), QString("0.0"));
    // The graph has all five bands, drawing four; the filters stay.
    const EqCurveParams p = h->chart->params();
    QCOMPARE(p.freq[4], 12000.0f);
    // The record has a fifth band without editors on the page. Its values reach the graph, here
    // 12000 Hz, but bandCount keeps it from being drawn.
    QCOMPARE(p.bandCount, 4);
    QCOMPARE(h->chart->getSelectedHandle(), -1);
    QCOMPARE(h->takeFrames().size(), 0);
}

// ---------------------------------------------------------------- compressor, delay, 48V

void TestInputPages::attackPullsReleaseDown()
{
    show(3);
    // The release may not exceed the attack. Going from 60 to 20 puts the attack below the release
    // of 30, so the page sets the release to 20 too.
    widget<QSlider>(3, "horizontalSlider_Start_time")->setValue(20);
    QCOMPARE(inputChannels[3][F::compAttack], 20);
    QCOMPARE(inputChannels[3][F::compRelease], 20);
    QCOMPARE(widget<QSlider>(3, "horizontalSlider_release")->value(), 20);
    QCOMPARE(widget<QLabel>(3, "label_release_Comp")->text(), QString("20ms"));
    QCOMPARE(widget<QLabel>(3, "label_Start_time_Comp")->text(), QString("20ms"));
    // Once from the release slot, once from the attack slot, both with the new pair.
    const QList<SentFrame> sent = h->takeFrames();
    QCOMPARE(sent.size(), 2);
    // Both frames end in 14 14, attack 20 and release 20. The attack must therefore be stored
    // before the release slider is moved, or the first frame would still carry the old attack 3c.
    for (const SentFrame &f : sent)
        QCOMPARE(f.second.toHex(' '), frameOf("07 03 0b 32 0a 14 14 72").toHex(' '));
}

void TestInputPages::releaseAboveAttackIsRefused()
{
    show(3);
    auto *release = widget<QSlider>(3, "horizontalSlider_release");
    release->setValue(90);   // Page Up and End reach past the soft maximum
    QCOMPARE(inputChannels[3][F::compRelease], 30);
    QCOMPARE(release->value(), 30);
    QCOMPARE(widget<QLabel>(3, "label_release_Comp")->text(), QString("30ms"));
    const QList<SentFrame> sent = h->takeFrames();
    // The refused value is not sent, but one frame goes out with the old release of 30 (1e), so
    // what was sent last agrees with the slider again.
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent[0].second.toHex(' '), frameOf("07 03 0b 32 0a 3c 1e a4").toHex(' '));
}

void TestInputPages::delayActsOnlyWithFocus()
{
    QVERIFY(h->activate());
    show(1);
    auto *delay = widget<QSlider>(1, "horizontalSlider_Delay");
    // A change made by the program while the slider lacks the focus must not reach the record or
    // the device. The slider itself does move to 77.
    delay->setValue(77);
    QCOMPARE(inputChannels[1][F::delay], 0);
    QCOMPARE(h->takeFrames().size(), 0);

    delay->setFocus();
    QTRY_VERIFY(delay->hasFocus());
    // The delay is stored in tenths of a millisecond, so 100 reads "10.0ms". The slider stands at
    // 77 from the first step, so this is a real change and its slot runs.
    delay->setValue(100);
    QCOMPARE(inputChannels[1][F::delay], 100);
    QCOMPARE(widget<QLabel>(1, "label_Delay")->text(), QString("10.0ms"));
    const QList<SentFrame> sent = h->takeFrames();
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent[0].second.toHex(' '), frameOf("04 01 0c 64 71").toHex(' '));
    delay->setValue(0);
    QCOMPARE(widget<QLabel>(1, "label_Delay")->text(), QString("0.0ms"));
}

void TestInputPages::phantomPowerAsksFirst_data()
{
    QTest::addColumn<bool>("yes");
    QTest::newRow("no") << false;
    QTest::newRow("yes") << true;
}

void TestInputPages::phantomPowerAsksFirst()
{
    QFETCH(bool, yes);
    show(2);
    auto *button = widget<QAbstractButton>(2, "toolButton_48V");
    // Kept from before the click, so that answering "no" can be checked to leave the button
    // looking exactly as it did.
    const QString look = button->styleSheet();
    // The click does not return while the question is open. The object that answers it has to
    // exist before the click, or the test would hang there.
    ModalAnswerer boxes;
    boxes.questionAnswer = yes ? QMessageBox::Yes : QMessageBox::No;
    button->click();
    QCOMPARE(boxes.texts, QStringList{"正在操作48V？"});
    QCOMPARE(inputChannels[2][F::phantom48V], yes ? SwitchOn : 0);
    const QList<SentFrame> sent = h->takeFrames();
    QCOMPARE(sent.size(), yes ? 1 : 0);
    if (yes) {
        QCOMPARE(sent[0].second.toHex(' '), frameOf("04 02 1f 7f a0").toHex(' '));
        QVERIFY(button->styleSheet().contains("41, 83, 41"));
    } else {
        QCOMPARE(button->styleSheet(), look);
    }
}

// A state dump handled while the question is open must not turn the switch
// the other way: the user agreed to what the question showed.
void TestInputPages::phantomAnswerKeepsWhatWasAsked()
{
    show(2);
    ModalAnswerer boxes;
    boxes.questionAnswer = QMessageBox::Yes;
    // Runs while the box is open and switches the field on, as a dump from the device could. A
    // slot that toggled the record only after the answer would now switch it off; the value has to
    // be settled before asking.
    boxes.boxHandler = [](QMessageBox *) { inputChannels[2][F::phantom48V] = SwitchOn; };
    widget<QAbstractButton>(2, "toolButton_48V")->click();
    QCOMPARE(inputChannels[2][F::phantom48V], SwitchOn);
    const QList<SentFrame> sent = h->takeFrames();
    QCOMPARE(sent.size(), 1);
    // Byte 9 is the value, after six header bytes, the length, the channel and the code.
    QCOMPARE(quint8(sent[0].second.at(9)), quint8(SwitchOn));
}

// ---------------------------------------------------------------- copy

void TestInputPages::copyActionsFollowChannel()
{
    show(3);
    auto *copy = widget<QToolButton>(3, "toolButton_Copy");
    QCOMPARE(copy->popupMode(), QToolButton::InstantPopup);
    // The list is kept across the change of channel below. Showing another channel switches the
    // same actions on and off and does not build a new menu.
    QList<QAction *> actions = copy->menu()->actions();
    QCOMPARE(actions.size(), 8);
    for (int i = 0; i < 8; ++i) {
        QCOMPARE(actions[i]->text(), QString("复制到通道%1").arg(i + 1));
        // The position in the menu is the target channel, and the one on screen is switched off
        // because a channel cannot be copied onto itself.
        QCOMPARE(actions[i]->isEnabled(), i != 3);
    }
    show(0);
    QVERIFY(!actions[0]->isEnabled());
    QVERIFY(actions[3]->isEnabled());
}

void TestInputPages::copyLocksThenSends()
{
    show(0);
    QStringList order;
    connect(&h->view, &MainView::interfaceEnabled, this,
            [&](bool on) { order << (on ? "unlock" : "lock"); });
    connect(&h->view, &MainView::CommunicationWrite, this,
            [&](const QByteArray &, const QByteArray &) { order << "frame"; });
    QAction *toCh2 = widget<QToolButton>(0, "toolButton_Copy")->menu()->actions().at(1);
    toCh2->trigger();
    // The window has to be locked before the frame leaves, so that nobody can change the record
    // while the device's answer is awaited.
    QCOMPARE(order, (QStringList{"lock", "frame"}));
    // The target is only noted here; the record is copied once the device confirms.
    QCOMPARE(copyTargetChannel, 1);
    const QList<SentFrame> sent = h->takeFrames();
    QCOMPARE(sent[0].first, QByteArray("\x65\x82\x41", 3));
    // A copy puts the command 41 where other frames have the channel, followed by source 0 and
    // target 1. The sum is again 41 + 00 + 01 = 42.
    QCOMPARE(sent[0].second.toHex(' '), frameOf("04 41 00 01 42").toHex(' '));

    // The channel on screen is no target of its own.
    order.clear();
    widget<QToolButton>(0, "toolButton_Copy")->menu()->actions().at(0)->trigger();
    QVERIFY(order.isEmpty());
}

void TestInputPages::copyMenuRebuiltOnLanguageChange()
{
    show(4);
    auto *copy = widget<QToolButton>(4, "toolButton_Copy");
    // The guarded pointer turns null when the menu is destroyed, which is how the test can see
    // that the old one goes away.
    QPointer<QMenu> old = copy->menu();
    // Taken from the old menu and possibly gone with it later on. The page may compare this
    // pointer with its current actions, but it must not follow it.
    QAction *stale = old->actions().at(1);
    InstalledTranslation english(EnglishQm);
    QVERIFY(english.isInstalled());
    sendLanguageChange(h->page<InputView>());
    QVERIFY(copy->menu() != old);
    QTRY_VERIFY(old.isNull());   // the old menu does not linger
    const QList<QAction *> actions = copy->menu()->actions();
    QCOMPARE(actions.at(0)->text(), QString("CopyToCH1"));
    QCOMPARE(actions.at(7)->text(), QString("CopyToCH8"));
    // The new menu has to take over the state as well as the texts: channel 4 is still on screen,
    // so its entry is off again.
    QVERIFY(!actions.at(4)->isEnabled());
    QCOMPARE(copy->text(), QString("COPY"));
    // An action that is not in the current menu copies nothing.
    QMetaObject::invokeMethod(h->page<InputView>(), "CopyMenu_slot", Q_ARG(QAction *, stale));
    QCOMPARE(h->takeFrames().size(), 0);
}

// ---------------------------------------------------------------- texts

void TestInputPages::texts_data()
{
    QTest::addColumn<int>("ch");
    QTest::addColumn<bool>("english");
    QTest::addColumn<QStringList>("expected");   // object name = text

    QTest::newRow("mono zh") << 0 << false << QStringList{
        "label_title=通道1", "label_T_Fx1=效果1：", "label_T_LIMIT_2=压缩阀值：",
        "label_T_DELAY=延时", "label_T_GAIN=增益(dB)：", "toolButton_Copy=复制"};
    // The switch captions show the start values in words: a bypass of 0 reads "ON" and a pre/post
    // of 0 reads "Pre". Channel 5 is counted from 0 and so appears as CH6.
    QTest::newRow("mono en") << 5 << true << QStringList{
        "label_title=CH6", "label_T_Fx1=Fx1：", "label_T_LIMIT_2=LimitLevel：",
        "label_T_DELAY=Delay", "label_T_SEND=SEND", "toolButton_Copy=COPY",
        "label_T_AUX4=AUX5/6：", "toolButton_eq_sw=ON", "toolButton_auxiliary_Fader1=Pre"};
    QTest::newRow("stereo zh") << 6 << false << QStringList{
        "label_title=立体声通道1", "label_T_ATTACK=启动时间：", "label_T_Q=Q："};
    QTest::newRow("stereo en") << 7 << true << QStringList{
        "label_title=ST2", "label_T_RATIO=LimitRatio：", "label_T_GAIN_2=Gain："};
    QTest::newRow("digital zh") << 8 << false << QStringList{
        "label_title=数字通道", "label_Limit_T=压缩阀值：", "label_Ratio_T=压缩比率：",
        "label_Q_T=Q：", "label_Fx1_T=效果1："};
    QTest::newRow("digital en") << 8 << true << QStringList{
        "label_title=DIGITAL", "label_Limit_T=LimitLevel：", "label_Ratio_T=LimitRatio：",
        "label_GAIN_T=Gain(dB)：", "toolButton_comp_sw=OFF"};
}

void TestInputPages::texts()
{
    QFETCH(int, ch);
    QFETCH(bool, english);
    QFETCH(QStringList, expected);
    InstalledTranslation translation(english ? EnglishQm : ChineseQm);
    QVERIFY(translation.isInstalled());
    sendLanguageChange(&h->view);
    show(ch);
    for (const QString &pair : expected) {
        // The part before the first equals sign is the object name, and all that follows is the
        // text, even if it held another equals sign. The text is read as a property because the
        // names belong to labels and buttons alike.
        const QString name = pair.section('=', 0, 0);
        QWidget *w = widget<QWidget>(ch, name.toLatin1().constData());
        QVERIFY2(w, qPrintable(name));
        QCOMPARE(w->property("text").toString(), pair.section('=', 1));
    }
    QCOMPARE(h->takeFrames().size(), 0);
}

// A language change re-captions the switches of a page from its record but
// leaves the shared graph alone: the page may not be the one in front.
void TestInputPages::switchCaptionsFollowLanguageWithoutGraph()
{
    // The bypass of channel 7 is on while that of channel 0 is off. If the hidden stereo page
    // touched the graph, its bypass text would appear there and the two pictures would differ.
    inputChannels[7][F::eqBypass] = 1;
    show(7);
    show(0);   // in front, EQ on: no bypass text on the graph
    const QImage before = h->chart->grab().toImage();
    InstalledTranslation english(EnglishQm);
    sendLanguageChange(h->page<StereoView>());
    QCOMPARE(widget<QAbstractButton>(7, "toolButton_eq_sw")->text(), QString("OFF"));
    QCOMPARE(widget<QLabel>(7, "label_title")->text(), QString("ST2"));
    QCOMPARE(h->chart->grab().toImage(), before);
}

void TestInputPages::shelfButtonsStayHidden()
{
    InstalledTranslation english(EnglishQm);
    // Channel 6 comes twice, so a page that is shown again after others is covered too. The
    // language change follows each showing, because new captions must not bring the buttons back.
    for (int ch : {6, 7, 8, 6}) {
        show(ch);
        sendLanguageChange(h->page(pageOf(ch)));
        for (const char *name : {"toolButton_ls1", "toolButton_pass1", "toolButton_ls4",
                                 "toolButton_pass4"})
            QVERIFY(widget<QWidget>(ch, name)->isHidden());
    }
    // The flags still reach the graph: band 1's low shelf.
    inputChannels[6][F::lowShelf] = SwitchOn;
    show(6);
    QCOMPARE(h->chart->params().bandShape[0], SwitchOn);
}

// ---------------------------------------------------------------- guarded cases

// Before its first channel a page reads no record and sends nothing, whatever
// reaches it (a device EQ reset may come before a mono input was ever shown).
void TestInputPages::nothingActsWithoutChannel()
{
    auto *page = h->page<InputView>();
    page->loadEqToChart();
    page->updateCutSliders();
    page->applyChartValue(dragStep(0, 500, 3, 2));
    page->focusBandSlider(1);
    InstalledTranslation english(EnglishQm);
    sendLanguageChange(page);
    // Slots are called by name, which works whatever their access. The call returns false if no
    // such slot exists, so a renamed slot fails here and cannot pass as one that did nothing.
    QVERIFY(QMetaObject::invokeMethod(page, "allButtonSlot_SW", Q_ARG(int, 0)));
    QVERIFY(QMetaObject::invokeMethod(page, "allButtonSlot_SW", Q_ARG(int, 2)));
    QVERIFY(QMetaObject::invokeMethod(page, "on_horizontalSlider_DB1_valueChanged", Q_ARG(int, 200)));
    QVERIFY(QMetaObject::invokeMethod(page, "on_horizontalSlider_Pan_valueChanged", Q_ARG(int, 3)));
    QVERIFY(QMetaObject::invokeMethod(page, "on_horizontalSlider_release_valueChanged", Q_ARG(int, 3)));
    QVERIFY(QMetaObject::invokeMethod(page, "on_comboBox_L_currentIndexChanged", Q_ARG(int, 3)));
    QVERIFY(QMetaObject::invokeMethod(page, "CopyMenu_slot", Q_ARG(QAction *, nullptr)));
    // These are the start values: gain 120 is 0 dB and pan 100 is the middle of 0 to 200. A page
    // that took a missing channel for channel 0 would have changed them.
    QCOMPARE(inputChannels[0][F::eqGain0], 120);
    QCOMPARE(inputChannels[0][F::assignL], 0);
    QCOMPARE(inputChannels[0][F::pan], 100);
    QCOMPARE(inputChannels[0][F::hpfType], 1);
    QCOMPARE(h->takeFrames().size(), 0);

    // The digital page ignores every other channel number.
    DigitalView *digital = h->page<DigitalView>();
    // Channel 7 belongs to the stereo page. After the refused call the digital page still has no
    // channel, so its pan slot must leave the record of channel 7 alone.
    digital->setChannel(7);
    QCOMPARE(h->takeFrames().size(), 0);
    QVERIFY(QMetaObject::invokeMethod(digital, "on_horizontalSlider_Pan_valueChanged", Q_ARG(int, 3)));
    QCOMPARE(inputChannels[7][F::pan], 100);

    // Shown later, a page's texts are in the language in use.
    show(0);
    QCOMPARE(widget<QLabel>(0, "label_T_SEND")->text(), QString("SEND"));
    QCOMPARE(widget<QLabel>(0, "label_title")->text(), QString("CH1"));
}

// Record values come unchecked from dumps and preset files.
void TestInputPages::recordValuesAreBounded()
{
    InputChannelData &r = inputChannels[1];
    // Each value below lies outside what its control can show and must come out at the nearest
    // end: 200 as filter type 6, -3 as 0, gain 9999 as 12 dB, Q 0 as 0.3 and pan 255 as 200.
    r[F::hpfType] = 200;
    r[F::lpfType] = -3;
    r[F::eqGain0] = 9999;
    r[F::eqQ0] = 0;
    r[F::eqFreq0] = 65535;
    r[F::hpfFreq] = 70000;
    r[F::pan] = 255;
    show(1);
    QCOMPARE(widget<QComboBox>(1, "comboBox_L")->currentIndex(), 6);
    QCOMPARE(widget<QComboBox>(1, "comboBox_H")->currentIndex(), 0);
    const EqCurveParams p = h->chart->params();
    QCOMPARE(p.hpfType, 6);
    QCOMPARE(p.gain[0], 12.0f);
    QCOMPARE(p.q[0], 0.3f);
    QCOMPARE(p.freq[0], 20000.0f);
    QCOMPARE(widget<QLabel>(1, "label_LCut")->text(), QString("20000Hz"));
    QCOMPARE(widget<QLabel>(1, "label_PAN")->text(), panToText(200));
    QCOMPARE(h->takeFrames().size(), 0);
}

void TestInputPages::comboIndexMinusOneIsIgnored()
{
    show(2);
    // A combo box reports index -1 when nothing is selected. That is no filter type, so the record
    // keeps its 1 and nothing is sent.
    widget<QComboBox>(2, "comboBox_L")->setCurrentIndex(-1);
    QCOMPARE(inputChannels[2][F::hpfType], 1);
    QCOMPARE(h->takeFrames().size(), 0);
}

QTEST_MAIN(TestInputPages)
#include "tst_inputpages.moc"
