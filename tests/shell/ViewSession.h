// Sessions on a loaded spectrum: a small CALM file written beside the program's start
// directory, chosen with a click in the Files List, and helpers to drive and look at the plot.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <vector>

#include "SessionFixture.h"
#include "shell/PlotView.h"
#include "support/FamilyFixtures.h"

namespace qolmar::test {

// The keyless glyph buttons of the bar.
inline constexpr Point kZoomInButton{376, 338};
inline constexpr Point kZoomOutButton{404, 338};
// The second row of the Files List, under "..": the spectrum file.
inline constexpr Point kSpectrumRow{50, 62};

struct Window {
    std::int32_t first = 0;
    std::int32_t last = 0;
    friend bool operator==(const Window&, const Window&) = default;
};

inline std::ostream& operator<<(std::ostream& out, const Window& w) {
    return out << w.first << ".." << w.last;
}

class ViewSession : public SessionTest {
  protected:
    // A CALM file of size samples at 400 MHz, hzPerPoint apart from offsetHz at the right end up
    // (by default 1024 samples, 4 Hz apart: 0 .. 4092 Hz, 10.23 ppm at the left end), with a
    // peak at sample 256 on a zero line. The program started beside it, the file chosen with a
    // click on its row of the Files List and the pointer back over the plot.
    void startWith(std::int32_t size = 1024, double hzPerPoint = 4.0, double offsetHz = 0.0) {
        writeSpectrum(size, hzPerPoint, offsetHz);
        start();
        clickAt(kSpectrumRow);
        ASSERT_TRUE(spectrum().loaded);
        pointerBack();
    }
    void writeSpectrum(std::int32_t size = 1024, double hzPerPoint = 4.0, double offsetHz = 0.0) {
        std::vector<std::int16_t> samples(static_cast<std::size_t>(size));
        for (std::size_t i = 0; i < samples.size(); ++i) {
            const double d = (static_cast<double>(i) - 256.0) / 6.0;
            samples[i] = static_cast<std::int16_t>(20000.0 / (1.0 + d * d));
        }
        test::CalmHeader h;
        h.size = size;
        h.specFreq = 400.0;
        h.hzPerPoint = hzPerPoint;
        h.widthHz = hzPerPoint * (size - 1);
        h.offsetHz = offsetHz;
        dir.write("spectrum.cal", test::calmFile(h, samples));
    }

    Spectrum& spectrum() { return app->spectrum(); }
    PlotView& view() { return app->view(); }
    StatusValues& status() { return app->statusLine().values; }
    Window window() { return {spectrum().firstShown, spectrum().lastShown}; }

    void key(char k) {
        script().pushChar(static_cast<std::uint8_t>(k));
        passUntilDry();
    }
    void clickAt(Point p) {
        click(script(), p);
        passUntilDry();
    }
    void moveTo(int x, int y) {
        script().pushMouse(x, y);
        passUntilDry();
    }
    // The pointer back where start-up put it, by a step inside the plot, as a user moves it.
    void pointerBack() {
        moveTo(kStartPointerX + 1, kStartPointerY);
        moveTo(kStartPointerX, kStartPointerY);
    }

    // Pixels of colour in column x over the plot's height.
    int inColumn(int x, int colour) {
        int n = 0;
        for (int y = kPlotTop; y < kPlotTop + kCursorLineHeight; ++y)
            n += screen().pixel(x, y) == colour ? 1 : 0;
        return n;
    }
    // Pixels of colour in the plot.
    int inPlot(int colour) {
        int n = 0;
        for (int x = kPlotLeft; x <= kPlotRight; ++x)
            n += inColumn(x, colour);
        return n;
    }
    // The topmost row of the trace in the plot.
    int traceTop() {
        for (int y = kPlotTop; y <= kPlotBottom; ++y) {
            for (int x = kPlotLeft; x < kPlotLeft + kPlotWidth; ++x) {
                if (screen().pixel(x, y) == spectrum().spectrumColor)
                    return y;
            }
        }
        return -1;
    }
    // The columns of the axis ticks: scale colour one row above and one below the axis line.
    std::vector<int> ticks() {
        const int row = app->settings().axisRow;
        std::vector<int> out;
        for (int x = kPlotLeft; x <= kPlotRight; ++x) {
            const std::uint8_t c = app->settings().scaleColor;
            if (screen().pixel(x, row - 1) == c && screen().pixel(x, row + 1) == c)
                out.push_back(x);
        }
        return out;
    }

    void finish() {
        script().setIdleHook(nullptr);
        quitKeys(script());
        EXPECT_EQ(runToEnd(), 0);
    }
};

}  // namespace qolmar::test
