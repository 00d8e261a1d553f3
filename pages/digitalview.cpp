#include "digitalview.h"

#include "mixermodel.h"

DigitalView::DigitalView(Chartview *chart, QWidget *parent)
    : ChannelPage(chart, DigitalChannel, DigitalChannel, inputEqFields, parent)
{
}
