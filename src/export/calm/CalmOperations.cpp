/*
 * Converts between the 16-bit little-endian values of a CALM file and (value, 0) pairs, scaling
 * them on the way out. Parameters are read and written by row through the one dictionary that
 * SelectDictionary returns. Seeking turns a start counted in the converter's values into a byte
 * position behind the header.
 */
#include "export/calm/CalmOperations.h"

#include <cstdint>

#include "common/ByteOrder.h"
#include "common/Numeric.h"
#include "export/Converter.h"

namespace qolmar {

namespace {

// The largest amplitude becomes 32765.
constexpr double kFullScale = 32765.0;
constexpr std::size_t kBlockPoints = 4096;

}  // namespace

// n enters as the count of stored values and leaves as the count of slots filled, so values needs
// room for twice as many: 3 stored values fill 6 slots.
void CalmOperations::DecodeValues(Converter&, const std::uint8_t* raw, float* values,
                                  std::size_t& n) const {
    for (std::size_t i = 0; i < n; ++i) {
        values[2 * i] = static_cast<std::int16_t>(loadLe16(raw + 2 * i));
        values[2 * i + 1] = 0.0f;
    }
    n *= 2;
}

void CalmOperations::EncodeValues(Converter& c, const float* values, std::uint8_t* raw,
                                  std::size_t& n) const {
    const double m = c.maximumAmplitude;
    // A maximum of 65530 gives the factor 0.5, so 200 is stored as 100.
    const double factor = m != 0.0 ? kFullScale / m : 1.0;
    n /= 2;
    for (std::size_t i = 0; i < n; ++i) {
        const auto v = nearestClamped(values[2 * i] * factor, INT16_MIN, INT16_MAX);
        storeLe16(raw + 2 * i, static_cast<std::uint16_t>(v));
    }
}

void CalmOperations::DecodeParam(Converter& c, ByteView header, std::size_t row) const {
    const ParamDef& def = SelectDictionary()[row];
    decodeFixedParam(c, header, def, def.width);
}

void CalmOperations::EncodeParam(Converter& c, std::size_t row) const {
    const ParamDef& def = SelectDictionary()[row];
    encodeFixedParam(c, c.header(), def, def.width);
}

std::span<const ParamDef> CalmOperations::SelectDictionary() const {
    return kHeaderDictionary;
}

std::size_t CalmOperations::BlockPoints(const Converter&) const {
    return kBlockPoints;
}

ExportStatus CalmOperations::SeekData(Converter& c) const {
    std::int64_t b = std::int64_t{c.start} * 2;
    // A processed start counts both halves of each pair, but the file holds one: start 200 is
    // point 100, 200 bytes past the header.
    if (c.processed == 1)
        b /= 2;
    return seekSingleFile(c, static_cast<std::int64_t>(kHeaderBytes) + b);
}

bool CalmOperations::SizeCountsPairs(const Converter&) const {
    return true;
}

}  // namespace qolmar
