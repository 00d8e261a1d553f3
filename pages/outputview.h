#ifndef OUTPUTVIEW_H
#define OUTPUTVIEW_H

#include "channelpage.h"

// Page of the AUX buses, channels 11-14.
class OutputView : public ChannelPage
{
    Q_OBJECT

public:
    OutputView(Chartview *chart, QWidget *parent);

private:
    void buildForm() override {}
    void loadPage() override {}

signals:
    // Emitted with false when an AUX copy starts.
    void interfaceEnabled(bool enabled);
};

#endif // OUTPUTVIEW_H
