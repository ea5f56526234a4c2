// The fast display lines: the pixels a run covers, XOR drawn twice leaving no trace, and runs cut
// at the screen's edges.
#include "ui/FastLines.h"

#include <gtest/gtest.h>

#include <vector>

#include "ToolkitFixture.h"

namespace qolmar {
namespace {

using test::sameScreen;

// The set pixels of a screen that started black, as (x, y) pairs in row order.
std::vector<std::pair<int, int>> inked(const Framebuffer& fb) {
    std::vector<std::pair<int, int>> out;
    for (int y = 0; y < Framebuffer::kHeight; ++y) {
        for (int x = 0; x < Framebuffer::kWidth; ++x) {
            if (fb.pixel(x, y) != 0)
                out.emplace_back(x, y);
        }
    }
    return out;
}

std::vector<std::pair<int, int>> rowOf(int x0, int x1, int y) {
    std::vector<std::pair<int, int>> out;
    for (int x = x0; x <= x1; ++x)
        out.emplace_back(x, y);
    return out;
}

TEST(FastLines, RunsCoverExactlyTheirPixelsAndStopAtTheScreenEdge) {
    struct Case {
        bool horizontal;
        int x, y, length;
        std::vector<std::pair<int, int>> pixels;
    };
    std::vector<std::pair<int, int>> column;
    for (int y = 340; y <= 349; ++y)
        column.emplace_back(5, y);
    const Case cases[] = {
        {true, 0, 7, 16, rowOf(0, 15, 7)},       // two whole bytes
        {true, 3, 7, 10, rowOf(3, 12, 7)},       // pixels 3 to 12
        {true, 9, 7, 1, rowOf(9, 9, 7)},         // one pixel
        {true, 630, 7, 20, rowOf(630, 639, 7)},  // cut at the right edge, no wrap into row 8
        {true, -5, 7, 8, rowOf(0, 2, 7)},        // cut at the left edge
        {true, 10, 350, 5, {}},                  // a row below the screen writes nothing
        {true, 10, 7, 0, {}},
        {false, 5, 340, 30, column},  // cut at the bottom edge
        {false, 640, 10, 5, {}},      // a column right of the screen writes nothing
    };
    for (const Case& c : cases) {
        Framebuffer fb;
        if (c.horizontal) {
            HorizontalRun(fb, c.x, c.y, c.length, 5, PixelOp::Replace);
        } else {
            VerticalRun(fb, c.x, c.y, c.length, 5, PixelOp::Replace);
        }
        EXPECT_EQ(inked(fb), c.pixels)
            << (c.horizontal ? "row " : "column ") << c.x << ", " << c.y << ", " << c.length;
    }
}

TEST(FastLines, XorDrawnTwiceRestoresTheScreen) {
    Framebuffer fb;
    for (int y = 0; y < Framebuffer::kHeight; ++y) {
        for (int x = 0; x < Framebuffer::kWidth; ++x)
            fb.putPixel(x, y, static_cast<std::uint8_t>((x + 3 * y) % 16));
    }
    const Framebuffer before = fb;
    HorizontalRun(fb, 138, 200, 499, 5, PixelOp::Xor);
    VerticalRun(fb, 300, 15, 291, 5, PixelOp::Xor);
    EXPECT_NE(fb.pixel(300, 100), before.pixel(300, 100));
    EXPECT_EQ(fb.pixel(300, 200), before.pixel(300, 200));  // crossed twice: back as it was
    VerticalRun(fb, 300, 15, 291, 5, PixelOp::Xor);
    HorizontalRun(fb, 138, 200, 499, 5, PixelOp::Xor);
    EXPECT_TRUE(test::sameScreen(fb, before));
}

}  // namespace
}  // namespace qolmar
