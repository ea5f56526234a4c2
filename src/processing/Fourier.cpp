#include "processing/Fourier.h"

#include <kiss_fft.h>

#include <memory>

namespace qolmar {

// The library's complex type and the point are both two floats, real part first.
static_assert(sizeof(kiss_fft_cpx) == sizeof(SpectrumPoint));

bool Fourier::forward(std::span<SpectrumPoint> data) {
    const int n = static_cast<int>(data.size());
    if (n <= 0)
        return false;
    struct Free {
        void operator()(kiss_fft_state* p) const { kiss_fft_free(p); }
    };
    std::unique_ptr<kiss_fft_state, Free> plan(kiss_fft_alloc(n, 0, nullptr, nullptr));
    if (!plan)
        return false;
    // In place: the library works through a buffer of its own.
    auto* points = reinterpret_cast<kiss_fft_cpx*>(data.data());
    kiss_fft(plan.get(), points, points);
    return true;
}

}  // namespace qolmar
