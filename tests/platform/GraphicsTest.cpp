// The drawing primitives pixel by pixel: extents, viewport coordinates and clipping, XOR
// figures that erase themselves, fill and line patterns, and screen images.
#include "platform/Graphics.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "ScreenProbe.h"

namespace qolmar {
namespace {

using test::boxOf;
using test::frameOf;
using test::inkOf;
using test::inside;
using test::Pixel;

// The screen is declared before g because g is constructed on it. SetUp opens the graphics for
// each test, since a closed Graphics draws nothing.
class GraphicsTest : public ::testing::Test {
  protected:
    void SetUp() override { g.initGraph(); }

    // A screen with something on every pixel, so that XOR and restore tests see real content.
    void scribble() {
        for (int y = 0; y < Framebuffer::kHeight; ++y) {
            for (int x = 0; x < Framebuffer::kWidth; ++x) {
                // The factor 7 is odd, so 16 neighbouring pixels in a row take all 16 colours, 0
                // included. A test that needs a non-zero pixel has to pick its position: (5, 5)
                // gives 100 % 16 = 4.
                screen.putPixel(x, y, static_cast<std::uint8_t>((x * 7 + y * 13) % 16));
            }
        }
    }

    Framebuffer screen;
    Graphics g{screen};
};

TEST_F(GraphicsTest, RectangleAndBarCoverTheirInclusiveCorners) {
    struct Case {
        int l, t, r, b;
    };
    const Case cases[] = {
        {10, 20, 15, 24}, {15, 24, 10, 20}, {5, 5, 5, 5}, {5, 5, 9, 5}, {7, 3, 7, 8}};
    for (const Case& c : cases) {
        // The corners may come in either order, so the expected box is sorted first: {15, 24, 10,
        // 20} must cover the same pixels as {10, 20, 15, 24}.
        const int l = std::min(c.l, c.r), r = std::max(c.l, c.r);
        const int t = std::min(c.t, c.b), b = std::max(c.t, c.b);
        g.clearDevice();
        g.setColor(12);
        g.rectangle(c.l, c.t, c.r, c.b);
        EXPECT_EQ(inkOf(screen), frameOf(l, t, r, b))
            << c.l << "," << c.t << "," << c.r << "," << c.b;

        g.clearDevice();
        g.setFillStyle(FillStyle::Solid, 9);
        g.bar(c.l, c.t, c.r, c.b);
        const auto filled = inkOf(screen);
        // Both corners belong to the bar: 10 to 15 by 20 to 24 is 6 * 5 = 30 pixels.
        EXPECT_EQ(filled.size(), std::size_t((r - l + 1) * (b - t + 1)));
        const PixelBox box = boxOf(filled);
        EXPECT_EQ(box.left, l);
        EXPECT_EQ(box.top, t);
        EXPECT_EQ(box.right, r);
        EXPECT_EQ(box.bottom, b);
        EXPECT_EQ(screen.pixel(l, t), 9);  // no frame in the drawing colour 12
    }
}

TEST_F(GraphicsTest, XorFiguresDrawnTwiceLeaveNoTrace) {
    scribble();
    const Framebuffer before = screen;
    g.setWriteMode(WriteMode::Xor);
    g.setColor(15);
    // The check after the first draw matters as much as the one after the second: a figure that
    // cancelled itself within a single call would also leave the screen unchanged.
    const auto twice = [&](auto draw) {
        draw();
        EXPECT_FALSE(screen == before);
        draw();
        EXPECT_TRUE(screen == before);
    };
    twice([&] { g.rectangle(100, 100, 200, 150); });
    // With no width the left and right sides share column 300; drawing both under XOR would wipe
    // the column out again.
    twice([&] { g.rectangle(300, 40, 300, 90); });
    twice([&] { g.line(3, 7, 500, 211); });
    twice([&] { g.line(600, 10, 20, 340); });
    g.setLineStyle(LineStyle::Dashed, 0, kThickWidth);
    // The thick outline of so small a rectangle overlaps itself, so this is the hardest case for a
    // figure that must stay visible once and vanish the second time.
    twice([&] { g.rectangle(50, 60, 53, 61); });
    twice([&] { g.line(10, 300, 630, 280); });
    twice([&] { g.line(400, 20, 410, 300); });
}

TEST_F(GraphicsTest, XorFramePaintsEachPixelOnce) {
    g.setWriteMode(WriteMode::Xor);
    g.setColor(15);
    g.rectangle(20, 30, 60, 50);
    EXPECT_EQ(inkOf(screen), frameOf(20, 30, 60, 50));  // a corner drawn twice would be 0 again
    g.clearDevice();
    g.setLineStyle(LineStyle::Solid, 0, kThickWidth);
    g.rectangle(20, 30, 60, 50);
    // A thick frame is three nested one-pixel frames: the nominal one, one a pixel outside it and
    // one a pixel inside. Under XOR a pixel painted twice would be missing from the ink, so
    // equality also proves that the three do not overlap.
    std::set<Pixel> thick = frameOf(19, 29, 61, 51);
    for (const Pixel& p : frameOf(20, 30, 60, 50))
        thick.insert(p);
    for (const Pixel& p : frameOf(21, 31, 59, 49))
        thick.insert(p);
    EXPECT_EQ(inkOf(screen), thick);
}

TEST_F(GraphicsTest, LinesIncludeBothEndsInEitherDirection) {
    struct Case {
        int x1, y1, x2, y2;
        std::size_t pixels;
    };
    // The count is the longer of the two distances plus one: 10 across and 3 down gives 11 pixels,
    // 35 down gives 36, and a line from a point to itself gives 1.
    const Case cases[] = {{0, 0, 10, 3, 11}, {10, 3, 0, 0, 11}, {5, 5, 5, 40, 36}, {8, 8, 8, 8, 1}};
    for (const Case& c : cases) {
        g.clearDevice();
        g.setColor(14);
        g.line(c.x1, c.y1, c.x2, c.y2);
        const auto ink = inkOf(screen);
        EXPECT_EQ(ink.size(), c.pixels);
        EXPECT_TRUE(ink.count({c.x1, c.y1}) && ink.count({c.x2, c.y2}));
    }
}

TEST_F(GraphicsTest, LineStylesAndThickness) {
    struct Case {
        LineStyle style;
        std::uint16_t userPattern;
        std::vector<int> firstSixteen;  // x of the pixels set among 0..15
    };
    const Case cases[] = {
        {LineStyle::Solid, 0, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}},
        {LineStyle::Dotted, 0, {0, 1, 4, 5, 8, 9, 12, 13}},
        {LineStyle::Center, 0, {0, 1, 2, 3, 4, 5, 9, 10, 11, 12}},
        {LineStyle::Dashed, 0, {0, 1, 2, 3, 4, 8, 9, 10, 11, 12}},
        {LineStyle::User, 0x8001, {0, 15}},
    };
    for (const Case& c : cases) {
        g.clearDevice();
        g.setLineStyle(c.style, c.userPattern, kNormalWidth);
        // 32 pixels hold the 16-pixel pattern twice, so each x can be compared with x + 16. The
        // colour is the one initGraph leaves set, which must not be 0 here.
        g.line(0, 10, 31, 10);
        std::vector<int> xs;
        for (int x = 0; x < 16; ++x) {
            if (screen.pixel(x, 10) != 0)
                xs.push_back(x);
            EXPECT_EQ(screen.pixel(x + 16, 10), screen.pixel(x, 10)) << "the pattern repeats";
        }
        EXPECT_EQ(xs, c.firstSixteen) << "style " << int(c.style);
    }

    g.clearDevice();
    g.setLineStyle(LineStyle::Solid, 0, kThickWidth);
    g.line(10, 10, 30, 14);    // mostly horizontal: the neighbours are above and below
    g.line(100, 10, 104, 40);  // mostly vertical: left and right
    // The first line spans 21 columns and the second 31 rows, each three pixels thick, and they
    // lie too far apart to share any: 63 + 93 = 156.
    EXPECT_EQ(inkOf(screen).size(), 3u * 21 + 3u * 31);
    EXPECT_NE(screen.pixel(10, 9), 0);
    EXPECT_NE(screen.pixel(99, 10), 0);

    g.setLineStyle(LineStyle::Solid, 0, 2);  // only 1 and 3 exist
    EXPECT_EQ(g.graphResult(), GraphStatus::Error);
}

TEST_F(GraphicsTest, FillPatternsAreAlignedToTheScreen) {
    const FillPattern checker = {170, 85, 170, 85, 170, 85, 170, 85};
    g.setViewport(3, 0, 639, 349, true);  // an odd offset must not shift the pattern
    g.setFillPattern(checker, 11);
    g.bar(0, 0, 20, 9);
    for (int y = 0; y <= 9; ++y) {
        for (int x = 3; x <= 23; ++x) {
            // The bar starts at screen column 3. On row 0 that pixel stays 0 because 3 is odd; a
            // pattern counted from the viewport's edge would have painted it.
            EXPECT_EQ(screen.pixel(x, y), (x + y) % 2 == 0 ? 11 : 0) << x << "," << y;
        }
    }
    scribble();
    g.setFillStyle(FillStyle::Empty, 11);
    // The viewport still starts at column 3, so the bar covers screen columns 3 to 12 and column
    // 13 is the first one left alone.
    g.bar(0, 0, 9, 9);
    EXPECT_EQ(inkOf(screen).count({5, 5}), 0u);  // empty fill paints the background
    EXPECT_NE(screen.pixel(13, 5), 0);
}

TEST_F(GraphicsTest, CoordinatesAreViewportRelativeAndClippedWhenAsked) {
    const PixelBox view{100, 50, 199, 149};
    for (const bool clip : {true, false}) {
        g.clearDevice();
        ASSERT_TRUE(g.setViewport(view.left, view.top, view.right, view.bottom, clip));
        g.setColor(15);
        g.putPixel(0, 0, 15);
        EXPECT_EQ(screen.pixel(100, 50), 15);
        EXPECT_EQ(g.getPixel(0, 0), 15);
        // On the screen this runs from x 50 to 300 at y 70, past both sides of the viewport. Pixel
        // (150, 70) must therefore show in both passes and (50, 70) only without clipping.
        g.line(-50, 20, 200, 20);
        g.rectangle(-10, -10, 40, 30);
        g.setFillStyle(FillStyle::Solid, 7);
        g.bar(90, 90, 150, 150);
        g.putPixel(-1, 5, 15);
        g.setTextStyle(kSmallFont, kHorizontalDir, 4);
        g.outTextXY(90, 60, "Clip");  // runs over the right edge
        const auto ink = inkOf(screen);
        EXPECT_EQ(inside(ink, view), clip) << "clip " << clip;
        EXPECT_TRUE(ink.count({150, 70})) << "the line inside the viewport";
        EXPECT_EQ(ink.count({50, 70}) == 1, !clip) << "the line left of the viewport";
    }

    g.clearDevice();
    g.setViewport(0, 0, 639, 349, false);
    // The end points are so far out that their differences come near or exceed the range of int,
    // so sizes and slopes must not be computed in plain int. The bar alone guarantees some ink, in
    // rows 340 to 349.
    g.line(-1000000000, -5, 1000000000, 2000000000);
    g.rectangle(INT_MIN, INT_MIN, INT_MAX, INT_MAX);
    g.bar(INT_MIN, 340, INT_MAX, INT_MAX);
    g.putPixel(INT_MAX, INT_MAX, 15);
    EXPECT_FALSE(inkOf(screen).empty());  // drawn where on screen, and nothing outside it
}

TEST_F(GraphicsTest, ViewportSettingsAndClearing) {
    scribble();
    // Column 640 is one past the last, and in the next call the bottom lies above the top. Both
    // are refused, yet one read of graphResult reports the error and resets it, so the second read
    // gives Ok.
    EXPECT_FALSE(g.setViewport(10, 10, 640, 20, true));
    EXPECT_FALSE(g.setViewport(10, 20, 30, 19, true));
    EXPECT_EQ(g.graphResult(), GraphStatus::Error);
    EXPECT_EQ(g.graphResult(), GraphStatus::Ok);
    ASSERT_TRUE(g.setViewport(10, 20, 30, 40, false));
    const ViewportSettings v = g.getViewSettings();
    EXPECT_EQ(v.left, 10);
    EXPECT_EQ(v.bottom, 40);
    EXPECT_FALSE(v.clip);
    const Framebuffer before = screen;
    // Clearing stays within the viewport's inclusive corners even though clip is false, which
    // otherwise lets drawing run past them.
    g.clearViewport();
    for (int y = 0; y < Framebuffer::kHeight; ++y) {
        for (int x = 0; x < Framebuffer::kWidth; ++x) {
            const bool inView = x >= 10 && x <= 30 && y >= 20 && y <= 40;
            ASSERT_EQ(screen.pixel(x, y), inView ? 0 : before.pixel(x, y)) << x << "," << y;
        }
    }
}

TEST_F(GraphicsTest, ClosedGraphicsDrawsNothing) {
    g.closeGraph();
    g.setColor(15);
    g.line(0, 0, 100, 100);
    g.bar(0, 0, 10, 10);
    g.outTextXY(50, 50, "text");
    EXPECT_TRUE(inkOf(screen).empty());
    EXPECT_EQ(g.graphResult(), GraphStatus::NoInitGraph);
    // imageSize is static and works without open graphics. The block is large enough, so getImage
    // can only be refusing because the graphics are closed.
    std::vector<std::uint8_t> block(Graphics::imageSize(0, 0, 3, 3));
    EXPECT_FALSE(g.getImage(0, 0, 3, 3, block));
}

TEST_F(GraphicsTest, ImageSizeIsTheBlockAnImageNeeds) {
    struct Case {
        int l, t, r, b;
        std::size_t size;
    };
    // An image is a 4-byte header followed by one byte per pixel. Width and height take two bytes
    // each, so a width of 65536 does not fit and the size is 0, as it is for a span that would
    // overflow int.
    const Case cases[] = {
        {0, 0, 0, 0, 5},
        {0, 0, 9, 4, 4 + 50},
        {9, 4, 0, 0, 4 + 50},
        {150, 38, 550, 270, 4 + 401 * 233},  // the Help window with its title
        {0, 0, 639, 349, 4 + 640 * 350},
        {-5, -5, 5, 5, 4 + 121},
        {0, 0, 65535, 0, 0},
        {INT_MIN, 0, INT_MAX, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Graphics::imageSize(c.l, c.t, c.r, c.b), c.size)
            << c.l << "," << c.t << "," << c.r;
    }
}

TEST_F(GraphicsTest, GetImageThenPutImageRestoresTheRectangle) {
    scribble();
    const Framebuffer before = screen;
    const std::size_t size = Graphics::imageSize(101, 101, 138, 117);
    std::vector<std::uint8_t> block(size);
    ASSERT_TRUE(g.getImage(101, 101, 138, 117, block));
    // The header stores the width and then the height, low byte first: 138 - 101 + 1 = 38 and 117
    // - 101 + 1 = 17.
    EXPECT_EQ(block[0] + 256 * block[1], 38);
    EXPECT_EQ(block[2] + 256 * block[3], 17);
    EXPECT_FALSE(g.getImage(101, 101, 138, 117, std::span(block).first(size - 1)));

    // The press feedback: the face moved 2 down and right, then put back.
    ASSERT_TRUE(g.putImage(103, 103, block));
    EXPECT_EQ(screen.pixel(103, 103), before.pixel(101, 101));
    EXPECT_EQ(screen.pixel(140, 119), before.pixel(138, 117));
    // This restores only the rectangle that was saved. The moved copy also covered columns 139 and
    // 140 and rows 118 and 119, which stay changed, so the loop below stops at the original
    // corners.
    ASSERT_TRUE(g.putImage(101, 101, block));
    for (int y = 101; y <= 117; ++y) {
        for (int x = 101; x <= 138; ++x)
            ASSERT_EQ(screen.pixel(x, y), before.pixel(x, y));
    }

    // Viewport-relative, and pixels off the screen read as 0.
    g.setViewport(600, 300, 639, 349, true);
    std::vector<std::uint8_t> corner(Graphics::imageSize(38, 48, 41, 51));
    // The block is screen columns 638 to 641 by rows 348 to 351, stored row by row. Byte 4 + 3 is
    // column 641 of the first row and byte 4 + 15 the last pixel, both off the screen.
    ASSERT_TRUE(g.getImage(38, 48, 41, 51, corner));
    EXPECT_EQ(corner[4], before.pixel(638, 348));
    EXPECT_EQ(corner[4 + 3], 0);
    EXPECT_EQ(corner[4 + 15], 0);
}

TEST_F(GraphicsTest, PutImageOperatorsAndClipping) {
    struct Case {
        PutOp op;
        std::uint8_t expected;  // screen 0110b under image 0011b
    };
    const Case cases[] = {{PutOp::Copy, 0x3},
                          {PutOp::Xor, 0x5},
                          {PutOp::Or, 0x7},
                          {PutOp::And, 0x2},
                          {PutOp::Not, 0xC}};
    // Width 2, height 1, then two pixels of colour 3. Column 12 lies just beyond the image and
    // must keep the 6. Not stores the inverted image, 1100b, whatever the screen held.
    const std::vector<std::uint8_t> image = {2, 0, 1, 0, 0x3, 0x3};
    for (const Case& c : cases) {
        screen.fill(0x6);
        ASSERT_TRUE(g.putImage(10, 10, image, c.op));
        EXPECT_EQ(screen.pixel(10, 10), c.expected) << "op " << int(c.op);
        EXPECT_EQ(screen.pixel(11, 10), c.expected);
        EXPECT_EQ(screen.pixel(12, 10), 0x6);
    }

    g.clearDevice();
    std::vector<std::uint8_t> square(Graphics::imageSize(0, 0, 9, 9), 15);
    square[0] = 10;
    square[1] = 0;
    square[2] = 10;
    square[3] = 0;
    g.setViewport(100, 100, 104, 104, true);
    // The square would cover screen columns and rows 97 to 106; the viewport leaves 100 to 104 of
    // each.
    ASSERT_TRUE(g.putImage(-3, -3, square));
    EXPECT_EQ(inkOf(screen).size(), 25u);  // clipped to the 5 x 5 viewport
    g.setViewport(0, 0, 639, 349, true);
    // Only columns 635 to 639 and rows 345 to 349 exist, another 25 pixels. The first 25 are still
    // there because nothing was cleared in between.
    ASSERT_TRUE(g.putImage(635, 345, square));
    EXPECT_EQ(inkOf(screen).size(), 25u + 25u);  // and to the screen

    // A block that is not a whole image is refused and draws nothing.
    const std::vector<std::vector<std::uint8_t>> malformed = {
        {}, {5, 0, 5}, {2, 0, 2, 0, 1, 1, 1}, {0, 0, 1, 0}, {0xFF, 0xFF, 0xFF, 0xFF, 1}};
    g.clearDevice();
    // In order: no bytes at all, a header cut short, a 2 by 2 image with three of its four pixels,
    // a width of zero, and the largest possible size with a single pixel behind it.
    for (const auto& bad : malformed)
        EXPECT_FALSE(g.putImage(0, 0, bad)) << bad.size();
    EXPECT_TRUE(inkOf(screen).empty());
}

}  // namespace
}  // namespace qolmar
