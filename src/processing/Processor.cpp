#include "processing/Processor.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "processing/Fourier.h"
#include "processing/WindowFunction.h"
#include "spectrum/Spectrum.h"

namespace qolmar {

namespace {

constexpr double kHzPerMHz = 1e6;
constexpr double kDegreesPerTurn = 360.0;

// Turns point j by start + j x step (radians), by a rotation that is renewed from the exact
// angle every kExactEvery points.
void rotateBySteps(std::vector<SpectrumPoint>& points, double start, double step) {
    constexpr std::size_t kExactEvery = 1024;
    const std::complex<double> turn = std::polar(1.0, step);
    std::complex<double> r;
    for (std::size_t j = 0; j < points.size(); ++j) {
        if (j % kExactEvery == 0)
            r = std::polar(1.0, start + static_cast<double>(j) * step);
        points[j] = turned(points[j], r);
        r = times(r, turn);
    }
}

bool isComplexMode(AcquisitionMode mode) {
    return mode == AcquisitionMode::Simultaneous || mode == AcquisitionMode::DigitalQuadrature;
}

// The words are float or double.
template <typename Word>
std::optional<ProcessedSpectrum> processWords(std::span<const Word> word,
                                              const ProcessingSettings& s, HeapBudget& heap,
                                              std::string& error) {
    const std::size_t wordCount = word.size();
    const std::size_t used = std::min<std::size_t>(wordCount, static_cast<std::size_t>(s.words));
    const bool complexWords = isComplexMode(s.mode);
    const std::size_t size = static_cast<std::size_t>(s.size);
    const std::size_t transformLength = complexWords ? size : 2 * size;

    // The transform's input and output arrays.
    HeapBooking booking(heap);
    if (!booking.grow(transformLength * 2 * sizeof(SpectrumPoint), kMemoryReserve)) {
        error = "not enough memory for a spectrum of " + std::to_string(size) + " points";
        return std::nullopt;
    }

    // 1. Complex points.
    std::vector<SpectrumPoint> points;
    if (complexWords) {
        points.resize(used / 2);
        for (std::size_t k = 0; k < points.size(); ++k)
            points[k] = {static_cast<float>(word[2 * k]), static_cast<float>(word[2 * k + 1])};
    } else {
        points.resize(used);
        // One turn of i per word for the sequential mode: point k is then the k-th sample of a
        // complex signal seen at twice the rate, its band centred on the transmitter.
        static constexpr std::complex<double> kQuarterTurns[4] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
        for (std::size_t k = 0; k < points.size(); ++k) {
            points[k] = static_cast<float>(word[k]);
            if (s.mode == AcquisitionMode::Sequential)
                points[k] = turned(points[k], kQuarterTurns[k % 4]);
        }
    }

    // 2. Whole points of the group delay.
    const double delay = complexWords ? s.groupDelay : 2.0 * s.groupDelay;
    // resolveSettings keeps the delay within the decay; the clamp keeps a caller that did not
    // ask it within the array.
    const auto shift =
        std::min(static_cast<std::size_t>(std::max(0.0, std::floor(delay))), points.size());
    const double fraction = delay - static_cast<double>(shift);
    if (shift > 0) {
        points.erase(points.begin(), points.begin() + static_cast<std::ptrdiff_t>(shift));
        points.resize(points.size() + shift);
    }
    const std::size_t held = points.size() - shift;  // points that hold the decay

    // 3. First point.
    if (!points.empty())
        points[0] *= 0.5;

    // 4. Window.
    const double dwell = complexWords ? 1.0 / s.swh : 0.5 / s.swh;  // s
    applyWindow(std::span(points).first(std::min(held, points.size())), dwell, s);

    // 5. Zero filling.
    points.resize(transformLength);

    // 6. Transform, out of place, then order from the highest frequency down: point j is the
    // bin of frequency f = L/2 - j (in bins), which the transform keeps at (f + L) mod L. The
    // real modes keep the half of their band: one channel the positive frequencies (the left
    // half), the sequential mode the middle.
    const std::size_t length = transformLength;
    std::vector<SpectrumPoint> bins(length);
    if (!Fourier::forward(points, bins)) {
        error = "the transform of " + std::to_string(transformLength) + " points failed";
        return std::nullopt;
    }
    const std::size_t first = complexWords || s.mode != AcquisitionMode::Sequential ? 0 : size / 2;
    points.resize(size);
    for (std::size_t j = 0; j < size; ++j) {
        const std::size_t at = first + j;  // the point in the whole ordered transform
        points[j] = bins[at <= length / 2 ? length / 2 - at : length + length / 2 - at];
    }
    bins = {};

    // The fraction of the group delay: a shift of the decay by `fraction` points is the phase
    // 2 pi fraction f / L at the frequency f (bins), f = L/2 - j: a constant step from point to
    // point, taken by rotation (exact to far below the stored resolution over 2^21 points).
    if (fraction != 0.0) {
        const double step = -2.0 * std::numbers::pi * fraction / static_cast<double>(length);
        rotateBySteps(points, std::numbers::pi * fraction + static_cast<double>(first) * step,
                      step);
    }

    ProcessedSpectrum out;
    // 7. Phase.
    out.phase = s.autoPhase ? automaticPhase(points) : Phase{s.phc0, s.phc1};
    applyPhase(points, out.phase);
    if (s.autoPhase)
        out.phase.phc0 = std::fmod(out.phase.phc0 + kDegreesPerTurn, kDegreesPerTurn);

    // 8. Axis.
    out.sf = s.sf;
    out.swp = s.swh;
    // One channel sees the band above the transmitter only: it is the right edge.
    const double leftOfTransmitter =
        s.mode == AcquisitionMode::SingleChannel ? s.swh : s.swh / 2.0;  // Hz
    out.offsetPpm = (s.sfo1 / s.sf - 1.0) * kHzPerMHz + leftOfTransmitter / s.sf;
    out.points = std::move(points);
    return out;
}

}  // namespace

std::optional<ProcessedSpectrum> processDecay(std::span<const float> words,
                                              const ProcessingSettings& s, HeapBudget& heap,
                                              std::string& error) {
    return processWords(words, s, heap, error);
}

std::optional<ProcessedSpectrum> processDecay(std::span<const double> words,
                                              const ProcessingSettings& s, HeapBudget& heap,
                                              std::string& error) {
    return processWords(words, s, heap, error);
}

}  // namespace qolmar
