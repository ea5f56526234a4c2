// The PCNMR family: one file of a keyword header (formats/pcnmr/PcnmrLayout.h, read through
// formats/pcnmr/KeywordHeader.h) followed, from byte 512 x DATK on, by signed 32-bit little-endian
// samples. The reader takes the records of "size" (the file must hold at least this many
// samples), "data status" (bit 4, 16, clear means a FID), "width Hz", "spectrometer freq",
// "transmitter offset", "spectrum reference", "offset Hz" and "time domain" (acquiredPoints).
//
// Without "size" (or with 0) the size is 4. hzPerPoint = widthHz / (size - 1); with an "offset
// Hz" record ("OFFR") offsetHz = 3 x hzPerPoint + OFFR, without one offsetHz = O1 - SR -
// widthHz / 2. A processed spectrum is shown one point per pair of words (layout 0), a FID word
// by word (layout 2).
#pragma once

#include <string_view>

#include "load/LoadReport.h"
#include "spectrum/FileFormat.h"
#include "spectrum/Spectrum.h"

namespace qolmar {

ReadStatus readPcnmr(Spectrum& spectrum, std::string_view path, LoadReport* report = nullptr);

}  // namespace qolmar
