// Value tables: references from value fields and from the settings file to the program's own
// variables, each a ValueType code and the variable's address, and the packed byte form of a
// table (each value's bytes one after another) that the settings file stores.
//
// The C++ type of the variable for each code:
//
//   code                      variable           packed bytes
//   0 Byte, 8 Color, 9 Switch, 13 ExportStandard
//                             std::uint8_t       1
//   1 Word                    std::uint16_t      2, little-endian
//   2 Integer                 std::int16_t       2, little-endian
//   3 LongInt                 std::int32_t       4, little-endian
//   4 Single                  float              4, IEEE little-endian
//   5 Real48                  Real48Bytes        6, as stored (NumberForms.h)
//   6 Double                  double             8, IEEE little-endian
//   7 String                  std::string        length byte n, then n characters (n <= 255)
//   10 Int24, 12 DecimalExp24 Bytes3             3, as stored
//   11 Float48                Bytes6             6, as stored
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "common/ByteOrder.h"
#include "common/ValueType.h"

namespace qolmar {

using Real48Bytes = std::array<std::uint8_t, 6>;
using Bytes3 = std::array<std::uint8_t, 3>;
using Bytes6 = std::array<std::uint8_t, 6>;

struct ValueRef {
    ValueType type = ValueType::Byte;
    void* value = nullptr;  // the variable, of the type above; null refers to nothing
};

// n references of one type to variables stride bytes apart, the first at first: a row table
// over an array, or consecutive settings of one type.
std::vector<ValueRef> ValueTable(void* first, ValueType type, std::size_t stride, std::size_t n);

// The same over an array of variables.
template <typename T>
std::vector<ValueRef> ValueTable(std::span<T> values, ValueType type) {
    return ValueTable(values.data(), type, sizeof(T), values.size());
}

// The value of an integer variable (codes 0, 1, 2, 3, 8, 9, 13) or the length of a string (7);
// nothing for the other codes and a null reference.
std::optional<std::int64_t> IntegerValue(const ValueRef& ref);
// Stores v into an integer variable; false (the variable unchanged) when the code is not an
// integer code, the reference is null or v does not fit the variable's type.
bool SetIntegerValue(const ValueRef& ref, std::int64_t v);

// Bytes a value of the type takes in packed form; for a string, 1 + its length (cut to 255).
std::size_t PackedSize(const ValueRef& ref);

// The values of the table one after another. A null reference packs as zero bytes of its size.
std::vector<std::uint8_t> PackValues(std::span<const ValueRef> table);

struct UnpackResult {
    std::size_t values = 0;  // the values taken, from the first on
    std::size_t bytes = 0;   // the bytes they used
};

// Copies packed bytes back into the variables of the table in order, a string taking the length
// byte found in the buffer. Stops before the first value whose bytes are not all in the buffer
// (that variable and the ones after it keep their values), so a short or cut buffer is never
// read past its end.
UnpackResult UnpackValues(ByteView buffer, std::span<const ValueRef> table);

}  // namespace qolmar
