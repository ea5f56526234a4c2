#include "spectrum/DataScaling.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "common/ByteOrder.h"
#include "common/HotLoop.h"

namespace qolmar {

namespace {

std::uint32_t magnitude(std::int32_t v) {
    // The unsigned negation keeps -2^31 as 2^31.
    return v < 0 ? 0u - static_cast<std::uint32_t>(v) : static_cast<std::uint32_t>(v);
}

std::int16_t upperHalfShifted(std::int32_t v, int budget) {
    if (budget < 0)
        budget = 0;
    if (budget > 16)
        budget = 16;
    return static_cast<std::int16_t>(
        static_cast<std::uint16_t>((static_cast<std::uint32_t>(v) << budget) >> 16));
}

int boundedShift(int s) {
    return s < 0 ? 0 : (s > 15 ? 15 : s);
}

// One pair of minMaxPairs: the two extremes of a run of n samples in the order a scan reaches
// them last. The scan raises the maximum only on a strictly greater sample and lowers the
// minimum on a sample that is not greater than it; the first sample starts both.
template <std::size_t Stride>
void summariseRunScan(const std::int16_t* p, std::size_t n, std::int16_t* out) {
    std::int16_t max = p[0];
    std::int16_t min = p[0];
    bool lastWasMax = false;
    for (std::size_t k = 1; k < n; ++k) {
        const std::int16_t s = p[k * Stride];
        if (s > max) {
            max = s;
            lastWasMax = true;
        } else if (s <= min) {
            min = s;
            lastWasMax = false;
        }
    }
    out[0] = lastWasMax ? min : max;
    out[1] = lastWasMax ? max : min;
}

#if defined(__GNUC__)
// The same for consecutive samples, 16 lanes at a time. The scan ends on the maximum exactly
// when the first sample equal to the maximum comes after the last sample equal to the minimum,
// and the first sample does not count as reaching either. Each lane keeps its extremes and the
// step at which it first reached its maximum and last reached its minimum; the lanes are then
// merged by those positions and the samples after the last full step are scanned one by one.
using Lanes = std::int16_t __attribute__((vector_size(32)));
constexpr std::size_t kLanes = 16;

__attribute__((always_inline)) inline void summariseRun(const std::int16_t* p, std::size_t n,
                                                        std::int16_t* out) {
    // The step counter is 16 bits wide.
    if (n < 2 * kLanes || n / kLanes > 32767) {
        summariseRunScan<1>(p, n, out);
        return;
    }
    // Two sets of lanes, for alternate steps, so that consecutive steps do not wait for each
    // other; set a holds the even steps (the first included), set b the odd ones.
    Lanes hiA;
    std::memcpy(&hiA, p, sizeof hiA);
    Lanes loA = hiA, hiB = hiA, loB = hiA;
    Lanes stepA{}, stepB{};
    Lanes hiStepA{}, loStepA{}, hiStepB{}, loStepB{};
    // Each set raises its maximum on a strictly greater sample and moves its minimum on one not
    // greater, noting the step; comparisons give all ones where they hold.
    const auto take = [p](std::size_t at, const Lanes& step, Lanes& hi, Lanes& lo, Lanes& hiStep,
                          Lanes& loStep) {
        Lanes v;
        std::memcpy(&v, p + at * kLanes, sizeof v);
        const Lanes up = v > hi;
        hi = v > hi ? v : hi;
        hiStep = (step & up) | (hiStep & ~up);
        const Lanes above = v > lo;
        lo = v < lo ? v : lo;
        loStep = (loStep & above) | (step & ~above);
    };
    std::size_t i = 1;
    stepB += 1;
    for (; (i + 2) * kLanes <= n; i += 2) {
        take(i, stepB, hiB, loB, hiStepB, loStepB);
        stepA += 2;
        take(i + 1, stepA, hiA, loA, hiStepA, loStepA);
        stepB += 2;
    }
    if ((i + 1) * kLanes <= n) {
        take(i, stepB, hiB, loB, hiStepB, loStepB);
        ++i;
    }
    // Set b started from the first step too; its positions of that step are set a's.
    Lanes hi = hiA, lo = loA, hiStep = hiStepA, loStep = loStepA;
    {
        // The first maximum: b's where it is greater, or equal at an earlier step.
        const Lanes pickB = (hiB > hiA) | ((hiB == hiA) & (hiStepB < hiStepA));
        hi = (hiB & pickB) | (hiA & ~pickB);
        hiStep = (hiStepB & pickB) | (hiStepA & ~pickB);
        // The last minimum: b's where it is smaller, or equal at a later step.
        const Lanes pickLoB = (loB < loA) | ((loB == loA) & (loStepB > loStepA));
        lo = (loB & pickLoB) | (loA & ~pickLoB);
        loStep = (loStepB & pickLoB) | (loStepA & ~pickLoB);
    }
    std::int16_t max = hi[0];
    std::int16_t min = lo[0];
    std::size_t firstMax = static_cast<std::size_t>(hiStep[0]) * kLanes;
    std::size_t lastMin = static_cast<std::size_t>(loStep[0]) * kLanes;
    for (std::size_t j = 1; j < kLanes; ++j) {
        const std::size_t maxAt = static_cast<std::size_t>(hiStep[j]) * kLanes + j;
        if (hi[j] > max || (hi[j] == max && maxAt < firstMax)) {
            max = hi[j];
            firstMax = maxAt;
        }
        const std::size_t minAt = static_cast<std::size_t>(loStep[j]) * kLanes + j;
        if (lo[j] < min || (lo[j] == min && minAt > lastMin)) {
            min = lo[j];
            lastMin = minAt;
        }
    }
    for (std::size_t k = i * kLanes; k < n; ++k) {
        if (p[k] > max) {
            max = p[k];
            firstMax = k;
        }
        if (p[k] <= min) {
            min = p[k];
            lastMin = k;
        }
    }
    const bool endsOnMax = firstMax != 0 && (lastMin == 0 || firstMax > lastMin);
    out[0] = endsOnMax ? min : max;
    out[1] = endsOnMax ? max : min;
}
#else
inline void summariseRun(const std::int16_t* p, std::size_t n, std::int16_t* out) {
    summariseRunScan<1>(p, n, out);
}
#endif

}  // namespace

QOLMAR_HOT_LOOP(std::uint16_t, maxAbs16, (const std::int16_t* data, std::size_t n), (data, n)) {
    // In 16 unsigned bits the magnitude of -32768 is 32768.
    std::uint16_t best = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const auto u = static_cast<std::uint16_t>(data[i]);
        const auto m = static_cast<std::uint16_t>(data[i] < 0 ? 0u - u : u);
        best = m > best ? m : best;
    }
    return best;
}

std::uint32_t maxAbs24(const std::uint8_t* data, std::size_t n) {
    std::uint32_t best = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint32_t m = magnitude(loadBe24(data + 3 * i));
        if (m > best)
            best = m;
    }
    return best;
}

QOLMAR_HOT_LOOP(std::uint32_t, maxAbs32, (const std::uint8_t* data, std::size_t n), (data, n)) {
    std::uint32_t best = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint32_t m = magnitude(static_cast<std::int32_t>(loadLe32(data + 4 * i)));
        best = m > best ? m : best;
    }
    return best;
}

void convert24(const std::uint8_t* src, std::int16_t* dst, std::size_t n, int budget) {
    for (std::size_t i = 0; i < n; ++i)
        dst[i] = upperHalfShifted(loadBe24(src + 3 * i), budget);
}

QOLMAR_WIDE_LOOP(void, convert32,
                 (const std::uint8_t* src, std::int16_t* dst, std::size_t n, int budget),
                 (src, dst, n, budget)) {
    const int shift = budget < 0 ? 0 : (budget > 16 ? 16 : budget);
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint32_t v = loadLe32(src + 4 * i);
        dst[i] = static_cast<std::int16_t>(static_cast<std::uint16_t>((v << shift) >> 16));
    }
}

std::uint32_t Range32::magnitude() const {
    if (empty())
        return 0;
    return std::max(qolmar::magnitude(lo), qolmar::magnitude(hi));
}

void Range32::include(Range32 other) {
    lo = std::min(lo, other.lo);
    hi = std::max(hi, other.hi);
}

QOLMAR_WIDE_LOOP(Range32, convert32Range,
                 (const std::uint8_t* src, std::int16_t* dst, std::size_t n, int budget),
                 (src, dst, n, budget)) {
    const int shift = budget < 0 ? 0 : (budget > 16 ? 16 : budget);
    std::int32_t lo = INT32_MAX;
    std::int32_t hi = INT32_MIN;
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint32_t v = loadLe32(src + 4 * i);
        const auto s = static_cast<std::int32_t>(v);
        lo = s < lo ? s : lo;
        hi = s > hi ? s : hi;
        dst[i] = static_cast<std::int16_t>(static_cast<std::uint16_t>((v << shift) >> 16));
    }
    return Range32{lo, hi};
}

std::uint16_t maxAbsConverted32(Range32 range, int budget) {
    if (range.empty())
        return 0;
    const auto sampleMagnitude = [](std::int16_t v) {
        return static_cast<std::uint16_t>(v < 0 ? 0u - static_cast<std::uint16_t>(v)
                                                : static_cast<std::uint16_t>(v));
    };
    return std::max(sampleMagnitude(upperHalfShifted(range.lo, budget)),
                    sampleMagnitude(upperHalfShifted(range.hi, budget)));
}

QOLMAR_HOT_LOOP(void, swapBytes32, (std::uint8_t * data, std::size_t n), (data, n)) {
    for (std::size_t i = 0; i < n; ++i) {
        std::uint8_t* w = data + 4 * i;
        const std::uint8_t b0 = w[0], b1 = w[1];
        w[0] = w[3];
        w[1] = w[2];
        w[2] = b1;
        w[3] = b0;
    }
}

std::int32_t read24(const std::uint8_t* p) {
    return loadBe24(p);
}

void reverse24(const std::uint8_t* src, std::uint8_t* dst) {
    const std::uint8_t b0 = src[0], b1 = src[1], b2 = src[2];
    dst[0] = b2;
    dst[1] = b1;
    dst[2] = b0;
}

void swapWords(std::int16_t& a, std::int16_t& b) {
    const std::int16_t t = a;
    a = b;
    b = t;
}

QOLMAR_HOT_LOOP(void, shiftRightInPlace, (std::int16_t * data, std::size_t n, int shift),
                (data, n, shift)) {
    const int s = boundedShift(shift);
    if (s == 0)
        return;
    for (std::size_t i = 0; i < n; ++i)
        data[i] = static_cast<std::int16_t>(data[i] >> s);
}

void clip16(const std::int16_t* src, std::int16_t* dst, std::size_t n, std::int16_t lo,
            std::int16_t hi) {
    for (std::size_t i = 0; i < n; ++i) {
        const std::int16_t v = src[i];
        dst[i] = v <= lo ? lo : (v >= hi ? hi : v);
    }
}

void shiftRightClip(const std::int16_t* src, std::int16_t* dst, std::size_t n, std::int16_t lo,
                    std::int16_t hi, int s) {
    const int shift = boundedShift(s);
    for (std::size_t i = 0; i < n; ++i) {
        const auto w = static_cast<std::int16_t>(src[i] >> shift);
        dst[i] = w <= lo ? lo : (w >= hi ? hi : w);
    }
}

void shiftLeftSaturate(const std::int16_t* src, std::int16_t* dst, std::size_t n, std::int16_t lo,
                       std::int16_t hi, int s) {
    // Beyond 15 bits every non-zero sample saturates; the bound keeps the arithmetic defined.
    const int shift = s < 0 ? 0 : (s > 16 ? 16 : s);
    for (std::size_t i = 0; i < n; ++i) {
        const std::int32_t v = src[i];
        const std::int32_t scaled = v * (std::int32_t{1} << shift);
        std::int32_t w;
        if (scaled > 32767 || scaled < -32767) {
            w = v >= 0 ? hi : lo;
        } else {
            w = scaled;
        }
        dst[i] = static_cast<std::int16_t>(w <= lo ? lo : (w >= hi ? hi : w));
    }
}

void shiftAndClip(const std::int16_t* src, std::int16_t* dst, std::size_t n, std::int16_t lo,
                  std::int16_t hi, std::int8_t shift) {
    if (shift == 0) {
        clip16(src, dst, n, lo, hi);
    } else if (shift > 0) {
        shiftRightClip(src, dst, n, lo, hi, shift);
    } else {
        shiftLeftSaturate(src, dst, n, lo, hi, -static_cast<int>(shift));
    }
}

QOLMAR_HOT_LOOP(void, minMaxPairs,
                (const std::int16_t* src, std::int16_t* dst, std::size_t group, std::size_t groups),
                (src, dst, group, groups)) {
    if (group == 0)
        return;
    const std::size_t span = 2 * group;
    for (std::size_t pair = 0; pair < groups / 2; ++pair)
        summariseRun(src + pair * span, span, dst + 2 * pair);
}

void minMaxPairsStride2(const std::int16_t* src, std::int16_t* dst, std::size_t group,
                        std::size_t groups) {
    if (group == 0)
        return;
    const std::size_t span = 2 * group;
    for (std::size_t pair = 0; pair < groups / 2; ++pair)
        summariseRunScan<2>(src + pair * span * 2, span, dst + 2 * pair);
}

namespace {

template <std::size_t Stride>
__attribute__((always_inline)) inline void int32ToFloatRun(const std::uint8_t* src, float* dst,
                                                           std::size_t n) {
    for (std::size_t i = 0; i < n; ++i)
        dst[i * Stride] = static_cast<float>(static_cast<std::int32_t>(loadLe32(src + 4 * i)));
}

// Each source value, first narrowed to a single where Narrow says so, times factor. rint rounds
// as nearbyint does, in the current rounding mode (it may raise the inexact flag, which nothing
// reads), and compiles to the vector rounding of the AVX2 build where nearbyint stays a call.
template <std::size_t Stride, class T, bool Narrow>
__attribute__((always_inline)) inline void toInt32Run(const T* src, std::uint8_t* dst,
                                                      std::size_t n, double factor) {
    for (std::size_t i = 0; i < n; ++i) {
        const T value = src[i * Stride];
        const double wide =
            Narrow ? static_cast<double>(static_cast<float>(value)) : static_cast<double>(value);
        double x = std::rint(wide * factor);
        x = x != x ? 0.0 : x;
        x = x < -2147483648.0 ? -2147483648.0 : (x > 2147483647.0 ? 2147483647.0 : x);
        const auto v = static_cast<std::int32_t>(x);
        if constexpr (std::endian::native == std::endian::little) {
            std::memcpy(dst + 4 * i, &v, 4);
        } else {
            storeLe32(dst + 4 * i, static_cast<std::uint32_t>(v));
        }
    }
}

// Inlined into each build of its callers (QOLMAR_HOT_LOOP), so that each gets its own.
template <class T, bool Narrow>
__attribute__((always_inline)) inline void toInt32(const T* src, std::size_t stride,
                                                   std::uint8_t* dst, std::size_t n,
                                                   double factor) {
    if (stride == 1) {
        toInt32Run<1, T, Narrow>(src, dst, n, factor);
    } else if (stride == 2) {
        toInt32Run<2, T, Narrow>(src, dst, n, factor);
    } else {
        for (std::size_t i = 0; i < n; ++i)
            toInt32Run<1, T, Narrow>(src + i * stride, dst + 4 * i, 1, factor);
    }
}

}  // namespace

QOLMAR_HOT_LOOP(void, int32ToFloat,
                (const std::uint8_t* src, float* dst, std::size_t n, std::size_t stride),
                (src, dst, n, stride)) {
    if (stride == 1) {
        int32ToFloatRun<1>(src, dst, n);
    } else if (stride == 2) {
        int32ToFloatRun<2>(src, dst, n);
    } else {
        for (std::size_t i = 0; i < n; ++i)
            dst[i * stride] = static_cast<float>(static_cast<std::int32_t>(loadLe32(src + 4 * i)));
    }
}

QOLMAR_HOT_LOOP(void, floatToInt32,
                (const float* src, std::size_t stride, std::uint8_t* dst, std::size_t n,
                 double factor),
                (src, stride, dst, n, factor)) {
    toInt32<float, false>(src, stride, dst, n, factor);
}

QOLMAR_HOT_LOOP(void, singleToInt32,
                (const double* src, std::size_t stride, std::uint8_t* dst, std::size_t n,
                 double factor),
                (src, stride, dst, n, factor)) {
    toInt32<double, true>(src, stride, dst, n, factor);
}

QOLMAR_HOT_LOOP(void, doubleToInt32,
                (const double* src, std::size_t stride, std::uint8_t* dst, std::size_t n,
                 double factor),
                (src, stride, dst, n, factor)) {
    toInt32<double, false>(src, stride, dst, n, factor);
}

QOLMAR_HOT_LOOP(void, int32ToDouble,
                (const std::uint8_t* src, double* dst, std::size_t n, std::size_t stride),
                (src, dst, n, stride)) {
    for (std::size_t i = 0; i < n; ++i)
        dst[i * stride] = static_cast<std::int32_t>(loadLe32(src + 4 * i));
}

double int32OutputFactor(double maximumAmplitude) {
    constexpr double kFullScale = 2147483647.0;
    return maximumAmplitude != 0.0 ? kFullScale / (2.0 * maximumAmplitude) : 1.0;
}

}  // namespace qolmar
