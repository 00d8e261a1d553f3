#include "outputview.h"

#include "mixermodel.h"

OutputView::OutputView(Chartview *chart, QWidget *parent)
    : ChannelPage(chart, FirstOutputChannel, MainOutputChannel - 1, outputEqFields, parent)
{
}
