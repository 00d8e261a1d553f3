#ifndef OUTPUTSTRIPPAGE_H
#define OUTPUTSTRIPPAGE_H

// What the AUX and main output pages share: the thirteen bands, each editor
// kind wired through one signal mapper with the band as id; the cut filters;
// the switch dispatcher and the compressor slots; and the tables of the two
// kinds, which hold everything in which they differ.

#include "channelpage.h"

class QSignalMapper;

enum class OutputStrip { Aux, Main };
const PageKind &outputStripKind(OutputStrip strip);

class OutputStripPage : public ChannelPage
{
    Q_OBJECT

protected:
    OutputStripPage(Chartview *chart, OutputStrip strip, QWidget *parent);

    // ChannelPage::completeForm, then the band editors fed to their mappers.
    void completeForm();

private slots:
    void on_comboBox_L_currentIndexChanged(int index);
    void on_comboBox_H_currentIndexChanged(int index);
    void on_horizontalSlider_LCut_valueChanged(int value);
    void on_horizontalSlider_HCut_valueChanged(int value);
    void allButtonSlot_SW(int num);
    void on_horizontalSlider_Start_time_valueChanged(int value);
    void on_horizontalSlider_release_valueChanged(int value);
    void on_horizontalSlider_Limiter_valueChanged(int value);
    void on_horizontalSlider_ratio_valueChanged(int value);
    void all_Slider_DB_slot(int num);
    void all_LineEdit_DB_slot(int num);
    void all_LineEdit_Freq_slot(int num);
    void all_DoubleSpinBox_Q_slot(int num);

private:
    QSignalMapper *gainSliderMapper;
    QSignalMapper *gainEditMapper;
    QSignalMapper *freqEditMapper;
    QSignalMapper *qSpinBoxMapper;
};

#endif // OUTPUTSTRIPPAGE_H
