/*
 * Feeds two halves of one page: a table tells the four-band base page which strip controls to
 * bind, and an EffectEngines object, made once the form exists, handles the effect controls.
 * Widget signals arrive as plain ids at thin slots, which add the engine or choice the id belongs
 * to and pass it on. Both halves share the base page's channel and updating. The engine side needs
 * updating false while a record is put on screen, or its widgets would report the loaded values as
 * user changes.
 */
#include "eff_view.h"
#include "ui_eff_view.h"

#include "commandframe.h"
#include "effectengines.h"
#include "mixermodel.h"

#include <QButtonGroup>
#include <QDebug>
#include <QSignalMapper>

namespace {

using F = EffectChannelData;

// The strip side: the EQ switch, the pre/post switches of the AUX sends and
// the hidden shelf pairs (looks and graph shapes only, never sent); the main
// send (mapper id 0) and the AUX sends (1-4) through the send mapper.
const PageKind &effectReturnKind()
{
    // Static, because the constructor hands the base page a reference to it. Rows are filled by
    // position: the AUX 2 send carries 1 after its parameter type but 2 as mapper id, since the
    // main send has id 0. Ids 108 and 110 share the low shelf field, 109 and 111 the high shelf
    // field. QT_TRANSLATE_NOOP only marks a caption for the translation files; the translation
    // itself has to happen when the text is set.
    static const PageKind kind{
        FirstEffectChannel, FirstEffectChannel + 1, OtherChannel::Ignore, effectEqFields,
        {
            {100, "toolButton_eq_sw", F::eqBypass, 1, SwitchLook::Bypass, ParamType::EqBypass, -1},
            {102, "toolButton_auxiliary_Fader1", F::auxPrePost0, SwitchOn,
             SwitchLook::PrePost, ParamType::AuxPrePost, 0},
            {103, "toolButton_auxiliary_Fader2", F::auxPrePost1, SwitchOn,
             SwitchLook::PrePost, ParamType::AuxPrePost, 1},
            {104, "toolButton_auxiliary_Fader3", F::auxPrePost2, SwitchOn,
             SwitchLook::PrePost, ParamType::AuxPrePost, 2},
            {105, "toolButton_auxiliary_Fader4", F::auxPrePost3, SwitchOn,
             SwitchLook::PrePost, ParamType::AuxPrePost, 3},
            {108, "toolButton_ls1", F::lowShelf, SwitchOn, SwitchLook::Shelf, -1, -1},
            {109, "toolButton_ls4", F::highShelf, SwitchOn, SwitchLook::Shelf, -1, -1},
            {110, "toolButton_pass1", F::lowShelf, SwitchOn, SwitchLook::Shelf, -1, -1},
            {111, "toolButton_pass4", F::highShelf, SwitchOn, SwitchLook::Shelf, -1, -1},
        },
        {
            {"horizontalSlider_MAIN_VOL_SEND", "label_MAIN_VOL_SEND", F::mainSend,
             ParamType::AssignL, -1, showFader, Gate::Updating, 0},
            {"horizontalSlider_AUX1_VOL_SEND", "label_AUX1_VOL", F::auxSend0, ParamType::AuxSend,
             0, showFader, Gate::Updating, 1},
            {"horizontalSlider_AUX2_VOL_SEND", "label_AUX2_VOL", F::auxSend1, ParamType::AuxSend,
             1, showFader, Gate::Updating, 2},
            {"horizontalSlider_AUX3_VOL_SEND", "label_AUX3_VOL", F::auxSend2, ParamType::AuxSend,
             2, showFader, Gate::Updating, 3},
            {"horizontalSlider_AUX4_VOL_SEND", "label_AUX4_VOL", F::auxSend3, ParamType::AuxSend,
             3, showFader, Gate::Updating, 4},
        },
        nullptr,
        {
            {"label_T_EQ", QT_TRANSLATE_NOOP("QLabel", "均衡器")},
            {"label_T_SEND", QT_TRANSLATE_NOOP("QLabel", "音量派送")},
            {"label_T_AUX1", QT_TRANSLATE_NOOP("QLabel", "辅助1：")},
            {"label_T_AUX2", QT_TRANSLATE_NOOP("QLabel", "辅助2：")},
            {"label_T_AUX3", QT_TRANSLATE_NOOP("QLabel", "辅助3/4：")},
            {"label_T_AUX4", QT_TRANSLATE_NOOP("QLabel", "辅助5/6：")},
            {"label_T_GAIN", QT_TRANSLATE_NOOP("QLabel", "增益(dB)：")},
            {"label_T_FREQ", QT_TRANSLATE_NOOP("QLabel", "频率(Hz)：")},
            {"label_T_Q", QT_TRANSLATE_NOOP("QLabel", "Q：")},
            {"label_T_MAIN", QT_TRANSLATE_NOOP("QLabel", "主输出：")},
            {"label_T_HPF", QT_TRANSLATE_NOOP("QLabel", "高通：")},
            {"label_T_LPF", QT_TRANSLATE_NOOP("QLabel", "低通：")},
            {"toolButton_Save", QT_TRANSLATE_NOOP("QLabel", "保存")},
        },
        // Only clicks reach the switch dispatcher, whatever the page is doing.
        false};
    return kind;
}

} // namespace

EFF_View::EFF_View(Chartview *chart, QWidget *parent)
    : FourBandPage(chart, effectReturnKind(), parent)
{
    // No wah or distortion type is 255, so the first type chosen after start
    // always differs from the stored one and is sent.
    for (EffectChannelData &fx : effectChannels) {
        // Both bytes lie in the shared model, not in the page, so creating a page overwrites types
        // already stored there. 255 is beyond both type lists, so no radio is selected for it.
        fx.params[EffectParamBlock::wahType] = 255;
        fx.params[EffectParamBlock::distType] = 255;
    }
    // Both objects come from the base page and exist before the form does. The ids are those of
    // the table above.
    connect(buttonGroup, &QButtonGroup::idClicked, this, &EFF_View::allButtonSlot_SW);
    connect(sendMapper, &QSignalMapper::mappedInt, this, &EFF_View::allSliderSlot_Vol);
    updating = true;
}

void EFF_View::buildForm()
{
    ui = new Ui::EFF_View;
    ui->setupUi(this);
    completeForm();
    // Needs the finished form: the constructor looks up widgets by name and stops the program when
    // one is missing. It keeps references to channel and updating, so the channel set at the end
    // of this method still reaches it.
    engines = new EffectEngines(this, channel, updating);
    // Mapper ids start again at 1 in each engine, so each has its own mapper and slot: id 2 is the
    // auto wah slider in one and the fine pitch in another.
    connect(engines->paramMapper(Engine::Wah), &QSignalMapper::mappedInt,
            this, &EFF_View::allWahWahSlot_vol);
    connect(engines->paramMapper(Engine::Distortion), &QSignalMapper::mappedInt,
            this, &EFF_View::allDistortionSlot_vol);
    connect(engines->paramMapper(Engine::Pitch), &QSignalMapper::mappedInt,
            this, &EFF_View::allPitchShiftSlot_vol);
    connect(engines->paramMapper(Engine::ReverbDelay), &QSignalMapper::mappedInt,
            this, &EFF_View::allReverbDelaySlot_vol);
    connect(engines->paramMapper(Engine::Modulation), &QSignalMapper::mappedInt,
            this, &EFF_View::allModeFxSlot_vol);
    // idClicked comes from clicks, not from setChecked(), so load() can select a radio without
    // reaching these slots.
    connect(engines->switchGroup(), &QButtonGroup::idClicked,
            this, &EFF_View::allButtonSlot_Mode_SW);
    connect(engines->typeGroup(TypeChoice::Distortion), &QButtonGroup::idClicked,
            this, &EFF_View::CheckBoxSlot_Mode);
    connect(engines->typeGroup(TypeChoice::WahFilter), &QButtonGroup::idClicked,
            this, &EFF_View::CheckBoxSlot_Type);
    connect(engines->storeMapper(), &QSignalMapper::mappedInt, this, &EFF_View::SaveMenu_slot);
    // Engine commands leave under the page's own signal, so a listener connects to the page alone.
    connect(engines, &EffectEngines::CommunicationWrite, this, &EFF_View::CommunicationWrite);
    // Return 1 is held from the moment there are widgets to show it.
    channel = FirstEffectChannel;
}

EFF_View::~EFF_View()
{
    // Frees only the struct of pointers; the widgets and the engines are children of the page and
    // go with it. ui is null if the form was never built, which delete accepts.
    delete ui;
}

void EFF_View::setFxMode()
{
    // engines is null until buildForm() has run.
    if (!hasForm())
        return;
    // load() moves sliders and combo boxes, whose signals reach the slots at once. With updating
    // false they are dropped; otherwise the report would go back to the device as commands. The
    // flag ends true whatever it was before.
    updating = false;
    engines->load();
    updating = true;
}

void EFF_View::SaveMenu_slot(int num) { engines->storeChosen(num); }
void EFF_View::allButtonSlot_SW(int num) { switchClicked(num); }
void EFF_View::allSliderSlot_Vol(int num) { mappedSliderMoved(num); }
void EFF_View::CheckBoxSlot_Mode(int num) { engines->typeChosen(TypeChoice::Distortion, num); }
void EFF_View::CheckBoxSlot_Type(int num) { engines->typeChosen(TypeChoice::WahFilter, num); }
void EFF_View::allButtonSlot_Mode_SW(int num) { engines->switchClicked(num); }
void EFF_View::allWahWahSlot_vol(int num) { engines->paramMoved(Engine::Wah, num); }
void EFF_View::allDistortionSlot_vol(int num) { engines->paramMoved(Engine::Distortion, num); }
void EFF_View::allPitchShiftSlot_vol(int num) { engines->paramMoved(Engine::Pitch, num); }
void EFF_View::allReverbDelaySlot_vol(int num) { engines->paramMoved(Engine::ReverbDelay, num); }
void EFF_View::allModeFxSlot_vol(int num) { engines->paramMoved(Engine::Modulation, num); }

// This slot and the next two have no connect() call: setupUi() links them by the pattern
// on_object_signal. Renaming the slot or the combo box cuts the link without a compile error.
void EFF_View::on_comboBox_Reverb_currentIndexChanged(int index)
{
    engines->programChosen(Program::ReverbDelay, index);
}

void EFF_View::on_comboBox_Mode_currentIndexChanged(int index)
{
    engines->programChosen(Program::Modulation, index);
}

void EFF_View::on_comboBox_UserMode_currentIndexChanged(int index)
{
    engines->memoryChosen(index);
}

void EFF_View::showTitle()
{
    // Channel 9 gives 1, channel 10 gives 2.
    ui->label_title->setText(QLabel::tr("效果通道%1").arg(channel - FirstEffectChannel + 1));
}

void EFF_View::loadPage()
{
    showTitle();
    // updating is not touched here, so it must already be false when the page is loaded.
    engines->load();
    const qint32 *r = record();
    qDebug("%d", r[F::hpfFreq]);
    qDebug("%d", r[F::lpfFreq]);
}

void EFF_View::retranslateDynamic()
{
    FourBandPage::retranslateDynamic();
    // The title contains the return's number, so it cannot sit in the table of fixed captions.
    showTitle();
    engines->retranslate();
}
