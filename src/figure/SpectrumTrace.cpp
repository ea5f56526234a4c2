/*
 * Copies the shown points of a spectrum or decay into a trace and derives the axis start, the step
 * and the intensity unit from its header and scale. The header's ftDone decides between a time
 * axis and a frequency axis. widthHz must not be zero for a decay, nor specFreq for a ppm axis, as
 * they are divisors.
 */
#include "figure/SpectrumTrace.h"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace qolmar {

FigureTrace traceOf(const Spectrum& spectrum, AxisQuantity quantity, std::string name,
                    std::string nucleus) {
    const SpectrumHeader& h = spectrum.header;
    FigureTrace trace;
    trace.name = std::move(name);
    trace.nucleus = std::move(nucleus);
    trace.observeMHz = h.specFreq;
    // The smaller of the stored and the declared count, so the copy below stays within both.
    const std::size_t words =
        std::min<std::size_t>(spectrum.storedSamples(), static_cast<std::size_t>(h.size));
    const auto wordsPerPoint = static_cast<std::size_t>(spectrum.wordsPerPoint());
    const double wordStep = static_cast<double>(wordsPerPoint);
    if (h.ftDone == 0) {
        trace.quantity = AxisQuantity::Seconds;
        trace.firstPosition = 0.0;
        trace.step = wordStep / (2.0 * h.widthHz);
    } else {
        // Uses the declared size, not words, so points keep their positions when fewer samples are
        // stored. With size 4, offsetHz 100 and hzPerPoint 10 the first point lies at 130 Hz; for
        // pairs the step is -20, which puts the second at 110.
        const double firstHz = h.offsetHz + (static_cast<double>(h.size) - 1.0) * h.hzPerPoint;
        const double perPpm = quantity == AxisQuantity::Ppm ? h.specFreq : 1.0;
        trace.quantity = quantity;
        trace.firstPosition = firstHz / perPpm;
        trace.step = -wordStep * h.hzPerPoint / perPpm;
    }
    // The samples' scale back to the file's magnitudes: they were scaled down from them.
    trace.unit = spectrum.maxAbs > 0 && spectrum.scaleReference > 0
                     ? static_cast<double>(spectrum.scaleReference) / spectrum.maxAbs
                     : 1.0;
    // Block by block: a block holds a whole number of points (kBlockSamples is even).
    trace.samples.reserve((words + wordsPerPoint - 1) / wordsPerPoint);
    for (std::size_t first = 0; first < words; first += kBlockSamples) {
        const std::int16_t* data = &spectrum.blocks[first / kBlockSamples].data[0];
        // The count of words to take from this block, less than a full block only at the end.
        const std::size_t end = std::min(words - first, kBlockSamples);
        if (wordsPerPoint == 1) {
            trace.samples.insert(trace.samples.end(), data, data + end);
        } else {
            // A last pair with only its first word still gives a point: 5 words make 3 points, the
            // number reserved above.
            for (std::size_t k = 0; k < end; k += wordsPerPoint)
                trace.samples.push_back(data[k]);
        }
    }
    return trace;
}

}  // namespace qolmar
