/*
 * Ties the form of an AUX output to the shared output strip. buildForm makes the widgets, runs
 * completeForm on them and then adds the copy menu, whose signals leave as the page's own. Title,
 * copy button and menu follow the record index, which is the channel less FirstOutputChannel.
 */
#include "outputview.h"
#include "ui_outputview.h"

#include "copymenu.h"
#include "mixermodel.h"

namespace {
constexpr int CopyTargets = 2;   // AUX1 and AUX2, by record index
}

OutputView::OutputView(Chartview *chart, QWidget *parent)
    : OutputStripPage(chart, OutputStrip::Aux, parent)
{
}

void OutputView::buildForm()
{
    ui = new Ui::OutputView;
    ui->setupUi(this);
    completeForm();
    copyMenu = new CopyMenu(ui->toolButton_Copy, CopyTargets,
                            QT_TRANSLATE_NOOP("QLabel", "复制到辅助%1"), this,
                            SLOT(CopyMenu_slot(QAction*)));
    connect(copyMenu, &CopyMenu::interfaceEnabled, this, &OutputView::interfaceEnabled);
    connect(copyMenu, &CopyMenu::CommunicationWrite, this, &OutputView::CommunicationWrite);
}

OutputView::~OutputView()
{
    delete ui;
}

void OutputView::CopyMenu_slot(QAction *action)
{
    if (copyMenu)   // the menu comes with the form
        copyMenu->start(action);
}

void OutputView::on_horizontalSlider_Delay_valueChanged(int value)
{
    sliderMoved("horizontalSlider_Delay", value);
}

void OutputView::on_horizontalSlider_MF_valueChanged(int value)
{
    sliderMoved("horizontalSlider_MF", value);
}

void OutputView::updateAuxTitle()
{
    // Channels 11 to 14 give 0 to 3: 0 and 1 are AUX1 and AUX2, 2 is the pair 3/4 and 3 the pair
    // 5/6.
    const int aux = channel - FirstOutputChannel;
    // Only AUX1 and AUX2 copy, each onto the other.
    ui->toolButton_Copy->setVisible(aux < CopyTargets);
    if (aux < CopyTargets)
        ui->label_title->setText(QLabel::tr("辅助输出%1").arg(aux + 1));
    else if (aux == CopyTargets)
        ui->label_title->setText(QLabel::tr("辅助输出3/4"));
    else
        ui->label_title->setText(QLabel::tr("辅助输出5/6"));
}

void OutputView::loadPage()
{
    updateAuxTitle();
    // The menu is told the index within the AUX outputs, not the mixer channel.
    copyMenu->setShown(channel - FirstOutputChannel);
}

void OutputView::retranslateDynamic()
{
    copyMenu->rebuild();
    OutputStripPage::retranslateDynamic();
    // Without a channel there is no index to build the title from.
    if (hasChannel())
        updateAuxTitle();
}
