#ifndef MAINOUTPUTVIEW_H
#define MAINOUTPUTVIEW_H

#include "outputstrippage.h"

namespace Ui {
class MainOutputView;
}

// Page of the main output, channel 15: the output strip with pan and the
// left and right delays.
class MainOutputView : public OutputStripPage
{
    Q_OBJECT

public:
    MainOutputView(Chartview *chart, QWidget *parent);
    ~MainOutputView() override;

private slots:
    void on_horizontalSlider_Pan_valueChanged(int value);
    void on_horizontalSlider_Delay_L_valueChanged(int value);
    void on_horizontalSlider_Delay_R_valueChanged(int value);

private:
    void buildForm() override;
    void loadPage() override;
    void retranslateDynamic() override;

    Ui::MainOutputView *ui = nullptr;
};

#endif // MAINOUTPUTVIEW_H
