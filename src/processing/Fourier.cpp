#include "processing/Fourier.h"

#include <kiss_fft.h>

#include <memory>

namespace qolmar {

bool Fourier::forward(std::span<std::complex<double>> data) {
    const int n = static_cast<int>(data.size());
    if (n <= 0)
        return false;
    struct Free {
        void operator()(kiss_fft_state* p) const { kiss_fft_free(p); }
    };
    std::unique_ptr<kiss_fft_state, Free> plan(kiss_fft_alloc(n, 0, nullptr, nullptr));
    if (!plan)
        return false;
    std::vector<kiss_fft_cpx> in(data.size()), out(data.size());
    for (std::size_t k = 0; k < data.size(); ++k) {
        in[k].r = static_cast<float>(data[k].real());
        in[k].i = static_cast<float>(data[k].imag());
    }
    kiss_fft(plan.get(), in.data(), out.data());
    for (std::size_t k = 0; k < data.size(); ++k)
        data[k] = {out[k].r, out[k].i};
    return true;
}

}  // namespace qolmar
