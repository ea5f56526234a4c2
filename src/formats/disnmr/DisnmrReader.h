// The DISNMR family: one file of a 768-byte header of 3-byte words (formats/disnmr/DisnmrLayout.h),
// followed by the samples as signed 24-bit big-endian integers. The reader takes the fields
// "size" (the one at offset 120), "time domain" (acquiredPoints), "width Hz", "transmitter
// offset" (O1), "spectrometer freq", "data status" (bit 4, 16, set means a processed spectrum)
// and "spectrum reference" (SR).
//
// offsetHz = O1 - SR - widthHz / 2 and hzPerPoint = widthHz / (size - 1). A processed spectrum
// is shown one point per pair of words (layout 0), a FID word by word (layout 2). The samples
// are reduced to 16 bits progressively, 8192 at a time.
#pragma once

#include <string_view>

#include "load/LoadReport.h"
#include "spectrum/FileFormat.h"
#include "spectrum/Spectrum.h"

namespace qolmar {

ReadStatus readDisnmr(Spectrum& spectrum, std::string_view path, LoadReport* report = nullptr);

}  // namespace qolmar
