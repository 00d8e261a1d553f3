#include "stereoview.h"

#include "mixermodel.h"

StereoView::StereoView(Chartview *chart, QWidget *parent)
    : ChannelPage(chart, FirstStereoChannel, DigitalChannel - 1, stereoEqFields, parent,
                  ReloadHeldOnOther)
{
}
