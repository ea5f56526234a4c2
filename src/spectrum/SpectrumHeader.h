// The common parameter block of a spectrum. On disk (the CALM file header) it is 38 packed
// little-endian bytes:
//
//   offset  size  field
//        0     1  ftDone      1 = frequency domain, 0 = FID
//        1     1  dataType    every reader sets 1
//        2     4  size        int32, number of stored sample words
//        6     8  specFreq    float64, MHz
//       14     8  widthHz     float64
//       22     8  offsetHz    float64, frequency of the last word (index size - 1)
//       30     8  hzPerPoint  float64, step between neighbouring words
#pragma once

#include <array>
#include <cstdint>

#include "common/ByteOrder.h"

namespace qolmar {

struct SpectrumHeader {
    static constexpr std::size_t kBytes = 38;

    std::uint8_t ftDone = 1;
    std::uint8_t dataType = 1;
    std::int32_t size = 8192;
    double specFreq = 90.0;
    double widthHz = 8191.0;
    double offsetHz = 0.0;
    double hzPerPoint = 1.0;

    // A header with every field zero, as the readers start one.
    static SpectrumHeader zero() { return SpectrumHeader{0, 0, 0, 0.0, 0.0, 0.0, 0.0}; }

    // Reads the 38 bytes at the start of bytes; false when fewer are there.
    static bool read(ByteView bytes, SpectrumHeader& out);
    std::array<std::uint8_t, kBytes> bytes() const;
};

// The step between points (Hz) that a header's step must exceed in magnitude.
inline constexpr double kMinHzPerPoint = 0.0001;

// The field that fails the header check, the first in this order: a size that is not positive,
// a spectrometer frequency or offset that is not a finite number, a width or step beyond single
// precision, a step of at most 0.0001 Hz, a width that is not (size - 1) or size steps.
enum class HeaderFault : std::uint8_t { None, Size, SpecFreq, Offset, Width, Step };
HeaderFault headerFault(const SpectrumHeader& header);

// The header check every reader applies before it takes a header: |hzPerPoint| > 0.0001,
// nearest(widthHz / hzPerPoint) is size - 1 or size, size > 0, every frequency field is a
// finite number and width and step fit single precision. A quotient outside the 32-bit range
// fails.
bool headerPasses(const SpectrumHeader& header);
// The part of the check that ties the step to the size: |hzPerPoint| > 0.0001 and
// nearest(widthHz / hzPerPoint) is size - 1 or size, the quotient within 32 bits. Detection of
// a CALM header applies it on its own.
bool stepMatchesSize(const SpectrumHeader& header);

}  // namespace qolmar
