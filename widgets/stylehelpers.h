#ifndef STYLEHELPERS_H
#define STYLEHELPERS_H

// Look and caption of the channel pages' switch buttons, effect sliders and
// fader labels, set from a model value. Captions are translated at every call.

// The switch looks the pages share, set whole over the forms' sheets.
extern const char switchOffSheet[];   // transparent, grey text
extern const char switchOnSheet[];    // green

class QAbstractButton;
class QAbstractSlider;
class QLabel;
class QWidget;

// Sets a widget's style sheet only when it differs from the one it has:
// setting a sheet re-polishes the widget, the costliest part of a refresh.
void setSheet(QWidget *widget, const char *sheet);

// Fader or send position 0..250: "- ∞" in a larger font at 0, the dB text otherwise.
void setFaderLabel(QLabel *label, int value);

// EQ switch from the eqBypass flag; returns true when shown as bypassed.
bool setBypassButton(int flag, QAbstractButton *button);
// On/off switch (0/1 flags and 0/127 switches alike).
void setOnOffButton(int flag, QAbstractButton *button);
// Mute (red when set) and PFL (yellow when set) switches of the overview pages;
// the off look is switchOffSheet. The forms' captions stay.
void setMuteButton(int flag, QWidget *button);
void setPflButton(int flag, QWidget *button);
// AUX send point: set = post-fader.
void setPrePostButton(int flag, QAbstractButton *button);
// Effect slider: enabled with its handle, or a grey groove only. The low byte
// of `enabled` counts.
void setSliderEnabled(int enabled, QAbstractSlider *slider);

#endif // STYLEHELPERS_H
