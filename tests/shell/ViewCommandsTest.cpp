// Sessions of the view commands on a loaded spectrum, through the real main loop: zooming in and
// out, the vertical zoom, the full spectrum, Hz/PPM and its ticks, Mode, the two-click zoom and
// its mark, BaseLine, and the reference offset typed into its dialog.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "ViewSession.h"
#include "common/Numeric.h"
#include "shell/PlotView.h"
#include "support/FamilyFixtures.h"

namespace qolmar {
namespace {

using test::click;
using test::Point;
using test::quitKeys;
using test::sameScreen;
using test::SessionTest;

using test::kSpectrumRow;
using test::kZoomInButton;
using test::kZoomOutButton;
using test::ViewSession;
using test::Window;

TEST_F(ViewSession, ZoomInAndOutStepAQuarterOfTheWindowOnEachSide) {
    struct Case {
        const char* what;
        std::int32_t size;
        Window from;
        Point button;
        Window to;
    };
    const Case cases[] = {
        {"zoom in on all of 1024", 1024, {0, 1023}, kZoomInButton, {256, 767}},
        {"zoom out from there", 1024, {256, 767}, kZoomOutButton, {128, 895}},
        {"zoom in refused on 5 words", 1024, {100, 105}, kZoomInButton, {100, 105}},
        {"zoom in on 9 words", 1024, {100, 109}, kZoomInButton, {102, 107}},
        {"zoom out clamped at both ends", 1024, {10, 1020}, kZoomOutButton, {0, 1023}},
        // The end plus the step passes 32 bits: clamped to the announced size, not wrapped.
        {"zoom out near the top of 32 bits",
         INT32_MAX,
         {1 << 30, INT32_MAX - 1},
         kZoomOutButton,
         {(1 << 30) - (1 << 28), INT32_MAX - 1}},
    };
    startWith();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        spectrum().header.size = c.size;
        spectrum().firstShown = c.from.first;
        spectrum().lastShown = c.from.last;
        view().ClearPlot();
        view().UpdateStatusValues();
        view().RedrawView(true);
        clickAt(c.button);
        EXPECT_EQ(window(), c.to);
        // The status line shows the new edges.
        const WindowInfo w = *spectrum().windowInfo();
        EXPECT_EQ(status().leftPpm(), w.leftPpm);
        EXPECT_EQ(status().rightPpm(), w.rightPpm);
        EXPECT_TRUE(std::isfinite(status().leftPpm()));
    }
    finish();
}

TEST_F(ViewSession, ZoomingInAndOutAgainLeavesNoTraceBehind) {
    startWith();
    const Framebuffer before = screen();
    clickAt(kZoomInButton);
    EXPECT_FALSE(sameScreen(screen(), before));
    // 256..767 back to 128..895 and then on to 0..1023 (the step of 383 words clamped).
    clickAt(kZoomOutButton);
    clickAt(kZoomOutButton);
    EXPECT_EQ(window(), (Window{0, 1023}));
    pointerBack();
    EXPECT_TRUE(sameScreen(screen(), before));
    finish();
}

TEST_F(ViewSession, VerticalZoomDoublesAndHalvesWithinItsBounds) {
    struct Case {
        float from;
        char key;
        float to;
    };
    const Case cases[] = {
        {180, '+', 360},
        {16000, '+', 32000},
        {20000, '+', 20000},  // doubled it would pass 32767
        {180, '-', 90},
        {kMinVerticalScale * 2, '-', kMinVerticalScale},
        {kMinVerticalScale, '-', kMinVerticalScale},  // the floor: it can always come back
        {kMinVerticalScale, '+', kMinVerticalScale * 2},
    };
    startWith();
    for (const Case& c : cases) {
        spectrum().verticalScale = c.from;
        key(c.key);
        EXPECT_EQ(spectrum().verticalScale, c.to) << c.from << " " << c.key;
    }
    // On the screen: "+" makes the peak taller, "-" brings back the picture of before.
    spectrum().verticalScale = 90;
    view().ClearPlot();
    view().RedrawView(false);
    const Framebuffer before = screen();
    const int top = traceTop();
    key('+');
    EXPECT_LT(traceTop(), top);
    key('-');
    EXPECT_TRUE(sameScreen(screen(), before));
    finish();
}

TEST_F(ViewSession, FullSpectrumShowsAllPointsAndKeepsTheVerticalScale) {
    startWith();
    const Framebuffer before = screen();
    clickAt(kZoomInButton);
    clickAt(kZoomInButton);
    ASSERT_NE(window(), (Window{0, 1023}));
    key('s');
    EXPECT_EQ(window(), (Window{0, 1023}));
    EXPECT_EQ(spectrum().verticalScale, kInitialVerticalScale);
    pointerBack();
    EXPECT_TRUE(sameScreen(screen(), before));
    finish();
}

// The column of an axis value on a frequency axis from..to: the values grow to the left.
int axisColumn(double v, double from, double to) {
    return kPlotRight - nearestInt32((v - from) / (to - from) * kPlotWidth).value();
}

TEST_F(ViewSession, HzPpmSwitchesTheAxisLabelsAndBackAgain) {
    // 1025 samples 0.244140625 Hz apart from 10 Hz up: 10 .. 260 Hz, 0.025 .. 0.65 ppm. In ppm
    // the raw tick is 0.0625 (step 0.08: 0.08 .. 0.64); in Hz it is 25 (step 40: 40 .. 240).
    startWith(1025, 250.0 / 1024, 10.0);
    const Framebuffer before = screen();
    const std::vector<int> ppm = ticks();
    ASSERT_EQ(ppm.size(), 8u);
    EXPECT_EQ(ppm.back(), axisColumn(0.08, 0.025, 0.65));
    key('z');
    EXPECT_EQ(app->settings().axisUnit, kAxisHz);
    const std::vector<int> hz = ticks();
    ASSERT_EQ(hz.size(), 6u);
    EXPECT_EQ(hz.front(), axisColumn(240, 10, 260));
    EXPECT_EQ(hz.back(), axisColumn(40, 10, 260));
    key('Z');
    EXPECT_EQ(app->settings().axisUnit, kAxisPpm);
    EXPECT_TRUE(sameScreen(screen(), before));
    finish();
}

TEST_F(ViewSession, TheTimeAxisIsTheSameInBothUnits) {
    startWith();
    spectrum().header.ftDone = 0;
    view().ClearPlot();
    view().RedrawView(false);
    const std::vector<int> before = ticks();
    ASSERT_FALSE(before.empty());
    EXPECT_EQ(before.front(), kPlotLeft);  // 0 s at the left end
    key('z');
    EXPECT_EQ(ticks(), before);
    finish();
}

TEST_F(ViewSession, TheTickStepIsAPowerOfTenTimesOneTwoFourOrEight) {
    struct Case {
        const char* what;
        double widthHz;   // of 1025 samples at 400 MHz
        double offsetHz;  // at the right end
        std::uint8_t unit;
        double first, step, last;  // the ticks, in the unit
    };
    const Case cases[] = {
        // 0.1 .. 3.1 ppm
        {"raw tick 0.3 ppm: 0.1 doubled twice", 1200, 40, kAxisPpm, 0.4, 0.4, 2.8},
        // 10 .. 260 Hz
        {"raw tick 25 Hz: 10 doubled twice", 250, 10, kAxisHz, 40, 40, 240},
        // 0.05 .. 1.05 ppm
        {"raw tick 0.1 ppm: the step itself", 400, 20, kAxisPpm, 0.1, 0.1, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        script().setIdleHook(nullptr);
        startWith(1025, c.widthHz / 1024, c.offsetHz);
        if (c.unit != app->settings().axisUnit)
            key('z');
        const double divisor = c.unit == kAxisPpm ? 400 : 1;
        const double from = c.offsetHz / divisor, to = (c.offsetHz + c.widthHz) / divisor;
        std::vector<int> expected;
        for (double v = c.first; v <= c.last + c.step / 2; v += c.step)
            expected.insert(expected.begin(), axisColumn(v, from, to));
        EXPECT_EQ(ticks(), expected);
        finish();
    }
}

TEST_F(ViewSession, ModeSwitchesBetweenLinesAndDots) {
    startWith();
    const Framebuffer lines = screen();
    const int joined = inPlot(spectrum().spectrumColor);
    key('m');
    EXPECT_FALSE(spectrum().connectPoints);
    // The flanks of the peak drawn as lines fill their columns; as dots they do not.
    EXPECT_LT(inPlot(spectrum().spectrumColor), joined);
    key('M');
    EXPECT_TRUE(spectrum().connectPoints);
    EXPECT_TRUE(sameScreen(screen(), lines));
    finish();
}

TEST_F(ViewSession, TwoClicksZoomToTheMarkedColumnsInEitherOrder) {
    struct Case {
        int first, second;
        Window to;
    };
    // 1023 words over 499 columns: column 200 is word nearest(62 x 2.0501) = 127, column 400
    // leaves nearest(237 x 2.0501) = 486 words off the right end.
    const Case cases[] = {
        {200, 400, {127, 537}},
        {400, 200, {127, 537}},
        {300, 301, {0, 1023}},  // a span of 2 words is too narrow
    };
    startWith();
    const Framebuffer before = screen();
    const int mark = app->settings().markColor;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.first) + " then " + std::to_string(c.second));
        key('s');
        clickAt({c.first, 100});
        EXPECT_EQ(view().markState, MarkState::AwaitingSecondMark);
        EXPECT_EQ(view().markerColumn, c.first);
        moveTo(kPlotLeft + 10, 100);              // the cursor line off the mark line
        EXPECT_GT(inColumn(c.first, mark), 250);  // the mark line (the trace may cross it)
        clickAt({c.second, 100});
        EXPECT_EQ(window(), c.to);
        EXPECT_EQ(view().markState, MarkState::AwaitingFirstMark);
        EXPECT_EQ(view().markerColumn, 0);
        EXPECT_EQ(inColumn(c.first, mark), 0);
    }
    key('s');
    pointerBack();
    EXPECT_TRUE(sameScreen(screen(), before));
    finish();
}

TEST_F(ViewSession, TheReadOutShowsTheDistanceFromThePendingMark) {
    startWith();
    moveTo(300, 100);
    EXPECT_EQ(status().markDistanceHz(), 0.0f);
    // Column 200 is word 127 and column 300 word 332 of the whole window: 205 words of 4 Hz.
    clickAt({200, 100});
    moveTo(300, 100);
    EXPECT_FLOAT_EQ(status().markDistanceHz(), 820.0f);
    EXPECT_FLOAT_EQ(status().cursorHz(), (1023 - 332) * 4.0f);
    finish();
}

TEST_F(ViewSession, CommandsThatChangeTheWindowDropAPendingMark) {
    struct Case {
        const char* what;
        std::function<void()> give;
        bool drops;
    };
    const Case cases[] = {
        {"zoom in", [this] { clickAt(kZoomInButton); }, true},
        {"zoom out", [this] { clickAt(kZoomOutButton); }, true},
        {"FullSpectrum", [this] { key('s'); }, true},
        {"Mode", [this] { key('m'); }, true},
        {"right button",
         [this] {
             script().pushMouse(250, 100, kRightButton);
             script().pushMouse(250, 100, 0);
             passUntilDry();
         },
         true},
        {"vertical zoom", [this] { key('+'); }, false},
        {"Hz/PPM", [this] { key('z'); }, false},
    };
    startWith();
    const int mark = app->settings().markColor;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        spectrum().verticalScale = kInitialVerticalScale;
        key('s');
        clickAt({250, 100});
        ASSERT_EQ(view().markerColumn, 250);
        moveTo(300, 100);
        c.give();
        if (c.drops) {
            EXPECT_EQ(view().markerColumn, 0);
            EXPECT_EQ(inColumn(250, mark), 0);
            // The next click sets a first mark again instead of zooming.
            const Window w = window();
            clickAt({450, 100});
            EXPECT_EQ(window(), w);
            EXPECT_EQ(view().markerColumn, 450);
            view().DropMark();
        } else {
            EXPECT_EQ(view().markerColumn, 250);
            EXPECT_GT(inColumn(250, mark), 250);
            view().DropMark();
        }
    }
    finish();
}

TEST_F(ViewSession, BaseLinePutsTheZeroLineWhereTheLeftButtonIsHeld) {
    struct Case {
        const char* what;
        std::function<void(HeadlessBackend&)> end;
    };
    const auto button = [](std::uint8_t b) {
        return [b](HeadlessBackend& s) {
            s.pushMouse(300, 200, b);
            s.pushMouse(300, 200, 0);
        };
    };
    const auto character = [](std::uint8_t k) {
        return [k](HeadlessBackend& s) { s.pushChar(k); };
    };
    const Case cases[] = {
        {"right button", button(kRightButton)},
        {"middle button", button(kMiddleButton)},
        {"Esc", character(kKeyEsc)},
        {"Enter", character(kKeyEnter)},
    };
    startWith();
    const int cursor = app->settings().cursorColor;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        spectrum().baselineY = kInitialBaselineY;
        view().ClearPlot();
        view().RedrawView(false);
        std::optional<Framebuffer> placing;
        // The first step is taken as BaseLine starts; the pointer is where BaseLine put it.
        whenIdle({[](HeadlessBackend& s) { s.pushMouse(300, kInitialBaselineY); },
                  [&](HeadlessBackend& s) {
                      placing = screen();
                      // Held at row 200, then moved on to 180 with the button up; the
                      // columns do not count.
                      s.pushMouse(320, 200, kLeftButton);
                      s.pushMouse(320, 200, 0);
                      s.pushMouse(340, 180, 0);
                  },
                  c.end});
        key('b');
        ASSERT_TRUE(placing.has_value());
        // While placing, the pointer was a horizontal line on the zero line, pinned to column
        // 300, and the vertical cursor line was gone.
        int across = 0;
        for (int x = kPlotLeft; x < kPlotLeft + kPlotWidth; ++x)
            across +=
                placing->pixel(x, kInitialBaselineY) == (spectrum().spectrumColor ^ cursor) ? 1 : 0;
        EXPECT_GT(across, 400);
        EXPECT_EQ(app->toolkit().input().X(), 300);
        EXPECT_EQ(spectrum().baselineY, 200);
        // The flat part of the trace lies on row 200 now; the horizontal line has gone and the
        // vertical cursor line is back.
        EXPECT_EQ(screen().pixel(600, 200), spectrum().spectrumColor);
        EXPECT_EQ(screen().pixel(600, kInitialBaselineY), 0);
        EXPECT_EQ(screen().pixel(600, 180), 0);
        moveTo(500, 100);
        EXPECT_GT(inColumn(500, cursor), 250);
        script().setIdleHook(nullptr);
    }
    finish();
}

TEST_F(ViewSession, BaseLineDoesNothingWithoutAMouse) {
    script().setMousePresent(false);
    writeSpectrum();
    start({"spectrum.cal"});  // loaded from the command line: no click without a mouse
    ASSERT_TRUE(spectrum().loaded);
    const Framebuffer before = screen();
    key('b');  // would never end if it waited for a button
    EXPECT_TRUE(sameScreen(screen(), before));
    EXPECT_EQ(spectrum().baselineY, kInitialBaselineY);
    finish();
}

TEST_F(ViewSession, OffsetGivesThePointUnderTheCursorTheEnteredValue) {
    struct Case {
        const char* typed;  // then Enter; Esc when empty
        double raisedBy;    // Hz, 0 for unchanged
    };
    const Case cases[] = {
        {"4.100", 40.0},    // ppm, the unit shown: 4.1 x 400 = 1640 Hz
        {"4.1", 40.0},      //
        {"1640.5h", 40.5},  // "h": taken in Hz
        {"4,1", 0.0},       // a comma does not make a number
        {"", 0.0},          // Esc
    };
    startWith();
    // The column where the cursor reads 4.000 ppm (1600 Hz, word 623 of 1024).
    int column = -1;
    for (int x = kPlotLeft; x <= kPlotRight && column < 0; ++x) {
        if (spectrum().cursorAt(x)->ppm == 4.0f)
            column = x;
    }
    ASSERT_GT(column, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        spectrum().header.offsetHz = 0.0;
        view().UpdateStatusValues();
        moveTo(column, 100);
        ASSERT_EQ(status().cursorPpm(), 4.0f);
        const Framebuffer before = screen();
        script().pushChar('f');
        if (*c.typed == '\0') {
            script().pushChar(kKeyEsc);
        } else {
            script().pushText(c.typed);
            script().pushChar(kKeyEnter);
        }
        passUntilDry();
        EXPECT_DOUBLE_EQ(spectrum().header.offsetHz, c.raisedBy);
        if (c.raisedBy == 0.0) {
            EXPECT_TRUE(sameScreen(screen(), before));
        } else {
            // The read-out at the cursor shows the entered value; the axis moved with it.
            EXPECT_NEAR(status().cursorHz(), 1600 + c.raisedBy, 1e-3);
            EXPECT_FALSE(sameScreen(screen(), before));
        }
    }
    finish();
}

TEST_F(ViewSession, TheOffsetStaysWithinItsLimits) {
    startWith();
    struct Case {
        const char* typed;
        double offset;
    };
    const Case cases[] = {{"99999999h", kMaxOffsetHz}, {"-99999999h", kMinOffsetHz}};
    for (const Case& c : cases) {
        spectrum().header.offsetHz = 0.0;
        view().UpdateStatusValues();
        script().pushChar('f');
        script().pushText(c.typed);
        script().pushChar(kKeyEnter);
        passUntilDry();
        EXPECT_EQ(spectrum().header.offsetHz, c.offset) << c.typed;
    }
    finish();
}

TEST_F(ViewSession, APendingMarkSurvivesTheCommandsThatClearThePlot) {
    startWith();
    const int mark = app->settings().markColor;
    clickAt({250, 100});
    moveTo(300, 100);
    // Offset clears the plot to draw it again: the mark line comes back with it.
    script().pushChar('f');
    script().pushText("1h");
    script().pushChar(kKeyEnter);
    passUntilDry();
    EXPECT_GT(inColumn(250, mark), 250);
    // And the second click removes it and zooms, leaving no line behind.
    clickAt({450, 100});
    EXPECT_EQ(inColumn(250, mark), 0);
    EXPECT_NE(window(), (Window{0, 1023}));
    finish();
}

}  // namespace
}  // namespace qolmar
