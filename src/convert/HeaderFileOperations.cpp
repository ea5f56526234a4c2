/*
 * Fills in the format steps from one Layout: values go through its function pointers, and each
 * parameter row is looked up in the dictionary and placed by fieldOffset.
 */
#include "convert/HeaderFileOperations.h"

namespace qolmar {

void HeaderFileOperations::DecodeValues(ConversionState& c, const std::uint8_t* raw, double* values,
                                        std::size_t& n) const {
    layout_.decodeValues(c, raw, values, n);
}

void HeaderFileOperations::EncodeValues(ConversionState& c, const double* values, std::uint8_t* raw,
                                        std::size_t& n) const {
    layout_.encodeValues(c, values, raw, n);
}

void HeaderFileOperations::DecodeParam(ConversionState& c, ByteView header, std::size_t row) const {
    // Without fixed places the row is skipped and no parameter is set.
    if (layout_.fieldOffset == nullptr)
        return;
    const ParamDef& def = layout_.dictionary[row];
    decodeFixedParam(c, header, def, layout_.fieldOffset(def));
}

void HeaderFileOperations::EncodeParam(ConversionState& c, std::size_t row) const {
    if (layout_.fieldOffset == nullptr)
        return;
    const ParamDef& def = layout_.dictionary[row];
    encodeFixedParam(c, c.header(), def, layout_.fieldOffset(def));
}

ExportStatus HeaderFileOperations::SeekData(ConversionState& c) const {
    // Computed in 64 bits, so a large start cannot overflow: a 512-byte header, 4-byte values and
    // start 1000 give byte 512 + 4000 = 4512.
    return seekSingleFile(
        c, static_cast<std::int64_t>(layout_.headerBytes) +
               std::int64_t{c.start} * static_cast<std::int64_t>(layout_.valueBytes));
}

}  // namespace qolmar
