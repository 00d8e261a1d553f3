// The effect-return page in the parameter page: its form's lists and tabs,
// the strip side (EQ switch, sends, pre/post), every engine parameter with
// its stored byte, label texts and exact frame, the engine switches, the type
// radios, the programs with the sliders each enables, the user effect
// memories, the reloads that send nothing, and the texts of both languages.

#include "dslider.h"
#include "eff_view.h"
#include "effectparams.h"
#include "handframes.h"
#include "pageharness.h"
#include "translation.h"
#include "valuetext.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>

#include <memory>

namespace {

using P = EffectParamBlock;
using F = EffectChannelData;

// Builds the expected entry in the order takeFrames() delivers it: the pattern first, the whole
// frame second.
SentFrame paramFrame(int ch, int code, int value)
{
    // Channel, code and value are narrowed to one byte here, so a value of 256 would wrap to 0.
    const QByteArray frame = handParamFrame(quint8(ch), quint8(code), quint8(value));
    return {handParamPattern(frame), frame};
}

// Takes the channel number (9 or 10 in these tests), not an array index, and does not check its
// range. The reference lets a test write straight into the model that the page loads from.
EffectChannelData &fx(int ch) { return effectChannels[ch - FirstEffectChannel]; }

// The sliders of the two program-dependent engines, in their mapper order.
const char *const reverbSliders[] = {
    "horizontalSlider_Reverb_LevelRev", "horizontalSlider_Reverb_PreHP",
    "horizontalSlider_Reverb_PreDelay", "horizontalSlider_Reverb_TimeRev",
    "horizontalSlider_Reverb_HDamp", "horizontalSlider_Reverb_Tone",
    "horizontalSlider_Reverb_ToneFreq", "horizontalSlider_Reverb_LevelDel",
    "horizontalSlider_Reverb_PreLP", "horizontalSlider_Reverb_TimeDel",
    "horizontalSlider_Reverb_Feedback"};
// Position matters: character i of an expected E/D string belongs to slider i. The tests pass the
// lengths, 11 and 8, by hand, so they must change together with these arrays.
const char *const modSliders[] = {
    "horizontalSlider_Mod_Level", "horizontalSlider_Mod_DelTime", "horizontalSlider_Mod_Feedback",
    "horizontalSlider_Mod_PreHP", "horizontalSlider_Mod_HDamp", "horizontalSlider_Mod_Rate",
    "horizontalSlider_Mod_Depth", "horizontalSlider_Mod_TremShape"};

} // namespace

// Each test puts values into the global model, shows a return, works the widgets, and compares the
// model, the widget texts and the frames taken from the harness. Page and model are shared by the
// tests, so a test must not rely on what an earlier one left behind.
class TestEffectPage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void formListsTabsAndHiddenWidgets();
    void reportAndLanguageBeforeFirstShow();
    void setChannelShowsEachReturnAndSendsNothing();
    void parameterRows_data();
    void parameterRows();
    void storedBytesOutsideTheSliderRange();
    void engineSwitches_data();
    void engineSwitches();
    void stripSwitches_data();
    void stripSwitches();
    void sends_data();
    void sends();
    void typeRadiosSendOnlyOnAChange_data();
    void typeRadiosSendOnlyOnAChange();
    void storedTypesShownBounded();
    void programs_data();
    void programs();
    void programsOutsideTheListsChangeNothing();
    void userMemoryRecall();
    void userMemoryStore();
    void languageChange();

private:
    // Searches whatever page currently points at, which is how the same calls reach a FreshPage's
    // widgets.
    template<typename W = QWidget> W *w(const char *name) const
    {
        return harness->widget<W>(page, name);
    }
    // The model has to be filled before this call, since showing the channel is what loads its
    // values into the widgets.
    void show(int ch) { harness->view.showChannel(ch); }
    QString enabledPattern(const char *const *sliders, int count) const;

    // One parameter page for the whole case: every test starts from the
    // model below and shows its return, which rewrites every widget.
    std::unique_ptr<PageHarness> harness;
    // Not deleted by this class; FreshPage redirects it for a while.
    EFF_View *page = nullptr;

    // The tests of a page as built make their own, which w() finds while it lives.
    struct FreshPage
    {
        // The old pointer is saved in the initialiser list, before the body overwrites the test's
        // page member through the reference.
        explicit FreshPage(EFF_View *&shown) : shown(shown), saved(shown)
        {
            shown = harness.page<EFF_View>();
        }
        // A destructor body runs before the members are destroyed, so page points at the shared
        // page again before the fresh harness goes away. This also holds when a failed check
        // returns early from the test.
        ~FreshPage() { shown = saved; }
        PageHarness harness;
        EFF_View *&shown;
        EFF_View *const saved;
    };
};

void TestEffectPage::initTestCase()
{
    // Runs once, before the first test; w() goes through this harness, so it must exist before a
    // widget is looked up.
    harness = std::make_unique<PageHarness>();
    page = harness->page<EFF_View>();
    QVERIFY(page);
    harness->view.showChannel(9);   // builds the page's form
}

// Runs before each test and each data row, so a row that stopped halfway leaves nothing for the
// next one.
void TestEffectPage::init()
{
    // The model as the page leaves it at start: the types unknown.
    setModelStartValues();
    for (EffectChannelData &r : effectChannels) {
        std::fill(std::begin(r.params.bytes), std::end(r.params.bytes), quint8(0));
        // The types need 255 after the fill because 0 is a real choice: radioButton_Raw and
        // radioButton_LPF both send 0.
        r.params[P::wahType] = 255;
        r.params[P::distType] = 255;
        r[F::reverbProgram] = 0;
        r[F::modProgram] = 0;
    }
    // Takes and drops frames left over from an earlier test; the tests compare the complete list
    // of frames.
    harness->takeFrames();
}

void TestEffectPage::cleanupTestCase()
{
    // w() dereferences harness, so it must not be called after this.
    harness.reset();
}

// Gives one character per slider: E for enabled and not grey, D for disabled and grey, ? when
// state and colour disagree. Seven usable sliders followed by four greyed ones read "EEEEEEEDDDD".
// A ? matches no expected string, so a slider that is disabled but not greyed fails the test.
QString TestEffectPage::enabledPattern(const char *const *sliders, int count) const
{
    QString pattern;
    for (int i = 0; i < count; ++i) {
        auto *slider = w<QSlider>(sliders[i]);
        // Matches the style sheet text literally; the same colour written with spaces after the
        // commas would not count as grey.
        const bool grey = slider->styleSheet().contains("rgb(70,70,70)");
        pattern += slider->isEnabled() && !grey ? 'E' : !slider->isEnabled() && grey ? 'D' : '?';
    }
    return pattern;
}

// Uses a page of its own, so the form is seen as built and not as other tests left the shared one.
void TestEffectPage::formListsTabsAndHiddenWidgets()
{
    // Building the page filled the boxes, sent nothing and recalled nothing.
    FreshPage fresh(page);
    fresh.harness.view.showChannel(9);
    QVERIFY(fresh.harness.takeFrames().isEmpty());
    // A combo box selects index 0 when its first item is added. Had that counted as a choice,
    // User-1 would have been recalled and 1 stored here.
    QCOMPARE(int(fx(9).params[P::userPreset]), 0);

    const auto items = [this](const char *name) {
        QStringList list;
        auto *box = w<QComboBox>(name);
        for (int i = 0; i < box->count(); ++i)
            list << box->itemText(i);
        return list;
    };
    QCOMPARE(items("comboBox_Reverb"),
             QStringList({"Spring 65", "Hall", "Cathedral", "Slap Back", "Short Delay",
                          "Medium Delay", "Long Delay", "Delay Reverb 1", "Delay Reverb 2"}));
    QCOMPARE(items("comboBox_Mode"), QStringList({"Chorus", "Flanger", "Paning", "Phaser",
                                                  "SineChorus", "Tremolo", "StepPhaser",
                                                  "Vibrato"}));
    QStringList users;
    // Memories are numbered from 1, so User-n sits at index n - 1.
    for (int n = 1; n <= 20; ++n)
        users << QString("User-%1").arg(n);
    QCOMPARE(items("comboBox_UserMode"), users);

    auto *tabs = w<QTabWidget>("tabWidget");
    QStringList texts, pages;
    for (int i = 0; i < tabs->count(); ++i) {
        texts << tabs->tabText(i);
        // The object names do not follow the tab order: "tab" is the second page, behind "tab_2".
        // The programs test relies on Reverb/Delay being index 3 and Mod-Fx index 4.
        pages << tabs->widget(i)->objectName();
    }
    QCOMPARE(texts,
             QStringList({"Distortion", "Wah-Wah", "Pitch-shift", "Reverb/Delay", "Mod-Fx"}));
    QCOMPARE(pages, QStringList({"tab_2", "tab", "tab_3", "tab_4", "tab_5"}));
    QCOMPARE(tabs->currentIndex(), 1);

    for (const EffectParam &p : effectParams) {
        auto *slider = w<DSlider>(p.slider);
        // parameterRows() sets 127 and 0; with a narrower range setValue() would clamp these and
        // the expected frames would not match.
        QVERIFY2(slider && slider->minimum() == 0 && slider->maximum() == 127, p.slider);
        QVERIFY(w<QLabel>(p.label));
    }
    for (const char *send : {"horizontalSlider_MAIN_VOL_SEND", "horizontalSlider_AUX1_VOL_SEND",
                             "horizontalSlider_AUX2_VOL_SEND", "horizontalSlider_AUX3_VOL_SEND",
                             "horizontalSlider_AUX4_VOL_SEND"})
        QCOMPARE(w<DSlider>(send)->maximum(), 250);

    // isHidden() is needed here, not a test for being invisible: the window is not shown, so
    // isVisible() would be false for all widgets, while isHidden() tells which were hidden
    // explicitly.
    for (const char *hidden : {"toolButton_ls1", "toolButton_pass1", "toolButton_ls4",
                               "toolButton_pass4", "radioButton_Tubel3", "radioButton_Parabolic1",
                               "radioButton_Parabolic2"})
        QVERIFY2(w(hidden)->isHidden(), hidden);
    // init() left both types at 255, which matches no radio.
    for (QRadioButton *radio : page->findChildren<QRadioButton *>())
        QVERIFY(!radio->isChecked());
    QCOMPARE(page->minimumSize(), QSize(690, 380));
    // With the minimum also 380, the height is fixed while the width may grow.
    QCOMPARE(page->maximumHeight(), 380);
}

// Covers a report and a language change that arrive while the page has no widgets to update; both
// must pass without a frame and still show up in the form built later.
void TestEffectPage::reportAndLanguageBeforeFirstShow()
{
    // The form is built when the page is first shown (the parameter page is
    // not shown here, so nothing builds it earlier); what reached the page
    // before finds no form and no channel held.
    FreshPage fresh(page);
    fx(9).params[P::revLevel] = 77;
    fx(9).params[P::distOn] = 1;
    // The field names count from 0 and the buttons from 1, so auxPrePost1 appears on
    // toolButton_auxiliary_Fader2.
    fx(9)[F::auxPrePost1] = SwitchOn;
    // Stands in for the device report that makes the page reload.
    emit fresh.harness.view.FxModechange();
    InstalledTranslation english(EnglishQm);
    QVERIFY(english.isInstalled());
    // Installing a translator posts the language change to the windows, so it has to be delivered
    // before the checks.
    QCoreApplication::processEvents();
    QVERIFY(fresh.harness.takeFrames().isEmpty());

    // The first show loads the record as the report left it, in the language in use.
    fresh.harness.view.showChannel(9);
    QCOMPARE(w<QSlider>("horizontalSlider_Reverb_LevelRev")->value(), 77);
    QCOMPARE(w<QToolButton>("toolButton_Distortion_SW")->text(), QString("ON"));
    QCOMPARE(w<QToolButton>("toolButton_auxiliary_Fader2")->text(), QString("Post"));
    QCOMPARE(w<QLabel>("label_title")->text(), QString("Fx1"));
    QCOMPARE(w<QLabel>("label_T_MAIN")->text(), QString("MAIN："));
    QVERIFY(fresh.harness.takeFrames().isEmpty());
}

void TestEffectPage::setChannelShowsEachReturnAndSendsNothing()
{
    for (int ch : {9, 10}) {
        // k is 1 or 2 and makes the values of the two returns differ: return 10 gets main send 20,
        // EQ gain 102, rate 32, memory 6 and program 7.
        const int k = ch - 8;
        fx(ch)[F::mainSend] = 10 * k;
        fx(ch)[F::auxSend2] = 20 * k;
        fx(ch)[F::eqGain1] = 100 + k;
        fx(ch).params[P::modRate] = 30 + k;
        fx(ch).params[P::userPreset] = 4 + k;
        fx(ch)[F::modProgram] = 5 + k;
    }
    // Shows 10 before 9, so the second pass has to replace all the values of the first.
    for (int ch : {10, 9}) {
        const int k = ch - 8;
        show(ch);
        QCOMPARE(w<QLabel>("label_title")->text(), QString("效果通道%1").arg(k));
        QCOMPARE(w<QSlider>("horizontalSlider_MAIN_VOL_SEND")->value(), 10 * k);
        // Here too the field counts from 0: auxSend2 belongs to the AUX3 slider.
        QCOMPARE(w<QSlider>("horizontalSlider_AUX3_VOL_SEND")->value(), 20 * k);
        QCOMPARE(w<QSlider>("horizontalSlider_DB2")->value(), 100 + k);
        QCOMPARE(w<QSlider>("horizontalSlider_Mod_Rate")->value(), 30 + k);
        // Memory 4 + k is at index 3 + k, because index 0 is User-1; the program list below has no
        // such shift.
        QCOMPARE(w<QComboBox>("comboBox_UserMode")->currentIndex(), 3 + k);
        QCOMPARE(w<QComboBox>("comboBox_Mode")->currentIndex(), 5 + k);
    }
    QVERIFY(harness->takeFrames().isEmpty());
}

void TestEffectPage::parameterRows_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("ch");
    int i = 0;
    for (const EffectParam &p : effectParams) {
        // Even rows run on return 9 and odd rows on 10, which covers both without doubling the
        // rows.
        QTest::newRow(p.slider + 17) << i << (i % 2 ? 10 : 9);
        ++i;
    }
}

void TestEffectPage::parameterRows()
{
    QFETCH(int, row);
    QFETCH(int, ch);
    const EffectParam &p = effectParams[row];
    const int other = ch == 9 ? 10 : 9;
    // 64 differs from both ends, so each setValue() below is a real change; setting a slider to
    // the value it already has emits nothing.
    fx(ch).params[p.byte] = 64;
    fx(other).params[p.byte] = 64;
    show(ch);
    auto *slider = w<QSlider>(p.slider);
    QCOMPARE(slider->value(), 64);

    slider->setValue(127);
    QCOMPARE(int(fx(ch).params[p.byte]), 127);
    QCOMPARE(w<QLabel>(p.label)->text(), QString::fromUtf8(p.highText));
    slider->setValue(0);
    QCOMPARE(int(fx(ch).params[p.byte]), 0);
    QCOMPARE(w<QLabel>(p.label)->text(), QString::fromUtf8(p.lowText));

    // Exactly two frames in this order; one sent by show() would lengthen the list. For row 0 both
    // carry code 51, first with 127, then with 0.
    QCOMPARE(harness->takeFrames(), QList<SentFrame>({paramFrame(ch, p.number + 50, 127),
                                                      paramFrame(ch, p.number + 50, 0)}));
    QCOMPARE(int(fx(other).params[p.byte]), 64);   // the other return keeps its own
}

void TestEffectPage::storedBytesOutsideTheSliderRange()
{
    // Only the device or a preset can store these; the slider stops at its
    // end, the label tells the value text's fallback, nothing is written back.
    fx(10).params[P::wahFilter] = 200;
    fx(10).params[P::distRcLpf] = 255;
    // Copied before the page sees the values, to be compared as a whole after the loads.
    const EffectChannelData before = fx(10);
    show(10);
    QCOMPARE(w<QSlider>("horizontalSlider_WahWah_Filter")->value(), 127);
    QCOMPARE(w<QLabel>("label_WahWah_Filter_V")->text(), QString("0 Hz"));
    QCOMPARE(w<QLabel>("label_Distortion_RC_LPF_V")->text(), QString("1500 Hz"));
    // Loads the same record a second time, now into sliders that already stand at their end.
    page->setFxMode();
    // Compares the whole record, so a clamped 127 written over the stored 200 would be caught.
    QVERIFY(memcmp(&before, &fx(10), sizeof before) == 0);
    QVERIFY(harness->takeFrames().isEmpty());
}

void TestEffectPage::engineSwitches_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("byte");
    QTest::addColumn<int>("code");

    // Each byte lies directly before the first slider byte of its engine, such as 193 before 194
    // for the wah filter.
    QTest::newRow("wah") << "toolButton_WahWah_SW" << 193 << 0x32;
    QTest::newRow("distortion") << "toolButton_Distortion_SW" << 214 << 0x37;
    QTest::newRow("pitch shift") << "toolButton_Pitch_SW" << 198 << 0x40;
    QTest::newRow("reverb/delay") << "toolButton_Reverb_SW" << 223 << 0x46;
    QTest::newRow("modulation") << "toolButton_Mode_SW" << 204 << 0x52;
}

void TestEffectPage::engineSwitches()
{
    QFETCH(QString, button);
    QFETCH(int, byte);
    QFETCH(int, code);

    // 2 must read as on. The first click then has to store 0, and the second stores 1, not the
    // earlier 2.
    fx(10).params[byte] = 2;   // as a device report may leave it
    show(10);
    auto *sw = w<QToolButton>(button.toLatin1());
    QCOMPARE(sw->text(), QString("开"));
    // The colour text identifies the on state, and its spaces are part of the match.
    QVERIFY(sw->styleSheet().contains("41, 83, 41"));

    sw->click();
    QCOMPARE(int(fx(10).params[byte]), 0);
    QCOMPARE(sw->text(), QString("关"));
    QVERIFY(!sw->styleSheet().contains("41, 83, 41"));
    sw->click();
    QCOMPARE(int(fx(10).params[byte]), 1);
    QCOMPARE(sw->text(), QString("开"));
    QCOMPARE(harness->takeFrames(), QList<SentFrame>({paramFrame(10, code, 0),
                                                      paramFrame(10, code, 1)}));
    // Return 9 was set to 0 by init(); a click on return 10 must not reach it.
    QCOMPARE(int(fx(9).params[byte]), 0);
}

void TestEffectPage::stripSwitches_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("field");
    QTest::addColumn<int>("on");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("onText");
    QTest::addColumn<QString>("offText");

    // The texts look swapped but are right: the field is a bypass, so 1 means the EQ is off and
    // the button shows "关".
    QTest::newRow("EQ") << "toolButton_eq_sw" << 7 << 1 << 0x08 << "关" << "开";
    for (int i = 0; i < 4; ++i)
        QTest::addRow("AUX%d pre/post", i + 1)
            << QString("toolButton_auxiliary_Fader%1").arg(i + 1) << 31 + i << 127 << 0x16 + i
            << "推子后" << "推子前";
}

void TestEffectPage::stripSwitches()
{
    QFETCH(QString, button);
    QFETCH(int, field);
    QFETCH(int, on);
    QFETCH(int, code);
    QFETCH(QString, onText);
    QFETCH(QString, offText);

    // Starts from 0, so the first click goes to the on value and the second comes back.
    fx(9)[field] = 0;
    show(9);
    auto *sw = w<QToolButton>(button.toLatin1());
    QCOMPARE(sw->text(), offText);
    sw->click();
    QCOMPARE(fx(9)[field], on);
    QCOMPARE(sw->text(), onText);
    sw->click();
    QCOMPARE(fx(9)[field], 0);
    QCOMPARE(sw->text(), offText);
    QCOMPARE(harness->takeFrames(), QList<SentFrame>({paramFrame(9, code, on),
                                                      paramFrame(9, code, 0)}));
}

void TestEffectPage::sends_data()
{
    QTest::addColumn<int>("ch");
    QTest::addColumn<QString>("slider");
    QTest::addColumn<QString>("label");
    QTest::addColumn<int>("field");
    QTest::addColumn<int>("value");
    QTest::addColumn<QByteArray>("bytes");   // the frame after its header

    // After the first byte come channel, code and value: 09 1a fa is return 9, code 0x1A, value
    // 250. The last byte is compared as well.
    QTest::newRow("main") << 9 << "horizontalSlider_MAIN_VOL_SEND" << "label_MAIN_VOL_SEND" << 37
                          << 250 << QByteArray::fromHex("04091afa1d");
    QTest::newRow("AUX1") << 10 << "horizontalSlider_AUX1_VOL_SEND" << "label_AUX1_VOL" << 25
                          << 190 << QByteArray::fromHex("040a12bedA");
    QTest::newRow("AUX2") << 9 << "horizontalSlider_AUX2_VOL_SEND" << "label_AUX2_VOL" << 26
                          << 1 << QByteArray::fromHex("040913011d");
    QTest::newRow("AUX3/4") << 10 << "horizontalSlider_AUX3_VOL_SEND" << "label_AUX3_VOL" << 27
                            << 134 << QByteArray::fromHex("040a1486a4");
    // The widget names count the sliders while the row names give the outputs, so AUX4 here is the
    // pair AUX5/6.
    QTest::newRow("AUX5/6") << 10 << "horizontalSlider_AUX4_VOL_SEND" << "label_AUX4_VOL" << 28
                            << 100 << QByteArray::fromHex("040a156483");
}

void TestEffectPage::sends()
{
    QFETCH(int, ch);
    QFETCH(QString, slider);
    QFETCH(QString, label);
    QFETCH(int, field);
    QFETCH(int, value);
    QFETCH(QByteArray, bytes);

    show(ch);
    // The value must differ from the one just loaded, or the slider emits nothing and no frame is
    // found.
    w<QSlider>(slider.toLatin1())->setValue(value);
    QCOMPARE(fx(ch)[field], value);
    QCOMPARE(w<QLabel>(label.toLatin1())->text(), faderToText(value));
    const QList<SentFrame> sent = harness->takeFrames();
    // A failed QCOMPARE leaves the test here, so sent[0] is not read from an empty list.
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent[0].second, handFrameHeader() + bytes);
    // mid(1, 2) takes the channel and the code, so the pattern does not depend on the value.
    QCOMPARE(sent[0].first, QByteArray("\x65\x82", 2) + bytes.mid(1, 2));
}

void TestEffectPage::typeRadiosSendOnlyOnAChange_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<int>("firstId");
    QTest::addColumn<QString>("second");
    QTest::addColumn<int>("secondId");
    QTest::addColumn<int>("byte");
    QTest::addColumn<int>("code");

    // The ids do not follow the radio names: Tubel2 is 3, while storedTypesShownBounded() finds
    // Tubel1 at 2.
    QTest::newRow("distortion") << "radioButton_Tubel2" << 3 << "radioButton_Hyperbolic" << 1
                                << 220 << 0x38;
    QTest::newRow("wah filter") << "radioButton_BPF" << 1 << "radioButton_LPF" << 0 << 197 << 0x36;
}

void TestEffectPage::typeRadiosSendOnlyOnAChange()
{
    QFETCH(QString, first);
    QFETCH(int, firstId);
    QFETCH(QString, second);
    QFETCH(int, secondId);
    QFETCH(int, byte);
    QFETCH(int, code);

    // Unknown (255) on both returns until the device says.
    QCOMPARE(int(fx(9).params[byte]), 255);
    QCOMPARE(int(fx(10).params[byte]), 255);
    show(10);
    w<QRadioButton>(first.toLatin1())->click();
    // The second click on the same radio must add no frame, so three clicks give two.
    w<QRadioButton>(first.toLatin1())->click();
    w<QRadioButton>(second.toLatin1())->click();
    QCOMPARE(int(fx(10).params[byte]), secondId);
    QCOMPARE(harness->takeFrames(), QList<SentFrame>({paramFrame(10, code, firstId),
                                                      paramFrame(10, code, secondId)}));
    QCOMPARE(int(fx(9).params[byte]), 255);
}

void TestEffectPage::storedTypesShownBounded()
{
    // Gathers the checked radios of both groups by name and sorts them, so the result does not
    // depend on the order in which findChildren() returns them.
    const auto checked = [this]() {
        QStringList names;
        for (QRadioButton *radio : page->findChildren<QRadioButton *>()) {
            if (radio->isChecked())
                names << radio->objectName();
        }
        names.sort();
        return names;
    };
    fx(9).params[P::distType] = 2;
    fx(9).params[P::wahType] = 1;
    show(9);
    QCOMPARE(checked(), QStringList({"radioButton_BPF", "radioButton_Tubel1"}));

    // A hidden type checks its hidden radio; out of range shows none.
    fx(9).params[P::distType] = 5;
    fx(9).params[P::wahType] = 2;
    page->setFxMode();
    QCOMPARE(checked(), QStringList({"radioButton_Parabolic1"}));
    // Going from 5 to 7 has to clear a checked radio. An exclusive group does not allow that with
    // a plain setChecked(false), so the old choice could easily stay visible.
    fx(9).params[P::distType] = 7;
    page->setFxMode();
    QCOMPARE(checked(), QStringList());
    // The unknown value is shown as no choice but stays stored as it came.
    QCOMPARE(int(fx(9).params[P::distType]), 7);

    // The first choice after an unknown type is sent.
    w<QRadioButton>("radioButton_Raw")->click();
    // Raw has id 0, which differs from the stored 7 and is therefore sent.
    QCOMPARE(harness->takeFrames(), QList<SentFrame>({paramFrame(9, 0x38, 0)}));
}

void TestEffectPage::programs_data()
{
    QTest::addColumn<bool>("reverb");
    QTest::addColumn<int>("program");
    QTest::addColumn<QString>("enabled");   // E/D per slider, in mapper order

    const char *const reverbPrograms[] = {"Spring 65", "Hall", "Cathedral", "Slap Back",
                                          "Short Delay", "Medium Delay", "Long Delay",
                                          "Delay Reverb 1", "Delay Reverb 2"};
    // The first seven characters are the reverb sliders, LevelRev to ToneFreq, and the last four
    // the delay sliders, LevelDel to Feedback. Hall uses the first group, Slap Back the second,
    // and the two Delay Reverb programs use both.
    const char *const reverbEnabled[] = {"EEEEEEEDDDD", "EEEEEEEDDDD", "EEEEEEEDDDD",
                                         "DDDDDDDEEEE", "DDDDDDDEEEE", "DDDDDDDEEEE",
                                         "DDDDDDDEEEE", "EEEEEEEEEEE", "EEEEEEEEEEE"};
    for (int i = 0; i < 9; ++i)
        QTest::newRow(reverbPrograms[i]) << true << i << reverbEnabled[i];
    const char *const modPrograms[] = {"Chorus", "Flanger", "Paning", "Phaser", "SineChorus",
                                       "Tremolo", "StepPhaser", "Vibrato"};
    // For example, Phaser's "DDEDDEED" leaves Feedback, Rate and Depth usable, and Tremolo's
    // "DDDDDEEE" leaves Rate, Depth and TremShape.
    const char *const modEnabled[] = {"EEEEEEED", "EEEEEEED", "DDDDDEEE", "DDEDDEED",
                                      "EEEEEEED", "DDDDDEEE", "DDEDDEED", "DDDDDEED"};
    for (int i = 0; i < 8; ++i)
        QTest::newRow(modPrograms[i]) << false << i << modEnabled[i];
}

// Checks each program twice: chosen by the user, which stores, sends and switches the tab, and
// then loaded from the model, which may change just the widgets.
void TestEffectPage::programs()
{
    QFETCH(bool, reverb);
    QFETCH(int, program);
    QFETCH(QString, enabled);

    const int field = reverb ? F::reverbProgram : F::modProgram;
    const char *const *sliders = reverb ? reverbSliders : modSliders;
    const int count = reverb ? 11 : 8;
    auto *combo = w<QComboBox>(reverb ? "comboBox_Reverb" : "comboBox_Mode");
    // Loads the next program first, so choosing the tested one is a change; the remainder takes
    // the last one, 8 of 9, back to 0.
    fx(10)[field] = (program + 1) % combo->count();
    show(10);
    // Tab 0 belongs to neither engine, so the jump to 3 or 4 can be seen.
    w<QTabWidget>("tabWidget")->setCurrentIndex(0);

    combo->setCurrentIndex(program);
    QCOMPARE(fx(10)[field], program);
    QCOMPARE(w<QTabWidget>("tabWidget")->currentIndex(), reverb ? 3 : 4);
    QCOMPARE(enabledPattern(sliders, count), enabled);
    QCOMPARE(harness->takeFrames(),
             QList<SentFrame>({paramFrame(10, reverb ? 0xF6 : 0xF7, program)}));

    // A reload gives the same sliders, without the tab and without a frame.
    fx(10)[field] = (program + 1) % combo->count();
    page->setFxMode();
    fx(10)[field] = program;
    w<QTabWidget>("tabWidget")->setCurrentIndex(0);
    page->setFxMode();
    QCOMPARE(combo->currentIndex(), program);
    QCOMPARE(enabledPattern(sliders, count), enabled);
    // A report from the device must not pull the user away from the open tab.
    QCOMPARE(w<QTabWidget>("tabWidget")->currentIndex(), 0);
    QVERIFY(harness->takeFrames().isEmpty());
}

void TestEffectPage::programsOutsideTheListsChangeNothing()
{
    // Both programs leave part of the sliders greyed, so a fallback that enables all of them would
    // show up in the comparison.
    fx(9)[F::reverbProgram] = 3;   // delay sliders only
    fx(9)[F::modProgram] = 7;      // rate and depth only
    show(9);
    const QString reverbBefore = enabledPattern(reverbSliders, 11);
    const QString modBefore = enabledPattern(modSliders, 8);

    // 9 is one past the last reverb program, 8, and -1 lies below the first modulation program.
    fx(9)[F::reverbProgram] = 9;
    fx(9)[F::modProgram] = -1;
    page->setFxMode();
    QCOMPARE(w<QComboBox>("comboBox_Reverb")->currentIndex(), -1);
    QCOMPARE(w<QComboBox>("comboBox_Mode")->currentIndex(), -1);
    QCOMPARE(enabledPattern(reverbSliders, 11), reverbBefore);
    QCOMPARE(enabledPattern(modSliders, 8), modBefore);

    // An emptied box (index -1) is no choice either.
    show(9);
    w<QComboBox>("comboBox_Mode")->setCurrentIndex(2);
    // Drops the frame of the valid choice just made, so that the last check sees what index -1
    // causes.
    harness->takeFrames();
    w<QComboBox>("comboBox_Mode")->setCurrentIndex(-1);
    QCOMPARE(fx(9)[F::modProgram], 2);
    QVERIFY(harness->takeFrames().isEmpty());
}

void TestEffectPage::userMemoryRecall()
{
    fx(9).params[P::userPreset] = 0;
    show(9);
    auto *memories = w<QComboBox>("comboBox_UserMode");
    // Stored 0 means no memory, so the box shows none, not User-1.
    QCOMPARE(memories->currentIndex(), -1);

    // Index 19 is memory 20: the number stored and sent is the index plus one.
    memories->setCurrentIndex(19);
    QCOMPARE(int(fx(9).params[P::userPreset]), 20);
    QCOMPARE(harness->takeFrames(), QList<SentFrame>({paramFrame(9, 0x2A, 20)}));

    // The reload after the device's report keeps the memory recalled; numbers
    // outside 1-20 show none and recall nothing.
    page->setFxMode();
    QCOMPARE(memories->currentIndex(), 19);
    // 21 is the first number past the list and 0 the one just before it; the stored number must
    // survive each reload unchanged.
    for (int stored : {21, 255, 0}) {
        fx(9).params[P::userPreset] = quint8(stored);
        page->setFxMode();
        QCOMPARE(memories->currentIndex(), -1);
        QCOMPARE(int(fx(9).params[P::userPreset]), stored);
    }
    QVERIFY(harness->takeFrames().isEmpty());

    // The box is at -1 after the loop, so even the first entry is a change and sends memory 1.
    memories->setCurrentIndex(0);
    QCOMPARE(harness->takeFrames(), QList<SentFrame>({paramFrame(9, 0x2A, 1)}));
    // Clearing the box sends nothing and leaves the stored 1 alone.
    memories->setCurrentIndex(-1);
    QVERIFY(harness->takeFrames().isEmpty());
    QCOMPARE(int(fx(9).params[P::userPreset]), 1);
}

void TestEffectPage::userMemoryStore()
{
    fx(10).params[P::userPreset] = 3;
    show(10);
    QMenu *menu = w<QToolButton>("toolButton_Save")->menu();
    QVERIFY(menu);
    // With InstantPopup a press opens the menu, so a memory must be picked before anything is
    // stored.
    QCOMPARE(w<QToolButton>("toolButton_Save")->popupMode(), QToolButton::InstantPopup);
    QStringList texts;
    for (QAction *a : menu->actions())
        texts << a->text();
    QCOMPARE(texts.size(), 20);
    QCOMPARE(texts.first(), QString("User-1"));
    QCOMPARE(texts.last(), QString("User-20"));

    // The fifth action stores to memory 5, with code 0x2B where a recall uses 0x2A.
    menu->actions().at(4)->trigger();
    QCOMPARE(harness->takeFrames(), QList<SentFrame>({paramFrame(10, 0x2B, 5)}));
    // Storing is not recalling: memory 3 stays the current one, and the box stays at index 2.
    QCOMPARE(int(fx(10).params[P::userPreset]), 3);
    QCOMPARE(w<QComboBox>("comboBox_UserMode")->currentIndex(), 2);
}

void TestEffectPage::languageChange()
{
    // Gives the state buttons values other than the start values, so retranslating has to pick
    // each text from the model and not fall back to a default.
    fx(10)[F::eqBypass] = 1;
    fx(10)[F::auxPrePost3] = SwitchOn;
    fx(10).params[P::pitchOn] = 1;
    show(10);
    InstalledTranslation english(EnglishQm);
    QVERIFY(english.isInstalled());
    // The widgets are retranslated when the posted language change is delivered, so the checks
    // have to wait for it.
    QCoreApplication::processEvents();

    QCOMPARE(w<QLabel>("label_title")->text(), QString("Fx2"));
    QCOMPARE(w<QLabel>("label_T_MAIN")->text(), QString("MAIN："));
    QCOMPARE(w<QLabel>("label_T_AUX4")->text(), QString("AUX5/6："));
    QCOMPARE(w<QLabel>("label_T_GAIN")->text(), QString("Gain(dB)："));
    QCOMPARE(w<QToolButton>("toolButton_Save")->text(), QString("Save"));
    QCOMPARE(w<QToolButton>("toolButton_eq_sw")->text(), QString("OFF"));
    QCOMPARE(w<QToolButton>("toolButton_auxiliary_Fader4")->text(), QString("Post"));
    QCOMPARE(w<QToolButton>("toolButton_auxiliary_Fader1")->text(), QString("Pre"));
    QCOMPARE(w<QToolButton>("toolButton_Pitch_SW")->text(), QString("ON"));
    QCOMPARE(w<QToolButton>("toolButton_Reverb_SW")->text(), QString("OFF"));
    // The engine panel's technical terms read the same in both languages.
    QCOMPARE(w<QTabWidget>("tabWidget")->tabText(3), QString("Reverb/Delay"));
    QCOMPARE(w<QLabel>("label_7")->text(), QString("Reverb/Delay"));
    QCOMPARE(w<QLabel>("label_Reverb_TimeRev_T")->text(), QString("TimeRev："));

    // Without the translator the texts return to the Chinese of the source, and the title must
    // still carry the number of the return shown.
    english.remove();
    QCoreApplication::processEvents();
    QCOMPARE(w<QLabel>("label_title")->text(), QString("效果通道2"));
    QCOMPARE(w<QLabel>("label_T_MAIN")->text(), QString("主输出："));
    QCOMPARE(w<QToolButton>("toolButton_Reverb_SW")->text(), QString("关"));
    // Covers both switches of language: rewriting the texts must not trigger a widget's send.
    QVERIFY(harness->takeFrames().isEmpty());
}

// Supplies main() with the application object the widgets need. The Q_OBJECT class is defined in
// this source, so its moc output has to be included after it.
QTEST_MAIN(TestEffectPage)
#include "tst_effectpage.moc"
