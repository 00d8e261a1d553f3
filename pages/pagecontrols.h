#ifndef PAGECONTROLS_H
#define PAGECONTROLS_H

// The tables a channel page kind is made of. Each row binds one control of
// the page's form (by object name) to one field of the channel's record and to
// the frame it sends; the shared page code walks them.

#include <vector>

class QLabel;

// What lets a control's slot act: the page not writing its own widgets, the
// control holding the keyboard focus (so only the user's own moves count), or
// both.
enum class Gate { Updating, Focus, UpdatingAndFocus };

// Where a page kind's record holds its EQ, and how many bands it uses.
struct EqFieldTable
{
    int hpfFreq, lpfFreq, hpfType, lpfType, eqBypass;
    int gain0, q0, freq0;   // first field of each band array
    int recordBands;        // band entries of the record: reloaded after a reset, draggable
    int pageBands;          // bands the page shows; the graph's band count
    int lowShelf;           // field of band 1's low-shelf flag, -1 none
    int highShelf;          // field of band 4's high-shelf flag, -1 none
    int highShelfSlot;      // graph band slot that receives the high-shelf flag
};

// How a switch button shows its field.
enum class SwitchLook {
    Sheet,      // the on or off sheet; the form's caption stays
    OnOff,      // on/off sheet with "开"/"关"
    Bypass,     // EQ switch: "开" while the EQ is on, and the graph's bypass text
    PrePost,    // AUX send point: "推子前"/"推子后"
    Phase,      // "正相" on / "反相" off
    Shelf       // the hidden shelf pairs of bands 1 and 4 (looks and graph shape only)
};

struct SwitchRow
{
    int id;                 // the page's dispatcher id
    const char *button;     // object name in the form
    int field;
    int onValue;            // 1 for the 0/1 flags, SwitchOn for 0/127 switches
    SwitchLook look;
    int paramType;          // -1: a button that never sends (shelves)
    int sub;
    bool confirm = false;   // ask before switching (phantom power)
};

// A slider bound to one field; its value label is shown by `show`.
struct SliderRow
{
    const char *slider;
    const char *label;
    int field;
    int paramType;
    int sub;
    void (*show)(QLabel *label, int value);
    Gate gate;
    int mapperId = -1;      // id in the page's send mapper; -1: a form slot of its own
};

// The compressor block: four sliders that always travel together.
struct CompressorTable
{
    int threshold, ratio, attack, release;   // fields
    const char *thresholdLabel, *ratioLabel, *attackLabel, *releaseLabel;
    Gate gate;
};

// A text the page sets on every language change (QLabel context).
struct CaptionRow
{
    const char *widget;
    const char *text;
};

// What the held channel may be.
enum class OtherChannel {
    Ignore,        // another channel number changes nothing but the focus
    ReloadHeld     // another number reloads the channel held (once there is one)
};

// One page kind: its channels and its tables.
struct PageKind
{
    int firstChannel, lastChannel;
    OtherChannel onOther;
    const EqFieldTable &eq;
    std::vector<SwitchRow> switches;
    std::vector<SliderRow> sliders;
    const CompressorTable *compressor;   // nullptr: no compressor
    std::vector<CaptionRow> captions;
    bool switchesHonourUpdating;         // the dispatcher returns while the page writes its widgets
};

// Label texts of the slider rows.
void showFader(QLabel *label, int value);         // send level 0-250
void showInputGain(QLabel *label, int value);     // input gain 0-63
void showPan(QLabel *label, int value);           // 0-200
void showTenthMs(QLabel *label, int value);       // delay in 0.1 ms steps

#endif // PAGECONTROLS_H
