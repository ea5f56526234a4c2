// The number forms of the older spectrometer files, both directions, for the ValueType codes
// that name them:
//
//   code  form                          bytes  layout
//      5  6-byte real                       6  byte 0 exponent e (bias 129, 0 = the value 0);
//                                              bytes 1..5 a 39-bit fraction f, least
//                                              significant byte first, the sign s in the top
//                                              bit of byte 5: (-1)^s x 2^(e-129) x (1 + f/2^39)
//     10  signed 24-bit integer             3  two's complement, most significant byte first
//     11  48-bit float, two 24-bit words    6  M = b0:b1:b2 mantissa word; E = the 11 bits of b3
//                                              and the top 3 bits of b4; the rest of the second
//                                              word is zero. Bit 22 of M set means positive, its
//                                              low 22 bits are the top of the 6-byte fraction,
//                                              and the exponent byte is (E + 128) mod 256
//     12  24-bit decimal-exponent number    3  v = 10 x m + k as a signed 24-bit integer; the
//                                              value is m / 8000000 x 10^k
//
// Every encoder rounds halves to the even neighbour. Codes 11 and 12 go through the 6-byte real
// on the way out. Encoders never fail: a value outside a form's range is stored as that form's
// documented fallback.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace qolmar {

inline constexpr std::size_t kReal48Bytes = 6;
inline constexpr std::size_t kInt24Bytes = 3;
inline constexpr std::size_t kFloat48Bytes = 6;
inline constexpr std::size_t kDecimalExp24Bytes = 3;

// A 6-byte real taken apart. exponent 0 is the value zero whatever the other fields hold.
struct Real48 {
    std::uint8_t exponent = 0;
    std::uint64_t fraction = 0;  // 39 bits
    bool negative = false;
};

// x rounded to 6-byte real precision (the fraction to 39 bits, halves to even). NaN and values
// below the smallest magnitude (2^-128) become zero; infinities and values beyond the largest
// magnitude become the largest 6-byte real of their sign.
Real48 toReal48(double x);
// The exact value of r.
double real48Value(const Real48& r);

// Code 5. p points at 6 bytes.
double decodeReal48(const std::uint8_t* p);
std::array<std::uint8_t, kReal48Bytes> encodeReal48(double x);

// Code 10. Writing rounds to a 32-bit integer (a value that does not fit, or NaN, takes the
// most negative 32-bit integer, as the floating-point unit yields) and keeps its low 24 bits.
std::int32_t decodeInt24(const std::uint8_t* p);
std::array<std::uint8_t, kInt24Bytes> encodeInt24(double x);

// Code 11. The fraction keeps its top 22 bits. A mantissa word of 0 decodes as 0, so a missing
// (all-zero) field reads as zero. Bit 23 of the mantissa word plays no part in the value; the
// encoder sets it only for a negative power of two (to 22 bits), whose mantissa word would
// otherwise be 0, so that such a value reads back as itself. Zero is written with E = -128.
double decodeFloat48(const std::uint8_t* p);
std::array<std::uint8_t, kFloat48Bytes> encodeFloat48(double x);

// Code 12. A negative v with a negative k divides by 10^-k. Writing uses the smallest
// k = 0 .. 9 for which x / 10^k <= 32767 / 8000000 (a negative x stops at k = 0); a value too
// large even for k = 9 keeps k = 9 and the low 24 bits of 10 x m + k.
double decodeDecimalExp24(const std::uint8_t* p);
std::array<std::uint8_t, kDecimalExp24Bytes> encodeDecimalExp24(double x);

}  // namespace qolmar
