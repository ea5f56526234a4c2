// The stored binary forms of parameter values and their conversion to and from the 64-bit float
// a ParamList holds. Multi-byte forms are little-endian unless the table says otherwise:
//
//   code  stored form                            bytes  to the list   from the list
//      0  unsigned byte                              1  0 .. 255      rounded, a negative
//                                                                     result made positive,
//                                                                     low 8 bits
//      1  signed 16-bit integer                      2  -32768 ..     rounded, low 16 bits
//      2  unsigned 16-bit integer                    2  0 .. 65535    rounded, low 16 bits
//      3  signed 32-bit integer                      4  as is         rounded
//      4  32-bit IEEE float                          4  exact         nearest single
//      5  6-byte real                                6  exact         39-bit fraction
//      6  64-bit IEEE float                          8  exact         exact
//      9  unsigned byte (a flag)                     1  as code 0     as code 0
//     10  signed 24-bit integer, big-endian          3  common/NumberForms.h
//     11  48-bit float of two 24-bit words          6  common/NumberForms.h
//     12  24-bit decimal-exponent number            3  common/NumberForms.h
//
// Rounding goes to the nearest integer, halves to even. A value that a 32-bit integer cannot
// hold rounds to the most negative 32-bit integer, as the floating-point unit yields, and the
// low bits of that are stored. Codes 7, 8 and 13 (text, colour, choice) are never stored in a
// parameter list and have no stored form here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "common/ByteOrder.h"
#include "common/ValueType.h"

namespace qolmar {

inline constexpr std::size_t kMaxStoredBytes = 8;

// Bytes of the stored form (common/ValueType.h); 0 for the codes that have none.
std::size_t storedWidth(ValueType type);

// The list value of the stored bytes; nothing when there are fewer than storedWidth(type) bytes
// or the code has no stored form.
std::optional<double> decodeStored(ValueType type, ByteView bytes);

// Writes the stored form of x to the first storedWidth(type) bytes of out; false (nothing
// written) when out is shorter or the code has no stored form.
bool encodeStored(ValueType type, double x, std::span<std::uint8_t> out);

}  // namespace qolmar
