// The limits every loaded spectrum is brought within, whichever family it was read from: the
// spectrometer frequency, the width and the offset the screen works with (a frequency of 0 would
// make every ppm value infinite). The view keeps a typed reference offset within the offset's
// limits too, and the parameter boxes hold their edits to the same limits.
#pragma once

#include "spectrum/Spectrum.h"

namespace qolmar {

inline constexpr double kMinSpecFreq = 1.0, kMaxSpecFreq = 10000.0;           // MHz
inline constexpr double kMinWidthHz = 0.1, kMaxWidthHz = 10000000.0;          // Hz
inline constexpr double kMinOffsetHz = -1000000.0, kMaxOffsetHz = 1000000.0;  // Hz

// specFreq, widthHz and offsetHz of a loaded spectrum brought within their limits; when the
// width changes, the step follows it, so axis, boxes and read-out agree. qolmar-cli convert
// applies them too, so that it lays the same header over its input as the viewer's Export
// command.
void applyLoadingLimits(Spectrum& spectrum);

}  // namespace qolmar
