#include "mainoutputview.h"
#include "ui_mainoutputview.h"

MainOutputView::MainOutputView(Chartview *chart, QWidget *parent)
    : OutputStripPage(chart, OutputStrip::Main, parent)
{
}

void MainOutputView::buildForm()
{
    ui = new Ui::MainOutputView;
    ui->setupUi(this);
    completeForm();
}

MainOutputView::~MainOutputView()
{
    delete ui;
}

void MainOutputView::on_horizontalSlider_Pan_valueChanged(int value)
{
    sliderMoved("horizontalSlider_Pan", value);
}

void MainOutputView::on_horizontalSlider_Delay_L_valueChanged(int value)
{
    sliderMoved("horizontalSlider_Delay_L", value);
}

void MainOutputView::on_horizontalSlider_Delay_R_valueChanged(int value)
{
    sliderMoved("horizontalSlider_Delay_R", value);
}

// The title reads "主通道" once the channel is shown and "主输出通道" after a
// language change; both are "MAIN" in English.
void MainOutputView::loadPage()
{
    ui->label_title->setText(QLabel::tr("主通道"));
}

void MainOutputView::retranslateDynamic()
{
    OutputStripPage::retranslateDynamic();
    ui->label_title->setText(QLabel::tr("主输出通道"));
}
