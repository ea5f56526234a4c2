// The PCNMR family: one file of a keyword header (import/KeywordHeader.h) followed, from byte
// 512 x DATK on, by signed 32-bit little-endian samples. The keys the reader uses:
//
//   key     value    used as
//   "SI L"  int32    size; the file must hold at least this many samples
//   "DSTL"  int32    data status: bit 4 (16) clear means a FID
//   "SW R"  float32  widthHz
//   "SF R"  float32  specFreq, MHz
//   "O1 R"  float32  transmitter offset O1, Hz
//   "SR R"  float32  spectrum reference SR, Hz
//   "OFFR"  float32  offset; when present offsetHz = 3 x hzPerPoint + OFFR
//   "TD L"  int32    acquiredPoints
//
// Without "SI L" (or with 0) the size is 4. hzPerPoint = widthHz / (size - 1); without "OFFR",
// offsetHz = O1 - SR - widthHz / 2. A processed spectrum is shown one point per pair of words
// (layout 0), a FID word by word (layout 2).
#pragma once

#include <string_view>

#include "import/LoadReport.h"
#include "spectrum/FileFormat.h"
#include "spectrum/Spectrum.h"

namespace qolmar {

ReadStatus readPcnmr(Spectrum& spectrum, std::string_view path, LoadReport* report = nullptr);

}  // namespace qolmar
