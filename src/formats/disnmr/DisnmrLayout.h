// The DISNMR file, as formats/disnmr/ writes it and as formats/disnmr/ and the converter read it:
// a 768-byte header of fields at fixed places, then the values as signed 24-bit integers, most
// significant byte first. The numbers are the 24-bit word forms of common/NumberForms.h:
// 24-bit integers, 48-bit floats of two words and 24-bit decimal-exponent numbers, always most
// significant byte first. Every header byte that no field fills is zero.
//
// kDisnmrDictionary is the header field by field: the ParamList name, the stored type and the
// place, kept in the width field as the byte offset less 120, modulo 65536 (so the first row's
// 65430 is offset 14); the factor is not used by the fixed layout. "size" stands twice; of the
// two the later row, at offset 120, decides when reading.
//
//   offset  bytes  field                   offset  bytes  field
//       14      3  size                       243      3  decoupler power
//      120      3  size                       249      3  decoupler mode
//      123      3  normalization const        255      3  temperature
//      126      3  sweeps done                258      3  data status (bit 4: processed)
//      129      3  time domain                264      3  receiver gain
//      132      3  dwell time                 273      3  nucleus name 1
//      156      3  dummy scans                276      3  nucleus name 2
//      159      6  width Hz                   279      3  acquisition time
//      165      3  acquisition mode           420      3  rotating rate
//      171      6  transmitter offset         471      6  offset Hz
//      177      6  decoupler offset           477      6  spectrum reference
//      183      3  phase correction 0         483      6  Hz per point
//      186      3  phase correction 1         564      6  EM broadening factor
//      201      3  recycle delay (decimal)    570      6  GM broadening factor
//      204      3  pulse width (decimal)
//      207      3  pre-aquisition delay (decimal)
//      210      3  number scans
//      231      6  spectrometer freq
//      237      3  quadrature flag
//
//      768  3 x n  the values
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "spectrum/ParamDef.h"
#include "spectrum/ParamNames.h"

namespace qolmar {

inline constexpr std::size_t kDisnmrHeaderBytes = 768;
inline constexpr std::size_t kDisnmrValueBytes = 3;
inline constexpr std::uint32_t kDisnmrOffsetBias = 120;

// clang-format off
inline constexpr std::array<ParamDef, 33> kDisnmrDictionary = {{
    {param::kSize, "", 65430, ValueType::Int24, 1.0f},
    {param::kSize, "", 0, ValueType::Int24, 1.0f},
    {"normalization const", "", 3, ValueType::Int24, 1.0f},
    {"sweeps done", "", 6, ValueType::Int24, 1.0f},
    {param::kTimeDomain, "", 9, ValueType::Int24, 1.0f},
    {"dwell time", "", 12, ValueType::Int24, 1.0f},
    {"dummy scans", "", 36, ValueType::Int24, 1.0f},
    {param::kWidthHz, "", 39, ValueType::Float48, 1.0f},
    {param::kAcquisitionMode, "", 45, ValueType::Int24, 194.0f},
    {param::kTransmitterOffset, "", 51, ValueType::Float48, 1.0f},
    {"decoupler offset", "", 57, ValueType::Float48, 1.0f},
    {"phase correction 0", "", 63, ValueType::Int24, 0.0f},
    {"phase correction 1", "", 66, ValueType::Int24, 0.0f},
    {"recycle delay", "", 81, ValueType::DecimalExp24, 1.0f},
    {"pulse width", "", 84, ValueType::DecimalExp24, 1.0f},
    {"pre-aquisition delay", "", 87, ValueType::DecimalExp24, 0.0f},
    {param::kNumberScans, "", 90, ValueType::Int24, 1.0f},
    {param::kSpecFreq, "", 111, ValueType::Float48, 1.0f},
    {param::kQuadratureFlag, "", 117, ValueType::Int24, 1.0f},
    {"decoupler power", "", 123, ValueType::Int24, 1.0f},
    {"decoupler mode", "", 129, ValueType::Int24, 0.0f},
    {"temperature", "", 135, ValueType::Int24, 1.0f},
    {param::kDataStatus, "", 138, ValueType::Int24, 1.0f},
    {"receiver gain", "", 144, ValueType::Int24, 1.0f},
    {"nucleus name 1", "", 153, ValueType::Int24, 1.0f},
    {"nucleus name 2", "", 156, ValueType::Int24, 1.0f},
    {"acquisition time", "", 159, ValueType::Int24, 0.0f},
    {"rotating rate", "", 300, ValueType::Int24, 1.0f},
    {param::kOffsetHz, "", 351, ValueType::Float48, 1.0f},
    {param::kSpectrumReference, "", 357, ValueType::Float48, 1.0f},
    {param::kHzPerPoint, "", 363, ValueType::Float48, 1.0f},
    {"EM broadening factor", "", 444, ValueType::Float48, 0.0f},
    {"GM broadening factor", "", 450, ValueType::Float48, 0.0f},
}};
// clang-format on

// The byte offset of a row's field in the header.
constexpr std::size_t disnmrOffset(const ParamDef& row) {
    return (row.width + kDisnmrOffsetBias) % 65536u;
}

// The offset of the field named description, the last of its rows (the one reading decides);
// the header's size when there is none.
constexpr std::size_t disnmrField(std::string_view description) {
    std::size_t offset = kDisnmrHeaderBytes;
    for (const ParamDef& row : kDisnmrDictionary) {
        if (row.description == description)
            offset = disnmrOffset(row);
    }
    return offset;
}

// The row of the field named description, the last of its rows; null when there is none.
inline const ParamDef* disnmrRow(std::string_view description) {
    const ParamDef* found = nullptr;
    for (const ParamDef& row : kDisnmrDictionary) {
        if (row.description == description)
            found = &row;
    }
    return found;
}

}  // namespace qolmar
