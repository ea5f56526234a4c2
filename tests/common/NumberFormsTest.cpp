#include "common/NumberForms.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

namespace qolmar {
namespace {

template <std::size_t N>
std::string hex(const std::array<std::uint8_t, N>& bytes) {
    std::string out;
    char two[4];
    for (std::uint8_t b : bytes) {
        std::snprintf(two, sizeof two, "%02X ", b);
        out += two;
    }
    out.pop_back();
    return out;
}

template <std::size_t N>
std::array<std::uint8_t, N> bytesOf(std::initializer_list<int> list) {
    std::array<std::uint8_t, N> out{};
    std::size_t i = 0;
    for (int b : list)
        out[i++] = static_cast<std::uint8_t>(b);
    return out;
}

TEST(NumberForms, SixByteRealHoldsThirtyNineFractionBitsRoundedHalfToEven) {
    struct Case {
        double x;
        const char* bytes;
        double readBack;
    };
    const double ulp = std::ldexp(1.0, -39);
    const Case cases[] = {
        {1.0, "81 00 00 00 00 00", 1.0},
        {-1.0, "81 00 00 00 00 80", -1.0},
        {0.5, "80 00 00 00 00 00", 0.5},
        {6.0, "83 00 00 00 00 40", 6.0},
        {0.0, "00 00 00 00 00 00", 0.0},
        {-0.0, "00 00 00 00 00 00", 0.0},
        {1.0 + ulp / 2, "81 00 00 00 00 00", 1.0},                // tie: down to even
        {1.0 + 3 * ulp / 2, "81 02 00 00 00 00", 1.0 + 2 * ulp},  // tie: up to even
        {2.0 - ulp / 4, "82 00 00 00 00 00", 2.0},                // carry into the exponent
        {std::numeric_limits<double>::quiet_NaN(), "00 00 00 00 00 00", 0.0},
        {1e-300, "00 00 00 00 00 00", 0.0},  // below the smallest real
    };
    for (const Case& c : cases) {
        const auto bytes = encodeReal48(c.x);
        EXPECT_EQ(hex(bytes), c.bytes) << c.x;
        EXPECT_EQ(decodeReal48(bytes.data()), c.readBack) << c.x;
    }
    // Beyond the range: the largest real of the sign, never an overflow.
    const double largest = decodeReal48(encodeReal48(1e300).data());
    EXPECT_EQ(hex(encodeReal48(std::numeric_limits<double>::infinity())), "FF FF FF FF FF 7F");
    EXPECT_NEAR(largest, std::ldexp(1.0, 127), std::ldexp(1.0, 90));
    EXPECT_EQ(decodeReal48(encodeReal48(-1e300).data()), -largest);
    // An exponent byte of 0 is zero whatever the fraction says.
    const auto junk = bytesOf<6>({0x00, 0xFF, 0x12, 0x34, 0x56, 0xFF});
    EXPECT_EQ(decodeReal48(junk.data()), 0.0);
}

TEST(NumberForms, Int24IsBigEndianTwosComplement) {
    struct Case {
        const char* bytes;
        std::array<std::uint8_t, 3> raw;
        std::int32_t value;
    };
    const Case cases[] = {
        {"80 00 00", {0x80, 0x00, 0x00}, -8388608},
        {"FF FF FE", {0xFF, 0xFF, 0xFE}, -2},
        {"00 20 00", {0x00, 0x20, 0x00}, 8192},
        {"7F FF FF", {0x7F, 0xFF, 0xFF}, 8388607},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(decodeInt24(c.raw.data()), c.value) << c.bytes;
        EXPECT_EQ(hex(encodeInt24(c.value)), c.bytes) << c.value;
    }
    // Writing rounds halves to even and keeps the low 24 bits of the 32-bit integer.
    EXPECT_EQ(hex(encodeInt24(2.5)), "00 00 02");
    EXPECT_EQ(hex(encodeInt24(-3.5)), "FF FF FC");
    EXPECT_EQ(hex(encodeInt24(8388608.0)), "80 00 00");
    EXPECT_EQ(hex(encodeInt24(1e12)), "00 00 00");
    EXPECT_EQ(hex(encodeInt24(std::numeric_limits<double>::quiet_NaN())), "00 00 00");
}

TEST(NumberForms, Float48KeepsTwentyTwoBitsAndAnElevenBitExponent) {
    // 6000 = 0.732421875 x 2^13: mantissa word 5D C0 00, E = 13 in the top 11 bits of 01 A0.
    const auto six = bytesOf<6>({0x5D, 0xC0, 0x00, 0x01, 0xA0, 0x00});
    EXPECT_EQ(hex(encodeFloat48(6000.0)), "5D C0 00 01 A0 00");
    EXPECT_EQ(decodeFloat48(six.data()), 6000.0);

    struct Case {
        double x;
        double tolerance;
    };
    const Case cases[] = {
        {400.13, 400.13 * std::ldexp(1.0, -22)},
        {-3000.7, 3000.7 * std::ldexp(1.0, -22)},
        {0.001, 0.001 * std::ldexp(1.0, -22)},
        {-0.5, 0.0},
        {-1024.0, 0.0},
        {1.0, 0.0},
        {500.0, 0.0},
        {100.0, 0.0},
    };
    for (const Case& c : cases) {
        const auto bytes = encodeFloat48(c.x);
        EXPECT_EQ(bytes[5], 0) << c.x;
        EXPECT_NEAR(decodeFloat48(bytes.data()), c.x, c.tolerance) << c.x << ": " << hex(bytes);
    }
}

TEST(NumberForms, Float48ZeroForms) {
    // Zero is written with E = -128 and reads back as zero.
    const auto zero = encodeFloat48(0.0);
    EXPECT_EQ(hex(zero), "40 00 00 F0 00 00");
    EXPECT_EQ(decodeFloat48(zero.data()), 0.0);
    // A missing field of six zero bytes reads as 0, not as -0.5: a zero mantissa word is zero.
    const auto missing = bytesOf<6>({0, 0, 0, 0, 0, 0});
    EXPECT_EQ(decodeFloat48(missing.data()), 0.0);
    const auto zeroMantissa = bytesOf<6>({0, 0, 0, 0x01, 0xA0, 0});
    EXPECT_EQ(decodeFloat48(zeroMantissa.data()), 0.0);
    // So -0.5 is written with the marker bit, which reading ignores.
    EXPECT_EQ(hex(encodeFloat48(-0.5)), "80 00 00 00 00 00");
}

TEST(NumberForms, DecimalExponentNumberScalesByAPowerOfTen) {
    // 0.5 is written with k = 3, m = 4000: v = 40003.
    EXPECT_EQ(hex(encodeDecimalExp24(0.5)), "00 9C 43");
    const auto half = bytesOf<3>({0x00, 0x9C, 0x43});
    EXPECT_EQ(decodeDecimalExp24(half.data()), 0.5);

    struct Case {
        double x;
        double tolerance;
    };
    const Case cases[] = {
        {1.0, 1e-9}, {12.34, 12.34 / 8000}, {0.001, 1e-12},    {0.004, 1e-9},
        {0.0, 0.0},  {-0.003, 1e-9},        {4095875.0, 1e-3},
    };
    for (const Case& c : cases) {
        const auto bytes = encodeDecimalExp24(c.x);
        EXPECT_NEAR(decodeDecimalExp24(bytes.data()), c.x, c.tolerance)
            << c.x << ": " << hex(bytes);
    }
    // Negative values stop at k = 0; a negative v with a negative k divides.
    EXPECT_EQ(hex(encodeDecimalExp24(-0.0005)), "FF 63 C0");
    const auto negative = bytesOf<3>({0xFF, 0xFF, 0xF5});  // v = -11: m = -1, k = -1
    EXPECT_DOUBLE_EQ(decodeDecimalExp24(negative.data()), -1.0 / 8000000.0 / 10.0);
    // Too large even for k = 9: m does not fit 32 bits, so the low 24 bits of
    // 10 x (-2^31) + 9 are stored.
    EXPECT_EQ(hex(encodeDecimalExp24(1e30)), "00 00 09");
}

}  // namespace
}  // namespace qolmar
