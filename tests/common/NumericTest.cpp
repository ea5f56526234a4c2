/*
 * Checks the number helpers at the edges where rounding, saturation and wrap-around are easy to
 * get wrong, then the ASCII-only case functions. Most tests walk a table of inputs and expected
 * results, and each loop streams the input into the failure message so that the failing row can be
 * told apart. The tests share no state and may run in any order.
 */
#include "common/Numeric.h"

#include <gtest/gtest.h>

#include <limits>

#include "common/TextCase.h"

namespace qolmar {
namespace {

TEST(Numeric, NearestRoundsHalvesToEven) {
    struct Case {
        double x;
        std::int32_t expected;
    };
    // A tie goes to the even neighbour: 2.5 gives 2 but 3.5 gives 4, and 16383.5 gives 16384
    // because 16383 is odd.
    const Case cases[] = {{2.5, 2}, {3.5, 4}, {-2.5, -2}, {0.4999, 0}, {16383.5, 16384}};
    for (const Case& c : cases) {
        EXPECT_EQ(nearestInt32(c.x), c.expected) << c.x;
    }
}

TEST(Numeric, NearestClampedSaturatesInsteadOfWrapping) {
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    constexpr double kInf = std::numeric_limits<double>::infinity();
    struct Case {
        double x;
        std::int64_t low, high, expected;
    };
    // NaN yields zero where the range holds it and otherwise the nearest bound, so 5..9 gives 5.
    // Values inside the range still round halves to even.
    const Case cases[] = {
        {2147483647.6, INT32_MIN, INT32_MAX, INT32_MAX},
        {-3e9, INT32_MIN, INT32_MAX, INT32_MIN},
        {kInf, -32767, 32767, 32767},
        {-kInf, -32767, 32767, -32767},
        {kNaN, INT32_MIN, INT32_MAX, 0},
        {kNaN, 5, 9, 5},
        {1e300, -5, 5, 5},
        {-2.5, -5, 5, -2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(nearestClamped(c.x, c.low, c.high), c.expected) << c.x;
}

TEST(Numeric, NearestRefusesWhatAnIntegerCannotHold) {
    // 2147483647.6 rounds to one above the largest int32, and -2147483649 lies one below the
    // smallest, which itself is still accepted.
    const double bad[] = {std::numeric_limits<double>::quiet_NaN(),
                          std::numeric_limits<double>::infinity(), 2147483647.6, -2147483649.0,
                          1e300};
    for (double x : bad)
        EXPECT_FALSE(nearestInt32(x).has_value()) << x;
    EXPECT_EQ(nearestInt32(-2147483648.0), std::numeric_limits<std::int32_t>::min());
}

TEST(Numeric, SingleNarrowingSaturatesInsteadOfOverflowing) {
    EXPECT_EQ(toFloat32(1e300), std::numeric_limits<float>::infinity());
    EXPECT_EQ(toFloat32(-1e300), -std::numeric_limits<float>::infinity());
    EXPECT_EQ(toFloat32(1.5), 1.5f);
    // The largest finite float is about 3.4e38, which lies between these two values.
    EXPECT_FALSE(fitsFloat32(1e39));
    EXPECT_TRUE(fitsFloat32(3e38));
}

TEST(Numeric, CyclicStepGoesToTheOtherEndPastEitherEnd) {
    struct Case {
        int value, delta, low, high, expected;
    };
    // A result exactly on a bound stays there: 490 + 10 gives 500, while 495 + 10 passes it and
    // gives 0.
    const Case cases[] = {
        {15, 1, 0, 15, 0},    {0, -1, 0, 15, 15},     {3, 1, 1, 8, 4},
        {500, 10, 0, 500, 0},  // not 9: the result past the end is the other end itself
        {495, 10, 0, 500, 0}, {490, 10, 0, 500, 500}, {5, -10, 0, 500, 500},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(cyclicStep(c.value, c.delta, c.low, c.high), c.expected)
            << c.value << " + " << c.delta << " in " << c.low << ".." << c.high;
    }
}

TEST(TextCase, OnlyAsciiLettersChange) {
    // The byte E9 is outside ASCII and must come back unchanged, whatever the locale.
    EXPECT_EQ(upper("acqus.1r-\xE9"), "ACQUS.1R-\xE9");
    EXPECT_EQ(lower("ACQUS"), "acqus");
    EXPECT_EQ(upper(""), "");
    EXPECT_TRUE(equalsIgnoreCase("Fid", "fID"));
}

}  // namespace
}  // namespace qolmar
