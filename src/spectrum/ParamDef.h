// One row of a parameter dictionary: how a named parameter is found in a file's header and of
// which stored type it is. What width and factor mean depends on the format; in the dictionary
// of the in-memory header (spectrum/SpectrumHeader.h), width is the byte offset of the field.
#pragma once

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

}  // namespace qolmar
