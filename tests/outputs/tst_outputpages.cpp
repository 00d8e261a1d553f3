// The AUX and main output pages inside the real parameter page: what each
// control stores and sends, the focus and refresh rules of their sliders, the
// value labels, the band editors' clamps, the EQ reload after a device reset,
// the AUX copy menu, the titles and captions in both languages, and the form
// settings the pages rely on.

#include "pageharness.h"
#include "translation.h"

#include "channelpage.h"
#include "commandframe.h"
#include "dcombobox.h"
#include "ddoublespinbox.h"
#include "dslider.h"
#include "mainoutputview.h"
#include "outputview.h"
#include "ui_mainoutputview.h"
#include "ui_outputview.h"
#include "valuetext.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QToolButton>

#include <memory>

using F = OutputChannelData;

namespace {

// Maps a channel number to its record, so channel 12 is outputChannels[1], and returns a
// reference. Writing through it changes the model without telling the page; the widgets follow
// with the next show().
qint32 &field(int ch, int f) { return outputChannels[ch - FirstOutputChannel][f]; }

// Returns null when the page has no descendant of that name and type. A base class such as
// QAbstractSlider also finds its subclasses, so a test can look up a slider without fixing whether
// it is a QSlider or a DSlider.
template<typename W> W *child(const QWidget *page, const QByteArray &name)
{
    return page->findChild<W *>(QString::fromLatin1(name));
}

} // namespace

// The tests share one harness, apart from the last, which builds its own. Typically a test writes
// a record, calls show(), acts on a widget and compares the record, the shown text and the frames.
// takeFrames() also empties the list, so a count covers what was sent since the previous call.
class TestOutputPages : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void formsAsBuilt_data();
    void formsAsBuilt();
    void controlStoresAndSends_data();
    void controlStoresAndSends();
    void phaseSwitchLooks();
    void slidersActOnlyOnTheUsersMoves_data();
    void slidersActOnlyOnTheUsersMoves();
    void attackPullsReleaseDownInOneCommand_data();
    void attackPullsReleaseDownInOneCommand();
    void releaseAboveAttackIsRefused();
    void valueLabels_data();
    void valueLabels();
    void deviceValuesAreBounded();
    void typedBandValues_data();
    void typedBandValues();
    void typedFrequencyShowsStoredOneAfterRefresh();
    void dragKeepsUnchangedGainAndQ();
    void eqResetReloadsEditorsInFront_data();
    void eqResetReloadsEditorsInFront();
    void bandFocusAndHandles();
    void copyMenuFollowsTheBus_data();
    void copyMenuFollowsTheBus();
    void copyStartsOnlyOntoAValidTarget();
    void copyMenuRebuiltWithoutLeaking();
    void titlesAndCaptions_data();
    void titlesAndCaptions();
    void nothingActsBeforeTheFirstChannel();

private:
    ChannelPage *pageOf(int ch) const;
    template<typename W> W *w(int ch, const char *name) const
    {
        return h->widget<W>(pageOf(ch), name);
    }
    void show(int ch);
    void act(QWidget *control, const QString &action, const QString &value);

    std::unique_ptr<PageHarness> h;
};

// One parameter page for all tests, as the program has one for its whole
// run; every test starts from the start values and shows its channel.
void TestOutputPages::initTestCase()
{
    h = std::make_unique<PageHarness>();
    QVERIFY(h->activate());
}

void TestOutputPages::cleanupTestCase()
{
    h.reset();
}

void TestOutputPages::init()
{
    QCoreApplication::processEvents();   // a language change posted by the test before
    // An editor the test before left open finishes here, before the reset.
    h->view.setFocus();
    // Fields without a start value would keep what an earlier test left.
    for (OutputChannelData &r : outputChannels)
        r = OutputChannelData{};
    setModelStartValues();
    // With -1 no channel counts as shown and no copy target is left over, so a test has to call
    // show() before it acts on a page.
    currentChannel = -1;
    copyTargetChannel = -1;
    // Several sliders act only with the keyboard focus, and a widget has that only in the active
    // window. Without this the focus checks would fail whenever another window had come to the
    // front.
    if (!h->view.isActiveWindow())
        QVERIFY(h->activate());
    // Drops whatever the clean-up above made the pages send, so the first count in a test starts
    // at zero.
    h->takeFrames();
}

ChannelPage *TestOutputPages::pageOf(int ch) const
{
    // Only the main channel, 15, has a page of its own. The AUX channels 11 to 14 share one
    // OutputView, so widgets fetched for 11 and for 12 are the same objects, showing whichever
    // channel was shown last.
    if (ch == MainOutputChannel)
        return h->page<MainOutputView>();
    return h->page<OutputView>();
}

void TestOutputPages::show(int ch)
{
    h->view.showChannel(ch);
    // A refresh writes many widgets, and none of those writes may go out as a command. The call
    // also requires an empty list on entry, so a test must take the frames of its earlier actions
    // before it calls show() again.
    QCOMPARE(h->takeFrames().size(), 0);
}

// What a user does to a control: click a button, choose a combo item, move a
// slider (which takes the keyboard focus first, as a click or a wheel turn
// does), type into an editor and press Return, or step a spin box up.
void TestOutputPages::act(QWidget *control, const QString &action, const QString &value)
{
    if (action == "click") {
        QTest::mouseClick(qobject_cast<QAbstractButton *>(control), Qt::LeftButton);
    } else if (action == "choose") {
        // setCurrentIndex() signals only a real change, so a row has to choose an index other than
        // the current one. An index of -1 clears the box.
        qobject_cast<QComboBox *>(control)->setCurrentIndex(value.toInt());
    } else if (action == "move") {
        control->setFocus();
        // A slot may ignore a slider without the focus, so this reports the real cause instead of
        // a missing frame later. A failed check leaves only act(); the calling test goes on with
        // its next line.
        QVERIFY(control->hasFocus());
        qobject_cast<QAbstractSlider *>(control)->setValue(value.toInt());
    } else if (action == "type") {
        control->setFocus();
        if (auto *edit = qobject_cast<QLineEdit *>(control))
            edit->clear();
        else
            qobject_cast<QAbstractSpinBox *>(control)->selectAll();
        QTest::keyClicks(control, value);
        // Return makes the editor report a finished edit. With an empty value nothing was typed
        // after the clearing, which is how the "cleared" rows get a blank editor.
        QTest::keyClick(control, Qt::Key_Return);
    } else if (action == "step") {
        control->setFocus();
        // Up raises the spin box by its single step of 0.1, so a Q of 0.3 becomes 0.4.
        QTest::keyClick(control, Qt::Key_Up);
    } else {
        QFAIL("unknown action");
    }
}

// ---------------------------------------------------------------- the forms

void TestOutputPages::formsAsBuilt_data()
{
    QTest::addColumn<int>("ch");
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QByteArray>("cls");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<int>("value");

    // The QByteArray conversions are needed: QtTest streams a plain const char * as a QString,
    // which would not match the column type.
    auto row = [](const char *name, int ch, const char *slider, const char *cls, int maximum,
                  int value) {
        QTest::newRow(name) << ch << QByteArray(slider) << QByteArray(cls) << maximum << value;
    };
    // Before the first refresh every slider shows the form's own value.
    row("aux band fader", 11, "horizontalSlider_DB13", "QSlider", 240, 50);
    row("aux delay", 11, "horizontalSlider_Delay", "QSlider", 100, 50);
    row("aux frequency shift", 11, "horizontalSlider_MF", "QSlider", 5, 5);
    // The cut sliders have 1001 positions, not one for each of the 2856 frequency indexes, so the
    // page converts between position and index.
    row("aux high-pass", 11, "horizontalSlider_LCut", "DSlider", 1000, 0);
    row("aux low-pass", 11, "horizontalSlider_HCut", "DSlider", 1000, 0);
    row("aux release", 11, "horizontalSlider_release", "DSlider", 127, 0);
    row("main band fader", 15, "horizontalSlider_DB1", "QSlider", 240, 50);
    row("main pan", 15, "horizontalSlider_Pan", "DSlider", 200, 50);
    row("main left delay", 15, "horizontalSlider_Delay_L", "QSlider", 100, 50);
    row("main right delay", 15, "horizontalSlider_Delay_R", "QSlider", 100, 50);
    row("main threshold", 15, "horizontalSlider_Limiter", "DSlider", 56, 0);
    row("main ratio", 15, "horizontalSlider_ratio", "DSlider", 100, 0);
}

void TestOutputPages::formsAsBuilt()
{
    QFETCH(int, ch);
    QFETCH(QByteArray, name);
    QFETCH(QByteArray, cls);
    QFETCH(int, maximum);
    QFETCH(int, value);

    // The form as its page builds it, before the page's first refresh.
    QWidget form;
    // The Ui object can be a temporary, because setupUi() makes the widgets children of the form
    // and they live as long as it does. No page code runs here, so the values checked are the
    // form's own.
    if (ch == MainOutputChannel)
        Ui::MainOutputView().setupUi(&form);
    else
        Ui::OutputView().setupUi(&form);
    QWidget *page = &form;
    // The lookup by base class accepts either slider class; the exact class is then compared by
    // name, so a plain QSlider in place of a DSlider is noticed.
    auto *slider = child<QAbstractSlider>(page, name);
    QVERIFY(slider);
    QCOMPARE(QByteArray(slider->metaObject()->className()), cls);
    QCOMPARE(slider->minimum(), 0);
    QCOMPARE(slider->maximum(), maximum);
    QCOMPARE(slider->value(), value);
    // A click or a wheel turn gives the slider the focus its slot may ask for.
    QCOMPARE(slider->focusPolicy(), Qt::WheelFocus);

    // What every band and the page itself carry.
    QCOMPARE(page->minimumSize(), QSize(769, 380));
    QCOMPARE(page->maximumHeight(), 380);
    auto *attack = child<QAbstractSlider>(page, "horizontalSlider_Start_time");
    QCOMPARE(attack->singleStep(), 0);
    QCOMPARE(attack->pageStep(), 1);
    // Widget names count the bands from 1, while record fields and graph handles count from 0. The
    // pages edit thirteen bands although a record holds fifteen, so a fader 14 must not exist.
    for (int n = 1; n <= 13; ++n) {
        const QByteArray k = QByteArray::number(n);
        auto *q = child<DDoubleSpinBox>(page, "doubleSpinBox_Q" + k);
        QVERIFY(q);
        // Q is stored in tenths: the minimum 0.3 is a stored 3, and one step of 0.1 is one stored
        // unit.
        QCOMPARE(q->minimum(), 0.3);
        QCOMPARE(q->maximum(), 15.0);
        QCOMPARE(q->singleStep(), 0.1);
        QCOMPARE(q->decimals(), 1);
        QCOMPARE(child<QLineEdit>(page, "lineEdit_EQ_DB" + k)->maxLength(), 5);
        QVERIFY(child<QLineEdit>(page, "lineEdit_EQ_Freq" + k));
    }
    QVERIFY(!child<QWidget>(page, "horizontalSlider_DB14"));
    for (const char *combo : {"comboBox_L", "comboBox_H"}) {
        auto *box = child<DComboBox>(page, combo);
        // The index of an item is what is stored and sent as the filter type, so the number and
        // order of items must stay. Index 6 is the last, and larger device values are bounded to
        // it.
        QCOMPARE(box->count(), 7);
        QCOMPARE(box->currentText(), QString("Bypass"));
        QCOMPARE(box->itemText(6), QString("Lnkwtz-24dB"));
    }
    // Each page has only its own top bar.
    const bool aux = ch != MainOutputChannel;
    // Comparing presence with the page kind checks both directions: the widget exists on its own
    // page and is absent from the other.
    for (const char *auxOnly : {"toolButton_Copy", "toolButton_to_L", "horizontalSlider_MF"})
        QCOMPARE(child<QWidget>(page, auxOnly) != nullptr, aux);
    for (const char *mainOnly : {"horizontalSlider_Pan", "label_T_DELAY_R"})
        QCOMPARE(child<QWidget>(page, mainOnly) != nullptr, !aux);
}

// ---------------------------------------------------------------- controls

void TestOutputPages::controlStoresAndSends_data()
{
    QTest::addColumn<int>("ch");
    QTest::addColumn<QByteArray>("control");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("field");
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("count");          // frames sent, all the same
    QTest::addColumn<QByteArray>("frame");   // bytes after the header
    QTest::addColumn<QByteArray>("pattern");
    QTest::addColumn<QByteArray>("label");   // the widget showing the value, if any
    QTest::addColumn<QString>("text");

    // A frame is written from its length byte on. In 04 0b 10 7f 9a, 4 bytes follow: channel 11,
    // parameter byte 10, value 127 and the low byte of the sum, 0b + 10 + 7f = 9a. The pattern
    // repeats the channel and the parameter byte. A row with a changed value needs its sum worked
    // out again.
    auto row = [](const char *name, int ch, const char *control, const char *action,
                  const char *value, int field, int stored, int count, const char *frame,
                  const char *pattern, const char *label = "", const char *text = "") {
        QTest::newRow(name) << ch << QByteArray(control) << action << value << field << stored
                            << count << QByteArray(frame) << QByteArray(pattern)
                            << QByteArray(label) << QString::fromUtf8(text);
    };
    // From the start values: filters open (types 1), bands at 0 dB with Q 0.3,
    // pan centred, every other field 0.
    row("aux1 to main left", 11, "toolButton_to_L", "click", "", F::assignL, 127, 1,
        "04 0b 10 7f 9a", "65 82 0b 10");
    row("aux5/6 to main right", 14, "toolButton_to_R", "click", "", F::assignR, 127, 1,
        "04 0e 11 7f 9e", "65 82 0e 11");
    // The two switches store opposite senses: eqBypass 1 shows the EQ as off, while compOn 1 shows
    // the compressor as on.
    row("aux2 EQ switch", 12, "toolButton_eq_sw", "click", "", F::eqBypass, 1, 1,
        "04 0c 08 01 15", "65 82 0c 08", "toolButton_eq_sw", "关");
    row("main EQ switch", 15, "toolButton_eq_sw", "click", "", F::eqBypass, 1, 1,
        "04 0f 08 01 18", "65 82 0f 08");
    row("main compressor switch", 15, "toolButton_comp_sw", "click", "", F::compOn, 1, 1,
        "04 0f 0a 01 1a", "65 82 0f 0a", "toolButton_comp_sw", "开");
    row("aux3/4 phase", 13, "toolButton_Phase", "click", "", F::phase, 127, 1,
        "04 0d 23 7f af", "65 82 0d 23", "toolButton_Phase", "反相");
    row("main phase", 15, "toolButton_Phase", "click", "", F::phase, 127, 1,
        "04 0f 23 7f b1", "65 82 0f 23");
    row("main high-pass type", 15, "comboBox_L", "choose", "3", F::hpfType, 3, 1,
        "04 0f 06 03 18", "65 82 0f 06");
    row("aux1 low-pass type", 11, "comboBox_H", "choose", "6", F::lpfType, 6, 1,
        "04 0b 07 06 18", "65 82 0b 07");
    // Index -1 is not a type, so the stored 1 stays and nothing is sent.
    row("type box cleared", 11, "comboBox_H", "choose", "-1", F::lpfType, 1, 0, "", "");
    // The slider is logarithmic from 20 to 20000 Hz: position 500 of 1000 is 20 * 1000^0.5 = 632
    // Hz. That is index 306 + (632 - 503) / 3 = 349, sent high byte first as 01 5d.
    row("aux2 high-pass at 632 Hz", 12, "horizontalSlider_LCut", "move", "500", F::hpfFreq, 349,
        1, "05 0c 04 01 5d 6e", "65 82 0c 04", "label_LCut", "632Hz");
    row("main low-pass at 20 Hz", 15, "horizontalSlider_HCut", "move", "0", F::lpfFreq, 0, 1,
        "05 0f 05 00 00 14", "65 82 0f 05", "label_HCut", "20Hz");
    // A band frame carries the whole band, not just the moved value: 0c is band 13, 03 its Q of
    // 0.3, b4 the new level 180 and 06 c2 the frequency index 1730. The editor shows (180 - 120) /
    // 10 = 6.0.
    row("aux1 band 13 fader", 11, "horizontalSlider_DB13", "move", "180", F::eqGain12, 180, 1,
        "09 0b 09 0c 00 03 b4 06 c2 9f", "65 82 0b 09", "lineEdit_EQ_DB13", "6.0");
    // A typed gain that moves the fader sends from the fader too.
    row("main band 1 gain typed", 15, "lineEdit_EQ_DB1", "type", "6", F::eqGain0, 180, 2,
        "09 0f 09 00 00 03 b4 00 32 01", "65 82 0f 09");
    // The fader already stands at 120, so typing 0 does not move it and only the editor sends.
    row("aux2 band 2 gain typed, unchanged", 12, "lineEdit_EQ_DB2", "type", "0", F::eqGain1, 120,
        1, "09 0c 09 01 00 03 78 00 82 13", "65 82 0c 09", "lineEdit_EQ_DB2", "0.0");
    // Return finishes the edit once: leaving the editor sends nothing more.
    row("aux2 band 7 frequency typed", 12, "lineEdit_EQ_Freq7", "type", "1000", F::eqFreq6, 471,
        1, "09 0c 09 06 00 03 78 01 d7 6e", "65 82 0c 09", "lineEdit_EQ_Freq7", "1000");
    row("main band 13 Q stepped", 15, "doubleSpinBox_Q13", "step", "", F::eqQ12, 4, 1,
        "09 0f 09 0c 00 04 78 06 c2 68", "65 82 0f 09");
    // The compressor values travel together in the order threshold, ratio, attack, release. Moving
    // one sends the other three as stored, here 0, with 28 for the attack of 40.
    row("aux2 attack", 12, "horizontalSlider_Start_time", "move", "40", F::compAttack, 40, 1,
        "07 0c 0b 00 00 28 00 3f", "65 82 0c 0b", "label_Start_time", "40ms");
    row("main threshold", 15, "horizontalSlider_Limiter", "move", "50", F::compThreshold, 50, 1,
        "07 0f 0b 32 00 00 00 4c", "65 82 0f 0b", "label_Limiter", "0dB");
    row("aux5/6 ratio", 14, "horizontalSlider_ratio", "move", "100", F::compRatio, 100, 1,
        "07 0e 0b 00 64 00 00 7d", "65 82 0e 0b", "label_ratio", "100%");
    row("aux3/4 delay", 13, "horizontalSlider_Delay", "move", "100", F::delay, 100, 1,
        "04 0d 21 64 92", "65 82 0d 21", "label_Delay", "10.0ms");
    row("aux1 frequency shift", 11, "horizontalSlider_MF", "move", "3", F::mf, 3, 1,
        "04 0b 2f 03 3d", "65 82 0b 2f", "label_MF", "FB3");
    row("main pan", 15, "horizontalSlider_Pan", "move", "0", F::pan, 0, 1,
        "04 0f 20 00 2f", "65 82 0f 20", "label_PAN", "L 100%");
    // Main delays count in steps of 0.25 ms and AUX delays in steps of 0.1 ms, so the same stored
    // 100 reads 25.0ms here and 10.0ms on an AUX page.
    row("main left delay", 15, "horizontalSlider_Delay_L", "move", "100", F::delay, 100, 1,
        "04 0f 21 64 94", "65 82 0f 21", "label_Delay_L", "25.0ms");
    row("main right delay", 15, "horizontalSlider_Delay_R", "move", "4", F::delayR, 4, 1,
        "04 0f 22 04 35", "65 82 0f 22", "label_Delay_R", "1.0ms");
}

void TestOutputPages::controlStoresAndSends()
{
    QFETCH(int, ch);
    QFETCH(QByteArray, control);
    QFETCH(QString, action);
    QFETCH(QString, value);
    QFETCH(int, field);
    QFETCH(int, stored);
    QFETCH(int, count);
    QFETCH(QByteArray, frame);
    QFETCH(QByteArray, pattern);
    QFETCH(QByteArray, label);
    QFETCH(QString, text);

    show(ch);
    QWidget *widget = w<QWidget>(ch, control.constData());
    QVERIFY(widget);
    act(widget, action, value);

    // The fetched variable field hides the helper function of the same name, hence the leading
    // colons.
    QCOMPARE(::field(ch, field), stored);
    const QList<SentFrame> sent = h->takeFrames();
    QCOMPARE(sent.size(), count);
    // When one action sends twice, both frames must already hold the final values; an intermediate
    // state would fail here.
    for (const SentFrame &s : sent) {
        QCOMPARE(s.first, QByteArray::fromHex(pattern));
        QCOMPARE(s.second, frameOf(frame));
    }
    // Read as a property because the rows name labels, line edits and buttons, which have no
    // common base class with a text() function.
    if (!label.isEmpty())
        QCOMPARE(w<QWidget>(ch, label.constData())->property("text").toString(), text);
    // Nothing else of the record moved.
    const OutputChannelData after = outputChannels[ch - FirstOutputChannel];
    // The record had to be copied first, as this overwrites it. The expected record is the start
    // values plus the one field the control owns, so a slot that also writes a neighbouring field
    // is caught.
    setModelStartValues();
    OutputChannelData expected = outputChannels[ch - FirstOutputChannel];
    expected[field] = stored;
    QVERIFY(memcmp(&expected, &after, sizeof expected) == 0);
}

void TestOutputPages::phaseSwitchLooks()
{
    show(12);
    auto *phase = w<QToolButton>(12, "toolButton_Phase");
    QCOMPARE(phase->text(), QString("正相"));
    QVERIFY(phase->styleSheet().contains("rgb(41, 83, 41)"));   // normal shows the on look
    QTest::mouseClick(phase, Qt::LeftButton);
    QCOMPARE(phase->text(), QString("反相"));
    QVERIFY(!phase->styleSheet().contains("rgb(41, 83, 41)"));
    QTest::mouseClick(phase, Qt::LeftButton);
    QCOMPARE(field(12, F::phase), 0);
    QCOMPARE(phase->text(), QString("正相"));
    // The first click sent 7f and the second 00, so the last frame is the one that turns the phase
    // back. Taking the frames here also empties the list, which the next show() requires.
    QCOMPARE(h->takeFrames().last().second, frameOf("04 0c 23 00 2f"));

    // Any non-zero device value reads as inverted and a click turns it back.
    field(12, F::phase) = 5;
    show(12);
    QCOMPARE(phase->text(), QString("反相"));
    QTest::mouseClick(phase, Qt::LeftButton);
    QCOMPARE(field(12, F::phase), 0);
}

// ---------------------------------------------------------------- focus and refresh

void TestOutputPages::slidersActOnlyOnTheUsersMoves_data()
{
    QTest::addColumn<int>("ch");
    QTest::addColumn<QByteArray>("slider");
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("when");   // "focused", "unfocused", or focused "in a refresh"
    QTest::addColumn<bool>("acts");

    auto row = [](const char *name, int ch, const char *slider, int field, const char *when,
                  bool acts) {
        QTest::newRow(name) << ch << QByteArray(slider) << field << when << acts;
    };
    const char *attack = "horizontalSlider_Start_time";
    // AUX: the keyboard focus alone decides.
    row("aux attack, focused", 12, attack, F::compAttack, "focused", true);
    row("aux attack, unfocused", 12, attack, F::compAttack, "unfocused", false);
    row("aux attack, in a refresh", 12, attack, F::compAttack, "in a refresh", true);
    row("aux threshold, unfocused", 11, "horizontalSlider_Limiter", F::compThreshold, "unfocused",
        false);
    row("aux ratio, in a refresh", 14, "horizontalSlider_ratio", F::compRatio, "in a refresh",
        true);
    row("aux delay, unfocused", 13, "horizontalSlider_Delay", F::delay, "unfocused", false);
    row("aux delay, in a refresh", 13, "horizontalSlider_Delay", F::delay, "in a refresh", true);
    row("aux frequency shift, unfocused", 11, "horizontalSlider_MF", F::mf, "unfocused", false);
    // Main: the focus and a page not writing its widgets.
    row("main attack, focused", 15, attack, F::compAttack, "focused", true);
    row("main attack, unfocused", 15, attack, F::compAttack, "unfocused", false);
    row("main attack, in a refresh", 15, attack, F::compAttack, "in a refresh", false);
    row("main ratio, in a refresh", 15, "horizontalSlider_ratio", F::compRatio, "in a refresh",
        false);
    row("main pan, unfocused", 15, "horizontalSlider_Pan", F::pan, "unfocused", false);
    row("main pan, in a refresh", 15, "horizontalSlider_Pan", F::pan, "in a refresh", false);
    row("main right delay, focused", 15, "horizontalSlider_Delay_R", F::delayR, "focused", true);
    row("main left delay, in a refresh", 15, "horizontalSlider_Delay_L", F::delay, "in a refresh",
        false);
}

void TestOutputPages::slidersActOnlyOnTheUsersMoves()
{
    QFETCH(int, ch);
    QFETCH(QByteArray, slider);
    QFETCH(int, field);
    QFETCH(QString, when);
    QFETCH(bool, acts);

    show(ch);
    ChannelPage *page = pageOf(ch);
    auto *s = w<QAbstractSlider>(ch, slider.constData());
    // Each slider in the table starts at a value other than 3, so setValue(3) is a real move and
    // does signal.
    const qint32 before = ::field(ch, field);
    const auto move = [s] {
        s->setFocus();
        s->setValue(3);
    };
    if (when == "focused") {
        move();
    } else if (when == "unfocused") {
        // Puts the focus on the page itself, so that the slider moves without having it, as when
        // code sets a slider.
        page->setFocus();
        s->setValue(3);
    } else {
        // A move that arrives while the page writes its band faders after a
        // device EQ reset.
        auto *band = w<QAbstractSlider>(ch, "horizontalSlider_DB1");
        // The connection is direct, so the move runs inside the band fader's own setValue(), while
        // loadEqToChart() is still writing.
        const QMetaObject::Connection c = connect(band, &QAbstractSlider::valueChanged, move);
        ::field(ch, F::eqGain0) = 200;
        // The gain of 200 differs from the start value 120, so the fader really changes and
        // signals. With an equal value the move would never run and the row would test nothing.
        page->loadEqToChart();
        // The page lives on for the following tests, where a remaining connection would move the
        // slider again on each change of band 1.
        disconnect(c);
        QCOMPARE(band->value(), 200);
    }
    // The slider takes the new position in each case; only storing and sending depend on the rule
    // under test.
    QCOMPARE(s->value(), 3);
    QCOMPARE(::field(ch, field), acts ? 3 : before);
    const QList<SentFrame> sent = h->takeFrames();
    QCOMPARE(sent.size(), acts ? 1 : 0);
    // Six header bytes and the length byte come first, so the channel is byte 7.
    if (acts)
        QCOMPARE(quint8(sent.at(0).second.at(7)), quint8(ch));
}

void TestOutputPages::attackPullsReleaseDownInOneCommand_data()
{
    QTest::addColumn<int>("ch");
    QTest::addColumn<QByteArray>("frame");
    // Attack and release are the last two values, both 30 (1e), and the sum is 0c + 0b + 1e + 1e =
    // 53.
    QTest::newRow("aux2") << 12 << QByteArray("07 0c 0b 00 00 1e 1e 53");
    QTest::newRow("main") << 15 << QByteArray("07 0f 0b 00 00 1e 1e 56");
}

void TestOutputPages::attackPullsReleaseDownInOneCommand()
{
    QFETCH(int, ch);
    QFETCH(QByteArray, frame);

    // The release may not exceed the attack. Lowering the attack from 60 to 30 puts it below the
    // release of 50, so the release has to follow to 30.
    field(ch, F::compAttack) = 60;
    field(ch, F::compRelease) = 50;
    show(ch);
    auto *attack = w<DSlider>(ch, "horizontalSlider_Start_time");
    auto *release = w<DSlider>(ch, "horizontalSlider_release");
    attack->setFocus();
    attack->setValue(30);

    QCOMPARE(field(ch, F::compAttack), 30);
    QCOMPARE(field(ch, F::compRelease), 30);
    QCOMPARE(release->value(), 30);
    QCOMPARE(w<QLabel>(ch, "label_release")->text(), QString("30ms"));
    // The release slider moved from code sends nothing of its own.
    const QList<SentFrame> sent = h->takeFrames();
    // One frame carries both values. A separate frame for the attack would give the device a
    // release of 50 above an attack of 30 in between.
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent.at(0).second, frameOf(frame));

    // The user's own release moves now stop at the attack.
    release->setFocus();
    // Up would ask for 31, above the attack of 30, so slider and record both stay at 30.
    QTest::keyClick(release, Qt::Key_Up);
    QCOMPARE(release->value(), 30);
    QCOMPARE(field(ch, F::compRelease), 30);
}

void TestOutputPages::releaseAboveAttackIsRefused()
{
    field(12, F::compAttack) = 40;
    field(12, F::compRelease) = 20;
    show(12);
    auto *release = w<DSlider>(12, "horizontalSlider_release");
    release->setFocus();
    // End asks for the slider's real maximum of 127, far above the attack of 40, so the slot
    // itself has to refuse the value and put the slider back to 20.
    QTest::keyClick(release, Qt::Key_End);   // End passes the soft maximum

    QCOMPARE(field(12, F::compRelease), 20);
    QCOMPARE(release->value(), 20);
    QCOMPARE(w<QLabel>(12, "label_release")->text(), QString("20ms"));
    const QList<SentFrame> sent = h->takeFrames();
    // The refused move still sends once, with the stored values: 28 is the attack of 40 and 14 the
    // release of 20.
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent.at(0).second, frameOf("07 0c 0b 00 00 28 14 53"));
}

// ---------------------------------------------------------------- labels and bounds

void TestOutputPages::valueLabels_data()
{
    QTest::addColumn<int>("ch");
    QTest::addColumn<int>("field");
    QTest::addColumn<int>("value");
    QTest::addColumn<QByteArray>("label");
    QTest::addColumn<QString>("text");

    auto row = [](const char *name, int ch, int field, int value, const char *label,
                  const char *text) {
        QTest::newRow(name) << ch << field << value << QByteArray(label) << QString(text);
    };
    row("aux delay 0", 11, F::delay, 0, "label_Delay", "0.0ms");
    row("aux delay 5", 11, F::delay, 5, "label_Delay", "0.5ms");
    row("aux delay 100", 14, F::delay, 100, "label_Delay", "10.0ms");
    row("aux delay beyond", 14, F::delay, 300, "label_Delay", "10.0ms");
    row("aux shift off", 12, F::mf, 0, "label_MF", "OFF");
    row("aux shift 1", 12, F::mf, 1, "label_MF", "FB1");
    row("aux shift 5", 13, F::mf, 5, "label_MF", "FB5");
    row("aux shift beyond", 13, F::mf, 17, "label_MF", "FB5");
    row("aux shift negative", 13, F::mf, -2, "label_MF", "OFF");
    row("main left delay 0", 15, F::delay, 0, "label_Delay_L", "0.0ms");
    // One step is 0.25 ms but the label has one decimal, so 0.25 reads 0.3 and, for the right
    // delay below, 0.75 reads 0.8.
    row("main left delay 1", 15, F::delay, 1, "label_Delay_L", "0.3ms");
    row("main left delay 4", 15, F::delay, 4, "label_Delay_L", "1.0ms");
    row("main right delay 3", 15, F::delayR, 3, "label_Delay_R", "0.8ms");
    row("main right delay 100", 15, F::delayR, 100, "label_Delay_R", "25.0ms");
    row("main pan 0", 15, F::pan, 0, "label_PAN", "L 100%");
    row("main pan 99", 15, F::pan, 99, "label_PAN", "L 1%");
    row("main pan 100", 15, F::pan, 100, "label_PAN", "L = R ");
    row("main pan 200", 15, F::pan, 200, "label_PAN", "R 100%");
    row("threshold 0", 15, F::compThreshold, 0, "label_Limiter", "-50.0dB");
    row("threshold 56", 12, F::compThreshold, 56, "label_Limiter", "+6.0dB");
}

void TestOutputPages::valueLabels()
{
    QFETCH(int, ch);
    QFETCH(int, field);
    QFETCH(int, value);
    QFETCH(QByteArray, label);
    QFETCH(QString, text);

    ::field(ch, field) = value;
    show(ch);
    QCOMPARE(w<QLabel>(ch, label.constData())->text(), text);
    QCOMPARE(::field(ch, field), value);   // the record keeps what the device sent
}

void TestOutputPages::deviceValuesAreBounded()
{
    // Values from a device dump or a preset file that no control can show.
    field(12, F::hpfType) = 9;
    field(12, F::lpfType) = -3;
    field(12, F::compAttack) = 300;
    field(12, F::compRelease) = -8;
    field(12, F::eqGain0) = 999;
    field(12, F::eqQ0) = 0;
    field(12, F::eqFreq0) = 9999;
    field(12, F::eqBypass) = 7;
    field(12, F::compOn) = 2;
    const OutputChannelData before = outputChannels[1];
    show(12);

    // Values out of range show as the nearest end of their control: type 9 as 6 and -3 as 0,
    // attack 300 as 127, gain 999 as 240, which reads (240 - 120) / 10 = 12.0.
    QCOMPARE(w<DComboBox>(12, "comboBox_L")->currentIndex(), 6);
    QCOMPARE(w<DComboBox>(12, "comboBox_H")->currentIndex(), 0);
    QCOMPARE(w<QLabel>(12, "label_Start_time")->text(), QString("127ms"));
    QCOMPARE(w<QLabel>(12, "label_release")->text(), QString("0ms"));
    QCOMPARE(w<QLineEdit>(12, "lineEdit_EQ_DB1")->text(), QString("12.0"));
    QCOMPARE(w<QLineEdit>(12, "lineEdit_EQ_Freq1")->text(), QString("20000"));
    QCOMPARE(w<DDoubleSpinBox>(12, "doubleSpinBox_Q1")->value(), 0.3);
    QCOMPARE(w<QToolButton>(12, "toolButton_eq_sw")->text(), QString("关"));
    QCOMPARE(w<QToolButton>(12, "toolButton_comp_sw")->text(), QString("开"));
    // The graph must get the bounded type as well, or its curve would not agree with the combo
    // box.
    QCOMPARE(h->chart->params().hpfType, 6);
    QVERIFY(memcmp(&before, &outputChannels[1], sizeof before) == 0);

    // A switch with an odd value turns off on its click.
    QTest::mouseClick(w<QToolButton>(12, "toolButton_eq_sw"), Qt::LeftButton);
    QCOMPARE(field(12, F::eqBypass), 0);
}

// ---------------------------------------------------------------- band editors

void TestOutputPages::typedBandValues_data()
{
    QTest::addColumn<QByteArray>("editor");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("field");
    QTest::addColumn<int>("stored");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("frames");

    auto row = [](const char *name, const char *editor, const char *typed, int field, int stored,
                  const char *shown, int frames) {
        QTest::newRow(name) << QByteArray(editor) << typed << field << stored << shown << frames;
    };
    const char *freq = "lineEdit_EQ_Freq3";
    const char *gain = "lineEdit_EQ_DB9";
    // 25000 and 15 are bounded to 20000 and 20 Hz, indexes 2855 and 0. hzToFreqIndex() does not
    // bound by itself and gives -1 just below 20 Hz, so without this step an invalid index could
    // reach the record.
    row("frequency above the range", freq, "25000", F::eqFreq2, 2855, "20000", 1);
    row("frequency below the range", freq, "15", F::eqFreq2, 0, "20", 1);
    row("frequency 0", freq, "0", F::eqFreq2, 0, "20", 1);
    // A blank editor stores and sends nothing, and is not refilled: 210 is the start index of band
    // 3, 152 + 79 * 2 = 310 Hz, while the editor stays empty.
    row("frequency cleared", freq, "", F::eqFreq2, 210, "", 0);
    // A typed gain that changes the level sends two frames, one from the editor and one from the
    // fader it moves.
    row("gain above the range", gain, "13", F::eqGain8, 240, "12.0", 2);
    row("gain below the range", gain, "-20", F::eqGain8, 0, "-12.0", 2);
    // What was typed is what is stored: 2.3 dB is level 143.
    row("gain 2.3 dB", gain, "2.3", F::eqGain8, 143, "2.3", 2);
    // The level here is 120 - 7 = 113. The conversion of typed gains must round, since dbToLevel()
    // cuts and would give 142 for the 2.3 dB of the row before.
    row("gain -0.7 dB", gain, "-0.7", F::eqGain8, 113, "-0.7", 2);
    row("gain cleared", gain, "", F::eqGain8, 120, "", 0);
    row("Q 2.5", "doubleSpinBox_Q11", "2.5", F::eqQ10, 25, "2.5", 1);
}

void TestOutputPages::typedBandValues()
{
    QFETCH(QByteArray, editor);
    QFETCH(QString, typed);
    QFETCH(int, field);
    QFETCH(int, stored);
    QFETCH(QString, shown);
    QFETCH(int, frames);

    show(14);
    QWidget *edit = w<QWidget>(14, editor.constData());
    act(edit, "type", typed);
    QCOMPARE(::field(14, field), stored);
    QCOMPARE(h->takeFrames().size(), frames);
    if (auto *line = qobject_cast<QLineEdit *>(edit))
        QCOMPARE(line->text(), shown);
    else
        QCOMPARE(qobject_cast<QAbstractSpinBox *>(edit)->text(), shown);
    // Return ends a finished edit; an unfinished one keeps the keyboard.
    QCOMPARE(edit->hasFocus(), frames == 0);
    // Losing the focus also ends an edit, so this checks that leaving the editor sends nothing
    // more, whether the edit was finished by Return or left blank.
    edit->clearFocus();
    QCOMPARE(h->takeFrames().size(), 0);
}

void TestOutputPages::typedFrequencyShowsStoredOneAfterRefresh()
{
    show(11);
    auto *edit = w<QLineEdit>(11, "lineEdit_EQ_Freq4");
    act(edit, "type", "1000");
    QCOMPARE(field(11, F::eqFreq3), 471);
    QCOMPARE(h->takeFrames().size(), 1);
    QCOMPARE(edit->text(), QString("1000"));
    // The graph gets the typed 1000 Hz, but the record holds index 471, which stands for 998 Hz.
    // The next refresh reads the record, and only then does the editor change to 998.
    QCOMPARE(h->chart->params().freq[3], 1000.0f);
    show(11);
    QCOMPARE(edit->text(), QString("998"));
}

void TestOutputPages::dragKeepsUnchangedGainAndQ()
{
    field(15, F::eqGain4) = 143;   // 2.3 dB
    field(15, F::eqQ4) = 29;       // 2.9
    show(15);
    // The graph hands back what it was given, as floats.
    emit h->chart->valueChange(dragStep(4, 1000, levelToDb(143), 2.9f));
    // Converting the graph's float back with dbToLevel() could lose a step, as 2.3 dB gives 142
    // there. A gain the graph merely hands back must keep its stored level, or dragging the
    // frequency alone would slowly lower it.
    QCOMPARE(field(15, F::eqGain4), 143);
    QCOMPARE(field(15, F::eqQ4), 29);
    QCOMPARE(field(15, F::eqFreq4), 471);
    const QList<SentFrame> sent = h->takeFrames();
    // The three frames must be equal and already final: 1d is Q 29, 8f level 143 and 01 d7 index
    // 471. A level cut on the way would show as 8e.
    QCOMPARE(sent.size(), 3);
    for (const SentFrame &s : sent)
        QCOMPARE(s.second, frameOf("09 0f 09 04 00 1d 8f 01 d7 a0"));

    // A real change is stored as the graph gives it, the Q truncated.
    emit h->chart->valueChange(dragStep(4, 1000, 3.0f, 2.99f));
    // 3.0 dB is 120 + 30 = 150. A Q of 2.99 is 29.9 tenths and is cut to 29.
    QCOMPARE(field(15, F::eqGain4), 150);
    QCOMPARE(field(15, F::eqQ4), 29);
    QCOMPARE(w<QLineEdit>(15, "lineEdit_EQ_DB5")->text(), QString("3.0"));
}

void TestOutputPages::eqResetReloadsEditorsInFront_data()
{
    QTest::addColumn<int>("ch");
    QTest::newRow("aux3/4") << 13;
    QTest::newRow("main") << 15;
}

void TestOutputPages::eqResetReloadsEditorsInFront()
{
    QFETCH(int, ch);

    for (int b = 0; b < F::BandCount; ++b)
        field(ch, F::eqGain0 + b) = 200;
    // Level 200 reads 8.0 dB, so the 0.0 checked further down can come only from the reload and
    // not from an editor that already held it.
    show(ch);
    QCOMPARE(w<QLineEdit>(ch, "lineEdit_EQ_DB13")->text(), QString("8.0"));

    // What the main window does on the device's reset reply.
    qint32 *r = outputChannels[ch - FirstOutputChannel].field;
    // The three pointers each start a run of BandCount fields, so the gains, the frequencies and
    // the Q values must each lie side by side in band order in the record.
    geqDefaults(r + F::eqGain0, r + F::eqFreq0, r + F::eqQ0, F::BandCount);
    h->view.refreshChannelPage(ch);

    for (int n = 1; n <= 13; ++n) {
        const QByteArray k = QByteArray::number(n);
        QCOMPARE(w<QLineEdit>(ch, "lineEdit_EQ_DB" + k)->text(), QString("0.0"));
        QCOMPARE(w<QAbstractSlider>(ch, "horizontalSlider_DB" + k)->value(), 120);
        // A reset gives Q 1.0, not the 0.3 of the start values, so this also tells the two sets of
        // defaults apart.
        QCOMPARE(w<DDoubleSpinBox>(ch, "doubleSpinBox_Q" + k)->value(), 1.0);
    }
    QCOMPARE(w<QLineEdit>(ch, "lineEdit_EQ_Freq1")->text(), QString("40"));
    QCOMPARE(w<QLineEdit>(ch, "lineEdit_EQ_Freq13")->text(), QString("10000"));
    // The graph gets all fifteen entries of the record and still draws thirteen.
    const EqCurveParams p = h->chart->params();
    // Entries 13 and 14 have no editors on the page; the graph still gets them, while bandCount
    // limits what it draws.
    QCOMPARE(p.freq[13], 14000.0f);
    QCOMPARE(p.freq[14], 16000.0f);
    QCOMPARE(p.gain[14], 0.0f);
    QCOMPARE(p.bandCount, 13);
    QCOMPARE(h->takeFrames().size(), 0);

    // The page acts again afterwards.
    act(w<QWidget>(ch, "horizontalSlider_DB2"), "move", "130");
    // A page still marked as writing its widgets could ignore this move. The value 130 differs
    // from the reset 120, so the fader does signal and exactly one frame must follow.
    QCOMPARE(h->takeFrames().size(), 1);
}

void TestOutputPages::bandFocusAndHandles()
{
    show(12);
    ChannelPage *page = pageOf(12);
    w<QWidget>(12, "horizontalSlider_DB13")->setFocus();
    // Band handles count from 0, so fader 13 selects handle 12. The two cut filters use 200 for
    // the high cut and 100 for the low cut.
    QCOMPARE(h->chart->getSelectedHandle(), 12);
    w<QWidget>(12, "horizontalSlider_HCut")->setFocus();
    QCOMPARE(h->chart->getSelectedHandle(), 200);
    w<QWidget>(12, "horizontalSlider_LCut")->setFocus();
    QCOMPARE(h->chart->getSelectedHandle(), 100);

    page->focusBandSlider(4);
    QVERIFY(w<QWidget>(12, "horizontalSlider_DB5")->hasFocus());
    // Bands have handles 0 to 12. The cut handles, -1 and 13, the first past the end, must leave
    // the focus on band 5.
    for (int handle : {100, 200, -1, 13})
        page->focusBandSlider(handle);
    QVERIFY(w<QWidget>(12, "horizontalSlider_DB5")->hasFocus());
    QCOMPARE(h->takeFrames().size(), 0);
}

// ---------------------------------------------------------------- copy

void TestOutputPages::copyMenuFollowsTheBus_data()
{
    QTest::addColumn<int>("before");
    QTest::addColumn<int>("ch");
    QTest::addColumn<bool>("copyShown");
    QTest::addColumn<bool>("toAux1");
    QTest::addColumn<bool>("toAux2");

    QTest::newRow("aux1") << 12 << 11 << true << false << true;
    QTest::newRow("aux2") << 11 << 12 << true << true << false;
    // Neither entry is the shown bus here, so the one disabled for AUX1 must be enabled again even
    // though the button itself is hidden.
    QTest::newRow("aux3/4 after aux1") << 11 << 13 << false << true << true;
    QTest::newRow("aux5/6 after aux2") << 12 << 14 << false << true << true;
    QTest::newRow("aux2 after aux5/6") << 14 << 12 << true << true << false;
}

void TestOutputPages::copyMenuFollowsTheBus()
{
    QFETCH(int, before);
    QFETCH(int, ch);
    QFETCH(bool, copyShown);
    QFETCH(bool, toAux1);
    QFETCH(bool, toAux2);

    // Another bus is shown first so that the menu has a state to change. A refresh that disables
    // the shown bus but never enables the previous one would go unnoticed without it.
    show(before);
    show(ch);
    auto *copy = w<QToolButton>(ch, "toolButton_Copy");
    // isHidden() asks whether the button itself was hidden, which does not depend on its parents
    // being visible.
    QCOMPARE(!copy->isHidden(), copyShown);
    QCOMPARE(copy->popupMode(), QToolButton::InstantPopup);
    QList<QAction *> actions = copy->menu()->actions();
    QCOMPARE(actions.size(), 2);
    QCOMPARE(actions.at(0)->isEnabled(), toAux1);
    QCOMPARE(actions.at(1)->isEnabled(), toAux2);

    // The menu built anew for a language keeps the shown bus disabled.
    sendLanguageChange(pageOf(ch));
    // The rebuilt menu has new actions, so the list must be fetched again; the earlier pointers
    // belong to the old menu.
    actions = copy->menu()->actions();
    QCOMPARE(actions.at(0)->isEnabled(), toAux1);
    QCOMPARE(actions.at(1)->isEnabled(), toAux2);
    QCOMPARE(!copy->isHidden(), copyShown);
}

void TestOutputPages::copyStartsOnlyOntoAValidTarget()
{
    auto *page = h->page<OutputView>();
    QSignalSpy locks(page, &OutputView::interfaceEnabled);
    show(11);
    const QList<QAction *> actions = w<QToolButton>(11, "toolButton_Copy")->menu()->actions();

    // QAction::trigger() emits nothing for a disabled action, so the copy slot is not reached.
    actions.at(0)->trigger();   // AUX1 onto itself: disabled
    QCOMPARE(locks.count(), 0);
    QCOMPARE(h->takeFrames().size(), 0);

    actions.at(1)->trigger();
    QCOMPARE(locks.count(), 1);
    QCOMPARE(locks.at(0).at(0).toBool(), false);
    // The target is kept as a record index, 1 for AUX2, while the frame names channels: 0b is
    // source 11, 0c is target 12, and 41 + 0b + 0c = 58.
    QCOMPARE(copyTargetChannel, 1);
    const QList<SentFrame> sent = h->takeFrames();
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent.at(0).first, QByteArray::fromHex("65 82 41"));
    QCOMPARE(sent.at(0).second, frameOf("04 41 0b 0c 58"));

    // With the all-channels page in front there is no source: nothing is
    // sent and the window is not locked.
    copyTargetChannel = -1;
    currentChannel = -1;
    // The entry is still enabled, because nothing refreshed the page after currentChannel changed.
    // Its slot therefore runs and must check for a source channel itself, before it locks the
    // window or stores a target.
    actions.at(1)->trigger();
    QCOMPARE(locks.count(), 1);
    QCOMPARE(copyTargetChannel, -1);
    QCOMPARE(h->takeFrames().size(), 0);
}

void TestOutputPages::copyMenuRebuiltWithoutLeaking()
{
    show(12);
    auto *page = h->page<OutputView>();
    QPointer<QMenu> first = w<QToolButton>(12, "toolButton_Copy")->menu();
    for (int i = 0; i < 3; ++i)
        sendLanguageChange(page);
    // A QPointer turns null when its object is destroyed, so this shows that the first menu is
    // gone, and the count below finds later ones left behind. QToolButton::setMenu() does not take
    // ownership, so a rebuild has to delete the old menu itself.
    QVERIFY(first.isNull());
    QCOMPARE(page->findChildren<QMenu *>().size(), 1);
}

// ---------------------------------------------------------------- texts

void TestOutputPages::titlesAndCaptions_data()
{
    QTest::addColumn<int>("ch");
    QTest::addColumn<QString>("translation");
    QTest::addColumn<QString>("titleAfterChange");
    QTest::addColumn<QString>("titleWhenShown");
    QTest::addColumn<QByteArray>("caption");
    QTest::addColumn<QString>("captionText");
    QTest::addColumn<QString>("phase");

    auto row = [](const char *name, int ch, const QString &translation, const char *afterChange,
                  const char *whenShown, const char *caption, const char *captionText,
                  const char *phase) {
        QTest::newRow(name) << ch << translation << afterChange << whenShown
                            << QByteArray(caption) << captionText << phase;
    };
    row("aux1 Chinese", 11, ChineseQm, "辅助输出1", "辅助输出1", "label_T_MF", "移频", "正相");
    row("aux2 English", 12, EnglishQm, "AUX2", "AUX2", "label_T_MF", "FEBK：", " 0 °");
    row("aux3/4 English", 13, EnglishQm, "AUX3/4", "AUX3/4", "toolButton_Copy", "COPY", " 0 °");
    row("aux5/6 Chinese", 14, ChineseQm, "辅助输出5/6", "辅助输出5/6", "label_T_DELAY", "延时",
        "正相");
    // In Chinese the main page has two titles: the language change sets one and showing the
    // channel sets the other, so the row needs a text for each.
    row("main Chinese", 15, ChineseQm, "主输出通道", "主通道", "label_T_DELAY_L", "延时-左：",
        "正相");
    row("main English", 15, EnglishQm, "MAIN", "MAIN", "label_T_DELAY_R", "Delay-R：", " 0 °");
}

void TestOutputPages::titlesAndCaptions()
{
    QFETCH(int, ch);
    QFETCH(QString, translation);
    QFETCH(QString, titleAfterChange);
    QFETCH(QString, titleWhenShown);
    QFETCH(QByteArray, caption);
    QFETCH(QString, captionText);
    QFETCH(QString, phase);

    show(ch);
    // The object must stay alive to the end of the test, as its texts are compared after show()
    // too. A language change still posted when it goes is delivered in init() of the next test.
    InstalledTranslation language(translation);
    QVERIFY(language.isInstalled());
    QCoreApplication::processEvents();   // the language change is posted to every window

    auto *title = w<QLabel>(ch, "label_title");
    QCOMPARE(title->text(), titleAfterChange);
    QCOMPARE(w<QWidget>(ch, caption.constData())->property("text").toString(), captionText);
    QCOMPARE(w<QToolButton>(ch, "toolButton_Phase")->text(), phase);
    const bool english = translation == EnglishQm;
    QCOMPARE(w<QLabel>(ch, "label_T_ATTACK")->text(),
             QString(english ? "AttackTime：" : "启动时间："));
    QCOMPARE(w<QToolButton>(ch, "toolButton_eq_sw")->text(), QString(english ? "ON" : "开"));
    if (ch != MainOutputChannel) {
        // Fetched only now, because the language change rebuilds the menu and its actions.
        const QList<QAction *> actions = w<QToolButton>(ch, "toolButton_Copy")->menu()->actions();
        QCOMPARE(actions.at(1)->text(), QString(english ? "CopyToAux2" : "复制到辅助2"));
    }
    // Showing the channel writes the title by a second route, which must follow the installed
    // language as well and must still send nothing.
    show(ch);
    QCOMPARE(title->text(), titleWhenShown);
    QCOMPARE(h->takeFrames().size(), 0);
}

// The language change at start-up reaches the pages before any channel is
// shown; until then no slot may touch a record or send, and the operations
// the parameter page calls do nothing.
void TestOutputPages::nothingActsBeforeTheFirstChannel()
{
    // The pages of the shared harness have shown channels in earlier tests and cannot return to
    // the state before the first one, so this test builds new ones and does not call showChannel()
    // until its end.
    PageHarness fresh;
    QVERIFY(fresh.activate());
    auto *aux = fresh.page<OutputView>();
    auto *main = fresh.page<MainOutputView>();
    QSignalSpy locks(aux, &OutputView::interfaceEnabled);
    sendLanguageChange(aux);
    sendLanguageChange(main);
    // Copies the bytes of the whole record array, so before is a snapshot and does not change
    // along with the live records.
    const auto records = [] {
        return QByteArray(reinterpret_cast<const char *>(outputChannels), sizeof outputChannels);
    };
    const QByteArray before = records();

    // The casts give both list elements the same type; otherwise the braces could not be deduced
    // as one list.
    for (ChannelPage *page : {static_cast<ChannelPage *>(aux), static_cast<ChannelPage *>(main)}) {
        const QMetaObject *mo = page->metaObject();
        // methodOffset() skips inherited methods, so this loop runs only slots the page class
        // itself declares, including ones added later. The slots of the shared output strip are
        // called by name below.
        for (int i = mo->methodOffset(); i >= 0 && i < mo->methodCount(); ++i) {
            const QMetaMethod slot = mo->method(i);
            if (slot.methodType() != QMetaMethod::Slot || slot.parameterCount() > 1)
                continue;
            if (slot.parameterCount() == 0)
                slot.invoke(page);
            else if (slot.parameterType(0) == QMetaType::Int)
                slot.invoke(page, Q_ARG(int, 1));
            else
                slot.invoke(page, Q_ARG(QAction *, nullptr));
        }
        // Every slot of the output strip too.
        for (const char *name : {"allButtonSlot_SW", "all_Slider_DB_slot", "all_LineEdit_DB_slot",
                                 "all_LineEdit_Freq_slot", "all_DoubleSpinBox_Q_slot",
                                 "on_horizontalSlider_Start_time_valueChanged",
                                 "on_horizontalSlider_release_valueChanged",
                                 "on_comboBox_L_currentIndexChanged",
                                 "on_horizontalSlider_LCut_valueChanged"})
            QVERIFY(QMetaObject::invokeMethod(page, name, Q_ARG(int, 1)));
        // These calls bypass the slots, so they need the same check for a shown channel. The drag
        // step asks for 500 Hz, 3 dB and Q 2 on band 3, values that would show in the records if
        // it were applied.
        page->loadEqToChart();
        page->updateCutSliders();
        page->focusBandSlider(2);
        page->applyChartValue(dragStep(2, 500, 3.0f, 2.0f));
    }

    QCOMPARE(fresh.takeFrames().size(), 0);
    QCOMPARE(locks.count(), 0);
    QCOMPARE(records(), before);

    // Shown later, a page's texts are the page's own (no translation installed).
    fresh.view.showChannel(MainOutputChannel);
    // Looked up with child(), because w() would search the pages of the shared harness. The delay
    // caption checked next has no colon, which only the Chinese translation adds.
    QCOMPARE(child<QLabel>(main, "label_title")->text(), QString("主通道"));
    QCOMPARE(child<QLabel>(main, "label_T_DELAY_L")->text(), QString("延时-左"));
    QCOMPARE(fresh.takeFrames().size(), 0);
}

// Creates the QApplication that the widgets, the keyboard focus and the posted language changes
// need.
QTEST_MAIN(TestOutputPages)
#include "tst_outputpages.moc"
