// Small numeric helpers shared by every layer: clamps, the cyclic step of the settings, and
// "nearest" (round to the nearest integer, halves to the even neighbour) with range checks, so
// that a value taken from a file can never make a float-to-integer conversion undefined.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

namespace qolmar {

template <typename T>
constexpr T clampTo(T value, T low, T high) {
    return value < low ? low : (high < value ? high : value);
}

// Steps value by delta within low .. high: a result above high becomes low and one below low
// becomes high, whatever the size of the step (a delay at 500 stepped by 10 becomes 0, not 9).
constexpr int cyclicStep(int value, int delta, int low, int high) {
    const int v = value + delta;
    return v > high ? low : (v < low ? high : v);
}

// Nearest integer with halves to even, as the floating-point unit rounds by default.
inline double nearest(double x) {
    return std::nearbyint(x);
}

// nearest(x) as a 32-bit integer, or nothing when x is not finite or the result does not fit.
inline std::optional<std::int32_t> nearestInt32(double x) {
    if (!std::isfinite(x))
        return std::nullopt;
    const double r = std::nearbyint(x);
    if (r < -2147483648.0 || r > 2147483647.0)
        return std::nullopt;
    return static_cast<std::int32_t>(r);
}

// nearest(x) as a 64-bit integer, or nothing when x is not finite or out of range.
inline std::optional<std::int64_t> nearestInt64(double x) {
    if (!std::isfinite(x))
        return std::nullopt;
    const double r = std::nearbyint(x);
    if (r < -9223372036854775808.0 || r >= 9223372036854775808.0)
        return std::nullopt;
    return static_cast<std::int64_t>(r);
}

// nearest(x) brought within low .. high: a value beyond either end takes that end, NaN takes 0
// (or the end nearer to 0 when 0 is outside the range). For integer targets that must saturate
// instead of wrapping.
inline std::int64_t nearestClamped(double x, std::int64_t low, std::int64_t high) {
    if (std::isnan(x))
        return clampTo<std::int64_t>(0, low, high);
    const double r = std::nearbyint(x);
    if (r <= static_cast<double>(low))
        return low;
    if (r >= static_cast<double>(high))
        return high;
    return static_cast<std::int64_t>(r);
}

// truncate(x) as a 32-bit integer, or nothing when it does not fit.
inline std::optional<std::int32_t> truncateInt32(double x) {
    if (!std::isfinite(x))
        return std::nullopt;
    const double r = std::trunc(x);
    if (r < -2147483648.0 || r > 2147483647.0)
        return std::nullopt;
    return static_cast<std::int32_t>(r);
}

// True when x is finite and representable as a finite single-precision value.
inline bool fitsFloat32(double x) {
    return std::isfinite(x) &&
           std::fabs(x) <= static_cast<double>(std::numeric_limits<float>::max());
}

}  // namespace qolmar

namespace qolmar {

// x as a single, saturating to an infinity beyond the single-precision range instead of the
// undefined conversion.
inline float toFloat32(double x) {
    constexpr double kMax = static_cast<double>(std::numeric_limits<float>::max());
    if (x > kMax)
        return std::numeric_limits<float>::infinity();
    if (x < -kMax)
        return -std::numeric_limits<float>::infinity();
    return static_cast<float>(x);
}

}  // namespace qolmar
