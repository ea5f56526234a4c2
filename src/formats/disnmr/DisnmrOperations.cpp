#include "formats/disnmr/DisnmrOperations.h"

#include "common/ByteOrder.h"
#include "common/Numeric.h"
#include "convert/ConversionState.h"
#include "formats/disnmr/DisnmrLayout.h"
#include "spectrum/ParamNames.h"

namespace qolmar {

namespace {

// The largest amplitude becomes +-4194301 (2^22 - 3).
constexpr double kFullScale = 4194301.0;
constexpr std::int64_t kInt24Min = -(std::int64_t{1} << 23);
constexpr std::int64_t kInt24Max = (std::int64_t{1} << 23) - 1;

void decodeValues(ConversionState&, const std::uint8_t* raw, double* values, std::size_t& n) {
    for (std::size_t i = 0; i < n; ++i)
        values[i] = loadBe24(raw + kDisnmrValueBytes * i);
}

void encodeValues(ConversionState& c, const double* values, std::uint8_t* raw, std::size_t& n) {
    // All-zero data (maximum amplitude 0) are written as they are. A value beyond the 24-bit
    // range takes its end, never its low bits: a tall line must not come back negative.
    const double m = c.maximumAmplitude;
    const double factor = m != 0.0 ? kFullScale / m : 1.0;
    for (std::size_t i = 0; i < n; ++i) {
        const auto v = nearestClamped(static_cast<float>(values[i]) * factor, kInt24Min, kInt24Max);
        storeBe24(raw + kDisnmrValueBytes * i, static_cast<std::int32_t>(v));
    }
}

}  // namespace

DisnmrOperations::DisnmrOperations()
    : HeaderFileOperations({FileFormat::Disnmr, kDisnmrValueBytes, kDisnmrHeaderBytes,
                            kDisnmrDictionary, decodeValues, encodeValues, disnmrOffset, true}) {}

void DisnmrOperations::AdjustForOutput(ConversionState& c) const {
    ParamList& p = c.params;
    if (p.Number(param::kSpectrumReference))
        return;
    const auto offset = p.Number(param::kOffsetHz);
    const auto width = p.Number(param::kWidthHz);
    if (!offset || !width)
        return;
    const double o1 = p.Number(param::kTransmitterOffset).value_or(0.0);
    p.SetNumber(param::kSpectrumReference, -((*offset - o1) + *width / 2.0));
}

}  // namespace qolmar
