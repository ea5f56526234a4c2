// The figure as a reader sees it: where the curves lie in the picture, in which colours, on which
// scale, for overlaid and stacked traces and a zoomed window; and the figures that cannot be
// drawn.
#include "figure/Figure.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <fstream>

#include "support/Raster.h"
#include "support/TempDir.h"

namespace qolmar {
namespace {

// 2001 points from 10 down to 0 ppm with one Lorentzian line of the given height, in 16-bit
// samples as a loaded spectrum has them.
FigureTrace lineAt(double ppm, double height, const char* name) {
    FigureTrace t;
    t.name = name;
    t.nucleus = "1H";
    t.observeMHz = 400.0;
    t.firstPosition = 10.0;
    t.step = -0.005;
    t.unit = height / 32767.0;
    for (int i = 0; i <= 2000; ++i) {
        const double d = (t.position(static_cast<std::size_t>(i)) - ppm) / 0.02;
        t.samples.push_back(static_cast<std::int16_t>(std::lround(32767.0 / (1.0 + d * d))));
    }
    return t;
}

bool isBlack(const test::Rgb8& p) {
    return p.r < 160 && std::abs(p.r - p.b) < 30 && std::abs(p.r - p.g) < 30;
}
bool isBlue(const test::Rgb8& p) {
    return p.b - p.r > 60 && p.b - p.g > 25;
}

class FigureDrawn : public ::testing::Test {
  protected:
    // Draws the traces as an 800 x 500 PNG and decodes it.
    FigureResult draw(const std::vector<FigureTrace>& traces, Arrangement arrangement,
                      std::optional<AxisWindow> window = std::nullopt) {
        FigureRequest request;
        request.format = FigureFormat::Png;
        request.size = {800, 500};
        request.title = "two lines";
        request.arrangement = arrangement;
        request.window = window;
        FigureResult result = drawFigure(traces, request);
        EXPECT_EQ(result.status, FigureStatus::Success);
        std::ofstream(dir.file("f.png"), std::ios::binary)
            .write(reinterpret_cast<const char*>(result.bytes.data()),
                   static_cast<std::streamsize>(result.bytes.size()));
        picture = test::readRaster(dir.file("f.png"));
        EXPECT_EQ(picture.width, 800);
        return result;
    }
    int columnOf(const PlotFrame& f, double value) const {
        return static_cast<int>(std::lround(
            f.left + (value - f.leftValue) / (f.rightValue - f.leftValue) * (f.right - f.left)));
    }
    // The highest row within the plot, around column x, of a pixel the test accepts; -1 if none.
    template <typename Accept>
    int topmost(const PlotFrame& f, int x, Accept accept) const {
        for (int y = static_cast<int>(f.top); y <= static_cast<int>(f.bottom); ++y)
            for (int dx = -2; dx <= 2; ++dx)
                if (accept(picture.at(x + dx, y)))
                    return y;
        return -1;
    }
    test::TempDir dir;
    test::Raster picture;
};

TEST_F(FigureDrawn, OverlaidTracesEachFillTheirRangeInDistinctColoursOnAReversedAxis) {
    const FigureResult r =
        draw({lineAt(7.0, 100.0, "strong"), lineAt(3.0, 50.0, "weak")}, Arrangement::Overlay);
    const PlotFrame& f = r.frame;
    EXPECT_DOUBLE_EQ(f.leftValue, 10.0);  // high ppm on the left
    EXPECT_DOUBLE_EQ(f.rightValue, 0.0);
    const int strongTop = topmost(f, columnOf(f, 7.0), isBlack);
    const int weakTop = topmost(f, columnOf(f, 3.0), isBlue);
    ASSERT_GT(strongTop, 0);
    ASSERT_GT(weakTop, 0);
    EXPECT_LT(strongTop, f.top + 0.1 * (f.bottom - f.top));
    // Each trace is scaled to its own range: the weak line, half as strong in its file, is as
    // tall as the strong one, on the same baseline.
    EXPECT_NEAR(weakTop, strongTop, 3.0);
}

TEST_F(FigureDrawn, StackedTracesRiseOneAboveTheOther) {
    const FigureResult r =
        draw({lineAt(7.0, 100.0, "first"), lineAt(3.0, 50.0, "second")}, Arrangement::Stack);
    const PlotFrame& f = r.frame;
    const int firstBase = topmost(f, columnOf(f, 9.0), isBlack);
    const int secondBase = topmost(f, columnOf(f, 9.0), isBlue);
    ASSERT_GT(firstBase, 0);
    ASSERT_GT(secondBase, 0);
    // The second trace sits one tallest height (the first's) above the first.
    EXPECT_GT(firstBase - secondBase, 0.4 * (f.bottom - f.top));
    // Nothing of the first trace reaches into the second's band away from its line.
    EXPECT_GT(topmost(f, columnOf(f, 3.0), isBlack), secondBase);
}

TEST_F(FigureDrawn, AWindowShowsItsPartOnlyScaledToWhatIsInIt) {
    const FigureResult r = draw({lineAt(7.0, 100.0, "strong"), lineAt(3.0, 50.0, "weak")},
                                Arrangement::Overlay, AxisWindow{8.0, 6.0});
    const PlotFrame& f = r.frame;
    EXPECT_DOUBLE_EQ(f.leftValue, 8.0);
    EXPECT_DOUBLE_EQ(f.rightValue, 6.0);
    // The 7 ppm line in the middle, as tall as the plot allows; the 3 ppm line is not shown,
    // so the weak trace is flat along the whole window.
    const int middle = columnOf(f, 7.0);
    EXPECT_NEAR(middle, (f.left + f.right) / 2, 1.0);
    EXPECT_LT(topmost(f, middle, isBlack), f.top + 0.1 * (f.bottom - f.top));
    const int weakLeft = topmost(f, columnOf(f, 7.9), isBlue);
    for (double ppm = 7.8; ppm > 6.1; ppm -= 0.1)
        EXPECT_NEAR(topmost(f, columnOf(f, ppm), isBlue), weakLeft, 2.0) << ppm;
}

TEST(Figure, FiguresThatCannotBeDrawnSaySo) {
    FigureTrace decay = lineAt(5.0, 1.0, "fid");
    decay.quantity = AxisQuantity::Seconds;
    FigureTrace elsewhere = lineAt(25.0, 1.0, "far");
    elsewhere.firstPosition = 30.0;  // 30 .. 20 ppm
    struct Case {
        std::vector<FigureTrace> traces;
        std::optional<AxisWindow> window;
        FigureSize size;
        FigureStatus status;
    };
    const Case cases[] = {
        {{}, std::nullopt, {}, FigureStatus::NoTraces},
        {{lineAt(5.0, 1.0, "a"), decay}, std::nullopt, {}, FigureStatus::MixedAxes},
        {{lineAt(5.0, 1.0, "a"), elsewhere}, std::nullopt, {}, FigureStatus::NoCommonRange},
        {{lineAt(5.0, 1.0, "a")}, AxisWindow{50.0, 40.0}, {}, FigureStatus::NoCommonRange},
        {{lineAt(5.0, 1.0, "a")}, std::nullopt, {5.0, 60.0}, FigureStatus::BadSize},
        {{lineAt(5.0, 1.0, "a")}, std::nullopt, {85.0, 6000.0}, FigureStatus::BadSize},
    };
    for (const Case& c : cases) {
        FigureRequest request;
        request.window = c.window;
        request.size = c.size;
        const FigureResult r = drawFigure(c.traces, request);
        EXPECT_EQ(r.status, c.status) << static_cast<int>(c.status);
        EXPECT_TRUE(r.bytes.empty());
    }
}

}  // namespace
}  // namespace qolmar
