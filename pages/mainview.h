#ifndef MAINVIEW_H
#define MAINVIEW_H

// The parameter page: one channel in full. An input side (channels 0-10) and
// an output side (11-15), each with selector, mute, PFL and fader; the stack
// of the six channel pages, which shows the page of the active side's channel;
// the one EQ graph, whose signals go to that page; and the main level meters.

#include <QByteArray>
#include <QWidget>

#include "eqcurve.h"

class ChannelPage;
class DigitalView;
class EFF_View;
class InputView;
class MainOutputView;
class OutputView;
class QLabel;
class QSlider;
class QStackedLayout;
class StereoView;

namespace Ui {
class MainView;
}

class MainView : public QWidget
{
    Q_OBJECT

public:
    explicit MainView(QWidget *parent = nullptr);
    ~MainView() override;

    // Makes ch (0-15) the channel of its side, that side active, and shows it.
    void showChannel(int ch);
    // Reloads the EQ of ch's page after the device reset that channel's EQ.
    void refreshChannelPage(int ch);
    // Level meters, 0-127 (below 0 empties the meter, 128 or more leaves it as
    // it is); drawn at most once per display frame.
    void setMainLevelL(int level);
    void setMainLevelR(int level);

signals:
    // One device command, reply pattern first and command frame second.
    void CommunicationWrite(QByteArray pattern, QByteArray frame);
    // Relay of the main window's effect report to the effect-return page.
    void FxModechange();
    // Relay of the copy pages' window lock.
    void interfaceEnabled(bool enabled);

protected:
    void changeEvent(QEvent *event) override;

private slots:
    void on_comboBox_INCH_currentIndexChanged(int index);
    void on_comboBox_OUTCH_currentIndexChanged(int index);
    void on_toolButton_Input_enter_clicked();
    void on_toolButton_Output_enter_clicked();
    void on_toolButton_Mute_Input_clicked();
    void on_toolButton_Mute_Output_clicked();
    void on_toolButton_PFL_Input_clicked();
    void on_toolButton_PFL_Output_clicked();
    void on_horizontalSlider_Input_valueChanged(int value);
    void on_horizontalSlider_Output_valueChanged(int value);
    void EQ_ValueChange(GEQ_Param Param);
    void selectChang(int num);
    void EQ_ViewSizeChange();

private:
    ChannelPage *pageOf(int ch) const;
    ChannelPage *activePage() const;
    void showOnPage(int ch);
    void refreshInputSide();
    void refreshOutputSide();
    static void refreshSide(int ch, QWidget *pfl, QWidget *mute, QSlider *fader, QLabel *label);
    void selectInputItem();
    void selectOutputItem();
    void toggleSwitch(int ch, int paramType, QWidget *button);
    void moveFader(int ch, int value, QLabel *label);
    void send(int paramType, int ch);
    void fillInputSelector();
    void fillOutputSelector();
    void retranslateDynamic();

    Ui::MainView *ui;
    QStackedLayout *channelStack;
    InputView *inputView;
    StereoView *stereoView;
    DigitalView *digitalView;
    EFF_View *effView;
    MainOutputView *mainOutputView;
    OutputView *outputView;
    bool inputSideActive = true;   // the input side's page is in front from construction
    bool updating = true;          // false while the side widgets are written
    int inputChannel = -1;         // 0-10, -1 until the first showChannel
    int outputChannel = -1;        // 11-15, -1 until the first showChannel
};

#endif // MAINVIEW_H
