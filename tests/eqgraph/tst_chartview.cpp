/*
 * Drives the EQ chart widget with synthetic mouse events and direct setter calls, then checks its
 * signals, its stored parameters and its drawn pixels. A fresh shown view of fixed size is loaded
 * with four known bands before a test runs, and a matching axis object turns frequencies and gains
 * into the pixels to press or inspect. Presses are judged by the selection signal, drags by the
 * value signal, whose packed argument is unpacked by two small helpers. The selected handle also
 * lives in a global that outlives a view, so it is reset between tests, and loading parameters
 * ends by clearing it.
 */
#include <QApplication>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QtTest>

#include <cmath>
#include <memory>

#include "chartview.h"

namespace {

// The pixel positions in the tests hold for this size: the plot starts at column 25 and a decade
// takes 320 pixels, so 2000 Hz lies at 25 + 640 = 665.
constexpr int kWidth = 1000;
constexpr int kHeight = 300;

// Four bands well apart, both cut handles off the bands' rows.
EqCurveParams fourBands()
{
    // Slots from 4 up keep the defaults of EqCurveParams. Several tests rely on that to see what
    // happens beyond the band count.
    EqCurveParams p;
    const float freqs[4] = {100, 1000, 5000, 12000};
    const float gains[4] = {6, -6, 3, -3};
    for (int b = 0; b < 4; ++b) {
        p.freq[b] = freqs[b];
        p.gain[b] = gains[b];
        p.q[b] = 1.0f;
    }
    p.hpfFreq = 40;
    p.lpfFreq = 16000;
    p.bandCount = 4;
    return p;
}

// The handle sits in the upper 16 bits and the frequency in the lower 16: band 1 at 2000 Hz is
// 65536 + 2000 = 67536. The unsigned cast makes the shift fill with zeros.
int handleOf(const GEQ_Param &p)
{
    return quint32(p.handleFreq) >> 16;
}

// 16 bits are enough because the frequency of a handle tops out at 20000 Hz.
int freqOf(const GEQ_Param &p)
{
    return p.handleFreq & 0xFFFF;
}

} // namespace

// QtTest runs init() and cleanup() around each test function and each data row, so no test sees
// the view of another.
class TestChartview : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<Chartview> view;
    // Matches the view only while it has the initial size. A test that resizes the view must build
    // its own axis before it computes positions.
    const EqAxis axis = EqAxis::forSize(kWidth, kHeight);

    // Parameters are set while updates are paused. Resuming them at the end clears the selection,
    // so a test that needs a selected handle has to select it after this call.
    void load(const EqCurveParams &p)
    {
        // The channel pages' loading sequence.
        view->setCutHandlesEnabled(true);
        view->setLpfVisible(true);
        view->setHpfVisible(true);
        view->setUpdatesActive(false);
        view->setParams(p);
        view->setBypass(false);
        view->setHpfType(p.hpfType);
        view->setLpfType(p.lpfType);
        view->setUpdatesActive(true);
    }

    // Reads the parameters back from the view, so the point follows any clamping done by
    // setParams. Both coordinates are truncated: 1000 Hz has offset 543.7 and gives column 568.
    QPoint bandPoint(int band) const
    {
        const EqCurveParams p = view->params();
        return QPoint(int(axis.freqToXExact(int(p.freq[band]))), int(axis.dbToY(p.gain[band])));
    }

    // Side 0 is the high-pass handle, any other value the low-pass one. Both sit on the 0 dB line
    // whatever the bands do: 40 Hz gives column 121, 16000 Hz column 954.
    QPoint cutPoint(int side) const
    {
        const EqCurveParams p = view->params();
        return QPoint(int(std::lround(axis.freqToX(side == 0 ? p.hpfFreq : p.lpfFreq))),
                      int(std::lround(axis.zeroDbY)));
    }

    // sendEvent delivers synchronously, so spies and the selection can be read right after the
    // call.
    void press(QPoint pos, Qt::MouseButton button = Qt::LeftButton)
    {
        QMouseEvent e(QEvent::MouseButtonPress, pos, button, button, Qt::NoModifier);
        QApplication::sendEvent(view.get(), &e);
    }

    // A move has no causing button, hence NoButton. The held buttons go in the mask, and that mask
    // is what tells a left drag from a right drag.
    void move(QPoint pos, Qt::MouseButtons buttons = Qt::LeftButton)
    {
        QMouseEvent e(QEvent::MouseMove, pos, Qt::NoButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(view.get(), &e);
    }

    // The button mask is empty because it describes the state after the release.
    void release(QPoint pos, Qt::MouseButton button = Qt::LeftButton)
    {
        QMouseEvent e(QEvent::MouseButtonRelease, pos, button, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(view.get(), &e);
    }

    void click(QPoint pos)
    {
        press(pos);
        release(pos);
    }

private slots:
    void init()
    {
        // The global keeps its value when a view is destroyed, so a selection left by an earlier
        // test would leak into this one.
        selectedHandle = -1;
        view.reset(new Chartview(nullptr));
        view->resize(kWidth, kHeight);
        view->show();
        QVERIFY(QTest::qWaitForWindowExposed(view.get()));
        // A window system may refuse the requested size. Every position from axis would then be
        // off, so stop here instead of failing later in a puzzling way.
        QCOMPARE(view->width(), kWidth);
        load(fourBands());
    }

    void cleanup()
    {
        view.reset();
    }

    void pressSelectsHandle_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<int>("expected");
        QTest::newRow("band 0") << "band0" << 0;
        QTest::newRow("band 2") << "band2" << 2;
        QTest::newRow("high-pass") << "hpf" << kHpfHandle;
        QTest::newRow("low-pass") << "lpf" << kLpfHandle;
        QTest::newRow("empty spot") << "none" << -1;
    }

    void pressSelectsHandle()
    {
        QFETCH(QString, target);
        QFETCH(int, expected);
        // Default for the "none" row: a spot well away from the four bands and from the cut
        // handles on the 0 dB line.
        QPoint pos(500, 250);
        if (target == "band0")
            pos = bandPoint(0) + QPoint(5, -5);
        else if (target == "band2")
            pos = bandPoint(2);
        else if (target == "hpf")
            pos = cutPoint(0);
        else if (target == "lpf")
            pos = cutPoint(1) + QPoint(-9, 9);
        // The offsets used above, 5 pixels for a band and 9 for a cut handle, show that a press
        // need not hit the centre.
        QSignalSpy select(view.get(), &Chartview::selectChang);
        QSignalSpy values(view.get(), &Chartview::valueChange);
        press(pos);
        // The signal is sent for an empty press too, carrying -1, so listeners learn that the
        // selection is gone.
        QCOMPARE(select.count(), 1);
        QCOMPARE(select.at(0).at(0).toInt(), expected);
        QCOMPARE(view->getSelectedHandle(), expected);
        QCOMPARE(selectedHandle, expected);
        // Selecting alone must not report a value. Only a drag does.
        QCOMPARE(values.count(), 0);
        if (expected == -1) {
            QVERIFY(view->hasFocus());
            move(pos + QPoint(40, 40));   // moves after an empty press do nothing
            QCOMPARE(values.count(), 0);
        }
    }

    void leftDragBand()
    {
        QSignalSpy values(view.get(), &Chartview::valueChange);
        press(bandPoint(1));
        // 2000 Hz falls almost exactly on a pixel column. One pixel is worth about 14 Hz here, so
        // the 3 Hz tolerance below would be too tight for a target between columns.
        const int x = int(std::lround(axis.freqToX(2000)));
        const int y = int(std::lround(axis.dbToY(6)));
        move(QPoint(x, y));
        QCOMPARE(values.count(), 1);
        const GEQ_Param p = values.at(0).at(0).value<GEQ_Param>();
        QCOMPARE(handleOf(p), 1);
        QVERIFY2(std::abs(freqOf(p) - 2000) <= 3, qPrintable(QString::number(freqOf(p))));
        QVERIFY(std::abs(p.gain - 6.0f) < 0.1f);
        QCOMPARE(p.q, 1.0f);
        QCOMPARE(view->params().freq[1], float(freqOf(p)));
        QCOMPARE(view->params().gain[1], p.gain);
        QCOMPARE(view->params().freq[0], 100.0f);   // other bands untouched

        // Past the plot edges: the frequency and gain limits.
        move(QPoint(3, 0));
        // Column 3 lies left of the plot, which starts at 25, so the frequency stops at 20 Hz, and
        // row 0 stops at the +12 dB limit.
        GEQ_Param last = values.last().at(0).value<GEQ_Param>();
        QCOMPARE(freqOf(last), 20);
        QCOMPARE(last.gain, 12.0f);
        move(QPoint(kWidth - 2, kHeight - 1));
        last = values.last().at(0).value<GEQ_Param>();
        QCOMPARE(freqOf(last), 20000);
        // Dragging stops at -12 dB although the grid goes down to -24 dB.
        QCOMPARE(last.gain, -12.0f);

        // After the release moves are inert.
        release(QPoint(kWidth - 2, kHeight - 1));
        const int count = values.count();
        move(QPoint(400, 100));
        QCOMPARE(values.count(), count);
    }

    void rightDragQ_data()
    {
        // Q changes by a tenth per pixel from the value at the press, here 1.0: +5 gives 1.5,
        // while -20 would give -1 and stops at 0.3, and +300 would give 31 and stops at 15. A
        // single pixel either way is ignored.
        QTest::addColumn<int>("dx");
        QTest::addColumn<float>("q");
        QTest::newRow("1 pixel keeps Q") << 1 << 1.0f;
        QTest::newRow("-1 pixel keeps Q") << -1 << 1.0f;
        QTest::newRow("+5 pixels") << 5 << 1.5f;
        QTest::newRow("+2 pixels") << 2 << 1.2f;
        QTest::newRow("-20 pixels, lower limit") << -20 << 0.3f;
        QTest::newRow("+300 pixels, upper limit") << 300 << 15.0f;
    }

    void rightDragQ()
    {
        QFETCH(int, dx);
        QFETCH(float, q);
        QSignalSpy values(view.get(), &Chartview::valueChange);
        const QPoint start = bandPoint(2);
        press(start, Qt::RightButton);
        // The 7 pixels of vertical movement must have no effect, which the gain check below
        // confirms.
        move(start + QPoint(dx, 7), Qt::RightButton);
        // A value is reported even in the rows where Q does not change.
        QCOMPARE(values.count(), 1);
        const GEQ_Param p = values.at(0).at(0).value<GEQ_Param>();
        QCOMPARE(handleOf(p), 2);
        QVERIFY2(std::abs(p.q - q) < 1e-5f, qPrintable(QString::number(p.q)));
        QCOMPARE(freqOf(p), 5000);   // frequency and gain stay
        QCOMPARE(p.gain, 3.0f);
        QCOMPARE(view->params().q[2], p.q);
    }

    void cutHandleDrags()
    {
        QSignalSpy values(view.get(), &Chartview::valueChange);
        press(cutPoint(0));
        QCOMPARE(view->getSelectedHandle(), kHpfHandle);
        // Row 40 is far from the 0 dB line. Only the horizontal position counts for a cut handle.
        move(QPoint(int(std::lround(axis.freqToX(200))), 40));
        QCOMPARE(values.count(), 1);
        GEQ_Param p = values.last().at(0).value<GEQ_Param>();
        QCOMPARE(handleOf(p), kHpfHandle);
        QVERIFY(std::abs(freqOf(p) - 200) <= 1);
        QCOMPARE(view->params().hpfFreq, float(freqOf(p)));

        // To the left edge, then further left while already at 20 Hz: dropped.
        move(QPoint(10, 40));
        // Column 10 is left of the plot, so the frequency is held at 20 Hz and this step is still
        // reported because it changed from 200 Hz.
        QCOMPARE(values.count(), 2);
        QCOMPARE(freqOf(values.last().at(0).value<GEQ_Param>()), 20);
        move(QPoint(2, 40));
        QCOMPARE(values.count(), 2);

        // A right drag reports the unchanged frequency.
        release(QPoint(2, 40));
        press(cutPoint(1), Qt::RightButton);
        QCOMPARE(view->getSelectedHandle(), kLpfHandle);
        move(cutPoint(1) + QPoint(30, 0), Qt::RightButton);
        // Unlike the dropped move at the limit, a right drag is reported although nothing changed:
        // two reports from the left drag plus this one.
        QCOMPARE(values.count(), 3);
        p = values.last().at(0).value<GEQ_Param>();
        QCOMPARE(handleOf(p), kLpfHandle);
        QCOMPARE(freqOf(p), 16000);
        QCOMPARE(view->params().lpfFreq, 16000.0f);

        // The low-pass handle at the right edge: further right is dropped.
        release(cutPoint(1));
        press(cutPoint(1));
        move(QPoint(kWidth - 5, 60));
        QCOMPARE(freqOf(values.last().at(0).value<GEQ_Param>()), 20000);
        const int count = values.count();
        move(QPoint(kWidth - 1, 60));
        QCOMPARE(values.count(), count);
    }

    void bothButtonsDoNothing()
    {
        QSignalSpy values(view.get(), &Chartview::valueChange);
        // The press starts a valid drag on band 1, so the moves below are ignored because of their
        // button mask and not for want of a handle.
        press(bandPoint(1));
        move(QPoint(300, 60), Qt::LeftButton | Qt::RightButton);
        move(QPoint(300, 60), Qt::MiddleButton);
        QCOMPARE(values.count(), 0);
        QCOMPARE(view->params().freq[1], 1000.0f);
    }

    void overlappingHandlesCycle()
    {
        EqCurveParams p = fourBands();
        p.freq[2] = 1000;
        p.gain[2] = -5;   // a few pixels from band 1
        load(p);
        // One pixel off band 1 and still within reach of band 2, so both handles are hit by the
        // same press.
        const QPoint at = bandPoint(1) + QPoint(1, 1);
        QSignalSpy select(view.get(), &Chartview::selectChang);
        click(at);
        click(at);
        click(at);
        QCOMPARE(select.count(), 3);
        // The higher band comes first, and repeated clicks on the same spot then walk through the
        // remaining hits and start again: 2, 1, 2.
        QCOMPARE(select.at(0).at(0).toInt(), 2);
        QCOMPARE(select.at(1).at(0).toInt(), 1);
        QCOMPARE(select.at(2).at(0).toInt(), 2);
    }

    void cutHandlesNeedEnabling()
    {
        view->setCutHandlesEnabled(false);
        press(cutPoint(0));
        QCOMPARE(view->getSelectedHandle(), -1);
    }

    void hiddenCutHandleIsNotHit()
    {
        view->setHpfVisible(false);
        // Ends the change as load() does, with a resume of the updates.
        view->setUpdatesActive(true);
        press(cutPoint(0));
        QCOMPARE(view->getSelectedHandle(), -1);
    }

    void newParamsForgetOldHits()
    {
        // Two overlapping bands leave one remaining hit after the first press.
        EqCurveParams p = fourBands();
        p.freq[2] = 1000;
        p.gain[2] = -5;
        load(p);
        // Computed before the second load, so the later click lands on the old spot at 1000 Hz and
        // not on the moved bands.
        const QPoint at = bandPoint(1) + QPoint(1, 1);
        click(at);
        QCOMPARE(view->getSelectedHandle(), 2);
        // Another channel is loaded where nothing sits at that point.
        EqCurveParams other = fourBands();
        other.freq[1] = 300;
        other.freq[2] = 300;
        load(other);
        click(at);
        // A leftover hit list would select band 1 here, the one still waiting after the first
        // click.
        QCOMPARE(view->getSelectedHandle(), -1);
    }

    void newParamsEndDrag()
    {
        QSignalSpy values(view.get(), &Chartview::valueChange);
        press(bandPoint(1));
        view->setParams(fourBands());   // e.g. a state dump arrives mid-drag
        move(QPoint(300, 60));
        // The parameters were set to the same values, so it is the setParams call itself that ends
        // the drag, not a changed band.
        QCOMPARE(values.count(), 0);
        QCOMPARE(view->params().freq[1], 1000.0f);
    }

    void unsafeParams()
    {
        EqCurveParams p = fourBands();
        p.q[0] = 0;
        p.freq[1] = 0;        // clamped to 20 Hz by setParams
        p.freq[4] = 0;        // beyond the band count: stored as is
        p.gain[2] = qQNaN();
        p.hpfFreq = 0;
        p.lpfFreq = qInf();
        p.bandCount = 40;
        load(p);
        // The count of 40 is cut to the maximum, which is why slot 4 is treated as a real band in
        // the checks below.
        QCOMPARE(view->params().bandCount, kEqMaxBands);
        QCOMPARE(view->params().freq[1], 20.0f);
        QCOMPARE(view->params().freq[4], 20.0f);   // inside 31 bands now, so clamped too
        QCOMPARE(view->cutSliderPos(0), 0);
        // One step of slack, since cutSliderPos truncates: 632 Hz, set from position 500, reads
        // back as 499.
        QVERIFY(view->cutSliderPos(1) >= 999);
        // Drawing, selecting a slot with odd values and dragging all stay sane.
        QSignalSpy values(view.get(), &Chartview::valueChange);
        press(bandPoint(0));
        QCOMPARE(view->getSelectedHandle(), 0);
        move(bandPoint(0) + QPoint(10, 0), Qt::RightButton);
        QCOMPARE(values.count(), 1);
        QCOMPARE(values.at(0).at(0).value<GEQ_Param>().q, 1.0f);   // 0 + 10/10
        release(bandPoint(0));

        EqCurveParams four = fourBands();
        four.freq[4] = 0;
        four.q[4] = 0;
        load(four);
        view->selectHandle(4);   // slot beyond the count: drawn from its stored values
        view->setBandGain(qInf());
        QCOMPARE(view->getSelectedHandle(), 4);
    }

    void noSizeYet()
    {
        Chartview fresh(nullptr);   // never shown: no resize event yet
        fresh.setCutHandlesEnabled(true);
        fresh.setParams(fourBands());
        // Planted by hand so that the reset to -1 by setUpdatesActive shows.
        selectedHandle = 2;
        fresh.setUpdatesActive(true);
        QCOMPARE(fresh.getSelectedHandle(), -1);
        const int pos = fresh.cutSliderPos(1);
        QVERIFY(pos >= 0 && pos <= 1000);
        QSignalSpy select(&fresh, &Chartview::selectChang);
        QSignalSpy values(&fresh, &Chartview::valueChange);
        QMouseEvent pressEvent(QEvent::MouseButtonPress, QPoint(25, 15), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&fresh, &pressEvent);
        // Without a size no handle can be hit, yet the press still reports an empty selection.
        QCOMPARE(select.count(), 1);
        QCOMPARE(select.at(0).at(0).toInt(), -1);
        fresh.selectHandle(1);
        QMouseEvent moveEvent(QEvent::MouseMove, QPoint(200, 100), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&fresh, &moveEvent);
        QCOMPARE(values.count(), 0);
        QCOMPARE(fresh.params().freq[1], 1000.0f);
        // The selectHandle call on the second view wrote the shared global. Put it back for the
        // view made by init().
        selectedHandle = -1;
    }

    void tinySizeIgnoresMouse()
    {
        view->resize(30, 20);
        QTRY_COMPARE(view->width(), 30);
        QSignalSpy values(view.get(), &Chartview::valueChange);
        // Selected first so that the press below has something to clear.
        view->selectHandle(1);
        press(QPoint(5, 5));
        QCOMPARE(view->getSelectedHandle(), -1);
        view->selectHandle(1);
        move(QPoint(10, 10));
        QCOMPARE(values.count(), 0);
        // Returns 0 because a band is selected, not because of the size.
        QCOMPARE(view->setCutFreqFromSlider(0, 500), 0);
        view->selectHandle(kHpfHandle);
        // The slider is logarithmic over three decades and does not depend on the widget size: 20
        // * 1000^0.5 = 632.4, truncated to 632.
        QCOMPARE(view->setCutFreqFromSlider(0, 500), 632);
    }

    void setters()
    {
        EqCurveParams p = fourBands();
        p.freq[0] = 5;        // below the band count: clamped
        p.freq[6] = 5;        // beyond it: untouched
        p.hpfFreq = 10;       // cut frequencies are stored unchanged
        view->setParams(p);
        QCOMPARE(view->params().freq[0], 20.0f);
        QCOMPARE(view->params().freq[6], 5.0f);
        QCOMPARE(view->params().hpfFreq, 10.0f);

        // Band setters act on the selected band only.
        view->setBandGain(4);
        // Nothing is selected after init(), so the gain of 4 goes nowhere and band 0 keeps its 6
        // dB.
        QCOMPARE(view->params().gain[0], 6.0f);
        view->selectHandle(1);
        view->setBandFreq(1000.7f);
        view->setBandGain(-20);   // unclamped
        // Below the 0.3 at which a drag stops: the limits for gain and Q belong to the mouse, not
        // to the setters.
        view->setBandQ(0.1f);
        // The frequency setter drops the fraction and, as the 90000 Hz case shows, does clamp.
        QCOMPARE(view->params().freq[1], 1000.0f);
        QCOMPARE(view->params().gain[1], -20.0f);
        QCOMPARE(view->params().q[1], 0.1f);
        view->setBandFreq(90000);
        QCOMPARE(view->params().freq[1], 20000.0f);
        view->selectHandle(5);    // above the band count: the frequency is not stored
        view->setBandFreq(300);
        QCOMPARE(view->params().freq[5], 0.0f);

        // Cut sliders act only while a cut handle is selected.
        QCOMPARE(view->setCutFreqFromSlider(0, 0), 0);
        QCOMPARE(view->params().hpfFreq, 10.0f);
        // Either cut handle unlocks both sliders: side 1 is set below while the high-pass handle
        // is selected.
        view->selectHandle(kHpfHandle);
        QCOMPARE(view->setCutFreqFromSlider(0, 0), 20);
        QCOMPARE(view->setCutFreqFromSlider(1, 1000), 20000);
        QCOMPARE(view->params().lpfFreq, 20000.0f);
        QCOMPARE(view->setCutFreqFromSlider(1, 500), 632);
        QCOMPARE(view->cutSliderPos(1), 499);
        // 20 * 10^(3 * 0.333) = 199.5, truncated to 199.
        QCOMPARE(view->setCutFreqFromSlider(0, 333), 199);
        view->setParams(fourBands());
        // 40 Hz is a factor of 2 above 20 Hz: 1000 * 0.30103 / 3 = 100.3, so position 100.
        QCOMPARE(view->cutSliderPos(0), int(1000 * std::log10(2.0) / 3));

        // Band shapes: only slots 0-4.
        view->setBandShape(5, kShelfShape);
        QCOMPARE(view->params().bandShape[5], 0);
        view->setBandShape(0, kShelfShape);
        QCOMPARE(view->params().bandShape[0], kShelfShape);

        // Resuming updates clears the selection.
        view->selectHandle(2);
        view->setUpdatesActive(false);
        // Selecting works while updates are paused. It is the resume that clears the selection.
        view->selectHandle(3);
        QCOMPARE(selectedHandle, 3);
        view->setUpdatesActive(true);
        QCOMPARE(selectedHandle, -1);
    }

    void resizeKeepsSelection()
    {
        QSignalSpy sizes(view.get(), &Chartview::sizeChange);
        QSignalSpy ranges(view.get(), &Chartview::RangeChange);
        view->selectHandle(2);
        view->resize(1200, 400);
        // Waits because the window system may deliver the resize later than the call.
        QTRY_COMPARE(sizes.count(), 1);
        QCOMPARE(ranges.count(), 1);
        QCOMPARE(view->getSelectedHandle(), 2);
        const EqAxis big = EqAxis::forSize(1200, 400);
        QSignalSpy values(view.get(), &Chartview::valueChange);
        // The old axis no longer fits. Pressing where the new one puts band 2 shows that the hit
        // areas moved with the size.
        const QPoint at(int(big.freqToXExact(5000)), int(big.dbToY(3)));
        press(at);
        QCOMPARE(view->getSelectedHandle(), 2);
    }

    void gridPicture()
    {
        load(EqCurveParams());   // band count -1: the grid alone
        const QImage image = view->grab().toImage();
        enum Kind { Background, Line, White };
        auto kind = [&](int x, int y) {
            // The background has a red value of 25, so 40 separates it from the grid lines and 150
            // separates those from the white ones.
            const int v = image.pixelColor(x, y).red();
            return v < 40 ? Background : (v < 150 ? Line : White);
        };
        // dB lines every 3 dB (accumulated), white at +12, 0 and -24 dB; seen
        // in a column between the 4 and 5 kHz lines.
        const int column = int(axis.freqToX(4500));
        QMap<int, Kind> rows;
        // The position is summed step by step in float, since a product could truncate to another
        // row. The 13 lines run from +12 to -24 dB, so i = 4 is 0 dB.
        float y = axis.plotTop;
        for (int i = 0; i < 13; ++i, y += 3 * axis.pxPerDb)
            rows[int(y)] = i == 0 || i == 4 || i == 12 ? White : Line;
        // Every row is compared, so a surplus line fails as surely as a missing one.
        for (int row = 0; row < kHeight; ++row)
            QVERIFY2(kind(column, row) == rows.value(row, Background), qPrintable(QString::number(row)));
        // Frequency lines on a row between two dB lines: the white left border
        // at 20 Hz, grid lines at 30..10000 Hz (1000 and 10000 Hz twice, brighter),
        // the white right border at the plot's integer right edge. k is a float:
        // 200 Hz lands at offset 319.99..., column 344.
        const int row = int(axis.plotTop + 4.5 * axis.pxPerDb);
        // The row lies 4.5 dB below the top, at +7.5 dB, halfway between the +9 and +6 dB lines.
        QMap<int, Kind> columns{{25, White}, {axis.rightEdge, White}};
        for (int hz : {30, 40, 50, 60, 70, 80, 90, 100, 200, 300, 400, 500, 600, 700, 800, 900, 1000,
                       2000, 3000, 4000, 5000, 6000, 7000, 8000, 9000, 10000})
            columns[25 + int((std::log(double(hz)) - std::log(20.0)) * axis.pxPerLn)] = Line;
        QVERIFY(columns.contains(344));
        for (int x = 0; x < kWidth; ++x)
            QVERIFY2(kind(x, row) == columns.value(x, Background), qPrintable(QString::number(x)));
        // Both brightnesses count as Line in kind(), so the lines drawn twice are compared with a
        // single one by their raw values.
        const int once = image.pixelColor(int(axis.freqToX(2000)), row).red();
        QVERIFY(image.pixelColor(int(axis.freqToX(1000)), row).red() > once);
        QVERIFY(image.pixelColor(int(axis.freqToX(10000)), row).red() > once);
    }

    void rendering()
    {
        EqCurveParams p = fourBands();
        for (int b = 0; b < 4; ++b)
            p.gain[b] = 0;
        p.gain[1] = 9;   // one 9 dB bell at 1 kHz
        p.q[1] = 2;
        p.hpfType = 4;   // 24 dB/octave at 40 Hz
        load(p);
        SectionQs hpf;
        QVERIFY(cutSectionQs(4, hpf));
        // No sections, so the low-pass filter adds nothing to the expected curve.
        const SectionQs none{};
        // Where the combined line must pass: the bell plus the high-pass filter.
        auto curveY = [&](float f, float gain) {
            // Uses the shared response functions, so this test checks where the curve is drawn and
            // not the filter formulas themselves.
            return axis.dbToY(bandResponseDb(BandKind::Peaking, 1000, gain, 2, f)
                              + cutResponseDb(40, hpf, 16000, none, f));
        };
        auto isLine = [](const QImage &image, double x, double y) {
            const QColor c = image.pixelColor(int(x), int(y));
            return c.green() > 200 && c.red() < 120 && c.blue() < 120;
        };
        QImage image = view->grab().toImage();
        QCOMPARE(image.size(), QSize(kWidth, kHeight));
        // 24 Hz is 0.74 octaves below the 40 Hz cutoff, so at 24 dB per octave the curve is about
        // 18 dB down and still inside the grid.
        for (float f : {24.0f, 250.0f, 1100.0f, 1900.0f, 6000.0f})
            QVERIFY2(isLine(image, axis.freqToX(f), curveY(f, 9)), qPrintable(QString::number(f)));
        QVERIFY(!isLine(image, axis.freqToX(24), axis.zeroDbY));   // the high-pass slope
        // The mirrored bell at -9 dB must not match. This shows that isLine tells a right position
        // from a wrong one before the gain is flipped below.
        QVERIFY(!isLine(image, axis.freqToX(1100), curveY(1100, -9)));
        // Away from curves and handles the grid background shows.
        QCOMPARE(image.pixelColor(600, 200), QColor(25, 25, 25));

        // New parameters are drawn anew (no stale cached picture).
        p.gain[1] = -9;
        view->setParams(p);
        image = view->grab().toImage();
        QVERIFY(isLine(image, axis.freqToX(1100), curveY(1100, -9)));
        QVERIFY(!isLine(image, axis.freqToX(1100), curveY(1100, 9)));

        // Band areas follow changes of unselected bands too (cached pictures
        // are not reused stale): a hatched bell at 100 Hz appears and goes.
        auto hatched = [&](const QImage &img, QPoint centre) {
            // Hatching leaves gaps between its strokes, so a 7 by 7 pixel area is searched for a
            // reddish pixel instead of testing one point.
            for (int dy = -3; dy <= 3; ++dy)
                for (int dx = -3; dx <= 3; ++dx) {
                    const QColor c = img.pixelColor(centre + QPoint(dx, dy));
                    if (c.red() > c.green() + 30)
                        return true;
                }
            return false;
        };
        // A point on the flank of the 100 Hz bell, between the 0 dB line and the curve once band 0
        // is raised to 12 dB.
        const QPoint bell(int(axis.freqToX(70)), int(axis.dbToY(4)));
        QVERIFY(!hatched(view->grab().toImage(), bell));
        // Selects another band, so that band 0 changes while it is not the selected one.
        view->selectHandle(2);
        p.gain[0] = 12;
        view->setParams(p);
        QVERIFY(hatched(view->grab().toImage(), bell));
        view->setBandGain(1);   // a selection redraw over the background
        QVERIFY(hatched(view->grab().toImage(), bell));
        p.gain[0] = 0;
        p.gain[2] = 1;
        view->setParams(p);
        view->setBandGain(2);
        QVERIFY(!hatched(view->grab().toImage(), bell));

        // With parameters removed only the grid remains.
        load(EqCurveParams());
        image = view->grab().toImage();
        QVERIFY(!isLine(image, axis.freqToX(250), axis.zeroDbY));
    }
};

QTEST_MAIN(TestChartview)
#include "tst_chartview.moc"
