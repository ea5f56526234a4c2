// Reads signed 32-bit samples, little-endian or big-endian, into the spectrum's blocks, 32 KB
// (one block of 8192 samples) at a time, with the progressive reduction to 16 bits, for every
// family that stores its samples so.
#pragma once

#include <cstdint>
#include <string_view>

#include "load/LoadReport.h"
#include "spectrum/FileFormat.h"
#include "spectrum/Spectrum.h"

namespace qolmar {

// Samples from byte startOffset to the end of the file; a trailing part of fewer than 4 bytes
// is ignored. On failure every block is freed.
ReadStatus readInt32Data(Spectrum& spectrum, std::string_view dataPath, std::int64_t startOffset,
                         ByteOrder order = ByteOrder::Little);

}  // namespace qolmar
