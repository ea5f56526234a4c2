#include "processing/Fourier.h"

#include <kiss_fft.h>

#include <memory>

namespace qolmar {

// The library's complex type and the point are both two floats, real part first.
static_assert(sizeof(kiss_fft_cpx) == sizeof(SpectrumPoint));

bool Fourier::forward(std::span<const SpectrumPoint> in, std::span<SpectrumPoint> out) {
    const int n = static_cast<int>(in.size());
    if (n <= 0 || in.size() != out.size())
        return false;
    struct Free {
        void operator()(kiss_fft_state* p) const { kiss_fft_free(p); }
    };
    std::unique_ptr<kiss_fft_state, Free> plan(kiss_fft_alloc(n, 0, nullptr, nullptr));
    if (!plan)
        return false;
    kiss_fft(plan.get(), reinterpret_cast<const kiss_fft_cpx*>(in.data()),
             reinterpret_cast<kiss_fft_cpx*>(out.data()));
    return true;
}

}  // namespace qolmar
