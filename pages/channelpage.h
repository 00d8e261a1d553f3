#ifndef CHANNELPAGE_H
#define CHANNELPAGE_H

// Common ground of the six channel pages of the parameter page: the channel a
// page holds, its updating flag, and its EQ on the shared graph (loading a
// channel's bands and cut filters, taking dragged values into the model and
// sending them). The page kinds differ only in their channels and in where
// their record keeps the EQ fields.

#include <QByteArray>
#include <QWidget>

#include "eqcurve.h"

class Chartview;

// Where a page kind's record holds its EQ, and how many bands it uses.
struct EqFieldTable
{
    int hpfFreq, lpfFreq, hpfType, lpfType, eqBypass;
    int gain0, q0, freq0;   // first field of each band array
    int recordBands;        // band entries of the record: reloaded after a reset, draggable
    int pageBands;          // bands the page shows; the graph's band count
    int lowShelf;           // field of band 1's low-shelf flag, -1 none
    int highShelf;          // field of band 4's high-shelf flag, -1 none
    int highShelfSlot;      // graph band slot that receives the high-shelf flag
};

// The tables of the page kinds. The input and digital pages hand the band-4
// shelf flag to graph slot 3, the stereo page to slot 4.
extern const EqFieldTable inputEqFields;
extern const EqFieldTable stereoEqFields;
extern const EqFieldTable effectEqFields;
extern const EqFieldTable outputEqFields;

class ChannelPage : public QWidget
{
    Q_OBJECT

public:
    // Takes the focus to the page; a channel of this page becomes the held one
    // and its EQ and cut filters are loaded into the graph. Sends nothing.
    // Any other number leaves the held channel; the input and stereo pages
    // then reload it, the others change nothing more.
    virtual void setChannel(int ch);
    // Reloads every band of the held channel into the graph (after an EQ reset).
    virtual void loadEqToChart();
    // Follows a new graph size with the cut-filter controls.
    virtual void updateCutSliders();
    // Gives the gain control of a pressed band handle the keyboard focus.
    virtual void focusBandSlider(int num);
    // Takes one drag step of the graph into the held channel's record and sends it.
    virtual void applyChartValue(GEQ_Param p);

signals:
    // One device command: reply pattern first, command frame second.
    void CommunicationWrite(QByteArray pattern, QByteArray frame);

protected:
    enum OtherChannel { IgnoreOther, ReloadHeldOnOther };
    // firstChannel..lastChannel: the channels the page takes as its own.
    ChannelPage(Chartview *chart, int firstChannel, int lastChannel,
                const EqFieldTable &fields, QWidget *parent,
                OtherChannel onOther = IgnoreOther);

    bool hasChannel() const { return channel >= 0; }
    // Fields of the held channel's record; only while hasChannel().
    qint32 *record() const;
    // Builds the frame of a parameter kind for the held channel and emits it.
    void send(int paramType, int sub = -1);

    Chartview *chart;
    const EqFieldTable &fields;
    int channel = -1;        // the channel shown, -1 before the first setChannel
    bool updating = false;   // false while the page writes its own widgets

private:
    void loadChannelToChart();

    const int firstChannel;
    const int lastChannel;
    const OtherChannel onOther;
};

#endif // CHANNELPAGE_H
