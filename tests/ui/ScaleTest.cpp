// The scale: tick columns, mirrored scales, labels clipped to the scale, and inputs that must
// draw the base line only or must end although the step barely moves the value.
#include "ui/Scale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "ToolkitFixture.h"

namespace qolmar {
namespace {

using test::ToolkitTest;

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

class ScaleTest : public ToolkitTest {
  protected:
    // The plot's axis: row 292 across columns 138 .. 637, ticks of 3 pixels, labels 2.2.
    static ScaleParams axis(float from, float to, float first, float step, bool reversed = false) {
        return ScaleParams{
            138, 292, 499, 1, 2, 2, from, to, first, step, reversed, 2, PixelOp::Replace};
    }

    // Columns with a tick: set one row above and one below the base line.
    std::vector<int> tickColumns(int y = 292) {
        std::vector<int> out;
        for (int x = 0; x < Framebuffer::kWidth; ++x) {
            if (screen().pixel(x, y - 1) != 0 && screen().pixel(x, y + 1) != 0)
                out.push_back(x);
        }
        return out;
    }

    // Pixels drawn anywhere but on the base line row.
    int inkOffTheLine(int y = 292) {
        int n = 0;
        for (int row = 0; row < Framebuffer::kHeight; ++row) {
            if (row != y)
                n += countColour(0, row, Framebuffer::kWidth, 1, 2);
        }
        return n;
    }
};

TEST_F(ScaleTest, TicksStandAtTheirValuesAndMirrorForAReversedScale) {
    struct Case {
        float from, to, first, step;
        bool reversed;
        std::vector<int> columns;
    };
    const Case cases[] = {
        // 0 .. 499 by 100: one pixel a unit, ticks at 0, 100, .. 400 from the left end.
        {0, 499, 0, 100, false, {138, 238, 338, 438, 538}},
        // The same reversed: values grow to the left.
        {0, 499, 0, 100, true, {237, 337, 437, 537, 637}},
        // Ticks at 124.75, 249.5 and 374.25 pixels round to the nearest column (a half to the
        // even one); the last stands on the right end itself.
        {0, 4, 0, 1, false, {138, 263, 388, 512, 637}},
    };
    for (const Case& c : cases) {
        graphics().clearDevice();
        DrawScale(toolkit, screen(), axis(c.from, c.to, c.first, c.step, c.reversed));
        EXPECT_EQ(tickColumns(), c.columns) << c.from << ".." << c.to << " reversed " << c.reversed;
        EXPECT_EQ(countColour(138, 292, 499, 1, 2), 499);  // the base line
    }
}

TEST_F(ScaleTest, BadInputDrawsTheBaseLineOnly) {
    struct Case {
        const char* what;
        ScaleParams params;
    };
    const Case cases[] = {
        {"first tick beyond the end", axis(0, 10, 11, 1)},
        {"empty range", axis(5, 5, 5, 1)},
        {"range the wrong way round", axis(10, 0, 0, 1)},
        {"infinite end", axis(0, kInf, 0, 1)},
        {"edge not a number", axis(kNaN, 10, 0, 1)},
        {"zero step", axis(0, 10, 0, 0)},
        {"negative step", axis(0, 10, 10, -1)},
        {"step not a number", axis(0, 10, 0, kNaN)},
    };
    for (const Case& c : cases) {
        graphics().clearDevice();
        DrawScale(toolkit, screen(), c.params);
        EXPECT_EQ(countColour(138, 292, 499, 1, 2), 499) << c.what;
        EXPECT_EQ(inkOffTheLine(), 0) << c.what;
    }
}

TEST_F(ScaleTest, TicksCloserThanAPixelAreDrawnOncePerColumnAndTheScaleEnds) {
    struct Case {
        const char* what;
        ScaleParams params;
    };
    const Case cases[] = {
        // A step far below the single-precision spacing of the values: adding it to the value
        // would change nothing, and the ticks would never reach the end.
        {"step below the precision", axis(1.0e9f, 1.0e9f + 4096, 1.0e9f, 1.0e-3f)},
        // A first tick far before the start, in tiny steps.
        {"first tick far before the start", axis(0, 499, -1.0e7f, 0.25f)},
    };
    for (const Case& c : cases) {
        graphics().clearDevice();
        DrawScale(toolkit, screen(), c.params);
        const std::vector<int> ticks = tickColumns();
        EXPECT_FALSE(ticks.empty()) << c.what;
        EXPECT_GE(ticks.front(), 138) << c.what;
        EXPECT_LE(ticks.back(), 637) << c.what;
    }
}

TEST_F(ScaleTest, LabelsAreCentredUnderTheirTicksAndKeptWithinTheScale) {
    DrawScale(toolkit, screen(), axis(0, 499, 0, 100));
    // Labels hang from row 294 (base line 292, tick half 1, one row gap).
    EXPECT_EQ(countColour(0, 290, 640, 4, 2) - 499 - 2 * 5, 0);  // nothing but line and ticks
    EXPECT_GT(countColour(138, 294, 499, 12, 2), 0);
    // The label of the tick at 338 ("200.00") lies around it.
    EXPECT_GT(countColour(318, 294, 20, 12, 2), 0);
    EXPECT_GT(countColour(339, 294, 20, 12, 2), 0);
    // The first label, centred on the left end, would stand out past it: it is moved in whole,
    // nothing left of column 138 and ink right at it.
    EXPECT_EQ(countColour(0, 294, 138, 12, 2), 0);
    EXPECT_GT(countColour(138, 294, 3, 12, 2), 0);
    // So is the last, on the right end (column 637).
    graphics().clearDevice();
    DrawScale(toolkit, screen(), axis(0, 500, 0, 100));
    EXPECT_EQ(countColour(638, 294, 2, 12, 2), 0);
    EXPECT_GT(countColour(634, 294, 4, 12, 2), 0);
    // The viewport is the whole screen again afterwards.
    const ViewportSettings v = graphics().getViewSettings();
    EXPECT_EQ(v.left, 0);
    EXPECT_EQ(v.right, Graphics::getMaxX());
}

TEST_F(ScaleTest, AScaleBeyondTheScreenIsCutToIt) {
    // An axis row restored from a settings file can lie below the screen.
    DrawScale(toolkit, screen(),
              ScaleParams{600, 349, 200, 1, 2, 2, 0, 10, 0, 1, false, 2, PixelOp::Replace});
    EXPECT_EQ(countColour(600, 349, 40, 1, 2), 40);
    EXPECT_EQ(countColour(0, 0, 600, 349, 2), 0);
}

TEST_F(ScaleTest, TheCursorLineIsHiddenWhileTheScaleIsDrawn) {
    // A region whose pointer is an XOR column: drawing over a shown pointer would leave its
    // pixels behind when it is erased.
    View plot(toolkit, {138, 15, 500, 292}, nullptr);
    const PointerProc line = [this](int x, int) {
        screen().putColumn(x, 15, 291, 5, PixelOp::Xor);
    };
    toolkit.input().AddRegion(plot, 0, line, line, NoPointerProc);
    toolkit.input().SetLiveRegions(ChildRange(0, 0));
    toolkit.input().SetPosition(338, 100);
    toolkit.input().Show();
    DrawScale(toolkit, screen(), axis(0, 499, 0, 100));
    toolkit.input().Hide();
    EXPECT_EQ(countColour(338, 15, 1, 291, 5), 0);
    EXPECT_EQ(screen().pixel(338, 292), 2);  // the tick, not a trace of the line
}

}  // namespace
}  // namespace qolmar
