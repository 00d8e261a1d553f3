#ifndef INPUTVIEW_H
#define INPUTVIEW_H

#include "inputstrippage.h"

class CopyMenu;
class QAction;

namespace Ui {
class InputView;
}

// Page of the mono inputs, channels 0-5: the input strip with gain, 48V,
// delay and the copy of the channel onto another input.
class InputView : public InputStripPage
{
    Q_OBJECT

public:
    InputView(Chartview *chart, QWidget *parent);
    ~InputView() override;

signals:
    // Emitted with false when a channel copy starts.
    void interfaceEnabled(bool enabled);

private slots:
    void CopyMenu_slot(QAction *action);
    void on_horizontalSlider_Gain_valueChanged(int value);
    void on_horizontalSlider_Delay_valueChanged(int value);

private:
    void buildForm() override;
    void loadPage() override;
    void retranslateDynamic() override;

    Ui::InputView *ui = nullptr;
    CopyMenu *copyMenu = nullptr;
};

#endif // INPUTVIEW_H
