#include "processing/Fourier.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <numbers>
#include <vector>

#include "common/HotLoop.h"
#include "processing/KissFft.h"

namespace qolmar {

namespace {

// The library's complex type and the point are both two floats, real part first.
static_assert(sizeof(kiss_fft_cpx) == sizeof(SpectrumPoint));

constexpr std::size_t kQuarters = 4;

struct FreePlan {
    void operator()(kiss_fft_state* p) const { std::free(p); }
};
using Plan = std::unique_ptr<kiss_fft_state, FreePlan>;

// Null when the library is not there or has no memory for the plan.
Plan planOf(std::size_t length) {
    const KissFft& fft = kissFft();
    if (!fft.available())
        return nullptr;
    return Plan(fft.alloc(static_cast<int>(length), 0, nullptr, nullptr));
}

// The library works out of place (in place it would copy through a buffer of its own).
void transform(const Plan& plan, std::span<const SpectrumPoint> in, std::span<SpectrumPoint> out) {
    kissFft().transform(plan.get(), reinterpret_cast<const kiss_fft_cpx*>(in.data()),
                        reinterpret_cast<kiss_fft_cpx*>(out.data()));
}

// The four inputs y_r of the quarter transforms (Fourier.h) from the first half x of a decay of
// length n, y_r into the quarter r of y. W^k is the product of a coarse step W^(aB) and a fine
// one W^b (k = aB + b), both exact to double rounding; W^2k and W^3k are its powers.
QOLMAR_HOT_LOOP(void, splitInQuarters,
                (std::span<const SpectrumPoint> x, std::span<SpectrumPoint> y), (x, y)) {
    const std::size_t n = y.size();
    const std::size_t quarter = n / kQuarters;
    const auto fine = static_cast<std::size_t>(std::ceil(std::sqrt(static_cast<double>(quarter))));
    const double angle = -2.0 * std::numbers::pi / static_cast<double>(n);
    std::vector<std::complex<double>> fineRoots(fine);
    for (std::size_t b = 0; b < fine; ++b)
        fineRoots[b] = std::polar(1.0, angle * static_cast<double>(b));
    SpectrumPoint* y0 = y.data();
    SpectrumPoint* y1 = y0 + quarter;
    SpectrumPoint* y2 = y1 + quarter;
    SpectrumPoint* y3 = y2 + quarter;
    for (std::size_t first = 0; first < quarter; first += fine) {
        const std::complex<double> coarse = std::polar(1.0, angle * static_cast<double>(first));
        const std::size_t count = std::min(fine, quarter - first);
        for (std::size_t b = 0; b < count; ++b) {
            const std::size_t k = first + b;
            const std::complex<double> w1 = times(coarse, fineRoots[b]);
            const std::complex<double> w2 = times(w1, w1);
            const std::complex<double> w3 = times(w2, w1);
            const SpectrumPoint a = x[k], c = x[k + quarter];
            y0[k] = a + c;
            y1[k] = turned({a.real() + c.imag(), a.imag() - c.real()}, w1);  // a - i c
            y2[k] = turned(a - c, w2);
            y3[k] = turned({a.real() - c.imag(), a.imag() + c.real()}, w3);  // a + i c
        }
    }
}

// Bin 4m + r of the whole from bin m of the quarter r.
QOLMAR_HOT_LOOP(void, interleaveQuarters,
                (std::span<const SpectrumPoint> quarters, std::span<SpectrumPoint> out),
                (quarters, out)) {
    const std::size_t quarter = quarters.size() / kQuarters;
    for (std::size_t m = 0; m < quarter; ++m) {
        for (std::size_t r = 0; r < kQuarters; ++r)
            out[kQuarters * m + r] = quarters[r * quarter + m];
    }
}

}  // namespace

bool Fourier::available() {
    return kissFft().available();
}

const char* Fourier::libraryFile() {
    return kKissFftFile;
}

bool Fourier::forward(std::span<SpectrumPoint> work, std::size_t filled,
                      std::span<SpectrumPoint> out) {
    const std::size_t n = work.size();
    if (n == 0 || out.size() != n || filled > n || n > static_cast<std::size_t>(INT32_MAX))
        return false;
    if (n % kQuarters != 0 || filled > n / 2) {
        std::fill(work.begin() + static_cast<std::ptrdiff_t>(filled), work.end(), SpectrumPoint());
        const Plan plan = planOf(n);
        if (!plan)
            return false;
        transform(plan, work, out);
        return true;
    }
    const std::size_t quarter = n / kQuarters;
    const Plan plan = planOf(quarter);
    if (!plan)
        return false;
    const std::span<SpectrumPoint> x = work.first(n / 2);
    std::fill(x.begin() + static_cast<std::ptrdiff_t>(filled), x.end(), SpectrumPoint());
    // The quarters' inputs in out, their transforms in work, interleaved into out.
    splitInQuarters(x, out);
    for (std::size_t r = 0; r < kQuarters; ++r)
        transform(plan, out.subspan(r * quarter, quarter), work.subspan(r * quarter, quarter));
    interleaveQuarters(work, out);
    return true;
}

}  // namespace qolmar
