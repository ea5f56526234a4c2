// The complex points the processor works on, from the decay's words to the finished spectrum:
// single precision, the precision of the transform (Debian builds KissFFT for floats), and
// ample for spectra stored as 32-bit integers. Angles and rotations are kept in double and
// applied to the points.
#pragma once

#include <complex>

namespace qolmar {

using SpectrumPoint = std::complex<float>;

// a x b without the checks for infinities and NaNs of the library's complex product, which the
// values here (finite by construction) never need and which cost more than the product.
inline std::complex<double> times(std::complex<double> a, std::complex<double> b) {
    return {a.real() * b.real() - a.imag() * b.imag(), a.real() * b.imag() + a.imag() * b.real()};
}
// A point turned by r.
inline SpectrumPoint turned(SpectrumPoint p, std::complex<double> r) {
    return {static_cast<float>(p.real() * r.real() - p.imag() * r.imag()),
            static_cast<float>(p.real() * r.imag() + p.imag() * r.real())};
}

}  // namespace qolmar
