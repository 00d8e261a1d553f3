/*
 * Gives the shared input strip page its digital form and title; the title is set when the page
 * loads and again when the language changes.
 */
#include "digitalview.h"
#include "ui_digitalview.h"

DigitalView::DigitalView(Chartview *chart, QWidget *parent)
    : InputStripPage(chart, InputStrip::Digital, parent)
{
}

void DigitalView::buildForm()
{
    ui = new Ui::DigitalView;
    ui->setupUi(this);
    completeForm();
}

DigitalView::~DigitalView()
{
    delete ui;
}

void DigitalView::loadPage()
{
    ui->label_title->setText(QLabel::tr("数字通道"));
}

void DigitalView::retranslateDynamic()
{
    InputStripPage::retranslateDynamic();
    ui->label_title->setText(QLabel::tr("数字通道"));
}
