// The reduction of a curve to its output columns: every extreme survives, the point count stays
// within two a column, and short curves pass unchanged.
#include "figure/ColumnDecimation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <utility>

namespace qolmar {
namespace {

FigureTrace flatTrace(std::size_t n, double first, double step) {
    FigureTrace t;
    t.firstPosition = first;
    t.step = step;
    t.samples.assign(n, 0);
    return t;
}

TEST(ColumnDecimation, AOnePointSpikeAndDipOfAMillionPointsSurvive) {
    // 1,048,576 points from 10 down to 0 ppm into 1000 columns: about 1049 points a column.
    FigureTrace t = flatTrace(1u << 20, 10.0, -10.0 / ((1u << 20) - 1));
    t.samples[300001] = 1000;
    t.samples[300002] = -50;
    t.samples[777777] = -700;
    const auto curve = decimateForColumns(t, 10.0, 0.0, 1000);
    EXPECT_LE(curve.size(), 2u * 1000 + 4);
    const auto has = [&](double v) {
        return std::any_of(curve.begin(), curve.end(),
                           [&](const CurvePoint& c) { return c.value == v; });
    };
    EXPECT_TRUE(has(1000.0));
    EXPECT_TRUE(has(-700.0));
    // Within a column the extremes keep their order, so the line runs through them as the data
    // do: the spike before the dip that follows it.
    const auto spike = std::find_if(curve.begin(), curve.end(),
                                    [](const CurvePoint& c) { return c.value == 1000.0; });
    ASSERT_NE(spike + 1, curve.end());
    EXPECT_EQ((spike + 1)->value, -50.0);
    EXPECT_DOUBLE_EQ(spike->position, t.position(300001));
}

TEST(ColumnDecimation, KeepsEveryPointOfAShortCurveAndOneBeyondEachEdge) {
    FigureTrace t = flatTrace(101, 10.0, -0.1);  // 10.0 .. 0.0 ppm
    for (std::size_t i = 0; i < t.size(); ++i)
        t.samples[i] = static_cast<std::int16_t>(i);
    // The window 6.0 .. 4.0 holds points 40 .. 60; 39 and 61 lie just outside. Drawn the other
    // way round (4.0 on the left) the columns run against the points.
    for (const auto& [left, right] : {std::pair{6.0, 4.0}, std::pair{4.0, 6.0}}) {
        const auto curve = decimateForColumns(t, left, right, 500);
        ASSERT_EQ(curve.size(), 23u) << left;
        EXPECT_EQ(curve.front().value, 39.0) << left;
        EXPECT_EQ(curve.back().value, 61.0) << left;
    }
}

TEST(ColumnDecimation, AWindowBesideTheCurveGivesNothing) {
    const FigureTrace t = flatTrace(100, 10.0, -0.1);
    EXPECT_TRUE(decimateForColumns(t, 30.0, 20.0, 100).empty());
    EXPECT_TRUE(decimateForColumns(t, 6.0, 4.0, 0).empty());
    EXPECT_TRUE(decimateForColumns(flatTrace(0, 0.0, 1.0), 6.0, 4.0, 100).empty());
}

}  // namespace
}  // namespace qolmar
