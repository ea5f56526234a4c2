// Text output: metrics of both fonts against what is drawn, the nine justifications, vertical
// text turned counter-clockwise, and clipping of bitmap and stroked text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ScreenProbe.h"
#include "platform/Graphics.h"

namespace qolmar {
namespace {

using test::boxOf;
using test::inkOf;
using test::inside;
using test::Pixel;

struct Style {
    int font;
    int size;
};

std::string describe(const Style& s, int direction = kHorizontalDir) {
    return "font " + std::to_string(s.font) + " size " + std::to_string(s.size) +
           (direction == kVerticalDir ? " vertical" : "");
}

class TextTest : public ::testing::Test {
  protected:
    void SetUp() override { g.initGraph(); }

    // Draws one text on a cleared screen and returns its pixels as a copy, so two results can be
    // compared although the second call wipes the first picture. Colour, style and justification
    // stay set afterwards; the tests rely on this when they measure the text or draw it again
    // without setting them.
    std::set<Pixel> draw(const Style& s, int direction, int h, int v, int x, int y,
                         const std::string& text) {
        g.clearDevice();
        g.setColor(15);
        g.setTextStyle(s.font, direction, s.size);
        g.setTextJustify(h, v);
        g.outTextXY(x, y, text);
        return inkOf(screen);
    }

    Framebuffer screen;
    // Draws into screen, so screen has to be declared first: members are built in declaration
    // order and destroyed in reverse.
    Graphics g{screen};
};

TEST_F(TextTest, WidthAndHeightOfBothFonts) {
    struct Case {
        int font, size;
        const char* text;
        int width, height;
    };
    // The bitmap font is 8 pixels a character times the size in both directions, so "abc" at size
    // 3 is 72 by 24. An empty text has no width but keeps its height. The small font does not
    // scale by plain doubling: 15 characters are 70 wide at size 4 but 139 at size 8.
    const Case cases[] = {
        {kBitmapFont, 1, "abc", 24, 8},
        {kBitmapFont, 3, "abc", 72, 24},
        {kBitmapFont, 15, "", 0, 120},
        {kBitmapFont, 0, "ab", 16, 8},     // below 1: the natural size 1
        {kBitmapFont, 40, "a", 120, 120},  // above 15: 15
        {kSmallFont, 4, "Export Standart", 70, 7},
        {kSmallFont, 8, "Export Standart", 139, 13},
        {kSmallFont, 2, "Export Standart", 36, 4},
        {kSmallFont, 1, "Export Standart", 18, 3},
        {kSmallFont, 0, "Hz", 10, 7},       // the natural size 4
        {kSmallFont, 4, "\x01\xFF", 8, 7},  // codes without a glyph advance like a space
    };
    for (const Case& c : cases) {
        // Width is measured along the writing and height across it, so turning the text changes
        // neither number.
        for (const int direction : {kHorizontalDir, kVerticalDir}) {
            g.setTextStyle(c.font, direction, c.size);
            EXPECT_EQ(g.textWidth(c.text), c.width) << c.text << " " << describe({c.font, c.size});
            EXPECT_EQ(g.textHeight(), c.height) << describe({c.font, c.size});
        }
    }
}

TEST_F(TextTest, DrawnTextLiesInTheMeasuredBlock) {
    const std::string samples[] = {"HEMW", "Spectrum", "gjpqy_", "0123456789", "|[]{}"};
    for (const int font : {kBitmapFont, kSmallFont}) {
        for (int size = 1; size <= 15; ++size) {
            for (const std::string& text : samples) {
                const Style s{font, size};
                const auto ink = draw(s, kHorizontalDir, kLeftText, kTopText, 10, 20, text);
                // These measure the style that draw has just set, so they have to follow it.
                const int w = g.textWidth(text), h = g.textHeight();
                // Descenders of font 2 hang below the block; nothing else leaves it.
                const int depth = font == kSmallFont ? (8 * size + 2) / 4 + 1 : h;
                // Both corners are inclusive, hence the - 1. At size 4 the small font is 7 high,
                // but the depth is 34 / 4 + 1 = 9, which leaves two rows for descenders.
                const PixelBox block{10, 20, 10 + w - 1, 20 + depth - 1};
                EXPECT_TRUE(inside(ink, block)) << text << " " << describe(s);
                const PixelBox box = boxOf(ink);
                EXPECT_EQ(box.top, 20) << text << " " << describe(s);
                if (font == kSmallFont && text == "HEMW") {
                    EXPECT_EQ(box.bottom, 20 + h - 1)
                        << "capitals fill the height, " << describe(s);
                    // Checked for the small font only, since bitmap glyphs may leave the first
                    // column of their cell empty.
                    EXPECT_EQ(box.left, 10) << describe(s);
                }
            }
        }
    }
}

TEST_F(TextTest, TheNineJustificationsShiftTheBlock) {
    const Style styles[] = {{kBitmapFont, 1}, {kBitmapFont, 2}, {kSmallFont, 4}, {kSmallFont, 7}};
    const std::string text = "Justify";
    for (const Style& s : styles) {
        for (const int direction : {kHorizontalDir, kVerticalDir}) {
            for (int h = 0; h <= 2; ++h) {
                for (int v = 0; v <= 2; ++v) {
                    const auto ink = draw(s, direction, h, v, 320, 175, text);
                    const int along = g.textWidth(text), across = g.textHeight();
                    // Vertical text occupies a block with the two measures swapped.
                    const int blockW = direction == kVerticalDir ? across : along;
                    const int blockH = direction == kVerticalDir ? along : across;
                    // h = 0 puts the block's left edge on the point and h = 2 its right edge; v =
                    // 2 is the top and v = 0 the bottom. "Justify" in the bitmap font at size 1 is
                    // 56 by 8, so centred both ways it starts at 320 - 28 = 292 and 175 - 4 = 171.
                    // Multiplying before halving matters for odd sizes: a height of 7 moves up by
                    // the full 7 at v = 0, not by 6.
                    const int left = 320 - blockW * h / 2;
                    const int top = 175 - blockH * (2 - v) / 2;
                    EXPECT_EQ(ink, draw(s, direction, kLeftText, kTopText, left, top, text))
                        << describe(s, direction) << " justify " << h << "," << v;
                }
            }
        }
    }
    // The anchor itself: a top-left cell starts at the point; right-justified text ends left of it.
    auto ink = draw({kBitmapFont, 1}, kHorizontalDir, kLeftText, kTopText, 40, 30, "E");
    EXPECT_EQ(boxOf(ink).left, 41);  // the E of font 0 starts in its cell's column 1
    EXPECT_EQ(boxOf(ink).top, 30);
    // With right and bottom justification the anchor's own column and row stay outside the block:
    // a height of 7 at y = 50 covers rows 43 to 49.
    ink = draw({kSmallFont, 4}, kHorizontalDir, kRightText, kBottomText, 100, 50, "E");
    EXPECT_EQ(boxOf(ink).right, 98);  // block 95..99, the last column is the gap
    EXPECT_EQ(boxOf(ink).bottom, 49);
}

TEST_F(TextTest, VerticalTextIsTheHorizontalTextTurnedCounterClockwise) {
    const Style styles[] = {
        {kBitmapFont, 1}, {kBitmapFont, 3}, {kSmallFont, 4}, {kSmallFont, 6}, {kSmallFont, 13}};
    const std::string text = "Turn gq\x18";
    for (const Style& s : styles) {
        const auto flat = draw(s, kHorizontalDir, kLeftText, kTopText, 20, 30, text);
        const int w = g.textWidth(text);
        // The distance from the top of the flat text becomes the distance from the left, and the
        // distance along it is counted up from the bottom. Eight characters of the bitmap font at
        // size 1 are 64 wide, so the flat corner (20, 30) goes to (300, 73) and column 83 goes to
        // row 10.
        std::set<Pixel> turned;
        for (const auto& [x, y] : flat)
            turned.insert({300 + (y - 30), 10 + w - 1 - (x - 20)});
        EXPECT_EQ(draw(s, kVerticalDir, kLeftText, kTopText, 300, 10, text), turned) << describe(s);
    }

    // So the up arrow points left: its one-pixel tip is the leftmost column, the shaft runs right.
    const auto arrow = draw({kBitmapFont, 1}, kVerticalDir, kLeftText, kTopText, 100, 100, "\x18");
    EXPECT_EQ(boxOf(arrow).left, 100);
    EXPECT_EQ(
        std::count_if(arrow.begin(), arrow.end(), [](const Pixel& p) { return p.first == 100; }),
        1);
    // By the same turn, column 3 of the 8-pixel cell lands in row 100 + 7 - 3 = 104, and the
    // glyph's rows 0 to 6 become columns 100 to 106.
    for (int x = 100; x <= 106; ++x)
        EXPECT_TRUE(arrow.count({x, 104})) << x;
    // And the triangle right points up.
    const auto triangle =
        draw({kBitmapFont, 1}, kVerticalDir, kLeftText, kTopText, 100, 100, "\x10");
    // The top is taken from the ink, so the check does not depend on which column of the cell
    // holds the tip.
    const int top = boxOf(triangle).top;
    EXPECT_EQ(std::count_if(triangle.begin(), triangle.end(),
                            [&](const Pixel& p) { return p.second == top; }),
              1);
}

TEST_F(TextTest, ClippedBitmapTextDrawsOnlyWholeCharacters) {
    const PixelBox view{100, 100, 139, 119};
    const auto unclipped =
        draw({kBitmapFont, 1}, kHorizontalDir, kLeftText, kTopText, 104, 104, "ABCD");
    for (const bool clip : {true, false}) {
        g.clearDevice();
        // Text positions count from the viewport's corner, so (4, 4) below is the screen point
        // (104, 104) where the reference text was drawn.
        g.setViewport(view.left, view.top, view.right, view.bottom, clip);
        g.setTextJustify(kLeftText, kTopText);
        g.outTextXY(4, 4, "ABCDE");  // the E's cell 136..143 crosses the right edge
        g.outTextXY(4, 15, "AB");    // cells in rows 115..122 cross the bottom
        g.setTextStyle(kBitmapFont, kVerticalDir, 1);
        g.outTextXY(-2, 0, "AB");  // turned cells in columns 98..105 cross the left edge
        // Reads the framebuffer itself, so pixels outside the viewport are seen too.
        const auto ink = inkOf(screen);
        g.setViewport(0, 0, 639, 349, true);
        if (clip) {
            EXPECT_EQ(ink, unclipped) << "only the wholly visible A, B, C and D";
        } else {
            EXPECT_FALSE(inside(ink, view));
            EXPECT_GT(ink.size(), unclipped.size());
        }
    }
}

TEST_F(TextTest, ClippedStrokedTextIsCutPixelByPixel) {
    const PixelBox view{100, 100, 139, 119};
    const auto whole = draw({kSmallFont, 8}, kHorizontalDir, kLeftText, kTopText, 110, 102, "Wide");
    std::set<Pixel> expected;
    for (const Pixel& p : whole) {
        if (view.contains(p.first, p.second))
            expected.insert(p);
    }
    // Some of the text has to be cut and some has to remain, or the comparison below would prove
    // nothing about clipping.
    ASSERT_LT(expected.size(), whole.size());
    ASSERT_FALSE(expected.empty());
    g.clearDevice();
    g.setViewport(view.left, view.top, view.right, view.bottom, true);
    // The same screen point as (110, 102) above, in the font and size that draw left set.
    g.outTextXY(10, 2, "Wide");
    EXPECT_EQ(inkOf(screen), expected);
}

TEST_F(TextTest, TextPaintsOnlyItsDots) {
    for (const int font : {kBitmapFont, kSmallFont}) {
        const auto dots = draw({font, 2}, kHorizontalDir, kLeftText, kTopText, 30, 40, "Dots");
        screen.fill(3);
        // Drawn again over colour 3 without clearing: the gaps in and between the letters have to
        // keep that colour, so a character brings no background of its own.
        g.outTextXY(30, 40, "Dots");
        for (int y = 30; y < 80; ++y) {
            for (int x = 20; x < 120; ++x) {
                EXPECT_EQ(screen.pixel(x, y), dots.count({x, y}) ? 15 : 3) << x << "," << y;
            }
        }
    }
}

TEST_F(TextTest, InvalidStylesAreReported) {
    g.setTextStyle(kSmallFont, kHorizontalDir, 4);
    g.setTextJustify(kCenterText, kTopText);
    // The font falls back to the bitmap font, not to the small font set before, and the direction
    // to horizontal, while the valid size 2 is still taken.
    g.setTextStyle(3, 7, 2);  // a font the program does not have, an unknown direction
    EXPECT_EQ(g.graphResult(), GraphStatus::FontNotFound);
    TextSettings t = g.getTextSettings();
    EXPECT_EQ(t.font, kBitmapFont);
    EXPECT_EQ(t.direction, kHorizontalDir);
    EXPECT_EQ(t.size, 2);
    // One bad value rejects the whole call: the vertical 0 would be valid alone, yet both earlier
    // settings stay.
    g.setTextJustify(3, 0);
    EXPECT_EQ(g.graphResult(), GraphStatus::Error);
    t = g.getTextSettings();
    EXPECT_EQ(t.horizontal, kCenterText);
    EXPECT_EQ(t.vertical, kTopText);
}

}  // namespace
}  // namespace qolmar
