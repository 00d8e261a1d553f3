/*
 * Turns model values into the look of buttons, sliders and labels. A setter picks one of the fixed
 * sheets by its flag and hands it to setSheet, directly or through setLook, which also sets a
 * translated caption. The setters keep no state: what a widget shows now is read back from the
 * widget itself.
 */
#include "stylehelpers.h"

#include "valuetext.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QCoreApplication>
#include <QFont>
#include <QLabel>

// The extern declarations in the header give these two arrays external linkage; a const array at
// namespace scope would otherwise be local to its file.
const char switchOffSheet[] =
    "QToolButton{    border: 1px solid rgb(50,50,50);    border-radius: 3px;    "
    "color: rgb(150,150,150);    background-color: rgba(83, 26, 26,0);}"
    "QToolButton:hover{    border: 1px solid rgb(150,150,150);}"
    "QToolButton:pressed{    border: 1px solid rgb(150,150,150);}";
const char switchOnSheet[] =
    "QToolButton{    border-radius: 3px;    color:rgb(150,150,150);    "
    "border: 1px solid rgb(50,50,50);    background-color: rgb(41, 83, 41);}"
    "QToolButton:hover{    background-color: rgb(49, 100, 49);}"
    "QToolButton:pressed{    background-color: rgb(49, 100, 49);}";
namespace {

const char MuteOnSheet[] =
    "QToolButton{    border: 1px solid rgb(50,50,50);    border-radius: 3px;    color: rgb(255,255,255);"
    "    background-color: rgb(160, 51, 51);}QToolButton:hover{    background-color: rgb(180, 58, 58);}"
    "QToolButton:pressed{    background-color: rgb(180, 58, 58);}";
const char PflOnSheet[] =
    "QToolButton{    border: 1px solid rgb(50,50,50);    border-radius: 3px;    color: rgb(255,255,255);"
    "    background-color: rgb(160,160,50);}QToolButton:hover{    background-color: rgb(180, 180, 56);}"
    "QToolButton:pressed{    background-color: rgb(180, 180, 56);}";
// The pre and post sheets repeat the colours of the off and on switches with a 2px radius, so a
// colour changed there must be changed here too.
const char PreSheet[] =
    "QToolButton{    border-radius: 2px;    border: 1px solid rgb(50,50,50);    "
    "color:rgb(150,150,150);    background-color: rgba(222, 222, 222,0);}"
    "QToolButton:hover{    border: 1px solid rgb(150,150,150);}"
    "QToolButton:pressed{    border: 1px solid rgb(150,150,150);}";
const char PostSheet[] =
    "QToolButton{    border-radius: 2px;    border: 1px solid rgb(50,50,50);    "
    "color:rgb(150,150,150);    background-color: rgb(41, 83, 41);}"
    "QToolButton:hover{    background-color: rgb(49, 100, 49);}"
    "QToolButton:pressed{    background-color: rgb(49, 100, 49);}";
// The groove is inset by 15px at each end, and the handle's -15px side margins let half of its
// 30px width reach over that inset.
const char EnabledSliderSheet[] =
    "QSlider::groove:horizontal {height: 4px;background: rgb(0,0,0);border-radius:2px;"
    "margin: 0 15px;}QSlider::handle:horizontal{height:10px;width:30px;margin: -7 -15px;"
    "border-image: url(:/new/prefix1/image/STGEQ_Fader_H.png);}";
const char DisabledSliderSheet[] =
    "QSlider::groove:horizontal {height: 4px;background: rgb(70,70,70);border-radius:2px;"
    "margin: 0 15px;}";

// The context must match the one in the QT_TRANSLATE_NOOP marks below, or the lookup finds nothing
// and returns the source text.
QString caption(const char *source)
{
    return QCoreApplication::translate("QLabel", source);
}

void setLook(QAbstractButton *button, const char *sheet, const char *text)
{
    setSheet(button, sheet);
    button->setText(caption(text));
}

} // namespace

void setSheet(QWidget *widget, const char *sheet)
{
    const QLatin1String text(sheet);
    // Compares with the widget's own sheet only, not one inherited from a parent.
    if (widget->styleSheet() != text)
        widget->setStyleSheet(text);
}

void setFaderLabel(QLabel *label, int value)
{
    QFont font;
    // The size changes only between zero and the rest: going from 1 to 0 switches 9 to 12 points,
    // while 40 to 41 stays at 9.
    font.setPointSize(value == 0 ? 12 : 9);
    if (label->font() != font)
        label->setFont(font);
    label->setText(value == 0 ? QStringLiteral("- ∞") : faderToText(value));
}

bool setBypassButton(int flag, QAbstractButton *button)
{
    // The sense is the reverse of setOnOffButton: a flag of 1 means bypassed, so it shows the off
    // look and returns true.
    if (flag != 0) {
        setLook(button, switchOffSheet, QT_TRANSLATE_NOOP("QLabel", "关"));
        return true;
    }
    setLook(button, switchOnSheet, QT_TRANSLATE_NOOP("QLabel", "开"));
    return false;
}

void setOnOffButton(int flag, QAbstractButton *button)
{
    if (flag != 0)
        setLook(button, switchOnSheet, QT_TRANSLATE_NOOP("QLabel", "开"));
    else
        setLook(button, switchOffSheet, QT_TRANSLATE_NOOP("QLabel", "关"));
}

void setPrePostButton(int flag, QAbstractButton *button)
{
    if (flag != 0)
        setLook(button, PostSheet, QT_TRANSLATE_NOOP("QLabel", "推子后"));
    else
        setLook(button, PreSheet, QT_TRANSLATE_NOOP("QLabel", "推子前"));
}

void setSliderEnabled(int enabled, QAbstractSlider *slider)
{
    // Higher bits are dropped: 0x100 disables the slider, 0x101 enables it.
    const bool on = (enabled & 0xFF) != 0;
    slider->setEnabled(on);
    setSheet(slider, on ? EnabledSliderSheet : DisabledSliderSheet);
}

void setMuteButton(int flag, QWidget *button)
{
    // Any QWidget is accepted, but the sheets' selectors match only a QToolButton.
    setSheet(button, flag ? MuteOnSheet : switchOffSheet);
}

void setPflButton(int flag, QWidget *button)
{
    setSheet(button, flag ? PflOnSheet : switchOffSheet);
}
