// The window functions that shape a decay before its transform (line broadening, resolution
// enhancement), in the forms of the processing parameters. t runs from 0 at the first point over
// the acquisition time AQ = points x dwell.
#pragma once

#include <span>

#include "processing/ProcessingSettings.h"
#include "processing/SpectrumPoint.h"

namespace qolmar {

// Multiplies the points of the decay, spaced dwell seconds apart, by the window of settings.
void applyWindow(std::span<SpectrumPoint> points, double dwell, const ProcessingSettings& settings);

}  // namespace qolmar
