/*
 * Clamps three header values and keeps the step between points in line with the width.
 */
#include "spectrum/LoadingLimits.h"

#include "common/Numeric.h"

namespace qolmar {

void applyLoadingLimits(Spectrum& spectrum) {
    SpectrumHeader& h = spectrum.header;
    h.specFreq = clampTo(h.specFreq, kMinSpecFreq, kMaxSpecFreq);
    h.offsetHz = clampTo(h.offsetHz, kMinOffsetHz, kMaxOffsetHz);
    const double width = clampTo(h.widthHz, kMinWidthHz, kMaxWidthHz);
    // The points span size - 1 steps, so a single point would divide by zero.
    if (width != h.widthHz && h.size > 1)
        spectrum.setHzPerPoint(width / (static_cast<double>(h.size) - 1.0));
    h.widthHz = width;
}

}  // namespace qolmar
