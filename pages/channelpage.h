#ifndef CHANNELPAGE_H
#define CHANNELPAGE_H

// Common ground of the six channel pages of the parameter page: the channel a
// page holds, its updating flag, the road of one change (model field, value
// label, frame), the EQ section on the shared graph, and the switches,
// sliders and compressor its kind's tables name. A page class adds its form,
// its named slots (each forwarding here) and what only it has.

#include <QByteArray>
#include <QHash>
#include <QVector>
#include <QWidget>

#include "eqcurve.h"
#include "pagecontrols.h"

class Chartview;
class DDoubleSpinBox;
class DSlider;
class QAbstractButton;
class QAbstractSlider;
class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class QSignalMapper;

// The EQ tables of the page kinds. The input and digital pages hand the band-4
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
    // and every widget and the graph show its record. Sends nothing.
    virtual void setChannel(int ch);
    // Reloads every band of the held channel into the graph and the band
    // editors (after a device EQ reset). Sends nothing.
    void loadEqToChart();
    // Follows a new graph size with the cut-filter sliders.
    void updateCutSliders();
    // Gives the gain slider of a pressed band handle the keyboard focus.
    void focusBandSlider(int num);
    // Takes one drag step of the graph into the held channel's record, shows
    // it on the page and sends it.
    void applyChartValue(GEQ_Param p);
    // Builds the page's form if it has none yet, with its texts in the
    // language in use, ready to be shown. Sends nothing.
    void ensureForm();
    bool hasForm() const { return formBuilt; }

signals:
    // One device command: reply pattern first, command frame second.
    void CommunicationWrite(QByteArray pattern, QByteArray frame);

protected:
    ChannelPage(Chartview *chart, const PageKind &kind, QWidget *parent);

    // Builds the page's form: setupUi, completeForm and the page's own wiring.
    // A form with its ~150 styled widgets costs tens of milliseconds to
    // build, so no page builds it while the program starts: ensureForm builds
    // it when the page first takes a channel or when the parameter page builds
    // the forms after the window is shown, whichever comes first.
    virtual void buildForm() = 0;

    // Completes the form once it is set up: binds the tables' widgets, the
    // EQ editors' validators and focus filter, the scroll bar, the button
    // group and the send mapper. Builds nothing that sends.
    void completeForm();

    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;

    // What a page shows beyond its tables (title, copy menu, engines); runs
    // in setChannel while updating is false, before the graph draws again.
    virtual void loadPage() = 0;
    // The texts that follow the language; the base sets the caption table
    // and, once a channel is held, the switch captions.
    virtual void retranslateDynamic();

    // A page holds a channel only once its form exists.
    bool hasChannel() const { return channel >= 0; }
    // Fields of the held channel's record; only while hasChannel().
    qint32 *record() const;
    // Builds the frame of a parameter kind for the held channel and emits it.
    void send(int paramType, int sub = -1);
    // Whether a control's slot may act now.
    bool passes(Gate gate, const QWidget *control) const;

    // EQ section, for the form slots (band 0 up to the page's band count).
    void bandGainMoved(int band, int value);
    void bandGainTyped(int band);
    void bandFreqTyped(int band);
    void bandQEdited(int band);
    void cutTypeChosen(int side, int index);      // side 0 high-pass, 1 low-pass
    void cutSliderMoved(int side, int value);
    // For pages whose bands share one slot per editor kind: every band's gain
    // slider (valueChanged), gain edit, frequency edit and Q box
    // (editingFinished) reaches its mapper with the band as id. After completeForm.
    void mapBandEditors(QSignalMapper *gainSliders, QSignalMapper *gainEdits,
                        QSignalMapper *freqEdits, QSignalMapper *qBoxes);

    // Switches and sliders of the tables.
    void switchClicked(int id);                   // the dispatcher: toggle, send, restyle
    void updateButtonStyle(int id);
    void sliderMoved(const char *slider, int value);   // by object name
    void mappedSliderMoved(int mapperId);         // a send slider through the mapper

    // Compressor block.
    enum CompressorControl { Threshold, Ratio, Attack, Release };
    void compressorMoved(CompressorControl control, int value);

    Chartview *chart;
    const PageKind &kind;
    QButtonGroup *buttonGroup;
    QSignalMapper *sendMapper;
    int channel = -1;        // the channel shown, -1 before the first setChannel
    bool updating = false;   // false while the page writes its own widgets

private:
    struct BandWidgets {
        QAbstractSlider *gain;
        QLineEdit *gainEdit;
        QLineEdit *freqEdit;
        DDoubleSpinBox *q;
    };
    struct CutWidgets {
        QAbstractSlider *slider;
        QLabel *label;
        QComboBox *type;
    };
    struct BoundSwitch { const SwitchRow *row; QAbstractButton *button; };
    struct BoundSlider { const SliderRow *row; QAbstractSlider *slider; QLabel *label; };
    struct BoundCaption { const CaptionRow *row; QWidget *widget; };

    // The form's widget of that name and class; a form without it is a
    // programming error that stops the program at once.
    template<typename T> T *bind(const char *name) const
    {
        return static_cast<T *>(bindWidget(name, T::staticMetaObject));
    }
    QObject *bindWidget(const char *name, const QMetaObject &type) const;
    void bindEq();
    void bindTables();

    // EQ section
    // A field of the held channel bounded to its range: what the page shows.
    qint32 shownField(int field) const;
    void bandToCurve(int b, EqCurveParams &p) const;
    void loadEq();
    void showBandGain(int b, float db);
    void showBandFreq(int b, float hz);
    void showBandQ(int b, float q);
    void sendBand(int b);
    void sendBandGain(int b, bool toGraph);
    void sendBandFreq(int b, float hz, bool toGraph);
    void sendBandQ(int b, float q, bool toGraph);
    void selectBand(int handle);
    void showCutLabels();
    void showCutSliders();
    void showShelves();
    void finishEdit(QWidget *editor);
    int cutSide(const QObject *slider) const;

    // tables
    void loadTables();
    // captionsOnly: a language change, which re-captions and leaves looks and graph.
    void showSwitch(const BoundSwitch &s, bool captionsOnly);
    void showSlider(const BoundSlider &s);
    const BoundSwitch *switchOf(int id) const;
    void moveSlider(const BoundSlider &s, int value);
    void loadCompressor();
    void showCompressor(CompressorControl control, int value);

    bool formBuilt = false;
    QHash<QString, QWidget *> formWidgets;   // by object name, while the form is bound
    QVector<BandWidgets> bands;
    CutWidgets cuts[2] = {};
    QAbstractButton *shelfButtons[2][2] = {};   // [band 1, band 4][shelf, peaking]
    QVector<BoundSwitch> switches;
    QVector<BoundSlider> sliders;
    QVector<BoundCaption> captions;
    DSlider *compressorSliders[4] = {};
    QLabel *compressorLabels[4] = {};
};

#endif // CHANNELPAGE_H
