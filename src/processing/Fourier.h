// The complex discrete Fourier transform, forward, X[j] = sum_k x[k] exp(-2 pi i j k / n), for
// any n >= 1, from KissFFT (Debian's libkissfft, single precision: the spectra it makes are
// stored as 32-bit integers, whose resolution single precision exceeds over these lengths).
#pragma once

#include <span>

#include "processing/SpectrumPoint.h"

namespace qolmar {

class Fourier {
  public:
    // Transforms in into out, both of the same length n (the library works out of place: in
    // place it would copy through a buffer of its own); false when the lengths differ or the
    // library cannot set up a transform of that length (no memory).
    static bool forward(std::span<const SpectrumPoint> in, std::span<SpectrumPoint> out);
};

}  // namespace qolmar
