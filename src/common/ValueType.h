// The type codes of stored values. The same byte names the form of a value in a value table
// (fields, the settings file) and the stored binary form of a parameter in a spectrum file, and
// the one table below gives the bytes of each form:
//
//   code  form                                        bytes  a parameter's stored form
//      0  unsigned 8-bit integer                          1  yes
//      1  16-bit integer                                  2  yes
//      2  16-bit integer                                  2  yes
//      3  signed 32-bit integer                           4  yes
//      4  32-bit IEEE float                               4  yes
//      5  6-byte real                                     6  yes
//      6  64-bit IEEE float                               8  yes
//      7  length byte and characters              variable  no
//      8  colour index                                    1  no: a setting, never a parameter
//      9  byte flag                                       1  yes
//     10  signed 24-bit integer, big-endian               3  yes
//     11  48-bit float of two 24-bit words                6  yes
//     12  24-bit decimal-exponent number                  3  yes
//     13  a FileFormat code                               1  no: a setting, never a parameter
//
// A value table packs a colour and an export standard in one byte each; a ParamList never holds
// either, so they have no stored parameter form.
#pragma once

#include <array>
#include <cstddef>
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

struct ValueTypeForm {
    std::size_t bytes;   // of the packed form; 0 for the string, whose length varies
    bool parameterForm;  // a parameter may be stored in this form
};

inline constexpr std::array<ValueTypeForm, 14> kValueTypeForms = {{
    {1, true},   // Byte
    {2, true},   // Word
    {2, true},   // Integer
    {4, true},   // LongInt
    {4, true},   // Single
    {6, true},   // Real48
    {8, true},   // Double
    {0, false},  // String
    {1, false},  // Color
    {1, true},   // Switch
    {3, true},   // Int24
    {6, true},   // Float48
    {3, true},   // DecimalExp24
    {1, false},  // ExportStandard
}};

// The form of type; a code outside the table has none (0 bytes, no parameter form).
constexpr ValueTypeForm valueTypeForm(ValueType type) {
    const auto code = static_cast<std::size_t>(type);
    return code < kValueTypeForms.size() ? kValueTypeForms[code] : ValueTypeForm{0, false};
}

}  // namespace qolmar
