// One curve of a figure in the figure's own terms: its values in the file's intensity units and
// the axis position of each, whatever file family it came from. The figure layer draws traces;
// it never sees a spectrum file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace qolmar {

// The quantity the horizontal axis shows.
enum class AxisQuantity : unsigned char {
    Ppm,      // chemical shift, drawn reversed (high values on the left)
    Hz,       // frequency, drawn reversed
    Seconds,  // time of a free induction decay, drawn left to right
};

struct FigureTrace {
    std::string name;     // the legend's text, by default the input's name
    std::string nucleus;  // "1H", "13C"; empty when the file does not say
    double observeMHz = 0.0;
    AxisQuantity quantity = AxisQuantity::Ppm;
    // Point i lies at firstPosition + i * step on the axis (step is negative for a spectrum,
    // whose first point is the highest frequency).
    double firstPosition = 0.0;
    double step = 1.0;
    // Point i has the value samples[i] x unit: a loaded spectrum's 16-bit samples and the scale
    // that takes them back to the file's magnitudes. Half the memory of the values themselves,
    // and sixteen of them compare at once.
    std::vector<std::int16_t> samples;
    double unit = 1.0;

    std::size_t size() const { return samples.size(); }
    double value(std::size_t i) const { return samples[i] * unit; }
    double position(std::size_t i) const { return firstPosition + static_cast<double>(i) * step; }
    // The axis positions of the first and last point, lowest first; both 0 for an empty trace.
    double lowestPosition() const;
    double highestPosition() const;
};

}  // namespace qolmar
