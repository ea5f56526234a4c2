// The CALM file, as formats/calm/CalmReader reads it and formats/calm/CalmWriter writes it (and
// formats/calm/CalmOperations reads it again as a conversion's input): the program's own
// parameter block, zero bytes up to 512, then the values. All numbers are little-endian.
//
//   offset  bytes     content
//        0  38        the parameter block of spectrum/SpectrumHeader.h: ftDone, dataType,
//                     size (values), specFreq, widthHz, offsetHz (the frequency of the last
//                     value), hzPerPoint
//       38  474       zero bytes
//      512  2 x size  the values, signed 16-bit integers
#pragma once

#include <cstddef>

#include "spectrum/SpectrumHeader.h"

namespace qolmar {

inline constexpr std::size_t kCalmHeaderBytes = 512;
inline constexpr std::size_t kCalmPaddingBytes = kCalmHeaderBytes - SpectrumHeader::kBytes;
inline constexpr std::size_t kCalmValueBytes = 2;

}  // namespace qolmar
