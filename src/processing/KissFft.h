// KissFFT's functions, from the library opened at the first transform: only processing needs it,
// and a library linked at start-up is loaded with every run of every command (a tenth of a
// millisecond of each run of the command-line tool on a virtual machine).
#pragma once

#include <kiss_fft.h>

#include <cstddef>

namespace qolmar {

struct KissFft {
    kiss_fft_cfg (*alloc)(int nfft, int inverse, void* memory, std::size_t* bytes) = nullptr;
    void (*transform)(kiss_fft_cfg plan, const kiss_fft_cpx* in, kiss_fft_cpx* out) = nullptr;

    bool available() const { return alloc != nullptr && transform != nullptr; }
};

// The library's file name (its ABI version), for messages.
inline constexpr const char* kKissFftFile = "libkissfft-float.so.131";

// The functions of the library, opened once; not available() when it cannot be opened. A plan
// from alloc is released with std::free (the library's own allocation is malloc).
const KissFft& kissFft();

}  // namespace qolmar
