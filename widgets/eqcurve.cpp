/*
 * Computes the decibel responses of the EQ bands and cut filters and maps frequency and gain to
 * pixels and slider positions. The update methods evaluate the formulas on two fixed frequency
 * grids and keep the results until an input changes. Stored parameters are bounded on the way into
 * the formulas, so NaN, zero or huge values still give finite curves. EqAxis turns those
 * frequencies and decibels into coordinates and needs a valid size from forSize first, except for
 * the slider conversions.
 */
#include "eqcurve.h"

#include <cmath>
#include <cstring>

namespace {

// The axis starts at 20 Hz, so this logarithm is subtracted to get a distance from the plot's left
// edge.
constexpr double kLn20 = 2.995732273553991;
constexpr float kLn20Single = 2.9957323f;
constexpr double kDbPerLn = 20.0 / 2.302585092994046;   // 20 / ln 10

// Bounds that keep the response formulas finite for any stored value.
float boundedQ(float q)
{
    // Written as a negation so that NaN, which fails every comparison, also ends up at 0.05.
    if (!(q >= 0.05f))
        return 0.05f;
    return q > 100.0f ? 100.0f : q;
}

// Frequencies that the response formulas and the axis take as they are:
// 1..20000 Hz, so the band curve's first point just below 20 Hz keeps its own
// place and value. Anything else is bounded, NaN to 20 Hz.
float sampleHz(float hz)
{
    if (std::isnan(hz))
        return kEqMinHz;
    return hz < 1.0f ? 1.0f : (hz > kEqMaxHz ? kEqMaxHz : hz);
}

// Point i lies at 15.625 Hz times 2^(i / perOctave). Splitting off whole octaves as a shift keeps
// them exact: with 24 per octave, i = 144 gives 15.625 * 64 = 1000 Hz.
template<std::size_t N>
std::array<float, N> samplingFreqs(int first, int perOctave)
{
    std::array<float, N> freqs{};
    for (std::size_t n = 0; n < N; ++n) {
        const int i = first + int(n);
        const float f = 15.625f * float(1 << (i / perOctave))
                        * std::pow(2.0f, float(i % perOctave) / float(perOctave));
        freqs[n] = f > kEqMaxHz ? kEqMaxHz : f;
    }
    return freqs;
}

} // namespace

bool cutSectionQs(int type, SectionQs &qs)
{
    // Each row lists up to four second-order sections, with 0 for an unused slot. A section is
    // down to its own Q at the corner frequency, so type 4 gives 1.306 * 0.5412 = 0.707 there,
    // about -3 dB.
    static const SectionQs table[10] = {
        {0.0f, 0.0f, 0.0f, 0.0f},
        {0.707f, 0.0f, 0.0f, 0.0f},
        {0.577f, 0.0f, 0.0f, 0.0f},
        {0.5f, 0.0f, 0.0f, 0.0f},
        {1.306f, 0.5412f, 0.0f, 0.0f},
        {0.577f, 0.577f, 0.0f, 0.0f},
        {0.707f, 0.707f, 0.0f, 0.0f},
        {2.536f, 0.9f, 0.601f, 0.51f},
        {0.577f, 0.577f, 0.577f, 0.577f},
        {0.5412f, 1.306f, 0.5412f, 1.306f},
    };
    if (type < 0 || type > 9)
        return false;
    qs = table[type];
    return true;
}

float boundedGain(float db)
{
    // Needs its own test: both comparisons below are false for NaN and would let it through.
    if (std::isnan(db))
        return 0.0f;
    return db < -100.0f ? -100.0f : (db > 100.0f ? 100.0f : db);
}

float boundedHz(float hz)
{
    if (!(hz >= kEqMinHz))
        return kEqMinHz;
    return hz > kEqMaxHz ? kEqMaxHz : hz;
}

// Only bands 0 and 4 can be shelves; the shelf value on another band leaves it peaking.
BandKind bandKind(const EqCurveParams &p, int band)
{
    if (band == 0 && p.bandShape[0] == kShelfShape)
        return BandKind::LowShelf;
    if (band == 4 && p.bandShape[4] == kShelfShape)
        return BandKind::HighShelf;
    return BandKind::Peaking;
}

namespace {

// One band's constants, computed once for all the points of its curves.
struct BandFilter
{
    BandFilter(BandKind kind, float fc, float gainDb, float q)
        : kind(kind), fc(boundedHz(fc)), q(boundedQ(q)),
          a(std::pow(10.0f, boundedGain(gainDb) / 40.0f)), sqrtA(std::sqrt(double(a)))
    {
    }

    float responseDb(float f) const
    {
        f = sampleHz(f);
        double magnitude;
        if (kind == BandKind::Peaking) {
            // (s² + s·A/Q + 1) / (s² + s/(A·Q) + 1) at s = j·f/fc
            const double w = double(f / fc);
            // At f = fc this is 0 and the magnitude becomes numIm / denIm = A², the full gain: 12
            // dB gives A = 1.995 and A² = 3.98, which is 12 dB again.
            const double re = 1.0 - w * w;
            const double numIm = w * a / q;
            const double denIm = w / (double(a) * q);
            magnitude = std::sqrt((re * re + numIm * numIm) / (re * re + denIm * denIm));
        } else {
            // A·(s² + s·√A/Q + A) / (A·s² + s·√A/Q + 1); the high shelf is the
            // same formula with f/fc replaced by fc/f.
            const double w = kind == BandKind::LowShelf ? double(f / fc) : double(fc / f);
            // For the low shelf, w near 0 gives A², the full gain, and a large w gives 1, or 0 dB.
            // At w = 1 the root is 1 and A remains, half the gain in dB.
            const double im = w * sqrtA / q;
            const double numRe = a - w * w;
            const double denRe = 1.0 - a * w * w;
            magnitude = a * std::sqrt((numRe * numRe + im * im) / (denRe * denRe + im * im));
        }
        return float(std::log(float(magnitude)) * kDbPerLn);
    }

    // Members are initialised in this order, and sqrtA is computed from a, so a must stay ahead of
    // it.
    BandKind kind;
    float fc;
    float q;
    float a;         // 10^(gain / 40)
    double sqrtA;
};

} // namespace

float bandResponseDb(BandKind kind, float fc, float gainDb, float q, float f)
{
    return BandFilter(kind, fc, gainDb, q).responseDb(f);
}

float cutSectionDb(bool highPass, float fc, float sectionQ, float f)
{
    // An unused slot adds nothing, and returning here keeps the zero out of the division below.
    if (sectionQ == 0.0f)
        return 0.0f;
    fc = boundedHz(fc);
    f = sampleHz(f);
    const float x = highPass ? fc / f : f / fc;
    // At the corner x is 1 and d is 1/Q², so the response is 20·log10(Q): about -6 dB for Q = 0.5.
    const float d = (1.0f - x * x) * (1.0f - x * x) + (x / sectionQ) * (x / sectionQ);
    return 20.0f * std::log10(1.0f / std::sqrt(d));
}

float cutResponseDb(float hpfFreq, const SectionQs &hpf, float lpfFreq, const SectionQs &lpf,
                    float f)
{
    // The sections act in series, so their magnitudes multiply and their decibels add.
    float db = 0.0f;
    for (int k = 0; k < 4; ++k) {
        db += cutSectionDb(true, hpfFreq, hpf[k], f);
        db += cutSectionDb(false, lpfFreq, lpf[k], f);
    }
    return db;
}

const std::array<float, kBandCurvePoints> &bandCurveFreqs()
{
    // Runs from 19.69 Hz upwards; the last five points would pass 20000 Hz and are all capped
    // there.
    static const auto freqs = samplingFreqs<kBandCurvePoints>(8, 24);
    return freqs;
}

const std::array<float, kCombinedCurvePoints> &combinedCurveFreqs()
{
    // Runs from 20.26 Hz to about 19966 Hz, so the cap is not reached.
    static const auto freqs = samplingFreqs<kCombinedCurvePoints>(27, 72);
    return freqs;
}

// Leaves margins of 25 px left, 15 right, 15 top and 20 bottom around three decades and 36 dB,
// from +12 to -24. A 1040 x 335 widget gets a 1000 x 300 plot with 0 dB at y = 115.
EqAxis EqAxis::forSize(int width, int height)
{
    EqAxis axis;
    const float plotWidth = float(width) - 40.0f;
    const float plotHeight = float(height) - 35.0f;
    if (!(plotWidth > 0.0f && plotHeight > 0.0f))
        return axis;
    axis.plotLeft = 25.0f;
    axis.plotTop = 15.0f;
    axis.plotWidth = plotWidth;
    axis.plotHeight = plotHeight;
    axis.pxPerDb = plotHeight / 36.0f;
    axis.pxPerLn = float(plotWidth / 3.0f / 2.302585092994046);
    axis.zeroDbY = axis.plotTop + 12.0f * axis.pxPerDb;
    axis.rightEdge = int(axis.plotLeft + axis.plotWidth);
    return axis;
}

double EqAxis::freqToX(float hz) const
{
    return plotLeft + (double(std::log(sampleHz(hz))) - kLn20) * pxPerLn;
}

double EqAxis::freqToXExact(int hz) const
{
    return plotLeft + (std::log(double(boundedHz(float(hz)))) - std::log(20.0)) * pxPerLn;
}

int EqAxis::xToFreq(int x) const
{
    if (!isValid())
        return int(kEqMinHz);
    // Inverse of freqToX, but with rounded constants and truncation: the left edge gives 19, so a
    // caller that needs the 20..20000 range has to bound the result.
    const float e = (float(x) - plotLeft) / pxPerLn + kLn20Single;
    const double f = std::pow(2.71828, double(e));
    // Capped first, because converting a double too large for int is undefined.
    return f < 1.0e6 ? int(f) : 1000000;
}

double EqAxis::dbToY(float db) const
{
    return plotTop + (12.0f - boundedGain(db)) * pxPerDb;
}

float EqAxis::yToDb(float y) const
{
    return pxPerDb > 0.0f ? 12.0f - (y - plotTop) / pxPerDb : 0.0f;
}

// Before the plot has a size the slider mapping uses a nominal 1000-pixel
// plot; it depends on the width only through rounding.
static const EqAxis &sliderAxis(const EqAxis &axis)
{
    static const EqAxis nominal = EqAxis::forSize(1040, 335);
    return axis.isValid() ? axis : nominal;
}

// On a 1000 px plot 1000 Hz lies 566.3 px from the left edge and gives position 566.
int EqAxis::sliderPos(float hz) const
{
    const EqAxis &a = sliderAxis(*this);
    const float product = float((double(std::log(boundedHz(hz))) - kLn20) * a.pxPerLn);
    const int pos = int(product / (a.plotWidth / 1000.0f));
    return pos < 0 ? 0 : (pos > 1000 ? 1000 : pos);
}

int EqAxis::freqFromSlider(int position) const
{
    // The ends are returned directly, since the truncated formula would give 19 and 19999. In
    // between a round trip is not exact: 1000 Hz goes to position 566 and comes back as 997.
    if (position <= 0)
        return int(kEqMinHz);
    if (position >= 1000)
        return int(kEqMaxHz);
    const EqAxis &a = sliderAxis(*this);
    const float e = float(position) * (a.plotWidth / 1000.0f) / a.pxPerLn + kLn20Single;
    return int(std::pow(2.71828, double(e)));
}

// Bitwise comparison, so a stored NaN does not force a recomputation each time.
static bool sameFloat(float a, float b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

void BandResponse::update(BandKind kind, float fc, float gainDb, float q)
{
    // m_valid is needed because a first call with a peaking band and all zeros would match the
    // initial members and leave the curves unfilled.
    if (m_valid && kind == m_kind && sameFloat(fc, m_fc) && sameFloat(gainDb, m_gain)
        && sameFloat(q, m_q))
        return;
    m_valid = true;
    m_kind = kind;
    m_fc = fc;
    m_gain = gainDb;
    m_q = q;
    const BandFilter filter(kind, fc, gainDb, q);
    const auto &curveFreqs = bandCurveFreqs();
    for (int i = 0; i < kBandCurvePoints; ++i)
        m_curve[i] = filter.responseDb(curveFreqs[i]);
    const auto &combinedFreqs = combinedCurveFreqs();
    for (int i = 0; i < kCombinedCurvePoints; ++i)
        m_combined[i] = filter.responseDb(combinedFreqs[i]);
}

void CutResponse::update(float hpfFreq, const SectionQs &hpf, float lpfFreq, const SectionQs &lpf)
{
    auto sameQs = [](const SectionQs &a, const SectionQs &b) {
        return std::memcmp(a.data(), b.data(), sizeof(float) * a.size()) == 0;
    };
    // Both filters share one summed array, so a change to either recomputes both.
    if (m_valid && sameFloat(hpfFreq, m_hpfFreq) && sameFloat(lpfFreq, m_lpfFreq)
        && sameQs(hpf, m_hpf) && sameQs(lpf, m_lpf))
        return;
    m_valid = true;
    m_hpfFreq = hpfFreq;
    m_lpfFreq = lpfFreq;
    m_hpf = hpf;
    m_lpf = lpf;
    const auto &freqs = combinedCurveFreqs();
    for (int i = 0; i < kCombinedCurvePoints; ++i)
        m_combined[i] = cutResponseDb(hpfFreq, hpf, lpfFreq, lpf, freqs[i]);
}
