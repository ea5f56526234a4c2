#include "shell/PlotView.h"

#include <cmath>

#include "shell/Axis.h"
#include "shell/Messages.h"
#include "shell/Settings.h"
#include "shell/StatusLine.h"
#include "spectrum/Spectrum.h"
#include "ui/FastLines.h"
#include "ui/InputManager.h"
#include "ui/Scale.h"
#include "ui/Toolkit.h"

namespace qolmar {

PlotView::PlotView(Toolkit& toolkit, Framebuffer& screen, Spectrum& spectrum, Settings& settings,
                   StatusLine& status, Messages& messages)
    : toolkit_(toolkit),
      screen_(screen),
      spectrum_(spectrum),
      settings_(settings),
      status_(status),
      messages_(messages),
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

void PlotView::EraseView() {
    eraseCurve(spectrum_, screen_, this);
    DrawAxis(0);
}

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

void PlotView::CursorReadout(int x) {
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
    status_.ShowReadout();
}

void PlotView::UpdateStatusValues() {
    CursorReadout(toolkit_.input().X());
    if (const auto w = spectrum_.windowInfo()) {
        leftEdgeHz = w->leftHz;
        rightEdgeHz = w->rightHz;
        status_.values.leftPpm() = w->leftPpm;
        status_.values.rightPpm() = w->rightPpm;
    }
    status_.ShowValues();
}

void PlotView::VerticalCursor(int x, int) {
    VerticalRun(screen_, x, kPlotTop, kCursorLineHeight, settings_.cursorColor, PixelOp::Xor);
}

void PlotView::FollowCursor(int x, int) {
    CursorReadout(x);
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
    RequireSpectrum();
}

void PlotView::VerticalZoomOut() {
    RequireSpectrum();
}

void PlotView::ZoomIn() {
    RequireSpectrum();
}

void PlotView::ZoomOut() {
    RequireSpectrum();
}

void PlotView::FullSpectrum() {
    RequireSpectrum();
}

void PlotView::HzPpm() {
    RequireSpectrum();
}

void PlotView::Mode() {
    RequireSpectrum();
}

void PlotView::BaseLine() {
    RequireSpectrum();
}

void PlotView::Offset() {
    RequireSpectrum();
}

void PlotView::PlotClick() {
    RequireSpectrum();
}

void PlotView::ToggleMarkLine() {
    const PointerHidden hidden(toolkit_.input());
    VerticalRun(screen_, markerColumn, kPlotTop, kCursorLineHeight, settings_.markColor,
                PixelOp::Xor);
}

void PlotView::CancelMark() {
    if (markState == MarkState::AwaitingFirstMark)
        return;
    ToggleMarkLine();
    markState = MarkState::AwaitingFirstMark;
    markerColumn = 0;
    toolkit_.Delay(settings_.mouseDelay);
}

}  // namespace qolmar
