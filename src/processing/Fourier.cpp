#include "processing/Fourier.h"

#include <kiss_fft.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <memory>
#include <numbers>
#include <vector>

namespace qolmar {

namespace {

// The library's complex type and the point are both two floats, real part first.
static_assert(sizeof(kiss_fft_cpx) == sizeof(SpectrumPoint));

struct FreePlan {
    void operator()(kiss_fft_state* p) const { kiss_fft_free(p); }
};
using Plan = std::unique_ptr<kiss_fft_state, FreePlan>;

// The library works out of place (in place it would copy through a buffer of its own).
void transform(const Plan& plan, std::span<const SpectrumPoint> in, std::span<SpectrumPoint> out) {
    kiss_fft(plan.get(), reinterpret_cast<const kiss_fft_cpx*>(in.data()),
             reinterpret_cast<kiss_fft_cpx*>(out.data()));
}

// x[k] W^k, W = exp(-2 pi i / n), into y, for the k < x.size() (x.size() <= n / 2). W^k is the
// product of a coarse step W^(aB) and a fine one W^b (k = aB + b), both exact to double
// rounding.
void turnByRoots(std::span<const SpectrumPoint> x, std::span<SpectrumPoint> y, std::size_t n) {
    const std::size_t half = x.size();
    const auto fine = static_cast<std::size_t>(std::ceil(std::sqrt(static_cast<double>(half))));
    const double angle = -2.0 * std::numbers::pi / static_cast<double>(n);
    std::vector<std::complex<double>> fineRoots(fine);
    for (std::size_t b = 0; b < fine; ++b)
        fineRoots[b] = std::polar(1.0, angle * static_cast<double>(b));
    for (std::size_t first = 0; first < half; first += fine) {
        const std::complex<double> coarse = std::polar(1.0, angle * static_cast<double>(first));
        const std::size_t count = std::min(fine, half - first);
        for (std::size_t b = 0; b < count; ++b)
            y[first + b] = turned(x[first + b], times(coarse, fineRoots[b]));
    }
}

}  // namespace

bool Fourier::forward(std::span<SpectrumPoint> work, std::size_t filled,
                      std::span<SpectrumPoint> out) {
    const std::size_t n = work.size();
    if (n == 0 || out.size() != n || filled > n || n > static_cast<std::size_t>(INT32_MAX))
        return false;
    const std::size_t half = n / 2;
    if (n % 2 != 0 || filled > half) {
        std::fill(work.begin() + static_cast<std::ptrdiff_t>(filled), work.end(), SpectrumPoint());
        const Plan plan(kiss_fft_alloc(static_cast<int>(n), 0, nullptr, nullptr));
        if (!plan)
            return false;
        transform(plan, work, out);
        return true;
    }
    const Plan plan(kiss_fft_alloc(static_cast<int>(half), 0, nullptr, nullptr));
    if (!plan)
        return false;
    const std::span<SpectrumPoint> x = work.first(half);
    const std::span<SpectrumPoint> turnedX = work.last(half);
    std::fill(x.begin() + static_cast<std::ptrdiff_t>(filled), x.end(), SpectrumPoint());
    turnByRoots(x, turnedX, n);
    // The even bins into the first half of out, the odd ones into x (no longer needed), then
    // both interleaved in place from the top down: bin 2m and 2m + 1 lie at or above m, so
    // every even bin is read before its place is written.
    const std::span<SpectrumPoint> even = out.first(half);
    transform(plan, x, even);
    const std::span<SpectrumPoint> odd = x;
    transform(plan, turnedX, odd);
    for (std::size_t m = half; m-- > 0;) {
        const SpectrumPoint e = even[m];
        out[2 * m + 1] = odd[m];
        out[2 * m] = e;
    }
    return true;
}

}  // namespace qolmar
