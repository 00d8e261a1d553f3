/*
 * Forwards the form's EQ signals to the handlers that ChannelPage shares between its pages, adding
 * the band or filter number. Widget names count from 1 and handlers from 0, so the slot for
 * horizontalSlider_DB3 passes 2, which writes the field gain0 + 2 and sends band 2. The names
 * follow Qt's on_object_signal pattern for connecting by name, so a renamed widget needs its slot
 * renamed too.
 */
#include "fourbandpage.h"

void FourBandPage::on_horizontalSlider_DB1_valueChanged(int value) { bandGainMoved(0, value); }
void FourBandPage::on_horizontalSlider_DB2_valueChanged(int value) { bandGainMoved(1, value); }
void FourBandPage::on_horizontalSlider_DB3_valueChanged(int value) { bandGainMoved(2, value); }
void FourBandPage::on_horizontalSlider_DB4_valueChanged(int value) { bandGainMoved(3, value); }
void FourBandPage::on_lineEdit_EQ_DB1_editingFinished() { bandGainTyped(0); }
void FourBandPage::on_lineEdit_EQ_DB2_editingFinished() { bandGainTyped(1); }
void FourBandPage::on_lineEdit_EQ_DB3_editingFinished() { bandGainTyped(2); }
void FourBandPage::on_lineEdit_EQ_DB4_editingFinished() { bandGainTyped(3); }
void FourBandPage::on_lineEdit_EQ_Freq1_editingFinished() { bandFreqTyped(0); }
void FourBandPage::on_lineEdit_EQ_Freq2_editingFinished() { bandFreqTyped(1); }
void FourBandPage::on_lineEdit_EQ_Freq3_editingFinished() { bandFreqTyped(2); }
void FourBandPage::on_lineEdit_EQ_Freq4_editingFinished() { bandFreqTyped(3); }
void FourBandPage::on_doubleSpinBox_Q1_editingFinished() { bandQEdited(0); }
void FourBandPage::on_doubleSpinBox_Q2_editingFinished() { bandQEdited(1); }
void FourBandPage::on_doubleSpinBox_Q3_editingFinished() { bandQEdited(2); }
void FourBandPage::on_doubleSpinBox_Q4_editingFinished() { bandQEdited(3); }
// Side 0 is the high-pass filter, whose widgets are named L and LCut; side 1 is the low-pass,
// named H and HCut.
void FourBandPage::on_comboBox_L_currentIndexChanged(int index) { cutTypeChosen(0, index); }
void FourBandPage::on_comboBox_H_currentIndexChanged(int index) { cutTypeChosen(1, index); }
void FourBandPage::on_horizontalSlider_LCut_valueChanged(int value) { cutSliderMoved(0, value); }
void FourBandPage::on_horizontalSlider_HCut_valueChanged(int value) { cutSliderMoved(1, value); }
