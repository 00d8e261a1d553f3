#include "mainoutputview.h"

#include "mixermodel.h"

MainOutputView::MainOutputView(Chartview *chart, QWidget *parent)
    : ChannelPage(chart, MainOutputChannel, MainOutputChannel, outputEqFields, parent)
{
}
