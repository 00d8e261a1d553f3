#include "stereoview.h"
#include "ui_stereoview.h"

#include "mixermodel.h"

StereoView::StereoView(Chartview *chart, QWidget *parent)
    : InputStripPage(chart, InputStrip::Stereo, parent)
{
}

void StereoView::buildForm()
{
    ui = new Ui::StereoView;
    ui->setupUi(this);
    completeForm();
}

StereoView::~StereoView()
{
    delete ui;
}

void StereoView::on_horizontalSlider_Gain_valueChanged(int value)
{
    sliderMoved("horizontalSlider_Gain", value);
}

void StereoView::showTitle()
{
    ui->label_title->setText(QLabel::tr("立体声通道%1").arg(channel - FirstStereoChannel + 1));
}

void StereoView::loadPage()
{
    showTitle();
}

void StereoView::retranslateDynamic()
{
    InputStripPage::retranslateDynamic();
    if (hasChannel())
        showTitle();
}
