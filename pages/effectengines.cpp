/*
 * Ties the effect controls to the held return's record through constant tables. The constructor
 * resolves the widget names once and keeps each table row next to its widgets. load() carries the
 * record to the screen; a user change comes back through the page's slots, is checked against the
 * tables, stored in the record and then sent. send() is told what changed but not the value, so
 * the record has to be written first. Slider and combo box changes are ignored while the page's
 * updating flag is false, which keeps load() from sending.
 */
#include "effectengines.h"

#include "commandframe.h"
#include "mixermodel.h"
#include "stylehelpers.h"
#include "valuetext.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QAction>
#include <QButtonGroup>
#include <QComboBox>
#include <QDebug>
#include <QHash>
#include <QLabel>
#include <QMenu>
#include <QSignalMapper>
#include <QTabWidget>
#include <QToolButton>

#include <vector>

using P = EffectParamBlock;
using FX = EffectChannelData;

// One engine parameter: its slider and value label, the byte of the effect
// block it edits, its effect parameter number p (the command's code is
// p + 50) and the text its label shows.
struct EffectParamRow
{
    Engine engine;
    // Unique only within its engine. For the reverb/delay and modulation engines it also fixes the
    // slider's bit in the program masks.
    int mapperId;           // id in the engine's signal mapper
    const char *slider;
    const char *label;
    int byte;
    // Wah resonance, for example, has number 3 and so code 53.
    int number;
    QString (*text)(int value);
};

// A type chosen with radio buttons; the radio's id is the stored value.
struct TypeChoiceTable
{
    // The position in this list becomes the radio's id and so the stored value; reordering the
    // names changes what is stored and sent.
    std::vector<const char *> radios;
    int shown;              // radios at or above this id stay hidden
    int byte;
    int number;             // effect parameter number of the type command
};

// A program chosen in a combo box (item index = program number); each program
// enables exactly the sliders it uses.
struct ProgramTable
{
    const char *combo;
    // Indexes the channel record itself, unlike the byte of the other tables, which indexes its
    // params block.
    int field;
    int code;               // sent as the effect parameter number
    int tab;                // the engine's tab, shown when a program is chosen
    Engine engine;
    // Its length is also the number of valid programs, against which stored and chosen numbers are
    // checked.
    std::vector<quint32> enabled;   // per program: bit (mapper id - 1) set = enabled
};

namespace {

QString plainNumber(int value) { return QString::number(value); }

// The bound parameters keep pointers to these rows, so the list must not change at run time.
// Numbers 4 and 6 are used by the type tables below.
const std::vector<EffectParamRow> paramRows = {
    {Engine::Wah, 1, "horizontalSlider_WahWah_Filter", "label_WahWah_Filter_V",
     P::wahFilter, 1, filterFreqText},
    {Engine::Wah, 2, "horizontalSlider_WahWah_AutoWah", "label_WahWah_AutoWah_V",
     P::wahAutoWah, 2, percentText},
    {Engine::Wah, 3, "horizontalSlider_WahWah_Resonance", "label_WahWah_Resonance_V",
     P::wahResonance, 3, percent200Text},
    {Engine::Distortion, 1, "horizontalSlider_Distortion_PreGain", "label_Distortion_PreGain_V",
     P::distPreGain, 7, percentText},
    {Engine::Distortion, 2, "horizontalSlider_Distortion_Filter", "label_Distortion_Filter_V",
     P::distFilter, 8, filterFreqText},
    {Engine::Distortion, 3, "horizontalSlider_Distortion_Resonance", "label_Distortion_Resonance_V",
     P::distResonance, 9, percentText},
    {Engine::Distortion, 4, "horizontalSlider_Distortion_RC_LPF", "label_Distortion_RC_LPF_V",
     P::distRcLpf, 10, dampFreqText},
    {Engine::Distortion, 5, "horizontalSlider_Distortion_PostGain", "label_Distortion_PostGain_V",
     P::distPostGain, 11, percentText},
    {Engine::Pitch, 1, "horizontalSlider_Pitch_Tone", "label_Pitch_Tone_V",
     P::pitchHalfTone, 15, semitoneText},
    {Engine::Pitch, 2, "horizontalSlider_Pitch_FineOne", "label_Pitch_FineOne_V",
     P::pitchFine, 16, plainNumber},
    {Engine::Pitch, 3, "horizontalSlider_Pitch_Filter", "label_Pitch_Filter_V",
     P::pitchFilter, 17, filterFreqText},
    {Engine::Pitch, 4, "horizontalSlider_Pitch_Resonance", "label_Pitch_Resonance_V",
     P::pitchResonance, 18, percentText},
    {Engine::Pitch, 5, "horizontalSlider_Pitch_Dry_Wat_Mix", "label_Pitch_Dry_V",
     P::pitchMix, 19, percentText},
    {Engine::ReverbDelay, 1, "horizontalSlider_Reverb_LevelRev", "label_Reverb_LevelRev_V",
     P::revLevel, 21, percentText},
    {Engine::ReverbDelay, 2, "horizontalSlider_Reverb_PreHP", "label_Reverb_PreHP_V",
     P::revPreHp, 22, preHpFreqText},
    {Engine::ReverbDelay, 3, "horizontalSlider_Reverb_PreDelay", "label_Reverb_PreDelay_V",
     P::revPreDelay, 23, msText},
    {Engine::ReverbDelay, 4, "horizontalSlider_Reverb_TimeRev", "label_Reverb_TimeRev_V",
     P::revTime, 24, percent200Text},
    {Engine::ReverbDelay, 5, "horizontalSlider_Reverb_HDamp", "label_Reverb_HDamp_V",
     P::revHighDamp, 25, percentText},
    {Engine::ReverbDelay, 6, "horizontalSlider_Reverb_Tone", "label_Reverb_Tone_V",
     P::revTone, 26, toneGainText},
    {Engine::ReverbDelay, 7, "horizontalSlider_Reverb_ToneFreq", "label_Reverb_ToneFreq_V",
     P::revToneFreq, 27, plainNumber},
    {Engine::ReverbDelay, 8, "horizontalSlider_Reverb_LevelDel", "label_Reverb_LevelDel_V",
     P::delLevel, 28, percentText},
    {Engine::ReverbDelay, 9, "horizontalSlider_Reverb_PreLP", "label_Reverb_PreLP_V",
     P::delPreLp, 29, dampFreqText},
    {Engine::ReverbDelay, 10, "horizontalSlider_Reverb_TimeDel", "label_Reverb_TimeDel_V",
     P::delTime, 30, delayTimeText},
    {Engine::ReverbDelay, 11, "horizontalSlider_Reverb_Feedback", "label_Reverb_Feedback_V",
     P::delFeedback, 31, percentText},
    {Engine::Modulation, 1, "horizontalSlider_Mod_Level", "label_Mode_Level_V",
     P::modLevel, 33, percentText},
    {Engine::Modulation, 2, "horizontalSlider_Mod_DelTime", "label_Mode_DelTime_V",
     P::modDelayTime, 34, modDelayText},
    {Engine::Modulation, 3, "horizontalSlider_Mod_Feedback", "label_Mode_Feedback_V",
     P::modFeedback, 35, percentText},
    {Engine::Modulation, 4, "horizontalSlider_Mod_PreHP", "label_Mode_PreHP_V",
     P::modPreHp, 36, preHpFreqText},
    {Engine::Modulation, 5, "horizontalSlider_Mod_HDamp", "label_Mode_HDamp_V",
     P::modHighDamp, 37, percentText},
    {Engine::Modulation, 6, "horizontalSlider_Mod_Rate", "label_Mode_Rate_V",
     P::modRate, 38, rateText},
    {Engine::Modulation, 7, "horizontalSlider_Mod_Depth", "label_Mode_Depth_V",
     P::modDepth, 39, percentText},
    {Engine::Modulation, 8, "horizontalSlider_Mod_TremShape", "label_Mode_TremShape_V",
     P::modTremShape, 40, percentText},
};

// The engine switches by id (the Engine order) and their on bytes.
const char *const switchNames[EngineCount] = {
    "toolButton_WahWah_SW", "toolButton_Distortion_SW", "toolButton_Pitch_SW",
    "toolButton_Reverb_SW", "toolButton_Mode_SW"};
// Must stay in step with switchNames: one id picks the button, its on byte and the number sent
// with the switch command.
const int onBytes[EngineCount] = {P::wahOn, P::distOn, P::pitchOn, P::revOn, P::modOn};

// Indexed by TypeChoice, so distortion comes first although the Engine order starts with the wah.
// The distortion radios with ids 4 to 6 are hidden.
const TypeChoiceTable typeTables[2] = {
    {{"radioButton_Raw", "radioButton_Hyperbolic", "radioButton_Tubel1", "radioButton_Tubel2",
      "radioButton_Tubel3", "radioButton_Parabolic1", "radioButton_Parabolic2"},
     4, P::distType, 6},
    {{"radioButton_LPF", "radioButton_BPF"}, 2, P::wahType, 4},
};

// Bit n belongs to mapper id n + 1: 0x780 has bits 7 to 10 set, which are ids 8 to 11. Renumbering
// the sliders means changing these masks too.
constexpr quint32 Reverb = 0x07F;     // sliders 1-7
constexpr quint32 Delay = 0x780;      // sliders 8-11
// id must be at least 1, as a shift by a negative count is undefined. modBit(8) is 0x80.
constexpr quint32 modBit(int id) { return 1u << (id - 1); }
constexpr quint32 ModAllButShape = 0x7F;   // level to depth
constexpr quint32 RateDepth = modBit(6) | modBit(7);

// Indexed by Program. Each mask's position is its program number, so the order must match the
// items of the combo box. Modulation program 2, for example, has 0x60 | 0x80 = 0xE0: rate, depth
// and tremolo shape.
const ProgramTable programTables[2] = {
    {"comboBox_Reverb", FX::reverbProgram, ReverbProgramCode, 3, Engine::ReverbDelay,
     {Reverb, Reverb, Reverb, Delay, Delay, Delay, Delay, Reverb | Delay, Reverb | Delay}},
    {"comboBox_Mode", FX::modProgram, ModProgramCode, 4, Engine::Modulation,
     {ModAllButShape, ModAllButShape, RateDepth | modBit(8), RateDepth | modBit(3),
      ModAllButShape, RateDepth | modBit(8), RateDepth | modBit(3), RateDepth}},
};

constexpr int UserMemories = 20;

// The form's widgets by object name, found in one walk over the form.
class FormWidgets
{
public:
    explicit FormWidgets(QWidget *form)
    {
        // The search covers all descendants, not just direct children. Object names must be
        // unique, because insert() replaces an earlier widget of the same name.
        for (QWidget *w : form->findChildren<QWidget *>())
            widgets.insert(w->objectName(), w);
    }
    // The widget of that name and class; a form without it is a programming
    // error that stops the program at once.
    template<typename T> T *get(const char *name) const
    {
        // An unknown name gives null, and so does a widget of another class, so both end in the
        // qFatal() below.
        T *widget = qobject_cast<T *>(widgets.value(QLatin1String(name)));
        if (!widget)
            qFatal("the effect form has no %s %s", T::staticMetaObject.className(), name);
        return widget;
    }

private:
    QHash<QString, QWidget *> widgets;
};

} // namespace

// Takes a form whose widgets already exist. The record is not read here, so the page may set its
// channel afterwards.
EffectEngines::EffectEngines(QWidget *form, const int &channel, const bool &updating)
    : QObject(form), channel(channel), updating(updating),
      switches(new QButtonGroup(this)), memoryMapper(new QSignalMapper(this))
{
    const FormWidgets widgets(form);
    // Bound by reference so that the array itself is filled; the parameter loop below needs the
    // mappers.
    for (QSignalMapper *&mapper : mappers)
        mapper = new QSignalMapper(this);
    // The row must be a reference too: its address is kept, and the address of a loop copy would
    // dangle.
    for (const EffectParamRow &row : paramRows) {
        auto *slider = widgets.get<QAbstractSlider>(row.slider);
        QSignalMapper *mapper = mappers[int(row.engine)];
        mapper->setMapping(slider, row.mapperId);
        // map() takes no value and finds the id from the sending slider. The page's slot thus
        // receives only the id, and paramMoved() reads the value from the slider.
        connect(slider, &QAbstractSlider::valueChanged, mapper, qOverload<>(&QSignalMapper::map));
        params.append({&row, slider, widgets.get<QLabel>(row.label)});
    }
    for (int id = 0; id < EngineCount; ++id) {
        switchButtons[id] = widgets.get<QAbstractButton>(switchNames[id]);
        switches->addButton(switchButtons[id], id);
    }
    for (int t = 0; t < 2; ++t) {
        types[t] = {&typeTables[t], new QButtonGroup(this)};
        for (int id = 0; id < int(typeTables[t].radios.size()); ++id) {
            auto *radio = widgets.get<QAbstractButton>(typeTables[t].radios[id]);
            // Hidden radios join the group as well, so a stored hidden type can still be checked
            // and clears the visible ones.
            types[t].group->addButton(radio, id);
            if (id >= typeTables[t].shown)
                radio->hide();
        }
    }
    for (int p = 0; p < 2; ++p)
        programs[p] = {&programTables[p], widgets.get<QComboBox>(programTables[p].combo)};
    memories = widgets.get<QComboBox>("comboBox_UserMode");
    tabs = widgets.get<QTabWidget>("tabWidget");
    buildStoreMenu(widgets.get<QToolButton>("toolButton_Save"), form);
}

void EffectEngines::buildStoreMenu(QToolButton *button, QWidget *form)
{
    auto *menu = new QMenu(form);
    for (int n = 1; n <= UserMemories; ++n) {
        QAction *action = menu->addAction(QLabel::tr("User-%1").arg(n));
        // Ids start at 1 because they are the memory numbers that storeChosen() expects, while the
        // recall combo box counts from 0.
        memoryMapper->setMapping(action, n);
        connect(action, &QAction::triggered, memoryMapper, qOverload<>(&QSignalMapper::map));
    }
    button->setMenu(menu);
    button->setPopupMode(QToolButton::InstantPopup);
}

EffectChannelData &EffectEngines::record() const
{
    // The index below is unchecked in builds without assertions, so callers must make sure a
    // return is held: channel 9 gives record 0, channel 10 gives record 1.
    Q_ASSERT(channel == FirstEffectChannel || channel == FirstEffectChannel + 1);
    return effectChannels[channel - FirstEffectChannel];
}

void EffectEngines::send(int paramType, int sub)
{
    // The pattern for the expected reply and the command frame are built from the same three
    // values, but the two functions take them in a different order.
    emit CommunicationWrite(makeReplyPattern(channel, paramType, sub),
                            makeFrame(paramType, channel, sub));
}

// ---------------------------------------------------------------- reload

void EffectEngines::load()
{
    // Call with updating false. setValue() clamps to the slider's range and emits valueChanged;
    // with the flag true, paramMoved() would write the clamped value over the record and send it.
    const EffectChannelData &r = record();
    qDebug().noquote() << QStringLiteral("经过");
    for (const BoundParam &p : qAsConst(params))
        p.slider->setValue(r.params[p.row->byte]);
    // The label tells the stored value, also one the slider cannot show.
    for (const BoundParam &p : qAsConst(params)) {
        p.label->setText(p.row->text(r.params[p.row->byte]));
        if (p.row->byte == P::revLevel)
            qDebug().noquote() << QStringLiteral("ReverbDelay接:") << int(r.params[P::revLevel]);
    }
    showSwitches();
    for (int byte : {P::distOn, P::wahOn, P::pitchOn, P::revOn, P::modOn})
        qDebug("%d", r.params[byte]);
    qDebug("reverdelay    %d", r.params[P::revPreDelay]);

    // Stored numbers outside the lists show no item.
    const int memory = r.params[P::userPreset];
    // Memories count from 1 and items from 0: stored 5 selects item 4, while 0 or 21 selects none.
    memories->setCurrentIndex(memory >= 1 && memory <= UserMemories ? memory - 1 : -1);
    for (const BoundProgram &p : programs) {
        // Selecting the item also triggers programChosen(), which returns early while updating is
        // false, so loading neither changes the tab nor sends.
        const qint32 program = r[p.table->field];
        p.combo->setCurrentIndex(program >= 0 && program < int(p.table->enabled.size())
                                     ? program : -1);
    }
    for (const BoundType &t : types)
        showType(t);
    // Has to be done here, since programChosen() returned before it reached its own call.
    showProgramSliders(Program::ReverbDelay);
    showProgramSliders(Program::Modulation);
}

void EffectEngines::showSwitches()
{
    const EffectChannelData &r = record();
    for (int id = 0; id < EngineCount; ++id)
        setOnOffButton(r.params[onBytes[id]], switchButtons[id]);
}

void EffectEngines::showType(const BoundType &type)
{
    // The byte is unsigned, so only the upper bound needs a check.
    const int stored = record().params[type.table->byte];
    if (stored < int(type.table->radios.size())) {
        // A hidden type checks its hidden radio: no visible one is selected.
        type.group->button(stored)->setChecked(true);
        return;
    }
    // Unknown (255 until the device told) or out of range: none selected.
    type.group->setExclusive(false);
    if (QAbstractButton *checked = type.group->checkedButton())
        checked->setChecked(false);
    type.group->setExclusive(true);
}

void EffectEngines::showProgramSliders(Program program)
{
    const ProgramTable &t = *programs[int(program)].table;
    const qint32 number = record()[t.field];
    if (number < 0 || number >= int(t.enabled.size()))
        return;   // a program outside the table changes nothing
    // Moves the slider's bit to the lowest place. Reverb program 3 has mask 0x780: id 8 gives
    // 0x780 >> 7 = 0xF, lowest bit 1, enabled; id 7 gives 0x780 >> 6 = 0x1E, lowest bit 0,
    // disabled. Sliders of other engines keep their state.
    for (const BoundParam &p : qAsConst(params)) {
        if (p.row->engine == t.engine)
            setSliderEnabled((t.enabled[number] >> (p.row->mapperId - 1)) & 1, p.slider);
    }
}

void EffectEngines::retranslate()
{
    // Reads the record, so a return must be held.
    showSwitches();
}

// ---------------------------------------------------------------- user changes

void EffectEngines::paramMoved(Engine engine, int id)
{
    // With the flag false the change comes from loading a record, not from the user.
    if (!updating)
        return;
    for (const BoundParam &p : qAsConst(params)) {
        if (p.row->engine != engine || p.row->mapperId != id)
            continue;
        // A reference into the record, so the assignment below stores the new value before send()
        // is called.
        quint8 &byte = record().params[p.row->byte];
        if (p.row->byte == P::revLevel)
            qDebug().noquote() << QStringLiteral("ReverbDelay发:") << int(byte);
        // The cast keeps only the low eight bits: a slider range beyond 0 to 255 would wrap, 256
        // becoming 0.
        byte = quint8(p.slider->value());
        // Formats the stored byte rather than the slider's value, so the label matches what load()
        // would show.
        p.label->setText(p.row->text(byte));
        send(ParamType::EffectParam, p.row->number);
        return;
    }
}

void EffectEngines::switchClicked(int id)
{
    // Only clicks reach here, whatever the page is doing.
    if (id < 0 || id >= EngineCount)
        return;
    quint8 &on = record().params[onBytes[id]];
    // Flips the stored state and ignores the button's own; any value other than 0 counts as on and
    // becomes 0.
    on = on == 0 ? 1 : 0;
    setOnOffButton(on, switchButtons[id]);
    send(ParamType::EffectOnOff, id);
}

void EffectEngines::typeChosen(TypeChoice choice, int index)
{
    // Has no updating check because the radios report clicks only, and load() sets them with
    // setChecked().
    const TypeChoiceTable &t = *types[int(choice)].table;
    if (index < 0 || index >= int(t.radios.size()))
        return;
    quint8 &stored = record().params[t.byte];
    // Clicking the selected radio again sends nothing. The initial 255 equals no valid index, so
    // the first choice always passes.
    if (stored == index)
        return;
    stored = quint8(index);
    send(ParamType::EffectParam, t.number);
}

void EffectEngines::programChosen(Program program, int index)
{
    const ProgramTable &t = *programs[int(program)].table;
    // The combo box reports -1 when its selection is cleared; that is no program.
    if (!updating || index < 0 || index >= int(t.enabled.size()))
        return;
    // Must come before showProgramSliders(), which takes the program number from the record.
    record()[t.field] = index;
    tabs->setCurrentIndex(t.tab);
    showProgramSliders(program);
    send(ParamType::EffectParam, t.code);
}

void EffectEngines::memoryChosen(int index)
{
    if (!updating || index < 0 || index >= UserMemories)
        return;
    // Item 4 stores memory 5. The recall command is sent with -1 in place of a number, so the
    // memory chosen is held only in the record.
    record().params[P::userPreset] = quint8(index + 1);
    send(ParamType::EffectRecall, -1);
}

void EffectEngines::storeChosen(int memory)
{
    // Needs no updating check, as load() does not trigger menu actions. The record stays as it is;
    // the memory number goes straight into the command.
    if (memory < 1 || memory > UserMemories)
        return;
    send(ParamType::EffectStore, memory);
}
