/*
 * Checks a line walker that hands each visible pixel to a callback together with its index along
 * the line. Short lines are compared with pixels worked out by hand. Clipped walks are then
 * compared with the whole walk filtered by the box, and random lines with a closed formula. The
 * index counts from the line's first end even when that end is clipped away, so clipping may drop
 * steps but never renumber them.
 */
#include "platform/LineWalk.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

namespace qolmar {
namespace {

struct Step {
    int x, y, index;
    friend bool operator==(const Step&, const Step&) = default;
};

std::vector<Step> walk(int x0, int y0, int x1, int y1, const PixelBox& box) {
    std::vector<Step> steps;
    walkLine(x0, y0, x1, y1, box, [&](int x, int y, int i) { steps.push_back({x, y, i}); });
    return steps;
}

// Wide enough to hold every line walked with it here, so those walks are unclipped and can serve
// as the reference.
const PixelBox kWide{-100000, -100000, 100000, 100000};

TEST(LineWalk, BresenhamPixelsWithBothEnds) {
    struct Case {
        int x0, y0, x1, y1;
        std::vector<std::pair<int, int>> pixels;
    };
    // For 0,0 to 3,1 the step across at pixel i is floor((2i + 3) / 6), which gives 0, 0, 1, 1.
    // Exact halves step away from the first end, so direction matters: 5,5 to 1,3 passes 2,3,
    // while the same line walked from 1,3 would pass 2,4.
    const Case cases[] = {
        {0, 0, 0, 0, {{0, 0}}},
        {0, 0, 4, 0, {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}}},
        {0, 0, 4, 2, {{0, 0}, {1, 1}, {2, 1}, {3, 2}, {4, 2}}},  // error starts at 2*2-4 = 0
        {0, 0, 3, 1, {{0, 0}, {1, 0}, {2, 1}, {3, 1}}},
        {0, 0, 2, 2, {{0, 0}, {1, 1}, {2, 2}}},  // equal: x is the major axis
        {0, 0, 1, 3, {{0, 0}, {0, 1}, {1, 2}, {1, 3}}},
        {5, 5, 1, 3, {{5, 5}, {4, 4}, {3, 4}, {2, 3}, {1, 3}}},  // walks from the first end
    };
    for (const Case& c : cases) {
        const auto steps = walk(c.x0, c.y0, c.x1, c.y1, kWide);
        ASSERT_EQ(steps.size(), c.pixels.size())
            << c.x0 << "," << c.y0 << "-" << c.x1 << "," << c.y1;
        for (std::size_t i = 0; i < steps.size(); ++i) {
            EXPECT_EQ(steps[i], (Step{c.pixels[i].first, c.pixels[i].second, int(i)}))
                << c.x0 << "," << c.y0 << "-" << c.x1 << "," << c.y1 << " pixel " << i;
        }
    }
}

TEST(LineWalk, ClippedWalkIsTheVisiblePartOfTheWholeWalk) {
    struct Case {
        int x0, y0, x1, y1;
    };
    const Case lines[] = {{-50, -20, 700, 400}, {639, -300, 0, 600},  {-7, 3, 90, 3},
                          {13, 400, 17, -60},   {320, 175, 320, 175}, {-90, 51, 300, 49}};
    // The whole screen, an inner rectangle and a single pixel. Some lines miss a box entirely,
    // such as the one along y = 3 with the second box, and must then give no steps.
    const PixelBox boxes[] = {{0, 0, 639, 349}, {100, 50, 199, 149}, {10, 10, 10, 10}};
    for (const Case& c : lines) {
        const auto whole = walk(c.x0, c.y0, c.x1, c.y1, kWide);
        for (const PixelBox& box : boxes) {
            std::vector<Step> expected;
            for (const Step& s : whole) {
                if (box.contains(s.x, s.y))
                    expected.push_back(s);
            }
            EXPECT_EQ(walk(c.x0, c.y0, c.x1, c.y1, box), expected)
                << c.x0 << "," << c.y0 << "-" << c.x1 << "," << c.y1 << " in " << box.left << ","
                << box.top;
        }
    }
}

TEST(LineWalk, FarEndsCostOnlyTheVisiblePart) {
    const PixelBox screen{0, 0, 639, 349};
    // The line is 4,000,000,000 pixels long, more than a 32-bit int holds, yet the visible
    // indices, from 2,000,000,000 to 2,000,000,639, still fit.
    const auto flat = walk(-2000000000, 5, 2000000000, 5, screen);
    ASSERT_EQ(flat.size(), 640u);
    EXPECT_EQ(flat.front().x, 0);
    EXPECT_EQ(flat.back().x, 639);
    const auto diagonal = walk(-1000000, -1000000, 1000000, 1000000, screen);
    // The diagonal leaves through the bottom edge at y = 349, before x gets to 639, hence 350
    // pixels.
    ASSERT_EQ(diagonal.size(), 350u);
    for (const Step& s : diagonal)
        EXPECT_EQ(s.x, s.y);
    // A default box contains no pixel, not even 0,0 where this line starts.
    EXPECT_TRUE(walk(0, 0, 10, 10, PixelBox{}).empty());
}

TEST(LineWalk, EveryPixelFollowsTheClosedFormOfTheRule) {
    // Pixel i lies floor((2 minor i + major) / (2 major)) minor steps from the first end, whether
    // the line lies inside the box (walked directly) or is clipped.
    std::mt19937 random(7);
    std::uniform_int_distribution<int> coordinate(-40, 680);
    const PixelBox boxes[] = {kWide, {0, 0, 639, 349}};
    for (int n = 0; n < 2000; ++n) {
        // Halving limits y to -20 to 340, so lines cross the left, right and top edges of the
        // screen box but not the bottom one at 349.
        const int x0 = coordinate(random), y0 = coordinate(random) / 2;
        const int x1 = coordinate(random), y1 = coordinate(random) / 2;
        const std::int64_t dx = x1 - x0, dy = y1 - y0;
        const bool xMajor = std::abs(dx) >= std::abs(dy);
        const std::int64_t major = xMajor ? std::abs(dx) : std::abs(dy);
        const std::int64_t minor = xMajor ? std::abs(dy) : std::abs(dx);
        for (const PixelBox& box : boxes) {
            std::vector<Step> expected;
            for (std::int64_t i = 0; i <= major; ++i) {
                // A line of one point has no major length, and the test for zero avoids dividing
                // by it.
                const std::int64_t taken = major == 0 ? 0 : (2 * minor * i + major) / (2 * major);
                // Signs are applied after the division, on magnitudes, so halves round away from
                // the first end in every direction.
                const auto along = static_cast<int>((xMajor ? dx : dy) < 0 ? -i : i);
                const auto across = static_cast<int>((xMajor ? dy : dx) < 0 ? -taken : taken);
                const int x = x0 + (xMajor ? along : across);
                const int y = y0 + (xMajor ? across : along);
                if (box.contains(x, y))
                    expected.push_back({x, y, static_cast<int>(i)});
            }
            ASSERT_EQ(walk(x0, y0, x1, y1, box), expected)
                << x0 << "," << y0 << "-" << x1 << "," << y1 << " in " << box.left;
        }
    }
}

}  // namespace
}  // namespace qolmar
