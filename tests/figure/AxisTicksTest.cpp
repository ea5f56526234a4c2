// The axis ticks: round steps as close as the labels allow, labels with the decimals the step
// needs and a true minus sign, minor ticks between the major ones.
#include "figure/AxisTicks.h"

#include <gtest/gtest.h>

#include <string>

namespace qolmar {
namespace {

// Labels measured as 4 points per character (a minus sign counts as one).
double fourPerChar(const std::string& label) {
    std::size_t chars = 0;
    for (unsigned char c : label)
        chars += (c & 0xC0) != 0x80;
    return 4.0 * static_cast<double>(chars);
}

TEST(AxisTicks, StepsAreRoundAndAsDenseAsTheLabelsAllow) {
    struct Case {
        double low, high, lengthPt;
        double step;
        const char* first;
        const char* last;
        std::size_t minorCount;
    };
    const Case cases[] = {
        {-1.0, 11.0, 600.0, 1.0, "\u22121", "11", 48},       // 12 ppm: at most 15 major ticks
        {-1.0, 11.0, 230.0, 1.0, "\u22121", "11", 48},       // the same in a journal column
        {-1.0, 11.0, 60.0, 5.0, "0", "10", 10},              // squeezed: 1 and 2 would touch
        {3.21, 3.29, 300.0, 0.01, "3.21", "3.29", 32},       // a zoomed multiplet
        {1200.0, 4800.0, 230.0, 500.0, "1500", "4500", 30},  // Hz
        {0.0, 0.2, 230.0, 0.05, "0.00", "0.20", 16},         // seconds: 0.02 would touch
    };
    for (const Case& c : cases) {
        const TickPlan plan = planTicks(c.low, c.high, c.lengthPt, fourPerChar, 8.0);
        SCOPED_TRACE(testing::Message() << c.low << ".." << c.high << " over " << c.lengthPt);
        EXPECT_DOUBLE_EQ(plan.step, c.step);
        ASSERT_FALSE(plan.major.empty());
        EXPECT_EQ(plan.major.front().label, c.first);
        EXPECT_EQ(plan.major.back().label, c.last);
        EXPECT_EQ(plan.minor.size(), c.minorCount);
        // Neighbouring labels never touch.
        const double perUnit = c.lengthPt / (c.high - c.low);
        for (std::size_t k = 1; k < plan.major.size(); ++k) {
            const double room = (plan.major[k].value - plan.major[k - 1].value) * perUnit;
            EXPECT_GE(
                room,
                (fourPerChar(plan.major[k].label) + fourPerChar(plan.major[k - 1].label)) / 2);
        }
    }
}

TEST(AxisTicks, LabelsShowZeroWithoutASignAndNegativesWithAMinus) {
    struct Case {
        double value, step;
        const char* label;
    };
    const Case cases[] = {
        {-0.0000001, 0.5, "0.0"}, {-2.5, 0.5, "\u22122.5"},
        {7.0, 1.0, "7"},          {0.3, 0.1, "0.3"},  // 0.30000000000000004 from 3 x 0.1
        {1500.0, 500.0, "1500"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(tickLabel(c.value, c.step), c.label) << c.value << " step " << c.step;
}

TEST(AxisTicks, AnEmptyOrUnmeasurableAxisHasNoTicks) {
    EXPECT_TRUE(planTicks(5.0, 5.0, 200.0, fourPerChar, 8.0).major.empty());
    EXPECT_TRUE(planTicks(0.0, 1.0, 0.0, fourPerChar, 8.0).major.empty());
}

}  // namespace
}  // namespace qolmar
