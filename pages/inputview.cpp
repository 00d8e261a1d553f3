#include "inputview.h"

#include "mixermodel.h"

InputView::InputView(Chartview *chart, QWidget *parent)
    : ChannelPage(chart, 0, FirstStereoChannel - 1, inputEqFields, parent)
{
}
