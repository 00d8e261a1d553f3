#ifndef SELECTVIEW_H
#define SELECTVIEW_H

#include <QByteArray>
#include <QWidget>

#include <array>

class QButtonGroup;
class QLabel;
class QSignalMapper;
class QToolButton;
class DSlider;
class Ui_SelectView;

// The all-channels page: one strip per input and effect return (mute, PFL,
// 48V, fader, pan, L/R assignment, enter), the bus strip of the chosen AUX bus
// or the main output, and the main level meters. Every user change is written
// into the mixer model and sent as one command frame; refreshAll rebuilds
// every widget from the model.
class SelectView : public QWidget
{
    Q_OBJECT

public:
    explicit SelectView(QWidget *parent = nullptr);
    ~SelectView() override;

    // Rebuilds every widget from the model and re-selects the shown bus
    // (the main output when none was chosen yet). Sends nothing.
    void refreshAll();
    // Main level meters, 0-127 (below 0 empties the meter, 128 or more leaves
    // it as it is); drawn at most once per display frame.
    void setMainLevelL(int level);
    void setMainLevelR(int level);

signals:
    // The enter button of a channel (ChannelNumber) was pressed.
    void enterInterface(int num);
    // Reply pattern first, then the command frame.
    void CommunicationWrite(QByteArray pattern, QByteArray frame);

public slots:
    void all_Button_allOut_slot(int num);   // bus selector: 0-3 AUX1-AUX4, 6 main
    void all_Button_enter_slot(int num);    // ChannelNumber 0-15
    void all_Button_mute_slot(int num);     // ChannelNumber 0-15
    void all_Button_PFL_slot(int num);      // ChannelNumber 0-15
    void all_Button_48V_slot(int num);      // ChannelNumber 0-5
    void all_Slider_Fader_slot(int num);    // ChannelNumber 0-15
    void all_Slider_PAN_slot(int num);      // ChannelNumber 0-8, 15
    void all_Button_send_slot(int num);     // assignment id

protected:
    void changeEvent(QEvent *event) override;

private:
    // The widgets of one strip; null where the strip has no such control.
    struct Strip {
        QLabel *title;
        QToolButton *enter, *mute, *pfl, *phantom, *left, *right;
        DSlider *pan, *fader;
        QLabel *panLabel, *faderLabel;
    };
    std::array<Strip, 16> buildStrips() const;

    void mapSlider(DSlider *slider, QSignalMapper *mapper, int id);
    void applyFader(int channel);
    void setAssignStyle(int side, int channel);
    void setBusSelectorStyle(int bus, bool on);
    void setPhantomStyle(QToolButton *button, int value);
    void sendParam(int type, int channel);
    void retranslateDynamic();

    Ui_SelectView *ui;
    std::array<Strip, 16> strips;   // by ChannelNumber, filled once the form is built
    QButtonGroup *enterGroup;
    QButtonGroup *muteGroup;
    QButtonGroup *pflGroup;
    QButtonGroup *phantomGroup;
    QButtonGroup *assignGroup;
    QButtonGroup *busGroup;
    QSignalMapper *faderMapper;
    QSignalMapper *panMapper;
    int currentBus;
    bool updating;
};

#endif // SELECTVIEW_H
