#ifndef LEVELMETER_H
#define LEVELMETER_H

// The main level meters of the two overview pages: three stacked progress
// bars, 0-90 (green), 90-120 (yellow) and 120-127 (red), that read as one
// meter of 0-127.

#include <array>
#include <optional>

class QProgressBar;

// The values of the three bars for a level, low bar first: up to 90 the low
// bar shows the level and the others are empty, up to 120 the low bar is full
// and the middle one shows the level, up to 127 the two are full and the top
// one shows the level. Below 0 shows as 0 (the device's levels are 0-255, so
// only a caller's own value can be negative); 128 or more is no level to show
// and gives nothing, so the meter stays as it was.
std::optional<std::array<int, 3>> meterSegments(int level);

// Shows a level on a meter's bars, which take their values at once. A
// progress bar repaints itself synchronously on every change of its value;
// these repaints are held back until one display frame after a bar's first
// change, so each bar is drawn at most once per frame, with its latest value,
// however many levels come in.
void showMeterLevel(int level, QProgressBar *low, QProgressBar *middle, QProgressBar *top);

#endif // LEVELMETER_H
