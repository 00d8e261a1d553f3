#ifndef EFF_VIEW_H
#define EFF_VIEW_H

#include "channelpage.h"

// Page of the effect returns, channels 9-10.
class EFF_View : public ChannelPage
{
    Q_OBJECT

public:
    EFF_View(Chartview *chart, QWidget *parent);

public slots:
    // Reloads the effect engines of the shown return after a device report.
    void setFxMode();

private:
    void buildForm() override {}
    void loadPage() override {}
};

#endif // EFF_VIEW_H
