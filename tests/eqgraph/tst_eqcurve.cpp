/*
 * Checks the equaliser response formulas, their sampling grids and the pixel and slider axis from
 * eqcurve.h against values worked out here in double. Slots ending in _data fill a table, and Qt
 * Test runs the slot of the same name once per row, where QFETCH reads the columns by name and
 * type. Responses are compared in dB with small tolerances that absorb float rounding. Each test
 * builds its own parameters, so the slots share no state and can run in any order.
 */
#include <QtTest>

#include <cmath>
#include <complex>

#include "eqcurve.h"

namespace {

using cplx = std::complex<double>;

double db(cplx h)
{
    return 20.0 * std::log10(std::abs(h));
}

// Audio EQ Cookbook analog prototypes, evaluated independently in double.
double peakingDb(double fc, double gain, double q, double f)
{
    // Divided by 40, not 20, because a enters the ratio twice: at f = fc, s * s + 1 vanishes and
    // what remains is (a / q) / (1 / (a * q)) = a². For +12 dB a is about 1.995 and a² about 3.98,
    // which db() turns back into 12, whatever q is.
    const double a = std::pow(10.0, gain / 40.0);
    const cplx s(0.0, f / fc);
    return db((s * s + s * a / q + 1.0) / (s * s + s / (a * q) + 1.0));
}

// As f goes to 0 the ratio tends to a², the full gain, and for high f to a / a = 1, which is 0 dB.
// At f = fc both brackets have the same magnitude, so the leading a alone remains: exactly half
// the gain in dB.
double lowShelfDb(double fc, double gain, double q, double f)
{
    const double a = std::pow(10.0, gain / 40.0);
    const cplx s(0.0, f / fc);
    const double r = std::sqrt(a) / q;
    return db(a * (s * s + s * r + a) / (a * s * s + s * r + 1.0));
}

// The low shelf with its ends exchanged: 0 dB for low f, the full gain for high f, and again half
// of it at fc.
double highShelfDb(double fc, double gain, double q, double f)
{
    const double a = std::pow(10.0, gain / 40.0);
    const cplx s(0.0, f / fc);
    const double r = std::sqrt(a) / q;
    return db(a * (a * s * s + s * r + 1.0) / (s * s + s * r + a));
}

} // namespace

class TestEqCurve : public QObject
{
    Q_OBJECT

private slots:
    void peaking_data()
    {
        QTest::addColumn<float>("fc");
        QTest::addColumn<float>("gain");
        QTest::addColumn<float>("q");
        QTest::newRow("+12 dB, Q 1, 1 kHz") << 1000.0f << 12.0f << 1.0f;
        QTest::newRow("-12 dB, Q 0.3, 100 Hz") << 100.0f << -12.0f << 0.3f;
        QTest::newRow("+6 dB, Q 15, 5 kHz") << 5000.0f << 6.0f << 15.0f;
        // With no gain a is 1, numerator and denominator are equal, and the curve must be flat at
        // 0 dB.
        QTest::newRow("0 dB") << 250.0f << 0.0f << 2.0f;
        // Half an octave of this bell lies below 20 Hz, where the band curve starts.
        QTest::newRow("+12 dB, Q 15, 20 Hz") << 20.0f << 12.0f << 15.0f;
    }

    void peaking()
    {
        QFETCH(float, fc);
        QFETCH(float, gain);
        QFETCH(float, q);
        QVERIFY(std::abs(bandResponseDb(BandKind::Peaking, fc, gain, q, fc) - gain) < 1e-3);
        // The factor 1.1 probes the flank of narrow bells, which an octave away have nearly died
        // out. In the 20 Hz row fc / 2 is 10 Hz, so the response must not limit its frequency to
        // the plotted range.
        for (double f : {fc * 2.0, fc / 2.0, fc * 1.1}) {
            const double expected = peakingDb(fc, gain, q, f);
            QVERIFY2(std::abs(bandResponseDb(BandKind::Peaking, fc, gain, q, float(f)) - expected) < 1e-3,
                     qPrintable(QString::number(f)));
        }
        // The octave away is symmetric on the log axis.
        QVERIFY(std::abs(bandResponseDb(BandKind::Peaking, fc, gain, q, fc * 2)
                         - bandResponseDb(BandKind::Peaking, fc, gain, q, fc / 2)) < 1e-3);
    }

    void shelves_data()
    {
        QTest::addColumn<float>("gain");
        QTest::addColumn<float>("q");
        QTest::newRow("+12") << 12.0f << 0.7f;
        QTest::newRow("-9") << -9.0f << 1.0f;
    }

    void shelves()
    {
        QFETCH(float, gain);
        QFETCH(float, q);
        const float fc = 800.0f;
        // Half the gain at the corner, full gain far on the shelf side, none on the other.
        QVERIFY(std::abs(bandResponseDb(BandKind::LowShelf, fc, gain, q, fc) - gain / 2) < 1e-3);
        QVERIFY(std::abs(bandResponseDb(BandKind::HighShelf, fc, gain, q, fc) - gain / 2) < 1e-3);
        // The far ends get 0.05 dB instead of 1e-3, because a shelf only approaches its limits: 20
        // Hz is fc / 40 and 20 kHz is 25 fc.
        QVERIFY(std::abs(bandResponseDb(BandKind::LowShelf, fc, gain, q, 20.0f) - gain) < 0.05);
        QVERIFY(std::abs(bandResponseDb(BandKind::LowShelf, fc, gain, q, 20000.0f)) < 0.05);
        QVERIFY(std::abs(bandResponseDb(BandKind::HighShelf, fc, gain, q, 20000.0f) - gain) < 0.05);
        QVERIFY(std::abs(bandResponseDb(BandKind::HighShelf, fc, gain, q, 20.0f)) < 0.05);
        for (float f : {100.0f, 1200.0f, 3000.0f}) {
            QVERIFY(std::abs(bandResponseDb(BandKind::LowShelf, fc, gain, q, f) - lowShelfDb(fc, gain, q, f)) < 1e-3);
            QVERIFY(std::abs(bandResponseDb(BandKind::HighShelf, fc, gain, q, f) - highShelfDb(fc, gain, q, f)) < 1e-3);
        }
    }

    void shelfOnlyOnBands0And4()
    {
        EqCurveParams p;
        // All bands ask for a shelf, so the differing results below can come only from the band
        // index.
        for (int b = 0; b < kEqMaxBands; ++b)
            p.bandShape[b] = kShelfShape;
        QCOMPARE(bandKind(p, 0), BandKind::LowShelf);
        QCOMPARE(bandKind(p, 4), BandKind::HighShelf);
        QCOMPARE(bandKind(p, 3), BandKind::Peaking);
        QCOMPARE(bandKind(p, 1), BandKind::Peaking);
        // With another shape value even band 0 must fall back to a bell.
        p.bandShape[0] = 126;
        QCOMPARE(bandKind(p, 0), BandKind::Peaking);
    }

    // Each row maps a cut type to the Q of its second-order sections, one per 12 dB/octave of
    // slope. Their product sets the corner level: 1.306 × 0.5412 is about 0.707, so Bworth-24
    // passes its corner at -3 dB just like Bworth-12. The empty list of type 0 means 0 dB at both
    // test points.
    void cutCorner_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QVector<double>>("qs");
        QTest::newRow("0 none") << 0 << QVector<double>{};
        QTest::newRow("1 Bworth-12") << 1 << QVector<double>{0.707};
        QTest::newRow("2 Bessel-12") << 2 << QVector<double>{0.577};
        QTest::newRow("3 Lnkwtz-12") << 3 << QVector<double>{0.5};
        QTest::newRow("4 Bworth-24") << 4 << QVector<double>{1.306, 0.5412};
        QTest::newRow("5 Bessel-24") << 5 << QVector<double>{0.577, 0.577};
        QTest::newRow("6 Lnkwtz-24") << 6 << QVector<double>{0.707, 0.707};
        QTest::newRow("7 Bworth-48") << 7 << QVector<double>{2.536, 0.9, 0.601, 0.51};
        QTest::newRow("8 Bessel-48") << 8 << QVector<double>{0.577, 0.577, 0.577, 0.577};
        QTest::newRow("9 Lnkwtz-48") << 9 << QVector<double>{0.5412, 1.306, 0.5412, 1.306};
    }

    void cutCorner()
    {
        QFETCH(int, type);
        QFETCH(QVector<double>, qs);
        // Filled with 9 beforehand so that cutSectionQs must also overwrite the entries a type
        // does not use. A leftover 9 counted as a section would add about 19 dB at the corner.
        SectionQs sections{9, 9, 9, 9};
        QVERIFY(cutSectionQs(type, sections));
        // All zeros stands for a side that is switched off; the sums below hold only if it adds
        // nothing.
        SectionQs none{};
        const float fc = 500.0f;
        double corner = 0.0;   // each section gives 20·log10(Q) at its corner
        double octave = 0.0;   // and -10·log10((1-x²)² + (x/Q)²) an octave into the stop band
        for (double q : qs) {
            corner += 20.0 * std::log10(q);
            // An octave away x is 2, so (1 - 4)² = 9 and (2 / Q)² = 4 / Q². For Q 0.707 that is
            // 10·log10(17), about -12.3 dB.
            octave += -10.0 * std::log10(9.0 + 4.0 / (q * q));
        }
        QVERIFY(std::abs(cutResponseDb(fc, sections, 1000.0f, none, fc) - corner) < 1e-3);
        QVERIFY(std::abs(cutResponseDb(100.0f, none, fc, sections, fc) - corner) < 1e-3);
        // The first frequency and section set cut below their corner, the second above it. The
        // stop band is therefore entered at fc / 2 on one side and at fc * 2 on the other, with
        // equal loss.
        QVERIFY(std::abs(cutResponseDb(fc, sections, 1000.0f, none, fc / 2) - octave) < 1e-3);
        QVERIFY(std::abs(cutResponseDb(100.0f, none, fc, sections, fc * 2) - octave) < 1e-3);
        // Both sides add up.
        QVERIFY(std::abs(cutResponseDb(fc, sections, fc, sections, fc) - 2 * corner) < 1e-3);
    }

    // Valid types are 0 to 9. Any other must return false and leave the caller's array untouched;
    // starting from type 7 gives it four distinct values that a partial write would disturb.
    void cutTypeOutOfRangeKeepsSections()
    {
        SectionQs qs{};
        QVERIFY(cutSectionQs(7, qs));
        const SectionQs before = qs;
        QVERIFY(!cutSectionQs(10, qs));
        QVERIFY(!cutSectionQs(-1, qs));
        QCOMPARE(qs, before);
    }

    void samplingGrids()
    {
        const auto &band = bandCurveFreqs();
        QVERIFY(std::abs(band.front() - 19.686f) < 0.01f);
        // The array position is i - 8: entry 239 is the last one below the cap, and from entry 240
        // on the points repeat 20 kHz.
        QVERIFY(band[247 - 8] < 20000.0f);    // capped from i = 248 on
        for (int i = 248 - 8; i < kBandCurvePoints; ++i)
            QCOMPARE(band[i], 20000.0f);
        const auto &combined = combinedCurveFreqs();
        QVERIFY(std::abs(combined.front() - 20.26f) < 0.01f);
        QVERIFY(std::abs(combined.back() - 19965.6f) < 0.1f);
        // Unlike the band grid, this one must rise strictly to its end, with no repeated points.
        for (int i = 1; i < kCombinedCurvePoints; ++i)
            QVERIFY(combined[i] > combined[i - 1]);
    }

    void bandCurveStartsLeftOfPlot()
    {
        // The first band-curve point, about 19.69 Hz, lies left of the plot at
        // its own frequency and response, not at 20 Hz.
        const float first = bandCurveFreqs().front();
        const EqAxis a = EqAxis::forSize(670, 210);
        // The plot is 630 wide and spans three decades, 210 px each. 19.686 Hz lies 0.0069 decades
        // below 20 Hz, so x is about 23.56, more than a pixel left of the plot edge at 25.
        const double x = 25.0 + (std::log(double(first)) - std::log(20.0)) * 630 / 3 / std::log(10.0);
        QVERIFY2(std::abs(a.freqToX(first) - x) < 1e-3, qPrintable(QString::number(a.freqToX(first))));
        QVERIFY(x < 24.0);
        BandResponse band;
        // A bell this narrow shows which frequency was used: the first point must read about 9.5
        // dB, where a value taken at 20 Hz would read the full 12.
        band.update(BandKind::Peaking, 20.0f, 12.0f, 15.0f);
        QVERIFY2(std::abs(band.curveDb().front() - peakingDb(20, 12, 15, first)) < 1e-3,
                 qPrintable(QString::number(band.curveDb().front())));
    }

    void cachedResponsesMatchFormulas()
    {
        BandResponse band;
        band.update(BandKind::Peaking, 1000.0f, 6.0f, 2.0f);
        const auto &freqs = combinedCurveFreqs();
        QCOMPARE(band.combinedDb()[100], bandResponseDb(BandKind::Peaking, 1000.0f, 6.0f, 2.0f, freqs[100]));
        // Only the sign of the gain changes, so stale values in either cached curve would show up
        // with the wrong sign.
        band.update(BandKind::Peaking, 1000.0f, -6.0f, 2.0f);   // a changed gain recomputes
        QCOMPARE(band.combinedDb()[100], bandResponseDb(BandKind::Peaking, 1000.0f, -6.0f, 2.0f, freqs[100]));
        QCOMPARE(band.curveDb()[50], bandResponseDb(BandKind::Peaking, 1000.0f, -6.0f, 2.0f, bandCurveFreqs()[50]));
    }

    void unsafeValuesStayFinite_data()
    {
        QTest::addColumn<float>("fc");
        QTest::addColumn<float>("gain");
        QTest::addColumn<float>("q");
        // Put straight into the formulas, a zero Q or a zero frequency would divide by zero.
        QTest::newRow("Q 0") << 1000.0f << 6.0f << 0.0f;
        QTest::newRow("frequency 0") << 0.0f << 6.0f << 1.0f;
        QTest::newRow("NaN everywhere") << float(qQNaN()) << float(qQNaN()) << float(qQNaN());
        QTest::newRow("infinite") << float(qInf()) << float(qInf()) << float(qInf());
        QTest::newRow("negative") << -5.0f << -1e30f << -1.0f;
    }

    void unsafeValuesStayFinite()
    {
        QFETCH(float, fc);
        QFETCH(float, gain);
        QFETCH(float, q);
        for (BandKind kind : {BandKind::Peaking, BandKind::LowShelf, BandKind::HighShelf})
            for (float f : {20.0f, 1000.0f, 20000.0f})
                QVERIFY(std::isfinite(bandResponseDb(kind, fc, gain, q, f)));
        SectionQs qs;
        QVERIFY(cutSectionQs(9, qs));
        QVERIFY(std::isfinite(cutResponseDb(fc, qs, fc, qs, 1000.0f)));
        const EqAxis axis = EqAxis::forSize(1000, 300);
        QVERIFY(std::isfinite(axis.freqToX(fc)));
        QVERIFY(std::isfinite(axis.dbToY(gain)));
        // Converting NaN or infinity to int is undefined in C++, so the position has to be bounded
        // before the conversion, not after.
        const int pos = axis.sliderPos(fc);
        QVERIFY(pos >= 0 && pos <= 1000);
    }

    void axisModel()
    {
        const EqAxis a = EqAxis::forSize(1000, 300);
        QVERIFY(a.isValid());
        QCOMPARE(a.plotLeft, 25.0f);
        QCOMPARE(a.plotTop, 15.0f);
        QCOMPARE(a.plotWidth, 960.0f);
        QCOMPARE(a.plotHeight, 265.0f);
        QCOMPARE(a.rightEdge, 985);
        // The plot runs from +12 dB at the top to -24 dB at the bottom, so 0 dB lies a third of
        // the way down, at about 103.3.
        QVERIFY(std::abs(a.zeroDbY - (15.0f + 265.0f / 3.0f)) < 1e-3f);
        QVERIFY(std::abs(a.dbToY(12.0f) - 15.0) < 1e-4);
        QVERIFY(std::abs(a.dbToY(-24.0f) - 280.0) < 1e-3);
        QVERIFY(std::abs(a.yToDb(280.0f) + 24.0f) < 1e-4f);

        // No size, or too small a size for a plot: everything zero.
        for (QSize s : {QSize(-1, -1), QSize(0, 0), QSize(30, 300), QSize(1000, 20)}) {
            // Margins take 40 px of width and 35 of height, so 30 wide or 20 high leaves nothing.
            // One bad dimension is enough to invalidate the axis, and the reverse mappings then
            // return the fixed values 20 Hz and 0 dB.
            const EqAxis none = EqAxis::forSize(s.width(), s.height());
            QVERIFY(!none.isValid());
            QCOMPARE(none.pxPerLn, 0.0f);
            QCOMPARE(none.xToFreq(500), 20);
            QCOMPARE(none.yToDb(100), 0.0f);
        }
    }

    void pixelToFrequency_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<float>("hz");
        QTest::addColumn<double>("x");
        // x = 25 + log10(f / 20) / 3 × plot width
        QTest::newRow("20 Hz, 1000") << 1000 << 20.0f << 25.0;
        QTest::newRow("200 Hz, 1000") << 1000 << 200.0f << 345.0;
        QTest::newRow("2 kHz, 1000") << 1000 << 2000.0f << 665.0;
        QTest::newRow("20 kHz, 1000") << 1000 << 20000.0f << 985.0;
        QTest::newRow("20 kHz, 670") << 670 << 20000.0f << 655.0;
        QTest::newRow("632 Hz, 670") << 670 << 632.0f << 25.0 + std::log10(632.0 / 20) / 3 * 630;
    }

    void pixelToFrequency()
    {
        QFETCH(int, width);
        QFETCH(float, hz);
        QFETCH(double, x);
        const EqAxis a = EqAxis::forSize(width, 210);
        QVERIFY2(std::abs(a.freqToX(hz) - x) < 1e-3, qPrintable(QString::number(a.freqToX(hz))));
        QVERIFY(std::abs(a.freqToXExact(int(hz)) - x) < 1e-3);
        // Back from the pixel: the truncation and the constant base 2.71828
        // may give 1 Hz less, never more.
        const int back = a.xToFreq(int(std::lround(x)));
        // The reference is the frequency of the rounded pixel, not hz. At width 670, 632 Hz falls
        // on x = 339.93, rounded to 340, which is exactly 632.46 Hz.
        const double exact = 20.0 * std::pow(1000.0, (std::lround(x) - 25.0) / (width - 40));
        QVERIFY2(back <= exact + 1e-6 && back >= exact * 0.999 - 1, qPrintable(QString::number(back)));
    }

    void slider_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("1000") << 1000;
        QTest::newRow("670") << 670;
        // The slider scale does not depend on the plot size, so an axis without one must give the
        // same positions.
        QTest::newRow("no size") << -1;
    }

    void slider()
    {
        QFETCH(int, width);
        const EqAxis a = EqAxis::forSize(width, 300);
        QCOMPARE(a.sliderPos(20.0f), 0);
        // Positions are truncated: 200 Hz is a third of the range, 333.3, and 2 kHz is 666.7,
        // which gives 666 and not 667. For the same reason the upper end may come out as 999.
        QCOMPARE(a.sliderPos(200.0f), 333);
        QCOMPARE(a.sliderPos(2000.0f), 666);
        QVERIFY(a.sliderPos(20000.0f) >= 999);
        QCOMPARE(a.sliderPos(5.0f), 0);          // below the axis
        QVERIFY(a.sliderPos(90000.0f) >= 999);  // above it
        QCOMPARE(a.freqFromSlider(0), 20);
        QCOMPARE(a.freqFromSlider(1000), 20000);
        QCOMPARE(a.freqFromSlider(500), 632);
        // Position 333 is 199.5 Hz, truncated to 199, so 200 Hz does not survive the trip through
        // the slider unchanged.
        QCOMPARE(a.freqFromSlider(333), 199);
        QCOMPARE(a.freqFromSlider(-7), 20);
        QCOMPARE(a.freqFromSlider(1200), 20000);
        // Round trips: a position comes back equal or one lower (below 150 Hz,
        // where one slider step is less than 1 Hz, the position of the whole Hz
        // below); a frequency comes back at most one slider step (0.7 %) lower.
        for (int p = 0; p <= 1000; ++p) {
            const int hz = a.freqFromSlider(p);
            const int back = a.sliderPos(float(hz));
            // Near 20 Hz about seven positions share one whole Hz: position 6 is 20.8 Hz, becomes
            // 20 and returns as 0. There the next whole Hz, 21, must still reach at least p - 1,
            // which shows that only the truncation to Hz caused the loss.
            QVERIFY2(back <= p && (back >= p - 1 || hz < 150) && a.sliderPos(float(hz + 1)) >= p - 1,
                     qPrintable(QStringLiteral("%1 -> %2").arg(p).arg(back)));
        }
        for (int hz : {20, 21, 100, 999, 1000, 4567, 19999, 20000}) {
            const int back = a.freqFromSlider(a.sliderPos(float(hz)));
            // The 1 % covers one slider step and the 1 Hz covers truncation; 4567 Hz goes to
            // position 786 and comes back as 4560.
            QVERIFY2(back <= hz && back >= hz * 0.99 - 1, qPrintable(QStringLiteral("%1 -> %2").arg(hz).arg(back)));
        }
    }
};

// Runs the slots without creating an application object, which these purely numeric tests do not
// need. The moc output is included afterwards because the Q_OBJECT class is defined in this source
// file instead of a header.
QTEST_APPLESS_MAIN(TestEqCurve)
#include "tst_eqcurve.moc"
