#ifndef MAINOUTPUTVIEW_H
#define MAINOUTPUTVIEW_H

#include "channelpage.h"

// Page of the main output, channel 15.
class MainOutputView : public ChannelPage
{
    Q_OBJECT

public:
    MainOutputView(Chartview *chart, QWidget *parent);

private:
    void buildForm() override {}
    void loadPage() override {}
};

#endif // MAINOUTPUTVIEW_H
