// The axis: its tick step and first label, its range on the frequency and the time axis, and
// that it draws the line only, and ends, for every loaded spectrum.
#include "shell/Axis.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include <cmath>
#include <limits>

#include "platform/HeadlessPlatform.h"
#include "shell/Settings.h"
#include "spectrum/Spectrum.h"
#include "ui/Toolkit.h"

namespace qolmar {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST(Axis, TickStepIsAPowerOfTenTimesOneTwoFourOrEight) {
    struct Case {
        double raw;
        double step;
    };
    const Case cases[] = {
        {0.3, 0.4},  // 0.1 doubled twice
        {25, 40},    // 10 doubled twice
        {0.1, 0.1},  // reached exactly
        {0.15, 0.2},  {0.7, 0.8},        {1000, 1000},
        {1001, 2000}, {0.00005, 0.0001},  // the smallest step
        {0, 0.0001},  {-3, 0.0001},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(TickStep(c.raw), c.step) << c.raw;
    EXPECT_TRUE(std::isnan(TickStep(kInf)));
    EXPECT_TRUE(std::isnan(TickStep(kNaN)));
    EXPECT_TRUE(std::isfinite(TickStep(1e300)));  // ends, even near the top of the range
}

TEST(Axis, FirstLabelIsTheFirstMultipleOfTheStepFromTheStart) {
    struct Case {
        double from, step, first;
    };
    const Case cases[] = {
        {0, 1, 0},
        {0.3, 0.4, 0.4},
        {-0.3, 0.4, 0},
        {3.7, 0.5, 4.0},
        {-250, 40,
         -220},  // counted from -300, a multiple of 100  {1234.5, 200, 1300}, {-0.05, 0.02, -0.04},
        // Far from zero the step no longer changes the value: the label is computed and the
        // search ends.
        {1e17, 0.1, 1e17},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(FirstLabel(c.from, c.step), c.first, 1e-9 * std::fabs(c.first) + 1e-12)
            << c.from << " by " << c.step;
    EXPECT_TRUE(std::isnan(FirstLabel(kNaN, 1)));
    EXPECT_TRUE(std::isnan(FirstLabel(0, kNaN)));
    EXPECT_TRUE(std::isnan(FirstLabel(0, 0)));
}

TEST(Axis, LabelsCarryTheDecimalsTheirStepNeeds) {
    struct Case {
        double step;
        int decimals;
    };
    const Case cases[] = {{0.0001, 4}, {0.0008, 4}, {0.001, 3}, {0.008, 3}, {0.02, 2},
                          {0.4, 2},    {8, 2},      {1000, 2},  {kNaN, 2},  {0, 2}};
    for (const Case& c : cases)
        EXPECT_EQ(LabelDecimals(c.step), c.decimals) << c.step;
}

TEST(Axis, NeighbouringLabelsOfANarrowWindowDiffer) {
    // Windows a user zooms to: 0.07 ppm round 7.3 ppm, 20 Hz round 8.38 ppm at 400 MHz, a
    // 2 ms stretch of a decay. Every label, written as the scale writes it, differs from the one
    // before.
    struct Case {
        const char* what;
        double leftHz, rightHz;
        std::uint8_t unit;
    };
    const Case cases[] = {
        {"0.07 ppm", 7.33 * 400, 7.26 * 400, kAxisPpm},
        {"20 Hz in ppm", 8.39 * 400, 8.39 * 400 - 20, kAxisPpm},
        {"20 Hz in Hz", 3356.0, 3336.0, kAxisHz},
        {"0.5 Hz in Hz", 1000.5, 1000.0, kAxisHz},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const AxisRange r = FrequencyAxisRange(static_cast<float>(c.leftHz),
                                               static_cast<float>(c.rightHz), 400.0, c.unit);
        const double step = TickStep(r.rawTick);
        const int decimals = LabelDecimals(step);
        std::string before;
        int labels = 0;
        for (double v = FirstLabel(r.from, step); v <= r.to; v += step, ++labels) {
            char text[32];
            std::snprintf(text, sizeof text, "%.*f", decimals, static_cast<float>(v));
            EXPECT_NE(text, before);
            before = text;
        }
        EXPECT_GE(labels, 5);
    }
}

class AxisOnScreen : public ::testing::Test {
  protected:
    AxisOnScreen() {
        platform.graphics().initGraph();
        s.init(138, 240, 499, 15, 306, 180.0f, 1, 2, 3);
        s.header = SpectrumHeader{1, 1, 4001, 400.0, 4000.0, 0.0, 1.0};
        s.loaded = true;
        s.firstShown = 0;
        s.lastShown = 4000;
    }

    // Columns with a tick on row 292 (one row above and below the line set).
    std::vector<int> ticks() {
        std::vector<int> out;
        for (int x = 0; x < Framebuffer::kWidth; ++x) {
            if (platform.screen().pixel(x, 291) == 2 && platform.screen().pixel(x, 293) == 2)
                out.push_back(x);
        }
        return out;
    }
    void draw(float leftHz, float rightHz, std::uint8_t unit) {
        platform.graphics().clearDevice();
        DrawScale(toolkit, platform.screen(), AxisScale(s, leftHz, rightHz, unit, 292, 2));
    }

    HeadlessPlatform platform;
    Toolkit toolkit{platform};
    Spectrum s{platform.heap()};
};

TEST_F(AxisOnScreen, FrequencyAxisGrowsToTheLeftInPpmOrHz) {
    // 4000 .. 0 Hz at 400 MHz: 10 .. 0 ppm, a tick per ppm (raw tick 1), 0 at the right end.
    draw(4000, 0, kAxisPpm);
    const std::vector<int> ppm = ticks();
    ASSERT_EQ(ppm.size(), 11u);
    EXPECT_EQ(ppm.front(), 138);
    EXPECT_EQ(ppm.back(), 637);
    // In Hz the raw tick is 400 (100 doubled twice), counted from -100: ticks at 300, 700, ..
    // 3900 Hz, 300 Hz at column 637 - round(300 / (4000 / 499)) = 600.
    draw(4000, 0, kAxisHz);
    const std::vector<int> hz = ticks();
    ASSERT_EQ(hz.size(), 10u);
    EXPECT_EQ(hz.back(), 600);
    EXPECT_EQ(hz.front(), 150);
}

TEST_F(AxisOnScreen, TimeAxisGrowsToTheRightInBothUnits) {
    s.header.ftDone = 0;
    // 4001 points of 1 / (2 x 4000) s: 0 .. 0.5 s, raw tick 0.05, step 0.08.
    draw(0, 0, kAxisPpm);
    const std::vector<int> inPpm = ticks();
    draw(0, 0, kAxisHz);
    EXPECT_EQ(ticks(), inPpm);
    ASSERT_FALSE(inPpm.empty());
    EXPECT_EQ(inPpm.front(), 138);  // 0 s at the left end
    EXPECT_EQ(inPpm.size(), 7u);    // 0, 0.08, .. 0.48
}

TEST_F(AxisOnScreen, AnAxisWithoutASensibleRangeIsTheLineOnly) {
    struct Case {
        const char* what;
        float leftHz, rightHz;
        std::int32_t size;
        std::uint8_t ftDone;
    };
    constexpr float kFloatInf = std::numeric_limits<float>::infinity();
    const Case cases[] = {
        {"infinite edge", kFloatInf, 0, 4001, 1},
        {"edge not a number", std::numeric_limits<float>::quiet_NaN(), 0, 4001, 1},
        {"empty range", 100, 100, 4001, 1},
        {"edges the wrong way round", 0, 4000, 4001, 1},
        {"time axis of no points", 0, 0, 0, 0},
        // A range a millionth of its distance from zero: ticks end, one per column at most.
        {"tiny range far from zero", 1.0e9f + 64, 1.0e9f, 4001, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        s.header.size = c.size;
        s.header.ftDone = c.ftDone;
        draw(c.leftHz, c.rightHz, kAxisHz);
        int line = 0;
        for (int x = 138; x <= 636; ++x)
            line += platform.screen().pixel(x, 292) == 2 ? 1 : 0;
        EXPECT_EQ(line, 499);
        EXPECT_LE(ticks().size(), 500u);
    }
}

}  // namespace
}  // namespace qolmar
