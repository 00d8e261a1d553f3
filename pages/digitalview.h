#ifndef DIGITALVIEW_H
#define DIGITALVIEW_H

#include "channelpage.h"

// Page of the digital input, channel 8.
class DigitalView : public ChannelPage
{
    Q_OBJECT

public:
    DigitalView(Chartview *chart, QWidget *parent);
};

#endif // DIGITALVIEW_H
