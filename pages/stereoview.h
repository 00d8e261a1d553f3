#ifndef STEREOVIEW_H
#define STEREOVIEW_H

#include "channelpage.h"

// Page of the stereo inputs, channels 6-7.
class StereoView : public ChannelPage
{
    Q_OBJECT

public:
    StereoView(Chartview *chart, QWidget *parent);
};

#endif // STEREOVIEW_H
