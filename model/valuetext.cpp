/*
 * Converts device-encoded integers into Hz, dB and label texts, and Hz and dB back into encodings.
 * Nothing is kept between calls but one constant table, so call order does not matter. The effect
 * texts test for the 7-bit range before they scale a value, and give a fixed text outside it.
 * Several of them scale in integers, which drops the fraction before the text is formatted.
 */
#include "valuetext.h"

#include <QtGlobal>
#include <array>
#include <cmath>
#include <limits>

namespace {

QString fixed(double x, int decimals)
{
    return QString::number(x, 'f', decimals);
}

bool isEffectValue(int p)
{
    return p >= 0 && p <= 127;
}

// p*k/127 in integer arithmetic, the scaling of most effect texts.
int scaled(int p, int k)
{
    // Multiplying first keeps the precision: p / 127 alone would be 0 for every value below 127.
    // Callers check the range before, which also keeps the product small.
    return p * k / 127;
}

} // namespace

// Neighbouring segments meet at their joints: index 130 gives 150 Hz, 305 gives 500, 605 gives
// 1400 and 1255 gives 4000. A changed slope needs a new offset here and a matching change in
// hzToFreqIndex.
int freqIndexToHz(int index)
{
    if (index <= 130)
        return index + 20;
    if (index <= 305)
        return 2 * index - 110;
    if (index <= 605)
        return 3 * index - 415;
    if (index <= 1255)
        return 4 * index - 1020;
    return 10 * index - 8550;
}

// Division drops what lies between two steps, so 153 Hz gives index 131, which reads back as 152
// Hz.
int hzToFreqIndex(int hz)
{
    if (hz <= 150)
        return hz - 20;
    if (hz <= 500)
        return (hz - 150) / 2 + 130;
    if (hz <= 1400)
        return (hz - 500) / 3 + 305;
    if (hz <= 4000)
        return (hz - 1400) / 4 + 605;
    return (hz - 4000) / 10 + 1255;
}

int dbToLevel(float db)
{
    // The single-precision argument widened, then truncated: 0.7f gives 126.
    const double level = double(db) * 10 + 120;
    // Converting an out-of-range double to int is undefined, hence the bounds. The negated test
    // also catches NaN, which ends at the minimum.
    if (!(level > std::numeric_limits<int>::min() && level < std::numeric_limits<int>::max()))
        return level > 0 ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min();
    return int(level);
}

float levelToDb(int level)
{
    // Widened so that subtracting from a level near the int minimum cannot overflow.
    return float(qint64(level) - 120) / 10.0f;
}

QString faderToText(int v)
{
    // Seven segments; the blank before "dB" belongs to the three middle ones.
    if (v < 35)
        return "-" + fixed((60.0 - v) * 2, 1) + "dB";
    if (v < 135)
        return "-" + fixed((160 - v) * 0.4, 1) + "dB";
    if (v < 160)
        return "-" + fixed(10 + (135 - v) * 5.0 / 25.0, 1) + " dB";
    if (v < 190)
        return "-" + fixed(5 + (160 - v) * 5.0 / 30.0, 1) + " dB";
    if (v == 190)
        return QStringLiteral("0dB");
    if (v < 215)
        return "+" + fixed((v - 190) * 5.0 / 25.0, 1) + " dB";
    return "+" + fixed(5 + (double(v) - 215) * 5.0 / 35.0, 1) + "dB";
}

// n counts tenths of a dB above -32 dB: 0 gives -32.0dB, 1 gives n = 6 and -31.4dB, 48 gives
// 0.0dB, 63 gives 10.0dB. Outside that span the text is empty.
QString gainToText(int v)
{
    // Each step is 2/3 dB, shown truncated to 0.1 dB.
    const qint64 n = qint64(20) * v / 3;
    if (n >= 0 && n < 320)
        return "-" + fixed((320 - n) / 10.0, 1) + "dB";
    if (n >= 320 && n <= 420)
        return fixed((n - 320) / 10.0, 1) + "dB";
    return QString();
}

QString thresholdToText(int v)
{
    if (v < 50)
        return "-" + fixed(50.0 - v, 1) + "dB";
    if (v == 50)
        return QStringLiteral("0dB");
    return "+" + fixed(v - 50.0, 1) + "dB";
}

QString panToText(int v)
{
    if (v < 100)
        return "L " + QString::number(100 - qint64(v)) + "%";
    if (v == 100)
        return QStringLiteral("L = R ");
    return "R " + QString::number(qint64(v) - 100) + "%";
}

QString mfToText(int v)
{
    if (v > 0)
        return "FB" + QString::number(v);
    if (v == 0)
        return QStringLiteral("OFF");
    return QString();
}

QString toneGainText(int p)
{
    // -12..0 dB over the lower half, 0..+6 dB over the upper half, each entry
    // rounded to 0.1 dB (halves away from zero) and held in single precision.
    static const std::array<float, 128> table = [] {
        std::array<float, 128> t{};
        for (int i = 0; i < 128; ++i) {
            const double db = i <= 64 ? -12.0 + 12.0 * i / 64 : 6.0 * (i - 64) / 63;
            t[i] = float(std::round(db * 10) / 10);
        }
        return t;
    }();
    // Must precede the lookup, since p indexes the table unchecked.
    if (!isEffectValue(p))
        return QStringLiteral("-12 dB");
    return fixed(table[p], 2) + " dB";
}

QString rateText(int p)
{
    if (!isEffectValue(p))
        return QStringLiteral("0 Hz");
    return fixed(p * 5.99 / 127, 2) + " Hz";
}

QString percentText(int p)
{
    if (!isEffectValue(p))
        return QStringLiteral("0 %");
    return fixed(scaled(p, 100), 2) + " %";
}

// Division truncates toward zero, so 60 to 68 all read 0. Values outside the range take the nearer
// end.
QString semitoneText(int p)
{
    if (p > 127)
        return QStringLiteral("12");
    if (p < 0)
        return QStringLiteral("-12");
    return QString::number((p - 64) / 5);
}

QString filterFreqText(int p)
{
    if (!isEffectValue(p))
        return QStringLiteral("0 Hz");
    return QString::number(scaled(p, 8000)) + " Hz";
}

QString modDelayText(int p)
{
    if (!isEffectValue(p))
        return QStringLiteral("0 ms");
    const float delay = float(p * 19.34 / 127);
    // The offset makes the range 0.66 to 20.00 ms.
    return fixed(delay + 0.66, 2) + " ms";
}

QString preHpFreqText(int p)
{
    if (!isEffectValue(p))
        return QStringLiteral("0 Hz");
    return fixed(scaled(p, 1200), 2) + " Hz";
}

QString msText(int p)
{
    if (!isEffectValue(p))
        return QStringLiteral("0 ms");
    return QString::number(p) + " ms";
}

QString percent200Text(int p)
{
    if (!isEffectValue(p))
        return QStringLiteral("0 %");
    return QString::number(scaled(p, 200)) + " %";
}

QString dampFreqText(int p)
{
    if (!isEffectValue(p))
        return QStringLiteral("1500 Hz");
    // The offset follows the truncation: 64 gives 3275 + 1500 = 4775 Hz, and 127 gives 8000 Hz.
    return QString::number(scaled(p, 6500) + 1500) + " Hz";
}

QString delayTimeText(int p)
{
    if (!isEffectValue(p))
        return QStringLiteral("0 ms");
    return QString::number(scaled(p, 1200)) + " ms";
}
