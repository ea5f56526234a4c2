// "qolmar-cli info": load one spectrum file with the reader of its family and describe it as
// "key: value" lines, for scripts and for a quick look without a display.
#pragma once

#include <iosfwd>
#include <string>

#include "spectrum/FileFormat.h"
#include "spectrum/Spectrum.h"

namespace qolmar {

// The family whose reader loads path, as far as this tool can tell.
FileFormat chooseFormat(const std::string& path);

// Loads path into spectrum with the reader of format.
ReadStatus loadWith(Spectrum& spectrum, const std::string& path, FileFormat format);

// Writes the description of a load. After a failed load only the lines up to "status" are
// written. Returns the process exit code: 0 when the file loaded, 2 otherwise.
int writeInfo(std::ostream& out, std::ostream& err, const std::string& path, FileFormat format,
              ReadStatus status, const Spectrum& spectrum);

// Chooses, loads and describes path: the whole command.
int runInfo(std::ostream& out, std::ostream& err, const std::string& path, HeapBudget& heap);

}  // namespace qolmar
