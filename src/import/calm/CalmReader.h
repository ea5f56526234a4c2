// The CALM family: one file whose header is the program's own parameter block, followed by
// 16-bit samples that need no conversion.
//
//   offset  size      field
//        0     1      ftDone      1 = frequency domain, 0 = FID
//        1     1      dataType
//        2     4      size        int32, sample words
//        6     8      specFreq    float64, MHz
//       14     8      widthHz     float64
//       22     8      offsetHz    float64, frequency of the last word
//       30     8      hzPerPoint  float64
//       38   474      unused (never read)
//      512   2 x n    samples, signed 16-bit little-endian
//
// All numbers are little-endian. The header is taken over unchanged once it passes the header
// check; the samples are copied 8192 at a time, and a trailing odd byte is not a sample.
#pragma once

#include <string_view>

#include "import/LoadReport.h"
#include "spectrum/FileFormat.h"
#include "spectrum/Spectrum.h"

namespace qolmar {

ReadStatus readCalm(Spectrum& spectrum, std::string_view path, LoadReport* report = nullptr);

}  // namespace qolmar
