#include "channelpage.h"

#include "chartview.h"
#include "commandframe.h"
#include "mixermodel.h"
#include "valuetext.h"

namespace {

// Record values can come from a device dump or a preset file unchecked: they
// are bounded to their encodings before they reach the graph.
constexpr int MaxFreqIndex = 2855;
constexpr int MaxFilterType = 6;
constexpr int MaxLevel = 240;
constexpr int MinQ10 = 3;
constexpr int MaxQ10 = 150;

float indexToHz(qint32 index) { return float(freqIndexToHz(qBound(0, index, MaxFreqIndex))); }
float levelDb(qint32 level) { return levelToDb(qBound(0, level, MaxLevel)); }
float q10ToQ(qint32 q10) { return qBound(MinQ10, q10, MaxQ10) / 10.0f; }
int filterType(qint32 type) { return qBound(0, type, MaxFilterType); }

void putBand(EqCurveParams &p, int band, const qint32 *r, const EqFieldTable &f)
{
    p.freq[band] = indexToHz(r[f.freq0 + band]);
    p.gain[band] = levelDb(r[f.gain0 + band]);
    p.q[band] = q10ToQ(r[f.q0 + band]);
}

} // namespace

const EqFieldTable inputEqFields = {
    InputChannelData::hpfFreq, InputChannelData::lpfFreq,
    InputChannelData::hpfType, InputChannelData::lpfType, InputChannelData::eqBypass,
    InputChannelData::eqGain0, InputChannelData::eqQ0, InputChannelData::eqFreq0,
    InputChannelData::BandCount, 4,
    InputChannelData::lowShelf, InputChannelData::highShelf, 3
};

const EqFieldTable stereoEqFields = {
    InputChannelData::hpfFreq, InputChannelData::lpfFreq,
    InputChannelData::hpfType, InputChannelData::lpfType, InputChannelData::eqBypass,
    InputChannelData::eqGain0, InputChannelData::eqQ0, InputChannelData::eqFreq0,
    InputChannelData::BandCount, 4,
    InputChannelData::lowShelf, InputChannelData::highShelf, 4
};

const EqFieldTable effectEqFields = {
    EffectChannelData::hpfFreq, EffectChannelData::lpfFreq,
    EffectChannelData::hpfType, EffectChannelData::lpfType, EffectChannelData::eqBypass,
    EffectChannelData::eqGain0, EffectChannelData::eqQ0, EffectChannelData::eqFreq0,
    EffectChannelData::BandCount, 4,
    EffectChannelData::lowShelf, EffectChannelData::highShelf, 3
};

const EqFieldTable outputEqFields = {
    OutputChannelData::hpfFreq, OutputChannelData::lpfFreq,
    OutputChannelData::hpfType, OutputChannelData::lpfType, OutputChannelData::eqBypass,
    OutputChannelData::eqGain0, OutputChannelData::eqQ0, OutputChannelData::eqFreq0,
    OutputChannelData::BandCount, 13,
    -1, -1, -1
};

ChannelPage::ChannelPage(Chartview *chart, int firstChannel, int lastChannel,
                         const EqFieldTable &fields, QWidget *parent, OtherChannel onOther)
    : QWidget(parent), chart(chart), fields(fields),
      firstChannel(firstChannel), lastChannel(lastChannel), onOther(onOther)
{
}

qint32 *ChannelPage::record() const
{
    Q_ASSERT(hasChannel());
    return channelRecord(channel);
}

void ChannelPage::send(int paramType, int sub)
{
    emit CommunicationWrite(makeReplyPattern(channel, paramType, sub),
                            makeFrame(paramType, channel, sub));
}

void ChannelPage::setChannel(int ch)
{
    // Taking the focus makes the parameter page's selectors deaf to the
    // programmatic changes that follow.
    setFocus(Qt::OtherFocusReason);
    // Only this page's channels are held: any other would index a foreign
    // or missing record.
    if (ch >= firstChannel && ch <= lastChannel)
        channel = ch;
    else if (onOther == IgnoreOther)
        return;
    if (!hasChannel())
        return;
    updating = false;
    loadChannelToChart();
    updating = true;
}

void ChannelPage::loadChannelToChart()
{
    const qint32 *r = record();
    chart->setCutHandlesEnabled(true);
    chart->setLpfVisible(true);
    chart->setHpfVisible(true);

    EqCurveParams p = chart->params();
    for (int b = 0; b < fields.pageBands; ++b)
        putBand(p, b, r, fields);
    for (qint32 &shape : p.bandShape)
        shape = 0;
    if (fields.lowShelf >= 0)
        p.bandShape[0] = r[fields.lowShelf];
    p.hpfFreq = indexToHz(r[fields.hpfFreq]);
    p.lpfFreq = indexToHz(r[fields.lpfFreq]);
    p.hpfType = filterType(r[fields.hpfType]);
    p.lpfType = filterType(r[fields.lpfType]);
    p.bandCount = fields.pageBands;

    // One picture for the whole load, with no handle selected afterwards.
    chart->setUpdatesActive(false);
    chart->setParams(p);
    chart->setBypass(r[fields.eqBypass] != 0);
    if (fields.lowShelf >= 0)
        chart->setBandShape(0, r[fields.lowShelf]);
    if (fields.highShelf >= 0)
        chart->setBandShape(fields.highShelfSlot, r[fields.highShelf]);
    chart->setHpfType(p.hpfType);
    chart->setLpfType(p.lpfType);
    chart->setUpdatesActive(true);
}

void ChannelPage::loadEqToChart()
{
    if (!hasChannel())
        return;
    updating = false;
    const qint32 *r = record();
    EqCurveParams p = chart->params();
    for (int b = 0; b < fields.recordBands; ++b)
        putBand(p, b, r, fields);
    chart->setUpdatesActive(false);
    chart->setParams(p);
    chart->setUpdatesActive(true);
    updating = true;
}

void ChannelPage::updateCutSliders()
{
    // The cut-filter labels and sliders come with the page form; the graph
    // itself keeps its filters across a resize.
}

void ChannelPage::focusBandSlider(int)
{
    // The band gain sliders come with the page form.
}

void ChannelPage::applyChartValue(GEQ_Param p)
{
    if (!hasChannel())
        return;
    const int handle = int(quint32(p.handleFreq) >> 16);
    const int hz = qBound(int(kEqMinHz), int(p.handleFreq & 0xFFFF), int(kEqMaxHz));
    qint32 *r = record();

    updating = false;
    if (handle >= 0 && handle < fields.recordBands) {
        r[fields.freq0 + handle] = hzToFreqIndex(hz);
        r[fields.gain0 + handle] = dbToLevel(qBound(-12.0f, p.gain, 12.0f));
        r[fields.q0 + handle] = qint32(qBound(MinQ10 / 10.0f, p.q, MaxQ10 / 10.0f) * 10);
        // The gain, frequency and Q steps each send the whole band.
        for (int step = 0; step < 3; ++step)
            send(ParamType::EqBand, handle);
    } else if (handle == kHpfHandle) {
        r[fields.hpfFreq] = hzToFreqIndex(hz);
        send(ParamType::HpfFreq);
    } else if (handle == kLpfHandle) {
        r[fields.lpfFreq] = hzToFreqIndex(hz);
        send(ParamType::LpfFreq);
    }
    updating = true;
}
