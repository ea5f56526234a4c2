// The DISNMR family: one file of a 768-byte header of 3-byte words, followed by the samples as
// signed 24-bit big-endian integers. The header words the reader uses (offsets in bytes; the
// number forms are those of common/NumberForms.h):
//
//   offset  form               used as
//      120  24-bit integer     size
//      129  24-bit integer     acquiredPoints (TD)
//      159  48-bit float       widthHz
//      171  48-bit float       transmitter offset O1, Hz
//      231  48-bit float       specFreq, MHz
//      258  24-bit integer     data status: bit 4 (16) set means a processed spectrum
//      477  48-bit float       spectrum reference SR, Hz
//
// offsetHz = O1 - SR - widthHz / 2 and hzPerPoint = widthHz / (size - 1). A processed spectrum
// is shown one point per pair of words (layout 0), a FID word by word (layout 2). The samples
// are reduced to 16 bits progressively, 8192 at a time.
#pragma once

#include <string_view>

#include "import/LoadReport.h"
#include "spectrum/FileFormat.h"
#include "spectrum/Spectrum.h"

namespace qolmar {

ReadStatus readDisnmr(Spectrum& spectrum, std::string_view path, LoadReport* report = nullptr);

}  // namespace qolmar
