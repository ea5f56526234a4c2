// The processor on synthetic decays of known lines: each acquisition mode and window gives the
// line back at its frequency, with its width and in phase; the digital filter's delay, given or
// looked up, leaves no phase twist; zero filling refines the axis without moving the line.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "SyntheticDecay.h"
#include "processing/Processor.h"
#include "processing/WindowFunction.h"

namespace qolmar {
namespace {

using test::Line;

constexpr double kSwh = 1000.0;  // Hz
constexpr double kSfo1 = 400.0;  // MHz

struct Found {
    double hz = 0, widthHz = 0, phaseDegrees = 0;
};

double hzAt(const ProcessedSpectrum& p, double j, const ProcessingSettings& s) {
    const double ppm = p.offsetPpm - j * (p.swp / p.sf) / static_cast<double>(p.points.size());
    return ppm * p.sf - (s.sfo1 - p.sf) * 1e6;
}

// The line whose top is nearest to hz: its top (parabola through the three points of largest
// magnitude), its width at half the height of its real part, its phase at the top.
Found lineNear(const ProcessedSpectrum& p, const ProcessingSettings& s, double hz) {
    const double step = p.swp / static_cast<double>(p.points.size());
    const auto guess = static_cast<std::ptrdiff_t>(std::lround((hzAt(p, 0, s) - hz) / step));
    const std::ptrdiff_t from = std::max<std::ptrdiff_t>(1, guess - 40);
    const std::ptrdiff_t to =
        std::min<std::ptrdiff_t>(static_cast<std::ptrdiff_t>(p.points.size()) - 2, guess + 40);
    std::ptrdiff_t top = from;
    for (std::ptrdiff_t j = from; j <= to; ++j) {
        if (std::abs(p.points[j]) > std::abs(p.points[top]))
            top = j;
    }
    const double a = std::abs(p.points[top - 1]), b = std::abs(p.points[top]),
                 c = std::abs(p.points[top + 1]);
    const double shift = 0.5 * (a - c) / (a - 2 * b + c);
    Found f;
    f.hz = hzAt(p, static_cast<double>(top) + shift, s);
    f.phaseDegrees = std::arg(p.points[top]) * 180 / std::numbers::pi;
    const double half = p.points[top].real() / 2;
    double left = static_cast<double>(top), right = left;
    for (std::ptrdiff_t j = top; j > 0; --j) {
        if (p.points[j - 1].real() < half) {
            left = static_cast<double>(j) -
                   (p.points[j].real() - half) / (p.points[j].real() - p.points[j - 1].real());
            break;
        }
    }
    for (std::ptrdiff_t j = top; j + 1 < static_cast<std::ptrdiff_t>(p.points.size()); ++j) {
        if (p.points[j + 1].real() < half) {
            right = static_cast<double>(j) +
                    (p.points[j].real() - half) / (p.points[j].real() - p.points[j + 1].real());
            break;
        }
    }
    f.widthHz = (right - left) * step;
    return f;
}

ProcessingSettings settingsFor(AcquisitionMode mode, std::size_t words, std::int64_t size) {
    ProcessingSettings s;
    s.mode = mode;
    s.words = static_cast<std::int64_t>(words);
    s.size = size;
    s.swh = kSwh;
    s.sfo1 = s.bf1 = s.sf = kSfo1;
    s.autoPhase = true;
    return s;
}

double phaseError(double degrees) {
    return std::abs(std::remainder(degrees, 360.0));
}

// Every mode and window: a line of 2 Hz at 123 Hz (one channel: 323 Hz, its band is 0 .. SW)
// with a phase of 40 degrees comes back where it was, in phase and with the width the window
// gives it.
TEST(Processor, RecoversTheLineInEveryModeAndWindow) {
    struct Case {
        AcquisitionMode mode;
        WindowKind window;
        double lb, gb, ssb;
        double widthMin, widthMax;  // Hz
    };
    using M = AcquisitionMode;
    using W = WindowKind;
    const Case cases[] = {
        {M::DigitalQuadrature, W::None, 0, 0, 0, 1.9, 2.1},
        {M::Simultaneous, W::None, 0, 0, 0, 1.9, 2.1},
        {M::Sequential, W::None, 0, 0, 0, 1.9, 2.1},
        {M::SingleChannel, W::None, 0, 0, 0, 1.9, 2.1},
        {M::DigitalQuadrature, W::Exponential, 3, 0, 0, 4.8, 5.2},  // 2 + LB
        {M::DigitalQuadrature, W::Gaussian, -1, 0.1, 0, 1.0, 1.8},  // narrowed
        {M::DigitalQuadrature, W::Sine, 0, 0, 2, 1.9, 2.1},         // a cosine over 8 s
        {M::DigitalQuadrature, W::SquaredSine, 0, 0, 2, 1.9, 2.1},
        {M::Sequential, W::Exponential, 3, 0, 0, 4.8, 5.2},
    };
    for (const Case& c : cases) {
        const bool pairs = c.mode == M::DigitalQuadrature || c.mode == M::Simultaneous;
        const double hz = c.mode == M::SingleChannel ? 323.0 : 123.0;
        const std::size_t points = pairs ? 8192 : 16384;
        const auto words = test::decayWords({{hz, 2.0, 40.0}}, c.mode, kSwh, points);
        ProcessingSettings s = settingsFor(c.mode, words.size(), 16384);
        s.window = c.window;
        s.lb = c.lb;
        s.gb = c.gb;
        s.ssb = c.ssb;
        HeapBudget heap;
        std::string error;
        const auto p = processDecay(words, s, heap, error);
        ASSERT_TRUE(p) << error;
        ASSERT_EQ(p->points.size(), 16384u);
        const Found f = lineNear(*p, s, hz);
        const std::string what =
            std::string("mode ") + std::to_string(int(c.mode)) + " window " + windowName(c.window);
        EXPECT_NEAR(f.hz, hz, 0.05) << what;
        EXPECT_LT(phaseError(f.phaseDegrees), 3.0) << what;
        EXPECT_GE(f.widthHz, c.widthMin) << what;
        EXPECT_LE(f.widthHz, c.widthMax) << what;
    }
}

// The window functions' values at the start, the middle and the end of a decay of 1 s.
TEST(Processor, WindowShapes) {
    struct Case {
        WindowKind window;
        double lb, gb, ssb;
        double start, middle, end;
    };
    const double pi = std::numbers::pi;
    const Case cases[] = {
        {WindowKind::None, 5, 0.5, 2, 1, 1, 1},
        {WindowKind::Exponential, 1, 0, 0, 1, std::exp(-pi / 2), std::exp(-pi)},
        {WindowKind::Gaussian, -1, 0.5, 0, 1, std::exp(pi / 4), 1},  // top at GB x AQ
        {WindowKind::Sine, 0, 0, 0, 0, 1, 0},                        // pure sine
        {WindowKind::Sine, 0, 0, 2, 1, std::sqrt(0.5), 0},           // cosine
        {WindowKind::SquaredSine, 0, 0, 2, 1, 0.5, 0},
        {WindowKind::SquaredSine, 0, 0, 1, 0, 1, 0},  // SSB below 2: a pure sine
    };
    constexpr std::size_t n = 1000;
    for (const Case& c : cases) {
        std::vector<SpectrumPoint> points(n + 1, 1.0f);
        ProcessingSettings s;
        s.window = c.window;
        s.lb = c.lb;
        s.gb = c.gb;
        s.ssb = c.ssb;
        // n + 1 points of 1 ms: the acquisition time is 1.001 s, close enough to 1 s.
        applyWindow(std::span(points).first(n), 1e-3, s);
        EXPECT_NEAR(points[0].real(), c.start, 1e-2) << windowName(c.window) << " " << c.ssb;
        EXPECT_NEAR(points[n / 2].real(), c.middle, 1e-2) << windowName(c.window) << " " << c.ssb;
        EXPECT_NEAR(points[n - 1].real(), c.end, 1e-2) << windowName(c.window) << " " << c.ssb;
        EXPECT_EQ(points[n].real(), 1.0) << "beyond the decay";
    }
}

// A decay delayed by a digital filter, whole and fractional points: taken out, both lines stand
// in phase with no phase given and the baseline between them stays flat; left in, they do not.
TEST(Processor, DigitalFilterLeavesNoTwistOrRoll) {
    const std::vector<Line> lines = {{100.0, 2.0, 0.0}, {-250.0, 2.0, 0.0}};
    for (const double delay : {67.986, 69.53125, 12.0}) {
        const auto words =
            test::decayWords(lines, AcquisitionMode::DigitalQuadrature, kSwh, 4096, delay);
        ProcessingSettings s = settingsFor(AcquisitionMode::DigitalQuadrature, words.size(), 8192);
        s.autoPhase = false;
        s.groupDelay = delay;
        HeapBudget heap;
        std::string error;
        const auto p = processDecay(words, s, heap, error);
        ASSERT_TRUE(p) << error;
        double top = 0;
        for (const Line& l : lines) {
            const Found f = lineNear(*p, s, l.hz);
            EXPECT_NEAR(f.hz, l.hz, 0.05) << delay;
            EXPECT_LT(phaseError(f.phaseDegrees), 3.0) << delay << " at " << l.hz;
            const auto j = static_cast<std::size_t>((hzAt(*p, 0, s) - l.hz) / (kSwh / 8192));
            top = std::max(top, double(p->points[j].real()));
        }
        // The baseline half way between the lines and at both ends.
        for (const double hz : {-75.0, 450.0, -450.0}) {
            const auto j = static_cast<std::size_t>((hzAt(*p, 0, s) - hz) / (kSwh / 8192));
            EXPECT_LT(std::abs(p->points[j].real()), 0.01 * top) << delay << " at " << hz;
        }

        s.groupDelay = 0;
        const auto raw = processDecay(words, s, heap, error);
        ASSERT_TRUE(raw) << error;
        EXPECT_GT(phaseError(lineNear(*raw, s, -250.0).phaseDegrees -
                             lineNear(*raw, s, 100.0).phaseDegrees),
                  20.0)
            << "the delay itself twists the phase, " << delay;
    }
}

// Zero filling to a larger size and truncation to a smaller one keep the line where it is; the
// spectrum has the size asked for, the axis the same edges.
TEST(Processor, ZeroFillingKeepsTheLine) {
    const auto words =
        test::decayWords({{-61.0, 4.0, 0.0}}, AcquisitionMode::DigitalQuadrature, kSwh, 1024);
    for (const std::int64_t size : {1024, 4096, 65536, 512}) {
        ProcessingSettings s = settingsFor(AcquisitionMode::DigitalQuadrature, words.size(), size);
        HeapBudget heap;
        std::string error;
        const auto p = processDecay(words, s, heap, error);
        ASSERT_TRUE(p) << error;
        EXPECT_EQ(static_cast<std::int64_t>(p->points.size()), size);
        EXPECT_NEAR(hzAt(*p, 0, s), kSwh / 2, 1e-6) << size;
        EXPECT_NEAR(lineNear(*p, s, -61.0).hz, -61.0, size >= 1024 ? 0.1 : 0.5) << size;
    }
}

TEST(Processor, RefusesWhatTheHeapCannotHold) {
    const auto words = test::decayWords({{0.0}}, AcquisitionMode::DigitalQuadrature, kSwh, 1024);
    ProcessingSettings s = settingsFor(AcquisitionMode::DigitalQuadrature, words.size(), 65536);
    HeapBudget heap(65536 * 16);  // less than the two arrays of 16 bytes a point and the reserve
    std::string error;
    EXPECT_FALSE(processDecay(words, s, heap, error));
    EXPECT_NE(error.find("not enough memory"), std::string::npos) << error;
    EXPECT_EQ(heap.held(), 0u);
}

}  // namespace
}  // namespace qolmar
