/*
 * Checks the helpers that dress buttons, a slider and a fader label for a given state. The
 * table-driven tests call a helper on a fresh widget and compare the exact style sheet, caption,
 * enabled state or font with the row. Another test switches a translation on and off between
 * calls, and the last one counts style change events to see when a helper sets a sheet again. The
 * sheet constants are shared between the tables and compared as whole strings, so even a changed
 * space in a helper's sheet fails a row.
 */
#include "stylehelpers.h"

#include <QLabel>
#include <QSlider>
#include <QToolButton>
#include <QtTest>

#include "translation.h"

namespace {

// Expected both for on/off at 0 and for bypass at 1, since an active bypass is shown as off.
const QString offSheet = "QToolButton{    border: 1px solid rgb(50,50,50);    border-radius: 3px;    color: rgb(150,150,150);    background-color: rgba(83, 26, 26,0);}QToolButton:hover{    border: 1px solid rgb(150,150,150);}QToolButton:pressed{    border: 1px solid rgb(150,150,150);}";
const QString onSheet = "QToolButton{    border-radius: 3px;    color:rgb(150,150,150);    border: 1px solid rgb(50,50,50);    background-color: rgb(41, 83, 41);}QToolButton:hover{    background-color: rgb(49, 100, 49);}QToolButton:pressed{    background-color: rgb(49, 100, 49);}";
const QString preSheet = "QToolButton{    border-radius: 2px;    border: 1px solid rgb(50,50,50);    color:rgb(150,150,150);    background-color: rgba(222, 222, 222,0);}QToolButton:hover{    border: 1px solid rgb(150,150,150);}QToolButton:pressed{    border: 1px solid rgb(150,150,150);}";
const QString postSheet = "QToolButton{    border-radius: 2px;    border: 1px solid rgb(50,50,50);    color:rgb(150,150,150);    background-color: rgb(41, 83, 41);}QToolButton:hover{    background-color: rgb(49, 100, 49);}QToolButton:pressed{    background-color: rgb(49, 100, 49);}";
const QString enabledSliderSheet = "QSlider::groove:horizontal {height: 4px;background: rgb(0,0,0);border-radius:2px;margin: 0 15px;}QSlider::handle:horizontal{height:10px;width:30px;margin: -7 -15px;border-image: url(:/new/prefix1/image/STGEQ_Fader_H.png);}";
const QString disabledSliderSheet = "QSlider::groove:horizontal {height: 4px;background: rgb(70,70,70);border-radius:2px;margin: 0 15px;}";

// The values travel through the test tables as int, so the enum needs no metatype registration.
enum Helper { Bypass, OnOff, PrePost, Mute, Pfl, SliderSwitch };

// Counts the style changes (each set style sheet is one) of a widget.
class StyleChanges : public QObject
{
public:
    // The widget must exist before the counter; events it received earlier are not counted.
    explicit StyleChanges(QWidget *widget) { widget->installEventFilter(this); }
    int count = 0;
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::StyleChange)
            ++count;
        // False passes the event on, so the widget still restyles itself while being watched.
        return false;
    }
};

// Gives the helpers one signature, so that a single test body can run them all by number.
void applyHelper(int helper, int flag, QWidget *widget)
{
    // Null when the widget is a slider; only the SliderSwitch case runs then, and it makes its own
    // cast.
    auto *button = qobject_cast<QToolButton *>(widget);
    switch (helper) {
    case Bypass: setBypassButton(flag, button); break;
    case OnOff: setOnOffButton(flag, button); break;
    case PrePost: setPrePostButton(flag, button); break;
    case Mute: setMuteButton(flag, button); break;
    case Pfl: setPflButton(flag, button); break;
    case SliderSwitch: setSliderEnabled(flag, qobject_cast<QSlider *>(widget)); break;
    }
}

} // namespace

class TestStyleHelpers : public QObject
{
    Q_OBJECT

private slots:
    void buttons_data();
    void buttons();
    void slider_data();
    void slider();
    void faderLabel_data();
    void faderLabel();
    void captionsFollowTranslator();
    void sheetSetOnlyWhenTheLookChanges_data();
    void sheetSetOnlyWhenTheLookChanges();
};

void TestStyleHelpers::buttons_data()
{
    QTest::addColumn<int>("helper");
    QTest::addColumn<int>("flag");
    QTest::addColumn<QString>("sheet");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("bypassed");
    // Bypass is inverted against on/off: flag 1 gives the off look and returns true, flag 0 gives
    // the on look and returns false.
    QTest::newRow("bypass 1") << int(Bypass) << 1 << offSheet << "关" << true;
    QTest::newRow("bypass 0") << int(Bypass) << 0 << onSheet << "开" << false;
    QTest::newRow("on/off 1") << int(OnOff) << 1 << onSheet << "开" << false;
    QTest::newRow("on/off 127") << int(OnOff) << 127 << onSheet << "开" << false;
    QTest::newRow("on/off 0") << int(OnOff) << 0 << offSheet << "关" << false;
    // The last column is read only for bypass rows; here false just fills it.
    QTest::newRow("pre/post 127") << int(PrePost) << 127 << postSheet << "推子后" << false;
    QTest::newRow("pre/post 1") << int(PrePost) << 1 << postSheet << "推子后" << false;
    QTest::newRow("pre/post 0") << int(PrePost) << 0 << preSheet << "推子前" << false;
}

void TestStyleHelpers::buttons()
{
    QFETCH(int, helper);
    QFETCH(int, flag);
    QFETCH(QString, sheet);
    QFETCH(QString, caption);
    QFETCH(bool, bypassed);
    QToolButton button;
    // Placeholder text and sheet make a helper that leaves either one untouched fail the
    // comparisons below.
    button.setText("x");
    button.setStyleSheet("x");
    switch (helper) {
    case Bypass: QCOMPARE(setBypassButton(flag, &button), bypassed); break;
    case OnOff: setOnOffButton(flag, &button); break;
    case PrePost: setPrePostButton(flag, &button); break;
    }
    QCOMPARE(button.styleSheet(), sheet);
    QCOMPARE(button.text(), caption);
}

void TestStyleHelpers::slider_data()
{
    QTest::addColumn<int>("flag");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("1") << 1 << true;
    QTest::newRow("127") << 127 << true;
    QTest::newRow("0") << 0 << false;
    // 0x100 is 256, nonzero as an int but with a low byte of 0, and it must disable the slider:
    // only the low byte decides.
    QTest::newRow("low byte 0") << 0x100 << false;
}

void TestStyleHelpers::slider()
{
    QFETCH(int, flag);
    QFETCH(bool, enabled);
    QSlider slider(Qt::Horizontal);
    // Starts from the opposite state, so the check passes only if the helper really switches it.
    slider.setEnabled(!enabled);
    setSliderEnabled(flag, &slider);
    QCOMPARE(slider.isEnabled(), enabled);
    QCOMPARE(slider.styleSheet(), enabled ? enabledSliderSheet : disabledSliderSheet);
}

void TestStyleHelpers::faderLabel_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("pointSize");
    QTest::newRow("off") << 0 << "- ∞" << 12;
    QTest::newRow("1") << 1 << "-118.0dB" << 9;
    QTest::newRow("0 dB") << 190 << "0dB" << 9;
    QTest::newRow("max") << 250 << "+10.0dB" << 9;
}

void TestStyleHelpers::faderLabel()
{
    QFETCH(int, value);
    QFETCH(QString, text);
    QFETCH(int, pointSize);
    QLabel label;
    // Value 0 first puts the label in its 12 point form; a following value such as 190 must then
    // bring it back to 9 points.
    setFaderLabel(&label, 0);
    setFaderLabel(&label, value);  // the font is set on every call
    QCOMPARE(label.text(), text);
    QCOMPARE(label.font().pointSize(), pointSize);
    // The helper may change the size, but the family has to stay the application's default.
    QCOMPARE(label.font().family(), QFont().family());
}

void TestStyleHelpers::captionsFollowTranslator()
{
    QToolButton onOff, bypass, prePost;
    InstalledTranslation english(EnglishQm);
    QVERIFY(english.isInstalled());
    setOnOffButton(1, &onOff);
    setBypassButton(1, &bypass);
    setPrePostButton(0, &prePost);
    QCOMPARE(onOff.text(), QString("ON"));
    QCOMPARE(bypass.text(), QString("OFF"));
    QCOMPARE(prePost.text(), QString("Pre"));
    setPrePostButton(127, &prePost);
    QCOMPARE(prePost.text(), QString("Post"));

    // Captions are looked up when a helper runs, so the calls are repeated after the removal. The
    // flags equal the last ones, 1 and 127, so the look stays the same while the text must still
    // change from "ON" to "开": an unchanged sheet is no reason to skip the caption.
    english.remove();
    setOnOffButton(1, &onOff);
    setPrePostButton(127, &prePost);
    QCOMPARE(onOff.text(), QString("开"));
    QCOMPARE(prePost.text(), QString("推子后"));
}

void TestStyleHelpers::sheetSetOnlyWhenTheLookChanges_data()
{
    QTest::addColumn<int>("helper");
    QTest::newRow("bypass") << int(Bypass);
    QTest::newRow("on/off") << int(OnOff);
    QTest::newRow("pre/post") << int(PrePost);
    // Mute and PFL have no rows in buttons_data; this test is where they are exercised.
    QTest::newRow("mute") << int(Mute);
    QTest::newRow("PFL") << int(Pfl);
    QTest::newRow("effect slider") << int(SliderSwitch);
}

// Setting a style sheet re-polishes the widget; a refresh that shows the
// same state again must not pay for that.
void TestStyleHelpers::sheetSetOnlyWhenTheLookChanges()
{
    QFETCH(int, helper);
    QToolButton button;
    QSlider slider(Qt::Horizontal);
    QWidget *widget = helper == SliderSwitch ? static_cast<QWidget *>(&slider) : &button;
    // Brings the widget to the off look before counting starts, so the repeated 0 below is a true
    // refresh.
    applyHelper(helper, 0, widget);
    widget->ensurePolished();   // a sheet set on a polished widget re-polishes it
    StyleChanges changes(widget);
    applyHelper(helper, 0, widget);
    QCOMPARE(changes.count, 0);
    applyHelper(helper, 127, widget);
    // Only zero or more than zero matters, so the test does not depend on how many events one
    // change causes.
    QVERIFY(changes.count > 0);
    const QString onLook = widget->styleSheet();
    changes.count = 0;
    applyHelper(helper, 1, widget);   // another "on" value, the same look
    QCOMPARE(changes.count, 0);
    QCOMPARE(widget->styleSheet(), onLook);
    // Going back to off must restyle again, which shows that the skipping follows the current look
    // and not just the first one.
    applyHelper(helper, 0, widget);
    QVERIFY(changes.count > 0);
}

// Provides main() with the QApplication that widgets need. The moc include after it is required
// because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestStyleHelpers)
#include "tst_stylehelpers.moc"
