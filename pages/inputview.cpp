/*
 * Ties the form of a mono input to the shared input strip. The constructor builds no form;
 * buildForm does, followed by completeForm and the copy menu, whose signals the page passes on as
 * its own. The slider slots hand sliderMoved the widget's name and the new value.
 */
#include "inputview.h"
#include "ui_inputview.h"

#include "copymenu.h"

namespace {
constexpr int CopyTargets = 8;   // the six mono and two stereo inputs
}

InputView::InputView(Chartview *chart, QWidget *parent)
    : InputStripPage(chart, InputStrip::Mono, parent)
{
}

void InputView::buildForm()
{
    ui = new Ui::InputView;
    ui->setupUi(this);
    // Needs the widgets that setupUi has just made.
    completeForm();
    copyMenu = new CopyMenu(ui->toolButton_Copy, CopyTargets,
                            QT_TRANSLATE_NOOP("QLabel", "复制到通道%1"), this,
                            SLOT(CopyMenu_slot(QAction*)));
    connect(copyMenu, &CopyMenu::interfaceEnabled, this, &InputView::interfaceEnabled);
    connect(copyMenu, &CopyMenu::CommunicationWrite, this, &InputView::CommunicationWrite);
}

InputView::~InputView()
{
    delete ui;
}

void InputView::CopyMenu_slot(QAction *action)
{
    if (copyMenu)   // the menu comes with the form
        copyMenu->start(action);
}

void InputView::on_horizontalSlider_Gain_valueChanged(int value)
{
    sliderMoved("horizontalSlider_Gain", value);
}

void InputView::on_horizontalSlider_Delay_valueChanged(int value)
{
    sliderMoved("horizontalSlider_Delay", value);
}

void InputView::loadPage()
{
    ui->label_title->setText(QLabel::tr("通道%1").arg(channel + 1));
    copyMenu->setShown(channel);
}

void InputView::retranslateDynamic()
{
    copyMenu->rebuild();
    InputStripPage::retranslateDynamic();
    // A language change can come before a channel is chosen, and the title needs its number:
    // channel 0 reads 1.
    if (hasChannel())
        ui->label_title->setText(QLabel::tr("通道%1").arg(channel + 1));
}
