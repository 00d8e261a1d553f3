/*
 * Draws an equaliser's frequency response and lets the user drag its band and cut filter handles.
 * Setters and mouse events change m_params and only mark a picture as pending; the next paint
 * event composes it, either in full or with one handle selected. Layers are kept as pixmaps to
 * save work: the grid, the grid with all band areas, and the grid with every area but the selected
 * band's. A resize has to come first, since it computes the axis, the x tables and the grid that
 * the rest relies on.
 */
#include "chartview.h"

#include "valuetext.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QResizeEvent>

#include <cmath>
#include <cstdlib>
#include <cstring>

// The selected handle, or -1 for none. It is a global and not a member, so all Chartview objects
// in the process work with the same selection.
int selectedHandle = -1;

namespace {

const QColor kAreaColour(255, 0, 0, 80);
const QColor kCombinedColour(0, 255, 0);
const QColor kGridBackground(25, 25, 25);
const QColor kGridLine(255, 255, 255, 100);
const QColor kRingColour(0, 255, 0);

QString fontFamily()
{
    return QStringLiteral("Norasi");
}

bool isBand(int handle)
{
    return handle >= 0 && handle < kEqMaxBands;
}

bool isCut(int handle)
{
    return handle == kHpfHandle || handle == kLpfHandle;
}

// Vertical grid lines; 1000 and 10000 Hz are drawn twice on purpose (brighter).
struct GridLine
{
    int hz;
    const char *label;
};
const GridLine kGridLines[] = {
    {30, nullptr}, {40, nullptr}, {50, "50"}, {60, nullptr}, {70, nullptr}, {80, nullptr},
    {90, nullptr}, {100, "100"}, {200, "200"}, {300, nullptr}, {400, nullptr}, {500, "500"},
    {600, nullptr}, {700, nullptr}, {800, nullptr}, {900, nullptr}, {1000, "1000"},
    {1000, nullptr}, {2000, "2k"}, {3000, nullptr}, {4000, nullptr}, {5000, "5k"},
    {6000, nullptr}, {7000, nullptr}, {8000, nullptr}, {9000, nullptr}, {10000, "10k"},
    {10000, nullptr}, {20000, "20k"},
};

const char *const kDbLabels[] = {"12", "6", "0", "-6", "-12", "-18", "-24"};

// Drops the points that lie within a tenth of a pixel of the straight line
// between their kept neighbours. The line looks the same, and the stroker,
// whose cost grows with the number of joins, draws it several times faster.
QPolygonF simplified(const QPolygonF &line)
{
    constexpr double tolerance = 0.1;
    // Without this limit each new end point would recheck a growing run. With the anchor at 0, end
    // 49 exceeds the limit, so point 48 is kept and becomes the next anchor.
    constexpr int longestRun = 48;   // bounds the work on long straight stretches
    if (line.size() < 3)
        return line;
    QPolygonF kept;
    kept.reserve(line.size());
    kept << line.first();
    int anchor = 0;
    for (int end = 2; end < line.size(); ++end) {
        const QPointF a = line[anchor];
        const QPointF d = line[end] - a;
        const double length = std::hypot(d.x(), d.y());
        // A zero length would divide by zero below, so such a run counts as not straight.
        bool straight = length > 0.0 && end - anchor <= longestRun;
        for (int i = anchor + 1; i < end && straight; ++i) {
            const QPointF v = line[i] - a;
            // The cross product divided by the chord length is the distance of the point from the
            // chord, in pixels.
            straight = std::abs(d.x() * v.y() - d.y() * v.x()) / length <= tolerance;
        }
        if (!straight) {
            // The run up to end - 1 passed in the previous step or has no points in between, so
            // that point can safely close it.
            anchor = end - 1;
            kept << line[anchor];
        }
    }
    kept << line.last();
    return kept;
}

} // namespace

Chartview::Chartview(QWidget *parent)
    : QWidget(parent)
{
    // Needed for valueChange to carry this type through queued connections.
    qRegisterMetaType<GEQ_Param>("GEQ_Param");
    resize(670, 210);
    static const int colours[15][3] = {
        {170, 0, 0}, {0, 85, 0}, {170, 0, 127}, {0, 0, 127}, {85, 0, 0},
        {85, 0, 255}, {170, 85, 0}, {170, 85, 127}, {255, 85, 0}, {0, 170, 127},
        {85, 170, 0}, {85, 170, 127}, {129, 129, 0}, {61, 91, 45}, {94, 62, 94},
    };
    for (int i = 0; i < 15; ++i)
        m_bandColours[i] = QColor(colours[i][0], colours[i][1], colours[i][2]);
}

Chartview::~Chartview() = default;

EqCurveParams Chartview::params() const
{
    return m_params;
}

void Chartview::setParams(EqCurveParams params)
{
    m_params = params;
    // A count of -1 is kept as a state of its own: composePicture() then shows the bare grid. With
    // 0 the combined line is still drawn.
    m_params.bandCount = qBound(-1, params.bandCount, kEqMaxBands);
    for (int b = 0; b < m_params.bandCount; ++b)
        m_params.freq[b] = boundedHz(m_params.freq[b]);
    // A new parameter set (usually another channel) ends any drag of the old one.
    m_grabbed = false;
    clearHits();
    redraw();
}

void Chartview::setUpdatesActive(bool on)
{
    m_updatesActive = on;
    if (!on)
        return;
    // Turning updates on drops the selection, so the redraw below is a full one and takes in
    // whatever the setters stored while updates were off.
    selectedHandle = -1;
    if (m_width != -1)
        redraw();
}

void Chartview::setBypass(bool on)
{
    m_bypass = on;
    requestRedraw();
}

void Chartview::setBandShape(int band, int shape)
{
    if (band < 0 || band > 4)
        return;
    m_params.bandShape[band] = shape;
    requestRedraw();
}

void Chartview::setHpfType(int type)
{
    m_params.hpfType = type;
    // Computed here because only redraw() derives these values from the type; with a handle
    // selected, requestRedraw() takes the other path and would draw the old filter.
    cutSectionQs(type, m_hpfQs);
    requestRedraw();
}

void Chartview::setLpfType(int type)
{
    m_params.lpfType = type;
    cutSectionQs(type, m_lpfQs);
    requestRedraw();
}

void Chartview::setBandFreq(float hz)
{
    const int band = selectedHandle;
    if (!isBand(band))
        return;
    if (band <= m_params.bandCount) {
        // Fractions of a hertz are dropped, so 1234.7 is stored as 1234.
        m_params.freq[band] = std::trunc(boundedHz(hz));
        // The handle moves, so the hits remembered from the last press no longer fit. setBandQ()
        // skips this because Q does not move a handle.
        clearHits();
    }
    redrawSelected();
}

void Chartview::setBandGain(float db)
{
    const int band = selectedHandle;
    if (!isBand(band))
        return;
    m_params.gain[band] = db;
    clearHits();
    redrawSelected();
}

void Chartview::setBandQ(float q)
{
    const int band = selectedHandle;
    if (!isBand(band))
        return;
    m_params.q[band] = q;
    redrawSelected();
}

int Chartview::setCutFreqFromSlider(int side, int position)
{
    // A cut handle must be selected, but side alone decides which frequency changes: 0 the
    // high-pass, 1 the low-pass. The result is the new frequency in whole Hz, or 0 when nothing
    // was changed.
    if (selectedHandle < kHpfHandle || selectedHandle > kLpfHandle || (side != 0 && side != 1))
        return 0;
    float &freq = side == 0 ? m_params.hpfFreq : m_params.lpfFreq;
    freq = boundedHz(float(m_axis.freqFromSlider(position)));
    clearHits();
    redrawSelected();
    return int(freq);
}

int Chartview::cutSliderPos(int side) const
{
    if (side != 0 && side != 1)
        return 0;
    return m_axis.sliderPos(side == 0 ? m_params.hpfFreq : m_params.lpfFreq);
}

int Chartview::getSelectedHandle() const
{
    return selectedHandle;
}

void Chartview::selectHandle(int handle)
{
    // A number that is neither a band nor a cut handle becomes "none". The selection is stored
    // even while updates are off; only the drawing is skipped.
    selectedHandle = isBand(handle) || isCut(handle) ? handle : -1;
    if (!m_updatesActive)
        return;
    if (selectedHandle == -1) {
        redraw();
    } else {
        rebuildBackground();
        redrawSelected();
    }
}

void Chartview::setCutHandlesEnabled(bool on)
{
    m_cutHandlesEnabled = on;
    clearHits();
}

void Chartview::setHpfVisible(bool on)
{
    m_hpfVisible = on;
    clearHits();
}

void Chartview::setLpfVisible(bool on)
{
    m_lpfVisible = on;
    clearHits();
}

// ---- events ----

void Chartview::mousePressEvent(QMouseEvent *event)
{
    m_pressed = true;
    m_pressPoint = event->localPos().toPoint();
    int handle;
    // Repeated presses step through handles that overlap. If bands 0 and 1 and the high-pass
    // handle lie under the pointer, the first press takes the high-pass, the second band 1, the
    // third band 0, and the fourth starts a new hit test. A drag that changes something calls
    // clearHits() and ends the sequence.
    if (!m_remainingHits.isEmpty() && m_unitedHits.contains(QPointF(m_pressPoint)))
        handle = m_remainingHits.takeLast();
    else
        handle = hitTest(m_pressPoint);
    selectedHandle = handle;
    rebuildBackground();
    // Sent before m_grabbed and m_pressQ are set. A directly connected slot may call setParams(),
    // which clears m_grabbed; the drag still starts, and with the Q value the slot left behind.
    emit selectChang(handle);
    if (handle == -1) {
        redraw();
        m_grabbed = false;
        setFocus(Qt::OtherFocusReason);
    } else {
        m_grabbed = true;
        if (isBand(handle))
            m_pressQ = m_params.q[handle];
        redrawSelected();
    }
}

void Chartview::mouseReleaseEvent(QMouseEvent *)
{
    // Releasing any button ends the drag. m_grabbed stays set, but mouseMoveEvent() needs both
    // flags.
    m_pressed = false;
}

void Chartview::mouseMoveEvent(QMouseEvent *event)
{
    const int handle = selectedHandle;
    // m_grabbed is false after a press on empty space or after setParams(), so a drag begun on one
    // parameter set cannot write into the next.
    if (!m_pressed || !m_grabbed || !(isBand(handle) || isCut(handle)) || !m_axis.isValid())
        return;
    const QPoint pos = event->pos();
    const Qt::MouseButtons buttons = event->buttons();
    // Exactly one button must be down: left moves the handle, right changes Q, and a combination
    // does nothing.
    if (buttons == Qt::LeftButton) {
        const bool atLeft = pos.x() <= m_axis.plotLeft;
        const bool atRight = pos.x() >= m_axis.plotLeft + m_axis.plotWidth;
        // At or beyond the plot's sides the limit is taken directly, so rounding in xToFreq()
        // cannot keep the handle from reaching it.
        const float hz = atLeft ? kEqMinHz
                         : atRight ? kEqMaxHz : boundedHz(float(m_axis.xToFreq(pos.x())));
        if (isBand(handle)) {
            m_params.freq[handle] = hz;
            m_params.gain[handle] = qBound(-12.0f, m_axis.yToDb(float(pos.y())), 12.0f);
        } else {
            float &cut = handle == kHpfHandle ? m_params.hpfFreq : m_params.lpfFreq;
            // The cut is already at this end, so no redraw or signal follows while the pointer
            // moves on outside the plot.
            if ((atLeft && cut == kEqMinHz) || (atRight && cut == kEqMaxHz))
                return;
            cut = hz;
        }
    } else if (buttons == Qt::RightButton) {
        const int dx = pos.x() - m_pressPoint.x();
        // Q follows the distance from the press point, not from the last event, so steps do not
        // add up. The first pixel to either side is ignored, so a slightly shaky click leaves Q
        // alone.
        if (isBand(handle) && handle < m_params.bandCount && std::abs(dx) >= 2) {
            const float pressQ = std::isnan(m_pressQ) ? 0.0f : qBound(-1000.0f, m_pressQ, 1000.0f);
            // Ten pixels change Q by 1, in steps of 0.1. From a Q of 1.0, 25 pixels to the right
            // give 3.5, while 20 to the left give -1.0, which is raised to 0.3.
            const float tenths = std::trunc((pressQ + float(dx) / 10.0f) * 10.0f);
            m_params.q[handle] = qBound(0.3f, tenths / 10.0f, 15.0f);
        }
    } else {
        return;
    }
    clearHits();
    redrawSelected();

    GEQ_Param param;
    float hz;
    if (isBand(handle)) {
        param.gain = m_params.gain[handle];
        param.q = m_params.q[handle];
        hz = m_params.freq[handle];
    } else {
        hz = handle == kHpfHandle ? m_params.hpfFreq : m_params.lpfFreq;
    }
    // The handle number sits in the upper 16 bits and the frequency in whole Hz in the lower 16:
    // band 2 at 1000 Hz gives 131072 + 1000 = 132072. For a cut handle, gain and Q are left as
    // GEQ_Param constructs them.
    param.handleFreq = qint32((quint32(handle) << 16) | (quint32(boundedHz(hz)) & 0xFFFFu));
    emit valueChange(param);
}

void Chartview::paintEvent(QPaintEvent *)
{
    // Does nothing when no change is pending, so a plain repaint reuses the last picture.
    composePicture();
    QPainter painter(this);
    painter.drawPixmap(0, 0, m_curve);
}

void Chartview::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_width = event->size().width();
    m_height = event->size().height();
    // The order matters from here on: the x tables and the grid are computed from the axis, and
    // redraw() refuses to schedule anything until the grid exists.
    m_axis = EqAxis::forSize(m_width, m_height);
    // The plot's top is +12 dB, so 33 dB further down puts the text's baseline at the -21 dB
    // level.
    m_infoY = m_axis.plotTop + 33.0f * m_axis.pxPerDb;
    for (int i = 0; i < kBandCurvePoints; ++i)
        m_bandCurveX[i] = m_axis.freqToX(bandCurveFreqs()[i]);
    for (int i = 0; i < kCombinedCurvePoints; ++i)
        m_combinedX[i] = m_axis.freqToX(combinedCurveFreqs()[i]);
    clearHits();
    drawGrid();
    emit RangeChange();
    redraw();
    // Rebuilds the background at the new size and replaces the full picture just requested by the
    // selected one.
    if (selectedHandle != -1)
        selectHandle(selectedHandle);
    emit sizeChange();
}

// ---- pictures ----

bool Chartview::hasPicture() const
{
    return m_width > 0 && m_height > 0 && !m_grid.isNull();
}

namespace {

// Whether two parameter sets give the same band areas; `except` is left out.
bool sameBands(const EqCurveParams &a, const EqCurveParams &b, int except = -1)
{
    if (a.bandCount != b.bandCount)
        return false;
    // Compares the bits, not the values. A NaN therefore equals itself and does not force a new
    // picture each time, whereas 0 and -0 count as different, which costs no more than an extra
    // redraw.
    auto same = [](float x, float y) { return std::memcmp(&x, &y, sizeof x) == 0; };
    for (int band = 0; band < a.bandCount; ++band) {
        if (band != except
            && (bandKind(a, band) != bandKind(b, band) || !same(a.freq[band], b.freq[band])
                || !same(a.gain[band], b.gain[band]) || !same(a.q[band], b.q[band])))
            return false;
    }
    return true;
}

} // namespace

void Chartview::requestRedraw()
{
    if (selectedHandle == -1)
        redraw();
    else
        redrawSelected();
}

void Chartview::redraw()
{
    if (!m_updatesActive)
        return;
    // Done before the picture check, so the filter values are right even when there is nothing to
    // draw on yet.
    cutSectionQs(m_params.hpfType, m_hpfQs);
    cutSectionQs(m_params.lpfType, m_lpfQs);
    if (!hasPicture())
        return;
    schedulePicture(PendingPicture::Full);
}

void Chartview::redrawSelected()
{
    if (!m_updatesActive || !hasPicture())
        return;
    schedulePicture(PendingPicture::Selected);
}

void Chartview::schedulePicture(PendingPicture kind)
{
    // The picture is composed once, when the widget paints next: many
    // changes within one event (a channel load, a drag step) draw it once.
    // The last request describes the current state, so it wins.
    m_pending = kind;
    update();
}

void Chartview::composePicture()
{
    const PendingPicture kind = m_pending;
    // Cleared before the checks: a request made without a usable grid is dropped, and
    // resizeEvent() makes a new one.
    m_pending = PendingPicture::None;
    if (kind == PendingPicture::None || !hasPicture())
        return;
    if (m_params.bandCount == -1 || !m_axis.isValid()) {
        m_curve = m_grid;
        return;
    }
    if (kind == PendingPicture::Full)
        composeFull();
    else
        composeSelected();
}

void Chartview::composeFull()
{
    // The copy shares its pixels with the cached pixmap until the painter opens on it and detaches
    // it, so the cache keeps only grid and areas.
    m_curve = allAreasPicture();
    QPainter painter(&m_curve);
    painter.setRenderHint(QPainter::Antialiasing);
    drawCombinedLine(painter);
    for (int b = 0; b < m_params.bandCount; ++b)
        drawBandHandle(painter, b, false);
    drawCutHandle(painter, 0, false);
    drawCutHandle(painter, 1, false);
    if (m_bypass)
        drawBypassText(painter);
}

void Chartview::composeSelected()
{
    // The background holds every band but the selected one; rebuild it if
    // the selection or another band changed since it was drawn.
    if (m_background.size() != m_grid.size() || m_backgroundSelection != selectedHandle
        || !sameBands(m_backgroundParams, m_params, selectedHandle))
        rebuildBackground();
    // From here the order sets what covers what: the selected area, the combined line, the other
    // handles, and then the selected handle, so that no neighbour hides it.
    m_curve = m_background;
    QPainter painter(&m_curve);
    painter.setRenderHint(QPainter::Antialiasing);
    const int handle = selectedHandle;
    if (isBand(handle)) {
        // A slot beyond the band count has no curve of its own: the last
        // computed curve is drawn again, its handle comes from the stored values.
        if (handle < m_params.bandCount)
            drawBandArea(painter, computeBandCurve(handle));
        else if (!m_lastBandCurve.isEmpty())
            drawBandArea(painter, m_lastBandCurve);
    }
    drawCombinedLine(painter);
    for (int b = 0; b < m_params.bandCount; ++b) {
        if (b != handle)
            drawBandHandle(painter, b, false);
    }
    if (handle == kHpfHandle) {
        drawCutHandle(painter, 1, false);
        drawCutHandle(painter, 0, true);
    } else if (handle == kLpfHandle) {
        drawCutHandle(painter, 0, false);
        drawCutHandle(painter, 1, true);
    } else {
        drawCutHandle(painter, 0, false);
        drawCutHandle(painter, 1, false);
    }
    if (isBand(handle))
        drawBandHandle(painter, handle, true);
    drawHandleInfo(painter);
    if (m_bypass)
        drawBypassText(painter);
}

void Chartview::rebuildBackground()
{
    if (!hasPicture())
        return;
    m_background = m_grid;
    // Recorded before the early return below, so that composeSelected() also accepts a background
    // without bands as current.
    m_backgroundParams = m_params;
    m_backgroundSelection = selectedHandle;
    if (m_params.bandCount <= 0 || !m_axis.isValid())
        return;
    QPainter painter(&m_background);
    painter.setRenderHint(QPainter::Antialiasing);
    for (int b = 0; b < m_params.bandCount; ++b) {
        if (b != selectedHandle)
            drawBandArea(painter, computeBandCurve(b));
    }
}

const QPixmap &Chartview::allAreasPicture()
{
    // Only band values decide whether the cache holds. Cut filters shape the combined line but no
    // area, so changing them reuses this picture; drawGrid() drops it when the size changes.
    if (m_allAreasValid && sameBands(m_allAreasParams, m_params))
        return m_allAreas;
    m_allAreas = m_grid;
    QPainter painter(&m_allAreas);
    painter.setRenderHint(QPainter::Antialiasing);
    for (int b = 0; b < m_params.bandCount; ++b)
        drawBandArea(painter, computeBandCurve(b));
    m_allAreasParams = m_params;
    m_allAreasValid = true;
    return m_allAreas;
}

void Chartview::drawGrid()
{
    // These two pictures depend on the size and would no longer fit the new grid.
    m_allAreasValid = false;
    m_bypassText = QPixmap();
    // At least one pixel each way, because a pixmap with an empty side is null.
    m_grid = QPixmap(qMax(m_width, 1), qMax(m_height, 1));
    m_grid.fill(kGridBackground);
    m_plotBottom = 0;
    if (!m_axis.isValid())
        return;
    const EqAxis &a = m_axis;
    QPainter painter(&m_grid);
    painter.setFont(QFont(fontFamily(), 8, QFont::Normal));
    const QPen whitePen(Qt::white, 0.8);
    const QPen gridPen(kGridLine, 0.8);

    // Every 3 dB from +12 down to -24, labelled every 6 dB.
    const int left = int(a.plotLeft);
    const int right = int(a.plotLeft + a.plotWidth);
    float y = a.plotTop;
    for (int i = 0; i < 13; ++i) {
        if (i > 0)
            y += 3.0f * a.pxPerDb;
        painter.setPen(i == 0 || i == 4 || i == 12 ? whitePen : gridPen);
        painter.drawLine(left, int(y), right, int(y));
        if (i % 2 == 0) {
            painter.setPen(Qt::white);
            painter.drawText(QRectF(a.plotLeft - 20.0f, y - 8.0f, 20, 16),
                             Qt::AlignHCenter | Qt::AlignTop, QString::fromLatin1(kDbLabels[i / 2]));
        }
    }
    // Taken from the last line drawn, so the curves are clipped at the very pixel row of the
    // bottom border.
    m_plotBottom = int(y);
    const int labelY = m_plotBottom + 18;
    painter.setPen(Qt::white);
    painter.drawText(QPoint(int(a.plotLeft - 5.0f), labelY), QStringLiteral("20"));
    painter.setPen(whitePen);
    painter.drawLine(left, int(a.plotTop), left, m_plotBottom);

    for (const GridLine &line : kGridLines) {
        // The axis is logarithmic: the offset is ln(hz / 20) times the pixels per unit. At 80
        // pixels per unit, 1000 Hz lies 3.912 * 80 = 312.96, cut to 312 pixels, from the left
        // edge.
        const int offset = int((std::log(double(line.hz)) - std::log(20.0)) * a.pxPerLn);
        const bool border = line.hz == 20000;
        // The border uses the same right edge at which the curves end, instead of an offset that
        // truncation may have shifted.
        const int x = border ? a.rightEdge : int(a.plotLeft + offset);
        painter.setPen(border ? whitePen : gridPen);
        painter.drawLine(x, int(a.plotTop), x, m_plotBottom);
        if (line.label) {
            painter.setPen(Qt::white);
            painter.drawText(QPoint(int(a.plotLeft + offset - 8), labelY),
                             QString::fromLatin1(line.label));
        }
    }
}

// ---- curves and handles ----

const QPolygonF &Chartview::computeBandCurve(int band)
{
    BandResponse &response = m_bandResponses[band];
    response.update(bandKind(m_params, band), m_params.freq[band], m_params.gain[band],
                    m_params.q[band]);
    // One buffer serves all bands: the returned reference shows this band only until the next
    // call. composeSelected() also draws what was left here for a slot beyond the band count.
    m_lastBandCurve.resize(kBandCurvePoints);
    const auto &db = response.curveDb();
    for (int i = 0; i < kBandCurvePoints; ++i)
        m_lastBandCurve[i] = QPointF(m_bandCurveX[i], m_axis.dbToY(db[i]));
    return m_lastBandCurve;
}

void Chartview::drawBandArea(QPainter &painter, const QPolygonF &curve) const
{
    if (curve.isEmpty())
        return;
    const double zeroY = m_axis.zeroDbY;
    const double top = m_axis.plotTop;
    const double bottom = m_plotBottom;
    QPainterPath path;
    QPointF last = curve.first();
    if (last.y() == zeroY) {
        path.moveTo(last);
    } else {
        // The outline starts and ends on the 0 dB line, so the edge that closes the fill runs
        // along it. Boosts are thus filled downwards to the line and cuts upwards to it.
        path.moveTo(m_axis.plotLeft, zeroY);
        path.lineTo(last);
    }
    for (int i = 1; i < curve.size(); ++i) {
        const QPointF &p = curve[i];
        // Points that do not advance to the right are skipped, which keeps the outline from
        // doubling back on itself.
        if (p.x() <= last.x())
            continue;
        last = QPointF(p.x(), qBound(top, p.y(), bottom));
        path.lineTo(last);
    }
    if (last.y() != zeroY)
        path.lineTo(m_axis.rightEdge, zeroY);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QBrush(kAreaColour, Qt::Dense3Pattern));
    painter.drawPath(path);
}

void Chartview::drawCombinedLine(QPainter &painter)
{
    m_cutResponse.update(m_params.hpfFreq, m_hpfQs, m_params.lpfFreq, m_lpfQs);
    // A copy, since the bands are added into it. Filters in series multiply their gains, so their
    // dB values add up: +6 and -2 at one frequency give +4.
    std::array<float, kCombinedCurvePoints> db = m_cutResponse.combinedDb();
    for (int b = 0; b < m_params.bandCount; ++b) {
        BandResponse &response = m_bandResponses[b];
        response.update(bandKind(m_params, b), m_params.freq[b], m_params.gain[b], m_params.q[b]);
        const auto &band = response.combinedDb();
        for (int i = 0; i < kCombinedCurvePoints; ++i)
            db[i] += band[i];
    }

    painter.setPen(QPen(kCombinedColour, 2, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    painter.setBrush(Qt::NoBrush);
    // The line is clipped to the plot: outside it, it ends at the edge where
    // it left and restarts at the edge where it came back.
    const double top = m_axis.plotTop;
    const double bottom = m_plotBottom;
    const double right = m_axis.rightEdge;
    QPolygonF line;
    line.reserve(kCombinedCurvePoints + 2);
    bool started = false;
    bool pending = false;
    double pendingX = 0;
    bool below = true;
    for (int i = 0; i < kCombinedCurvePoints; ++i) {
        const QPointF p(m_combinedX[i], m_axis.dbToY(db[i]));
        if (!started) {
            if (p.y() > bottom || p.y() < top) {
                // Each further point outside overwrites these, so the line later starts at the x
                // of the last point before it came in, on the edge it came from.
                pending = true;
                pendingX = p.x();
                below = p.y() > bottom;
            } else {
                started = true;
                if (pending)
                    line << QPointF(pendingX, below ? bottom : top);
                pending = false;
                line << p;
            }
            continue;
        }
        // Once the line has started, a point exactly on an edge counts as outside, unlike in the
        // search for the first point above.
        if (p.y() > top && p.y() < bottom) {
            if (line.isEmpty() && pending)
                line << QPointF(pendingX, below ? bottom : top);
            else
                line << p;
            if (p.x() >= right)
                break;
        } else {
            pending = true;
            pendingX = p.x();
            below = p.y() >= bottom;
            // Closes the current piece at the edge and draws it. While the curve stays outside,
            // the line is empty and only the place of return is updated.
            if (!line.isEmpty()) {
                line << QPointF(p.x(), below ? bottom : top);
                painter.drawPolyline(simplified(line));
                line.clear();
            }
        }
    }
    if (!line.isEmpty())
        painter.drawPolyline(simplified(line));
}

QPointF Chartview::bandCentre(int band) const
{
    // The frequency is cut to whole Hz first, as in the text of drawHandleInfo(). The hit
    // rectangle uses this same centre.
    return QPointF(m_axis.freqToXExact(int(boundedHz(m_params.freq[band]))),
                   m_axis.dbToY(m_params.gain[band]));
}

QPointF Chartview::cutCentre(int side) const
{
    // A stored cut frequency outside the axis is shown at its end.
    return QPointF(m_axis.freqToX(boundedHz(side == 0 ? m_params.hpfFreq : m_params.lpfFreq)),
                   m_axis.zeroDbY);
}

QRectF Chartview::bandHitRect(int band) const
{
    const QPointF c = bandCentre(band);
    // The centre is truncated to whole pixels: (100.7, 50.2) gives x from 90 to 110 and y from 40
    // to 60. The handle's radius is 8, so the area reaches slightly past it.
    return QRectF(int(c.x()) - 10, int(c.y()) - 10, 20, 20);
}

QRectF Chartview::cutHitRect(int side) const
{
    const QPointF c = cutCentre(side);
    return QRectF(c.x() - 10, c.y() - 10, 20, 20);
}

bool Chartview::cutHandleShown(int side) const
{
    // The high-pass handle needs a band count of at least 0, the low-pass one at least 1. With a
    // count of 0 only the high-pass handle can appear.
    return (side == 0 ? m_hpfVisible : m_lpfVisible) && m_params.bandCount >= side;
}

void Chartview::drawBandHandle(QPainter &painter, int band, bool selected) const
{
    const QPointF c = bandCentre(band);
    if (selected) {
        painter.setPen(QPen(kRingColour, 2));
        painter.setBrush(Qt::black);
        painter.drawEllipse(c, 11, 11);
    }
    painter.setPen(QPen(Qt::white, 1));
    // There are 15 colours, so band 15 starts again with the first. The number drawn counts from
    // 1.
    painter.setBrush(m_bandColours[band % 15]);
    painter.drawEllipse(c, 8, 8);
    painter.setFont(QFont(fontFamily(), 8, QFont::Normal));
    painter.drawText(QRectF(c.x() - 8, c.y() - 8, 16, 16), Qt::AlignHCenter | Qt::AlignTop,
                     QString::number(band + 1));
}

void Chartview::drawCutHandle(QPainter &painter, int side, bool selected) const
{
    if (!cutHandleShown(side))
        return;
    const QPointF c = cutCentre(side);
    if (selected) {
        painter.setPen(QPen(kRingColour, 2));
        painter.setBrush(Qt::black);
        painter.drawEllipse(c, 11, 11);
    }
    QRadialGradient gradient(c, 8);
    gradient.setColorAt(0, Qt::white);
    gradient.setColorAt(0.895735, side == 0 ? QColor(255, 0, 0) : QColor(0, 255, 0));
    // The last tenth of the radius fades to transparent, which softens the rim under the white
    // outline.
    gradient.setColorAt(1, QColor(0, 0, 0, 0));
    painter.setPen(QPen(Qt::white, 1));
    painter.setBrush(gradient);
    painter.drawEllipse(c, 8, 8);
}

void Chartview::drawHandleInfo(QPainter &painter) const
{
    const int handle = selectedHandle;
    if (!isBand(handle) && !isCut(handle))
        return;
    QFont font(fontFamily());
    font.setWeight(QFont::Normal);
    // The text is 3 dB of the scale high and so grows with the widget; the minimum of 1 is there
    // because a pixel size must be positive.
    font.setPixelSize(qMax(1, int(3.0f * m_axis.pxPerDb)));
    painter.setFont(font);
    painter.setPen(Qt::white);
    if (isBand(handle)) {
        // The gain shown has been limited and converted to a level and back, so it can differ from
        // the stored value.
        const float gain = levelToDb(dbToLevel(boundedGain(m_params.gain[handle])));
        painter.drawText(QPointF(m_axis.freqToX(25), m_infoY),
                         QStringLiteral("F:") + QString::number(int(boundedHz(m_params.freq[handle]))));
        painter.drawText(QPointF(m_axis.freqToX(60), m_infoY),
                         QStringLiteral("G:") + QString::number(gain, 'f', 1));
        painter.drawText(QPointF(m_axis.freqToX(120), m_infoY),
                         QStringLiteral("Q:") + QString::number(m_params.q[handle], 'f', 1));
    } else {
        const float hz = handle == kHpfHandle ? m_params.hpfFreq : m_params.lpfFreq;
        painter.drawText(QPointF(m_axis.freqToX(25), m_infoY),
                         QStringLiteral("F:") + QString::number(int(boundedHz(hz))));
    }
}

void Chartview::drawBypassText(QPainter &painter)
{
    if (m_bypassText.isNull()) {
        // Rendered once per size over the plot, then cropped to the letters.
        const QSize plot(int(m_axis.plotWidth), int(m_axis.plotHeight));
        QImage image(plot, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter text(&image);
        QFont font(fontFamily());
        font.setPixelSize(qMax(1, int(12.0f * m_axis.pxPerDb)));
        font.setBold(true);
        text.setFont(font);
        text.setPen(Qt::white);
        text.drawText(QRectF(QPointF(0, 0), QSizeF(plot)), Qt::AlignCenter, QStringLiteral("EQ BYPASS"));
        // The painter must be finished before the pixels are read.
        text.end();
        QRect used;
        for (int y = 0; y < image.height(); ++y) {
            const QRgb *row = reinterpret_cast<const QRgb *>(image.constScanLine(y));
            for (int x = 0; x < image.width(); ++x) {
                // Every pixel that is not fully transparent widens the box, so the soft edges of
                // the letters are kept too.
                if (qAlpha(row[x]))
                    used |= QRect(x, y, 1, 1);
            }
        }
        // Nothing was drawn, so the pixmap stays null and the next call tries again.
        if (used.isEmpty())
            return;
        m_bypassText = QPixmap::fromImage(image.copy(used));
        // The letters were found in plot coordinates; this shifts them to widget coordinates.
        m_bypassTextPos = used.topLeft() + QPoint(int(m_axis.plotLeft), int(m_axis.plotTop));
    }
    painter.drawPixmap(m_bypassTextPos, m_bypassText);
}

// ---- hit test ----

void Chartview::clearHits()
{
    // Both must go together: mousePressEvent() uses the list only for a point inside the
    // rectangle. After this the next press runs a new hit test.
    m_remainingHits.clear();
    m_unitedHits = QRectF();
}

int Chartview::hitTest(const QPoint &point)
{
    clearHits();
    if (!hasPicture() || !m_axis.isValid())
        return -1;
    const QPointF p(point);
    auto consider = [&](int handle, const QRectF &rect) {
        if (!rect.contains(p))
            return;
        // With a first rectangle of x 90 to 110, y 40 to 60 and a second of x 95 to 115, y 35 to
        // 55, only the top moves, to 35. A press at x 112 then falls outside and is tested anew.
        m_remainingHits.append(handle);
        // Merging moves at most one edge of the united rectangle.
        if (m_unitedHits.width() <= 0 || m_unitedHits.height() <= 0)
            m_unitedHits = rect;
        else if (rect.left() < m_unitedHits.left())
            m_unitedHits.setLeft(rect.left());
        else if (rect.top() < m_unitedHits.top())
            m_unitedHits.setTop(rect.top());
        else if (rect.right() > m_unitedHits.right())
            m_unitedHits.setRight(rect.right());
        else if (rect.bottom() > m_unitedHits.bottom())
            m_unitedHits.setBottom(rect.bottom());
    };
    for (int b = 0; b < m_params.bandCount; ++b)
        consider(b, bandHitRect(b));
    // This switch affects clicks only; the cut handles are still drawn.
    if (m_cutHandlesEnabled) {
        if (cutHandleShown(0))
            consider(kHpfHandle, cutHitRect(0));
        if (cutHandleShown(1))
            consider(kLpfHandle, cutHitRect(1));
    }
    // Handles were added in the order composeFull() draws them, so the last one is the topmost
    // there. The rest stay in the list for the next presses.
    return m_remainingHits.isEmpty() ? -1 : m_remainingHits.takeLast();
}
