#include "processing/Processor.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "common/HotLoop.h"
#include "processing/Fourier.h"
#include "processing/WindowFunction.h"
#include "spectrum/Spectrum.h"

namespace qolmar {

namespace {

constexpr double kHzPerMHz = 1e6;
constexpr double kDegreesPerTurn = 360.0;

constexpr double kRadPerDegree = std::numbers::pi / 180.0;

// A phase that grows linearly over the points: start + j x step at point j (radians).
struct PhaseRamp {
    double start = 0.0;
    double step = 0.0;
};

// Point j of the spectrum ordered from the highest frequency down, the part from the ordered
// point first on, taken from the transform's bins and turned by the ramp. The ordered point a is
// the bin of frequency f = L/2 - a (in bins), which the transform keeps at (f + L) mod L. The
// rotation is renewed from the exact angle every kExactEvery points and turned on from there by
// the powers of one step, formed once (exact to far below the stored resolution over 2^21
// points); no point waits for the rotation of the one before.
QOLMAR_HOT_LOOP(void, takeOrdered,
                (std::span<const SpectrumPoint> bins, std::size_t first,
                 std::span<SpectrumPoint> points, const PhaseRamp& ramp),
                (bins, first, points, ramp)) {
    constexpr std::size_t kExactEvery = 1024;
    const std::size_t length = bins.size();
    std::vector<std::complex<double>> steps(std::min(kExactEvery, points.size()));
    const std::complex<double> turn = std::polar(1.0, ramp.step);
    std::complex<double> r = 1.0;
    for (auto& step : steps) {
        step = r;
        r = times(r, turn);
    }
    // The bins run down from the ordered point's one, wrapping round once past bin 0.
    const auto run = [&](std::size_t from, std::size_t count, std::size_t bin, std::size_t stepFrom,
                         std::complex<double> exact) {
        const SpectrumPoint* in = bins.data() + bin;
        SpectrumPoint* out = points.data() + from;
        const std::complex<double>* step = steps.data() + stepFrom;
        for (std::size_t b = 0; b < count; ++b)
            out[b] = turned(*(in - b), times(exact, step[b]));
    };
    for (std::size_t from = 0; from < points.size(); from += kExactEvery) {
        const std::complex<double> exact =
            std::polar(1.0, ramp.start + static_cast<double>(from) * ramp.step);
        const std::size_t count = std::min(kExactEvery, points.size() - from);
        const std::size_t at = first + from;
        const std::size_t before = at <= length / 2 ? std::min(count, length / 2 - at + 1) : 0;
        if (before > 0)
            run(from, before, length / 2 - at, 0, exact);
        if (before < count)
            run(from + before, count - before, length + length / 2 - (at + before), before, exact);
    }
}

bool isComplexMode(AcquisitionMode mode) {
    return mode == AcquisitionMode::Simultaneous || mode == AcquisitionMode::DigitalQuadrature;
}

// The words are float or double; given, when there is one, holds them and is given back as
// soon as the decay's points are formed, so that the transform's output takes its memory.
template <typename Word>
std::optional<ProcessedSpectrum> processWords(std::span<const Word> word, HeapArray<double>* given,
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

    // 1. and 2. Complex points, from the first whole point of the group delay on: the points
    // before it are dropped, the decay starts at point 0 (nothing wraps round).
    const double delay = complexWords ? s.groupDelay : 2.0 * s.groupDelay;
    const std::size_t available = complexWords ? used / 2 : used;
    // resolveSettings keeps the delay within the decay; the clamp keeps a caller that did not
    // ask it within the array.
    const auto shift =
        std::min(static_cast<std::size_t>(std::max(0.0, std::floor(delay))), available);
    const double fraction = delay - static_cast<double>(shift);
    // The points that hold the decay; the window spans them all, the transform takes those
    // within its length (truncation) and zeros after them (5., zero filling).
    const std::size_t held = available - shift;
    std::vector<SpectrumPoint> points(std::max(held, transformLength));
    if (complexWords) {
        const Word* pair = word.data() + 2 * shift;
        for (std::size_t k = 0; k < held; ++k)
            points[k] = {static_cast<float>(pair[2 * k]), static_cast<float>(pair[2 * k + 1])};
    } else {
        // One turn of i per word for the sequential mode: point k is then the k-th sample of a
        // complex signal seen at twice the rate, its band centred on the transmitter. The turn
        // counts the words as stored, the dropped ones included.
        static constexpr std::complex<double> kQuarterTurns[4] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
        const Word* real = word.data() + shift;
        for (std::size_t k = 0; k < held; ++k) {
            points[k] = static_cast<float>(real[k]);
            if (s.mode == AcquisitionMode::Sequential)
                points[k] = turned(points[k], kQuarterTurns[(k + shift) % 4]);
        }
    }

    if (given != nullptr) {
        given->reset();
        word = {};
    }

    // 3. First point.
    if (held > 0)
        points[0] *= 0.5;

    // 4. Window.
    const double dwell = complexWords ? 1.0 / s.swh : 0.5 / s.swh;  // s
    applyWindow(std::span(points).first(held), dwell, s);

    // 6. Transform, out of place, then order from the highest frequency down. The real modes
    // keep the half of their band: one channel the positive frequencies (the left half), the
    // sequential mode the middle.
    const std::size_t length = transformLength;
    std::vector<SpectrumPoint> bins(length);
    if (!Fourier::available()) {
        error = std::string("the Fourier transform library ") + Fourier::libraryFile() +
                " cannot be opened";
        return std::nullopt;
    }
    if (!Fourier::forward(std::span(points).first(length), std::min(held, length), bins)) {
        error = "the transform of " + std::to_string(transformLength) + " points failed";
        return std::nullopt;
    }
    const std::size_t first = complexWords || s.mode != AcquisitionMode::Sequential ? 0 : size / 2;

    // The fraction of the group delay: a shift of the decay by `fraction` points is the phase
    // 2 pi fraction f / L at the frequency f (bins), f = L/2 - a at the ordered point a.
    const double fractionStep = -2.0 * std::numbers::pi * fraction / static_cast<double>(length);
    PhaseRamp ramp{std::numbers::pi * fraction + static_cast<double>(first) * fractionStep,
                   fractionStep};
    // 7. Phase: a stored or given one is a ramp too (-(PHC0 + PHC1 j / n) in degrees), taken in
    // the same pass; the automatic one is found on the spectrum with the fraction taken out.
    ProcessedSpectrum out;
    if (!s.autoPhase) {
        out.phase = Phase{s.phc0, s.phc1};
        ramp.start -= s.phc0 * kRadPerDegree;
        ramp.step -= s.phc1 * kRadPerDegree / static_cast<double>(size);
    }
    points.resize(size);
    takeOrdered(bins, first, points, ramp);
    bins = {};
    if (s.autoPhase) {
        out.phase = automaticPhase(points);
        applyPhase(points, out.phase);
        out.phase.phc0 = std::fmod(out.phase.phc0 + kDegreesPerTurn, kDegreesPerTurn);
    }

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
    return processWords(words, nullptr, s, heap, error);
}

std::optional<ProcessedSpectrum> processDecay(std::span<const double> words,
                                              const ProcessingSettings& s, HeapBudget& heap,
                                              std::string& error) {
    return processWords(words, nullptr, s, heap, error);
}

std::optional<ProcessedSpectrum> processDecay(HeapArray<double> words, std::size_t count,
                                              const ProcessingSettings& s, HeapBudget& heap,
                                              std::string& error) {
    const std::span<const double> held(words.data(), std::min(count, words.size()));
    return processWords(held, &words, s, heap, error);
}

}  // namespace qolmar
