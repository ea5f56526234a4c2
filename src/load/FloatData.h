// Reads IEEE floating-point samples into the spectrum's blocks, 8192 samples (one block) at a
// time, reducing them to 16 bits with a power-of-two divisor that widens as larger chunks
// arrive: 32-bit little-endian floats and 64-bit floats of either byte order, as the families'
// data files hold them. Both forms go through the same reduction.
//
// The reduction keeps a multiplier (1.0 at first) and a limit (32767.0 at first). A chunk whose
// largest magnitude m exceeds the limit widens it by extra = trunc(log2(m / limit) + 1) bits:
// the multiplier is divided by 2^extra, the limit multiplied by it, every block already stored
// is shifted right by extra bits (15 or more leaves 0 or -1), and scaleReference becomes m.
// Each value f is then stored as nearest(f x multiplier), halves to even. Values that are not
// numbers or are infinite are stored as 0 and play no part in the largest magnitude.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

#include "load/LoadReport.h"
#include "spectrum/FileFormat.h"
#include "spectrum/Spectrum.h"

namespace qolmar {

// Samples from byte 0 to the end of the file; a trailing part of fewer than 4 (or 8) bytes is
// ignored. The blocks already stored are kept on failure; the caller empties the spectrum.
ReadStatus readFloat32Data(Spectrum& spectrum, std::string_view dataPath);
ReadStatus readFloat64Data(Spectrum& spectrum, std::string_view dataPath, ByteOrder order);

// Samples decoded elsewhere (a text file's values), count of them, through the same reduction,
// read where they lie: blocks[i] holds the values from i x kBlockSamples on, to the end of that
// block or of the values, and each sample is its value times factor (a text file's Y factor).
ReadStatus storeFloatValues(Spectrum& spectrum, std::span<const double* const> blocks,
                            std::size_t count, double factor);

// The same reduction a block at a time, for values decoded block by block and stored as they
// come, so that no more than one block of them need be held: each add stores the next block of
// the spectrum (up to kBlockSamples values, the last one of them shorter) exactly as
// storeFloatValues stores it. restart empties the spectrum and begins afresh.
class FloatValueStore {
  public:
    explicit FloatValueStore(Spectrum& spectrum);
    ReadStatus add(const double* values, std::size_t n, double factor);
    void restart();

  private:
    Spectrum& spectrum_;
    double multiplier_ = 1.0;
    double limit_ = 32767.0;
};

}  // namespace qolmar
