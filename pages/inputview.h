#ifndef INPUTVIEW_H
#define INPUTVIEW_H

#include "channelpage.h"

// Page of the mono inputs, channels 0-5.
class InputView : public ChannelPage
{
    Q_OBJECT

public:
    InputView(Chartview *chart, QWidget *parent);

signals:
    // Emitted with false when a channel copy starts.
    void interfaceEnabled(bool enabled);
};

#endif // INPUTVIEW_H
