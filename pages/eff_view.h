#ifndef EFF_VIEW_H
#define EFF_VIEW_H

#include "fourbandpage.h"

class EffectEngines;

namespace Ui {
class EFF_View;
}

// Page of the effect returns, channels 9-10: the strip side (four-band EQ,
// cut filters, the sends to the main output and the AUX buses) and the five
// effect engines with their programs and the user effect memories. It holds
// return 1 once its form is built, so whatever reaches it before it is first
// shown finds a record and the widgets to show it; before that it holds no
// channel and its operations do nothing.
class EFF_View : public FourBandPage
{
    Q_OBJECT

public:
    EFF_View(Chartview *chart, QWidget *parent);
    ~EFF_View() override;

public slots:
    // Reloads the effect engines of the shown return after a device report;
    // a form not built yet loads the record when it is first shown.
    void setFxMode();

private slots:
    void SaveMenu_slot(int num);
    void allButtonSlot_SW(int num);
    void allSliderSlot_Vol(int num);
    void CheckBoxSlot_Mode(int num);
    void CheckBoxSlot_Type(int num);
    void allButtonSlot_Mode_SW(int num);
    void allWahWahSlot_vol(int num);
    void allDistortionSlot_vol(int num);
    void allPitchShiftSlot_vol(int num);
    void allReverbDelaySlot_vol(int num);
    void allModeFxSlot_vol(int num);
    void on_comboBox_Reverb_currentIndexChanged(int index);
    void on_comboBox_Mode_currentIndexChanged(int index);
    void on_comboBox_UserMode_currentIndexChanged(int index);

private:
    void buildForm() override;
    void loadPage() override;
    void retranslateDynamic() override;
    void showTitle();

    Ui::EFF_View *ui = nullptr;
    EffectEngines *engines = nullptr;
};

#endif // EFF_VIEW_H
