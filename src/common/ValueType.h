// The type codes of stored values. The same byte names the form of a value in a value table
// (fields, the settings file) and the stored binary form of a parameter in a spectrum file.
#pragma once

#include <cstdint>

namespace qolmar {

enum class ValueType : std::uint8_t {
    Byte = 0,            // unsigned 8-bit integer
    Word = 1,            // 16-bit integer: unsigned as text, signed as a parameter
    Integer = 2,         // 16-bit integer: signed as text, unsigned as a parameter
    LongInt = 3,         // signed 32-bit integer
    Single = 4,          // 32-bit IEEE float
    Real48 = 5,          // 6-byte real
    Double = 6,          // 64-bit IEEE float
    String = 7,          // length byte and up to 255 characters
    Color = 8,           // colour index, shown by name
    Switch = 9,          // byte flag, shown as "On" / "Off"
    Int24 = 10,          // signed 24-bit integer, big-endian
    Float48 = 11,        // 48-bit float of two 24-bit big-endian words
    DecimalExp24 = 12,   // 24-bit decimal-exponent number, big-endian
    ExportStandard = 13  // a FileFormat code, shown by name
};

}  // namespace qolmar
