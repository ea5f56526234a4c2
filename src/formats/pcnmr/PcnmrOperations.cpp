/*
 * Converts PCNMR headers and values in both directions, one dictionary row or one run of values at
 * a time. Decoding finds a row's record by keyword and puts its value in c.params; encoding writes
 * the row at c.headerPosition and moves that position on, so rows must be encoded in dictionary
 * order. Both directions shift the offset row by the point spacing, which uses the size and width
 * held in c.params. The header length found from the keywords limits the record search and sets
 * where the data start.
 */
#include "formats/pcnmr/PcnmrOperations.h"

#include <array>
#include <cstring>
#include <optional>

#include "convert/ConversionState.h"
#include "convert/ParamValue.h"
#include "formats/pcnmr/KeywordHeader.h"
#include "formats/pcnmr/PcnmrLayout.h"
#include "formats/pcnmr/PcnmrRecords.h"
#include "spectrum/DataScaling.h"
#include "spectrum/ParamNames.h"

namespace qolmar {

namespace {

// The largest amplitude becomes +-4194301 (2^22 - 3).
constexpr double kFullScale = 4194301.0;
// What the DATK rule reads of a file's start.
constexpr std::size_t kStartBytes = 256;

// The point spacing "OFFR" is counted in: width / (size - 1), with size a 32-bit integer; for a
// single point, which has no spacing, the step given (the Hz per point the run knows).
double pointSpacing(const ParamList& p, double step) {
    const auto size = p.Number(param::kSize, ValueType::LongInt);
    const auto width = p.Number(param::kWidthHz);
    // A size of 1 would divide by zero, so it falls through to step, as does a missing size or
    // width. With width 5000 and size 1001 the spacing is 5.
    if (size && width && *size - 1.0 != 0.0)
        return *width / (*size - 1.0);
    return step;
}

void decodeValues(ConversionState&, const std::uint8_t* raw, double* values, std::size_t& n) {
    int32ToDouble(raw, values, n, 1);
}

void encodeValues(ConversionState& c, const double* values, std::uint8_t* raw, std::size_t& n) {
    // All-zero data (maximum amplitude 0) are written as they are.
    const double m = c.maximumAmplitude;
    // A maximum of 1000 gives the factor 4194.301, so 1000 becomes 4194301.
    singleToInt32(values, 1, raw, n, m != 0.0 ? kFullScale / m : 1.0);
}

}  // namespace

PcnmrOperations::PcnmrOperations()
    : HeaderFileOperations({FileFormat::Pcnmr, kPcnmrValueBytes, kPcnmrHeaderBytes,
                            kPcnmrDictionary, decodeValues, encodeValues, nullptr, true}) {}

void PcnmrOperations::DecodeParam(ConversionState& c, ByteView header, std::size_t row) const {
    const ParamDef& def = kPcnmrDictionary[row];
    const auto at = pcnmrRecordAt(header, def.key);
    if (!at) {
        c.params.SetNumber(def.description, def.factor, ValueType::Single);
        return;
    }
    decodeFixedParam(c, header, def, *at + def.width);
    if (def.description == kPcnmrOffsetRow) {
        // "HZPR" follows "OFFR" in the dictionary, so in row order it is not yet in c.params and
        // is taken from the header itself.
        const double step = pcnmrValue(header, param::kHzPerPoint).value_or(0.0);
        const double offr = c.params.Number(def.description).value_or(0.0);
        c.params.SetNumber(def.description, pcnmrOffsetHz(offr, pointSpacing(c.params, step)));
    }
}

void PcnmrOperations::EncodeParam(ConversionState& c, std::size_t row) const {
    const ParamDef& def = kPcnmrDictionary[row];
    const std::span<std::uint8_t> header = c.header();
    const std::size_t p = c.headerPosition;
    // The room left is found by subtraction after the first test, so it cannot wrap round. A
    // record that does not fit is left out, yet the position still advances.
    if (p <= header.size() && kPcnmrRecordBytes <= header.size() - p) {
        std::memcpy(header.data() + p, def.key.data(), def.key.size());
        // Longer keys already carry their block number or zero bytes, so no parameter is encoded
        // over them.
        if (def.key.size() == kPcnmrKeywordBytes)
            encodeFixedParam(c, header, def, p + def.width);
        if (def.description == kPcnmrOffsetRow) {
            if (const auto offset = c.params.Number(def.description, ValueType::Single)) {
                const double step = c.params.Number(param::kHzPerPoint).value_or(0.0);
                const double offr = pcnmrOffr(*offset, pointSpacing(c.params, step));
                // Replaces the value just encoded: an offset of 100 with a spacing of 5 is stored
                // as 85.
                encodeStored(def.type, offr, header.subspan(p + def.width, kPcnmrValueBytes));
            }
        }
    }
    c.headerPosition = p + kPcnmrRecordBytes;
    // The division drops the remainder: "ENDK" at 40 leaves the position at 48, which then moves
    // to 512.
    if (def.description == kPcnmrEndRow)
        c.headerPosition = kPcnmrBlockBytes * (c.headerPosition / kPcnmrBlockBytes + 1);
}

std::size_t PcnmrOperations::RecordSize() const {
    return kPcnmrRecordBytes;
}

ExportStatus PcnmrOperations::SeekData(ConversionState& c) const {
    std::array<std::uint8_t, kStartBytes> start{};
    std::size_t got = 0;
    HostFile& input = c.input(ConversionState::Slot::First);
    if (input.isOpen() && input.seek(0)) {
        const ExportStatus status =
            c.readInput(ConversionState::Slot::First, start.data(), start.size(), got,
                        ExportStatus::InputDataUnreadable);
        if (status != ExportStatus::Success)
            return status;
    }
    const std::size_t named = keywordHeaderBytes(ByteView(start.data(), got));
    const std::size_t dataStart = named != 0 ? named : kPcnmrHeaderBytes;
    return seekSingleFile(c, static_cast<std::int64_t>(dataStart) +
                                 std::int64_t{c.start} * static_cast<std::int64_t>(PointSize()));
}

void PcnmrOperations::SetHeaderBytes(ConversionState& c, std::size_t n) const {
    const std::span<std::uint8_t> header = c.header();
    const std::size_t named =
        keywordHeaderBytes(ByteView(header.data(), std::min(n, header.size())));
    // The limit can only shrink: a length of zero, or of n or more, leaves n in place.
    c.headerBytes = named != 0 && named < n ? named : n;
}

}  // namespace qolmar
