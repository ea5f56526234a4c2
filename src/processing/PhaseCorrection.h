// Zero- and first-order phase correction of a spectrum in the convention of the processing
// parameters PHC0 and PHC1 (degrees): point j of n (0 at the left, the highest frequency) turns
// by -(PHC0 + PHC1 x j / n), so PHC1 pivots on the left edge. The automatic correction finds
// PHC0 and PHC1 by the least negative intensity: among the lines (the points above 2 % of the
// largest magnitude), the sum of the squares of the negative real parts is least, over a grid of
// 5 degrees (PHC1 within +-360) refined by halving steps down to 0.01 degree.
#pragma once

#include <complex>
#include <span>

namespace qolmar {

struct Phase {
    double phc0 = 0.0, phc1 = 0.0;  // degrees
};

// a x b without the checks for infinities and NaNs of the library's complex product, which the
// values here (finite by construction) never need and which cost more than the product.
inline std::complex<double> times(std::complex<double> a, std::complex<double> b) {
    return {a.real() * b.real() - a.imag() * b.imag(), a.real() * b.imag() + a.imag() * b.real()};
}

void applyPhase(std::span<std::complex<double>> spectrum, const Phase& phase);
Phase automaticPhase(std::span<const std::complex<double>> spectrum);

}  // namespace qolmar
