// The parameter page: which channel page is in front for which channel, the
// two sides with their focus-guarded selectors, mute, PFL and fader frames,
// the graph's signals reaching the page of the active side, the relays of the
// channel pages, the EQ reload after a reset and the level meters.

#include "channelpage.h"
#include "chartview.h"
#include "commandframe.h"
#include "dcombobox.h"
#include "dslider.h"
#include "mainview.h"
#include "mixermodel.h"
#include "pageharness.h"
#include "translation.h"
#include "valuetext.h"

#include <QLabel>
#include <QProgressBar>
#include <QSignalSpy>
#include <QStackedLayout>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <memory>

namespace {

// The EQ fields of a channel's record, whatever its kind.
struct EqFields
{
    // Points at the channel's record in the model, not at a copy, so a write through it changes
    // the channel. The indexes below hold for this kind of record only.
    qint32 *r;
    int hpf, lpf, gain0, q0, freq0;
};

// Turns a channel number into its record and that record's field indexes: channel 10 is
// effectChannels[1] and channel 12 is outputChannels[1]. The number is not checked, so it must be
// a real channel; -1 would reach in front of inputChannels.
EqFields eqFields(int ch)
{
    if (ch < FirstEffectChannel)
        return {inputChannels[ch].field, InputChannelData::hpfFreq, InputChannelData::lpfFreq,
                InputChannelData::eqGain0, InputChannelData::eqQ0, InputChannelData::eqFreq0};
    if (ch < FirstOutputChannel)
        return {effectChannels[ch - 9].field, EffectChannelData::hpfFreq, EffectChannelData::lpfFreq,
                EffectChannelData::eqGain0, EffectChannelData::eqQ0, EffectChannelData::eqFreq0};
    return {outputChannels[ch - 11].field, OutputChannelData::hpfFreq, OutputChannelData::lpfFreq,
            OutputChannelData::eqGain0, OutputChannelData::eqQ0, OutputChannelData::eqFreq0};
}

// Returns a reference into the model, so a test can both set the fader up and read back what the
// view stored.
qint32 &faderOf(int ch)
{
    if (ch < FirstEffectChannel)
        return inputChannels[ch][InputChannelData::fader];
    if (ch < FirstOutputChannel)
        return effectChannels[ch - 9][EffectChannelData::fader];
    return outputChannels[ch - 11][OutputChannelData::fader];
}

qint32 &muteOf(int ch) { return eqFields(ch).r[0]; }   // field 0 in every record kind
qint32 &pflOf(int ch) { return eqFields(ch).r[1]; }    // field 1 in every record kind

} // namespace

// Each test runs on a fresh view over a model set back to its start values. Tests act through the
// view's child widgets, found by object name, or by emitting the chart's signals, and then look at
// three things: the model records, the chart's parameters and the frames caught by the spy.
class TestMainView : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void showChannelPutsPageAndSides_data();
    void showChannelPutsPageAndSides();
    void selectorActsWithFocus_data();
    void selectorActsWithFocus();
    void selectorWithoutFocusDoesNothing();
    void showChannelWithFocusedSelectorSendsNothing();
    void selectorClearedWithFocusIsIgnored();
    void enterButtonsSwitchSides();
    void switchesAndFadersSendForTheirSide_data();
    void switchesAndFadersSendForTheirSide();
    void faderFrameBytes();
    void oddSwitchValueTurnsOff();
    void graphDragWritesChannelInFront_data();
    void graphDragWritesChannelInFront();
    void graphFollowsActiveSide();
    void dragValuesAreBounded();
    void deviceValuesAreBoundedForTheGraph();
    void channelPageHoldsItsChannels_data();
    void channelPageHoldsItsChannels();
    void relaysPageSignals();
    void eqResetReloadsPageInFront();
    void meters_data();
    void meters();
    void languageChangeRefillsSelectors();
    void languageChangeWithFocusedSelector();
    void nothingActsBeforeFirstShowChannel();
    void effectPageMarksTypesUnknown();

private:
    void activate();
    QStackedLayout *stack() const;
    QString pageInFront() const;
    ChannelPage *page(const QString &className) const;
    // Finds a widget by object name and type. Asking for a base class works too, as in
    // child<QWidget>() for a control that is a button in one row and a slider in another. A wrong
    // name stops at the assertion, which exists in debug builds only.
    template<typename T> T *child(const char *name) const
    {
        T *w = view->findChild<T *>(name);
        Q_ASSERT(w);
        return w;
    }

    // Declared before the spy so that the spy, destroyed in reverse order, goes first. The view
    // owns the chart, so that pointer is good only from init() to cleanup().
    std::unique_ptr<MainView> view;
    std::unique_ptr<QSignalSpy> frames;
    Chartview *chart = nullptr;
};

// The model records and currentChannel are globals that keep what the last test wrote, so they are
// reset before every test or data row, ahead of building the view.
void TestMainView::init()
{
    setModelStartValues();
    currentChannel = -1;
    view = std::make_unique<MainView>();
    view->resize(958, 656);
    frames = std::make_unique<QSignalSpy>(view.get(), &MainView::CommunicationWrite);
    chart = child<Chartview>("widget_EQ_View");
}

// The spy goes before the view whose signal it records.
void TestMainView::cleanup()
{
    frames.reset();
    view.reset();
}

// A widget reports hasFocus() only while its window is the active one, so a test that depends on
// focus calls this before setFocus().
void TestMainView::activate()
{
    view->show();
    view->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(view.get()));
}

// The pages lie in the stacked layout of widget_control; the cast gives null if that widget has
// any other kind of layout.
QStackedLayout *TestMainView::stack() const
{
    return qobject_cast<QStackedLayout *>(child<QWidget>("widget_control")->layout());
}

// The meta object gives the class the page was really built as, so tests can name pages without
// including each page's header.
QString TestMainView::pageInFront() const
{
    return QString::fromLatin1(stack()->currentWidget()->metaObject()->className());
}

// Looks through the whole stack, not just at the page in front, and gives null when no page has
// that class name.
ChannelPage *TestMainView::page(const QString &className) const
{
    for (int i = 0; i < stack()->count(); ++i) {
        QWidget *w = stack()->widget(i);
        if (className == w->metaObject()->className())
            return qobject_cast<ChannelPage *>(w);
    }
    return nullptr;
}

// An input or effect channel has its own number as its item. An output item is the channel less
// 10, so 12 is item 2, except the main output, 15, which is item 0. The side not asked for shows
// its start channel, which is item 0 on either side.
void TestMainView::showChannelPutsPageAndSides_data()
{
    QTest::addColumn<int>("ch");
    QTest::addColumn<QString>("page");
    QTest::addColumn<int>("inItem");
    QTest::addColumn<int>("outItem");
    QTest::addColumn<int>("bands");
    QTest::addColumn<int>("highShelfSlot");   // graph slot of the band-4 shelf flag, -1 none

    QTest::newRow("mono 3") << 3 << "InputView" << 3 << 0 << 4 << 3;
    QTest::newRow("stereo 7") << 7 << "StereoView" << 7 << 0 << 4 << 4;
    QTest::newRow("digital 8") << 8 << "DigitalView" << 8 << 0 << 4 << 3;
    QTest::newRow("effect 10") << 10 << "EFF_View" << 10 << 0 << 4 << 3;
    QTest::newRow("aux 12") << 12 << "OutputView" << 0 << 2 << 13 << -1;
    QTest::newRow("main 15") << 15 << "MainOutputView" << 0 << 0 << 13 << -1;
}

void TestMainView::showChannelPutsPageAndSides()
{
    QFETCH(int, ch);
    QFETCH(QString, page);
    QFETCH(int, inItem);
    QFETCH(int, outItem);
    QFETCH(int, bands);
    QFETCH(int, highShelfSlot);

    // Gives every channel values of its own, so that reading the wrong record shows up. Channel 7
    // gets fader 17, mute on and high-pass index 107; channel 12 gets fader 22, mute off and index
    // 112.
    for (int c = 0; c < ChannelCount; ++c) {
        faderOf(c) = 10 + c;
        muteOf(c) = c % 2 ? SwitchOn : 0;
        eqFields(c).r[eqFields(c).hpf] = 100 + c;
    }
    // The shelf flags and filter types are set in all the records, so the result depends on which
    // of them the page loads and into which slots, not on which channel was prepared.
    for (InputChannelData &r : inputChannels) {
        r[InputChannelData::lowShelf] = SwitchOn;
        r[InputChannelData::highShelf] = SwitchOn;
        r[InputChannelData::hpfType] = 2;
        r[InputChannelData::lpfType] = 5;
    }
    for (EffectChannelData &r : effectChannels) {
        r[EffectChannelData::lowShelf] = SwitchOn;
        r[EffectChannelData::highShelf] = SwitchOn;
        r[EffectChannelData::hpfType] = 2;
        r[EffectChannelData::lpfType] = 5;
    }
    for (OutputChannelData &r : outputChannels) {
        r[OutputChannelData::hpfType] = 2;
        r[OutputChannelData::lpfType] = 5;
    }
    // Fills every shape slot of the graph beforehand. Without this, a page that forgot to clear
    // the slots it does not use would go unnoticed, as they would be 0 anyway.
    EqCurveParams stale = chart->params();
    std::fill(std::begin(stale.bandShape), std::end(stale.bandShape), SwitchOn);
    chart->setParams(stale);

    view->showChannel(ch);

    QCOMPARE(currentChannel, ch);
    QCOMPARE(pageInFront(), page);
    QCOMPARE(child<DComboBox>("comboBox_INCH")->currentIndex(), inItem);
    QCOMPARE(child<DComboBox>("comboBox_OUTCH")->currentIndex(), outItem);

    // Both sides show their channels: the other side got its start channel.
    const int inCh = ch < FirstOutputChannel ? ch : 0;
    // Showing 12 leaves the input side on 0, so its slider reads 10 and the output's 22. Showing 3
    // puts the output side on 15, whose slider reads 25 and whose mute is on, 15 being odd.
    const int outCh = ch < FirstOutputChannel ? MainOutputChannel : ch;
    QCOMPARE(child<DSlider>("horizontalSlider_Input")->value(), 10 + inCh);
    QCOMPARE(child<QLabel>("label_Input_Vol")->text(), faderToText(10 + inCh));
    QCOMPARE(child<DSlider>("horizontalSlider_Output")->value(), 10 + outCh);
    QCOMPARE(child<QLabel>("label_Output_Vol")->text(), faderToText(10 + outCh));
    // The button's mute state is visible only in its style sheet, so the red of the muted look is
    // searched for there.
    QCOMPARE(child<QToolButton>("toolButton_Mute_Input")->styleSheet().contains("160, 51, 51"),
             inCh % 2 == 1);
    QCOMPARE(child<QToolButton>("toolButton_Mute_Output")->styleSheet().contains("160, 51, 51"),
             outCh % 2 == 1);

    // The page loaded the channel into the graph.
    const EqCurveParams p = chart->params();
    QCOMPARE(p.hpfFreq, float(freqIndexToHz(100 + ch)));
    QCOMPARE(p.bandCount, bands);
    QCOMPARE(p.hpfType, 2);
    QCOMPARE(p.lpfType, 5);
    // Band 1's low shelf in slot 0 (input and effect pages), band 4's shelf
    // flag in the page's slot; every other shape is cleared.
    for (int slot = 0; slot < kEqMaxBands; ++slot) {
        const bool shelf = highShelfSlot >= 0 && (slot == 0 || slot == highShelfSlot);
        QCOMPARE(p.bandShape[slot], shelf ? SwitchOn : 0);
    }
    // Showing a channel only reads the model; a frame here would mean that loading a control was
    // taken for a change by the user.
    QCOMPARE(frames->count(), 0);
}

// Output item 0 leads to channel 15 and items 1 to 4 to channels 11 to 14, while an input item is
// the channel number itself. Each start channel lies on the other side, so the choice must also
// change the active side.
void TestMainView::selectorActsWithFocus_data()
{
    QTest::addColumn<bool>("input");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("item");
    QTest::addColumn<int>("ch");
    QTest::addColumn<QString>("page");

    QTest::newRow("input stereo") << true << 15 << 6 << 6 << "StereoView";
    QTest::newRow("input effect") << true << 15 << 9 << 9 << "EFF_View";
    QTest::newRow("input mono from output side") << true << 12 << 5 << 5 << "InputView";
    QTest::newRow("output main") << false << 12 << 0 << 15 << "MainOutputView";
    QTest::newRow("output aux1") << false << 3 << 1 << 11 << "OutputView";
    QTest::newRow("output aux2") << false << 3 << 2 << 12 << "OutputView";
    QTest::newRow("output aux3/4") << false << 3 << 3 << 13 << "OutputView";
    QTest::newRow("output aux5/6") << false << 3 << 4 << 14 << "OutputView";
}

void TestMainView::selectorActsWithFocus()
{
    QFETCH(bool, input);
    QFETCH(int, start);
    QFETCH(int, item);
    QFETCH(int, ch);
    QFETCH(QString, page);

    // Stored before the choice is made, so that the slider reading 77 proves the side loaded the
    // chosen channel's record.
    faderOf(ch) = 77;
    activate();
    view->showChannel(start);
    DComboBox *selector = child<DComboBox>(input ? "comboBox_INCH" : "comboBox_OUTCH");
    selector->setFocus();
    QVERIFY(selector->hasFocus());

    // With the focus on the selector, a change of index from code counts as the user's choice.
    selector->setCurrentIndex(item);

    QCOMPARE(currentChannel, ch);
    QCOMPARE(pageInFront(), page);
    QCOMPARE(child<DSlider>(input ? "horizontalSlider_Input" : "horizontalSlider_Output")->value(), 77);
    // The chosen page took the focus, so later programmatic changes are deaf.
    QVERIFY(!selector->hasFocus());
    QCOMPARE(QApplication::focusWidget(), stack()->currentWidget());
    QCOMPARE(frames->count(), 0);
}

// Changes the index of both selectors from code. Had they acted, item 7 would have shown the
// stereo page and item 3 channel 13.
void TestMainView::selectorWithoutFocusDoesNothing()
{
    view->showChannel(2);
    child<DComboBox>("comboBox_INCH")->setCurrentIndex(7);
    child<DComboBox>("comboBox_OUTCH")->setCurrentIndex(3);
    QCOMPARE(currentChannel, 2);
    QCOMPARE(pageInFront(), QString("InputView"));
    QCOMPARE(frames->count(), 0);
}

void TestMainView::showChannelWithFocusedSelectorSendsNothing()
{
    // The selection showChannel makes is not the focused selector's choice:
    // the output fader, moved to a value beyond its range, is not written back.
    activate();
    // Record 4 is channel 15, which showChannel(5) puts on the output side as its start channel.
    // The slider can only show 300 cut to its range, so writing the slider's value back would
    // change the record.
    outputChannels[4][OutputChannelData::fader] = 300;
    child<DComboBox>("comboBox_INCH")->setFocus();
    view->showChannel(5);
    QCOMPARE(currentChannel, 5);
    QCOMPARE(pageInFront(), QString("InputView"));
    QCOMPARE(outputChannels[4][OutputChannelData::fader], 300);
    QCOMPARE(frames->count(), 0);
}

// Clearing a combo box reports index -1, here while it has the focus and would normally act. No
// channel belongs to -1, so both sides must keep the one they hold.
void TestMainView::selectorClearedWithFocusIsIgnored()
{
    activate();
    view->showChannel(13);
    DComboBox *output = child<DComboBox>("comboBox_OUTCH");
    output->setFocus();
    output->setCurrentIndex(-1);
    output->clear();
    DComboBox *input = child<DComboBox>("comboBox_INCH");
    input->setFocus();
    input->clear();

    QCOMPARE(currentChannel, 13);
    QCOMPARE(pageInFront(), QString("OutputView"));
    // The output side still holds 13: its mute acts on AUX3/4.
    muteOf(13) = 0;
    // Mute goes by the channel the side holds, not by the selector, which is empty by now.
    QTest::mouseClick(child<QToolButton>("toolButton_Mute_Output"), Qt::LeftButton);
    QCOMPARE(muteOf(13), SwitchOn);
    QCOMPARE(frames->count(), 1);
}

// Each side remembers its channel while the other is active: the output side brings back 15 and
// the input side 0, without either being chosen again.
void TestMainView::enterButtonsSwitchSides()
{
    view->showChannel(4);
    view->showChannel(0);   // input side active with 0, output side 15
    QCOMPARE(pageInFront(), QString("InputView"));

    // No view sets 99 by itself, so the number still being there after a click proves that
    // currentChannel was not written, not even with the same channel again.
    currentChannel = 99;
    QTest::mouseClick(child<QToolButton>("toolButton_Input_enter"), Qt::LeftButton);
    QCOMPARE(currentChannel, 99);   // the active side's enter does nothing at all

    QTest::mouseClick(child<QToolButton>("toolButton_Output_enter"), Qt::LeftButton);
    QCOMPARE(currentChannel, 15);
    QCOMPARE(pageInFront(), QString("MainOutputView"));

    currentChannel = 99;
    QTest::mouseClick(child<QToolButton>("toolButton_Output_enter"), Qt::LeftButton);
    QCOMPARE(currentChannel, 99);

    QTest::mouseClick(child<QToolButton>("toolButton_Input_enter"), Qt::LeftButton);
    QCOMPARE(currentChannel, 0);
    QCOMPARE(pageInFront(), QString("InputView"));
    QCOMPARE(frames->count(), 0);
}

// The type column follows the frame type: 0 for mute, 1 for PFL, 2 for the fader. Most rows use a
// control of the side that is not active, which must still act on its own channel.
void TestMainView::switchesAndFadersSendForTheirSide_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("inCh");
    QTest::addColumn<int>("outCh");
    QTest::addColumn<bool>("outputActive");
    QTest::addColumn<int>("ch");
    QTest::addColumn<int>("type");

    QTest::newRow("input mute, active") << "toolButton_Mute_Input" << 2 << 15 << false << 2 << 0;
    QTest::newRow("input pfl, inactive effect") << "toolButton_PFL_Input" << 9 << 12 << true << 9 << 1;
    QTest::newRow("input fader, inactive digital") << "horizontalSlider_Input" << 8 << 11 << true << 8 << 2;
    QTest::newRow("output mute, inactive main") << "toolButton_Mute_Output" << 1 << 15 << false << 15 << 0;
    QTest::newRow("output pfl, active aux") << "toolButton_PFL_Output" << 6 << 11 << true << 11 << 1;
    QTest::newRow("output fader, inactive aux") << "horizontalSlider_Output" << 10 << 14 << false << 14 << 2;
}

void TestMainView::switchesAndFadersSendForTheirSide()
{
    QFETCH(QString, control);
    QFETCH(int, inCh);
    QFETCH(int, outCh);
    QFETCH(bool, outputActive);
    QFETCH(int, ch);
    QFETCH(int, type);

    // The channel shown last decides the active side, while the other side keeps the channel it
    // was given first.
    if (outputActive) {
        view->showChannel(inCh);
        view->showChannel(outCh);
    } else {
        view->showChannel(outCh);
        view->showChannel(inCh);
    }
    // Cleared after the channels are shown, so that the values compared below can only come from
    // the control being used.
    muteOf(ch) = 0;
    pflOf(ch) = 0;
    faderOf(ch) = 0;

    QWidget *w = child<QWidget>(control.toLatin1().constData());
    if (auto *slider = qobject_cast<DSlider *>(w)) {
        // Moving the slider from code acts like a drag by the user: no focus is needed, unlike
        // with the selectors.
        slider->setValue(200);
        QCOMPARE(faderOf(ch), 200);
        QCOMPARE(child<QLabel>(ch == inCh ? "label_Input_Vol" : "label_Output_Vol")->text(),
                 QString("+2.0 dB"));
    } else {
        QTest::mouseClick(qobject_cast<QToolButton *>(w), Qt::LeftButton);
        QCOMPARE(type == 0 ? muteOf(ch) : pflOf(ch), SwitchOn);
        QVERIFY(w->styleSheet().contains(type == 0 ? "160, 51, 51" : "160,160,50"));
    }

    QCOMPARE(frames->count(), 1);
    const QList<QVariant> args = frames->takeFirst();
    // Neither mute, PFL nor fader has a band, hence -1 as the last argument. makeFrame() takes no
    // value, so the expected frame is made after the control has written the record.
    QCOMPARE(args.at(0).toByteArray(), makeReplyPattern(ch, type, -1));
    QCOMPARE(args.at(1).toByteArray(), makeFrame(type, ch, -1));
    // Byte 7 of a frame is the channel. Checking it apart from makeFrame() catches a channel that
    // is wrong in both frames alike.
    QCOMPARE(int(quint8(args.at(1).toByteArray().at(7))), ch);
}

// Compares with bytes written out by hand, so that a change in makeFrame() or makeReplyPattern()
// shows even where the other tests, which use both, would still agree. Byte 7 is channel 2 and
// byte 9 the fader value, 190 or BE.
void TestMainView::faderFrameBytes()
{
    view->showChannel(2);
    faderOf(2) = 0;
    child<DSlider>("horizontalSlider_Input")->setValue(190);
    QCOMPARE(frames->count(), 1);
    QCOMPARE(frames->at(0).at(0).toByteArray(), QByteArray::fromHex("65820201"));
    QCOMPARE(frames->at(0).at(1).toByteArray(), QByteArray::fromHex("c56735313130040201bec1"));
}

// The device may hold a switch value other than 0 and SwitchOn. The button must take it as on, so
// a click stores 0; looking only for SwitchOn would turn the switch on again.
void TestMainView::oddSwitchValueTurnsOff()
{
    view->showChannel(12);
    pflOf(12) = 5;
    // Showing the same channel again makes the button read the 5 just put into the record.
    view->showChannel(12);
    QToolButton *pfl = child<QToolButton>("toolButton_PFL_Output");
    QVERIFY(pfl->styleSheet().contains("160,160,50"));   // any non-zero value shows on
    QTest::mouseClick(pfl, Qt::LeftButton);
    QCOMPARE(pflOf(12), 0);
    QVERIFY(pfl->styleSheet().contains("color: rgb(150,150,150)"));
}

// Handles 0 to 12 are equaliser bands, 100 is the high-pass and 200 the low-pass. The rows reach
// each kind of page, up to the last of the 13 output bands.
void TestMainView::graphDragWritesChannelInFront_data()
{
    QTest::addColumn<int>("ch");
    QTest::addColumn<int>("handle");
    QTest::addColumn<int>("hz");

    QTest::newRow("mono band 1") << 2 << 1 << 1001;
    QTest::newRow("stereo band 0") << 7 << 0 << 80;
    QTest::newRow("digital band 3") << 8 << 3 << 12000;
    QTest::newRow("effect band 2") << 10 << 2 << 2000;
    QTest::newRow("aux band 12") << 13 << 12 << 16000;
    QTest::newRow("main band 5") << 15 << 5 << 400;
    QTest::newRow("mono high-pass") << 4 << 100 << 200;
    QTest::newRow("effect low-pass") << 9 << 200 << 632;
    QTest::newRow("aux high-pass") << 11 << 100 << 40;
    QTest::newRow("main low-pass") << 15 << 200 << 10000;
}

void TestMainView::graphDragWritesChannelInFront()
{
    QFETCH(int, ch);
    QFETCH(int, handle);
    QFETCH(int, hz);

    view->showChannel(ch);
    // Emits what the graph sends on a drag, so the test needs no mouse positions: handle,
    // frequency in Hz, gain in dB and Q.
    emit chart->valueChange(dragStep(handle, hz, 2.35f, 2.99f));

    const EqFields f = eqFields(ch);
    int type = 3;
    int sub = handle;
    // All three frames are compared below with the frame of the finished record, so gain,
    // frequency and Q must be stored before the first frame is sent.
    int count = 3;   // gain, frequency and Q each send the whole band
    // A filter has only its frequency to send, so one frame goes out, with no band number.
    if (handle == 100) {
        QCOMPARE(f.r[f.hpf], hzToFreqIndex(hz));
        type = 10, sub = -1, count = 1;
    } else if (handle == 200) {
        QCOMPARE(f.r[f.lpf], hzToFreqIndex(hz));
        type = 9, sub = -1, count = 1;
    } else {
        QCOMPARE(f.r[f.freq0 + handle], hzToFreqIndex(hz));
        // Gain is stored in tenths of a dB above -12: (2.35 + 12) * 10 is 143.5, kept as 143. Q is
        // stored in tenths as well, so 2.99 gives 29.9 and is kept as 29. Rounding would give 144
        // and 30.
        QCOMPARE(f.r[f.gain0 + handle], 143);   // 2.35 dB, truncated
        QCOMPARE(f.r[f.q0 + handle], 29);       // Q 2.99 truncated
    }
    QCOMPARE(frames->count(), count);
    for (const QList<QVariant> &args : *frames) {
        QCOMPARE(args.at(0).toByteArray(), makeReplyPattern(ch, type, sub));
        QCOMPARE(args.at(1).toByteArray(), makeFrame(type, ch, sub));
        QCOMPARE(int(quint8(args.at(1).toByteArray().at(7))), ch);
    }
}

// The graph is shared by all pages, so its signals have to follow the active side: first to
// channel 15, then, after the input side is entered, to channel 3.
void TestMainView::graphFollowsActiveSide()
{
    view->showChannel(3);
    view->showChannel(15);
    emit chart->valueChange(dragStep(0, 100));
    QCOMPARE(frames->count(), 3);
    QCOMPARE(int(quint8(frames->last().at(1).toByteArray().at(7))), 15);

    frames->clear();
    QTest::mouseClick(child<QToolButton>("toolButton_Input_enter"), Qt::LeftButton);
    // The high-pass handle sends a single frame, and the third byte of its reply pattern is
    // channel 3.
    emit chart->valueChange(dragStep(100, 300));
    QCOMPARE(frames->count(), 1);
    QCOMPARE(frames->last().at(0).toByteArray(), QByteArray::fromHex("65820304"));
    QCOMPARE(inputChannels[3][InputChannelData::hpfFreq], hzToFreqIndex(300));

    // Presses and resizes reach the page without sending.
    frames->clear();
    emit chart->selectChang(2);
    emit chart->selectChang(-1);
    emit chart->sizeChange();
    QCOMPARE(frames->count(), 0);
}

void TestMainView::dragValuesAreBounded()
{
    view->showChannel(12);
    // Every value lies below its range: 0 Hz is stored as index 0, -40 dB as gain 0 and Q 0 as 3.
    // Channel 12 is outputChannels[1].
    emit chart->valueChange(dragStep(1, 0, -40.0f, 0.0f));
    QCOMPARE(outputChannels[1][OutputChannelData::eqFreq1], 0);     // 20 Hz
    QCOMPARE(outputChannels[1][OutputChannelData::eqGain1], 0);     // -12 dB
    QCOMPARE(outputChannels[1][OutputChannelData::eqQ1], 3);        // Q 0.3
    // Far above the range, so the stored index is the last one, 2855.
    emit chart->valueChange(dragStep(200, 65535));
    QCOMPARE(outputChannels[1][OutputChannelData::lpfFreq], 2855);  // 20000 Hz

    // Handles the page has no band for change nothing.
    frames->clear();
    // An output page has bands 0 to 12, so 15 lies past the last of them, and 150 is neither a
    // band nor one of the two filter handles.
    emit chart->valueChange(dragStep(15, 1000));
    emit chart->valueChange(dragStep(150, 1000));
    QCOMPARE(frames->count(), 0);
}

// Each field is put outside its range, on one side or the other, before the page loads it. The
// graph gets the nearest allowed value: index 4000 is past the last one, 2855, and becomes 20000
// Hz, index -10 becomes 20 Hz, gain 999 becomes +12 dB and Q 0 becomes 0.3.
void TestMainView::deviceValuesAreBoundedForTheGraph()
{
    InputChannelData &r = inputChannels[5];
    r[InputChannelData::hpfType] = 9;
    r[InputChannelData::lpfType] = -3;
    r[InputChannelData::hpfFreq] = 4000;
    r[InputChannelData::lpfFreq] = -10;
    r[InputChannelData::eqQ0] = 0;
    r[InputChannelData::eqGain0] = 999;
    r[InputChannelData::eqFreq0] = 5000;

    view->showChannel(5);

    const EqCurveParams p = chart->params();
    QCOMPARE(p.hpfType, 6);
    QCOMPARE(p.lpfType, 0);
    QCOMPARE(p.hpfFreq, 20000.0f);
    QCOMPARE(p.lpfFreq, 20.0f);
    QCOMPARE(p.q[0], 0.3f);
    QCOMPARE(p.gain[0], 12.0f);
    QCOMPARE(p.freq[0], 20000.0f);
    QCOMPARE(r[InputChannelData::hpfType], 9);   // the model keeps what the device sent
}

// "stored" means the page takes the other channel and loads it. "held reloaded" means it keeps its
// own channel but loads that one again, and "ignored" that it keeps it and leaves the graph alone.
void TestMainView::channelPageHoldsItsChannels_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<int>("shown");
    QTest::addColumn<int>("other");
    QTest::addColumn<QString>("result");   // "stored", "held reloaded" or "ignored"

    // The mono page holds any input record; the effect returns are not one.
    QTest::newRow("mono takes stereo 7") << "InputView" << 3 << 7 << "stored";
    QTest::newRow("mono takes digital 8") << "InputView" << 3 << 8 << "stored";
    QTest::newRow("mono keeps for effect 9") << "InputView" << 3 << 9 << "held reloaded";
    QTest::newRow("mono keeps for 12") << "InputView" << 3 << 12 << "held reloaded";
    QTest::newRow("mono keeps for -1") << "InputView" << 3 << -1 << "held reloaded";
    QTest::newRow("stereo keeps for 3") << "StereoView" << 6 << 3 << "held reloaded";
    QTest::newRow("stereo keeps for 8") << "StereoView" << 7 << 8 << "held reloaded";
    QTest::newRow("digital ignores 7") << "DigitalView" << 8 << 7 << "ignored";
    QTest::newRow("effect ignores 11") << "EFF_View" << 9 << 11 << "ignored";
    QTest::newRow("aux ignores 15") << "OutputView" << 12 << 15 << "ignored";
    QTest::newRow("main ignores 14") << "MainOutputView" << 15 << 14 << "ignored";
}

void TestMainView::channelPageHoldsItsChannels()
{
    QFETCH(QString, page);
    QFETCH(int, shown);
    QFETCH(int, other);
    QFETCH(QString, result);

    activate();
    view->showChannel(shown);
    // The local variable page hides the member function of that name, hence this->.
    ChannelPage *p = this->page(page);
    QVERIFY(p);
    QCOMPARE(stack()->currentWidget(), p);
    // Together with the two writes below, this gives each outcome its own frequency: the old one
    // if nothing is loaded, index 300 if the held channel is loaded again, 600 if the other one
    // is.
    const float before = chart->params().hpfFreq;
    eqFields(shown).r[eqFields(shown).hpf] = 300;
    // Guards the row with -1, for which eqFields() would point in front of the array.
    if (other >= 0 && other < ChannelCount)
        eqFields(other).r[eqFields(other).hpf] = 600;
    // Moves the focus away from the page first, so that finding it there afterwards shows that
    // setChannel() took it.
    child<DComboBox>("comboBox_INCH")->setFocus();

    p->setChannel(other);

    QCOMPARE(QApplication::focusWidget(), p);   // every call takes the focus
    const float expected = result == "stored" ? float(freqIndexToHz(600))
                         : result == "held reloaded" ? float(freqIndexToHz(300)) : before;
    QCOMPARE(chart->params().hpfFreq, expected);

    // A drag step goes to the channel the page holds afterwards.
    const int held = result == "stored" ? other : shown;
    // The graph alone cannot tell which channel the page holds when the call was ignored, so a
    // drag step is sent to see which record and frame it reaches.
    p->applyChartValue(dragStep(100, 1000));
    QCOMPARE(eqFields(held).r[eqFields(held).hpf], hzToFreqIndex(1000));
    QCOMPARE(frames->count(), 1);
    QCOMPARE(int(quint8(frames->at(0).at(1).toByteArray().at(7))), held);
}

void TestMainView::relaysPageSignals()
{
    // Counts the lock signals apart from the frames, since only some of the pages are asked to
    // send one.
    QSignalSpy locks(view.get(), &MainView::interfaceEnabled);
    const char *pages[] = {"InputView", "StereoView", "DigitalView",
                           "EFF_View", "MainOutputView", "OutputView"};
    // The layout and other objects may be children of the same parent, so only those with the
    // class name of a page are used.
    for (QObject *page : stack()->parentWidget()->children()) {
        const QString name = page->metaObject()->className();
        if (!std::count(std::begin(pages), std::end(pages), name))
            continue;
        // Emptied for every page, so that the one frame counted below must come from this page.
        frames->clear();
        // A signal can be called by name through the meta object, which saves knowing each page's
        // type. The class name goes along as the reply pattern and must come out of the view
        // unchanged.
        QVERIFY(QMetaObject::invokeMethod(page, "CommunicationWrite", Q_ARG(QByteArray, name.toLatin1()),
                                          Q_ARG(QByteArray, QByteArray("frame"))));
        QCOMPARE(frames->count(), 1);
        QCOMPARE(frames->at(0).at(0).toByteArray(), name.toLatin1());
        QCOMPARE(frames->at(0).at(1).toByteArray(), QByteArray("frame"));
        if (name == "InputView" || name == "OutputView") {
            QVERIFY(QMetaObject::invokeMethod(page, "interfaceEnabled", Q_ARG(bool, false)));
            QCOMPARE(locks.count(), 1);
            // takeFirst() also empties the spy, so the count is 1 again for the next page and 0
            // after the loop.
            QCOMPARE(locks.takeFirst().at(0).toBool(), false);
        }
    }
    QCOMPARE(locks.count(), 0);
    emit view->FxModechange();   // reaches the effect page's slot
}

// refreshChannelPage() must reload only when the channel is valid and its page is in front. The
// records are changed without telling the view, so the graph keeps its old curve until a reload
// really happens.
void TestMainView::eqResetReloadsPageInFront()
{
    view->showChannel(9);
    for (int b = 0; b < EffectChannelData::BandCount; ++b) {
        effectChannels[0][EffectChannelData::eqGain0 + b] = 130 + b;
        effectChannels[0][EffectChannelData::eqQ0 + b] = 6;
        effectChannels[0][EffectChannelData::eqFreq0 + b] = 512;
    }
    // 16 is one past the last channel and -1 comes before the first; neither may reload the page.
    view->refreshChannelPage(16);
    view->refreshChannelPage(-1);
    view->refreshChannelPage(12);   // its page is not in front
    // 120 is the gain of 0 dB, (0 + 12) * 10, so the graph still has the start value and not the
    // 130 stored above.
    QCOMPARE(chart->params().gain[0], levelToDb(120));

    view->refreshChannelPage(10);   // the effect page reloads the return it holds
    const EqCurveParams p = chart->params();
    // The gains differ from band to band, 130 to 133, so bands loaded in the wrong order would
    // show. Q 6 is 0.6 in tenths.
    for (int b = 0; b < EffectChannelData::BandCount; ++b) {
        QCOMPARE(p.gain[b], levelToDb(130 + b));
        QCOMPARE(p.q[b], 0.6f);
        QCOMPARE(p.freq[b], float(freqIndexToHz(512)));
    }
    QCOMPARE(p.bandCount, 4);
    QCOMPARE(frames->count(), 0);
}

// Three bars share one level: the first runs up to 90, the second from 90 to 120 and the third
// from there to 127. A level below a bar leaves it at its lower end, so 91 gives 90, 91 and 120.
// Levels above 127 are dropped, not cut to 127.
void TestMainView::meters_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("s1");
    QTest::addColumn<int>("s2");
    QTest::addColumn<int>("s3");

    QTest::newRow("0 empties") << 0 << 0 << 90 << 120;
    QTest::newRow("90") << 90 << 90 << 90 << 120;
    QTest::newRow("91") << 91 << 90 << 91 << 120;
    QTest::newRow("120") << 120 << 90 << 120 << 120;
    QTest::newRow("121") << 121 << 90 << 120 << 121;
    QTest::newRow("127 full") << 127 << 90 << 120 << 127;
    QTest::newRow("128 unchanged") << 128 << 50 << 90 << 120;
    QTest::newRow("255 unchanged") << 255 << 50 << 90 << 120;
    QTest::newRow("negative empties") << -4 << 0 << 90 << 120;
}

void TestMainView::meters()
{
    QFETCH(int, level);
    QFETCH(int, s1);
    QFETCH(int, s2);
    QFETCH(int, s3);

    // Starts both meters at 50, so that a dropped level, which leaves 50, differs from an emptied
    // meter, which reads 0.
    view->setMainLevelL(50);
    view->setMainLevelR(50);
    view->setMainLevelL(level);
    view->setMainLevelR(level);
    for (const char *side : {"L", "R"}) {
        const QByteArray name = QByteArray("progressBar_") + side;
        QCOMPARE(child<QProgressBar>(name + "1")->value(), s1);
        QCOMPARE(child<QProgressBar>(name + "2")->value(), s2);
        QCOMPARE(child<QProgressBar>(name + "3")->value(), s3);
    }
}

void TestMainView::languageChangeRefillsSelectors()
{
    // Puts the input selector on item 4 and the output selector on item 3, neither of them the
    // first item, so a refill that failed to restore the choice would show.
    view->showChannel(4);
    view->showChannel(13);
    InstalledTranslation english(EnglishQm);
    QVERIFY(english.isInstalled());
    QCoreApplication::processEvents();   // the language change is posted to every window

    DComboBox *input = child<DComboBox>("comboBox_INCH");
    DComboBox *output = child<DComboBox>("comboBox_OUTCH");
    // The texts are collected while English is installed but compared only after it is removed: a
    // failed comparison leaves the test at once and would skip the steps in between.
    QStringList inputs, outputs;
    for (int i = 0; i < input->count(); ++i)
        inputs << input->itemText(i);
    for (int i = 0; i < output->count(); ++i)
        outputs << output->itemText(i);
    const QString enter = child<QToolButton>("toolButton_Output_enter")->text();
    const QString mute = child<QToolButton>("toolButton_Mute_Input")->text();
    const QString pfl = child<QToolButton>("toolButton_PFL_Output")->text();
    english.remove();
    QCoreApplication::processEvents();

    QCOMPARE(inputs, QStringList({"CH1", "CH2", "CH3", "CH4", "CH5", "CH6", "ST1", "ST2",
                                  "DIGITAL", "Fx1", "Fx2"}));
    QCOMPARE(outputs, QStringList({"Main", "AUX1", "AUX2", "AUX3/4", "AUX5/6"}));
    QCOMPARE(enter, QString("ENTER"));
    QCOMPARE(mute, QString("MUTE"));
    QCOMPARE(pfl, QString("PFL"));
    // Refilling moves the index about, but neither selector has the focus, so this switches no
    // channel and the old items are chosen again.
    QCOMPARE(input->currentIndex(), 4);
    QCOMPARE(output->currentIndex(), 3);
    QCOMPARE(currentChannel, 13);
    QCOMPARE(frames->count(), 0);
    // Back in the source language.
    QCOMPARE(input->itemText(8), QString::fromUtf8("数字通道"));
}

// Here the output selector has the focus, so the refill does act: item 0 is the main output,
// channel 15, and replaces the 13 held before. The input selector has no focus and keeps its item,
// 7.
void TestMainView::languageChangeWithFocusedSelector()
{
    activate();
    view->showChannel(13);
    // Makes the input side active, so that the change to the main output page below can only come
    // from the refill.
    view->showChannel(7);
    DComboBox *output = child<DComboBox>("comboBox_OUTCH");
    output->setFocus();

    sendLanguageChange(view.get());

    // The refill's first item arrives as a choice while the selector has focus.
    QCOMPARE(currentChannel, 15);
    QCOMPARE(pageInFront(), QString("MainOutputView"));
    QCOMPARE(output->currentIndex(), 0);
    QCOMPARE(child<DComboBox>("comboBox_INCH")->currentIndex(), 7);
    QCOMPARE(frames->count(), 0);
}

// Until showChannel() is called neither side holds a channel, and every control, graph signal and
// refresh must leave the model alone. Channel 0 is watched because it is the record a side without
// a channel would most easily write to by mistake.
void TestMainView::nothingActsBeforeFirstShowChannel()
{
    // As with 99 above, a number no channel has, so that any write to currentChannel shows.
    currentChannel = 77;
    // A copy of the whole record, compared byte by byte at the end, so that a write to any of its
    // fields is found and not just one to those the controls stand for.
    const InputChannelData before = inputChannels[0];
    activate();
    for (const char *name : {"toolButton_Mute_Input", "toolButton_PFL_Input", "toolButton_Mute_Output",
                             "toolButton_PFL_Output", "toolButton_Input_enter", "toolButton_Output_enter"})
        QTest::mouseClick(child<QToolButton>(name), Qt::LeftButton);
    child<DSlider>("horizontalSlider_Input")->setValue(120);
    child<DSlider>("horizontalSlider_Output")->setValue(120);
    DComboBox *input = child<DComboBox>("comboBox_INCH");
    QCOMPARE(input->currentIndex(), -1);   // no side has a channel yet
    // Not even a choice in a focused selector: it would give one side a
    // channel while the other has none.
    DComboBox *output = child<DComboBox>("comboBox_OUTCH");
    // Both selectors are tried with the focus, the condition under which a choice acts once the
    // sides have channels.
    output->setFocus();
    output->setCurrentIndex(2);
    input->setFocus();
    input->setCurrentIndex(3);
    QCOMPARE(pageInFront(), QString("InputView"));
    // Clicked again after the choices: had one of them given the output side channel 12, these two
    // would now act on it.
    QTest::mouseClick(child<QToolButton>("toolButton_Output_enter"), Qt::LeftButton);
    QTest::mouseClick(child<QToolButton>("toolButton_Mute_Output"), Qt::LeftButton);
    emit chart->valueChange(dragStep(0, 500));
    emit chart->valueChange(dragStep(100, 500));
    emit chart->selectChang(1);
    emit chart->sizeChange();
    view->refreshChannelPage(0);
    emit view->FxModechange();

    QCOMPARE(frames->count(), 0);
    QCOMPARE(currentChannel, 77);
    QVERIFY(memcmp(&before, &inputChannels[0], sizeof before) == 0);
}

// Runs nothing itself: init() has set the start values and built the view, and that alone must
// leave both types at 255 in every effect channel, before any channel is shown.
void TestMainView::effectPageMarksTypesUnknown()
{
    for (const EffectChannelData &fx : effectChannels) {
        QCOMPARE(int(fx.params[EffectParamBlock::wahType]), 255);
        QCOMPARE(int(fx.params[EffectParamBlock::distType]), 255);
    }
}

// The view is made of widgets and needs a QApplication, which this macro creates; the link tests
// do with the guiless one.
QTEST_MAIN(TestMainView)
#include "tst_mainview.moc"
