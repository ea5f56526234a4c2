/*
 * Checks the conversion between a double and the stored bytes of each numeric type code, in both
 * directions. Literal byte tables fix the layout, rounding and overflow of encodeStored and the
 * signedness decodeStored applies, and round trips then measure the precision each form keeps.
 * Types of zero width and buffers that are too short must be refused by both functions.
 */
#include "convert/ParamValue.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <vector>

namespace qolmar {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Returns just the storedWidth bytes of the larger buffer, so comparing with a literal checks the
// width as well as the content.
Bytes encoded(ValueType type, double x) {
    std::array<std::uint8_t, kMaxStoredBytes> out{};
    EXPECT_TRUE(encodeStored(type, x, out));
    return Bytes(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(storedWidth(type)));
}

// A refused decode becomes -12345.0, a value no case expects, so it shows up as a failed
// comparison.
double decoded(ValueType type, const Bytes& bytes) {
    return decodeStored(type, ByteView(bytes.data(), bytes.size())).value_or(-12345.0);
}

TEST(ParamValue, EachCodeStoresTheFormItNames) {
    struct Case {
        ValueType type;
        double x;
        Bytes stored;
    };
    // Rounding comes before the cut to the type's width: 256.4 becomes 256, whose low 8 bits are
    // 0, and -3.5 becomes -4, stored as FC FF FF FF. Int24 puts its high byte first, unlike Word
    // and LongInt, so -2 is FF FF FE.
    const Case cases[] = {
        {ValueType::Byte, -3.0, {3}},   // a negative result made positive
        {ValueType::Byte, 256.4, {0}},  // low 8 bits
        {ValueType::Byte, 2.5, {2}},    // halves to even
        {ValueType::Switch, 1.0, {1}},
        {ValueType::Word, -1.0, {0xFF, 0xFF}},
        {ValueType::Integer, 65535.0, {0xFF, 0xFF}},
        {ValueType::Word, 65536.0 + 5.0, {5, 0}},  // low 16 bits
        {ValueType::LongInt, -3.5, {0xFC, 0xFF, 0xFF, 0xFF}},
        {ValueType::LongInt, 3e9, {0, 0, 0, 0x80}},  // out of range: the most negative
        {ValueType::Single, -0.25, {0, 0, 0x80, 0xBE}},
        {ValueType::Double, 1.0, {0, 0, 0, 0, 0, 0, 0xF0, 0x3F}},
        {ValueType::Int24, -2.0, {0xFF, 0xFF, 0xFE}},
        {ValueType::DecimalExp24, 0.5, {0x00, 0x9C, 0x43}},  // 40003
        {ValueType::Real48, 1.0, {129, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(encoded(c.type, c.x), c.stored)
            << "code " << static_cast<int>(c.type) << " value " << c.x;
    }
}

TEST(ParamValue, StoredFormsReadBackAsTheListValue) {
    struct Case {
        ValueType type;
        Bytes stored;
        double value;
    };
    // Word and Integer share the bytes FF FF for -1 and 65535, so the type code alone decides the
    // sign on reading. Int24 extends its top bit: 80 00 00 is -8388608.
    const Case cases[] = {
        {ValueType::Byte, {200}, 200.0},
        {ValueType::Word, {0xFF, 0xFF}, -1.0},        // code 1 is signed as a parameter
        {ValueType::Integer, {0xFF, 0xFF}, 65535.0},  // code 2 unsigned
        {ValueType::LongInt, {0, 0, 0, 0x80}, -2147483648.0},
        {ValueType::Single, {0, 0, 0x80, 0xBE}, -0.25},
        {ValueType::Int24, {0x80, 0x00, 0x00}, -8388608.0},
        {ValueType::Int24, {0xFF, 0xFF, 0xFE}, -2.0},
        {ValueType::DecimalExp24, {0x00, 0x9C, 0x43}, 0.5},
        {ValueType::Real48, {0, 1, 2, 3, 4, 5}, 0.0},  // exponent 0 is zero
    };
    for (const Case& c : cases)
        EXPECT_EQ(decoded(c.type, c.stored), c.value) << "code " << static_cast<int>(c.type);
}

TEST(ParamValue, RoundTripsKeepEachFormsPrecision) {
    const double x = 400.13;
    EXPECT_EQ(decoded(ValueType::Double, encoded(ValueType::Double, x)), x);
    EXPECT_EQ(decoded(ValueType::Single, encoded(ValueType::Single, x)),
              static_cast<double>(static_cast<float>(x)));
    // Between 256 and 512 a Real48 with its 40 significant bits has steps of about 4.7e-10, so
    // 1e-9 leaves room for the rounding. Float48 is held to a much wider tolerance.
    EXPECT_NEAR(decoded(ValueType::Real48, encoded(ValueType::Real48, x)), x, 1e-9);
    EXPECT_NEAR(decoded(ValueType::Float48, encoded(ValueType::Float48, x)), x, 1e-4);
    EXPECT_EQ(decoded(ValueType::Float48, encoded(ValueType::Float48, 0.0)), 0.0);
}

TEST(ParamValue, FormsWithoutAStoredFormAndShortBuffersAreRefused) {
    // Two bytes are fewer than the four of a LongInt or the eight of a Double, so both directions
    // must refuse.
    std::array<std::uint8_t, 2> small{};
    EXPECT_FALSE(encodeStored(ValueType::LongInt, 1.0, small));
    EXPECT_FALSE(decodeStored(ValueType::Double, ByteView(small.data(), small.size())));
    for (ValueType t : {ValueType::String, ValueType::Color, ValueType::ExportStandard}) {
        // This buffer is large enough for the widest form, so a refusal here comes from the type
        // and not from the length.
        std::array<std::uint8_t, kMaxStoredBytes> out{};
        EXPECT_EQ(storedWidth(t), 0u);
        EXPECT_FALSE(encodeStored(t, 1.0, out));
        EXPECT_FALSE(decodeStored(t, ByteView(out.data(), out.size())));
    }
    // A single saturates to an infinity instead of the undefined conversion.
    EXPECT_TRUE(std::isinf(decoded(ValueType::Single, encoded(ValueType::Single, 1e300))));
}

}  // namespace
}  // namespace qolmar
