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
    // The library transforms in place (through a buffer of its own).
    std::vector<kiss_fft_cpx> buffer(data.size());
    for (std::size_t k = 0; k < data.size(); ++k) {
        buffer[k].r = static_cast<float>(data[k].real());
        buffer[k].i = static_cast<float>(data[k].imag());
    }
    kiss_fft(plan.get(), buffer.data(), buffer.data());
    for (std::size_t k = 0; k < data.size(); ++k)
        data[k] = {buffer[k].r, buffer[k].i};
    return true;
}

}  // namespace qolmar
