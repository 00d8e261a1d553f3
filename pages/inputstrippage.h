#ifndef INPUTSTRIPPAGE_H
#define INPUTSTRIPPAGE_H

// What the mono, stereo and digital input pages share: the switch and send
// dispatcher, pan, effect sends and compressor slots, and the tables of the
// three kinds.

#include "fourbandpage.h"

enum class InputStrip { Mono, Stereo, Digital };
const PageKind &inputStripKind(InputStrip strip);

class InputStripPage : public FourBandPage
{
    Q_OBJECT

protected:
    InputStripPage(Chartview *chart, InputStrip strip, QWidget *parent);

private slots:
    void allButtonSlot_SW(int num);
    void on_horizontalSlider_Pan_valueChanged(int value);
    void on_horizontalSlider_Start_time_valueChanged(int value);
    void on_horizontalSlider_release_valueChanged(int value);
    void on_horizontalSlider_Limiter_valueChanged(int value);
    void on_horizontalSlider_ratio_valueChanged(int value);
    void on_horizontalSlider_EFF1_VOL_SEND_valueChanged(int value);
    void on_horizontalSlider_EFF2_VOL_SEND_valueChanged(int value);
};

#endif // INPUTSTRIPPAGE_H
