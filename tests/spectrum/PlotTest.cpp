/*
 * Checks the way from stored samples to pixels: the fixture loads samples in blocks, finishes the
 * load and builds the plot buffer, and the tests then draw, erase and read the frame buffer back.
 * Building comes after finishLoad, and a test that changes the vertical scale does so after
 * loading, since the display shift is worked out at drawing time. Rows grow downwards, so a height
 * h lies at row 240 - h. The two drawing primitives are also tried directly on small arrays.
 */
#include "spectrum/Plot.h"

#include <gtest/gtest.h>

#include <vector>

namespace qolmar {
namespace {

// A spectrum in the main screen's plot geometry (plot 138..637 x 15..306, zero line at 240).
class PlotTest : public ::testing::Test {
  protected:
    // Declared before the spectrum, which is constructed with it: members are built in order of
    // declaration and destroyed in reverse, so the budget outlives its user.
    HeapBudget heap;
    Spectrum s{heap};
    Framebuffer screen;

    void SetUp() override { s.init(138, 240, 499, 15, 306, 180.0f, 1, 2, 3); }

    // Replaces the whole contents, so a test may call it repeatedly on one spectrum. Samples are
    // cut into pieces of at most kBlockSamples; 8194 samples make a full block and one of two. The
    // width is given as 0 and left to finishLoad.
    void load(const std::vector<std::int16_t>& samples) {
        s.clearData();
        s.blockCount = 0;
        ReadStatus status = ReadStatus::Success;
        for (std::size_t at = 0; at < samples.size(); at += kBlockSamples) {
            const std::size_t n = std::min(kBlockSamples, samples.size() - at);
            std::copy_n(samples.begin() + static_cast<std::ptrdiff_t>(at), n,
                        s.addBlock(n, status));
        }
        s.header = SpectrumHeader{1, 1, static_cast<std::int32_t>(samples.size()), 400.0, 0, 0, 1};
        s.finishLoad(ReadStatus::Success);
        buildPlotBuffer(s);
    }

    // Rows of the plot area where column x has curve pixels, as (top, bottom).
    std::pair<int, int> inkRows(std::uint8_t color) const {
        // These starting values come back as (1000, -1) when no pixel has the colour. The scan
        // covers the whole screen, not a single column, so ink outside the plot area would show
        // too.
        int top = 1000, bottom = -1;
        for (int y = 0; y < Framebuffer::kHeight; ++y) {
            for (int x = 0; x < Framebuffer::kWidth; ++x) {
                if (screen.pixel(x, y) == color) {
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
            }
        }
        return {top, bottom};
    }
};

TEST_F(PlotTest, EntriesPerWindow) {
    struct Case {
        std::size_t samples;
        std::int16_t plotCount;
    };
    // 8192 samples: group 8, 1024 entries written, 1022 counted. 100 samples: every one kept.
    // One full block and two samples in a second: the second block still adds its pair.
    for (const Case c : {Case{8192, 1022}, Case{100, 98}, Case{8194, 1023}, Case{2, 0}}) {
        load(std::vector<std::int16_t>(c.samples, 1));
        EXPECT_EQ(s.plotCount, c.plotCount) << c.samples;
        drawCurve(s, screen, 3);  // never fails, whatever the count
    }
}

// The expected shifts fit truncate(log2(peak / 180) + 1): 32767 gives 7.51 + 1, hence 8, and 32767
// >> 8 is 127 rows. For 20 it is -3.17 + 1, hence -2, a shift to the left that gives 80 rows.
TEST_F(PlotTest, TheShiftScalesTheLargestSampleToTheVerticalScale) {
    struct Case {
        std::int16_t peak;
        int height;  // rows above the zero line reached by the peak
        std::int16_t shift;
    };
    // 32767 with scale 180: shift 8, 127 rows. 50: shift 0 (truncate(-0.85)). 20: shift -2.
    for (const Case c : {Case{32767, 127, 8}, Case{50, 50, 0}, Case{20, 80, -2}}) {
        // Without clearing, the 127 rows of the first case would still be the topmost ink in the
        // later ones.
        screen.fill(0);
        std::vector<std::int16_t> v(100, 0);
        v[50] = c.peak;
        load(v);
        showCurve(s, screen, nullptr);
        EXPECT_EQ(s.displayShift, c.shift) << c.peak;
        EXPECT_EQ(inkRows(3).first, 240 - c.height) << c.peak;
        EXPECT_EQ(inkRows(3).second, 240) << c.peak;
    }
}

// A largest magnitude of zero has no logarithm, so the shift has to be settled separately as 0.
TEST_F(PlotTest, AFlatSpectrumLiesOnTheZeroLine) {
    load(std::vector<std::int16_t>(1000, 0));
    showCurve(s, screen, nullptr);
    EXPECT_EQ(s.displayShift, 0);
    EXPECT_EQ(inkRows(3), std::make_pair(240, 240));
    EXPECT_EQ(screen.pixel(138, 240), 3);
    EXPECT_EQ(screen.pixel(138 + 498, 240), 3);  // the last entry ends at x0 + width - 1
    EXPECT_EQ(screen.pixel(138 + 499, 240), 0);
}

// The limits are 225 rows above the zero line and 66 below: 240 - 225 = 15 and 240 + 66 = 306, the
// first and last rows of the plot.
TEST_F(PlotTest, EntriesBeyondTheClipRangeStayInThePlotArea) {
    std::vector<std::int16_t> v(200, 0);
    v[10] = 32767;
    v[20] = -32768;
    load(v);
    s.verticalScale = 32767.0f * 4;  // shift -1: saturates both ways
    showCurve(s, screen, nullptr);
    EXPECT_EQ(inkRows(3), std::make_pair(15, 306));
}

// A scale of 0 makes the ratio to the peak infinite, and converting that to an integer is
// undefined, so the bound has to come before the conversion.
TEST_F(PlotTest, DisplayShiftStaysBoundedForExtremeScales) {
    std::vector<std::int16_t> v(100, 0);
    v[3] = 1;
    load(v);
    for (float scale : {1e-30f, 0.0f, 1e30f}) {
        s.verticalScale = scale;
        drawCurve(s, screen, 3);
        EXPECT_GE(s.displayShift, -kMaxDisplayShift) << scale;
        EXPECT_LE(s.displayShift, kMaxDisplayShift) << scale;
    }
}

TEST_F(PlotTest, EraseAfterShowRestoresThePlotArea) {
    std::vector<std::int16_t> v(5000);
    // The subtraction wraps in std::size_t, and the cast to 16 bits brings the negative value
    // back: i = 0 gives -10000.
    for (std::size_t i = 0; i < v.size(); ++i)
        v[i] = static_cast<std::int16_t>((i * 37) % 20000 - 10000);
    load(v);
    for (bool connect : {true, false}) {
        screen.fill(0);
        s.connectPoints = connect;
        showCurve(s, screen, nullptr);
        EXPECT_TRUE(s.drawn);
        // Shows that something was drawn; otherwise the comparison after erasing would pass on an
        // empty screen.
        EXPECT_NE(screen, Framebuffer());
        eraseCurve(s, screen, nullptr);
        EXPECT_FALSE(s.drawn);
        EXPECT_EQ(screen, Framebuffer()) << connect;
    }
}

// The last entry lands on x0 + width - 1, here 100 + 11 - 1 = 110, so column 111 stays empty.
TEST_F(PlotTest, PolylineColumnsAndDotSpacing) {
    const std::int16_t e[] = {0, 10, 0};
    drawPolyline(screen, e, 100, 200, 3, 11, PixelOp::Replace, 5);
    EXPECT_EQ(screen.pixel(100, 200), 5);
    EXPECT_EQ(screen.pixel(105, 190), 5);  // entry 1 at column floor(1 x 10 / 2)
    EXPECT_EQ(screen.pixel(110, 200), 5);
    EXPECT_EQ(screen.pixel(111, 200), 0);

    Framebuffer dots;
    const std::int16_t d[] = {1, 2, 3, 4};
    drawDots(dots, d, 10, 50, 4, 10, PixelOp::Replace, 7);  // step 3, remainder 1 carried at 4
    for (auto [x, y] : {std::pair{10, 49}, {13, 48}, {16, 47}, {19, 46}}) {
        EXPECT_EQ(dots.pixel(x, y), 7) << x;
    }
    // The dots hold 7, and 7 xor 7 is 0, so the same call in Xor mode removes them.
    drawDots(dots, d, 10, 50, 4, 10, PixelOp::Xor, 7);
    EXPECT_EQ(dots, Framebuffer());
}

TEST_F(PlotTest, NothingIsDrawnWithoutASpectrum) {
    load(std::vector<std::int16_t>(100, 5));
    // The plot buffer was already built by load, so it is the cleared state of the spectrum that
    // has to stop the drawing.
    s.clearData();
    showCurve(s, screen, nullptr);
    EXPECT_EQ(screen, Framebuffer());
    EXPECT_FALSE(s.drawn);
}

}  // namespace
}  // namespace qolmar
