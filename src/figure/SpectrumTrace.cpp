#include "figure/SpectrumTrace.h"

#include <algorithm>
#include <utility>

namespace qolmar {

FigureTrace traceOf(const Spectrum& spectrum, AxisQuantity quantity, std::string name,
                    std::string nucleus) {
    const SpectrumHeader& h = spectrum.header;
    FigureTrace trace;
    trace.name = std::move(name);
    trace.nucleus = std::move(nucleus);
    trace.observeMHz = h.specFreq;
    const std::size_t words =
        std::min<std::size_t>(spectrum.storedSamples(), static_cast<std::size_t>(h.size));
    const auto wordsPerPoint = static_cast<std::size_t>(spectrum.wordsPerPoint());
    const double wordStep = static_cast<double>(wordsPerPoint);
    if (h.ftDone == 0) {
        trace.quantity = AxisQuantity::Seconds;
        trace.firstPosition = 0.0;
        trace.step = wordStep / (2.0 * h.widthHz);
    } else {
        const double firstHz = h.offsetHz + (static_cast<double>(h.size) - 1.0) * h.hzPerPoint;
        const double perPpm = quantity == AxisQuantity::Ppm ? h.specFreq : 1.0;
        trace.quantity = quantity;
        trace.firstPosition = firstHz / perPpm;
        trace.step = -wordStep * h.hzPerPoint / perPpm;
    }
    // Back to the file's magnitudes: the loaded 16-bit samples were scaled down from them.
    const double unit = spectrum.maxAbs > 0 && spectrum.scaleReference > 0
                            ? static_cast<double>(spectrum.scaleReference) / spectrum.maxAbs
                            : 1.0;
    trace.values.reserve(words / wordsPerPoint + 1);
    for (std::size_t k = 0; k < words; k += wordsPerPoint)
        trace.values.push_back(static_cast<float>(spectrum.sample(k) * unit));
    return trace;
}

}  // namespace qolmar
