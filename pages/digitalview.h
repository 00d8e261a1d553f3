#ifndef DIGITALVIEW_H
#define DIGITALVIEW_H

#include "inputstrippage.h"

namespace Ui {
class DigitalView;
}

// Page of the digital input, channel 8: the input strip without gain.
class DigitalView : public InputStripPage
{
    Q_OBJECT

public:
    DigitalView(Chartview *chart, QWidget *parent);
    ~DigitalView() override;

private:
    void buildForm() override;
    void loadPage() override;
    void retranslateDynamic() override;

    Ui::DigitalView *ui = nullptr;
};

#endif // DIGITALVIEW_H
