// Reading a spectrum file as the program loads it, one place for the viewer and qolmar-cli: the
// reader of the file's family, then the loading limits (spectrum/LoadingLimits.h).
#pragma once

#include <string_view>

#include "load/LoadReport.h"
#include "spectrum/FileFormat.h"
#include "spectrum/LoadingLimits.h"
#include "spectrum/Spectrum.h"

namespace qolmar {

// Reads path with the reader of format into spectrum and, on success, applies the limits. The
// spectrum is meant to be a fresh one: after a failure it holds whatever the reader left. A path
// that names something other than a regular file (a named pipe, a device, a directory) is
// IoError at once, whatever the format; otherwise Default (and Xl100) are NoFormat. report, when
// given, receives what the reader found (and what went wrong).
ReadStatus readWithinLimits(Spectrum& spectrum, std::string_view path, FileFormat format,
                            LoadReport* report = nullptr);

}  // namespace qolmar
