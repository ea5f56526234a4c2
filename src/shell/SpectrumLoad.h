// Reading a spectrum file as the program loads it, one place for the viewer and qolmar-cli: the
// reader of the file's family, then the spectrometer frequency, the width and the offset brought
// within the limits the screen works with (a frequency of 0 would make every ppm value infinite).
#pragma once

#include <string_view>

#include "import/LoadReport.h"
#include "spectrum/FileFormat.h"
#include "spectrum/Spectrum.h"

namespace qolmar {

// The limits of a loaded spectrum; the offset's are the view's (kMinOffsetHz, kMaxOffsetHz in
// PlotView.h), which keep a typed reference offset within them too.
inline constexpr double kMinSpecFreq = 1.0, kMaxSpecFreq = 10000.0;   // MHz
inline constexpr double kMinWidthHz = 0.1, kMaxWidthHz = 10000000.0;  // Hz

// specFreq, widthHz and offsetHz of a loaded spectrum brought within their limits; when the
// width changes, the step follows it, so axis, boxes and read-out agree. The parameter boxes hold
// their edits to the same limits, and qolmar-cli convert applies them too, so that it lays the
// same header over its input as the viewer's Export command.
void applyLoadingLimits(Spectrum& spectrum);

// Reads path with the reader of format into spectrum and, on success, applies the limits. The
// spectrum is meant to be a fresh one: after a failure it holds whatever the reader left. A path
// that names something other than a regular file (a named pipe, a device, a directory) is
// IoError at once, whatever the format; otherwise Default (and Xl100) are NoFormat. report, when
// given, receives what the reader found (and what went wrong).
ReadStatus readWithinLimits(Spectrum& spectrum, std::string_view path, FileFormat format,
                            LoadReport* report = nullptr);

}  // namespace qolmar
