#include "processing/WindowFunction.h"

#include <cmath>
#include <numbers>

namespace qolmar {

namespace {

// Sine shift of SSB: the window starts at phase pi / SSB; SSB below 2 starts at 0 (a pure sine).
double sineStart(double ssb) {
    return ssb >= 2.0 ? std::numbers::pi / ssb : 0.0;
}

}  // namespace

void applyWindow(std::span<SpectrumPoint> points, double dwell, const ProcessingSettings& s) {
    const double pi = std::numbers::pi;
    const double aq = static_cast<double>(points.size()) * dwell;  // s
    const double start = sineStart(s.ssb);
    if (s.window == WindowKind::Exponential) {
        // exp(-pi LB t) at t = k dwell: the factor of one dwell to the power k, renewed from the
        // exact value every kExactEvery points.
        constexpr std::size_t kExactEvery = 1024;
        const double rate = -pi * s.lb * dwell;  // per point
        const double factor = std::exp(rate);
        double w = 1.0;
        for (std::size_t k = 0; k < points.size(); ++k) {
            if (k % kExactEvery == 0)
                w = std::exp(rate * static_cast<double>(k));
            points[k] *= static_cast<float>(w);
            w *= factor;
        }
        return;
    }
    for (std::size_t k = 0; k < points.size(); ++k) {
        const double t = static_cast<double>(k) * dwell;
        double w = 1.0;
        switch (s.window) {
            case WindowKind::None:
                return;
            case WindowKind::Exponential:
                w = std::exp(-pi * s.lb * t);
                break;
            case WindowKind::Gaussian: {
                // exp(-a t - b t^2) with a = pi LB and b = -a / (2 GB AQ): with a negative LB the
                // line narrows and the envelope peaks at GB x AQ.
                const double a = pi * s.lb;
                const double b = -a / (2.0 * s.gb * aq);
                w = std::exp(-a * t - b * t * t);
                break;
            }
            case WindowKind::Sine:
            case WindowKind::SquaredSine: {
                w = std::sin((pi - start) * t / aq + start);
                if (s.window == WindowKind::SquaredSine)
                    w *= w;
                break;
            }
        }
        points[k] *= static_cast<float>(w);
    }
}

}  // namespace qolmar
