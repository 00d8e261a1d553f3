#ifndef STEREOVIEW_H
#define STEREOVIEW_H

#include "inputstrippage.h"

namespace Ui {
class StereoView;
}

// Page of the stereo inputs, channels 6-7: the input strip with gain.
class StereoView : public InputStripPage
{
    Q_OBJECT

public:
    StereoView(Chartview *chart, QWidget *parent);
    ~StereoView() override;

private slots:
    void on_horizontalSlider_Gain_valueChanged(int value);

private:
    void buildForm() override;
    void loadPage() override;
    void retranslateDynamic() override;
    void showTitle();

    Ui::StereoView *ui = nullptr;
};

#endif // STEREOVIEW_H
