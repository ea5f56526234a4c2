// The common parameter block of a spectrum. As bytes (the header a family may store as it
// stands, and the form an export lays over the input's parameters) it is 38 packed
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
#include "spectrum/ParamDef.h"
#include "spectrum/ParamNames.h"

namespace qolmar {

// The 38 bytes field by field, in the table above: the ParamList name, the offset (in the width
// field) and the stored type. It is the one statement of the layout: read and bytes place each
// field by it, and a family that stores the header as it stands reads and writes its parameters
// through it. The factors are the defaults of such a family, which the fixed layout never uses
// (a field is read where it stands).
enum HeaderRow : std::size_t {
    kFtDoneRow,
    kDataTypeRow,
    kSizeRow,
    kSpecFreqRow,
    kWidthRow,
    kOffsetRow,
    kStepRow,
    kHeaderRows
};
inline constexpr std::array<ParamDef, kHeaderRows> kHeaderDictionary = {{
    {param::kFtDone, "", 0, ValueType::Switch, 1.0f},
    {param::kDataType, "", 1, ValueType::Byte, 1.0f},
    {param::kSize, "", 2, ValueType::LongInt, 1.0f},
    {param::kSpecFreq, "", 6, ValueType::Double, 1.0f},
    {param::kWidthHz, "", 14, ValueType::Double, 1.0f},
    {param::kOffsetHz, "", 22, ValueType::Double, 0.0f},
    {param::kHzPerPoint, "", 30, ValueType::Double, 1.0f},
}};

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
// a header of this layout applies it on its own.
bool stepMatchesSize(const SpectrumHeader& header);

}  // namespace qolmar
