/*
 * Converts between CALM's stored 16-bit values and the doubles of a conversion, and works out
 * where in the file the data of a given start lie. The constructor hands the local functions and
 * the layout sizes to the base class. Decoding, encoding, seeking and size counting all branch on
 * c.processed == 1, so a change to the pairing must reach all four.
 */
#include "formats/calm/CalmOperations.h"

#include <cstdint>

#include "common/ByteOrder.h"
#include "common/Numeric.h"
#include "convert/ConversionState.h"
#include "formats/calm/CalmLayout.h"

namespace qolmar {

namespace {

// The largest amplitude becomes 32765.
constexpr double kFullScale = 32765.0;
constexpr std::size_t kBlockPoints = 4096;

// The header's fields stand where the in-memory header keeps them.
std::size_t headerField(const ParamDef& row) {
    return row.width;
}

// n comes in as stored values and goes out as doubles written: processed values 5, 6 become 5, 0,
// 6, 0 and n goes from 2 to 4, so values needs room for twice the incoming n.
void decodeValues(ConversionState& c, const std::uint8_t* raw, double* values, std::size_t& n) {
    // A decay's words are its values already (real and imaginary interleaved as acquired).
    const std::size_t step = c.processed == 1 ? 2 : 1;
    for (std::size_t i = 0; i < n; ++i) {
        values[step * i] = static_cast<std::int16_t>(loadLe16(raw + kCalmValueBytes * i));
        if (step == 2)
            values[step * i + 1] = 0.0;
    }
    n *= step;
}

void encodeValues(ConversionState& c, const double* values, std::uint8_t* raw, std::size_t& n) {
    const double m = c.maximumAmplitude;
    // All-zero data keep factor 1 instead of dividing by zero; m = 65530 gives 0.5, so 100 is
    // stored as 50.
    const double factor = m != 0.0 ? kFullScale / m : 1.0;
    const std::size_t step = c.processed == 1 ? 2 : 1;
    n /= step;
    for (std::size_t i = 0; i < n; ++i) {
        const auto v =
            nearestClamped(static_cast<float>(values[step * i]) * factor, INT16_MIN, INT16_MAX);
        storeLe16(raw + kCalmValueBytes * i, static_cast<std::uint16_t>(v));
    }
}

}  // namespace

CalmOperations::CalmOperations()
    : HeaderFileOperations({FileFormat::Calm, kCalmValueBytes, kCalmHeaderBytes, kHeaderDictionary,
                            decodeValues, encodeValues, headerField, true}) {}

std::size_t CalmOperations::BlockPoints(const ConversionState&) const {
    return kBlockPoints;
}

ExportStatus CalmOperations::SeekData(ConversionState& c) const {
    std::int64_t b = std::int64_t{c.start} * static_cast<std::int64_t>(kCalmValueBytes);
    // Two doubles stand for one stored value: start 10 gives 20 bytes, halved to 10, where the
    // sixth value begins.
    if (c.processed == 1)
        b /= 2;
    return seekSingleFile(c, static_cast<std::int64_t>(kCalmHeaderBytes) + b);
}

bool CalmOperations::SizeCountsPairs(const ConversionState& c) const {
    return c.processed == 1;
}

}  // namespace qolmar
