/*
 * Describes the mono, stereo and digital input strips as tables of switches, sliders, compressor
 * widgets and captions, and routes the page's signals to the base class handlers that work from
 * them. The tables are put together once per strip and given to the base constructor, so a strip
 * differs from the others by its rows and not by its slots. Buttons and the mapped AUX sends
 * arrive through one slot and share one range of ids, while the remaining sliders are found by
 * widget name.
 */
#include "inputstrippage.h"

#include "commandframe.h"
#include "mixermodel.h"

#include <QButtonGroup>
#include <QSignalMapper>

namespace {

using F = InputChannelData;

// Ids 2 to 5 must stay free here: the AUX sends in sliderRows use them, and both kinds end up in
// switchClicked.
std::vector<SwitchRow> switchRows(InputStrip strip)
{
    std::vector<SwitchRow> rows = {
        {0, "toolButton_to_L", F::assignL, SwitchOn, SwitchLook::Sheet, ParamType::AssignL, -1},
        {1, "toolButton_to_R", F::assignR, SwitchOn, SwitchLook::Sheet, ParamType::AssignR, -1},
        {100, "toolButton_eq_sw", F::eqBypass, 1, SwitchLook::Bypass, ParamType::EqBypass, -1},
        {101, "toolButton_comp_sw", F::compOn, 1, SwitchLook::OnOff, ParamType::CompOn, -1},
    };
    const char *const prePost[] = {"toolButton_auxiliary_Fader1", "toolButton_auxiliary_Fader2",
                                   "toolButton_auxiliary_Fader3", "toolButton_auxiliary_Fader4"};
    // Relies on the four pre/post flags lying next to each other in the record: i = 2 gives id
    // 104, field auxPrePost0 + 2 and send index 2.
    for (int i = 0; i < 4; ++i)
        rows.push_back({102 + i, prePost[i], F::auxPrePost0 + i, SwitchOn, SwitchLook::PrePost,
                        ParamType::AuxPrePost, i});
    // Phantom power exists on the mono strip alone; stereo and digital both take the other branch.
    if (strip == InputStrip::Mono) {
        rows.push_back({112, "toolButton_48V", F::phantom48V, SwitchOn, SwitchLook::Sheet,
                        ParamType::Phantom48V, -1, true});
    } else {
        // The hidden shelf pairs: never clicked, never sent.
        rows.push_back({108, "toolButton_ls1", F::lowShelf, SwitchOn, SwitchLook::Shelf, -1, -1});
        rows.push_back({109, "toolButton_ls4", F::highShelf, SwitchOn, SwitchLook::Shelf, -1, -1});
        // Each pass button reads the same flag as its ls partner, so one field sets both looks,
        // and showShelves gives the two opposite sheets.
        rows.push_back({110, "toolButton_pass1", F::lowShelf, SwitchOn, SwitchLook::Shelf, -1, -1});
        rows.push_back({111, "toolButton_pass4", F::highShelf, SwitchOn, SwitchLook::Shelf, -1, -1});
    }
    return rows;
}

// The widget names are keys: the slots below pass the same strings to sliderMoved, so a name
// changed here must change there as well.
std::vector<SliderRow> sliderRows(InputStrip strip)
{
    std::vector<SliderRow> rows = {
        {"horizontalSlider_EFF1_VOL_SEND", "label_EFF_VOL_SEND", F::fx1Send, ParamType::FxSend, 0,
         showFader, Gate::Updating},
        {"horizontalSlider_EFF2_VOL_SEND", "label_EFF2_VOL_SEND", F::fx2Send, ParamType::FxSend, 1,
         showFader, Gate::Updating},
        {"horizontalSlider_Pan", "label_PAN", F::pan, ParamType::Pan, -1, showPan, Gate::Updating},
    };
    // The AUX sends reach the dispatcher through the send mapper, ids 2-5.
    const char *const sends[] = {"horizontalSlider_AUX1_VOL_SEND", "horizontalSlider_AUX2_VOL_SEND",
                                 "horizontalSlider_AUX3_VOL_SEND", "horizontalSlider_AUX4_VOL_SEND"};
    const char *const labels[] = {"label_AUX1_VOL", "label_AUX2_VOL", "label_AUX3_VOL",
                                  "label_AUX4_VOL"};
    // The last value is the mapper id, 2 + i: the fourth send gets id 5, field auxSend0 + 3 and
    // send index 3. Ids 0 and 1 belong to the assign switches.
    for (int i = 0; i < 4; ++i)
        rows.push_back({sends[i], labels[i], F::auxSend0 + i, ParamType::AuxSend, i, showFader,
                        Gate::Updating, 2 + i});
    if (strip != InputStrip::Digital)
        rows.push_back({"horizontalSlider_Gain", "label_Gain", F::inputGain, ParamType::InputGain,
                        -1, showInputGain, Gate::Updating});
    // This is the one row gated by UpdatingAndFocus; the other sliders use Updating.
    if (strip == InputStrip::Mono)
        rows.push_back({"horizontalSlider_Delay", "label_Delay", F::delay, ParamType::Delay, -1,
                        showTenthMs, Gate::UpdatingAndFocus});
    return rows;
}

// Both tables name the same record fields and differ in the labels, since the mono form's carry
// the suffix _Comp. makeKind keeps their addresses, so they have to live as long as the page kinds
// do.
const CompressorTable monoCompressor = {
    F::compThreshold, F::compRatio, F::compAttack, F::compRelease,
    "label_Limiter_Comp", "label_ratio_Comp", "label_Start_time_Comp", "label_release_Comp",
    Gate::Updating
};
const CompressorTable compressor = {
    F::compThreshold, F::compRatio, F::compAttack, F::compRelease,
    "label_Limiter", "label_ratio", "label_Start_time", "label_release",
    Gate::Updating
};

// The captions the pages set on every language change.
std::vector<CaptionRow> captionRows(InputStrip strip)
{
    // The digital form names its labels the other way round, label_EQ_T instead of label_T_EQ, and
    // so needs its own list. QT_TRANSLATE_NOOP only marks a text for translation and leaves it as
    // it is; the lookup at run time must use the same text and the context QLabel, even for a
    // button.
    if (strip == InputStrip::Digital) {
        return {
            {"label_EQ_T", QT_TRANSLATE_NOOP("QLabel", "均衡器")},
            {"label_SEND_T", QT_TRANSLATE_NOOP("QLabel", "音量派送")},
            {"label_COMP_T", QT_TRANSLATE_NOOP("QLabel", "压限器")},
            {"label_AUX1_T", QT_TRANSLATE_NOOP("QLabel", "辅助1：")},
            {"label_AUX2_T", QT_TRANSLATE_NOOP("QLabel", "辅助2：")},
            {"label_AUX3_T", QT_TRANSLATE_NOOP("QLabel", "辅助3/4：")},
            {"label_AUX4_T", QT_TRANSLATE_NOOP("QLabel", "辅助5/6：")},
            {"label_Fx1_T", QT_TRANSLATE_NOOP("QLabel", "效果1：")},
            {"label_Fx2_T", QT_TRANSLATE_NOOP("QLabel", "效果2：")},
            {"label_Attack_T", QT_TRANSLATE_NOOP("QLabel", "启动时间：")},
            {"label_Limit_T", QT_TRANSLATE_NOOP("QLabel", "阀值：")},
            {"label_Ratio_T", QT_TRANSLATE_NOOP("QLabel", "比率：")},
            {"label_Release_T", QT_TRANSLATE_NOOP("QLabel", "释放时间：")},
            {"label_GAIN_T", QT_TRANSLATE_NOOP("QLabel", "增益(dB):")},
            {"label_FREQ_T", QT_TRANSLATE_NOOP("QLabel", "频率(Hz):")},
            {"label_Q_T", QT_TRANSLATE_NOOP("QLabel", "Q:")},
            {"label_HPF_T", QT_TRANSLATE_NOOP("QLabel", "高通：")},
            {"label_LPF_T", QT_TRANSLATE_NOOP("QLabel", "低通：")},
        };
    }
    // Three compressor captions end in _2 on the mono form, but the ratio caption has one name on
    // both.
    const bool mono = strip == InputStrip::Mono;
    std::vector<CaptionRow> rows = {
        {"label_T_EQ", QT_TRANSLATE_NOOP("QLabel", "均衡器")},
        {"label_T_SEND", QT_TRANSLATE_NOOP("QLabel", "音量派送")},
        {"label_T_COMP", QT_TRANSLATE_NOOP("QLabel", "压限器")},
        {"label_T_Fx1", QT_TRANSLATE_NOOP("QLabel", "效果1:")},
        {"label_T_Fx2", QT_TRANSLATE_NOOP("QLabel", "效果2:")},
        {"label_T_AUX1", QT_TRANSLATE_NOOP("QLabel", "辅助1：")},
        {"label_T_AUX2", QT_TRANSLATE_NOOP("QLabel", "辅助2：")},
        {"label_T_AUX3", QT_TRANSLATE_NOOP("QLabel", "辅助3/4：")},
        {"label_T_AUX4", QT_TRANSLATE_NOOP("QLabel", "辅助5/6：")},
        {"label_T_GAIN", QT_TRANSLATE_NOOP("QLabel", "增益(dB)：")},
        {"label_T_FREQ", QT_TRANSLATE_NOOP("QLabel", "频率(Hz)：")},
        {"label_T_Q", QT_TRANSLATE_NOOP("QLabel", "Q：")},
        {mono ? "label_T_ATTACK_2" : "label_T_ATTACK", QT_TRANSLATE_NOOP("QLabel", "启动时间：")},
        {"label_T_RATIO", QT_TRANSLATE_NOOP("QLabel", "压缩比率：")},
        {mono ? "label_T_LIMIT_2" : "label_T_LIMIT", QT_TRANSLATE_NOOP("QLabel", "压缩阀值：")},
        {mono ? "label_T_RELEASE_2" : "label_T_RELEASE", QT_TRANSLATE_NOOP("QLabel", "释放时间：")},
        {"label_T_HPF", QT_TRANSLATE_NOOP("QLabel", "高通：")},
        {"label_T_LPF", QT_TRANSLATE_NOOP("QLabel", "低通：")},
        {"label_T_GAIN_2", QT_TRANSLATE_NOOP("QLabel", "增益：")},
    };
    if (mono) {
        rows.push_back({"label_T_DELAY", QT_TRANSLATE_NOOP("QLabel", "延时")});
        rows.push_back({"toolButton_Copy", QT_TRANSLATE_NOOP("QLabel", "复制")});
    }
    return rows;
}

// The first two values are the first and last record the page may hold, both included: the digital
// strip gives DigitalChannel twice and so accepts just that one.
PageKind makeKind(InputStrip strip)
{
    switch (strip) {
    case InputStrip::Mono:
        // Any input record may be held; the parameter page passes 0-5.
        return {0, DigitalChannel, OtherChannel::ReloadHeld, inputEqFields, switchRows(strip),
                sliderRows(strip), &monoCompressor, captionRows(strip), true};
    // stereoEqFields differs from inputEqFields in the graph slot for the high shelf flag, 4
    // instead of 3.
    case InputStrip::Stereo:
        return {FirstStereoChannel, DigitalChannel - 1, OtherChannel::ReloadHeld, stereoEqFields,
                switchRows(strip), sliderRows(strip), &compressor, captionRows(strip), true};
    // Digital leaves the switch for the return below it, so the function returns a kind on every
    // path.
    case InputStrip::Digital:
        break;
    }
    return {DigitalChannel, DigitalChannel, OtherChannel::Ignore, inputEqFields, switchRows(strip),
            sliderRows(strip), &compressor, captionRows(strip), true};
}

} // namespace

const PageKind &inputStripKind(InputStrip strip)
{
    // The array order must match the values of InputStrip, which index it. Being static, it is
    // built on the first call and outlives the pages, so the reference each page receives stays
    // valid.
    static const PageKind kinds[] = {makeKind(InputStrip::Mono), makeKind(InputStrip::Stereo),
                                     makeKind(InputStrip::Digital)};
    return kinds[int(strip)];
}

InputStripPage::InputStripPage(Chartview *chart, InputStrip strip, QWidget *parent)
    : FourBandPage(chart, inputStripKind(strip), parent)
{
    // idClicked comes from a click and not from setChecked, so showing a stored switch state does
    // not run this slot.
    connect(buttonGroup, &QButtonGroup::idClicked, this, &InputStripPage::allButtonSlot_SW);
    // The mapper delivers the AUX send ids 2 to 5 to the same slot; they carry no slider value.
    connect(sendMapper, &QSignalMapper::mappedInt, this, &InputStripPage::allButtonSlot_SW);
}

void InputStripPage::allButtonSlot_SW(int num) { switchClicked(num); }

void InputStripPage::on_horizontalSlider_Pan_valueChanged(int value)
{
    sliderMoved("horizontalSlider_Pan", value);
}

// The widget names differ from the parameter names: Start_time is the attack and Limiter the
// threshold. The page kind's compressor table supplies the labels, so these four slots serve all
// three strips.
void InputStripPage::on_horizontalSlider_Start_time_valueChanged(int value)
{
    compressorMoved(Attack, value);
}

void InputStripPage::on_horizontalSlider_release_valueChanged(int value)
{
    compressorMoved(Release, value);
}

void InputStripPage::on_horizontalSlider_Limiter_valueChanged(int value)
{
    compressorMoved(Threshold, value);
}

void InputStripPage::on_horizontalSlider_ratio_valueChanged(int value)
{
    compressorMoved(Ratio, value);
}

// The two effect sends share ParamType::FxSend and are told apart by index, 0 here and 1 for EFF2.
// The AUX sliders have no slots of their own because they go through sendMapper.
void InputStripPage::on_horizontalSlider_EFF1_VOL_SEND_valueChanged(int value)
{
    sliderMoved("horizontalSlider_EFF1_VOL_SEND", value);
}

void InputStripPage::on_horizontalSlider_EFF2_VOL_SEND_valueChanged(int value)
{
    sliderMoved("horizontalSlider_EFF2_VOL_SEND", value);
}
