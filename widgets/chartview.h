/*
 * Holds one EqCurveParams set and what is derived from it: the axis for the widget's size, the
 * section Qs of both cut filters, cached responses and several pixmaps. Values enter through
 * setParams and the single-value setters, and the user's edits leave as signals. The selection is
 * the global selectedHandle, not a member, so all graphs in the program share it. BandResponse and
 * CutResponse hold what their last update computed, so update has to run before their arrays are
 * read.
 */
#ifndef CHARTVIEW_H
#define CHARTVIEW_H

// The EQ response graph: draws the bands, cut filters and their combined
// curve, and lets the user drag handles to edit them.

#include "eqcurve.h"

#include <QColor>
#include <QList>
#include <QPixmap>
#include <QPoint>
#include <QPolygonF>
#include <QRectF>
#include <QWidget>

class QPainter;

// The selected graph handle, shared by the whole program: -1 none, 0-30 a
// band, 100 the high-pass handle, 200 the low-pass handle.
extern int selectedHandle;

class Chartview : public QWidget
{
    Q_OBJECT

public:
    explicit Chartview(QWidget *parent = nullptr);
    ~Chartview() override;

    EqCurveParams params() const;
    void setParams(EqCurveParams params);
    void setUpdatesActive(bool on);
    void setBypass(bool on);
    void setBandShape(int band, int shape);
    void setHpfType(int type);
    void setLpfType(int type);
    void setBandFreq(float hz);
    void setBandGain(float db);
    void setBandQ(float q);
    int setCutFreqFromSlider(int side, int position);
    int cutSliderPos(int side) const;
    int getSelectedHandle() const;
    void selectHandle(int handle);
    void setCutHandlesEnabled(bool on);
    void setHpfVisible(bool on);
    void setLpfVisible(bool on);

signals:
    // handleFreq packs both numbers: handle 100 at 1000 Hz is 100 * 65536 + 1000 = 6554600. The
    // frequency fits its 16 bits because 20000 is below 65536.
    void valueChange(GEQ_Param param);
    void RangeChange();
    void selectChang(int handle);
    void sizeChange();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    bool hasPicture() const;
    void requestRedraw();
    void redraw();
    void redrawSelected();
    enum class PendingPicture { None, Full, Selected };
    void schedulePicture(PendingPicture kind);
    void composePicture();
    void composeFull();
    void composeSelected();
    void rebuildBackground();
    const QPixmap &allAreasPicture();
    void drawGrid();
    void clearHits();
    int hitTest(const QPoint &point);

    const QPolygonF &computeBandCurve(int band);
    void drawBandArea(QPainter &painter, const QPolygonF &curve) const;
    void drawCombinedLine(QPainter &painter);
    void drawBandHandle(QPainter &painter, int band, bool selected) const;
    void drawCutHandle(QPainter &painter, int side, bool selected) const;
    void drawHandleInfo(QPainter &painter) const;
    void drawBypassText(QPainter &painter);
    bool cutHandleShown(int side) const;
    QPointF bandCentre(int band) const;
    QPointF cutCentre(int side) const;
    QRectF bandHitRect(int band) const;
    QRectF cutHitRect(int side) const;

    EqCurveParams m_params;
    SectionQs m_hpfQs{};
    SectionQs m_lpfQs{};
    // Stays all zero, with isValid() false, for a widget no wider than 40 px or no higher than 35
    // px.
    EqAxis m_axis;
    int m_width = -1;
    int m_height = -1;
    int m_plotBottom = 0;
    float m_infoY = 0;

    QPixmap m_grid;
    QPixmap m_background;
    // EqCurveParams has no operator==, so a comparison with this copy has to go member by member.
    EqCurveParams m_backgroundParams;
    int m_backgroundSelection = -1;
    QPixmap m_curve;
    PendingPicture m_pending = PendingPicture::None;
    // Grid plus every band's area, reused by full redraws while the bands are
    // unchanged; and the bypass text, rendered once per size.
    QPixmap m_allAreas;
    EqCurveParams m_allAreasParams;
    bool m_allAreasValid = false;
    QPixmap m_bypassText;
    QPoint m_bypassTextPos;
    // Fewer colours than the 31 band slots, so a band number must be brought below 15 before it
    // indexes this array.
    QColor m_bandColours[15];

    QList<int> m_remainingHits;
    QRectF m_unitedHits;

    bool m_pressed = false;
    bool m_grabbed = false;
    bool m_bypass = false;
    bool m_updatesActive = true;
    bool m_cutHandlesEnabled = false;
    bool m_hpfVisible = true;
    bool m_lpfVisible = true;
    QPoint m_pressPoint;
    float m_pressQ = 0;

    // One cache per band slot, each with 245 + 717 floats, so the array adds about 120 kB to the
    // widget.
    BandResponse m_bandResponses[kEqMaxBands];
    CutResponse m_cutResponse;
    std::array<double, kBandCurvePoints> m_bandCurveX{};
    std::array<double, kCombinedCurvePoints> m_combinedX{};
    QPolygonF m_lastBandCurve;
};

#endif // CHARTVIEW_H
