/*
 * Describes the AUX and main output pages as tables and wires their band editors. The row
 * functions list the switches, sliders and captions of a kind, makeKind joins them with the
 * compressor table, and the constructor hands the result to ChannelPage. The slots turn a Qt
 * signal into a base class call that names the band, filter or compressor part. The mappers are
 * connected in the constructor but get their widgets only in completeForm, once the form exists.
 */
#include "outputstrippage.h"

#include "commandframe.h"
#include "mixermodel.h"
#include "valuetext.h"

#include <QAbstractSlider>
#include <QButtonGroup>
#include <QLabel>
#include <QSignalMapper>

namespace {

using F = OutputChannelData;

// Frequency-shift step: "OFF" or "FB" and the step.
void showMf(QLabel *label, int value) { label->setText(mfToText(value)); }
// The main output's delays count in 0.25 ms steps.
void showQuarterMs(QLabel *label, int value)
{
    // 2 steps read 0.5ms; 3 steps are 0.75 ms and, with one decimal, read 0.8ms.
    label->setText(QString::number(value * 0.25, 'f', 1) + QLatin1String("ms"));
}

// allButtonSlot_SW passes on the id of the clicked button, so no two rows may share one: 0 and 1
// are the AUX assignments, 100 to 102 the switches both kinds have.
std::vector<SwitchRow> switchRows(OutputStrip strip)
{
    std::vector<SwitchRow> rows;
    if (strip == OutputStrip::Aux) {
        // The bus's assignment to the main left and right.
        rows = {
            {0, "toolButton_to_L", F::assignL, SwitchOn, SwitchLook::Sheet, ParamType::AssignL, -1},
            {1, "toolButton_to_R", F::assignR, SwitchOn, SwitchLook::Sheet, ParamType::AssignR, -1},
        };
    }
    rows.push_back(
        {100, "toolButton_eq_sw", F::eqBypass, 1, SwitchLook::Bypass, ParamType::EqBypass, -1});
    rows.push_back(
        {101, "toolButton_comp_sw", F::compOn, 1, SwitchLook::OnOff, ParamType::CompOn, -1});
    rows.push_back(
        {102, "toolButton_Phase", F::phase, SwitchOn, SwitchLook::Phase, ParamType::Phase, -1});
    return rows;
}

// Every slider of the top bar acts only on the user's own moves: on the AUX
// page while it holds the keyboard focus, on the main page also only while the
// page is not writing its widgets.
std::vector<SliderRow> sliderRows(OutputStrip strip)
{
    if (strip == OutputStrip::Aux) {
        return {
            {"horizontalSlider_Delay", "label_Delay", F::delay, ParamType::Delay, -1, showTenthMs,
             Gate::Focus},
            {"horizontalSlider_MF", "label_MF", F::mf, ParamType::Mf, -1, showMf, Gate::Focus},
        };
    }
    // Both delays are sent as ParamType::Delay; the 0 or 1 after it tells left from right.
    return {
        {"horizontalSlider_Pan", "label_PAN", F::pan, ParamType::Pan, -1, showPan,
         Gate::UpdatingAndFocus},
        {"horizontalSlider_Delay_L", "label_Delay_L", F::delay, ParamType::Delay, 0, showQuarterMs,
         Gate::UpdatingAndFocus},
        {"horizontalSlider_Delay_R", "label_Delay_R", F::delayR, ParamType::Delay, 1, showQuarterMs,
         Gate::UpdatingAndFocus},
    };
}

constexpr CompressorTable outputCompressor(Gate gate)
{
    return {F::compThreshold, F::compRatio, F::compAttack, F::compRelease,
            "label_Limiter", "label_ratio", "label_Start_time", "label_release", gate};
}
// makeKind stores the addresses of these two tables, so they have to live as long as the kinds do.
const CompressorTable auxCompressor = outputCompressor(Gate::Focus);
const CompressorTable mainCompressor = outputCompressor(Gate::UpdatingAndFocus);

// The captions the pages set on every language change.
std::vector<CaptionRow> captionRows(OutputStrip strip)
{
    // QT_TRANSLATE_NOOP only marks a text for translation and leaves it in the source language.
    // The tables are built once, so a text translated here would stay in the language of that
    // moment.
    std::vector<CaptionRow> rows = {
        {"label_T_EQ", QT_TRANSLATE_NOOP("QLabel", "均衡器")},
        {"label_T_COMP", QT_TRANSLATE_NOOP("QLabel", "压限器")},
        {"label_T_GAIN", QT_TRANSLATE_NOOP("QLabel", "增益(dB)：")},
        {"label_T_FREQ", QT_TRANSLATE_NOOP("QLabel", "频率(Hz)：")},
        {"label_T_Q", QT_TRANSLATE_NOOP("QLabel", "Q：")},
        {"label_T_ATTACK", QT_TRANSLATE_NOOP("QLabel", "启动时间：")},
        {"label_T_RATIO", QT_TRANSLATE_NOOP("QLabel", "压缩比率：")},
        {"label_T_RELEASE", QT_TRANSLATE_NOOP("QLabel", "释放时间：")},
        {"label_T_LIMIT", QT_TRANSLATE_NOOP("QLabel", "压缩阀值：")},
        {"label_T_HPF", QT_TRANSLATE_NOOP("QLabel", "高通：")},
        {"label_T_LPF", QT_TRANSLATE_NOOP("QLabel", "低通：")},
    };
    // The kinds differ here as in sliderRows: one delay for AUX, left and right for the main
    // output.
    if (strip == OutputStrip::Aux) {
        rows.push_back({"toolButton_Copy", QT_TRANSLATE_NOOP("QLabel", "复制")});
        rows.push_back({"label_T_MF", QT_TRANSLATE_NOOP("QLabel", "移频")});
        rows.push_back({"label_T_DELAY", QT_TRANSLATE_NOOP("QLabel", "延时")});
    } else {
        rows.push_back({"label_T_DELAY_L", QT_TRANSLATE_NOOP("QLabel", "延时-左")});
        rows.push_back({"label_T_DELAY_R", QT_TRANSLATE_NOOP("QLabel", "延时-右：")});
    }
    return rows;
}

// A click can only come from the user, so the switches act whatever the
// page is doing.
PageKind makeKind(OutputStrip strip)
{
    // AUX covers channels 11 to 14, ending one below the main output; the main kind begins and
    // ends at 15.
    if (strip == OutputStrip::Aux)
        return {FirstOutputChannel, MainOutputChannel - 1, OtherChannel::Ignore, outputEqFields,
                switchRows(strip), sliderRows(strip), &auxCompressor, captionRows(strip), false};
    return {MainOutputChannel, MainOutputChannel, OtherChannel::Ignore, outputEqFields,
            switchRows(strip), sliderRows(strip), &mainCompressor, captionRows(strip), false};
}

} // namespace

const PageKind &outputStripKind(OutputStrip strip)
{
    // The enum value is the index, so the order must be that of OutputStrip. The array is static:
    // built at the first call, it keeps the returned reference valid afterwards.
    static const PageKind kinds[] = {makeKind(OutputStrip::Aux), makeKind(OutputStrip::Main)};
    return kinds[int(strip)];
}

OutputStripPage::OutputStripPage(Chartview *chart, OutputStrip strip, QWidget *parent)
    : ChannelPage(chart, outputStripKind(strip), parent),
      gainSliderMapper(new QSignalMapper(this)), gainEditMapper(new QSignalMapper(this)),
      freqEditMapper(new QSignalMapper(this)), qSpinBoxMapper(new QSignalMapper(this))
{
    using Page = OutputStripPage;
    connect(buttonGroup, &QButtonGroup::idClicked, this, &Page::allButtonSlot_SW);
    connect(gainSliderMapper, &QSignalMapper::mappedInt, this, &Page::all_Slider_DB_slot);
    connect(gainEditMapper, &QSignalMapper::mappedInt, this, &Page::all_LineEdit_DB_slot);
    connect(freqEditMapper, &QSignalMapper::mappedInt, this, &Page::all_LineEdit_Freq_slot);
    connect(qSpinBoxMapper, &QSignalMapper::mappedInt, this, &Page::all_DoubleSpinBox_Q_slot);
}

// Call it after setupUi, as buildForm of the derived pages does: the band editors come from the
// form.
void OutputStripPage::completeForm()
{
    ChannelPage::completeForm();
    mapBandEditors(gainSliderMapper, gainEditMapper, freqEditMapper, qSpinBoxMapper);
}

// 0 is the low cut and 1 the high cut, for the type boxes and the sliders alike.
void OutputStripPage::on_comboBox_L_currentIndexChanged(int index) { cutTypeChosen(0, index); }
void OutputStripPage::on_comboBox_H_currentIndexChanged(int index) { cutTypeChosen(1, index); }
void OutputStripPage::on_horizontalSlider_LCut_valueChanged(int value) { cutSliderMoved(0, value); }
void OutputStripPage::on_horizontalSlider_HCut_valueChanged(int value) { cutSliderMoved(1, value); }

void OutputStripPage::allButtonSlot_SW(int num) { switchClicked(num); }

// Widget names and compressor parts differ: Start_time is the attack, Limiter the threshold.
void OutputStripPage::on_horizontalSlider_Start_time_valueChanged(int value)
{
    compressorMoved(Attack, value);
}

void OutputStripPage::on_horizontalSlider_release_valueChanged(int value)
{
    compressorMoved(Release, value);
}

void OutputStripPage::on_horizontalSlider_Limiter_valueChanged(int value)
{
    compressorMoved(Threshold, value);
}

void OutputStripPage::on_horizontalSlider_ratio_valueChanged(int value)
{
    compressorMoved(Ratio, value);
}

// The mapper delivers only the band, so the slider is found again by that id and asked for its
// value. An id without a mapping gives null, and nothing happens.
void OutputStripPage::all_Slider_DB_slot(int num)
{
    if (auto *slider = qobject_cast<QAbstractSlider *>(gainSliderMapper->mapping(num)))
        bandGainMoved(num, slider->value());
}

// These pass on only the band number, not the edited value.
void OutputStripPage::all_LineEdit_DB_slot(int num) { bandGainTyped(num); }
void OutputStripPage::all_LineEdit_Freq_slot(int num) { bandFreqTyped(num); }
void OutputStripPage::all_DoubleSpinBox_Q_slot(int num) { bandQEdited(num); }
