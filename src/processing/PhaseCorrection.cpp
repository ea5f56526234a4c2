/*
 * Turns the points of a spectrum by a phase linear in their position, and searches for the phase
 * that suits a spectrum best. automaticPhase only reads the spectrum and returns the phase; a
 * caller passes that to applyPhase to change the points. Both take their angles from angleAt, so
 * the phase found means the same when applied.
 */
#include "processing/PhaseCorrection.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace qolmar {

namespace {

constexpr double kRadPerDegree = std::numbers::pi / 180.0;
constexpr double kLineFraction = 0.02;  // of the largest magnitude
// Bounds the search: the grid has 145 x 72 = 10440 phases, and each one visits every kept point.
constexpr std::size_t kMaxLinePoints = 2048;
constexpr double kGridStep = 5.0;  // degrees
constexpr double kFirstOrderRange = 360.0;
// Halving from 2.5 degrees, the last step tried is 0.01953125; the next would fall below this
// limit.
constexpr double kFinestStep = 0.01;

// Radians point j turns by.
double angleAt(const Phase& p, double x) {
    return -(p.phc0 + p.phc1 * x) * kRadPerDegree;
}

struct LinePoint {
    double x;  // j / n
    std::complex<double> value;
};

double negativeArea(const std::vector<LinePoint>& points, const Phase& p) {
    double sum = 0.0;
    for (const LinePoint& lp : points) {
        const double a = angleAt(p, lp.x);
        // Only the real part of value x exp(i a) is needed, so the imaginary part is not worked
        // out.
        const double re = lp.value.real() * std::cos(a) - lp.value.imag() * std::sin(a);
        if (re < 0.0)
            sum += re * re;
    }
    return sum;
}

}  // namespace

void applyPhase(std::span<SpectrumPoint> spectrum, const Phase& phase) {
    // A constant step from point to point, taken by rotation, renewed from the exact angle every
    // kExactEvery points.
    constexpr std::size_t kExactEvery = 1024;
    const double n = static_cast<double>(spectrum.size());
    // With phc1 = 90 and n = 4 the step is -22.5 degrees, so the last point turns by 67.5 degrees,
    // not 90.
    const std::complex<double> turn = std::polar(1.0, -phase.phc1 * kRadPerDegree / n);
    std::complex<double> r;
    for (std::size_t j = 0; j < spectrum.size(); ++j) {
        if (j % kExactEvery == 0)
            r = std::polar(1.0, angleAt(phase, static_cast<double>(j) / n));
        spectrum[j] = turned(spectrum[j], r);
        r = times(r, turn);
    }
}

Phase automaticPhase(std::span<const SpectrumPoint> spectrum) {
    double largest = 0.0;
    for (const auto& v : spectrum)
        largest = std::max(largest, double(std::abs(v)));
    // An empty or all-zero spectrum has no lines to judge by and gets the zero phase.
    if (largest == 0.0)
        return {};
    std::vector<LinePoint> points;
    const double n = static_cast<double>(spectrum.size());
    for (std::size_t j = 0; j < spectrum.size(); ++j) {
        // x is fixed here from the index in the full spectrum, so dropping or reordering points
        // later does not shift their angles.
        if (std::abs(spectrum[j]) >= kLineFraction * largest)
            points.push_back({static_cast<double>(j) / n, spectrum[j]});
    }
    if (points.size() > kMaxLinePoints) {
        // Keep the largest ones: the lines decide the phase, their feet add little.
        std::nth_element(points.begin(), points.begin() + kMaxLinePoints, points.end(),
                         [](const LinePoint& a, const LinePoint& b) {
                             return std::abs(a.value) > std::abs(b.value);
                         });
        points.resize(kMaxLinePoints);
    }

    Phase best;
    // Starting from no correction and replacing it only for a strictly smaller area keeps the zero
    // phase when nothing improves on it.
    double bestArea = negativeArea(points, best);
    for (double p1 = -kFirstOrderRange; p1 <= kFirstOrderRange; p1 += kGridStep) {
        for (double p0 = 0.0; p0 < 360.0; p0 += kGridStep) {
            const Phase p{p0, p1};
            const double area = negativeArea(points, p);
            if (area < bestArea) {
                bestArea = area;
                best = p;
            }
        }
    }
    for (double step = kGridStep / 2; step >= kFinestStep; step /= 2) {
        bool moved = true;
        while (moved) {
            moved = false;
            // The four neighbours are copies taken before the pass, so a success does not move the
            // remaining ones; the next pass starts from the best. Each move lowers the area, and
            // the step is halved once none of the four does.
            const Phase tries[] = {{best.phc0 + step, best.phc1},
                                   {best.phc0 - step, best.phc1},
                                   {best.phc0, best.phc1 + step},
                                   {best.phc0, best.phc1 - step}};
            for (const Phase& p : tries) {
                const double area = negativeArea(points, p);
                if (area < bestArea) {
                    bestArea = area;
                    best = p;
                    moved = true;
                }
            }
        }
    }
    // fmod keeps the sign: 362.5 becomes 2.5, while -2.5 stays. phc1 is not reduced, since 360
    // degrees more of it would turn inner points by only part of a circle.
    best.phc0 = std::fmod(best.phc0, 360.0);
    return best;
}

}  // namespace qolmar
