/*
 * Pins the integer arithmetic that takes raw 16, 24 and 32-bit samples to 16-bit plot heights, and
 * the conversions between 32-bit integers and floating point. Many cases sit on the limits of the
 * types, where a plain cast or shift would wrap or be undefined. The 32-bit conversions work on
 * little-endian bytes, which le32 builds, while the 24-bit ones read the most significant byte
 * first and are spelled out in place. Longer runs are compared with a simple scan or with a
 * repeated table of cases. The tests share no state and can run in any order.
 */
#include "spectrum/DataScaling.h"

#include <gtest/gtest.h>

#include <limits>
#include <random>
#include <vector>

#include "common/ByteOrder.h"

namespace qolmar {
namespace {

// Goes through storeLe32 so that the bytes are the same on a host of either byte order. The cast
// to unsigned keeps the bit pattern of negative values: -5 becomes FB FF FF FF. An empty list
// gives an empty vector.
std::vector<std::uint8_t> le32(const std::vector<std::int32_t>& values) {
    std::vector<std::uint8_t> b(values.size() * 4);
    for (std::size_t i = 0; i < values.size(); ++i)
        storeLe32(&b[4 * i], static_cast<std::uint32_t>(values[i]));
    return b;
}

// The most negative value of a signed type has a magnitude one above the largest positive one, so
// the result needs a wider or unsigned type: 32768 does not fit in 16 signed bits, nor 2147483648
// in 32.
TEST(DataScaling, LargestMagnitudesAreUnsigned) {
    const std::int16_t most[] = {-32768};
    const std::int16_t mixed[] = {5, -7, 6};
    EXPECT_EQ(maxAbs16(most, 1), 32768);
    EXPECT_EQ(maxAbs16(mixed, 3), 7);

    // Most significant byte first: 80 00 00 is -8388608, the 24-bit minimum, and 00 01 02 is 256 +
    // 2 = 258. The second call starts three bytes on, one whole sample.
    const std::uint8_t b24[] = {0x80, 0x00, 0x00, 0x00, 0x01, 0x02};
    EXPECT_EQ(maxAbs24(b24, 1), 8388608u);
    EXPECT_EQ(maxAbs24(b24 + 3, 1), 258u);

    const auto b32 = le32({3, INT32_MIN, -5});
    EXPECT_EQ(maxAbs32(b32.data(), 3), 2147483648u);
}

// The budget is the number of left shifts applied before the upper 16 bits are taken, so a sample
// ends up shifted right by 16 - budget. With budget 16 a small value passes unchanged; with budget
// 8, 0x7FFFFF loses its low 8 bits and becomes 0x7FFF = 32767.
TEST(DataScaling, ConversionsTakeTheUpperHalfAfterTheBudgetShift) {
    struct Case {
        std::vector<std::uint8_t> bytes24;
        int budget;
        std::int16_t expected;
    };
    const Case cases[] = {
        {{0x00, 0x01, 0x02}, 16, 258},
        {{0xFF, 0xFF, 0xFE}, 16, -2},
        {{0x7F, 0xFF, 0xFF}, 8, 32767},
    };
    for (const Case& c : cases) {
        std::int16_t out = 0;
        convert24(c.bytes24.data(), &out, 1, c.budget);
        EXPECT_EQ(out, c.expected) << "budget " << c.budget;
    }
    // Budget 14 means a right shift by 2: 100000 / 4 = 25000, which fits in 16 bits where 100000
    // does not. The later call starts at byte 8, the third value, and with budget 16 leaves 32767
    // as it is.
    const auto b = le32({100000, -100000, 32767});
    std::int16_t out[3];
    convert32(b.data(), out, 3, 14);
    EXPECT_EQ(out[0], 25000);
    EXPECT_EQ(out[1], -25000);
    convert32(b.data() + 8, out, 1, 16);
    EXPECT_EQ(out[0], 32767);
}

// A positive shift goes right and a negative one left. The left shift must saturate before the
// clip: 20000 doubled is 40000, which would wrap to -25536 in 16 bits and clip to -66 instead of
// 225. Shifts of 127 and -128 exceed the width of an int, so they have to be bounded as well; zero
// stays zero at -128.
TEST(DataScaling, ShiftAndClipSaturatesAndClipsToTheScreenRange) {
    struct Case {
        std::int8_t shift;
        std::int16_t in;
        std::int16_t expected;
    };
    const Case cases[] = {
        {2, 1000, 225}, {2, -1000, -66},   {2, 400, 100},     {-1, 20000, 225}, {-1, -20000, -66},
        {-1, 50, 100},  {0, 300, 225},     {0, -66, -66},     {-128, 1, 225},   {-128, -1, -66},
        {-128, 0, 0},   {127, -32768, -1}, {-1, -32768, -66},
    };
    for (const Case& c : cases) {
        std::int16_t v = c.in;
        shiftAndClip(&v, &v, 1, -66, 225, c.shift);  // in place
        EXPECT_EQ(v, c.expected) << "shift " << int(c.shift) << " of " << c.in;
    }
}

// A shift by 40 is undefined for a 32-bit int, so it has to be limited first. The limit must still
// push out every value bit: what remains is the sign, 0 for positive samples and -1 for negative
// ones.
TEST(DataScaling, ShiftRightInPlaceIsBoundedForWideShifts) {
    std::int16_t v[] = {32767, -32768, -1, 100};
    shiftRightInPlace(v, 4, 40);
    EXPECT_EQ(v[0], 0);
    EXPECT_EQ(v[1], -1);
    EXPECT_EQ(v[2], -1);
    EXPECT_EQ(v[3], 0);
}

// The first argument after the buffers is the group, the next the number of entries to write. A
// pair takes two entries and covers 2 x group samples: with group 2, {1, 5, 3, 2} gives 1 then 5,
// and {9, 0, 4, 4} gives 9 then 0 because the maximum came first.
TEST(DataScaling, MinMaxPairsKeepTheOrderTheExtremesWereReached) {
    const std::int16_t src[] = {1, 5, 3, 2, 9, 0, 4, 4};
    std::int16_t dst[4] = {};
    minMaxPairs(src, dst, 2, 4);
    EXPECT_EQ(std::vector<std::int16_t>(dst, dst + 4), (std::vector<std::int16_t>{1, 5, 9, 0}));

    // The two extremes are 60000 apart, more than 16 signed bits hold, so comparing them through a
    // 16-bit difference would give the wrong order.
    const std::int16_t wide[] = {30000, -30000, 10, 20};
    std::int16_t w[2];
    minMaxPairs(wide, w, 2, 2);
    EXPECT_EQ(w[0], 30000);
    EXPECT_EQ(w[1], -30000);

    // group 300: each pair covers 600 samples; an odd group count writes one pair less.
    std::vector<std::int16_t> ramp(1200);
    for (std::size_t i = 0; i < ramp.size(); ++i)
        ramp[i] = static_cast<std::int16_t>(i);
    // The -9 marks entries that must stay untouched: three entries hold one whole pair, so r[2] is
    // not written.
    std::int16_t r[4] = {-9, -9, -9, -9};
    minMaxPairs(ramp.data(), r, 300, 3);
    EXPECT_EQ(r[0], 0);
    EXPECT_EQ(r[1], 599);
    EXPECT_EQ(r[2], -9);
}

// Ties decide the order of a pair. For {2, 5, 2} the last 2 is not greater than the minimum, so it
// moves the minimum again and the pair is 5, 2; with a strict comparison it would be 2, 5. A
// repeated maximum moves nothing. An implementation that works in chunks has to find the last
// minimum and the first maximum to agree.
TEST(DataScaling, MinMaxPairsAgreeWithAPlainScanOnRunsOfAnyLengthAndTies) {
    // The scan: the first sample starts both extremes; a strictly greater sample raises the
    // maximum, one not greater than the minimum lowers it; the pair ends on the last one moved.
    const auto scan = [](const std::int16_t* p, std::size_t n, std::int16_t* out) {
        std::int16_t max = p[0], min = p[0];
        bool lastWasMax = false;
        for (std::size_t k = 1; k < n; ++k) {
            if (p[k] > max) {
                max = p[k];
                lastWasMax = true;
            } else if (p[k] <= min) {
                min = p[k];
                lastWasMax = false;
            }
        }
        out[0] = lastWasMax ? min : max;
        out[1] = lastWasMax ? max : min;
    };
    // The fixed seed makes a failing trial repeat exactly on the next run.
    std::mt19937 random(11);
    struct Case {
        std::size_t group;
        int values;   // the samples lie in -values .. values: few make ties everywhere
        int planted;  // the extremes are values + 1 and -values - 1, each at this many places
    };
    const Case cases[] = {{1, 2, 0},    {15, 1, 0},     {16, 2, 1},      {17, 30000, 0},
                          {40, 1, 2},   {300, 3, 1},    {333, 5, 3},     {1024, 2, 1},
                          {1024, 9, 2}, {4096, 100, 1}, {4096, 30000, 0}};
    for (const Case& c : cases) {
        for (int trial = 0; trial < 50; ++trial) {
            // Two pairs of 2 x group samples each, so the second pair also shows that no extreme
            // is carried over from the first.
            std::vector<std::int16_t> src(4 * c.group);
            for (auto& v : src)
                v = static_cast<std::int16_t>(static_cast<int>(random() % (2 * c.values + 1)) -
                                              c.values);
            for (int k = 0; k < c.planted; ++k) {
                src[random() % src.size()] = static_cast<std::int16_t>(c.values + 1);
                src[random() % src.size()] = static_cast<std::int16_t>(-c.values - 1);
            }
            std::vector<std::int16_t> dst(4);
            minMaxPairs(src.data(), dst.data(), c.group, 4);  // two pairs
            std::vector<std::int16_t> expected(4);
            scan(src.data(), 2 * c.group, expected.data());
            scan(src.data() + 2 * c.group, 2 * c.group, expected.data() + 2);
            ASSERT_EQ(dst, expected) << "group " << c.group << ", values " << c.values;
        }
    }
}

// The odd positions hold values of 100 and -100, beyond the others, so reading one of them would
// show in the result. The words read are 1, 5, 3, 2, which give the pair 1, 5.
TEST(DataScaling, Stride2ReadsTheFirstWordOfEachPair) {
    const std::int16_t src[] = {1, 100, 5, -100, 3, 100, 2, -100};
    std::int16_t dst[2];
    minMaxPairsStride2(src, dst, 2, 2);
    EXPECT_EQ(dst[0], 1);
    EXPECT_EQ(dst[1], 5);
}

TEST(DataScaling, Reverse24AndSwapWords) {
    const std::uint8_t in[] = {1, 2, 3};
    std::uint8_t out[3];
    reverse24(in, out);
    EXPECT_EQ(out[0], 3);
    EXPECT_EQ(out[2], 1);
    EXPECT_EQ(read24(in), 0x010203);
    std::int16_t a = 1, b = 2;
    swapWords(a, b);
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 1);
}

// A single holds 24 significant bits, so -16777217 lies halfway between two singles and goes to
// the even one. At stride 1 position 1 holds the second value, which is why the check on the gaps
// is left out there.
TEST(DataScaling, ConversionValuesGoBetweenIntegersAndSinglesAtAStride) {
    const auto raw = le32({7, -16777217, INT32_MIN});
    for (std::size_t stride : {1u, 2u, 3u}) {
        std::vector<float> values(9, 99.0f);
        int32ToFloat(raw.data(), values.data(), 3, stride);
        EXPECT_EQ(values[0], 7.0f);
        EXPECT_EQ(values[stride], -16777216.0f);  // the nearest single
        EXPECT_EQ(values[2 * stride], -2147483648.0f);
        if (stride > 1) {
            EXPECT_EQ(values[1], 99.0f);  // the positions between are left alone
        }
    }
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The values under test sit at even positions with 9.0 between them. Stride 2 skips the
    // fillers; stride 1 converts all ten, and the results are then found at every second output.
    // Halves go to the even integer, so 2.5 gives 2 and -3.5 gives -4.
    const float in[] = {2.5f, 9.0f, -3.5f, 9.0f, 3e9f, 9.0f, -3e9f, 9.0f, nan, 9.0f};
    for (std::size_t stride : {2u, 1u}) {
        const std::size_t n = stride == 2 ? 5 : 10;
        std::vector<std::uint8_t> out(4 * n);
        floatToInt32(in, stride, out.data(), n, 1.0);
        const std::int32_t expected[] = {2, -4, INT32_MAX, INT32_MIN, 0};
        for (std::size_t i = 0; i < 5; ++i) {
            const std::size_t at = stride == 2 ? i : 2 * i;
            EXPECT_EQ(static_cast<std::int32_t>(loadLe32(&out[4 * at])), expected[i])
                << "stride " << stride << " value " << i;
        }
    }
}

// The narrowing of double values to 32-bit integers over runs long enough for the vector loops:
// each case lands in every lane and in the scalar tail, at each stride, through each of the three
// entries, with the factor applied before the rounding (halves to even) and the saturation.
TEST(DataScaling, NarrowingToInt32RoundsHalvesToEvenAndSaturatesInEveryLane) {
    const double inf = std::numeric_limits<double>::infinity();
    // Expected values are for the doubled input: 1.25 becomes 2.5 and rounds to 2, 1.75 becomes
    // 3.5 and rounds to 4. The row 123456.5 tells the order of steps apart: doubled first it is
    // 246913, rounded first it would end as 246912. 1073741823.75 doubles to 2147483647.5, which
    // rounds past the largest integer and so must saturate.
    const struct {
        double value;  // times the factor 2
        std::int32_t expected;
    } cases[] = {
        {1.25, 2},
        {1.75, 4},
        {-1.25, -2},
        {-1.75, -4},
        {0.75, 2},
        {-0.25, 0},
        {0.0, 0},
        {3e9, INT32_MAX},
        {-3e9, INT32_MIN},
        {inf, INT32_MAX},
        {-inf, INT32_MIN},
        {1073741823.75, INT32_MAX},
        {-1073741824.0, INT32_MIN},
        {std::numeric_limits<double>::quiet_NaN(), 0},
        {123456.5, 246913},
    };
    // Fifteen cases is an odd number, so a case that comes round again lands in another lane: over
    // seven rounds it visits all four lanes of a loop four wide. Adding an even number of cases
    // keeps this, an odd number does not.
    constexpr std::size_t kCases = std::size(cases);
    constexpr std::size_t n = 7 * kCases + 3;  // not a multiple of any vector width
    using Narrowing = void (*)(const double*, std::size_t, std::uint8_t*, std::size_t, double);
    const struct {
        Narrowing narrow;
        const char* name;
    } entries[] = {{doubleToInt32, "double"}, {singleToInt32, "single"}};
    for (const auto& entry : entries) {
        for (const std::size_t stride : {1u, 2u, 3u}) {
            // A gap read by mistake would give 2 x 99 = 198, which no case expects.
            std::vector<double> in(n * stride, 99.0);
            for (std::size_t i = 0; i < n; ++i)
                in[i * stride] = cases[i % kCases].value;
            std::vector<std::uint8_t> out(4 * n);
            entry.narrow(in.data(), stride, out.data(), n, 2.0);
            for (std::size_t i = 0; i < n; ++i) {
                EXPECT_EQ(static_cast<std::int32_t>(loadLe32(&out[4 * i])),
                          cases[i % kCases].expected)
                    << entry.name << " stride " << stride << " value " << cases[i % kCases].value;
            }
        }
    }
    // Singles, through the single-precision entry, the same way.
    std::vector<float> singles(n);
    // 1073741823.75 has no exact single; it becomes 1073741824 here, and doubled it still
    // saturates to the same expected value.
    for (std::size_t i = 0; i < n; ++i)
        singles[i] = static_cast<float>(cases[i % kCases].value);
    std::vector<std::uint8_t> out(4 * n);
    floatToInt32(singles.data(), 1, out.data(), n, 2.0);
    for (std::size_t i = 0; i < n; ++i) {
        EXPECT_EQ(static_cast<std::int32_t>(loadLe32(&out[4 * i])), cases[i % kCases].expected)
            << "float value " << cases[i % kCases].value;
    }
}

}  // namespace
}  // namespace qolmar
