// The all-channels page driven headless: every kind of strip control writes
// its model field and sends its frame; refreshes, bus changes and meters.

#include "selectview.h"

#include "commandframe.h"
#include "mixermodel.h"
#include "modalanswerer.h"
#include "translation.h"
#include "valuetext.h"

#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QStackedWidget>
#include <QToolButton>
#include <QtTest>

#include <cstring>
#include <functional>
#include <memory>

namespace {

// The looks the page gives its switch buttons.
const char *const muteOn =
    "QToolButton{    border: 1px solid rgb(50,50,50);    border-radius: 3px;    color: rgb(255,255,255);    background-color: rgb(160, 51, 51);}QToolButton:hover{    background-color: rgb(180, 58, 58);}QToolButton:pressed{    background-color: rgb(180, 58, 58);}";
// These sheets are compared as whole strings with what styleSheet() returns, so even a moved space
// or reordered property in the page's sheet fails the tests that use them.
const char *const pflOn =
    "QToolButton{    border: 1px solid rgb(50,50,50);    border-radius: 3px;    color: rgb(255,255,255);    background-color: rgb(160,160,50);}QToolButton:hover{    background-color: rgb(180, 180, 56);}QToolButton:pressed{    background-color: rgb(180, 180, 56);}";
const char *const phantomOn =
    "QToolButton{    border-radius: 3px;    color:rgb(150,150,150);    border: 1px solid rgb(50,50,50);    background-color: rgb(41, 83, 41);}QToolButton:hover{    background-color: rgb(49, 100, 49);}QToolButton:pressed{    background-color: rgb(49, 100, 49);}";
// One off look serves mute, PFL and 48V alike, so a test of those three needs just the on look
// that belongs to the button.
const char *const switchOff =
    "QToolButton{    border: 1px solid rgb(50,50,50);    border-radius: 3px;    color: rgb(150,150,150);    background-color: rgba(83, 26, 26,0);}QToolButton:hover{    border: 1px solid rgb(150,150,150);}QToolButton:pressed{    border: 1px solid rgb(150,150,150);}";
// The L and R buttons have sheets of their own because the pair shares an edge: the left one drops
// its right border and the right one its left border, in both states and, when off, under hover
// and press too.
const char *const leftOn =
    "QToolButton{    border-radius: 3px;    border: 1px solid rgb(50,50,50);    color:rgb(150,150,150);    border-right:0px;    background-color: rgb(41, 83, 41);}QToolButton:hover{    background-color: rgb(49, 100, 49);}QToolButton:pressed{    background-color: rgb(49, 100, 49);}";
const char *const leftOff =
    "QToolButton{    border-radius: 3px;    border: 1px solid rgb(50,50,50);    border-right:0px;    color: rgb(150,150,150);    background-color: rgba(83, 26, 26,0);}QToolButton:hover{    border: 1px solid rgb(150,150,150);    border-right:0px;}QToolButton:pressed{    border: 1px solid rgb(150,150,150);    border-right:0px;}";
const char *const rightOn =
    "QToolButton{    border-radius: 3px;    border: 1px solid rgb(50,50,50);    color:rgb(150,150,150);    background-color: rgb(41, 83, 41);    border-left:0px;}QToolButton:hover{    background-color: rgb(49, 100, 49);}QToolButton:pressed{    background-color: rgb(49, 100, 49);}";
const char *const rightOff =
    "QToolButton{    color: rgb(150,150,150);    border-radius: 3px;    border: 1px solid rgb(50,50,50);    border-left:0px;    background-color: rgba(83, 26, 26,0);}QToolButton:hover{    border: 1px solid rgb(150,150,150);    border-left:0px;}QToolButton:pressed{    border: 1px solid rgb(150,150,150);    border-left:0px;}";
// A bus selector that is not chosen has an empty sheet, which is why the tests compare the others
// with QString().
const char *const busSelected =
    "QToolButton{border:1px solid rgb(255,255,255); color:rgb(255,255,255);}";

// Strip names by ChannelNumber: enter / mute / PFL buttons, fader, fader label.
struct StripNames {
    const char *enter, *mute, *pfl, *fader, *faderLabel;
};
// Position is the channel number used throughout: 0 to 5 are CH1 to CH6, 6 and 7 the stereo
// strips, 8 digital, 9 and 10 the effects, 11 to 14 the AUX outputs and 15 the main output. Object
// names match by exact case, and the digital row mixes "digital" with "Digital", so evening out
// the spelling here would make the lookup fail.
const StripNames strips[ChannelCount] = {
    {"toolButton_enter_CH1", "toolButton_mute_CH1", "toolButton_PFL_CH1", "horizontalSlider_CH1", "label_CH1"},
    {"toolButton_enter_CH2", "toolButton_mute_CH2", "toolButton_PFL_CH2", "horizontalSlider_CH2", "label_CH2"},
    {"toolButton_enter_CH3", "toolButton_mute_CH3", "toolButton_PFL_CH3", "horizontalSlider_CH3", "label_CH3"},
    {"toolButton_enter_CH4", "toolButton_mute_CH4", "toolButton_PFL_CH4", "horizontalSlider_CH4", "label_CH4"},
    {"toolButton_enter_CH5", "toolButton_mute_CH5", "toolButton_PFL_CH5", "horizontalSlider_CH5", "label_CH5"},
    {"toolButton_enter_CH6", "toolButton_mute_CH6", "toolButton_PFL_CH6", "horizontalSlider_CH6", "label_CH6"},
    {"toolButton_enter_ST1", "toolButton_mute_ST1", "toolButton_PFL_ST1", "horizontalSlider_ST1", "label_ST1"},
    {"toolButton_enter_ST2", "toolButton_mute_ST2", "toolButton_PFL_ST2", "horizontalSlider_ST2", "label_ST2"},
    {"toolButton_enter_digital", "toolButton_mute_digital", "toolButton_PFL_Digital", "horizontalSlider_Digital", "label_digital"},
    {"toolButton_enter_EFF1", "toolButton_mute_EFF1", "toolButton_PFL_EFF1", "horizontalSlider_EFF1", "label_EFF1"},
    {"toolButton_enter_EFF2", "toolButton_mute_EFF2", "toolButton_PFL_EFF2", "horizontalSlider_EFF2", "label_EFF2"},
    {"toolButton_enter_AUX1", "toolButton_mute_AUX1", "toolButton_PFL_AUX1", "horizontalSlider_AUX1", "label_AUX1"},
    {"toolButton_enter_AUX2", "toolButton_mute_AUX2", "toolButton_PFL_AUX2", "horizontalSlider_AUX2", "label_AUX2"},
    {"toolButton_enter_AUX3", "toolButton_mute_AUX3", "toolButton_PFL_AUX3", "horizontalSlider_AUX3", "label_AUX3"},
    {"toolButton_enter_AUX4", "toolButton_mute_AUX4", "toolButton_PFL_AUX4", "horizontalSlider_AUX4", "label_AUX4"},
    {"toolButton_enter_Main", "toolButton_mute_Main", "toolButton_PFL_Main", "horizontalSlider_Main", "label_Main"},
};

// The model field of a strip control, by record kind, from the field numbers
// themselves rather than the code under test.
qint32 &field(int channel, int input, int effect, int output)
{
    // The three kinds of record lie in separate arrays, so the channel number is first narrowed to
    // a kind and then made relative to that kind's first channel. Channel 10 becomes
    // effectChannels[1], channel 15 becomes outputChannels[4]. Just the field number of the kind
    // that is hit gets used; the other two arguments are ignored.
    if (channel < FirstEffectChannel)
        return inputChannels[channel][input];
    if (channel < FirstOutputChannel)
        return effectChannels[channel - FirstEffectChannel][effect];
    return outputChannels[channel - FirstOutputChannel][output];
}

// Returning a reference lets a test set the field before an action and read it again through the
// same name afterwards.
qint32 &muteAt(int ch) { return field(ch, 0, 0, 0); }
qint32 &pflAt(int ch) { return field(ch, 1, 1, 1); }
// The fader sits at a different place in each kind of record: field 4 of an input, 2 of an effect,
// 5 of an output. Mute and PFL have the same place in all three.
qint32 &faderAt(int ch) { return field(ch, 4, 2, 5); }

// A copy of the whole model at one moment. Comparing two copies shows that no field of any channel
// was written, including one a test did not think of. The sizeof terms rely on the three names
// being real arrays; turned into pointers, they would copy a few bytes and the comparison would
// prove little.
QByteArray modelBytes()
{
    QByteArray bytes;
    bytes.append(reinterpret_cast<const char *>(inputChannels), sizeof inputChannels);
    bytes.append(reinterpret_cast<const char *>(effectChannels), sizeof effectChannels);
    bytes.append(reinterpret_cast<const char *>(outputChannels), sizeof outputChannels);
    return bytes;
}

// Zero has a text of its own, written out here. For other values the text comes from faderToText,
// so a label test shows that the label follows the converter, not that the converter's wording is
// right.
QString faderText(int value)
{
    return value == 0 ? QString::fromUtf8("- ∞") : faderToText(value);
}

// Drops the style parser's complaints about the forms' own colour quirks.
QtMessageHandler previousHandler = nullptr;
// Other messages must be passed on: QTest::ignoreMessage in assignment() works through the handler
// that was installed before this one, and would report its message as not received if it were
// swallowed here. Installing this function a second time would store it as its own predecessor and
// make it call itself without end.
void quietCss(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (!message.startsWith(QLatin1String("QCssParser::")))
        previousHandler(type, context, message);
}

// Records the object names of the widgets that receive one kind of event.
class EventRecorder : public QObject
{
public:
    // The list belongs to the caller and must live as long as the recorder is installed. A widget
    // is appended once per event, so one name can occur several times.
    EventRecorder(QEvent::Type type, QStringList *names) : type(type), names(names) {}
    // Installed on qApp, the filter sees the events of every object in the main thread, hence the
    // test for widgets. Returning false lets the event go on to its receiver, so that recording
    // changes nothing.
    bool eventFilter(QObject *object, QEvent *event) override
    {
        if (event->type() == type && object->isWidgetType())
            names->append(object->objectName());
        return false;
    }

private:
    QEvent::Type type;
    QStringList *names;
};

} // namespace

// The model arrays are globals, so what one row writes would reach the next; init() therefore
// rebuilds model, page and spy before each test function and each data row. Tests act on the page
// by a click, a slider move or a direct slot call, then look at the model, at the widget and at
// the recorded writes.
class TestSelectView : public QObject
{
    Q_OBJECT

private:
    // Looks a widget up by object name and type; a widget of another type counts as missing too.
    // Ending the run with the name in the message is clearer than the crash a null pointer would
    // cause at the call.
    template <typename T>
    T *w(const char *name)
    {
        T *widget = page->findChild<T *>(QLatin1String(name));
        if (!widget)
            qFatal("no widget %s", name);
        return widget;
    }

    // Exactly one frame of (type, channel) was sent, built from the model as it is now.
    void expectOneFrame(int type, int channel)
    {
        // The spy must have been cleared since the last frame, or the count is not 1. A failed
        // check leaves just this helper: the failure is recorded, but the calling test goes on
        // with its next line.
        QCOMPARE(writes->count(), 1);
        // The expected frame is built now, after the action, so it carries the value the model
        // holds at this point. Changing the model between the action and this call would make a
        // correct frame look wrong.
        const QByteArray frame = makeFrame(type, channel, -1);
        // Two empty arrays would compare equal, so a channel and type for which no frame can be
        // built must not pass as a match.
        QVERIFY(!frame.isEmpty());
        // The signal carries the reply pattern first and the frame second. The two builders take
        // their arguments in opposite order: channel then type here, type then channel in
        // makeFrame.
        QCOMPARE(writes->at(0).at(0).toByteArray(), makeReplyPattern(channel, type, -1));
        QCOMPARE(writes->at(0).at(1).toByteArray(), frame);
    }

    // Answers the modal boxes from here on with `button`, after running
    // `whileOpen`; their titles and texts are recorded in `boxes`.
    void answerNextBox(QMessageBox::StandardButton button, std::function<void()> whileOpen = {})
    {
        // A new answerer starts with empty lists, so titles and texts hold just the boxes opened
        // after this call.
        boxes.reset(new ModalAnswerer);
        boxes->questionAnswer = button;
        // The copy capture matters for `whileOpen`, a parameter that is gone by the time a box
        // opens. `boxButtons` is a member and is reached through `this`, so the test sees what is
        // stored there.
        boxes->boxHandler = [=](QMessageBox *box) {
            boxButtons = box->standardButtons();
            // Calling an empty std::function throws, and callers that just want an answer leave
            // the argument out.
            if (whileOpen)
                whileOpen();
        };
    }

    // Made in init() and deleted in cleanup(), so no test may keep or delete it.
    SelectView *page = nullptr;
    QSignalSpy *writes = nullptr;
    // Empty until answerNextBox() is called; a test that makes the page ask its 48V question has
    // to call that first.
    std::unique_ptr<ModalAnswerer> boxes;
    // Buttons offered by the last box that was answered. It is copied while the box is open, since
    // the box may be gone once the click returns.
    QMessageBox::StandardButtons boxButtons;

private slots:
    // Done once for the whole run, and not per test, so that `previousHandler` stays the handler
    // of the test library.
    void initTestCase() { previousHandler = qInstallMessageHandler(quietCss); }

    void init()
    {
        // Zeroing comes before the start values, so a field they do not set cannot keep what an
        // earlier test left in it.
        std::memset(inputChannels, 0, sizeof inputChannels);
        std::memset(effectChannels, 0, sizeof effectChannels);
        std::memset(outputChannels, 0, sizeof outputChannels);
        setModelStartValues();
        page = new SelectView;
        // Until its first refresh the page ignores switches and sliders, as beforeFirstRefresh()
        // shows; without this call the other tests would find dead controls. The spy is attached
        // afterwards and starts from an empty list.
        page->refreshAll();
        writes = new QSignalSpy(page, &SelectView::CommunicationWrite);
        boxButtons = QMessageBox::NoButton;
    }

    void cleanup()
    {
        // The answerer goes first, then the spy, and last the page the spy listens to.
        boxes.reset();
        delete writes;
        delete page;
    }

    void beforeFirstRefresh()
    {
        // `page` has already been refreshed by init(), so the state before the first refresh can
        // be seen just on a page made here.
        SelectView fresh;
        QSignalSpy sent(&fresh, &SelectView::CommunicationWrite);
        QSignalSpy entered(&fresh, &SelectView::enterInterface);
        const QByteArray before = modelBytes();

        auto *stack = fresh.findChild<QStackedWidget *>("stackedWidget");
        // This is the stack page the form opens with; the first refresh replaces it with the main
        // output.
        QCOMPARE(stack->currentWidget()->objectName(), QString("page_AUX4"));
        for (const char *hidden : {"frame_10", "frame_11", "frame_19"})
            QVERIFY(fresh.findChild<QWidget *>(hidden)->isHidden());
        QVERIFY(!fresh.findChild<QWidget *>("frame_18")->isHidden());
        QVERIFY(fresh.findChild<QScrollArea *>("scrollArea")->horizontalScrollBar()->styleSheet()
                    .startsWith("QScrollBar:horizontal {border: opx;background-color: rgb(60, 60,60);height: 12px;}"));

        // Guarded controls do nothing yet.
        fresh.findChild<QToolButton *>("toolButton_mute_CH1")->click();
        fresh.findChild<QToolButton *>("toolButton_CH2_L")->click();
        fresh.findChild<QSlider *>("horizontalSlider_CH3")->setValue(120);
        fresh.findChild<QSlider *>("horizontalSlider_CH3_Pan")->setValue(10);
        // The slot is called directly, and no answerer is installed here: if the guard let the
        // call through, the 48V question would open with nobody to close it.
        fresh.all_Button_48V_slot(0);
        QCOMPARE(sent.count(), 0);
        QCOMPARE(modelBytes(), before);

        // Enter and the bus selectors already act.
        fresh.findChild<QToolButton *>("toolButton_enter_ST2")->click();
        QCOMPARE(entered.count(), 1);
        // ST2 is the eighth strip, so its channel number is 7.
        QCOMPARE(entered.at(0).at(0).toInt(), 7);
        fresh.findChild<QToolButton *>("toolButton_AUX2_S")->click();
        QCOMPARE(stack->currentWidget()->objectName(), QString("page_AUX2"));
        QCOMPARE(sent.count(), 0);
    }

    void firstRefreshSelectsMain()
    {
        // Record 4 of the outputs is the main output, channel 15. The value is set before the page
        // exists, so the slider can show 190 just by reading the model in refreshAll().
        outputChannels[4][OutputChannelData::fader] = 190;
        SelectView fresh;
        QSignalSpy sent(&fresh, &SelectView::CommunicationWrite);
        fresh.refreshAll();
        QCOMPARE(fresh.findChild<QStackedWidget *>("stackedWidget")->currentWidget()->objectName(),
                 QString("page_MAIN"));
        QCOMPARE(fresh.findChild<QSlider *>("horizontalSlider_Main")->value(), 190);
        QCOMPARE(fresh.findChild<QLabel *>("label_Main")->text(), faderToText(190));
        QCOMPARE(fresh.findChild<QToolButton *>("toolButton_MAIN_S")->styleSheet(),
                 QString::fromLatin1(busSelected));
        // AUX5/6 was the page on top before the refresh, yet its selector must not be left looking
        // chosen.
        QCOMPARE(fresh.findChild<QToolButton *>("toolButton_AUX4_S")->styleSheet(), QString());
        QCOMPARE(sent.count(), 0);
    }

    void enterButtons()
    {
        QSignalSpy entered(page, &SelectView::enterInterface);
        for (int ch = 0; ch < ChannelCount; ++ch) {
            w<QToolButton>(strips[ch].enter)->click();
            // Checking the newest signal after each click ties the button to its channel; a total
            // alone would not notice two strips that were swapped.
            QCOMPARE(entered.last().at(0).toInt(), ch);
        }
        QCOMPARE(entered.count(), int(ChannelCount));
        // 16 and -1 lie just outside the channels 0 to 15. The count checked next stays at 16 when
        // neither is passed on.
        page->all_Button_enter_slot(16);
        page->all_Button_enter_slot(-1);
        QCOMPARE(entered.count(), int(ChannelCount));
        QCOMPARE(writes->count(), 0);
    }

    void switchButtons_data()
    {
        QTest::addColumn<bool>("pfl");
        QTest::addColumn<int>("channel");
        // The channels are taken at the edges of each kind of record: 0, 5, 6 and 8 for inputs,
        // both effects, and 11, 14 and 15 for outputs. A wrong offset between the three arrays
        // shows up there first.
        for (int ch : {0, 5, 6, 8, 9, 10, 11, 14, 15}) {
            QTest::addRow("mute %d", ch) << false << ch;
            QTest::addRow("pfl %d", ch) << true << ch;
        }
    }

    void switchButtons()
    {
        QFETCH(bool, pfl);
        QFETCH(int, channel);
        // A reference into the model, so the later comparisons read what the slot wrote and not a
        // copy taken here.
        qint32 &value = pfl ? pflAt(channel) : muteAt(channel);
        QToolButton *button = w<QToolButton>(pfl ? strips[channel].pfl : strips[channel].mute);
        const QString on = QString::fromLatin1(pfl ? pflOn : muteOn);
        const int type = pfl ? ParamType::Pfl : ParamType::Mute;

        // The start values leave some switches on, so the state is forced. The page is not
        // refreshed after it, which means the click has to toggle by the model's value and not by
        // the look of the button.
        value = 0;
        button->click();
        QCOMPARE(value, 127);
        QCOMPARE(button->styleSheet(), on);
        expectOneFrame(type, channel);
        // Byte 9 of the frame is the value. It is compared with a literal, so the check does not
        // depend on makeFrame.
        QCOMPARE(quint8(writes->at(0).at(1).toByteArray().at(9)), quint8(0x7F));

        writes->clear();
        button->click();
        QCOMPARE(value, 0);
        QCOMPARE(button->styleSheet(), QString::fromLatin1(switchOff));
        expectOneFrame(type, channel);

        // Any value other than 0 counts as on.
        value = 1;
        // Switching is not arithmetic on 127: from 1 the click must give 0, not 126 and not 127.
        writes->clear();
        button->click();
        QCOMPARE(value, 0);
        QCOMPARE(button->styleSheet(), QString::fromLatin1(switchOff));
    }

    void muteFrameBytes()
    {
        inputChannels[0][InputChannelData::mute] = 0;
        w<QToolButton>("toolButton_mute_CH1")->click();
        // Written out as bytes because expectOneFrame() takes its expectation from the program's
        // own builders and would agree with a mistake in them. The pattern ends with the channel,
        // 00, and the code for mute, 02. The frame repeats both at bytes 7 and 8, then has the
        // value 7f; its last byte, 81, equals 00 + 02 + 7f.
        QCOMPARE(writes->at(0).at(0).toByteArray(), QByteArray::fromHex("65820002"));
        QCOMPARE(writes->at(0).at(1).toByteArray(), QByteArray::fromHex("c567353131300400027f81"));
    }

    void switchSlotsIgnoreOtherIds()
    {
        const QByteArray before = modelBytes();
        // No button carries these ids, so the slots are called directly. They lie below and above
        // the channel range, where an unchecked id would index outside the model arrays.
        for (int id : {-1, 16, 1000}) {
            page->all_Button_mute_slot(id);
            page->all_Button_PFL_slot(id);
            page->all_Slider_Fader_slot(id);
            page->all_Slider_PAN_slot(id);
        }
        // 6, 8 and 15 are real channels, but ST1, digital and the main output have no 48V switch;
        // just CH1 to CH6 do.
        for (int id : {-1, 6, 8, 15})
            page->all_Button_48V_slot(id);
        // The effects and the AUX outputs are real channels without a pan, which among the outputs
        // belongs to the main one.
        for (int id : {9, 10, 11, 14})
            page->all_Slider_PAN_slot(id);
        QCOMPARE(writes->count(), 0);
        QCOMPARE(modelBytes(), before);
    }

    void phantom_data()
    {
        QTest::addColumn<int>("channel");
        QTest::addColumn<bool>("yes");
        QTest::addColumn<int>("whileOpen");   // value the model gets while the box is open, -1 none
        QTest::addColumn<int>("expected");
        QTest::newRow("yes CH1") << 0 << true << -1 << 127;
        QTest::newRow("yes CH6") << 5 << true << -1 << 127;
        QTest::newRow("no CH3") << 2 << false << -1 << 0;
        // The answer must act on the value as it is when the box closes. The switch is off at the
        // click, becomes 127 while the question is open, and Yes then turns it off, giving 0. A
        // slot that remembered the earlier 0 would write 127.
        QTest::newRow("yes after a refresh set it on") << 3 << true << 127 << 0;
    }

    void phantom()
    {
        QFETCH(int, channel);
        QFETCH(bool, yes);
        QFETCH(int, whileOpen);
        QFETCH(int, expected);
        // No start value is set here: the rows count on the model's start values having 48V off,
        // so that Yes leads to 127.
        qint32 &value = inputChannels[channel][InputChannelData::phantom48V];
        QToolButton *button = phantomButton(channel);
        const QString lookBefore = button->styleSheet();

        // The inner lambda may capture locals by reference because the box is modal: it opens and
        // closes within the click below, while this function is still running.
        answerNextBox(yes ? QMessageBox::Yes : QMessageBox::No, [&] {
            if (whileOpen >= 0)
                value = whileOpen;
        });
        button->click();

        // Comparing whole lists also proves that exactly one box was opened.
        QCOMPARE(boxes->titles, QStringList{QString()});
        QCOMPARE(boxes->texts, QStringList{QString::fromUtf8("正在操作48V？")});
        QCOMPARE(boxButtons, QMessageBox::Yes | QMessageBox::No);
        QCOMPARE(value, expected);
        if (!yes) {
            // After No there must be no trace: nothing sent, and the same sheet as before the
            // click.
            QCOMPARE(writes->count(), 0);
            QCOMPARE(button->styleSheet(), lookBefore);
            return;
        }
        QCOMPARE(button->styleSheet(), QString::fromLatin1(expected ? phantomOn : switchOff));
        expectOneFrame(ParamType::Phantom48V, channel);
    }

    void faders_data()
    {
        QTest::addColumn<int>("channel");
        QTest::addColumn<int>("bus");      // selector to press first, -1 none
        QTest::addColumn<int>("value");
        QTest::newRow("CH1") << 0 << -1 << 190;
        QTest::newRow("digital") << 8 << -1 << 250;
        QTest::newRow("Fx2 off") << 10 << -1 << 0;
        // The AUX faders lie on stacked pages, so these rows choose their bus first. Bus 1 is
        // AUX2, channel 12, and bus 3 is AUX5/6, channel 14. The main row needs no selector
        // because the first refresh has already chosen the main output.
        QTest::newRow("AUX2") << 12 << 1 << 135;
        QTest::newRow("AUX5/6") << 14 << 3 << 250;
        QTest::newRow("main") << 15 << -1 << 100;
    }

    void faders()
    {
        QFETCH(int, channel);
        QFETCH(int, bus);
        QFETCH(int, value);
        if (bus >= 0)
            page->all_Button_allOut_slot(bus);
        QSlider *fader = w<QSlider>(strips[channel].fader);
        // QSlider reports a change just when its value differs, so model and slider are first
        // moved away from the target: to 0 for a row such as 190, to 1 for the row whose target is
        // 0. Otherwise a target equal to the present value would send nothing.
        faderAt(channel) = value == 0 ? 1 : 0;
        fader->setValue(value == 0 ? 1 : 0);
        // Drops the frame the preparing move may have sent, so that the one counted belongs to the
        // move under test.
        writes->clear();

        fader->setValue(value);
        QCOMPARE(faderAt(channel), value);
        QCOMPARE(w<QLabel>(strips[channel].faderLabel)->text(), faderText(value));
        expectOneFrame(ParamType::Fader, channel);
    }

    void faderFrameBytes()
    {
        page->all_Button_allOut_slot(3);
        w<QSlider>("horizontalSlider_AUX4")->setValue(250);
        // The fader of AUX5/6 is channel 14, 0E, with code 01 and value 250, FA. The last byte
        // shows the sum wrapping: 0E + 01 + FA is 109 in hex, and 09 is kept.
        QCOMPARE(writes->last().at(1).toByteArray(), QByteArray::fromHex("C56735313130040E01FA09"));
        QCOMPARE(writes->last().at(0).toByteArray(), QByteArray::fromHex("65820E01"));
    }

    void pans_data()
    {
        QTest::addColumn<int>("channel");
        QTest::addColumn<QString>("slider");
        QTest::addColumn<QString>("label");
        QTest::addColumn<int>("code");
        QTest::newRow("CH1") << 0 << "horizontalSlider_CH1_Pan" << "label_CH1_PAN" << 0x0D;
        QTest::newRow("ST2") << 7 << "horizontalSlider_ST2_Pan" << "label_ST2_PAN" << 0x0D;
        QTest::newRow("digital") << 8 << "horizontalSlider_DIGITAL_Pan" << "label_DIGITAL_PAN" << 0x0D;
        // The main output's pan has another code on the wire than the pan of an input, although
        // both are asked for as ParamType::Pan.
        QTest::newRow("main") << 15 << "horizontalSlider_MAIN_Pan" << "label_MAIN_PAN" << 0x20;
    }

    void pans()
    {
        QFETCH(int, channel);
        QFETCH(QString, slider);
        QFETCH(QString, label);
        QFETCH(int, code);
        // 30 differs from the pan's start value, so the move is reported. The scale is centred on
        // 100: 30 lies 70 to the left and reads "L 70%".
        page->findChild<QSlider *>(slider)->setValue(30);
        const qint32 stored = channel == 15 ? outputChannels[4][OutputChannelData::pan]
                                            : inputChannels[channel][InputChannelData::pan];
        QCOMPARE(stored, 30);
        QCOMPARE(page->findChild<QLabel *>(label)->text(), QString("L 70%"));
        expectOneFrame(ParamType::Pan, channel);
        // Byte 3 of the reply pattern holds the code; a literal here catches an input's code being
        // used for the main output.
        QCOMPARE(int(quint8(writes->at(0).at(0).toByteArray().at(3))), code);
    }

    void assignment_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("channel");
        QTest::addColumn<int>("side");
        // The number that opens a row name is a label for the reader; the test finds the button by
        // its object name. Its last digit agrees with the side column, 0 for L and 1 for R. The
        // buttons named SUB1 to SUB4 belong to the AUX outputs, channels 11 to 14.
        QTest::newRow("0 CH1 L") << "toolButton_CH1_L" << 0 << 0;
        QTest::newRow("11 CH2 R") << "toolButton_CH2_R" << 1 << 1;
        QTest::newRow("50 CH6 L") << "toolButton_CH6_L" << 5 << 0;
        QTest::newRow("121 ST1 R") << "toolButton_ST1_R" << 6 << 1;
        QTest::newRow("130 ST2 L") << "toolButton_ST2_L" << 7 << 0;
        QTest::newRow("151 digital R") << "toolButton_DIGITAL_R" << 8 << 1;
        QTest::newRow("160 AUX1 L") << "toolButton_SUB1_L" << 11 << 0;
        QTest::newRow("170 AUX2 L") << "toolButton_SUB2_L" << 12 << 0;
        QTest::newRow("181 AUX3/4 R") << "toolButton_SUB3_R" << 13 << 1;
        QTest::newRow("191 AUX5/6 R") << "toolButton_SUB4_R" << 14 << 1;
    }

    void assignment()
    {
        QFETCH(QString, button);
        QFETCH(int, channel);
        QFETCH(int, side);
        const bool input = channel < FirstEffectChannel;
        // Adding the side to assignL works as long as assignR directly follows it in both kinds of
        // record. The output record is the channel less 11, so channel 13 is record 2.
        qint32 &value = input ? inputChannels[channel][InputChannelData::assignL + side]
                              : outputChannels[channel - 11][OutputChannelData::assignL + side];
        auto *b = page->findChild<QToolButton *>(button);
        const int type = side == 0 ? ParamType::AssignL : ParamType::AssignR;

        value = 0;
        // Inputs log a debug line on this change. It has to be announced before the click, and
        // just for inputs, because an announced message that does not arrive fails the test. For
        // CH2 R it ends in "1 1 127": channel, side and new value.
        if (input)
            QTest::ignoreMessage(QtDebugMsg, qPrintable(QString::fromUtf8("左右按钮数据改变： %1 %2 127")
                                                            .arg(channel).arg(side)));
        b->click();
        QCOMPARE(value, 127);
        QCOMPARE(b->styleSheet(), QString::fromLatin1(side == 0 ? leftOn : rightOn));
        expectOneFrame(type, channel);

        writes->clear();
        // The announcement above was used up by the first click; this one expects the new value 0.
        if (input)
            QTest::ignoreMessage(QtDebugMsg, qPrintable(QString::fromUtf8("左右按钮数据改变： %1 %2 0")
                                                            .arg(channel).arg(side)));
        b->click();
        QCOMPARE(value, 0);
        QCOMPARE(b->styleSheet(), QString::fromLatin1(side == 0 ? leftOff : rightOff));
        expectOneFrame(type, channel);
    }

    void assignmentIdsDoingNothing_data()
    {
        QTest::addColumn<int>("id");
        // Some ids end in 0 or 1 like those of working buttons but belong to no channel, such as
        // 60 and 140. Others end in a digit that is no side, such as 2 and 59. The negative ones
        // guard against a split by ten: -1 / 10 is 0 and would look like the first strip, -10 / 10
        // is -1.
        for (int id : {60, 61, 70, 71, 140, 141, 2, 59, 110, 152, 200, -1, -10})
            QTest::addRow("%d", id) << id;
    }

    void assignmentIdsDoingNothing()
    {
        QFETCH(int, id);
        const QByteArray before = modelBytes();
        page->all_Button_send_slot(id);
        QCOMPARE(writes->count(), 0);
        QCOMPARE(modelBytes(), before);
    }

    void hiddenStripButtonsDoNothing()
    {
        const QByteArray before = modelBytes();
        // The form still contains these strips, and click() works on a hidden button, so their
        // signals can fire. They must reach no model field.
        for (const char *name : {"toolButton_CH7_L", "toolButton_CH8_R", "toolButton_ST3_L",
                                 "toolButton_mute_CH7", "toolButton_48V_CH8", "toolButton_enter_ST3"})
            w<QToolButton>(name)->click();
        // The slider itself does move; what is checked is that nothing is stored or sent for it.
        w<QSlider>("horizontalSlider_CH7")->setValue(200);
        w<QSlider>("horizontalSlider_ST3_Pan")->setValue(0);
        QCOMPARE(writes->count(), 0);
        QCOMPARE(modelBytes(), before);
    }

    void busSelection_data()
    {
        QTest::addColumn<int>("bus");
        QTest::addColumn<QString>("selector");
        QTest::addColumn<QString>("pageName");
        QTest::addColumn<int>("record");
        QTest::newRow("AUX1") << 0 << "toolButton_AUX1_S" << "page_AUX1" << 0;
        QTest::newRow("AUX2") << 1 << "toolButton_AUX2_S" << "page_AUX2" << 1;
        QTest::newRow("AUX3/4") << 2 << "toolButton_AUX3_S" << "page_AUX3" << 2;
        QTest::newRow("AUX5/6") << 3 << "toolButton_AUX4_S" << "page_AUX4" << 3;
    }

    void busSelection()
    {
        QFETCH(int, bus);
        QFETCH(QString, selector);
        QFETCH(QString, pageName);
        QFETCH(int, record);
        auto *stack = w<QStackedWidget>("stackedWidget");
        const StripNames &strip = strips[11 + record];
        // Set without a refresh, so the slider can get this value just from the selector's click.
        // Adding the record number gives each bus a value of its own, 161 for AUX2, and a page
        // filled from the wrong record is noticed.
        outputChannels[record][OutputChannelData::fader] = 160 + record;

        page->findChild<QToolButton *>(selector)->click();
        QCOMPARE(stack->currentWidget()->objectName(), pageName);
        QCOMPARE(w<QSlider>(strip.fader)->value(), 160 + record);
        QCOMPARE(w<QLabel>(strip.faderLabel)->text(), faderToText(160 + record));
        QCOMPARE(page->findChild<QToolButton *>(selector)->styleSheet(), QString::fromLatin1(busSelected));
        QCOMPARE(w<QToolButton>("toolButton_MAIN_S")->styleSheet(), QString());

        // The bus already shown is not reloaded.
        outputChannels[record][OutputChannelData::fader] = 10;
        // The model now holds 10, but pressing the selector of the bus on show returns without
        // reading it, so the slider stays at 160 + record.
        page->findChild<QToolButton *>(selector)->click();
        QCOMPARE(w<QSlider>(strip.fader)->value(), 160 + record);

        // Ids of no bus change nothing.
        for (int none : {4, 5, 7, -1})
            page->all_Button_allOut_slot(none);
        QCOMPARE(stack->currentWidget()->objectName(), pageName);
        QCOMPARE(page->findChild<QToolButton *>(selector)->styleSheet(), QString::fromLatin1(busSelected));

        // Back to the main output.
        w<QToolButton>("toolButton_MAIN_S")->click();
        // Returning to the main output also clears the look of the selector left behind. Choosing
        // a bus changes just the view, so the whole sequence sends no frame.
        QCOMPARE(stack->currentWidget()->objectName(), QString("page_MAIN"));
        QCOMPARE(page->findChild<QToolButton *>(selector)->styleSheet(), QString());
        QCOMPARE(writes->count(), 0);
        Q_UNUSED(bus);
    }

    void refreshKeepsChosenBus()
    {
        w<QToolButton>("toolButton_AUX3_S")->click();
        outputChannels[2][OutputChannelData::fader] = 77;
        // The first refresh chooses the main output; later ones must keep the user's choice.
        // Unlike a second press of the selector, a refresh does read the model again for the bus
        // on show, hence the 77.
        page->refreshAll();
        QCOMPARE(w<QStackedWidget>("stackedWidget")->currentWidget()->objectName(), QString("page_AUX3"));
        QCOMPARE(w<QSlider>("horizontalSlider_AUX3")->value(), 77);
        QCOMPARE(w<QLabel>("label_AUX3")->text(), faderToText(77));
        QCOMPARE(w<QToolButton>("toolButton_AUX3_S")->styleSheet(), QString::fromLatin1(busSelected));
        QCOMPARE(writes->count(), 0);
    }

    void refreshAllShowsModel()
    {
        inputChannels[3][InputChannelData::mute] = 0;
        inputChannels[3][InputChannelData::pfl] = 127;
        inputChannels[3][InputChannelData::phantom48V] = 127;
        inputChannels[3][InputChannelData::fader] = 0;
        inputChannels[3][InputChannelData::pan] = 200;
        inputChannels[3][InputChannelData::assignL] = 127;
        inputChannels[3][InputChannelData::assignR] = 0;
        inputChannels[7][InputChannelData::assignR] = 127;
        // 1 and not 127, to show that a refresh, like a click, treats any value other than 0 as
        // on.
        effectChannels[1][EffectChannelData::mute] = 1;
        effectChannels[1][EffectChannelData::pfl] = 0;
        effectChannels[1][EffectChannelData::fader] = 214;
        outputChannels[1][OutputChannelData::assignL] = 127;
        outputChannels[4][OutputChannelData::pan] = 0;
        outputChannels[4][OutputChannelData::fader] = 0;
        outputChannels[4][OutputChannelData::pfl] = 0;

        page->refreshAll();
        // The refresh moves many sliders, and each of those moves could be taken for the user's.
        // Sending them back to the mixer would echo its own state.
        QCOMPARE(writes->count(), 0);

        QCOMPARE(w<QToolButton>("toolButton_mute_CH4")->styleSheet(), QString::fromLatin1(switchOff));
        QCOMPARE(w<QToolButton>("toolButton_PFL_CH4")->styleSheet(), QString::fromLatin1(pflOn));
        QCOMPARE(w<QToolButton>("toolButton_48V_CH4")->styleSheet(), QString::fromLatin1(phantomOn));
        // CH5 was not touched above, so it shows that the 48V look set for CH4 stays with its
        // strip.
        QCOMPARE(w<QToolButton>("toolButton_48V_CH5")->styleSheet(), QString::fromLatin1(switchOff));
        QCOMPARE(w<QSlider>("horizontalSlider_CH4")->value(), 0);
        QCOMPARE(w<QLabel>("label_CH4")->text(), QString::fromUtf8("- ∞"));
        QCOMPARE(w<QSlider>("horizontalSlider_CH4_Pan")->value(), 200);
        QCOMPARE(w<QLabel>("label_CH4_PAN")->text(), QString("R 100%"));
        QCOMPARE(w<QLabel>("label_CH1_PAN")->text(), panToText(100));
        QCOMPARE(w<QToolButton>("toolButton_CH4_L")->styleSheet(), QString::fromLatin1(leftOn));
        QCOMPARE(w<QToolButton>("toolButton_CH4_R")->styleSheet(), QString::fromLatin1(rightOff));
        QCOMPARE(w<QToolButton>("toolButton_ST2_R")->styleSheet(), QString::fromLatin1(rightOn));
        QCOMPARE(w<QToolButton>("toolButton_mute_EFF2")->styleSheet(), QString::fromLatin1(muteOn));
        QCOMPARE(w<QToolButton>("toolButton_PFL_EFF2")->styleSheet(), QString::fromLatin1(switchOff));
        QCOMPARE(w<QSlider>("horizontalSlider_EFF2")->value(), 214);
        QCOMPARE(w<QLabel>("label_EFF2")->text(), faderToText(214));
        QCOMPARE(w<QToolButton>("toolButton_SUB2_L")->styleSheet(), QString::fromLatin1(leftOn));
        QCOMPARE(w<QToolButton>("toolButton_SUB2_R")->styleSheet(), QString::fromLatin1(rightOff));
        QCOMPARE(w<QToolButton>("toolButton_PFL_Main")->styleSheet(), QString::fromLatin1(switchOff));
        // Not set in this test: the mute of AUX1 is on from the start values.
        QCOMPARE(w<QToolButton>("toolButton_mute_AUX1")->styleSheet(), QString::fromLatin1(muteOn));
        QCOMPARE(w<QSlider>("horizontalSlider_MAIN_Pan")->value(), 0);
        QCOMPARE(w<QLabel>("label_MAIN_PAN")->text(), QString("L 100%"));
        QCOMPARE(w<QLabel>("label_Main")->text(), QString::fromUtf8("- ∞"));
        // Hidden strips keep their form sheets and values.
        QCOMPARE(w<QSlider>("horizontalSlider_CH7")->value(), 50);

        // After the refresh the user's moves send again, one frame each.
        w<QSlider>("horizontalSlider_CH4")->setValue(10);
        // This also proves that the refresh released its hold on the controls; had it sent
        // anything itself, the count would be above 1.
        expectOneFrame(ParamType::Fader, 3);
    }

    // A refresh that finds the model as the page shows it re-polishes no
    // widget; one switch changed re-polishes that one button and nothing else.
    void refreshSetsOnlyChangedLooks()
    {
        // Showing the page first gets the initial styling of its widgets over with, so that events
        // recorded later come from the refresh.
        page->show();
        QVERIFY(QTest::qWaitForWindowExposed(page));
        QStringList restyled;
        EventRecorder recorder(QEvent::StyleChange, &restyled);
        qApp->installEventFilter(&recorder);
        page->refreshAll();
        QCOMPARE(restyled, QStringList());

        // Index 4 is CH5 and index 2 is CH3, which gives the two button names expected below.
        muteField(4) = toggledSwitch(muteField(4));
        inputChannels[2][InputChannelData::assignR] = toggledSwitch(inputChannels[2][InputChannelData::assignR]);
        page->refreshAll();
        qApp->removeEventFilter(&recorder);
        // One change of sheet may deliver more than one event to a button, and the order of the
        // buttons is not part of the rule. Sorting puts "CH3_R" before "mute_CH5" because capitals
        // come first.
        restyled.removeDuplicates();
        restyled.sort();
        QCOMPARE(restyled, QStringList({"toolButton_CH3_R", "toolButton_mute_CH5"}));
        QCOMPARE(writes->count(), 0);
    }

    void meters_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<int>("low");
        QTest::addColumn<int>("middle");
        QTest::addColumn<int>("top");
        // The meter starts at 100 in every row.
        QTest::newRow("0") << 0 << 0 << 90 << 120;
        QTest::newRow("90") << 90 << 90 << 90 << 120;
        // The meter is three bars laid end to end, covering up to 90, 90 to 120 and above 120. 91
        // fills the first, puts the second at 91 and leaves the third at its lowest value, 120.
        QTest::newRow("91") << 91 << 90 << 91 << 120;
        QTest::newRow("120") << 120 << 90 << 120 << 120;
        QTest::newRow("121") << 121 << 90 << 120 << 121;
        QTest::newRow("127") << 127 << 90 << 120 << 127;
        // Levels above 127 are dropped, not clamped: the bars keep showing 100, as 90, 100 and
        // 120. Clamping to 127 would show 90, 120 and 127.
        QTest::newRow("128 unchanged") << 128 << 90 << 100 << 120;
        QTest::newRow("255 unchanged") << 255 << 90 << 100 << 120;
        // Below zero the meter empties, so the two ends of the range are treated differently.
        QTest::newRow("-1 empties") << -1 << 0 << 90 << 120;
    }

    void meters()
    {
        QFETCH(int, level);
        QFETCH(int, low);
        QFETCH(int, middle);
        QFETCH(int, top);
        for (const char side : {'L', 'R'}) {
            auto bar = [&](int n) { return page->findChild<QProgressBar *>(QString("progressBar_%1%2").arg(side).arg(n)); };
            // The meter is set to 100 before the level under test, so an ignored level can be told
            // from one that was shown.
            auto set = [&](int value) { side == 'L' ? page->setMainLevelL(value) : page->setMainLevelR(value); };
            set(100);
            set(level);
            QCOMPARE(bar(1)->value(), low);
            QCOMPARE(bar(2)->value(), middle);
            QCOMPARE(bar(3)->value(), top);
        }
    }

    void englishTexts()
    {
        InstalledTranslation english(EnglishQm);
        QVERIFY(english.isInstalled());
        // Installing a translation does not change texts already on the widgets; the page sets
        // them again when it gets the language change.
        sendLanguageChange(page);

        const char *const titles[][2] = {
            {"label_T_CH1", "CH1"}, {"label_T_CH6", "CH6"}, {"label_T_ST1", "ST1"},
            {"label_T_ST2", "ST2"}, {"label_T_Fx1", "Fx1"}, {"label_T_Fx2", "Fx2"},
            {"label_T_Digital", "DIGITAL"}, {"label_T_AUX1", "AUX1"}, {"label_T_AUX2", "AUX2"},
            {"label_T_AUX3", "AUX3/4"}, {"label_T_AUX4", "AUX5/6"}, {"label_T_MAIN", "Main"},
            {"toolButton_MAIN_S", "MAIN"}, {"toolButton_AUX1_S", "AUX1"},
            {"toolButton_AUX2_S", "AUX2"}, {"toolButton_AUX3_S", "AUX3/4"},
            {"toolButton_AUX4_S", "AUX5/6"},
            // Form texts that stay as written.
            {"label_T_CH7", "通道7"}, {"label_T_ST3", "立体声3"}, {"toolButton_48V_CH1", "48V"},
            {"toolButton_CH1_L", "L"}, {"toolButton_SUB1_R", "R"}, {"toolButton_mute_CH8", "静音"},
        };
        // Labels and tool buttons share no text() in a common base, but both have a "text"
        // property, so one lookup as QWidget serves the whole table.
        for (const auto &t : titles)
            QCOMPARE(w<QWidget>(t[0])->property("text").toString(), QString::fromUtf8(t[1]));
        for (const StripNames &s : strips) {
            QCOMPARE(w<QToolButton>(s.mute)->text(), QString("MUTE"));
            QCOMPARE(w<QToolButton>(s.pfl)->text(), QString("PFL"));
            QCOMPARE(w<QToolButton>(s.enter)->text(), QString("ENTER"));
        }

        answerNextBox(QMessageBox::No);
        phantomButton(0)->click();
        // The question is asked anew at each click, so it comes in the language installed at that
        // moment.
        QCOMPARE(boxes->texts, QStringList{"You are operating 48V!"});

        // Back to Chinese: the run-time texts are the source texts again.
        english.remove();
        // Removing the translation needs the same notice as installing it, or the page would go on
        // showing English.
        sendLanguageChange(page);
        QCOMPARE(w<QLabel>("label_T_AUX3")->text(), QString::fromUtf8("辅助3/4"));
        QCOMPARE(w<QToolButton>("toolButton_AUX3_S")->text(), QString::fromUtf8("辅3/4"));
        QCOMPARE(w<QToolButton>("toolButton_MAIN_S")->text(), QString::fromUtf8("主"));
    }

    void chineseQuestionText()
    {
        InstalledTranslation chinese(ChineseQm);
        QVERIFY(chinese.isInstalled());
        // No language change is sent here: the question is translated when the box opens, so the
        // installed translation is enough.
        answerNextBox(QMessageBox::No);
        phantomButton(1)->click();
        chinese.remove();
        // The Chinese translation differs from the source text, ending in "!" where the source has
        // a question mark. That difference proves that the translation was used and not the source
        // text.
        QCOMPARE(boxes->texts, QStringList{QString::fromUtf8("正在操作48V!")});
    }

private:
    QToolButton *phantomButton(int channel)
    {
        // Object names count from 1, so channel 0 is "toolButton_48V_CH1". Callers pass 0 to 5; 6
        // and 7 would find the buttons of the hidden strips, and a higher number gives null.
        return page->findChild<QToolButton *>(QString("toolButton_48V_CH%1").arg(channel + 1));
    }
};

// Creates the QApplication that widgets need before any test runs. The include after it brings in
// the meta-object code for the Q_OBJECT class defined in this source file.
QTEST_MAIN(TestSelectView)
#include "tst_selectview.moc"
