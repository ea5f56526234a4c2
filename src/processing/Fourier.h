// The complex discrete Fourier transform, forward, X[j] = sum_k x[k] exp(-2 pi i j k / n), for
// any n >= 1, from KissFFT (Debian's libkissfft, single precision: the spectra it makes are
// stored as 32-bit integers, whose resolution single precision exceeds over these lengths).
//
// A decay zero-filled to at least twice its length (the common size of a spectrum) is
// transformed as four transforms of a quarter of the length: with x zero from n/2 on and
// W = exp(-2 pi i / n),
//
//   X[4m + r] = FFT_{n/4}(y_r)[m],  y_r[k] = (x[k] + (-i)^r x[k + n/4]) W^(rk),  k < n/4,
//
// which needs the library's set-up of a quarter of the length only (its table of sines and
// cosines, one a point, and its memory) and leaves out the work on the zeros. W^k is taken from
// two short tables, W^(aB + b) = W^(aB) W^b, in double.
#pragma once

#include <cstddef>
#include <span>

#include "processing/SpectrumPoint.h"

namespace qolmar {

class Fourier {
  public:
    // Transforms the n points of work, of which the first filled hold the input and the rest
    // stand for zeros whatever they hold, into out, of the same length n. work is the
    // transform's scratch: its points are lost. False when the lengths differ, filled exceeds n,
    // or the library is not there or cannot set up the transform (no memory).
    static bool forward(std::span<SpectrumPoint> work, std::size_t filled,
                        std::span<SpectrumPoint> out);

    // Whether the library can be opened (it is opened at the first use, not at start-up), and
    // its file name for a message when it cannot.
    static bool available();
    static const char* libraryFile();
};

}  // namespace qolmar
