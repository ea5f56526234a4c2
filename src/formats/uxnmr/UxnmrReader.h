// The UXNMR family: a data file "fid" (time domain) or "1r" / "1i" (a processed spectrum) with
// its parameter files, found by formats/uxnmr/UxnmrFiles.h: the acquisition file "acqus" (or "acqu"
// alone) beside the data file or, for a processed spectrum of an experiment, two levels up, and
// for a processed spectrum the processing file "procs" (or "proc" alone) beside it. Format 6
// keeps the parameters as 28-byte binary records, format 7 as JCAMP-DX text; everything else
// is shared.
//
// The data file holds signed 32-bit integers, reduced by shifts (load/Int32Data.h), or 64-bit
// floats, reduced by a power of two (load/FloatData.h), in the byte order the parameters of the
// data file's kind name (a fid the acquisition file's, a processed spectrum the processing
// file's); the codes are in formats/uxnmr/UxnmrLayout.h. A value that is no code refuses the file
// (status 3). A processed spectrum's axis is the processing
// file's: SF ($SF) its frequency and SW_p ($SW_p) its width, the left edge OFFSET ppm.
#pragma once

#include <string_view>

#include "load/LoadReport.h"
#include "spectrum/FileFormat.h"
#include "spectrum/Spectrum.h"

namespace qolmar {

// variant is FileFormat::UxnmrBinary or FileFormat::UxnmrAscii. The file list shows a "1r"
// under the name "FT"; that name is turned back into "1R" here.
ReadStatus readUxnmr(Spectrum& spectrum, std::string_view path, FileFormat variant,
                     LoadReport* report = nullptr);

}  // namespace qolmar
