#ifndef OUTPUTVIEW_H
#define OUTPUTVIEW_H

#include "outputstrippage.h"

class CopyMenu;
class QAction;

namespace Ui {
class OutputView;
}

// Page of the AUX buses, channels 11-14: the output strip with the bus's
// assignment to the main output, delay, frequency shift and, on AUX1 and
// AUX2, the copy of the bus onto the other one.
class OutputView : public OutputStripPage
{
    Q_OBJECT

public:
    OutputView(Chartview *chart, QWidget *parent);
    ~OutputView() override;

signals:
    // Emitted with false when an AUX copy starts.
    void interfaceEnabled(bool enabled);

private slots:
    void CopyMenu_slot(QAction *action);
    void on_horizontalSlider_Delay_valueChanged(int value);
    void on_horizontalSlider_MF_valueChanged(int value);

private:
    void buildForm() override;
    void loadPage() override;
    void retranslateDynamic() override;
    void updateAuxTitle();

    Ui::OutputView *ui = nullptr;
    CopyMenu *copyMenu = nullptr;
};

#endif // OUTPUTVIEW_H
