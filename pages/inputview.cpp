#include "inputview.h"

#include "mixermodel.h"

// Any input record can be held here; the parameter page passes 0-5.
InputView::InputView(Chartview *chart, QWidget *parent)
    : ChannelPage(chart, 0, DigitalChannel, inputEqFields, parent, ReloadHeldOnOther)
{
}
