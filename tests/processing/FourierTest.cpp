// The transform of a decay zero-filled to its length: made as four transforms of a quarter of the
// length when the decay fits in the first half, it gives what the transform of the whole length
// gives (to single-precision rounding), and both give the direct sum where that is cheap to form.
#include "processing/Fourier.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>
#include <random>
#include <vector>

namespace qolmar {
namespace {

// A decaying line on noise: the shape of a decay, with every point different.
std::vector<SpectrumPoint> decay(std::size_t n) {
    std::mt19937 random(7);
    std::normal_distribution<float> noise(0.0f, 0.01f);
    std::vector<SpectrumPoint> x(n);
    for (std::size_t k = 0; k < n; ++k) {
        const double t = static_cast<double>(k) / static_cast<double>(n);
        x[k] = SpectrumPoint(std::polar(std::exp(-3 * t), 2 * std::numbers::pi * 37.3 * t)) +
               SpectrumPoint(noise(random), noise(random));
    }
    return x;
}

double largestMagnitude(const std::vector<SpectrumPoint>& v) {
    double m = 0;
    for (const auto& p : v)
        m = std::max(m, double(std::abs(p)));
    return m;
}

TEST(Fourier, ZeroFilledInputGivesTheWholeLengthsTransform) {
    const struct Case {
        std::size_t length, filled;
    } cases[] = {
        {65536, 32768}, {65536, 32700}, {4096, 1000},  // the decay within the first half
        {32768, 16384}, {1000, 500},    {24, 12},      // a quarter not a power of four, or of two
        {8, 0},                                        // no decay at all
        {4096, 3000},   {1000, 501},                   // beyond the half: the whole length
        {1002, 400},    {6, 3},         {2, 1},        // lengths that have no quarters
        {999, 400},     {1, 1},
    };
    for (const Case& c : cases) {
        const std::vector<SpectrumPoint> x = decay(c.filled);
        // The reference: the whole length given, its zeros included.
        std::vector<SpectrumPoint> whole(c.length), reference(c.length);
        std::copy(x.begin(), x.end(), whole.begin());
        ASSERT_TRUE(Fourier::forward(whole, c.length, reference));
        // The input as the processor leaves it: the decay, then points that are not zeros.
        std::vector<SpectrumPoint> work(c.length, SpectrumPoint(5.0f, -3.0f)), out(c.length);
        std::copy(x.begin(), x.end(), work.begin());
        ASSERT_TRUE(Fourier::forward(work, c.filled, out)) << c.length << " " << c.filled;
        const double scale = std::max(1.0, largestMagnitude(reference));
        double worst = 0;
        for (std::size_t j = 0; j < c.length; ++j)
            worst = std::max(worst, double(std::abs(out[j] - reference[j])));
        EXPECT_LT(worst / scale, 2e-6) << c.length << " " << c.filled;

        if (c.length > 1024)
            continue;
        // The direct sum, in double.
        double worstSum = 0;
        for (std::size_t j = 0; j < c.length; ++j) {
            std::complex<double> sum;
            for (std::size_t k = 0; k < c.filled; ++k) {
                const double angle = -2 * std::numbers::pi *
                                     static_cast<double>((j * k) % c.length) /
                                     static_cast<double>(c.length);
                sum += std::complex<double>(x[k]) * std::polar(1.0, angle);
            }
            worstSum = std::max(worstSum, std::abs(std::complex<double>(out[j]) - sum));
        }
        EXPECT_LT(worstSum / scale, 2e-6) << c.length << " " << c.filled;
    }
}

TEST(Fourier, RefusesLengthsThatDoNotMatch) {
    std::vector<SpectrumPoint> work(16), out(16), shorter(15);
    EXPECT_FALSE(Fourier::forward(work, 17, out));
    EXPECT_FALSE(Fourier::forward(work, 8, shorter));
    EXPECT_FALSE(Fourier::forward(std::span<SpectrumPoint>(), 0, std::span<SpectrumPoint>()));
}

}  // namespace
}  // namespace qolmar
