// The WIN-NMR family: a data file NAME.fid (time domain) or NAME.1r (real part of a processed
// spectrum) of 32-bit IEEE little-endian floats, with no header, and beside it NAME.aqs
// (acquisition parameters) and, for a processed spectrum, NAME.fqs (processing parameters).
// Format 5 keeps the parameters as 28-byte binary records, format 8 as JCAMP-DX text; both are
// read by the shared parameter readers (formats/uxnmr/ParamReaders.h):
//
//   records  text      target
//   SW_h     $SW_h     widthHz
//   TD       $TD       acquiredPoints; size := TD
//   SI       $SI       size
//   SF       $SFO1     specFreq
//   OFFSET   $OFFSET   ppm of word 0; offsetHz := OFFSET x specFreq - widthHz
//
// The samples are reduced to 16 bits by load/FloatData.h.
#pragma once

#include <string_view>

#include "load/LoadReport.h"
#include "spectrum/FileFormat.h"
#include "spectrum/Spectrum.h"

namespace qolmar {

// variant is FileFormat::Winnmr or FileFormat::WinnmrAscii. The file list shows a ".1r" under
// the extension ".FT"; that extension is turned back into ".1R" here.
ReadStatus readWinnmr(Spectrum& spectrum, std::string_view path, FileFormat variant,
                      LoadReport* report = nullptr);

}  // namespace qolmar
