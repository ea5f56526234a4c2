// Reads 32-bit IEEE little-endian float samples into the spectrum's blocks, 32 KB (8192
// samples) at a time, reducing them to 16 bits with a power-of-two divisor that widens as
// larger chunks arrive. Used by the WIN-NMR readers.
//
// The reduction keeps a multiplier (1.0 at first) and a limit (32767.0 at first). A chunk whose
// largest magnitude m exceeds the limit widens it by extra = trunc(log2(m / limit) + 1) bits:
// the multiplier is divided by 2^extra, the limit multiplied by it, every block already stored
// is shifted right by extra bits (at most 15), and scaleReference becomes m. Each float f is
// then stored as nearest(f x multiplier), halves to even. Floats that are not numbers or are
// infinite are stored as 0 and play no part in the largest magnitude.
#pragma once

#include <string_view>

#include "spectrum/FileFormat.h"
#include "spectrum/Spectrum.h"

namespace qolmar {

// Samples from byte 0 to the end of the file; a trailing part of fewer than 4 bytes is ignored.
// The blocks already stored are kept on failure; the caller empties the spectrum.
ReadStatus readFloat32Data(Spectrum& spectrum, std::string_view dataPath);

}  // namespace qolmar
