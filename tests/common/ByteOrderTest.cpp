/*
 * Checks fixed byte-order loads and stores against bytes written out by hand, then the view that
 * bounds-checks its reads, and the reader and writer that advance through a buffer and report
 * running past its end.
 */
#include "common/ByteOrder.h"

#include <gtest/gtest.h>

#include <array>

namespace qolmar {
namespace {

TEST(ByteOrder, ReadsFieldsLittleEndianAndBigEndian24) {
    const std::array<std::uint8_t, 8> b = {0x01, 0x02, 0x03, 0x04, 0x80, 0x00, 0x00, 0xFF};
    EXPECT_EQ(loadLe16(b.data()), 0x0201);
    EXPECT_EQ(loadLe32(b.data()), 0x04030201u);
    EXPECT_EQ(loadBe24(b.data() + 4), -8388608);  // 80 00 00
    const std::array<std::uint8_t, 3> minusTwo = {0xFF, 0xFF, 0xFE};
    EXPECT_EQ(loadBe24(minusTwo.data()), -2);
    EXPECT_EQ(loadBe32(b.data()), 0x01020304u);
    EXPECT_EQ(loadBe64(b.data()), 0x01020304800000FFull);

    std::array<std::uint8_t, 8> be{};
    // -2.5 is -1.25 x 2^1, stored as C0 04 and six zero bytes.
    storeBeF64(be.data(), -2.5);
    EXPECT_EQ(be[0], 0xC0);  // sign and exponent first
    EXPECT_EQ(loadBeF64(be.data()), -2.5);
    storeBe32(be.data(), 0xA1B2C3D4u);
    EXPECT_EQ(loadLe32(be.data()), 0xD4C3B2A1u);
}

TEST(ByteOrder, ViewRefusesBytesThatAreNotThere) {
    const std::array<std::uint8_t, 4> b = {1, 2, 3, 4};
    const ByteView v(b.data(), b.size());
    EXPECT_TRUE(v.le32(0).has_value());
    EXPECT_FALSE(v.le32(1).has_value());
    // SIZE_MAX + 2 wraps to 1, so a check that simply added offset and length would accept it.
    EXPECT_FALSE(v.has(SIZE_MAX, 2));  // no wrap-around
    EXPECT_FALSE(v.le16(static_cast<std::size_t>(-1)).has_value());
    EXPECT_EQ(v.sub(2, 5).size(), 0u);
}

TEST(ByteOrder, ReaderAndWriterRoundTripAndStopAtTheEnd) {
    // 1 + 2 + 8 + 3 bytes fill the buffer exactly, so the fifth write is the first one refused.
    std::array<std::uint8_t, 14> buf{};
    ByteWriter w(buf.data(), buf.size());
    w.u8(7);
    w.le16(0xBEEF);
    w.leF64(-2.5);
    w.be24(-2);
    w.u8(1);  // one byte too many
    EXPECT_FALSE(w.ok());

    ByteReader r(ByteView(buf.data(), buf.size()));
    EXPECT_EQ(r.u8(), 7);
    EXPECT_EQ(r.le16(), 0xBEEF);
    EXPECT_EQ(r.leF64(), -2.5);
    EXPECT_EQ(r.be24(), -2);
    // Reading the last byte is still a success; only the next read fails, and it gives 0.
    EXPECT_TRUE(r.ok());
    EXPECT_EQ(r.le32(), 0u);
    EXPECT_FALSE(r.ok());
}

}  // namespace
}  // namespace qolmar
