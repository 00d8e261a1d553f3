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

qint32 &field(int ch, int f) { return outputChannels[ch - FirstOutputChannel][f]; }

template<typename W> W *child(const QWidget *page, const QByteArray &name)
{
    return page->findChild<W *>(QString::fromLatin1(name));
}

GEQ_Param dragStep(int handle, int hz, float gain, float q)
{
    GEQ_Param p;
    p.gain = gain;
    p.q = q;
    p.handleFreq = qint32((quint32(handle) << 16) | quint32(hz & 0xFFFF));
    return p;
}

} // namespace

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
    currentChannel = -1;
    copyTargetChannel = -1;
    if (!h->view.isActiveWindow())
        QVERIFY(h->activate());
    h->takeFrames();
}

ChannelPage *TestOutputPages::pageOf(int ch) const
{
    if (ch == MainOutputChannel)
        return h->page<MainOutputView>();
    return h->page<OutputView>();
}

void TestOutputPages::show(int ch)
{
    h->view.showChannel(ch);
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
        qobject_cast<QComboBox *>(control)->setCurrentIndex(value.toInt());
    } else if (action == "move") {
        control->setFocus();
        QVERIFY(control->hasFocus());
        qobject_cast<QAbstractSlider *>(control)->setValue(value.toInt());
    } else if (action == "type") {
        control->setFocus();
        if (auto *edit = qobject_cast<QLineEdit *>(control))
            edit->clear();
        else
            qobject_cast<QAbstractSpinBox *>(control)->selectAll();
        QTest::keyClicks(control, value);
        QTest::keyClick(control, Qt::Key_Return);
    } else if (action == "step") {
        control->setFocus();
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

    // Before the first refresh every slider shows the form's own value.
    QTest::newRow("aux band fader") << 11 << QByteArray("horizontalSlider_DB13") << QByteArray("QSlider") << 240 << 50;
    QTest::newRow("aux delay") << 11 << QByteArray("horizontalSlider_Delay") << QByteArray("QSlider") << 100 << 50;
    QTest::newRow("aux frequency shift") << 11 << QByteArray("horizontalSlider_MF") << QByteArray("QSlider") << 5 << 5;
    QTest::newRow("aux high-pass") << 11 << QByteArray("horizontalSlider_LCut") << QByteArray("DSlider") << 1000 << 0;
    QTest::newRow("aux low-pass") << 11 << QByteArray("horizontalSlider_HCut") << QByteArray("DSlider") << 1000 << 0;
    QTest::newRow("aux release") << 11 << QByteArray("horizontalSlider_release") << QByteArray("DSlider") << 127 << 0;
    QTest::newRow("main band fader") << 15 << QByteArray("horizontalSlider_DB1") << QByteArray("QSlider") << 240 << 50;
    QTest::newRow("main pan") << 15 << QByteArray("horizontalSlider_Pan") << QByteArray("DSlider") << 200 << 50;
    QTest::newRow("main left delay") << 15 << QByteArray("horizontalSlider_Delay_L") << QByteArray("QSlider") << 100 << 50;
    QTest::newRow("main right delay") << 15 << QByteArray("horizontalSlider_Delay_R") << QByteArray("QSlider") << 100 << 50;
    QTest::newRow("main threshold") << 15 << QByteArray("horizontalSlider_Limiter") << QByteArray("DSlider") << 56 << 0;
    QTest::newRow("main ratio") << 15 << QByteArray("horizontalSlider_ratio") << QByteArray("DSlider") << 100 << 0;
}

void TestOutputPages::formsAsBuilt()
{
    QFETCH(int, ch);
    QFETCH(QByteArray, name);
    QFETCH(QByteArray, cls);
    QFETCH(int, maximum);
    QFETCH(int, value);

    // A parameter page whose pages never showed a channel.
    PageHarness fresh;
    QWidget *page = ch == MainOutputChannel ? static_cast<QWidget *>(fresh.page<MainOutputView>())
                                            : fresh.page<OutputView>();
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
    for (int n = 1; n <= 13; ++n) {
        const QByteArray k = QByteArray::number(n);
        auto *q = child<DDoubleSpinBox>(page, "doubleSpinBox_Q" + k);
        QVERIFY(q);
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
        QCOMPARE(box->count(), 7);
        QCOMPARE(box->currentText(), QString("Bypass"));
        QCOMPARE(box->itemText(6), QString("Lnkwtz-24dB"));
    }
    // Each page has only its own top bar.
    const bool aux = ch != MainOutputChannel;
    for (const char *auxOnly : {"toolButton_Copy", "toolButton_to_L", "horizontalSlider_MF"})
        QCOMPARE(child<QWidget>(page, auxOnly) != nullptr, aux);
    for (const char *mainOnly : {"horizontalSlider_Pan", "label_T_DELAY_R"})
        QCOMPARE(child<QWidget>(page, mainOnly) != nullptr, !aux);
    QCOMPARE(fresh.takeFrames().size(), 0);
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
    QTest::addColumn<int>("count");       // frames sent, all the same
    QTest::addColumn<QByteArray>("frame");
    QTest::addColumn<QByteArray>("pattern");
    QTest::addColumn<QByteArray>("label");
    QTest::addColumn<QString>("text");

    // From the start values: filters open (types 1), bands at 0 dB with Q 0.3,
    // pan centred, every other field 0.
    QTest::newRow("aux1 to main left") << 11 << QByteArray("toolButton_to_L") << "click" << "" << int(F::assignL) << 127 << 1
        << QByteArray("c56735313130040b107f9a") << QByteArray("65820b10") << QByteArray() << "";
    QTest::newRow("aux5/6 to main right") << 14 << QByteArray("toolButton_to_R") << "click" << "" << int(F::assignR) << 127 << 1
        << QByteArray("c56735313130040e117f9e") << QByteArray("65820e11") << QByteArray() << "";
    QTest::newRow("aux2 EQ switch") << 12 << QByteArray("toolButton_eq_sw") << "click" << "" << int(F::eqBypass) << 1 << 1
        << QByteArray("c56735313130040c080115") << QByteArray("65820c08") << QByteArray("toolButton_eq_sw") << "关";
    QTest::newRow("main EQ switch") << 15 << QByteArray("toolButton_eq_sw") << "click" << "" << int(F::eqBypass) << 1 << 1
        << QByteArray("c56735313130040f080118") << QByteArray("65820f08") << QByteArray() << "";
    QTest::newRow("main compressor switch") << 15 << QByteArray("toolButton_comp_sw") << "click" << "" << int(F::compOn) << 1 << 1
        << QByteArray("c56735313130040f0a011a") << QByteArray("65820f0a") << QByteArray("toolButton_comp_sw") << "开";
    QTest::newRow("aux3/4 phase") << 13 << QByteArray("toolButton_Phase") << "click" << "" << int(F::phase) << 127 << 1
        << QByteArray("c56735313130040d237faf") << QByteArray("65820d23") << QByteArray("toolButton_Phase") << "反相";
    QTest::newRow("main phase") << 15 << QByteArray("toolButton_Phase") << "click" << "" << int(F::phase) << 127 << 1
        << QByteArray("c56735313130040f237fb1") << QByteArray("65820f23") << QByteArray() << "";
    QTest::newRow("main high-pass type") << 15 << QByteArray("comboBox_L") << "choose" << "3" << int(F::hpfType) << 3 << 1
        << QByteArray("c56735313130040f060318") << QByteArray("65820f06") << QByteArray() << "";
    QTest::newRow("aux1 low-pass type") << 11 << QByteArray("comboBox_H") << "choose" << "6" << int(F::lpfType) << 6 << 1
        << QByteArray("c56735313130040b070618") << QByteArray("65820b07") << QByteArray() << "";
    QTest::newRow("type box cleared") << 11 << QByteArray("comboBox_H") << "choose" << "-1" << int(F::lpfType) << 1 << 0
        << QByteArray() << QByteArray() << QByteArray() << "";
    QTest::newRow("aux2 high-pass at 632 Hz") << 12 << QByteArray("horizontalSlider_LCut") << "move" << "500" << int(F::hpfFreq) << 349 << 1
        << QByteArray("c56735313130050c04015d6e") << QByteArray("65820c04") << QByteArray("label_LCut") << "632Hz";
    QTest::newRow("main low-pass at 20 Hz") << 15 << QByteArray("horizontalSlider_HCut") << "move" << "0" << int(F::lpfFreq) << 0 << 1
        << QByteArray("c56735313130050f05000014") << QByteArray("65820f05") << QByteArray("label_HCut") << "20Hz";
    QTest::newRow("aux1 band 13 fader") << 11 << QByteArray("horizontalSlider_DB13") << "move" << "180" << int(F::eqGain12) << 180 << 1
        << QByteArray("c56735313130090b090c0003b406c29f") << QByteArray("65820b09") << QByteArray("lineEdit_EQ_DB13") << "6.0";
    // A typed gain that moves the fader sends from the fader too.
    QTest::newRow("main band 1 gain typed") << 15 << QByteArray("lineEdit_EQ_DB1") << "type" << "6" << int(F::eqGain0) << 180 << 2
        << QByteArray("c56735313130090f09000003b4003201") << QByteArray("65820f09") << QByteArray() << "";
    QTest::newRow("aux2 band 2 gain typed, unchanged") << 12 << QByteArray("lineEdit_EQ_DB2") << "type" << "0" << int(F::eqGain1) << 120 << 1
        << QByteArray("c56735313130090c0901000378008213") << QByteArray("65820c09") << QByteArray("lineEdit_EQ_DB2") << "0.0";
    // Return finishes the edit once: leaving the editor sends nothing more.
    QTest::newRow("aux2 band 7 frequency typed") << 12 << QByteArray("lineEdit_EQ_Freq7") << "type" << "1000" << int(F::eqFreq6) << 471 << 1
        << QByteArray("c56735313130090c090600037801d76e") << QByteArray("65820c09") << QByteArray("lineEdit_EQ_Freq7") << "1000";
    QTest::newRow("main band 13 Q stepped") << 15 << QByteArray("doubleSpinBox_Q13") << "step" << "" << int(F::eqQ12) << 4 << 1
        << QByteArray("c56735313130090f090c00047806c268") << QByteArray("65820f09") << QByteArray() << "";
    QTest::newRow("aux2 attack") << 12 << QByteArray("horizontalSlider_Start_time") << "move" << "40" << int(F::compAttack) << 40 << 1
        << QByteArray("c56735313130070c0b000028003f") << QByteArray("65820c0b") << QByteArray("label_Start_time") << "40ms";
    QTest::newRow("main threshold") << 15 << QByteArray("horizontalSlider_Limiter") << "move" << "50" << int(F::compThreshold) << 50 << 1
        << QByteArray("c56735313130070f0b320000004c") << QByteArray("65820f0b") << QByteArray("label_Limiter") << "0dB";
    QTest::newRow("aux5/6 ratio") << 14 << QByteArray("horizontalSlider_ratio") << "move" << "100" << int(F::compRatio) << 100 << 1
        << QByteArray("c56735313130070e0b006400007d") << QByteArray("65820e0b") << QByteArray("label_ratio") << "100%";
    QTest::newRow("aux3/4 delay") << 13 << QByteArray("horizontalSlider_Delay") << "move" << "100" << int(F::delay) << 100 << 1
        << QByteArray("c56735313130040d216492") << QByteArray("65820d21") << QByteArray("label_Delay") << "10.0ms";
    QTest::newRow("aux1 frequency shift") << 11 << QByteArray("horizontalSlider_MF") << "move" << "3" << int(F::mf) << 3 << 1
        << QByteArray("c56735313130040b2f033d") << QByteArray("65820b2f") << QByteArray("label_MF") << "FB3";
    QTest::newRow("main pan") << 15 << QByteArray("horizontalSlider_Pan") << "move" << "0" << int(F::pan) << 0 << 1
        << QByteArray("c56735313130040f20002f") << QByteArray("65820f20") << QByteArray("label_PAN") << "L 100%";
    QTest::newRow("main left delay") << 15 << QByteArray("horizontalSlider_Delay_L") << "move" << "100" << int(F::delay) << 100 << 1
        << QByteArray("c56735313130040f216494") << QByteArray("65820f21") << QByteArray("label_Delay_L") << "25.0ms";
    QTest::newRow("main right delay") << 15 << QByteArray("horizontalSlider_Delay_R") << "move" << "4" << int(F::delayR) << 4 << 1
        << QByteArray("c56735313130040f220435") << QByteArray("65820f22") << QByteArray("label_Delay_R") << "1.0ms";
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

    QCOMPARE(::field(ch, field), stored);
    const QList<SentFrame> sent = h->takeFrames();
    QCOMPARE(sent.size(), count);
    for (const SentFrame &s : sent) {
        QCOMPARE(s.first.toHex(), pattern);
        QCOMPARE(s.second.toHex(), frame);
    }
    if (!label.isEmpty())
        QCOMPARE(w<QWidget>(ch, label.constData())->property("text").toString(), text);
    // Nothing else of the record moved.
    const OutputChannelData after = outputChannels[ch - FirstOutputChannel];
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
    QCOMPARE(h->takeFrames().last().second.toHex(), QByteArray("c56735313130040c23002f"));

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

    // AUX: the keyboard focus alone decides.
    QTest::newRow("aux attack, focused") << 12 << QByteArray("horizontalSlider_Start_time") << int(F::compAttack) << "focused" << true;
    QTest::newRow("aux attack, unfocused") << 12 << QByteArray("horizontalSlider_Start_time") << int(F::compAttack) << "unfocused" << false;
    QTest::newRow("aux attack, in a refresh") << 12 << QByteArray("horizontalSlider_Start_time") << int(F::compAttack) << "in a refresh" << true;
    QTest::newRow("aux threshold, unfocused") << 11 << QByteArray("horizontalSlider_Limiter") << int(F::compThreshold) << "unfocused" << false;
    QTest::newRow("aux ratio, in a refresh") << 14 << QByteArray("horizontalSlider_ratio") << int(F::compRatio) << "in a refresh" << true;
    QTest::newRow("aux delay, unfocused") << 13 << QByteArray("horizontalSlider_Delay") << int(F::delay) << "unfocused" << false;
    QTest::newRow("aux delay, in a refresh") << 13 << QByteArray("horizontalSlider_Delay") << int(F::delay) << "in a refresh" << true;
    QTest::newRow("aux frequency shift, unfocused") << 11 << QByteArray("horizontalSlider_MF") << int(F::mf) << "unfocused" << false;
    // Main: the focus and a page not writing its widgets.
    QTest::newRow("main attack, focused") << 15 << QByteArray("horizontalSlider_Start_time") << int(F::compAttack) << "focused" << true;
    QTest::newRow("main attack, unfocused") << 15 << QByteArray("horizontalSlider_Start_time") << int(F::compAttack) << "unfocused" << false;
    QTest::newRow("main attack, in a refresh") << 15 << QByteArray("horizontalSlider_Start_time") << int(F::compAttack) << "in a refresh" << false;
    QTest::newRow("main ratio, in a refresh") << 15 << QByteArray("horizontalSlider_ratio") << int(F::compRatio) << "in a refresh" << false;
    QTest::newRow("main pan, unfocused") << 15 << QByteArray("horizontalSlider_Pan") << int(F::pan) << "unfocused" << false;
    QTest::newRow("main pan, in a refresh") << 15 << QByteArray("horizontalSlider_Pan") << int(F::pan) << "in a refresh" << false;
    QTest::newRow("main right delay, focused") << 15 << QByteArray("horizontalSlider_Delay_R") << int(F::delayR) << "focused" << true;
    QTest::newRow("main left delay, in a refresh") << 15 << QByteArray("horizontalSlider_Delay_L") << int(F::delay) << "in a refresh" << false;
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
    const qint32 before = ::field(ch, field);
    const auto move = [s] {
        s->setFocus();
        s->setValue(3);
    };
    if (when == "focused") {
        move();
    } else if (when == "unfocused") {
        page->setFocus();
        s->setValue(3);
    } else {
        // A move that arrives while the page writes its band faders after a
        // device EQ reset.
        auto *band = w<QAbstractSlider>(ch, "horizontalSlider_DB1");
        const QMetaObject::Connection c = connect(band, &QAbstractSlider::valueChanged, move);
        ::field(ch, F::eqGain0) = 200;
        page->loadEqToChart();
        disconnect(c);
        QCOMPARE(band->value(), 200);
    }
    QCOMPARE(s->value(), 3);
    QCOMPARE(::field(ch, field), acts ? 3 : before);
    const QList<SentFrame> sent = h->takeFrames();
    QCOMPARE(sent.size(), acts ? 1 : 0);
    if (acts)
        QCOMPARE(quint8(sent.at(0).second.at(7)), quint8(ch));
}

void TestOutputPages::attackPullsReleaseDownInOneCommand_data()
{
    QTest::addColumn<int>("ch");
    QTest::addColumn<QByteArray>("frame");
    QTest::newRow("aux2") << 12 << QByteArray("c56735313130070c0b00001e1e53");
    QTest::newRow("main") << 15 << QByteArray("c56735313130070f0b00001e1e56");
}

void TestOutputPages::attackPullsReleaseDownInOneCommand()
{
    QFETCH(int, ch);
    QFETCH(QByteArray, frame);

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
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent.at(0).second.toHex(), frame);

    // The user's own release moves now stop at the attack.
    release->setFocus();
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
    QTest::keyClick(release, Qt::Key_End);   // End passes the soft maximum

    QCOMPARE(field(12, F::compRelease), 20);
    QCOMPARE(release->value(), 20);
    QCOMPARE(w<QLabel>(12, "label_release")->text(), QString("20ms"));
    const QList<SentFrame> sent = h->takeFrames();
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent.at(0).second.toHex(), QByteArray("c56735313130070c0b0000281453"));
}

// ---------------------------------------------------------------- labels and bounds

void TestOutputPages::valueLabels_data()
{
    QTest::addColumn<int>("ch");
    QTest::addColumn<int>("field");
    QTest::addColumn<int>("value");
    QTest::addColumn<QByteArray>("label");
    QTest::addColumn<QString>("text");

    QTest::newRow("aux delay 0") << 11 << int(F::delay) << 0 << QByteArray("label_Delay") << "0.0ms";
    QTest::newRow("aux delay 5") << 11 << int(F::delay) << 5 << QByteArray("label_Delay") << "0.5ms";
    QTest::newRow("aux delay 100") << 14 << int(F::delay) << 100 << QByteArray("label_Delay") << "10.0ms";
    QTest::newRow("aux delay beyond") << 14 << int(F::delay) << 300 << QByteArray("label_Delay") << "10.0ms";
    QTest::newRow("aux shift off") << 12 << int(F::mf) << 0 << QByteArray("label_MF") << "OFF";
    QTest::newRow("aux shift 1") << 12 << int(F::mf) << 1 << QByteArray("label_MF") << "FB1";
    QTest::newRow("aux shift 5") << 13 << int(F::mf) << 5 << QByteArray("label_MF") << "FB5";
    QTest::newRow("aux shift beyond") << 13 << int(F::mf) << 17 << QByteArray("label_MF") << "FB5";
    QTest::newRow("aux shift negative") << 13 << int(F::mf) << -2 << QByteArray("label_MF") << "OFF";
    QTest::newRow("main left delay 0") << 15 << int(F::delay) << 0 << QByteArray("label_Delay_L") << "0.0ms";
    QTest::newRow("main left delay 1") << 15 << int(F::delay) << 1 << QByteArray("label_Delay_L") << "0.3ms";
    QTest::newRow("main left delay 4") << 15 << int(F::delay) << 4 << QByteArray("label_Delay_L") << "1.0ms";
    QTest::newRow("main right delay 3") << 15 << int(F::delayR) << 3 << QByteArray("label_Delay_R") << "0.8ms";
    QTest::newRow("main right delay 100") << 15 << int(F::delayR) << 100 << QByteArray("label_Delay_R") << "25.0ms";
    QTest::newRow("main pan 0") << 15 << int(F::pan) << 0 << QByteArray("label_PAN") << "L 100%";
    QTest::newRow("main pan 99") << 15 << int(F::pan) << 99 << QByteArray("label_PAN") << "L 1%";
    QTest::newRow("main pan 100") << 15 << int(F::pan) << 100 << QByteArray("label_PAN") << "L = R ";
    QTest::newRow("main pan 200") << 15 << int(F::pan) << 200 << QByteArray("label_PAN") << "R 100%";
    QTest::newRow("threshold 0") << 15 << int(F::compThreshold) << 0 << QByteArray("label_Limiter") << "-50.0dB";
    QTest::newRow("threshold 56") << 12 << int(F::compThreshold) << 56 << QByteArray("label_Limiter") << "+6.0dB";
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

    QCOMPARE(w<DComboBox>(12, "comboBox_L")->currentIndex(), 6);
    QCOMPARE(w<DComboBox>(12, "comboBox_H")->currentIndex(), 0);
    QCOMPARE(w<QLabel>(12, "label_Start_time")->text(), QString("127ms"));
    QCOMPARE(w<QLabel>(12, "label_release")->text(), QString("0ms"));
    QCOMPARE(w<QLineEdit>(12, "lineEdit_EQ_DB1")->text(), QString("12.0"));
    QCOMPARE(w<QLineEdit>(12, "lineEdit_EQ_Freq1")->text(), QString("20000"));
    QCOMPARE(w<DDoubleSpinBox>(12, "doubleSpinBox_Q1")->value(), 0.3);
    QCOMPARE(w<QToolButton>(12, "toolButton_eq_sw")->text(), QString("关"));
    QCOMPARE(w<QToolButton>(12, "toolButton_comp_sw")->text(), QString("开"));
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

    QTest::newRow("frequency above the range") << QByteArray("lineEdit_EQ_Freq3") << "25000" << int(F::eqFreq2) << 2855 << "20000" << 1;
    QTest::newRow("frequency below the range") << QByteArray("lineEdit_EQ_Freq3") << "15" << int(F::eqFreq2) << 0 << "20" << 1;
    QTest::newRow("frequency 0") << QByteArray("lineEdit_EQ_Freq3") << "0" << int(F::eqFreq2) << 0 << "20" << 1;
    QTest::newRow("frequency cleared") << QByteArray("lineEdit_EQ_Freq3") << "" << int(F::eqFreq2) << 210 << "" << 0;
    QTest::newRow("gain above the range") << QByteArray("lineEdit_EQ_DB9") << "13" << int(F::eqGain8) << 240 << "12.0" << 2;
    QTest::newRow("gain below the range") << QByteArray("lineEdit_EQ_DB9") << "-20" << int(F::eqGain8) << 0 << "-12.0" << 2;
    // What was typed is what is stored: 2.3 dB is level 143.
    QTest::newRow("gain 2.3 dB") << QByteArray("lineEdit_EQ_DB9") << "2.3" << int(F::eqGain8) << 143 << "2.3" << 2;
    QTest::newRow("gain -0.7 dB") << QByteArray("lineEdit_EQ_DB9") << "-0.7" << int(F::eqGain8) << 113 << "-0.7" << 2;
    QTest::newRow("gain cleared") << QByteArray("lineEdit_EQ_DB9") << "" << int(F::eqGain8) << 120 << "" << 0;
    QTest::newRow("Q 2.5") << QByteArray("doubleSpinBox_Q11") << "2.5" << int(F::eqQ10) << 25 << "2.5" << 1;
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
    QCOMPARE(field(15, F::eqGain4), 143);
    QCOMPARE(field(15, F::eqQ4), 29);
    QCOMPARE(field(15, F::eqFreq4), 471);
    const QList<SentFrame> sent = h->takeFrames();
    QCOMPARE(sent.size(), 3);
    for (const SentFrame &s : sent)
        QCOMPARE(s.second.toHex(), QByteArray("c56735313130090f0904001d8f01d7a0"));

    // A real change is stored as the graph gives it, the Q truncated.
    emit h->chart->valueChange(dragStep(4, 1000, 3.0f, 2.99f));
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
    show(ch);
    QCOMPARE(w<QLineEdit>(ch, "lineEdit_EQ_DB13")->text(), QString("8.0"));

    // What the main window does on the device's reset reply.
    qint32 *r = outputChannels[ch - FirstOutputChannel].field;
    geqDefaults(r + F::eqGain0, r + F::eqFreq0, r + F::eqQ0, F::BandCount);
    h->view.refreshChannelPage(ch);

    for (int n = 1; n <= 13; ++n) {
        const QByteArray k = QByteArray::number(n);
        QCOMPARE(w<QLineEdit>(ch, "lineEdit_EQ_DB" + k)->text(), QString("0.0"));
        QCOMPARE(w<QAbstractSlider>(ch, "horizontalSlider_DB" + k)->value(), 120);
        QCOMPARE(w<DDoubleSpinBox>(ch, "doubleSpinBox_Q" + k)->value(), 1.0);
    }
    QCOMPARE(w<QLineEdit>(ch, "lineEdit_EQ_Freq1")->text(), QString("40"));
    QCOMPARE(w<QLineEdit>(ch, "lineEdit_EQ_Freq13")->text(), QString("10000"));
    // The graph gets all fifteen entries of the record and still draws thirteen.
    const EqCurveParams p = h->chart->params();
    QCOMPARE(p.freq[13], 14000.0f);
    QCOMPARE(p.freq[14], 16000.0f);
    QCOMPARE(p.gain[14], 0.0f);
    QCOMPARE(p.bandCount, 13);
    QCOMPARE(h->takeFrames().size(), 0);

    // The page acts again afterwards.
    act(w<QWidget>(ch, "horizontalSlider_DB2"), "move", "130");
    QCOMPARE(h->takeFrames().size(), 1);
}

void TestOutputPages::bandFocusAndHandles()
{
    show(12);
    ChannelPage *page = pageOf(12);
    w<QWidget>(12, "horizontalSlider_DB13")->setFocus();
    QCOMPARE(h->chart->getSelectedHandle(), 12);
    w<QWidget>(12, "horizontalSlider_HCut")->setFocus();
    QCOMPARE(h->chart->getSelectedHandle(), 200);
    w<QWidget>(12, "horizontalSlider_LCut")->setFocus();
    QCOMPARE(h->chart->getSelectedHandle(), 100);

    page->focusBandSlider(4);
    QVERIFY(w<QWidget>(12, "horizontalSlider_DB5")->hasFocus());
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

    show(before);
    show(ch);
    auto *copy = w<QToolButton>(ch, "toolButton_Copy");
    QCOMPARE(!copy->isHidden(), copyShown);
    QCOMPARE(copy->popupMode(), QToolButton::InstantPopup);
    QList<QAction *> actions = copy->menu()->actions();
    QCOMPARE(actions.size(), 2);
    QCOMPARE(actions.at(0)->isEnabled(), toAux1);
    QCOMPARE(actions.at(1)->isEnabled(), toAux2);

    // The menu built anew for a language keeps the shown bus disabled.
    sendLanguageChange(pageOf(ch));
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

    actions.at(0)->trigger();   // AUX1 onto itself: disabled
    QCOMPARE(locks.count(), 0);
    QCOMPARE(h->takeFrames().size(), 0);

    actions.at(1)->trigger();
    QCOMPARE(locks.count(), 1);
    QCOMPARE(locks.at(0).at(0).toBool(), false);
    QCOMPARE(copyTargetChannel, 1);
    const QList<SentFrame> sent = h->takeFrames();
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent.at(0).first.toHex(), QByteArray("658241"));
    QCOMPARE(sent.at(0).second.toHex(), QByteArray("c5673531313004410b0c58"));

    // With the all-channels page in front there is no source: nothing is
    // sent and the window is not locked.
    copyTargetChannel = -1;
    currentChannel = -1;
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

    QTest::newRow("aux1 Chinese") << 11 << ChineseQm << "辅助输出1" << "辅助输出1" << QByteArray("label_T_MF") << "移频" << "正相";
    QTest::newRow("aux2 English") << 12 << EnglishQm << "AUX2" << "AUX2" << QByteArray("label_T_MF") << "FEBK：" << " 0 °";
    QTest::newRow("aux3/4 English") << 13 << EnglishQm << "AUX3/4" << "AUX3/4" << QByteArray("toolButton_Copy") << "COPY" << " 0 °";
    QTest::newRow("aux5/6 Chinese") << 14 << ChineseQm << "辅助输出5/6" << "辅助输出5/6" << QByteArray("label_T_DELAY") << "延时" << "正相";
    QTest::newRow("main Chinese") << 15 << ChineseQm << "主输出通道" << "主通道" << QByteArray("label_T_DELAY_L") << "延时-左：" << "正相";
    QTest::newRow("main English") << 15 << EnglishQm << "MAIN" << "MAIN" << QByteArray("label_T_DELAY_R") << "Delay-R：" << " 0 °";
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
    InstalledTranslation language(translation);
    QVERIFY(language.isInstalled());
    QCoreApplication::processEvents();   // the language change is posted to every window

    auto *title = w<QLabel>(ch, "label_title");
    QCOMPARE(title->text(), titleAfterChange);
    QCOMPARE(w<QWidget>(ch, caption.constData())->property("text").toString(), captionText);
    QCOMPARE(w<QToolButton>(ch, "toolButton_Phase")->text(), phase);
    const bool english = translation == EnglishQm;
    QCOMPARE(w<QLabel>(ch, "label_T_ATTACK")->text(), QString(english ? "AttackTime：" : "启动时间："));
    QCOMPARE(w<QToolButton>(ch, "toolButton_eq_sw")->text(), QString(english ? "ON" : "开"));
    if (ch != MainOutputChannel) {
        const QList<QAction *> actions = w<QToolButton>(ch, "toolButton_Copy")->menu()->actions();
        QCOMPARE(actions.at(1)->text(), QString(english ? "CopyToAux2" : "复制到辅助2"));
    }
    show(ch);
    QCOMPARE(title->text(), titleWhenShown);
    QCOMPARE(h->takeFrames().size(), 0);
}

// The language change at start-up reaches the pages before any channel is
// shown; until then no control may touch a record or send.
void TestOutputPages::nothingActsBeforeTheFirstChannel()
{
    PageHarness fresh;
    QVERIFY(fresh.activate());
    auto *aux = fresh.page<OutputView>();
    auto *main = fresh.page<MainOutputView>();
    QSignalSpy locks(aux, &OutputView::interfaceEnabled);
    sendLanguageChange(aux);
    sendLanguageChange(main);
    QCOMPARE(child<QLabel>(main, "label_title")->text(), QString("主输出通道"));
    QCOMPARE(child<QLabel>(aux, "label_title")->text(), QString("编组输出"));
    QCOMPARE(child<QLabel>(aux, "label_T_MF")->text(), QString("移频"));
    const QByteArray before(reinterpret_cast<const char *>(outputChannels), sizeof outputChannels);

    for (QWidget *page : {static_cast<QWidget *>(aux), static_cast<QWidget *>(main)}) {
        for (QToolButton *button : page->findChildren<QToolButton *>()) {
            if (!button->menu())   // the copy menu's actions are triggered below
                button->click();
        }
        for (QAbstractSlider *slider : page->findChildren<QAbstractSlider *>()) {
            slider->setFocus();
            slider->setValue(slider->value() == 1 ? 2 : 1);
        }
        for (QLineEdit *edit : page->findChildren<QLineEdit *>()) {
            edit->setText("7");
            emit edit->editingFinished();
        }
        child<DComboBox>(page, "comboBox_L")->setCurrentIndex(4);
    }
    for (QAction *action : child<QToolButton>(aux, "toolButton_Copy")->menu()->actions())
        action->trigger();

    QCOMPARE(fresh.takeFrames().size(), 0);
    QCOMPARE(locks.count(), 0);
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(outputChannels), sizeof outputChannels), before);
}

QTEST_MAIN(TestOutputPages)
#include "tst_outputpages.moc"
