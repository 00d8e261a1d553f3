/*
 * Shows one mixer channel in full, with the selector, mute, PFL and fader of an input side and an
 * output side filled from the model. Choosing a channel, by showChannel, a selector or an enter
 * button, makes its side active, rewrites the side's widgets and brings the matching page to the
 * front. Signals of the EQ graph go to the page that activePage returns. Switch and fader changes
 * are written to the model first and then sent through CommunicationWrite. While the code writes
 * the widgets, updating is false, so a fader set by program sends nothing.
 */
#include "mainview.h"
#include "ui_mainview.h"

#include "chartview.h"
#include "commandframe.h"
#include "dcombobox.h"
#include "digitalview.h"
#include "eff_view.h"
#include "formbuilder.h"
#include "inputview.h"
#include "levelmeter.h"
#include "mainoutputview.h"
#include "fieldranges.h"
#include "mixermodel.h"
#include "outputview.h"
#include "stereoview.h"
#include "stylehelpers.h"

#include <QEvent>
#include <QLabel>
#include <QSignalBlocker>
#include <QStackedLayout>
#include <QToolButton>

namespace {

constexpr int OutputSelectorItems = 5;   // main, AUX1, AUX2, AUX3/4, AUX5/6

// The output selector lists the main output first, then AUX1 to AUX5/6.
int outputChannelOfItem(int item) { return item == 0 ? MainOutputChannel : FirstOutputChannel - 1 + item; }
// The inverse: channel 13 gives 13 - 10 = 3, and the main output, 15, gives 0.
int outputItemOfChannel(int ch) { return ch == MainOutputChannel ? 0 : ch - (FirstOutputChannel - 1); }

} // namespace

MainView::MainView(QWidget *parent)
    : QWidget(parent), ui(new Ui::MainView)
{
    // setupUi also connects the slots named on_object_signal by their names, so renaming a widget
    // or a slot loses the connection without a compile error.
    ui->setupUi(this);

    Chartview *chart = ui->widget_EQ_View;
    inputView = new InputView(chart, ui->widget_control);
    stereoView = new StereoView(chart, ui->widget_control);
    digitalView = new DigitalView(chart, ui->widget_control);
    effView = new EFF_View(chart, ui->widget_control);
    mainOutputView = new MainOutputView(chart, ui->widget_control);
    outputView = new OutputView(chart, ui->widget_control);

    // The first widget added to a stacked layout becomes the current one, so inputView has to lead
    // the list to match inputSideActive, which starts true.
    const QList<ChannelPage *> pages = {inputView, stereoView, digitalView,
                                        effView, mainOutputView, outputView};
    channelStack = new QStackedLayout(ui->widget_control);
    channelStack->setContentsMargins(0, 0, 0, 0);
    for (ChannelPage *page : pages)
        channelStack->addWidget(page);
    // The effect return's form, the costliest, is built first: right after
    // the window appears, the user is not acting yet.
    new FormBuilder(this, {effView, inputView, stereoView, digitalView,
                            mainOutputView, outputView});

    connect(this, SIGNAL(FxModechange()), effView, SLOT(setFxMode()));
    connect(inputView, SIGNAL(interfaceEnabled(bool)), this, SIGNAL(interfaceEnabled(bool)));
    connect(outputView, SIGNAL(interfaceEnabled(bool)), this, SIGNAL(interfaceEnabled(bool)));
    for (ChannelPage *page : pages)
        connect(page, SIGNAL(CommunicationWrite(QByteArray,QByteArray)),
                this, SIGNAL(CommunicationWrite(QByteArray,QByteArray)));
    connect(chart, SIGNAL(valueChange(GEQ_Param)), this, SLOT(EQ_ValueChange(GEQ_Param)));
    connect(chart, SIGNAL(selectChang(int)), this, SLOT(selectChang(int)));
    connect(chart, SIGNAL(sizeChange()), this, SLOT(EQ_ViewSizeChange()));

    ui->toolButton_Reset->hide();

    // The form's provisional items do not follow the channel numbering; the
    // run-time items are in place even if no language change ever arrives.
    fillInputSelector();
    fillOutputSelector();
    // Adding to an empty combo box selects its first item; with no channel yet, these two calls
    // set the index back to -1.
    selectInputItem();
    selectOutputItem();
}

MainView::~MainView()
{
    delete ui;
}

// The tests rely on their order, each taking what the earlier ones left: 0-5 mono, 6-7 stereo, 8
// digital, 9-10 effects, 11-14 AUX, 15 main. A number outside 0-15 gives null.
ChannelPage *MainView::pageOf(int ch) const
{
    if (ch < 0 || ch >= ChannelCount)
        return nullptr;
    if (ch < FirstStereoChannel)
        return inputView;
    if (ch < DigitalChannel)
        return stereoView;
    if (ch == DigitalChannel)
        return digitalView;
    if (ch < FirstOutputChannel)
        return effView;
    if (ch < MainOutputChannel)
        return outputView;
    return mainOutputView;
}

// Before the first showChannel the channel is -1, so this returns null and the graph's signals are
// dropped.
ChannelPage *MainView::activePage() const
{
    return pageOf(inputSideActive ? inputChannel : outputChannel);
}

// Needs ch in 0-15, as the page is used without a null test. The page gets its channel before it
// comes to the front.
void MainView::showOnPage(int ch)
{
    ChannelPage *page = pageOf(ch);
    page->setChannel(ch);
    channelStack->setCurrentWidget(page);
}

void MainView::showChannel(int ch)
{
    if (ch < 0 || ch >= ChannelCount)
        return;
    // The selections made here are the program's: a selector that happens to
    // have the focus must not take them as a choice of its own, which would
    // show another channel than ch and send the faders it moves.
    const QSignalBlocker blockInput(ui->comboBox_INCH);
    const QSignalBlocker blockOutput(ui->comboBox_OUTCH);
    // refreshSide sets the faders, whose valueChanged would otherwise store and send the value;
    // the fader slots ignore it until updating is true again. The range test stands before this
    // line, so no early return leaves the flag false.
    updating = false;
    currentChannel = ch;
    if (ch < FirstOutputChannel) {
        inputSideActive = true;
        inputChannel = ch;
        ui->comboBox_INCH->setCurrentIndex(ch);
    } else {
        inputSideActive = false;
        outputChannel = ch;
    }
    showOnPage(ch);
    // The first call sets only one side. The other gets a default here, before the refreshes below
    // read its fields: showChannel(3) leaves input 3 and the main output, showChannel(12) leaves
    // output 12 and input 0.
    if (outputChannel == -1)
        outputChannel = MainOutputChannel;
    if (inputChannel == -1)
        inputChannel = 0;
    selectOutputItem();
    selectInputItem();
    refreshInputSide();
    refreshOutputSide();
    updating = true;
}

void MainView::refreshChannelPage(int ch)
{
    // Only the page in front draws into the shared graph; any other page loads
    // the reset values from the model when its channel is next shown.
    ChannelPage *page = pageOf(ch);
    // The test is on the page, not the channel: while mono channel 0 is shown, a reset of channel
    // 2 calls loadEqToChart too.
    if (page && page == channelStack->currentWidget())
        page->loadEqToChart();
}

void MainView::setMainLevelL(int level)
{
    showMeterLevel(level, ui->progressBar_L1, ui->progressBar_L2, ui->progressBar_L3);
}

void MainView::setMainLevelR(int level)
{
    showMeterLevel(level, ui->progressBar_R1, ui->progressBar_R2, ui->progressBar_R3);
}

// The label is written here because the fader's slot, which does it for the user's moves, ignores
// changes while updating is false. ch must be a real channel.
void MainView::refreshSide(int ch, QWidget *pfl, QWidget *mute, QSlider *fader, QLabel *label)
{
    setPflButton(pflField(ch), pfl);
    setMuteButton(muteField(ch), mute);
    fader->setValue(faderField(ch));
    setFaderLabel(label, boundedField(ch, faderIndex(ch)));
}

void MainView::refreshInputSide()
{
    refreshSide(inputChannel, ui->toolButton_PFL_Input, ui->toolButton_Mute_Input,
                ui->horizontalSlider_Input, ui->label_Input_Vol);
}

void MainView::refreshOutputSide()
{
    refreshSide(outputChannel, ui->toolButton_PFL_Output, ui->toolButton_Mute_Output,
                ui->horizontalSlider_Output, ui->label_Output_Vol);
}

void MainView::selectInputItem()
{
    ui->comboBox_INCH->setCurrentIndex(inputChannel);   // -1: no item yet
}

void MainView::selectOutputItem()
{
    ui->comboBox_OUTCH->setCurrentIndex(outputChannel < 0 ? -1 : outputItemOfChannel(outputChannel));
}

void MainView::on_comboBox_INCH_currentIndexChanged(int index)
{
    // Only the user's own choice counts, and a selector being cleared or
    // refilled passes -1, which is no channel. Before the first showChannel
    // the other side has no channel yet, so nothing is chosen.
    if (!ui->comboBox_INCH->hasFocus() || index < 0 || index >= FirstOutputChannel
        || outputChannel < 0)
        return;
    updating = false;
    // Stored first, because refreshInputSide and activePage read it.
    inputChannel = index;
    currentChannel = index;
    inputSideActive = true;
    refreshInputSide();
    showOnPage(index);
    updating = true;
}

void MainView::on_comboBox_OUTCH_currentIndexChanged(int index)
{
    if (!ui->comboBox_OUTCH->hasFocus() || index < 0 || index >= OutputSelectorItems
        || inputChannel < 0)
        return;
    updating = false;
    inputSideActive = false;
    outputChannel = outputChannelOfItem(index);
    currentChannel = outputChannel;
    refreshOutputSide();
    showOnPage(outputChannel);
    updating = true;
}

// Brings back the channel this side last had; does nothing if the side is already active or has no
// channel yet.
void MainView::on_toolButton_Input_enter_clicked()
{
    if (inputSideActive || inputChannel < 0)
        return;
    inputSideActive = true;
    updating = false;
    refreshInputSide();
    showOnPage(inputChannel);
    updating = true;
    currentChannel = inputChannel;
}

void MainView::on_toolButton_Output_enter_clicked()
{
    if (!inputSideActive || outputChannel < 0)
        return;
    inputSideActive = false;
    updating = false;
    refreshOutputSide();
    showOnPage(outputChannel);
    updating = true;
    currentChannel = outputChannel;
}

void MainView::on_toolButton_Mute_Input_clicked()
{
    toggleSwitch(inputChannel, ParamType::Mute, ui->toolButton_Mute_Input);
}

void MainView::on_toolButton_Mute_Output_clicked()
{
    toggleSwitch(outputChannel, ParamType::Mute, ui->toolButton_Mute_Output);
}

void MainView::on_toolButton_PFL_Input_clicked()
{
    toggleSwitch(inputChannel, ParamType::Pfl, ui->toolButton_PFL_Input);
}

void MainView::on_toolButton_PFL_Output_clicked()
{
    toggleSwitch(outputChannel, ParamType::Pfl, ui->toolButton_PFL_Output);
}

// Flips the switch in the model through the reference, then redraws the button and sends the
// command. Any type but Mute works on the PFL field.
void MainView::toggleSwitch(int ch, int paramType, QWidget *button)
{
    if (ch < 0)
        return;
    const bool mute = paramType == ParamType::Mute;
    qint32 &value = mute ? muteField(ch) : pflField(ch);
    value = toggledSwitch(value);
    if (mute)
        setMuteButton(value, button);
    else
        setPflButton(value, button);
    // The frame is asked for by type and channel alone, so the new value must be in the model by
    // now.
    send(paramType, ch);
}

// True means the move counts. Picking channel 9 sets the fader to that channel's value with
// updating false, and nothing is sent.
void MainView::on_horizontalSlider_Input_valueChanged(int value)
{
    if (updating)
        moveFader(inputChannel, value, ui->label_Input_Vol);
}

void MainView::on_horizontalSlider_Output_valueChanged(int value)
{
    if (updating)
        moveFader(outputChannel, value, ui->label_Output_Vol);
}

void MainView::moveFader(int ch, int value, QLabel *label)
{
    if (ch < 0)
        return;
    faderField(ch) = value;
    setFaderLabel(label, value);
    send(ParamType::Fader, ch);
}

void MainView::send(int paramType, int ch)
{
    emit CommunicationWrite(makeReplyPattern(ch, paramType, -1), makeFrame(paramType, ch, -1));
}

void MainView::EQ_ValueChange(GEQ_Param Param)
{
    if (ChannelPage *page = activePage())
        page->applyChartValue(Param);
}

void MainView::selectChang(int num)
{
    if (ChannelPage *page = activePage())
        page->focusBandSlider(num);
}

void MainView::EQ_ViewSizeChange()
{
    if (ChannelPage *page = activePage())
        page->updateCutSliders();
}

// The items must stay in channel order, since the index is used as the channel: 6 mono, 2 stereo,
// 1 digital and 2 effects fill 0-10.
void MainView::fillInputSelector()
{
    DComboBox *selector = ui->comboBox_INCH;
    selector->clear();
    for (int i = 1; i <= 6; ++i)
        selector->addItem(QLabel::tr("通道%1").arg(i));
    for (int i = 1; i <= 2; ++i)
        selector->addItem(QLabel::tr("立体声%1").arg(i));
    selector->addItem(QLabel::tr("数字通道"));
    for (int i = 1; i <= 2; ++i)
        selector->addItem(QLabel::tr("效果%1").arg(i));
}

// The order has to match outputChannelOfItem and the count OutputSelectorItems, or later items
// would be refused: 1 + 2 + 1 + 1 = 5.
void MainView::fillOutputSelector()
{
    DComboBox *selector = ui->comboBox_OUTCH;
    selector->clear();
    selector->addItem(QLabel::tr("主输出"));
    for (int i = 1; i <= 2; ++i)
        selector->addItem(QLabel::tr("辅助%1").arg(i));
    selector->addItem(QLabel::tr("辅助3/4"));
    selector->addItem(QLabel::tr("辅助5/6"));
}

void MainView::retranslateDynamic()
{
    fillInputSelector();
    fillOutputSelector();
    // Refilling drops the selection, so both selectors are set again from the stored channels.
    selectInputItem();
    selectOutputItem();
    ui->toolButton_Reset->setText(QToolButton::tr("重置"));
    ui->toolButton_Input_enter->setText(QToolButton::tr("进入"));
    ui->toolButton_Output_enter->setText(QToolButton::tr("进入"));
    ui->toolButton_Mute_Input->setText(QToolButton::tr("静音"));
    ui->toolButton_Mute_Output->setText(QToolButton::tr("静音"));
    ui->toolButton_PFL_Input->setText(QToolButton::tr("监听"));
    ui->toolButton_PFL_Output->setText(QToolButton::tr("监听"));
}

void MainView::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateDynamic();
    else
        QWidget::changeEvent(event);
}
