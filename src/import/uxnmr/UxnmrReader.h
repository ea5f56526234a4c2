// The UXNMR family: a data file "fid" (time domain) or "1r" (real part of a processed spectrum)
// of signed 32-bit little-endian integers, with the acquisition parameters "acqu" (preferred)
// or "acqus" and, for a processed spectrum, the processing parameters "proc" or "procs" in the
// same directory. Format 6 keeps the parameters as 28-byte binary records, format 7 as JCAMP-DX
// text; everything else is shared.
#pragma once

#include <string_view>

#include "spectrum/FileFormat.h"
#include "spectrum/Spectrum.h"

namespace qolmar {

// variant is FileFormat::UxnmrBinary or FileFormat::UxnmrAscii. The file list shows a "1r"
// under the name "FT"; that name is turned back into "1R" here.
ReadStatus readUxnmr(Spectrum& spectrum, std::string_view path, FileFormat variant);

}  // namespace qolmar
