/*
 * Exercises a 640 by 350 screen of 4-bit pixels directly, with no drawing layer above it. Each
 * case starts from a fresh Framebuffer, writes single pixels or straight runs, and reads the
 * result back through pixel() or as the set of non-zero pixels from inkOf. Covered are the pixel
 * operators, dropping and cutting at the edges, and the exact extent of rows and columns.
 */
#include "platform/Framebuffer.h"

#include <gtest/gtest.h>

#include <climits>

#include "ScreenProbe.h"

namespace qolmar {
namespace {

using test::inkOf;
using test::Pixel;

TEST(Framebuffer, PixelOperatorsCombineWithTheScreen) {
    struct Case {
        std::uint8_t old, colour;
        PixelOp op;
        std::uint8_t expected;
    };
    const Case cases[] = {
        {0x5, 0xA, PixelOp::Replace, 0xA},  {0x5, 0xC, PixelOp::Xor, 0x9},
        {0x5, 0xC, PixelOp::Or, 0xD},       {0x5, 0xC, PixelOp::And, 0x4},
        {0x3, 0x1F, PixelOp::Replace, 0xF},  // only the low four bits of a colour count
    };
    for (const Case& c : cases) {
        Framebuffer fb;
        fb.putPixel(7, 9, c.old);
        fb.putPixel(7, 9, c.colour, c.op);
        EXPECT_EQ(fb.pixel(7, 9), c.expected) << "op " << int(c.op) << " colour " << int(c.colour);
    }
}

TEST(Framebuffer, WritesOutsideTheScreenAreDropped) {
    Framebuffer fb;
    const Pixel outside[] = {{-1, 0},     {0, -1}, {640, 0}, {0, 350}, {INT_MIN, INT_MIN},
                             {INT_MAX, 5}};
    for (const auto& [x, y] : outside) {
        fb.putPixel(x, y, 15);
        EXPECT_EQ(fb.pixel(x, y), 0);
    }
    // Row 351 and column 700 lie off the screen, and a negative length is an empty run, so none of
    // the three may leave a pixel.
    fb.putRow(INT_MIN, 351, INT_MAX, 15);
    fb.putColumn(700, -5, 100, 15);
    fb.putColumn(0, 0, -3, 15);
    EXPECT_TRUE(inkOf(fb).empty());

    // Runs that cross the edges keep their on-screen part.
    fb.putRow(630, 0, 100, 15);
    fb.putColumn(0, 340, INT_MAX, 14);
    fb.putRow(INT_MAX - 2, 1, 10, 15);  // no overflow of x + length
    // The row keeps x 630 to 639 and the column y 340 to 349, ten pixels each with no overlap.
    EXPECT_EQ(inkOf(fb).size(), 10u + 10u);
    EXPECT_EQ(fb.pixel(639, 0), 15);
    EXPECT_EQ(fb.pixel(0, 349), 14);
}

TEST(Framebuffer, RunsCoverExactlyTheirPixelsAndXorTwiceRestores) {
    struct Case {
        bool horizontal;
        int x, y, length;
        int first, last;  // along the run
    };
    const Case cases[] = {
        {true, 0, 4, 16, 0, 15},      {true, 3, 4, 10, 3, 12}, {true, 9, 4, 1, 9, 9},
        {false, 5, 20, 291, 20, 310}, {false, 5, 7, 1, 7, 7},
    };
    for (const Case& c : cases) {
        Framebuffer fb;
        for (int i = 0; i < 100; ++i)
            fb.putPixel(i * 7 % 640, i * 3 % 350, std::uint8_t(i % 16));
        const Framebuffer before = fb;
        // The same run on a blank screen shows its extent, which the scattered background in fb
        // would hide.
        Framebuffer marked;
        if (c.horizontal) {
            fb.putRow(c.x, c.y, c.length, 9, PixelOp::Xor);
            marked.putRow(c.x, c.y, c.length, 1);
        } else {
            fb.putColumn(c.x, c.y, c.length, 9, PixelOp::Xor);
            marked.putColumn(c.x, c.y, c.length, 1);
        }
        const auto ink = inkOf(marked);
        ASSERT_EQ(ink.size(), std::size_t(c.last - c.first + 1)) << c.x << "," << c.y;
        const Pixel first = c.horizontal ? Pixel{c.first, c.y} : Pixel{c.x, c.first};
        const Pixel last = c.horizontal ? Pixel{c.last, c.y} : Pixel{c.x, c.last};
        // A run varies in one coordinate only, so the smallest and largest pixels of the ordered
        // set are its two ends.
        EXPECT_EQ(*ink.begin(), first);
        EXPECT_EQ(*ink.rbegin(), last);
        if (c.horizontal) {
            fb.putRow(c.x, c.y, c.length, 9, PixelOp::Xor);
        } else {
            fb.putColumn(c.x, c.y, c.length, 9, PixelOp::Xor);
        }
        EXPECT_TRUE(fb == before);
    }
}

}  // namespace
}  // namespace qolmar
