#include "figure/AxisTicks.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace qolmar {

namespace {

// More major ticks than this are never drawn, whatever room the labels leave.
constexpr double kMaxMajorTicks = 15.0;
constexpr std::array<int, 3> kRoundMantissas = {1, 2, 5};

int decimalsFor(double step) {
    // A step of 0.05 needs two decimals, 2 none; the small allowance absorbs the rounding of
    // powers of ten.
    const double exponent = std::floor(std::log10(step) + 1e-9);
    return exponent >= 0 ? 0 : static_cast<int>(-exponent);
}

int minorParts(int mantissa) {
    return mantissa == 2 ? 4 : 5;
}

}  // namespace

std::string tickLabel(double value, double step) {
    const int decimals = decimalsFor(step);
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, std::fabs(value));
    // Zero to the shown decimals is zero, whichever side of it the value lay.
    const bool negative = value < 0 && std::strtod(text, nullptr) != 0.0;
    return negative ? std::string("\u2212") + text : std::string(text);
}

TickPlan planTicks(double low, double high, double lengthPt,
                   const std::function<double(const std::string&)>& labelWidth, double gapPt) {
    TickPlan plan;
    const double span = high - low;
    if (!(span > 0.0) || !(lengthPt > 0.0) || !std::isfinite(span))
        return plan;
    const double pointsPerUnit = lengthPt / span;
    // From the smallest round step that keeps the count within bounds upwards, the first whose
    // labels do not touch.
    int exponent = static_cast<int>(std::floor(std::log10(span / kMaxMajorTicks)));
    for (int attempt = 0; attempt < 60; ++attempt) {
        for (const int mantissa : kRoundMantissas) {
            const double step = mantissa * std::pow(10.0, exponent);
            if (span / step > kMaxMajorTicks)
                continue;
            const auto firstIndex = static_cast<long long>(std::ceil(low / step - 1e-9));
            const auto lastIndex = static_cast<long long>(std::floor(high / step + 1e-9));
            std::vector<AxisTick> major;
            double widest = 0.0;
            for (long long k = firstIndex; k <= lastIndex; ++k) {
                const double value = static_cast<double>(k) * step;
                major.push_back({value, tickLabel(value, step)});
                widest = std::max(widest, labelWidth(major.back().label));
            }
            if (major.size() > 1 && widest + gapPt > step * pointsPerUnit)
                continue;
            plan.step = step;
            plan.major = std::move(major);
            const double minorStep = step / minorParts(mantissa);
            const auto firstMinor = static_cast<long long>(std::ceil(low / minorStep - 1e-9));
            const auto lastMinor = static_cast<long long>(std::floor(high / minorStep + 1e-9));
            for (long long k = firstMinor; k <= lastMinor; ++k) {
                if (k % minorParts(mantissa) != 0)
                    plan.minor.push_back({static_cast<double>(k) * minorStep, {}});
            }
            return plan;
        }
        ++exponent;
    }
    return plan;
}

}  // namespace qolmar
