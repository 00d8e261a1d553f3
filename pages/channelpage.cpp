#include "channelpage.h"

#include "chartview.h"
#include "commandframe.h"
#include "dslider.h"
#include "mixermodel.h"
#include "pagedressing.h"
#include "stylehelpers.h"
#include "valuetext.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QEvent>
#include <QLabel>
#include <QMessageBox>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QSignalMapper>
#include <QVariant>

void showFader(QLabel *label, int value) { setFaderLabel(label, value); }
void showInputGain(QLabel *label, int value) { label->setText(gainToText(value)); }
void showPan(QLabel *label, int value) { label->setText(panToText(value)); }
void showTenthMs(QLabel *label, int value)
{
    label->setText(QString::number(value / 10.0, 'f', 1) + QLatin1String("ms"));
}

namespace {

void showNumber(QLabel *label, int value, const char *unit)
{
    label->setText(QString::number(value) + QLatin1String(unit));
}

} // namespace

ChannelPage::ChannelPage(Chartview *chart, const PageKind &kind, QWidget *parent)
    : QWidget(parent), chart(chart), kind(kind),
      buttonGroup(new QButtonGroup(this)), sendMapper(new QSignalMapper(this))
{
}

QObject *ChannelPage::bindWidget(const char *name, const QMetaObject &type) const
{
    QObject *widget = type.cast(formWidgets.value(QLatin1String(name)));
    if (!widget)
        qFatal("%s: the form has no %s %s", metaObject()->className(), type.className(), name);
    return widget;
}

void ChannelPage::ensureForm()
{
    if (formBuilt)
        return;
    buildForm();
    formBuilt = true;
    retranslateDynamic();
}

void ChannelPage::completeForm()
{
    // One walk over the form instead of a search per widget.
    for (QWidget *w : findChildren<QWidget *>())
        formWidgets.insert(w->objectName(), w);
    bindEq();
    bindTables();
    dressPageScrollBar(bind<QScrollArea>("scrollArea"));
    formWidgets.clear();
}

void ChannelPage::bindTables()
{
    for (const SwitchRow &row : kind.switches) {
        auto *button = bind<QAbstractButton>(row.button);
        buttonGroup->addButton(button, row.id);
        switches.append({&row, button});
    }
    for (const SliderRow &row : kind.sliders) {
        auto *slider = bind<QAbstractSlider>(row.slider);
        if (row.mapperId >= 0) {
            sendMapper->setMapping(slider, row.mapperId);
            connect(slider, &QAbstractSlider::valueChanged,
                    sendMapper, qOverload<>(&QSignalMapper::map));
        }
        sliders.append({&row, slider, bind<QLabel>(row.label)});
    }
    for (const CaptionRow &row : kind.captions)
        captions.append({&row, bind<QWidget>(row.widget)});
    if (const CompressorTable *c = kind.compressor) {
        const char *const sliderNames[] = {"horizontalSlider_Limiter", "horizontalSlider_ratio",
                                           "horizontalSlider_Start_time", "horizontalSlider_release"};
        const char *const labelNames[] = {c->thresholdLabel, c->ratioLabel, c->attackLabel,
                                          c->releaseLabel};
        for (int i = 0; i < 4; ++i) {
            compressorSliders[i] = bind<DSlider>(sliderNames[i]);
            compressorLabels[i] = bind<QLabel>(labelNames[i]);
        }
    }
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

bool ChannelPage::passes(Gate gate, const QWidget *control) const
{
    if (!hasChannel())
        return false;
    switch (gate) {
    case Gate::Updating:
        return updating;
    case Gate::Focus:
        return control->hasFocus();
    case Gate::UpdatingAndFocus:
        return updating && control->hasFocus();
    }
    return false;
}

void ChannelPage::setChannel(int ch)
{
    // Only this page's channels are held: any other would index a foreign
    // or missing record.
    int shown = channel;
    if (ch >= kind.firstChannel && ch <= kind.lastChannel)
        shown = ch;
    else if (kind.onOther == OtherChannel::Ignore || !hasChannel()) {
        setFocus(Qt::OtherFocusReason);
        return;
    }
    ensureForm();
    updating = false;
    // Taking the focus makes every focus-ruled slider, and the parameter
    // page's selectors, deaf to the programmatic changes that follow; an edit
    // still open in a line edit or spin box finishes now and is dropped.
    setFocus(Qt::OtherFocusReason);
    channel = shown;
    loadEq();
    loadTables();
    loadPage();
    // Last: one picture of the whole curve, with no handle selected.
    chart->setUpdatesActive(true);
    updating = true;
}

void ChannelPage::loadTables()
{
    const qint32 *r = record();
    for (const BoundSlider &s : qAsConst(sliders)) {
        s.slider->setValue(r[s.row->field]);
        showSlider(s);
    }
    for (const BoundSwitch &s : qAsConst(switches))
        showSwitch(s, false);
    loadCompressor();
}

void ChannelPage::changeEvent(QEvent *event)
{
    if (event->type() != QEvent::LanguageChange)
        QWidget::changeEvent(event);
    else if (formBuilt)   // a form built later takes the language in use
        retranslateDynamic();
}

void ChannelPage::retranslateDynamic()
{
    for (const BoundCaption &c : qAsConst(captions))
        c.widget->setProperty("text", QLabel::tr(c.row->text));
    // The graph shows the page in front; a page behind it leaves it alone.
    if (hasChannel()) {
        for (const BoundSwitch &s : qAsConst(switches))
            showSwitch(s, true);
    }
}

// ---------------------------------------------------------------- switches

const ChannelPage::BoundSwitch *ChannelPage::switchOf(int id) const
{
    for (const BoundSwitch &s : switches) {
        if (s.row->id == id)
            return &s;
    }
    return nullptr;
}

void ChannelPage::switchClicked(int id)
{
    if (!hasChannel() || (kind.switchesHonourUpdating && !updating))
        return;
    const BoundSwitch *s = switchOf(id);
    if (!s) {
        // A send slider that reaches the dispatcher through the send mapper.
        mappedSliderMoved(id);
        return;
    }
    const SwitchRow &row = *s->row;
    if (row.paramType >= 0) {
        const int held = channel;
        // The value switched to is the one the user saw when asked, whatever
        // a state dump handled meanwhile wrote.
        const qint32 next = record()[row.field] == 0 ? row.onValue : 0;
        if (row.confirm
            && QMessageBox::question(this, QString(), QLabel::tr("正在操作48V？"),
                                     QMessageBox::Yes | QMessageBox::No, QMessageBox::NoButton)
                   != QMessageBox::Yes)
            return;
        if (channel != held)
            return;   // the page shows another channel now: the answer was for the old one
        record()[row.field] = next;
        send(row.paramType, row.sub);
    }
    updateButtonStyle(id);
}

void ChannelPage::updateButtonStyle(int id)
{
    if (!hasChannel())
        return;
    if (const BoundSwitch *s = switchOf(id))
        showSwitch(*s, false);
    for (const BoundSlider &s : qAsConst(sliders)) {
        if (s.row->mapperId == id)
            showSlider(s);
    }
}

void ChannelPage::showSwitch(const BoundSwitch &s, bool captionsOnly)
{
    const qint32 value = record()[s.row->field];
    switch (s.row->look) {
    case SwitchLook::Sheet:
        if (!captionsOnly)
            setSheet(s.button, value ? switchOnSheet : switchOffSheet);
        break;
    case SwitchLook::OnOff:
        setOnOffButton(value, s.button);
        break;
    case SwitchLook::Bypass: {
        const bool bypassed = setBypassButton(value, s.button);
        if (!captionsOnly)
            chart->setBypass(bypassed);
        break;
    }
    case SwitchLook::PrePost:
        setPrePostButton(value, s.button);
        break;
    case SwitchLook::Phase:
        // Normal phase shows the on look.
        setSheet(s.button, value ? switchOffSheet : switchOnSheet);
        s.button->setText(value ? QLabel::tr("反相") : QLabel::tr("正相"));
        break;
    case SwitchLook::Shelf:
        if (!captionsOnly)
            showShelves();
        break;
    }
}

// ---------------------------------------------------------------- sliders

void ChannelPage::showSlider(const BoundSlider &s)
{
    // The label shows what the slider can show: a record value outside the
    // slider's range reads as the nearest end, like the slider itself.
    s.row->show(s.label, s.slider->value());
}

void ChannelPage::sliderMoved(const char *slider, int value)
{
    for (const BoundSlider &s : qAsConst(sliders)) {
        if (qstrcmp(s.row->slider, slider) == 0) {
            moveSlider(s, value);
            return;
        }
    }
}

void ChannelPage::mappedSliderMoved(int mapperId)
{
    for (const BoundSlider &s : qAsConst(sliders)) {
        if (s.row->mapperId == mapperId) {
            moveSlider(s, s.slider->value());
            return;
        }
    }
}

void ChannelPage::moveSlider(const BoundSlider &s, int value)
{
    if (!passes(s.row->gate, s.slider))
        return;
    record()[s.row->field] = value;
    showSlider(s);
    send(s.row->paramType, s.row->sub);
}

// ---------------------------------------------------------------- compressor

void ChannelPage::showCompressor(CompressorControl control, int value)
{
    QLabel *label = compressorLabels[control];
    switch (control) {
    case Threshold:
        label->setText(thresholdToText(value));
        break;
    case Ratio:
        showNumber(label, value, "%");
        break;
    case Attack:
    case Release:
        showNumber(label, value, "ms");
        break;
    }
}

void ChannelPage::loadCompressor()
{
    const CompressorTable *c = kind.compressor;
    if (!c)
        return;
    const qint32 *r = record();
    const int fields[] = {c->threshold, c->ratio, c->attack, c->release};
    // The attack first: it bounds what the user's own release moves reach.
    for (CompressorControl control : {Attack, Release, Threshold, Ratio}) {
        DSlider *slider = compressorSliders[control];
        slider->setValue(r[fields[control]]);
        showCompressor(control, slider->value());
        if (control == Attack)
            compressorSliders[Release]->setSoftMaximum(slider->value());
    }
}

void ChannelPage::compressorMoved(CompressorControl control, int value)
{
    const CompressorTable *c = kind.compressor;
    if (!c || !passes(c->gate, compressorSliders[control]))
        return;
    qint32 *r = record();
    DSlider *release = compressorSliders[Release];
    switch (control) {
    case Threshold:
        r[c->threshold] = value;
        break;
    case Ratio:
        r[c->ratio] = value;
        break;
    case Attack:
        r[c->attack] = value;
        // The user's own release moves stop at the attack ...
        release->setSoftMaximum(value);
        // ... and a release above it comes down with it. Moving the slider
        // runs the release slot, which sends the block where its gate lets it.
        if (r[c->release] > value) {
            r[c->release] = value;
            release->setValue(value);
            showCompressor(Release, value);
        }
        break;
    case Release:
        if (value <= r[c->attack]) {
            r[c->release] = value;
        } else {
            // Refused (Page Up and End pass the soft maximum): the slider goes
            // back to the stored release, the block still goes out.
            const QSignalBlocker quiet(release);
            release->setValue(r[c->release]);
            value = r[c->release];
        }
        break;
    }
    showCompressor(control, value);
    // The block carries the four values as the page shows them, and the
    // record keeps those, however far out of range a dump had put the others.
    for (int field : {c->threshold, c->ratio, c->attack, c->release})
        r[field] = shownField(field);
    send(ParamType::CompBlock);
}
