/*
 * Converts DISNMR values between 24-bit big-endian integers and floating point, and moves
 * parameters between the fixed header and the run's parameter list. Reading applies no scale;
 * writing scales by the maximum amplitude, then clamps. A row means the same entry in DecodeParam,
 * EncodeParam and SelectDictionary, because they share one dictionary. AdjustForOutput works on
 * the parameter list alone, so it has to run before the parameters are encoded.
 */
#include "export/disnmr/DisnmrOperations.h"

#include "common/ByteOrder.h"
#include "common/Numeric.h"
#include "export/Converter.h"
#include "import/disnmr/DisnmrLayout.h"

namespace qolmar {

namespace {

// The largest amplitude becomes +-4194301 (2^22 - 3).
constexpr double kFullScale = 4194301.0;
// Full scale is about half of this range, so a value of up to twice the maximum amplitude still
// fits before it saturates.
constexpr std::int64_t kInt24Min = -(std::int64_t{1} << 23);
constexpr std::int64_t kInt24Max = (std::int64_t{1} << 23) - 1;

}  // namespace

void DisnmrOperations::DecodeValues(Converter&, const std::uint8_t* raw, double* values,
                                    std::size_t& n) const {
    for (std::size_t i = 0; i < n; ++i)
        values[i] = loadBe24(raw + kDisnmrValueBytes * i);
}

void DisnmrOperations::EncodeValues(Converter& c, const double* values, std::uint8_t* raw,
                                    std::size_t& n) const {
    // All-zero data (maximum amplitude 0) are written as they are. A value beyond the 24-bit
    // range takes its end, never its low bits: a tall line must not come back negative.
    const double m = c.maximumAmplitude;
    const double factor = m != 0.0 ? kFullScale / m : 1.0;
    for (std::size_t i = 0; i < n; ++i) {
        const auto v = nearestClamped(static_cast<float>(values[i]) * factor, kInt24Min, kInt24Max);
        storeBe24(raw + kDisnmrValueBytes * i, static_cast<std::int32_t>(v));
    }
}

std::size_t DisnmrOperations::PointSize() const {
    return kDisnmrValueBytes;
}

std::size_t DisnmrOperations::HeaderSize() const {
    return kDisnmrHeaderBytes;
}

void DisnmrOperations::DecodeParam(Converter& c, ByteView header, std::size_t row) const {
    const ParamDef& def = kDisnmrDictionary[row];
    decodeFixedParam(c, header, def, disnmrOffset(def));
}

void DisnmrOperations::EncodeParam(Converter& c, std::size_t row) const {
    const ParamDef& def = kDisnmrDictionary[row];
    encodeFixedParam(c, c.header(), def, disnmrOffset(def));
}

std::span<const ParamDef> DisnmrOperations::SelectDictionary() const {
    return kDisnmrDictionary;
}

void DisnmrOperations::AdjustForOutput(Converter& c) const {
    ParamList& p = c.params;
    // A reference the run already has is kept, even if it disagrees with the offset.
    if (p.Number("spectrum reference"))
        return;
    const auto offset = p.Number("offset Hz");
    const auto width = p.Number("width Hz");
    if (!offset || !width)
        return;
    const double o1 = p.Number("transmitter offset").value_or(0.0);
    // This solves offset = O1 - SR - width / 2 for SR. With offset 100, width 2000 and no
    // transmitter offset it gives -1100, from which a reader gets 0 + 1100 - 1000 = 100 again.
    p.SetNumber("spectrum reference", -((*offset - o1) + *width / 2.0));
}

ExportStatus DisnmrOperations::SeekData(Converter& c) const {
    // The start is widened before it is multiplied, so a large one cannot overflow a narrower
    // type. Start 100 lies at byte 768 + 300 = 1068.
    return seekSingleFile(c,
                          static_cast<std::int64_t>(kDisnmrHeaderBytes) +
                              std::int64_t{c.start} * static_cast<std::int64_t>(kDisnmrValueBytes));
}

}  // namespace qolmar
