// The EQ section of every channel page: the cut filters, the parametric bands
// and their editors, working hand in hand with the one shared EQ graph.

#include "channelpage.h"

#include "chartview.h"
#include "commandframe.h"
#include "ddoublespinbox.h"
#include "fieldranges.h"
#include "mixermodel.h"
#include "stylehelpers.h"
#include "valuetext.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QComboBox>
#include <QDoubleValidator>
#include <QEvent>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSignalMapper>

#include <cmath>

namespace {

float hzOf(qint32 index) { return float(freqIndexToHz(index)); }
float qOf(qint32 q10) { return q10 / 10.0f; }

const char ShelfOnSheet[] =
    "QToolButton{    border-radius: 4px;    border: 1px solid rgb(50,50,50);    "
    "color:rgb(150,150,150);    background-color: rgb(41, 83, 41);}"
    "QToolButton:hover{    background-color: rgb(49, 100, 49);}"
    "QToolButton:pressed{    background-color: rgb(49, 100, 49);}";
const char ShelfOffSheet[] =
    "QToolButton{    border-radius: 4px;    border: 1px solid rgb(50,50,50);    "
    "color:rgb(150,150,150);    background-color: rgba(222, 222, 222,0);}"
    "QToolButton:hover{    border: 1px solid rgb(150,150,150);}"
    "QToolButton:pressed{    border: 1px solid rgb(150,150,150);}";

QByteArray numbered(const char *name, int n)
{
    return QByteArray(name) + QByteArray::number(n);
}

} // namespace

namespace {

// The input records' EQ; the page kinds differ in the graph slot that shows
// band 4's shelf flag.
constexpr EqFieldTable inputRecordEq(int highShelfSlot)
{
    return {InputChannelData::hpfFreq, InputChannelData::lpfFreq,
            InputChannelData::hpfType, InputChannelData::lpfType, InputChannelData::eqBypass,
            InputChannelData::eqGain0, InputChannelData::eqQ0, InputChannelData::eqFreq0,
            InputChannelData::BandCount, InputChannelData::UsedBandCount,
            InputChannelData::lowShelf, InputChannelData::highShelf, highShelfSlot};
}

} // namespace

const EqFieldTable inputEqFields = inputRecordEq(3);
const EqFieldTable stereoEqFields = inputRecordEq(4);

const EqFieldTable effectEqFields = {
    EffectChannelData::hpfFreq, EffectChannelData::lpfFreq,
    EffectChannelData::hpfType, EffectChannelData::lpfType, EffectChannelData::eqBypass,
    EffectChannelData::eqGain0, EffectChannelData::eqQ0, EffectChannelData::eqFreq0,
    EffectChannelData::BandCount, EffectChannelData::UsedBandCount,
    EffectChannelData::lowShelf, EffectChannelData::highShelf, 3
};

const EqFieldTable outputEqFields = {
    OutputChannelData::hpfFreq, OutputChannelData::lpfFreq,
    OutputChannelData::hpfType, OutputChannelData::lpfType, OutputChannelData::eqBypass,
    OutputChannelData::eqGain0, OutputChannelData::eqQ0, OutputChannelData::eqFreq0,
    OutputChannelData::BandCount, OutputChannelData::UsedBandCount,
    -1, -1, -1
};

void ChannelPage::bindEq()
{
    const EqFieldTable &f = kind.eq;
    // Only '.' as the decimal point, whatever the desktop's locale: the
    // slots read the text back in the same notation.
    auto *gainValidator = new QDoubleValidator(-99999, 99999, 1, this);
    gainValidator->setNotation(QDoubleValidator::StandardNotation);
    gainValidator->setLocale(QLocale::c());
    auto *freqValidator = new QIntValidator(0, 99999, this);
    freqValidator->setLocale(QLocale::c());
    for (int n = 1; n <= f.pageBands; ++n) {
        BandWidgets band{bind<QAbstractSlider>(numbered("horizontalSlider_DB", n)),
                         bind<QLineEdit>(numbered("lineEdit_EQ_DB", n)),
                         bind<QLineEdit>(numbered("lineEdit_EQ_Freq", n)),
                         bind<DDoubleSpinBox>(numbered("doubleSpinBox_Q", n))};
        band.gain->installEventFilter(this);
        band.gainEdit->setValidator(gainValidator);
        band.freqEdit->setValidator(freqValidator);
        bands.append(band);
    }
    cuts[0] = {bind<QAbstractSlider>("horizontalSlider_LCut"), bind<QLabel>("label_LCut"),
               bind<QComboBox>("comboBox_L")};
    cuts[1] = {bind<QAbstractSlider>("horizontalSlider_HCut"), bind<QLabel>("label_HCut"),
               bind<QComboBox>("comboBox_H")};
    for (const CutWidgets &cut : cuts)
        cut.slider->installEventFilter(this);

    // The shelf pairs stay hidden: the shelf flags come only from the device
    // and preset files, and the page keeps the buttons' looks in step.
    const char *const shelfNames[2][2] = {{"toolButton_ls1", "toolButton_pass1"},
                                          {"toolButton_ls4", "toolButton_pass4"}};
    for (int band = 0; band < 2; ++band) {
        for (int kindOf = 0; kindOf < 2; ++kindOf) {
            auto *button = qobject_cast<QAbstractButton *>(formWidgets.value(
                QLatin1String(shelfNames[band][kindOf])));
            if (button)
                button->hide();
            shelfButtons[band][kindOf] = button;
        }
    }
}

void ChannelPage::mapBandEditors(QSignalMapper *gainSliders, QSignalMapper *gainEdits,
                                 QSignalMapper *freqEdits, QSignalMapper *qBoxes)
{
    const auto map = qOverload<>(&QSignalMapper::map);
    for (int b = 0; b < bands.size(); ++b) {
        const BandWidgets &band = bands[b];
        gainSliders->setMapping(band.gain, b);
        gainEdits->setMapping(band.gainEdit, b);
        freqEdits->setMapping(band.freqEdit, b);
        qBoxes->setMapping(band.q, b);
        connect(band.gain, &QAbstractSlider::valueChanged, gainSliders, map);
        connect(band.gainEdit, &QLineEdit::editingFinished, gainEdits, map);
        connect(band.freqEdit, &QLineEdit::editingFinished, freqEdits, map);
        connect(band.q, &QDoubleSpinBox::editingFinished, qBoxes, map);
    }
}

// ---------------------------------------------------------------- loading

void ChannelPage::loadEq()
{
    const EqFieldTable &f = kind.eq;
    chart->setCutHandlesEnabled(true);
    chart->setLpfVisible(true);
    chart->setHpfVisible(true);

    EqCurveParams p = chart->params();
    for (int b = 0; b < f.pageBands; ++b)
        bandToCurve(b, p);
    for (qint32 &shape : p.bandShape)
        shape = 0;
    if (f.lowShelf >= 0)
        p.bandShape[0] = shownField(f.lowShelf);
    if (f.highShelf >= 0)
        p.bandShape[f.highShelfSlot] = shownField(f.highShelf);
    p.hpfFreq = hzOf(shownField(f.hpfFreq));
    p.lpfFreq = hzOf(shownField(f.lpfFreq));
    p.hpfType = shownField(f.hpfType);
    p.lpfType = shownField(f.lpfType);
    p.bandCount = f.pageBands;

    // The graph draws once, when setChannel has written every widget.
    chart->setUpdatesActive(false);
    chart->setParams(p);
    for (int b = 0; b < f.pageBands; ++b) {
        showBandGain(b, p.gain[b]);
        showBandFreq(b, p.freq[b]);
        showBandQ(b, p.q[b]);
    }
    showShelves();
    showCutLabels();
    showCutSliders();
    cuts[0].type->setCurrentIndex(p.hpfType);
    chart->setHpfType(p.hpfType);
    cuts[1].type->setCurrentIndex(p.lpfType);
    chart->setLpfType(p.lpfType);
}

void ChannelPage::loadEqToChart()
{
    if (!hasChannel())
        return;
    const EqFieldTable &f = kind.eq;
    updating = false;
    // Filters, types, shapes and band count stay as the graph has them.
    EqCurveParams p = chart->params();
    for (int b = 0; b < f.recordBands; ++b)
        bandToCurve(b, p);
    chart->setUpdatesActive(false);
    chart->setParams(p);
    for (int b = 0; b < f.pageBands; ++b) {
        showBandGain(b, p.gain[b]);
        showBandFreq(b, p.freq[b]);
        showBandQ(b, p.q[b]);
    }
    chart->setUpdatesActive(true);
    updating = true;
}

void ChannelPage::updateCutSliders()
{
    if (!hasChannel())
        return;
    updating = false;
    showCutLabels();
    showCutSliders();
    updating = true;
}

void ChannelPage::showCutLabels()
{
    cuts[0].label->setText(QString::number(hzOf(shownField(kind.eq.hpfFreq)), 'g', 6) + "Hz");
    cuts[1].label->setText(QString::number(hzOf(shownField(kind.eq.lpfFreq)), 'g', 6) + "Hz");
}

qint32 ChannelPage::shownField(int field) const
{
    return boundedField(channel, field);
}

void ChannelPage::bandToCurve(int b, EqCurveParams &p) const
{
    const EqFieldTable &f = kind.eq;
    p.freq[b] = hzOf(shownField(f.freq0 + b));
    p.gain[b] = levelToDb(shownField(f.gain0 + b));
    p.q[b] = qOf(shownField(f.q0 + b));
}

void ChannelPage::showCutSliders()
{
    cuts[0].slider->setValue(chart->cutSliderPos(0));
    cuts[1].slider->setValue(chart->cutSliderPos(1));
}

void ChannelPage::showShelves()
{
    const EqFieldTable &f = kind.eq;
    const int fields[2] = {f.lowShelf, f.highShelf};
    const int graphSlots[2] = {0, f.highShelfSlot};
    for (int i = 0; i < 2; ++i) {
        if (fields[i] < 0)
            continue;
        const qint32 shape = shownField(fields[i]);
        if (QAbstractButton *shelf = shelfButtons[i][0])
            setSheet(shelf, shape ? ShelfOnSheet : ShelfOffSheet);
        if (QAbstractButton *peaking = shelfButtons[i][1])
            setSheet(peaking, shape ? ShelfOffSheet : ShelfOnSheet);
        chart->setBandShape(graphSlots[i], shape);
    }
}

// ---------------------------------------------------------------- band editors

void ChannelPage::showBandGain(int b, float db)
{
    bands[b].gainEdit->setText(QString::number(db, 'f', 1));
    bands[b].gain->setValue(record()[kind.eq.gain0 + b]);
}

void ChannelPage::showBandFreq(int b, float hz)
{
    bands[b].freqEdit->setText(QString::number(hz, 'g', 6));
}

void ChannelPage::showBandQ(int b, float q)
{
    bands[b].q->setValue(q);
}

void ChannelPage::selectBand(int handle)
{
    // The graph's band setters act on its selected handle.
    if (chart->getSelectedHandle() != handle)
        chart->selectHandle(handle);
}

void ChannelPage::sendBand(int b)
{
    // The frame carries the band as the page shows it, and so does the
    // record from now on, however far out of range a dump had put it.
    const EqFieldTable &f = kind.eq;
    qint32 *r = record();
    for (int field : {f.gain0 + b, f.q0 + b, f.freq0 + b})
        r[field] = shownField(field);
    send(ParamType::EqBand, b);
}

void ChannelPage::sendBandGain(int b, bool toGraph)
{
    selectBand(b);
    const float db = levelToDb(shownField(kind.eq.gain0 + b));
    if (toGraph)
        chart->setBandGain(db);
    showBandGain(b, db);
    sendBand(b);
}

void ChannelPage::sendBandFreq(int b, float hz, bool toGraph)
{
    selectBand(b);
    if (toGraph)
        chart->setBandFreq(hz);
    showBandFreq(b, hz);
    sendBand(b);
}

void ChannelPage::sendBandQ(int b, float q, bool toGraph)
{
    selectBand(b);
    if (toGraph)
        chart->setBandQ(q);
    showBandQ(b, q);
    sendBand(b);
}

void ChannelPage::finishEdit(QWidget *editor)
{
    // Leaving the editor would finish the edit a second time (and send the
    // band again); this edit is done already.
    const QSignalBlocker quiet(editor);
    editor->clearFocus();
}

void ChannelPage::bandGainMoved(int band, int value)
{
    if (band < 0 || band >= bands.size() || !passes(Gate::Updating, this))
        return;
    record()[kind.eq.gain0 + band] = value;
    sendBandGain(band, true);
}

void ChannelPage::bandGainTyped(int band)
{
    if (band < 0 || band >= bands.size() || !passes(Gate::Updating, this))
        return;
    QLineEdit *edit = bands[band].gainEdit;
    const FieldRange &level = channelFieldRange(channel, kind.eq.gain0 + band);
    const double minDb = levelToDb(level.min);
    bool ok = false;
    const double db = qBound(minDb, edit->text().toDouble(&ok), double(levelToDb(level.max)));
    if (!ok)
        return;
    // Level = 10·dB + 120, to the nearest 0.1 dB: what was typed is what is stored.
    record()[kind.eq.gain0 + band] = level.min + qRound((db - minDb) * 10);
    // Moving the gain slider sends the band from the slider's own slot first.
    sendBandGain(band, true);
    finishEdit(edit);
}

void ChannelPage::bandFreqTyped(int band)
{
    if (band < 0 || band >= bands.size() || !passes(Gate::Updating, this))
        return;
    QLineEdit *edit = bands[band].freqEdit;
    bool ok = false;
    const double typed = edit->text().toDouble(&ok);
    if (!ok)
        return;
    const int hz = typed > kEqMaxHz ? int(kEqMaxHz) : typed < kEqMinHz ? int(kEqMinHz) : int(typed);
    record()[kind.eq.freq0 + band] = hzToFreqIndex(hz);
    // The editor keeps the whole Hz typed until the next refresh.
    sendBandFreq(band, hz, true);
    finishEdit(edit);
}

void ChannelPage::bandQEdited(int band)
{
    if (band < 0 || band >= bands.size() || !passes(Gate::Updating, this))
        return;
    DDoubleSpinBox *box = bands[band].q;
    const float q = float(box->value());
    // Focus leaving the box, or a text the box refused, finishes an edit
    // that changed nothing: nothing goes out.
    const qint32 q10 = qRound(q * 10.0f);
    if (q10 != shownField(kind.eq.q0 + band)) {
        record()[kind.eq.q0 + band] = q10;
        sendBandQ(band, q, true);
    }
    // Arrow steps keep the keyboard in the box; Return leaves it.
    if (box->isEnterPressed())
        finishEdit(box);
}

// ---------------------------------------------------------------- cut filters

void ChannelPage::cutTypeChosen(int side, int index)
{
    if (!passes(Gate::Updating, this)
        || !channelFieldRange(channel, kind.eq.hpfType).contains(index))
        return;
    if (side == 0) {
        record()[kind.eq.hpfType] = index;
        chart->setHpfType(index);
        send(ParamType::HpfType);
    } else {
        record()[kind.eq.lpfType] = index;
        chart->setLpfType(index);
        send(ParamType::LpfType);
    }
}

void ChannelPage::cutSliderMoved(int side, int value)
{
    if (!passes(Gate::Updating, this))
        return;
    // The graph converts slider positions only while its cut handle is selected.
    selectBand(side == 0 ? kHpfHandle : kLpfHandle);
    const int hz = chart->setCutFreqFromSlider(side, value);
    if (hz <= 0)
        return;
    cuts[side].label->setText(QString::number(hz) + "Hz");
    record()[side == 0 ? kind.eq.hpfFreq : kind.eq.lpfFreq] = hzToFreqIndex(hz);
    send(side == 0 ? ParamType::HpfFreq : ParamType::LpfFreq);
}

// ---------------------------------------------------------------- the graph

int ChannelPage::cutSide(const QObject *slider) const
{
    for (int side = 0; side < 2; ++side) {
        if (cuts[side].slider == slider)
            return side;
    }
    return -1;
}

bool ChannelPage::eventFilter(QObject *watched, QEvent *event)
{
    // A band or cut slider that takes the keyboard selects its graph handle.
    if (event->type() == QEvent::FocusIn) {
        for (int b = 0; b < bands.size(); ++b) {
            if (bands[b].gain == watched)
                selectBand(b);
        }
        const int side = cutSide(watched);
        if (side >= 0)
            selectBand(side == 0 ? kHpfHandle : kLpfHandle);
    }
    return QWidget::eventFilter(watched, event);
}

void ChannelPage::focusBandSlider(int num)
{
    if (num >= 0 && num < bands.size())
        bands[num].gain->setFocus(Qt::OtherFocusReason);
}

void ChannelPage::applyChartValue(GEQ_Param p)
{
    if (!hasChannel())
        return;
    const EqFieldTable &f = kind.eq;
    const int handle = int(quint32(p.handleFreq) >> 16);
    const int hz = qBound(int(kEqMinHz), int(p.handleFreq & 0xFFFF), int(kEqMaxHz));
    qint32 *r = record();

    updating = false;
    if (handle >= 0 && handle < bands.size()) {
        const FieldRange &level = channelFieldRange(channel, f.gain0 + handle);
        const FieldRange &q10 = channelFieldRange(channel, f.q0 + handle);
        const float gain = qBound(levelToDb(level.min), std::isnan(p.gain) ? 0.0f : p.gain,
                                  levelToDb(level.max));
        const float q = qBound(qOf(q10.min), std::isnan(p.q) ? 0.0f : p.q, qOf(q10.max));
        r[f.freq0 + handle] = hzToFreqIndex(hz);
        // A step that leaves the gain or Q where the record has it keeps the
        // stored value: converting the graph's float back would lose 0.1 dB
        // (or 0.1 of Q) on many levels.
        if (qAbs(gain - levelToDb(r[f.gain0 + handle])) >= 0.05f)
            r[f.gain0 + handle] = dbToLevel(gain);
        if (qAbs(q - r[f.q0 + handle] / 10.0f) >= 0.005f)
            r[f.q0 + handle] = qint32(q * 10);
        // Each of the gain, frequency and Q steps sends the whole band; the
        // graph is the source, so nothing is written back into it.
        sendBandGain(handle, false);
        sendBandFreq(handle, hz, false);
        sendBandQ(handle, q, false);
    } else if (handle == kHpfHandle || handle == kLpfHandle) {
        const int side = handle == kHpfHandle ? 0 : 1;
        r[side == 0 ? f.hpfFreq : f.lpfFreq] = hzToFreqIndex(hz);
        cuts[side].slider->setValue(chart->cutSliderPos(side));
        cuts[side].label->setText(QString::number(hz) + "Hz");
        send(side == 0 ? ParamType::HpfFreq : ParamType::LpfFreq);
    }
    updating = true;
}
