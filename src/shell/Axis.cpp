#include "shell/Axis.h"

#include <cmath>
#include <limits>

#include "common/Numeric.h"
#include "shell/Settings.h"
#include "spectrum/Spectrum.h"

namespace qolmar {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// Enough steps to walk from a label one step below the range onto it; a range so far from zero
// that adding the step no longer changes the value gets its label computed instead.
constexpr int kLabelSteps = 4;
constexpr int kMinLabelDecimals = 2;
// The smallest step, 0.0001, needs four; the bound keeps a label within its field.
constexpr int kMaxLabelDecimals = 6;

}  // namespace

double TickStep(double rawTick) {
    if (!std::isfinite(rawTick))
        return kNaN;
    // A raw tick that is a power of ten is the step itself (0.1 gives 0.1, not 0.16).
    double step = 0.0001;
    while (step < rawTick) {
        if (step * 10 <= rawTick) {
            step *= 10;
        } else {
            while (step < rawTick)
                step *= 2;
        }
    }
    return step;
}

double FirstLabel(double from, double step) {
    if (!std::isfinite(from) || !std::isfinite(step) || !(step > 0))
        return kNaN;
    const double base = std::trunc((from - 100) / 100) * 100;
    double v = std::trunc((from - base) / step - 1) * step + base;
    for (int i = 0; i < kLabelSteps && v < from; ++i)
        v += step;
    if (v < from)
        v += std::ceil((from - v) / step) * step;
    return v;
}

int LabelDecimals(double step) {
    if (!std::isfinite(step) || !(step > 0))
        return kMinLabelDecimals;
    int decimals = kMinLabelDecimals;
    double scaled = step * std::pow(10.0, decimals);
    // A step shows itself once it is a whole number of the last decimal's units (within the
    // rounding of its single-precision form).
    while (decimals < kMaxLabelDecimals && std::fabs(scaled - std::round(scaled)) > 1e-3 * scaled) {
        ++decimals;
        scaled *= 10;
    }
    return decimals;
}

AxisRange FrequencyAxisRange(float leftHz, float rightHz, double specFreq, std::uint8_t axisUnit) {
    const double divisor = axisUnit == kAxisPpm ? specFreq : 1.0;
    AxisRange r;
    r.from = rightHz / divisor;
    r.to = leftHz / divisor;
    r.rawTick = (static_cast<double>(leftHz) - rightHz) / 10 / divisor;
    return r;
}

AxisRange TimeAxisRange(const Spectrum& s) {
    // The acquisition time of the whole data, kept in single precision.
    const float acquisition = toFloat32(s.header.size / (2 * s.header.widthHz));
    const double dwell = acquisition / static_cast<double>(s.header.size);
    AxisRange r;
    r.to = s.lastShown * dwell;
    r.from = s.firstShown * dwell;
    r.rawTick = (r.to - r.from) / 10;
    return r;
}

ScaleParams AxisScale(const Spectrum& s, float leftHz, float rightHz, std::uint8_t axisUnit,
                      int axisRow, std::uint8_t colour) {
    const bool frequency = s.header.ftDone == 1;
    const AxisRange r = frequency ? FrequencyAxisRange(leftHz, rightHz, s.header.specFreq, axisUnit)
                                  : TimeAxisRange(s);
    const double step = TickStep(r.rawTick);
    ScaleParams scale;
    scale.x = s.plotLeft;
    scale.y = axisRow;
    scale.width = s.plotWidth;
    scale.tickHalf = 1;
    scale.labelWidth = 2;
    scale.labelDecimals = LabelDecimals(step);
    scale.from = toFloat32(r.from);
    scale.to = toFloat32(r.to);
    scale.firstTick = toFloat32(FirstLabel(r.from, step));
    scale.step = toFloat32(step);
    scale.reversed = frequency;
    scale.colour = colour;
    scale.function = PixelOp::Replace;
    return scale;
}

}  // namespace qolmar
