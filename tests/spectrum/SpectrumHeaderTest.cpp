/*
 * Checks the stored form of the spectrum header and the test that decides whether its numbers
 * agree. Bytes are written and read back field by field, without the padding a struct would have
 * in memory, and headerPasses is then tried on a table of headers.
 */
#include "spectrum/SpectrumHeader.h"

#include <gtest/gtest.h>

#include <limits>

namespace qolmar {
namespace {

// 1 + 1 + 4 + 4 x 8 = 38 bytes, so the doubles start at 6, 14, 22 and 30. One byte less must be
// refused.
TEST(SpectrumHeader, ThirtyEightBytesFieldByFieldLittleEndian) {
    SpectrumHeader h{0, 1, 0x01020304, 400.13, 6000.0, -12.5, 0.25};
    const auto bytes = h.bytes();
    EXPECT_EQ(bytes[0], 0);
    EXPECT_EQ(bytes[1], 1);
    EXPECT_EQ(bytes[2], 0x04);  // size, least significant byte first
    EXPECT_EQ(bytes[5], 0x01);
    EXPECT_EQ(loadLeF64(&bytes[6]), 400.13);
    EXPECT_EQ(loadLeF64(&bytes[30]), 0.25);

    SpectrumHeader back;
    ASSERT_TRUE(SpectrumHeader::read(ByteView(bytes.data(), bytes.size()), back));
    EXPECT_EQ(back.size, h.size);
    EXPECT_EQ(back.offsetHz, -12.5);
    EXPECT_FALSE(SpectrumHeader::read(ByteView(bytes.data(), 37), back));
}

TEST(SpectrumHeader, CheckAcceptsConsistentHeadersOnly) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* what;
        SpectrumHeader h;
        bool passes;
    };
    // Most rejected rows break one condition and keep the others: "step too small" has 0.0005 /
    // 0.00005 = 10 = size - 1, and "size zero" has a quotient equal to its size. For the most
    // negative size, size - 1 would wrap in 32 bits.
    const Case cases[] = {
        {"width = (size - 1) x step", {1, 1, 1024, 400, 1023, 0, 1}, true},
        {"width = size x step", {1, 1, 1024, 400, 1024, 0, 1}, true},
        {"width off by two steps", {1, 1, 1024, 400, 1022, 0, 1}, false},
        {"step 0.001", {1, 1, 1001, 400, 1.0, 0, 0.001}, true},
        {"step too small", {1, 1, 11, 400, 0.0005, 0, 0.00005}, false},
        {"step zero", {1, 1, 1, 400, 0, 0, 0}, false},
        {"negative step", {1, 1, 1024, 400, -1023, 0, -1}, true},
        {"size zero", {1, 1, 0, 400, 0, 0, 1}, false},
        {"most negative size", {1, 1, INT32_MIN, 400, -2147483649.0, 0, 1}, false},
        {"quotient beyond 32 bits", {1, 1, 1024, 400, 1e12, 0, 0.001}, false},
        {"width not a number", {1, 1, 1024, 400, nan, 0, 1}, false},
        {"infinite step", {1, 1, 1024, 400, inf, 0, inf}, false},
        {"offset not a number", {1, 1, 1024, 400, 1023, nan, 1}, false},
        {"frequency infinite", {1, 1, 1024, inf, 1023, 0, 1}, false},
        {"width beyond single precision", {1, 1, 1024, 400, 1e39 * 1023, 0, 1e39}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(headerPasses(c.h), c.passes) << c.what;
}

}  // namespace
}  // namespace qolmar
