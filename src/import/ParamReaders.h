// The two parameter-file readers shared by the UXNMR and WIN-NMR families. Both fill a header
// under construction from one parameter file, looking up the same keys in the same order:
//
//   records  text      target
//   SW_h     $SW_h     widthHz (float64)
//   TD       $TD       acquiredPoints of the spectrum (int32); then size := acquiredPoints
//   SI       $SI       size (int32)
//   SF       $SFO1     specFreq (float64)
//   OFFSET   $OFFSET   ppm of word 0 (float32)
//
// A missing key leaves its target unchanged. Then hzPerPoint := widthHz / (size - 1) unless
// size is 1, and offsetHz := OFFSET x specFreq - widthHz (the frequency of the last word).
//
// Binary files are sequences of 28-byte records, text files JCAMP-DX labelled records; both
// layouts are in import/uxnmr/UxnmrLayout.h.
#pragma once

#include <string_view>

#include "spectrum/FileFormat.h"
#include "spectrum/Spectrum.h"
#include "spectrum/SpectrumHeader.h"

namespace qolmar {

// dataTag names the data file's kind (".FID", ".1R"); only its first 4 characters count, and
// ".FID" in any letter case makes the header a FID (ftDone 0).
ReadStatus readParamRecords(Spectrum& spectrum, std::string_view paramPath,
                            std::string_view dataTag, SpectrumHeader& header);
ReadStatus readParamText(Spectrum& spectrum, std::string_view paramPath, std::string_view dataTag,
                         SpectrumHeader& header);

}  // namespace qolmar
