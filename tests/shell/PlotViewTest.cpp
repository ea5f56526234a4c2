// The view operations on a spectrum in memory: the status values of its window, the trace and
// the axis drawn in their colours, erased again without a trace, and the plot cleared.
#include "shell/PlotView.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "SessionFixture.h"
#include "spectrum/Plot.h"

namespace qolmar {
namespace {

using test::sameScreen;
using test::SessionTest;

class PlotViewSession : public SessionTest {
  protected:
    // 4096 samples of a peak on a flat line, 400 MHz, 4000 Hz wide: 10 .. 0 ppm.
    void load() {
        Spectrum& s = app->spectrum();
        ReadStatus status = ReadStatus::Success;
        std::int16_t* samples = s.addBlock(4096, status);
        ASSERT_NE(samples, nullptr);
        for (int i = 0; i < 4096; ++i)
            samples[i] =
                static_cast<std::int16_t>(20000.0 * std::exp(-std::pow((i - 1024) / 30.0, 2)));
        s.header = SpectrumHeader{1, 1, 4096, 400.0, 4000.0, 0.0, 4000.0 / 4095};
        s.finishLoad(ReadStatus::Success);
        s.maxAbs = s.maxAbsOf(true);
    }

    int count(int colour) {
        int n = 0;
        for (int y = kPlotTop; y <= kPlotBottom; ++y) {
            for (int x = kPlotLeft; x <= kPlotRight; ++x)
                n += screen().pixel(x, y) == colour ? 1 : 0;
        }
        return n;
    }
};

TEST_F(PlotViewSession, RedrawShowsTraceAndAxisAndEraseTakesThemAway) {
    start();
    load();
    PlotView& view = app->view();
    view.UpdateStatusValues();
    EXPECT_FLOAT_EQ(app->statusLine().values.leftPpm(), 10.0f);
    EXPECT_NEAR(app->statusLine().values.rightPpm(), 0.0f, 1e-6);
    EXPECT_FLOAT_EQ(view.leftEdgeHz, 4000.0f);
    const Framebuffer empty = screen();

    view.RedrawView(true);
    EXPECT_GT(count(app->spectrum().spectrumColor), 499);  // the trace across the plot
    int axis = 0;
    for (int x = kPlotLeft; x < kPlotLeft + kPlotWidth; ++x)
        axis += screen().pixel(x, app->settings().axisRow) == app->settings().scaleColor ? 1 : 0;
    EXPECT_EQ(axis, kPlotWidth - 1);  // the cursor line crosses it at column 150
    // The peak (sample 1024 of 4096, 7.5 ppm) stands a quarter of the way in from the left.
    int peakColumn = -1, peakRow = 1000;
    for (int x = kPlotLeft; x <= kPlotRight; ++x) {
        for (int y = kPlotTop; y < peakRow; ++y) {
            if (screen().pixel(x, y) == app->spectrum().spectrumColor) {
                peakRow = y;
                peakColumn = x;
            }
        }
    }
    EXPECT_NEAR(peakColumn, kPlotLeft + kPlotWidth / 4, 2);
    EXPECT_LT(peakRow, kInitialBaselineY - 50);

    view.EraseView();
    EXPECT_TRUE(sameScreen(screen(), empty));
    EXPECT_FALSE(app->spectrum().drawn);

    view.RedrawView(false);
    view.ClearPlot();
    EXPECT_TRUE(sameScreen(screen(), empty));  // the cursor line drawn again over the black
    test::quitKeys(script());
    EXPECT_EQ(runToEnd(), 0);
}

}  // namespace
}  // namespace qolmar
