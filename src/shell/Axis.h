// The axis under the plot: its range, its tick step and its first label, turned into a scale
// (ui/Scale.h) on the axis row across the plot's columns.
//
//   frequency axis (ftDone 1): from the right edge to the left edge of the shown range, in ppm
//     (axisUnit 1: Hz / specFreq) or in Hz; values grow to the left;
//   time axis (ftDone 0): from firstShown to lastShown times the dwell time 1 / (2 widthHz),
//     in seconds whatever the unit; values grow to the right.
//
// The raw tick is a tenth of the range. The step starts at 0.0001 and grows by tens while ten
// times it does not pass the raw tick, then doubles until it reaches it: a power of ten times
// 1, 2, 4 or 8. The first label is the first multiple of the step (counted from a multiple of
// 100 just below the range) that is not below the start of the range.
//
// Ticks are 3 pixels tall centred on the axis row; labels have their top two rows below the axis
// line and two decimals, or as many more as the step needs so that neighbouring labels differ
// (a step of 0.008 ppm: three). A range that is not finite, or empty, draws the line only.
#pragma once

#include <cstdint>

#include "ui/Scale.h"

namespace qolmar {

class Spectrum;

struct AxisRange {
    double from = 0;
    double to = 0;
    double rawTick = 0;
};

// The step for a raw tick; not a number when the raw tick is not finite (an axis without ticks).
double TickStep(double rawTick);
// The first label for a range starting at from; not a number when from or step is not finite
// or the step is not positive.
double FirstLabel(double from, double step);

// The decimals of the labels for a step: 2, or the fewest that show the step itself (a power of
// ten times 1, 2, 4 or 8 down to 0.0001), so that labels a step apart never read the same; 2
// for a step that is not a positive finite number.
int LabelDecimals(double step);

// The range of the frequency axis between the edge frequencies (Hz) of the shown range.
AxisRange FrequencyAxisRange(float leftHz, float rightHz, double specFreq, std::uint8_t axisUnit);
// The range of the time axis of the spectrum's window.
AxisRange TimeAxisRange(const Spectrum& spectrum);

// The scale the axis is drawn as, in colour, on axisRow across the spectrum's plot columns.
ScaleParams AxisScale(const Spectrum& spectrum, float leftHz, float rightHz, std::uint8_t axisUnit,
                      int axisRow, std::uint8_t colour);

}  // namespace qolmar
