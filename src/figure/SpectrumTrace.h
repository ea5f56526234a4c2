// The trace of a loaded spectrum: its shown points (for interleaved pairs the first word of each
// pair) in the file's own intensity units, on the axis the figure asks for. Word i of a spectrum
// lies at offsetHz + (size - 1 - i) * hzPerPoint Hz, and at that divided by specFreq in ppm; word
// i of a decay at i / (2 * widthHz) seconds.
#pragma once

#include <string>

#include "figure/FigureTrace.h"
#include "spectrum/Spectrum.h"

namespace qolmar {

// quantity is Ppm or Hz for a spectrum (ignored for a decay, which is always on Seconds). The
// trace keeps the 16-bit samples, with scaleReference / maxAbs as the unit that scales them back
// into the magnitudes the file holds.
FigureTrace traceOf(const Spectrum& spectrum, AxisQuantity quantity, std::string name,
                    std::string nucleus);

}  // namespace qolmar
