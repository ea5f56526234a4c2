/*
 * Carries out the viewing commands of the plot: scaling, zooming, baseline, reference offset, axis
 * unit, marks and cursor readout. ZoomIn, ZoomOut and zoomToMark erase the picture while the old
 * window still holds, change the window, refresh the status values and then redraw. That order
 * matters because the axis is erased by drawing it again in colour 0 from the same edges and unit,
 * and UpdateStatusValues replaces those edges. The mark and the cursors are XOR lines, so drawing
 * one a second time removes it.
 */
#include "shell/PlotView.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "common/Numeric.h"
#include "shell/Axis.h"
#include "shell/ButtonBar.h"
#include "shell/EntryDialogs.h"
#include "shell/Messages.h"
#include "shell/Settings.h"
#include "shell/StatusLine.h"
#include "spectrum/Spectrum.h"
#include "ui/FastLines.h"
#include "ui/InputManager.h"
#include "ui/Scale.h"
#include "ui/Toolkit.h"

namespace qolmar {

namespace {

// A quarter of the window's width, rounded (halves to even) and made even, at least 2.
std::int64_t zoomStep(const Spectrum& s) {
    const double width = static_cast<double>(s.lastShown) - s.firstShown;
    std::int64_t step = nearestInt64(width * 0.25).value_or(0);
    // Clearing the lowest bit rounds down to even: a width of 1028 gives 257, then 256; a width of
    // 4 gives 1, then 0, and so returns 2.
    step &= ~std::int64_t{1};
    return step == 0 ? 2 : step;
}

std::int32_t toInt32(std::int64_t v) {
    return static_cast<std::int32_t>(clampTo<std::int64_t>(v, INT32_MIN, INT32_MAX));
}

}  // namespace

PlotView::PlotView(Toolkit& toolkit, Framebuffer& screen, Spectrum& spectrum, Settings& settings,
                   StatusLine& status, Messages& messages, EntryDialogs& dialogs,
                   ButtonBar& buttonBar)
    : toolkit_(toolkit),
      screen_(screen),
      spectrum_(spectrum),
      settings_(settings),
      status_(status),
      messages_(messages),
      dialogs_(dialogs),
      buttonBar_(buttonBar),
      plotArea_(toolkit,
                {kPlotLeft, kPlotTop, kPlotRight - kPlotLeft + 1, kPlotBottom - kPlotTop + 1},
                nullptr) {}

bool PlotView::hidePointerForDrawing() {
    const bool wasShown = toolkit_.input().Shown();
    toolkit_.input().Hide();
    return wasShown;
}

void PlotView::showPointerAfterDrawing() {
    toolkit_.input().Show();
}

void PlotView::ClearPlot() {
    const PointerHidden hidden(toolkit_.input());
    Graphics& g = toolkit_.graphics();
    const ViewportSettings saved = g.getViewSettings();
    g.setViewport(kPlotLeft, kPlotTop, kPlotRight, kPlotBottom, true);
    g.clearViewport();
    g.setViewport(saved.left, saved.top, saved.right, saved.bottom, saved.clip);
}

// Has to run before the axis unit or the edge frequencies change: DrawAxis(0) takes the old axis
// off by drawing the same one in colour 0, and with new values it would miss it.
void PlotView::EraseView() {
    eraseCurve(spectrum_, screen_, this);
    DrawAxis(0);
}

// recompute is for a changed window of points, which needs the plot buffer built again; changes of
// scale, baseline, unit, mode and offset reuse the buffer.
void PlotView::RedrawView(bool recompute) {
    if (recompute)
        buildPlotBuffer(spectrum_);
    showCurve(spectrum_, screen_, this);
    DrawAxis(settings_.scaleColor);
}

void PlotView::DrawAxis(std::uint8_t colour) {
    if (!spectrum_.loaded)
        return;
    DrawScale(toolkit_, screen_,
              AxisScale(spectrum_, leftEdgeHz, rightEdgeHz, settings_.axisUnit, settings_.axisRow,
                        colour));
}

// When the column yields no cursor position, the previous Hz and ppm stay. The mark distance has
// no sign: a mark at 1200 Hz and a cursor at 950 Hz give 250. Without a mark it is 0.
void PlotView::computeReadout(int x) {
    StatusValues& v = status_.values;
    if (const auto c = spectrum_.cursorAt(x)) {
        v.cursorHz() = c->hz;
        v.cursorPpm() = c->ppm;
    }
    v.markDistanceHz() = 0;
    if (markerColumn != 0) {
        if (const auto m = spectrum_.cursorAt(markerColumn))
            v.markDistanceHz() = std::fabs(m->hz - v.cursorHz());
    }
}

void PlotView::CursorReadout(int x) {
    computeReadout(x);
    status_.readoutBlank = false;
    status_.ShowReadout();
}

void PlotView::TrackReadout(int x, int y) {
    if (!plotArea_.Contains(x, y)) {
        if (!status_.readoutBlank) {
            status_.readoutBlank = true;
            status_.ShowReadout();
        }
        return;
    }
    // The copy is needed because computeReadout overwrites the values in place; comparing the two
    // saves a redraw when nothing changed.
    const StatusValues shown = status_.values;
    computeReadout(x);
    if (status_.readoutBlank || shown.v != status_.values.v) {
        status_.readoutBlank = false;
        status_.ShowReadout();
    }
}

// Besides the status line this sets leftEdgeHz and rightEdgeHz, which DrawAxis uses. It therefore
// belongs after EraseView, which needs the old edges, and before RedrawView, which needs the new
// ones.
void PlotView::UpdateStatusValues() {
    const InputManager& input = toolkit_.input();
    status_.readoutBlank = !plotArea_.Contains(input.X(), input.Y());
    if (!status_.readoutBlank)
        computeReadout(input.X());
    if (const auto w = spectrum_.windowInfo()) {
        leftEdgeHz = w->leftHz;
        rightEdgeHz = w->rightHz;
        status_.values.leftPpm() = w->leftPpm;
        status_.values.rightPpm() = w->rightPpm;
    }
    status_.ShowValues();
}

// XOR makes this its own undo: a second call at the same x with the same colour brings the pixels
// back.
void PlotView::VerticalCursor(int x, int) {
    VerticalRun(screen_, x, kPlotTop, kCursorLineHeight, settings_.cursorColor, PixelOp::Xor);
}

void PlotView::FollowCursor(int x, int y) {
    // Also called with the first position off the plot, as the pointer leaves it.
    TrackReadout(x, y);
}

void PlotView::ShowHorizontalCursor(int, int y) {
    HorizontalRun(screen_, kPlotLeft, y, kPlotWidth, settings_.cursorColor, PixelOp::Xor);
    toolkit_.input().PlacePointer(kPinnedPointerColumn, y);
}

void PlotView::HideHorizontalCursor(int, int y) {
    HorizontalRun(screen_, kPlotLeft, y, kPlotWidth, settings_.cursorColor, PixelOp::Xor);
}

bool PlotView::RequireSpectrum() {
    if (spectrum_.loaded)
        return true;
    messages_.NoSpectrum();
    return false;
}

void PlotView::VerticalZoomIn() {
    if (!RequireSpectrum())
        return;
    EraseView();
    // A scale past the limit is dropped rather than clamped, so the scale stays on its doubling
    // steps and VerticalZoomOut can halve it back exactly.
    const float scaled = spectrum_.verticalScale * 2;
    if (scaled <= kMaxVerticalScale)
        spectrum_.verticalScale = scaled;
    RedrawView(false);
}

void PlotView::VerticalZoomOut() {
    if (!RequireSpectrum())
        return;
    EraseView();
    const float scaled = spectrum_.verticalScale * 0.5f;
    if (scaled >= kMinVerticalScale)
        spectrum_.verticalScale = scaled;
    RedrawView(false);
}

void PlotView::ZoomIn() {
    if (!RequireSpectrum())
        return;
    DropMark();
    EraseView();
    const std::int64_t width =
        static_cast<std::int64_t>(spectrum_.lastShown) - spectrum_.firstShown;
    const std::int64_t step = zoomStep(spectrum_);
    // The window must stay wider than 4 after the cut: 1000 has step 250 and becomes 500, while 8
    // has step 2 and is left alone, since 8 - 4 is not above 4.
    if (width - 4 > 2 * step) {
        spectrum_.firstShown = toInt32(spectrum_.firstShown + step);
        spectrum_.lastShown = toInt32(spectrum_.lastShown - step);
    }
    UpdateStatusValues();
    RedrawView(true);
}

void PlotView::ZoomOut() {
    if (!RequireSpectrum())
        return;
    DropMark();
    EraseView();
    // In 64 bits: the last index of a huge announced size plus the step leaves 32 bits.
    const std::int64_t step = zoomStep(spectrum_);
    const std::int64_t lastIndex = static_cast<std::int64_t>(spectrum_.header.size) - 1;
    // Each edge stops on its own: 100 to 900 has step 200 and becomes 0 to 1100, provided the last
    // index reaches that far.
    spectrum_.firstShown = toInt32(std::max<std::int64_t>(spectrum_.firstShown - step, 0));
    spectrum_.lastShown = toInt32(std::min<std::int64_t>(spectrum_.lastShown + step, lastIndex));
    UpdateStatusValues();
    RedrawView(true);
}

void PlotView::FullSpectrum() {
    if (!RequireSpectrum())
        return;
    DropMark();
    ClearPlot();
    spectrum_.resetWindow();
    UpdateStatusValues();
    RedrawView(true);
}

void PlotView::HzPpm() {
    if (!RequireSpectrum())
        return;
    EraseView();
    settings_.axisUnit = settings_.axisUnit == kAxisPpm ? kAxisHz : kAxisPpm;
    RedrawView(false);
}

void PlotView::Mode() {
    if (!RequireSpectrum())
        return;
    DropMark();
    EraseView();
    spectrum_.connectPoints = !spectrum_.connectPoints;
    UpdateStatusValues();
    RedrawView(false);
}

void PlotView::BaseLine() {
    if (!RequireSpectrum())
        return;
    // Without a mouse there is no row to point at, and nothing would end the placing.
    if (!toolkit_.mousePresent())
        return;
    InputManager& input = toolkit_.input();
    Graphics& g = toolkit_.graphics();
    input.SetPosition(kPinnedPointerColumn, spectrum_.baselineY);
    ChildSet horizontalLine;
    horizontalLine.set(kBaselineRegion);
    input.SetLiveRegions(horizontalLine);
    for (;;) {
        const Event e = input.PollEvent();
        // The trace is drawn again only when the row changes: the same row gives the same
        // picture.
        const bool moves = e.left && input.Y() != spectrum_.baselineY;
        if (moves) {
            const PointerHidden hidden(input);
            g.setWriteMode(WriteMode::Copy);
            ClearPlot();
            spectrum_.baselineY = static_cast<std::int16_t>(input.Y());
            RedrawView(false);
            // ClearPlot has wiped a pending mark along with the trace, so this toggle draws it
            // again instead of removing it.
            RedrawPendingMark();
        }
        // The middle or right button ends it; Esc and Enter too, for a mouse with one button.
        if (e.middle || e.right || e.character == kKeyEsc || e.character == kKeyEnter)
            break;
        if (!moves && !input.MovedAtLastPoll() && e.character == 0 && e.scanCode == 0)
            toolkit_.backend().idle(kIdleWaitMs);
    }
    g.setWriteMode(WriteMode::Copy);
    input.SetLiveRegions(toolkit_.mainRegions);
    toolkit_.Delay(settings_.mouseDelay);
}

void PlotView::Offset() {
    if (!RequireSpectrum())
        return;
    const PointerHidden hidden(toolkit_.input());
    // The dialog starts from the cursor's ppm and gives the value wanted there in Hz.
    float wantedHz = status_.values.cursorPpm();
    const std::uint8_t key = dialogs_.NumberEntry(
        ValueRef{ValueType::Single, &wantedHz}, "Reference Point Offset", 150, 100,
        spectrum_.header.specFreq, FrequencyUnit::Ppm, FrequencyUnit::Ppm, FrequencyUnit::Hz);
    // After any other key wantedHz still holds the ppm it started with, so it must not be used as
    // Hz.
    if (key != kKeyEnter)
        return;
    // The offset moves by the wanted minus the present frequency at the cursor, for example 2000 +
    // (1000 - 1500) = 1500.
    const double moved =
        spectrum_.header.offsetHz + (static_cast<double>(wantedHz) - status_.values.cursorHz());
    spectrum_.header.offsetHz = clampTo(moved, kMinOffsetHz, kMaxOffsetHz);
    UpdateStatusValues();
    ClearPlot();
    RedrawView(false);
    RedrawPendingMark();
    buttonBar_.ShowParameterBoxes();
}

void PlotView::PlotClick() {
    if (!RequireSpectrum())
        return;
    if (markState == MarkState::AwaitingFirstMark) {
        setMark();
        markState = MarkState::AwaitingSecondMark;
    } else {
        zoomToMark();
        markState = MarkState::AwaitingFirstMark;
    }
}

void PlotView::setMark() {
    InputManager& input = toolkit_.input();
    const bool wasShown = input.Shown();
    input.Hide();
    const int x = clampTo(input.X(), kPlotLeft, kPlotRight);
    // ToggleMarkLine draws at markerColumn, so the column is set first; 0 there means no mark.
    markerColumn = x;
    ToggleMarkLine();
    input.SetPosition(x, input.Y());
    if (wasShown)
        input.Show();
    toolkit_.Delay(settings_.mouseDelay);
}

void PlotView::zoomToMark() {
    InputManager& input = toolkit_.input();
    const int x = input.X();
    const PointerHidden hidden(input);
    ToggleMarkLine();
    EraseView();
    spectrum_.zoomToPixels(x, markerColumn);
    // Cleared only after the line is toggled off and the zoom has used the column, yet before the
    // status update, which would otherwise measure a distance to a mark that is gone.
    markerColumn = 0;
    UpdateStatusValues();
    RedrawView(true);
}

// Takes the line off while its column is still known, then resets state and column together. With
// no mark pending it draws nothing, so commands can call it unconditionally.
void PlotView::DropMark() {
    if (markerColumn != 0)
        ToggleMarkLine();
    markState = MarkState::AwaitingFirstMark;
    markerColumn = 0;
}

void PlotView::RedrawPendingMark() {
    if (markerColumn != 0)
        ToggleMarkLine();
}

void PlotView::ToggleMarkLine() {
    const PointerHidden hidden(toolkit_.input());
    VerticalRun(screen_, markerColumn, kPlotTop, kCursorLineHeight, settings_.markColor,
                PixelOp::Xor);
}

// The early return matters: with no mark on the screen, the XOR would draw a line instead of
// removing one.
void PlotView::CancelMark() {
    if (markState == MarkState::AwaitingFirstMark)
        return;
    ToggleMarkLine();
    markState = MarkState::AwaitingFirstMark;
    markerColumn = 0;
    toolkit_.Delay(settings_.mouseDelay);
}

}  // namespace qolmar
