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

bool isComplexMode(AcquisitionMode mode) {
    return mode == AcquisitionMode::Simultaneous || mode == AcquisitionMode::DigitalQuadrature;
}

}  // namespace

std::optional<ProcessedSpectrum> processDecay(std::span<const double> words,
                                              const ProcessingSettings& s, HeapBudget& heap,
                                              std::string& error) {
    const std::size_t used = std::min<std::size_t>(words.size(), static_cast<std::size_t>(s.words));
    const bool complexWords = isComplexMode(s.mode);
    const std::size_t size = static_cast<std::size_t>(s.size);
    const std::size_t transformLength = complexWords ? size : 2 * size;

    // The transform array and the library's own copy of it.
    HeapBooking booking(heap);
    if (!booking.grow(transformLength * 2 * sizeof(std::complex<double>), kMemoryReserve)) {
        error = "not enough memory for a spectrum of " + std::to_string(size) + " points";
        return std::nullopt;
    }

    // 1. Complex points.
    std::vector<std::complex<double>> points;
    if (complexWords) {
        points.resize(used / 2);
        for (std::size_t k = 0; k < points.size(); ++k)
            points[k] = {words[2 * k], words[2 * k + 1]};
    } else {
        points.resize(used);
        // One turn of i per word for the sequential mode: point k is then the k-th sample of a
        // complex signal seen at twice the rate, its band centred on the transmitter.
        static constexpr std::complex<double> kQuarterTurns[4] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
        for (std::size_t k = 0; k < points.size(); ++k) {
            points[k] = words[k];
            if (s.mode == AcquisitionMode::Sequential)
                points[k] *= kQuarterTurns[k % 4];
        }
    }

    // 2. Whole points of the group delay.
    const double delay = complexWords ? s.groupDelay : 2.0 * s.groupDelay;
    const auto shift = static_cast<std::size_t>(std::floor(delay));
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

    // 6. Transform, then order from the highest frequency down: point j is the bin of frequency
    // f = L/2 - j (in bins), which the transform keeps at (f + L) mod L.
    if (!Fourier::forward(points)) {
        error = "the transform of " + std::to_string(transformLength) + " points failed";
        return std::nullopt;
    }
    const std::size_t length = transformLength;
    std::vector<std::complex<double>> ordered(length);
    for (std::size_t j = 0; j < length; ++j) {
        const std::size_t bin = (length / 2 + length - j) % length;
        ordered[j] = points[bin];
    }
    points.swap(ordered);
    ordered.clear();
    ordered.shrink_to_fit();

    // The fraction of the group delay: a shift of the decay by `fraction` points is the phase
    // 2 pi fraction f / L at the frequency f (bins), f = L/2 - j.
    if (fraction != 0.0) {
        for (std::size_t j = 0; j < length; ++j) {
            const double f = static_cast<double>(length / 2) - static_cast<double>(j);
            points[j] *= std::polar(
                1.0, 2.0 * std::numbers::pi * fraction * f / static_cast<double>(length));
        }
    }

    // The real modes keep the half of their band: one channel the positive frequencies (the
    // left half), the sequential mode the middle.
    if (!complexWords) {
        const std::size_t first = s.mode == AcquisitionMode::Sequential ? size / 2 : 0;
        points.erase(points.begin(), points.begin() + static_cast<std::ptrdiff_t>(first));
        points.resize(size);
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

}  // namespace qolmar
