#ifndef VALUETEXT_H
#define VALUETEXT_H

// Conversions between the model's device encodings and physical units, and the
// label texts the pages show next to sliders. Pure functions.

#include <QString>

// Frequency index 0..2855 <-> Hz on the device's piecewise-linear scale
// (1 Hz steps to 150 Hz, then 2, 3, 4 and 10 Hz steps up to 20000 Hz).
// Neither clamps: callers keep Hz within 20..20000.
int freqIndexToHz(int index);
int hzToFreqIndex(int hz);

// Gain in dB <-> level (dB*10 + 120, truncated toward zero).
int dbToLevel(float db);
float levelToDb(int level);

QString faderToText(int value);      // fader or send position 0..250
QString gainToText(int value);       // input gain 0..63
QString thresholdToText(int value);  // compressor threshold 0..56
QString panToText(int value);        // pan 0..200
QString mfToText(int value);         // AUX frequency-shift step

// Effect parameter texts: raw 7-bit value 0..127, a fixed text outside it.
QString toneGainText(int p);
QString rateText(int p);
QString percentText(int p);
QString semitoneText(int p);
QString filterFreqText(int p);
QString modDelayText(int p);
QString preHpFreqText(int p);
QString msText(int p);
QString percent200Text(int p);
QString dampFreqText(int p);
QString delayTimeText(int p);

#endif // VALUETEXT_H
