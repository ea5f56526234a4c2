// One row of a parameter dictionary: how a named parameter is found in a file's header and of
// which stored type it is. What width and factor mean depends on the format; in the dictionary
// of the common header below, width is the byte offset of the field in SpectrumHeader.
//
// The common header is also the first 38 bytes of a CALM file, so kHeaderDictionary is the CALM
// dictionary: the CALM format operations read a CALM file through it, and the export lays the
// in-memory header over the input's parameters through it. Its factors are the CALM defaults,
// which the fixed layout never uses (a field is read where it stands).
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "common/ValueType.h"

namespace qolmar {

struct ParamDef {
    std::string_view description;  // at most 20 characters, the parameter's name in a ParamList
    std::string_view key;          // at most 8 characters (in keyword-header rows: key + value)
    std::uint16_t width = 0;
    ValueType type = ValueType::Byte;
    float factor = 0.0f;
};

inline constexpr std::array<ParamDef, 7> kHeaderDictionary = {{
    {"FT done", "", 0, ValueType::Switch, 1.0f},
    {"data type", "", 1, ValueType::Byte, 1.0f},
    {"size", "", 2, ValueType::LongInt, 1.0f},
    {"spectrometer freq", "", 6, ValueType::Double, 1.0f},
    {"width Hz", "", 14, ValueType::Double, 1.0f},
    {"offset Hz", "", 22, ValueType::Double, 0.0f},
    {"Hz per point", "", 30, ValueType::Double, 1.0f},
}};

}  // namespace qolmar
