// Zero- and first-order phase correction of a spectrum in the convention of the processing
// parameters PHC0 and PHC1 (degrees): point j of n (0 at the left, the highest frequency) turns
// by -(PHC0 + PHC1 x j / n), so PHC1 pivots on the left edge. The automatic correction finds
// PHC0 and PHC1 by the least negative intensity: among the lines (the points above 2 % of the
// largest magnitude), the sum of the squares of the negative real parts is least, over a grid of
// 5 degrees (PHC1 within +-360) refined by halving steps down to 0.01 degree.
#pragma once

#include <span>

#include "processing/SpectrumPoint.h"

namespace qolmar {

struct Phase {
    double phc0 = 0.0, phc1 = 0.0;  // degrees
};

void applyPhase(std::span<SpectrumPoint> spectrum, const Phase& phase);
Phase automaticPhase(std::span<const SpectrumPoint> spectrum);

}  // namespace qolmar
