#ifndef EQCURVE_H
#define EQCURVE_H

// The EQ graph's parameter model, the value it emits, its axis and the
// frequency responses of the bands and cut filters. No painting here.

#include <QMetaType>
#include <QtGlobal>

#include <array>

constexpr int kEqMaxBands = 31;      // band slots in EqCurveParams
constexpr int kHpfHandle = 100;      // handle number of the high-pass filter
constexpr int kLpfHandle = 200;      // handle number of the low-pass filter
constexpr int kShelfShape = 127;     // bandShape value that makes band 0/4 a shelf
constexpr float kEqMinHz = 20.0f;
constexpr float kEqMaxHz = 20000.0f;

// Emitted by the graph after every drag step.
struct GEQ_Param
{
    float gain = 0.0f;        // dB
    float q = 0.0f;
    qint32 handleFreq = 0;    // handle << 16 | frequency in whole Hz
};
Q_DECLARE_METATYPE(GEQ_Param)

// The graph's parameter set, copied whole between the graph and the pages.
struct EqCurveParams
{
    float freq[kEqMaxBands] = {};
    float gain[kEqMaxBands] = {};
    float q[kEqMaxBands] = {};
    qint32 bandShape[kEqMaxBands] = {};
    float hpfFreq = 0.0f;
    float lpfFreq = 0.0f;
    qint32 hpfType = 0;
    qint32 lpfType = 0;
    qint32 bandCount = -1;    // -1: nothing loaded
};

using SectionQs = std::array<float, 4>;   // 0 = empty section slot

// Section Qs of a cut-filter type 0..9; false (qs untouched) for any other type.
bool cutSectionQs(int type, SectionQs &qs);

// Frequencies for the responses: NaN, 0 and out-of-range values come back
// within 20..20000 Hz so no logarithm or division sees them.
float boundedHz(float hz);
// Gains likewise: NaN gives 0 dB, the rest is kept within ±100 dB.
float boundedGain(float db);

enum class BandKind { Peaking, LowShelf, HighShelf };
BandKind bandKind(const EqCurveParams &p, int band);

// Response in dB at f of one band, of one cut section, and of both cut sides.
float bandResponseDb(BandKind kind, float fc, float gainDb, float q, float f);
float cutSectionDb(bool highPass, float fc, float sectionQ, float f);
float cutResponseDb(float hpfFreq, const SectionQs &hpf, float lpfFreq, const SectionQs &lpf,
                    float f);

// The sampling frequencies: 245 band-curve points (1/24 octave) and 717
// combined-curve points (1/72 octave), both capped at 20000 Hz.
constexpr int kBandCurvePoints = 245;
constexpr int kCombinedCurvePoints = 717;
const std::array<float, kBandCurvePoints> &bandCurveFreqs();
const std::array<float, kCombinedCurvePoints> &combinedCurveFreqs();

// One band's response in dB on both sampling grids, recomputed only when
// the band's kind, frequency, gain or Q changed since the last update.
class BandResponse
{
public:
    void update(BandKind kind, float fc, float gainDb, float q);
    const std::array<float, kBandCurvePoints> &curveDb() const { return m_curve; }
    const std::array<float, kCombinedCurvePoints> &combinedDb() const { return m_combined; }

private:
    bool m_valid = false;
    BandKind m_kind = BandKind::Peaking;
    float m_fc = 0, m_gain = 0, m_q = 0;
    std::array<float, kBandCurvePoints> m_curve{};
    std::array<float, kCombinedCurvePoints> m_combined{};
};

// Both cut filters' summed response on the combined grid, cached likewise.
class CutResponse
{
public:
    void update(float hpfFreq, const SectionQs &hpf, float lpfFreq, const SectionQs &lpf);
    const std::array<float, kCombinedCurvePoints> &combinedDb() const { return m_combined; }

private:
    bool m_valid = false;
    float m_hpfFreq = 0, m_lpfFreq = 0;
    SectionQs m_hpf{}, m_lpf{};
    std::array<float, kCombinedCurvePoints> m_combined{};
};

// Plot geometry for a widget size, and the conversions between pixels,
// frequency, dB and cut-slider positions. All zero before the first size.
struct EqAxis
{
    float plotLeft = 0, plotTop = 0, plotWidth = 0, plotHeight = 0;
    float pxPerDb = 0;       // pixels per dB
    float pxPerLn = 0;       // pixels per natural-log unit of frequency
    float zeroDbY = 0;
    int rightEdge = 0;       // plot left + plot width, truncated

    static EqAxis forSize(int width, int height);
    bool isValid() const { return plotWidth > 0 && plotHeight > 0; }

    double freqToX(float hz) const;       // single-precision logarithm, 1..20000 Hz
    double freqToXExact(int hz) const;    // double-precision logarithm, handle centres
    int xToFreq(int x) const;             // truncated, not clamped
    double dbToY(float db) const;
    float yToDb(float y) const;
    int sliderPos(float hz) const;        // 0..1000
    int freqFromSlider(int position) const;
};

#endif // EQCURVE_H
