#include "common/NumberForms.h"

#include <cmath>

#include "common/ByteOrder.h"
#include "common/Numeric.h"

namespace qolmar {

namespace {

constexpr double kFractionScale = 549755813888.0;  // 2^39
constexpr std::uint64_t kFractionMask = (std::uint64_t{1} << 39) - 1;
constexpr int kExponentBias = 129;

// The positive mantissa bit of the 48-bit float, and the bit the encoder uses to keep a
// negative power of two apart from the zero mantissa word.
constexpr std::uint32_t kFloat48Positive = 0x400000;
constexpr std::uint32_t kFloat48Marker = 0x800000;
constexpr std::uint32_t kFloat48FractionMask = 0x3FFFFF;
constexpr int kFloat48FractionShift = 17;  // 39 - 22 bits

// The decimal-exponent form: m / K x 10^k, with the powers of ten held as singles.
constexpr double kDecimalScale = 8000000.0;
constexpr double kDecimalLimit = 32767.0 / kDecimalScale;
constexpr float kPowersOfTen[10] = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f, 1e6f, 1e7f, 1e8f, 1e9f};
constexpr int kLargestPower = 9;

Real48 largestReal48(bool negative) {
    return Real48{255, kFractionMask, negative};
}

// The low 24 bits of v as a signed 24-bit pattern for storeBe24.
std::int32_t low24(std::int64_t v) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(v) & 0xFFFFFFu);
}

}  // namespace

Real48 toReal48(double x) {
    if (std::isnan(x) || x == 0.0)
        return Real48{};
    const bool negative = std::signbit(x);
    const double a = std::fabs(x);
    if (std::isinf(a))
        return largestReal48(negative);
    int exp = 0;
    const double m = std::frexp(a, &exp);  // a = m x 2^exp with m in [0.5, 1)
    // a = 2m x 2^(exp - 1), so e - 129 = exp - 1. The scaling by 2^39 is exact; the rounding to
    // an integer fraction goes to the even neighbour on a tie.
    double f = std::nearbyint((2.0 * m - 1.0) * kFractionScale);
    int e = exp + 128;
    if (f >= kFractionScale) {
        f = 0.0;
        ++e;
    }
    if (e > 255)
        return largestReal48(negative);
    if (e < 1)
        return Real48{};
    return Real48{static_cast<std::uint8_t>(e), static_cast<std::uint64_t>(f), negative};
}

double real48Value(const Real48& r) {
    if (r.exponent == 0)
        return 0.0;
    const double mantissa = 1.0 + static_cast<double>(r.fraction & kFractionMask) / kFractionScale;
    const double v = std::ldexp(mantissa, static_cast<int>(r.exponent) - kExponentBias);
    return r.negative ? -v : v;
}

double decodeReal48(const std::uint8_t* p) {
    std::uint64_t word = 0;
    for (int i = 5; i >= 1; --i)
        word = (word << 8) | p[i];
    return real48Value(Real48{p[0], word & kFractionMask, ((word >> 39) & 1u) != 0});
}

std::array<std::uint8_t, kReal48Bytes> encodeReal48(double x) {
    const Real48 r = toReal48(x);
    std::array<std::uint8_t, kReal48Bytes> out{};
    out[0] = r.exponent;
    const std::uint64_t word = r.fraction | (r.negative ? std::uint64_t{1} << 39 : 0);
    for (int i = 1; i <= 5; ++i)
        out[i] = static_cast<std::uint8_t>(word >> (8 * (i - 1)));
    return out;
}

std::int32_t decodeInt24(const std::uint8_t* p) {
    return loadBe24(p);
}

std::array<std::uint8_t, kInt24Bytes> encodeInt24(double x) {
    std::array<std::uint8_t, kInt24Bytes> out{};
    storeBe24(out.data(), nearestInt32(x).value_or(INT32_MIN));
    return out;
}

double decodeFloat48(const std::uint8_t* p) {
    const std::uint32_t m = (std::uint32_t{p[0]} << 16) | (std::uint32_t{p[1]} << 8) | p[2];
    if (m == 0)
        return 0.0;
    const std::uint32_t exponentWord = (std::uint32_t{p[3]} << 8) | p[4];
    const std::uint32_t e = exponentWord >> 5;  // 11 bits
    Real48 r;
    r.exponent = static_cast<std::uint8_t>((e + 128) & 0xFFu);
    r.fraction = static_cast<std::uint64_t>(m & kFloat48FractionMask) << kFloat48FractionShift;
    r.negative = (m & kFloat48Positive) == 0;
    return real48Value(r);
}

std::array<std::uint8_t, kFloat48Bytes> encodeFloat48(double x) {
    const Real48 r = toReal48(x);
    std::uint32_t m = (r.negative ? 0u : kFloat48Positive) |
                      static_cast<std::uint32_t>(r.fraction >> kFloat48FractionShift);
    if (m == 0)
        m = kFloat48Marker;
    // ((e - 128) x 32) mod 65536: E in the top 11 bits of the second word's first 16.
    const auto exponentWord = static_cast<std::uint16_t>((static_cast<int>(r.exponent) - 128) * 32);
    std::array<std::uint8_t, kFloat48Bytes> out{};
    out[0] = static_cast<std::uint8_t>(m >> 16);
    out[1] = static_cast<std::uint8_t>(m >> 8);
    out[2] = static_cast<std::uint8_t>(m);
    out[3] = static_cast<std::uint8_t>(exponentWord >> 8);
    out[4] = static_cast<std::uint8_t>(exponentWord);
    out[5] = 0;
    return out;
}

double decodeDecimalExp24(const std::uint8_t* p) {
    const std::int32_t v = decodeInt24(p);
    const std::int32_t k = v % 10;  // truncating: k has the sign of v
    const std::int32_t m = (v - k) / 10;
    const double scaled = static_cast<double>(m) / kDecimalScale;
    return k >= 0 ? scaled * static_cast<double>(kPowersOfTen[k])
                  : scaled / static_cast<double>(kPowersOfTen[-k]);
}

std::array<std::uint8_t, kDecimalExp24Bytes> encodeDecimalExp24(double x) {
    const double r = real48Value(toReal48(x));
    int k = 0;
    while (k < kLargestPower && r / static_cast<double>(kPowersOfTen[k]) > kDecimalLimit)
        ++k;
    const double m = r / static_cast<double>(kPowersOfTen[k]) * kDecimalScale;
    const std::int64_t v = 10 * static_cast<std::int64_t>(nearestInt32(m).value_or(INT32_MIN)) + k;
    std::array<std::uint8_t, kDecimalExp24Bytes> out{};
    storeBe24(out.data(), low24(v));
    return out;
}

}  // namespace qolmar
