#include "selectview.h"
#include "ui_selectview.h"

#include "commandframe.h"
#include "fieldranges.h"
#include "levelmeter.h"
#include "mixermodel.h"
#include "pagedressing.h"
#include "stylehelpers.h"
#include "valuetext.h"

#include <QButtonGroup>
#include <QCoreApplication>
#include <QDebug>
#include <QEvent>
#include <QMessageBox>
#include <QSignalMapper>

namespace {

// Looks of the switch buttons, set whole over the form's sheets.
const char *const leftOnStyle =
    "QToolButton{    border-radius: 3px;    border: 1px solid rgb(50,50,50);    color:rgb(150,150,150);    border-right:0px;    background-color: rgb(41, 83, 41);}"
    "QToolButton:hover{    background-color: rgb(49, 100, 49);}"
    "QToolButton:pressed{    background-color: rgb(49, 100, 49);}";

const char *const leftOffStyle =
    "QToolButton{    border-radius: 3px;    border: 1px solid rgb(50,50,50);    border-right:0px;    color: rgb(150,150,150);    background-color: rgba(83, 26, 26,0);}"
    "QToolButton:hover{    border: 1px solid rgb(150,150,150);    border-right:0px;}"
    "QToolButton:pressed{    border: 1px solid rgb(150,150,150);    border-right:0px;}";

const char *const rightOnStyle =
    "QToolButton{    border-radius: 3px;    border: 1px solid rgb(50,50,50);    color:rgb(150,150,150);    background-color: rgb(41, 83, 41);    border-left:0px;}"
    "QToolButton:hover{    background-color: rgb(49, 100, 49);}"
    "QToolButton:pressed{    background-color: rgb(49, 100, 49);}";

const char *const rightOffStyle =
    "QToolButton{    color: rgb(150,150,150);    border-radius: 3px;    border: 1px solid rgb(50,50,50);    border-left:0px;    background-color: rgba(83, 26, 26,0);}"
    "QToolButton:hover{    border: 1px solid rgb(150,150,150);    border-left:0px;}"
    "QToolButton:pressed{    border: 1px solid rgb(150,150,150);    border-left:0px;}";

const char *const busSelectedStyle =
    "QToolButton{border:1px solid rgb(255,255,255); color:rgb(255,255,255);}";

// Strip titles: a translated prefix and a fixed suffix, by ChannelNumber.
struct Caption {
    const char *prefix;
    const char *suffix;
};
const Caption stripTitles[ChannelCount] = {
    {QT_TRANSLATE_NOOP("QLabel", "通道"), "1"},
    {QT_TRANSLATE_NOOP("QLabel", "通道"), "2"},
    {QT_TRANSLATE_NOOP("QLabel", "通道"), "3"},
    {QT_TRANSLATE_NOOP("QLabel", "通道"), "4"},
    {QT_TRANSLATE_NOOP("QLabel", "通道"), "5"},
    {QT_TRANSLATE_NOOP("QLabel", "通道"), "6"},
    {QT_TRANSLATE_NOOP("QLabel", "立体声"), "1"},
    {QT_TRANSLATE_NOOP("QLabel", "立体声"), "2"},
    {QT_TRANSLATE_NOOP("QLabel", "数字通道"), ""},
    {QT_TRANSLATE_NOOP("QLabel", "效果"), "1"},
    {QT_TRANSLATE_NOOP("QLabel", "效果"), "2"},
    {QT_TRANSLATE_NOOP("QLabel", "辅助"), "1"},
    {QT_TRANSLATE_NOOP("QLabel", "辅助"), "2"},
    {QT_TRANSLATE_NOOP("QLabel", "辅助"), "3/4"},
    {QT_TRANSLATE_NOOP("QLabel", "辅助"), "5/6"},
    {QT_TRANSLATE_NOOP("QLabel", "主输出"), ""},
};

// Bus selector ids: 0-3 AUX1-AUX4, 6 main (4 and 5 belong to no button).
constexpr int MainBus = 6;
constexpr int NoBus = -1;

// Output record shown for a bus id, -1 for an id of no bus.
int busRecord(int bus)
{
    if (bus >= 0 && bus < 4)
        return bus;
    return bus == MainBus ? 4 : -1;
}

bool isChannel(int num)
{
    return num >= 0 && num < ChannelCount;
}

// Pan of an input (0-8) or the main output's balance (15).
int panIndex(int channel)
{
    return channel == MainOutputChannel ? int(OutputChannelData::pan) : int(InputChannelData::pan);
}

qint32 &panField(int channel)
{
    return channelRecord(channel)[panIndex(channel)];
}

// L/R assignment of an input (0-8) or an AUX bus (11-14); side 0 left, 1 right.
qint32 &assignField(int channel, int side)
{
    return channel < FirstEffectChannel
        ? inputChannels[channel][InputChannelData::assignL + side]
        : outputChannels[channel - FirstOutputChannel][OutputChannelData::assignL + side];
}

// Assignment button ids: mono CHn 10(n-1), ST1 120, ST2 130, digital 150,
// AUX bus n 150 + 10n; plus the side (0 left, 1 right).
int assignId(int channel, int side)
{
    int base;
    if (channel < FirstStereoChannel)
        base = 10 * channel;
    else if (channel < DigitalChannel)
        base = 120 + 10 * (channel - FirstStereoChannel);
    else if (channel == DigitalChannel)
        base = 150;
    else
        base = 160 + 10 * (channel - FirstOutputChannel);
    return base + side;
}

// Decodes an assignment id; false for ids of no strip (the hidden strips'
// 60/61, 70/71, 140/141 among them) and for sides other than left and right.
bool decodeAssignId(int id, int *channel, int *side)
{
    if (id < 0 || id % 10 > 1)
        return false;
    *side = id % 10;
    const int tens = id / 10;
    if (tens < 6)
        *channel = tens;
    else if (tens == 12 || tens == 13)
        *channel = FirstStereoChannel + tens - 12;
    else if (tens == 15)
        *channel = DigitalChannel;
    else if (tens >= 16 && tens <= 19)
        *channel = FirstOutputChannel + tens - 16;
    else
        return false;
    return true;
}

} // namespace

SelectView::SelectView(QWidget *parent)
    : QWidget(parent),
      ui(new Ui_SelectView),
      enterGroup(new QButtonGroup(this)),
      muteGroup(new QButtonGroup(this)),
      pflGroup(new QButtonGroup(this)),
      phantomGroup(new QButtonGroup(this)),
      assignGroup(new QButtonGroup(this)),
      busGroup(new QButtonGroup(this)),
      faderMapper(new QSignalMapper(this)),
      panMapper(new QSignalMapper(this)),
      currentBus(NoBus),
      updating(false)
{
    ui->setupUi(this);
    strips = buildStrips();

    const auto &all = strips;
    // Enter, mute and PFL in the order CH1-CH6, ST1, ST2, digital, Fx1, Fx2, main, AUX1-AUX4.
    const int order[ChannelCount] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 15, 11, 12, 13, 14};
    for (int ch : order) {
        enterGroup->addButton(all[ch].enter, ch);
        muteGroup->addButton(all[ch].mute, ch);
        pflGroup->addButton(all[ch].pfl, ch);
    }
    connect(enterGroup, &QButtonGroup::idClicked, this, &SelectView::all_Button_enter_slot);
    connect(muteGroup, &QButtonGroup::idClicked, this, &SelectView::all_Button_mute_slot);
    connect(pflGroup, &QButtonGroup::idClicked, this, &SelectView::all_Button_PFL_slot);

    for (int ch = 0; ch < FirstStereoChannel; ++ch)
        phantomGroup->addButton(all[ch].phantom, ch);
    connect(phantomGroup, &QButtonGroup::idClicked, this, &SelectView::all_Button_48V_slot);

    for (int ch = 0; ch < ChannelCount; ++ch)
        mapSlider(all[ch].fader, faderMapper, ch);
    connect(faderMapper, &QSignalMapper::mappedInt, this, &SelectView::all_Slider_Fader_slot);

    for (int ch = 0; ch < ChannelCount; ++ch) {
        if (all[ch].pan)
            mapSlider(all[ch].pan, panMapper, ch);
    }
    connect(panMapper, &QSignalMapper::mappedInt, this, &SelectView::all_Slider_PAN_slot);

    for (int ch = 0; ch < ChannelCount; ++ch) {
        if (all[ch].left) {
            assignGroup->addButton(all[ch].left, assignId(ch, 0));
            assignGroup->addButton(all[ch].right, assignId(ch, 1));
        }
    }
    // The hidden strips' buttons are grouped too; their ids decode to nothing.
    assignGroup->addButton(ui->toolButton_CH7_L, 60);
    assignGroup->addButton(ui->toolButton_CH7_R, 61);
    assignGroup->addButton(ui->toolButton_CH8_L, 70);
    assignGroup->addButton(ui->toolButton_CH8_R, 71);
    assignGroup->addButton(ui->toolButton_ST3_L, 140);
    assignGroup->addButton(ui->toolButton_ST3_R, 141);
    connect(assignGroup, &QButtonGroup::idClicked, this, &SelectView::all_Button_send_slot);

    busGroup->addButton(ui->toolButton_AUX1_S, 0);
    busGroup->addButton(ui->toolButton_AUX2_S, 1);
    busGroup->addButton(ui->toolButton_AUX3_S, 2);
    busGroup->addButton(ui->toolButton_AUX4_S, 3);
    busGroup->addButton(ui->toolButton_MAIN_S, MainBus);
    connect(busGroup, &QButtonGroup::idClicked, this, &SelectView::all_Button_allOut_slot);

    ui->frame_10->hide();
    ui->frame_11->hide();
    ui->frame_19->hide();

    dressPageScrollBar(ui->scrollArea);
}

SelectView::~SelectView()
{
    delete ui;
}

std::array<SelectView::Strip, 16> SelectView::buildStrips() const
{
    const Ui_SelectView &u = *ui;
    return {{
        {u.label_T_CH1, u.toolButton_enter_CH1, u.toolButton_mute_CH1, u.toolButton_PFL_CH1,
         u.toolButton_48V_CH1, u.toolButton_CH1_L, u.toolButton_CH1_R,
         u.horizontalSlider_CH1_Pan, u.horizontalSlider_CH1, u.label_CH1_PAN, u.label_CH1},
        {u.label_T_CH2, u.toolButton_enter_CH2, u.toolButton_mute_CH2, u.toolButton_PFL_CH2,
         u.toolButton_48V_CH2, u.toolButton_CH2_L, u.toolButton_CH2_R,
         u.horizontalSlider_CH2_Pan, u.horizontalSlider_CH2, u.label_CH2_PAN, u.label_CH2},
        {u.label_T_CH3, u.toolButton_enter_CH3, u.toolButton_mute_CH3, u.toolButton_PFL_CH3,
         u.toolButton_48V_CH3, u.toolButton_CH3_L, u.toolButton_CH3_R,
         u.horizontalSlider_CH3_Pan, u.horizontalSlider_CH3, u.label_CH3_PAN, u.label_CH3},
        {u.label_T_CH4, u.toolButton_enter_CH4, u.toolButton_mute_CH4, u.toolButton_PFL_CH4,
         u.toolButton_48V_CH4, u.toolButton_CH4_L, u.toolButton_CH4_R,
         u.horizontalSlider_CH4_Pan, u.horizontalSlider_CH4, u.label_CH4_PAN, u.label_CH4},
        {u.label_T_CH5, u.toolButton_enter_CH5, u.toolButton_mute_CH5, u.toolButton_PFL_CH5,
         u.toolButton_48V_CH5, u.toolButton_CH5_L, u.toolButton_CH5_R,
         u.horizontalSlider_CH5_Pan, u.horizontalSlider_CH5, u.label_CH5_PAN, u.label_CH5},
        {u.label_T_CH6, u.toolButton_enter_CH6, u.toolButton_mute_CH6, u.toolButton_PFL_CH6,
         u.toolButton_48V_CH6, u.toolButton_CH6_L, u.toolButton_CH6_R,
         u.horizontalSlider_CH6_Pan, u.horizontalSlider_CH6, u.label_CH6_PAN, u.label_CH6},
        {u.label_T_ST1, u.toolButton_enter_ST1, u.toolButton_mute_ST1, u.toolButton_PFL_ST1,
         nullptr, u.toolButton_ST1_L, u.toolButton_ST1_R,
         u.horizontalSlider_ST1_Pan, u.horizontalSlider_ST1, u.label_ST1_PAN, u.label_ST1},
        {u.label_T_ST2, u.toolButton_enter_ST2, u.toolButton_mute_ST2, u.toolButton_PFL_ST2,
         nullptr, u.toolButton_ST2_L, u.toolButton_ST2_R,
         u.horizontalSlider_ST2_Pan, u.horizontalSlider_ST2, u.label_ST2_PAN, u.label_ST2},
        {u.label_T_Digital, u.toolButton_enter_digital, u.toolButton_mute_digital,
         u.toolButton_PFL_Digital, nullptr, u.toolButton_DIGITAL_L, u.toolButton_DIGITAL_R,
         u.horizontalSlider_DIGITAL_Pan, u.horizontalSlider_Digital, u.label_DIGITAL_PAN,
         u.label_digital},
        {u.label_T_Fx1, u.toolButton_enter_EFF1, u.toolButton_mute_EFF1, u.toolButton_PFL_EFF1,
         nullptr, nullptr, nullptr, nullptr, u.horizontalSlider_EFF1, nullptr, u.label_EFF1},
        {u.label_T_Fx2, u.toolButton_enter_EFF2, u.toolButton_mute_EFF2, u.toolButton_PFL_EFF2,
         nullptr, nullptr, nullptr, nullptr, u.horizontalSlider_EFF2, nullptr, u.label_EFF2},
        {u.label_T_AUX1, u.toolButton_enter_AUX1, u.toolButton_mute_AUX1, u.toolButton_PFL_AUX1,
         nullptr, u.toolButton_SUB1_L, u.toolButton_SUB1_R,
         nullptr, u.horizontalSlider_AUX1, nullptr, u.label_AUX1},
        {u.label_T_AUX2, u.toolButton_enter_AUX2, u.toolButton_mute_AUX2, u.toolButton_PFL_AUX2,
         nullptr, u.toolButton_SUB2_L, u.toolButton_SUB2_R,
         nullptr, u.horizontalSlider_AUX2, nullptr, u.label_AUX2},
        {u.label_T_AUX3, u.toolButton_enter_AUX3, u.toolButton_mute_AUX3, u.toolButton_PFL_AUX3,
         nullptr, u.toolButton_SUB3_L, u.toolButton_SUB3_R,
         nullptr, u.horizontalSlider_AUX3, nullptr, u.label_AUX3},
        {u.label_T_AUX4, u.toolButton_enter_AUX4, u.toolButton_mute_AUX4, u.toolButton_PFL_AUX4,
         nullptr, u.toolButton_SUB4_L, u.toolButton_SUB4_R,
         nullptr, u.horizontalSlider_AUX4, nullptr, u.label_AUX4},
        {u.label_T_MAIN, u.toolButton_enter_Main, u.toolButton_mute_Main, u.toolButton_PFL_Main,
         nullptr, nullptr, nullptr,
         u.horizontalSlider_MAIN_Pan, u.horizontalSlider_Main, u.label_MAIN_PAN, u.label_Main},
    }};
}

void SelectView::mapSlider(DSlider *slider, QSignalMapper *mapper, int id)
{
    mapper->setMapping(slider, id);
    connect(slider, &QSlider::valueChanged, mapper, qOverload<>(&QSignalMapper::map));
}

void SelectView::sendParam(int type, int channel)
{
    emit CommunicationWrite(makeReplyPattern(channel, type, -1), makeFrame(type, channel, -1));
}

// ---------------------------------------------------------------- slots

void SelectView::all_Button_enter_slot(int num)
{
    if (isChannel(num))
        emit enterInterface(num);
}

void SelectView::all_Button_mute_slot(int num)
{
    if (!updating || !isChannel(num))
        return;
    qint32 &mute = muteField(num);
    mute = toggledSwitch(mute);
    setMuteButton(mute, strips[num].mute);
    sendParam(ParamType::Mute, num);
}

void SelectView::all_Button_PFL_slot(int num)
{
    if (!updating || !isChannel(num))
        return;
    qint32 &pfl = pflField(num);
    pfl = toggledSwitch(pfl);
    setPflButton(pfl, strips[num].pfl);
    sendParam(ParamType::Pfl, num);
}

void SelectView::all_Button_48V_slot(int num)
{
    if (!updating || num < 0 || num >= FirstStereoChannel)
        return;
    const auto answer = QMessageBox::question(
        this, QString(), QCoreApplication::translate("QLabel", "正在操作48V？"),
        QMessageBox::Yes | QMessageBox::No);
    if (answer != QMessageBox::Yes)
        return;
    // Read after the box has closed: a refresh may have run meanwhile.
    qint32 &phantom = inputChannels[num][InputChannelData::phantom48V];
    phantom = toggledSwitch(phantom);
    setPhantomStyle(strips[num].phantom, phantom);
    sendParam(ParamType::Phantom48V, num);
}

void SelectView::all_Slider_Fader_slot(int num)
{
    if (!updating || !isChannel(num))
        return;
    applyFader(num);
    sendParam(ParamType::Fader, num);
}

void SelectView::applyFader(int channel)
{
    const Strip &strip = strips[channel];
    const int value = strip.fader->value();
    faderField(channel) = value;
    setFaderLabel(strip.faderLabel, value);
}

void SelectView::all_Slider_PAN_slot(int num)
{
    if (!updating || !isChannel(num))
        return;
    const Strip &strip = strips[num];
    if (!strip.pan)
        return;
    const int value = strip.pan->value();
    panField(num) = value;
    strip.panLabel->setText(panToText(value));
    sendParam(ParamType::Pan, num);
}

void SelectView::all_Button_send_slot(int num)
{
    if (!updating)
        return;
    int channel, side;
    if (!decodeAssignId(num, &channel, &side))
        return;
    qint32 &assign = assignField(channel, side);
    assign = toggledSwitch(assign);
    if (channel < FirstEffectChannel)
        qDebug() << "左右按钮数据改变：" << channel << side << assign;
    sendParam(side == 0 ? ParamType::AssignL : ParamType::AssignR, channel);
    setAssignStyle(side, channel);
}

void SelectView::all_Button_allOut_slot(int num)
{
    const int record = busRecord(num);
    if (num == currentBus || record < 0)
        return;
    updating = false;
    setBusSelectorStyle(currentBus, false);
    currentBus = num;

    QWidget *const pages[OutputRecordCount] = {ui->page_AUX1, ui->page_AUX2, ui->page_AUX3,
                                               ui->page_AUX4, ui->page_MAIN};
    const int channel = FirstOutputChannel + record;
    const Strip &strip = strips[channel];
    setFaderLabel(strip.faderLabel, boundedField(channel, faderIndex(channel)));
    strip.fader->setValue(faderField(channel));
    ui->stackedWidget->setCurrentWidget(pages[record]);

    setBusSelectorStyle(currentBus, true);
    updating = true;
}

// ---------------------------------------------------------------- refresh

void SelectView::refreshAll()
{
    updating = false;
    const auto &all = strips;

    for (int ch = 0; ch < ChannelCount; ++ch)
        setPflButton(pflField(ch), all[ch].pfl);
    for (int ch = 0; ch < ChannelCount; ++ch)
        setMuteButton(muteField(ch), all[ch].mute);

    // The labels show the values the sliders can show: a field outside its
    // range reads as the nearest end.
    for (int ch = 0; ch < FirstOutputChannel; ++ch) {
        setFaderLabel(all[ch].faderLabel, boundedField(ch, faderIndex(ch)));
        all[ch].fader->setValue(faderField(ch));
    }

    for (int ch = 0; ch < ChannelCount; ++ch) {
        if (!all[ch].pan)
            continue;
        all[ch].pan->setValue(panField(ch));
        all[ch].panLabel->setText(panToText(boundedField(ch, panIndex(ch))));
    }

    for (int ch = 0; ch < FirstEffectChannel; ++ch) {
        if (all[ch].phantom)
            setPhantomStyle(all[ch].phantom, inputChannels[ch][InputChannelData::phantom48V]);
        setAssignStyle(0, ch);
        setAssignStyle(1, ch);
    }
    for (int ch = FirstOutputChannel; ch < MainOutputChannel; ++ch) {
        setAssignStyle(0, ch);
        setAssignStyle(1, ch);
    }

    const int bus = currentBus;
    currentBus = NoBus;
    all_Button_allOut_slot(bus == NoBus ? MainBus : bus);

    updating = true;
}

// ---------------------------------------------------------------- looks

void SelectView::setPhantomStyle(QToolButton *button, int value)
{
    setSheet(button, value ? switchOnSheet : switchOffSheet);
}

void SelectView::setAssignStyle(int side, int channel)
{
    const Strip &strip = strips[channel];
    const qint32 value = assignField(channel, side);
    if (side == 0)
        setSheet(strip.left, value ? leftOnStyle : leftOffStyle);
    else
        setSheet(strip.right, value ? rightOnStyle : rightOffStyle);
}

void SelectView::setBusSelectorStyle(int bus, bool on)
{
    if (QAbstractButton *selector = busGroup->button(bus))
        setSheet(selector, on ? busSelectedStyle : "");
}

// ---------------------------------------------------------------- meters

void SelectView::setMainLevelL(int level)
{
    showMeterLevel(level, ui->progressBar_L1, ui->progressBar_L2, ui->progressBar_L3);
}

void SelectView::setMainLevelR(int level)
{
    showMeterLevel(level, ui->progressBar_R1, ui->progressBar_R2, ui->progressBar_R3);
}

// ---------------------------------------------------------------- texts

void SelectView::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateDynamic();
    else
        QWidget::changeEvent(event);
}

void SelectView::retranslateDynamic()
{
    const auto &all = strips;
    const QString mute = QCoreApplication::translate("QToolButton", "静音");
    const QString pfl = QCoreApplication::translate("QToolButton", "监听");
    const QString enter = QCoreApplication::translate("QToolButton", "进入");
    for (int ch = 0; ch < ChannelCount; ++ch) {
        const Caption &title = stripTitles[ch];
        all[ch].title->setText(QCoreApplication::translate("QLabel", title.prefix)
                               + QLatin1String(title.suffix));
        all[ch].mute->setText(mute);
        all[ch].pfl->setText(pfl);
        all[ch].enter->setText(enter);
    }

    ui->toolButton_MAIN_S->setText(QCoreApplication::translate("QLabel", "主"));
    const QString aux = QCoreApplication::translate("QToolButton", "辅");
    ui->toolButton_AUX1_S->setText(aux + QLatin1String("1"));
    ui->toolButton_AUX2_S->setText(aux + QLatin1String("2"));
    ui->toolButton_AUX3_S->setText(aux + QLatin1String("3/4"));
    ui->toolButton_AUX4_S->setText(aux + QLatin1String("5/6"));
}
