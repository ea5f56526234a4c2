// The inner loops of loading and drawing: largest magnitudes of 16-, 24- and 32-bit arrays,
// conversion of wide values to 16 bits with a number of free bits, shift-and-clip of samples
// into a screen range, and the min/max decimation of the plot. Each walks one block once.
//
// 24-bit values are 3 bytes big-endian with a signed first byte; 32-bit values are signed
// little-endian; both are read from raw file bytes. Magnitudes are unsigned so that the most
// negative value of each form has one (32768, 8388608, 2147483648). Every shift count is
// bounded: shifting a 16-bit sample right by 15 or more leaves 0 or -1.
#pragma once

#include <cstddef>
#include <cstdint>

namespace qolmar {

std::uint16_t maxAbs16(const std::int16_t* data, std::size_t n);
std::uint32_t maxAbs24(const std::uint8_t* data, std::size_t n);
std::uint32_t maxAbs32(const std::uint8_t* data, std::size_t n);

// Each output is the upper 16 bits of the value (sign-extended to 32 bits) shifted left by
// budget bits within 32 bits; with budget 16 that is the low 16 bits. budget is 0 .. 16.
void convert24(const std::uint8_t* src, std::int16_t* dst, std::size_t n, int budget);
void convert32(const std::uint8_t* src, std::int16_t* dst, std::size_t n, int budget);

// The smallest and largest of some signed 32-bit values; empty (lo > hi) before the first.
struct Range32 {
    std::int32_t lo = INT32_MAX;
    std::int32_t hi = INT32_MIN;

    bool empty() const { return lo > hi; }
    // The largest magnitude, 2^31 for the most negative value; 0 when empty.
    std::uint32_t magnitude() const;
    void include(Range32 other);
};

// convert32 and the range of the raw values in one pass. When the range's magnitude exceeds
// what the budget keeps, the caller widens the reduction and converts again.
Range32 convert32Range(const std::uint8_t* src, std::int16_t* dst, std::size_t n, int budget);
// The largest magnitude among the 16-bit samples that convert32 makes with budget of values
// within range: the conversion never decreases a value, so the extremes give it. Shifting
// converted samples right by k afterwards gives what budget - k gives directly.
std::uint16_t maxAbsConverted32(Range32 range, int budget);

// Reverses the byte order of n consecutive 4-byte words in place: big-endian 32-bit values
// become the little-endian ones the converters take.
void swapBytes32(std::uint8_t* data, std::size_t n);

std::int32_t read24(const std::uint8_t* p);
void reverse24(const std::uint8_t* src, std::uint8_t* dst);
void swapWords(std::int16_t& a, std::int16_t& b);
void shiftRightInPlace(std::int16_t* data, std::size_t n, int shift);

// Shift and clip; src and dst may be the same array.
void clip16(const std::int16_t* src, std::int16_t* dst, std::size_t n, std::int16_t lo,
            std::int16_t hi);
void shiftRightClip(const std::int16_t* src, std::int16_t* dst, std::size_t n, std::int16_t lo,
                    std::int16_t hi, int s);
void shiftLeftSaturate(const std::int16_t* src, std::int16_t* dst, std::size_t n, std::int16_t lo,
                       std::int16_t hi, int s);
// shift > 0 shifts right, shift < 0 shifts left with saturation, 0 only clips.
void shiftAndClip(const std::int16_t* src, std::int16_t* dst, std::size_t n, std::int16_t lo,
                  std::int16_t hi, std::int8_t shift);

// The values of a conversion: signed 32-bit little-endian integers to the nearest singles at
// dst[0], dst[stride], dst[2 x stride], ...; and back, each single x factor rounded to the
// nearest integer (halves to even) and saturated at the 32-bit range (a NaN gives 0).
void int32ToFloat(const std::uint8_t* src, float* dst, std::size_t n, std::size_t stride);
void floatToInt32(const float* src, std::size_t stride, std::uint8_t* dst, std::size_t n,
                  double factor);
// The factor of the writers of 32-bit integers: the maximum amplitude becomes about 2^30, half
// the range, leaving room for values above the scale reference (twice it maps onto the largest
// integer). All-zero data (a maximum of 0) keep their values: 1.
double int32OutputFactor(double maximumAmplitude);
// The same for the double values of a conversion: int32ToDouble and doubleToInt32 exactly (an
// integer value times 1 comes back bit for bit); singleToInt32 narrows each value to the nearest
// single first, as the writers of the older formats have always scaled singles.
void int32ToDouble(const std::uint8_t* src, double* dst, std::size_t n, std::size_t stride);
void doubleToInt32(const double* src, std::size_t stride, std::uint8_t* dst, std::size_t n,
                   double factor);
void singleToInt32(const double* src, std::size_t stride, std::uint8_t* dst, std::size_t n,
                   double factor);

// Writes (groups rounded down to even) entries; each pair summarises 2 x group consecutive
// samples as its two extremes in the order they were last reached, so a polyline through the
// entries keeps the envelope. The stride-2 form reads positions 0, 2, 4, ... of src.
void minMaxPairs(const std::int16_t* src, std::int16_t* dst, std::size_t group, std::size_t groups);
void minMaxPairsStride2(const std::int16_t* src, std::int16_t* dst, std::size_t group,
                        std::size_t groups);

}  // namespace qolmar
