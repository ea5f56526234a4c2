// The one place that loads a file with the reader of its family, for the file list, the
// command line and the shell.
#pragma once

#include <string_view>

#include "load/LoadReport.h"
#include "spectrum/FileFormat.h"
#include "spectrum/Spectrum.h"

namespace qolmar {

// Calls the reader of the family of format, through the registry. For a code whose family has no
// reader (Default, Xl100, the targets only written) or any other code no reader runs: NoFormat,
// and the spectrum is left as it was, a loaded one stays loaded; when the file cannot be read at
// all, the report says why (it does not exist, it is a directory, ...). report may be null.
ReadStatus readSpectrum(Spectrum& spectrum, std::string_view path, FileFormat format,
                        LoadReport* report = nullptr);

}  // namespace qolmar
