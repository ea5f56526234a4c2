// What the user sees of the loaded spectrum: the plot area with the trace and the axis under it,
// the status values, the cursor lines that follow the pointer, and the view commands of the
// button bar. The trace is drawn by the plot (spectrum/Plot.h), the conversions between columns,
// points, Hz and ppm are the spectrum's.
//
// The view operations every drawing of a spectrum goes through:
//   ClearPlot              the plot rectangle cleared to the background colour;
//   EraseView              the trace and the axis drawn again in the background colour;
//   RedrawView(recompute)  the plot buffer rebuilt first when asked, then the trace in the
//                          spectrum colour and the axis in the scale colour;
//   UpdateStatusValues     the edges of the shown range and the cursor read-out recomputed and
//                          all five status values shown.
// A change of the view erases first (with the buffer and shift that drew the trace), changes the
// spectrum's display fields, and redraws. Every drawing hides the pointer around itself.
//
// Pointer regions over the plot rectangle (138, 15, 500 x 292):
//   region 0: the vertical cursor line, XOR in the cursor colour over rows 15..305; moving it
//             updates the cursor read-out;
//   region 2: the horizontal cursor line, XOR across columns 138..636, the pointer pinned to
//             column 300 (placing the zero line).
#pragma once

#include <cstdint>

#include "platform/Framebuffer.h"
#include "spectrum/Plot.h"
#include "ui/View.h"

namespace qolmar {

class Messages;
class Spectrum;
class StatusLine;
class Toolkit;
struct Settings;

// The plot geometry of the main screen.
inline constexpr int kPlotLeft = 138;
inline constexpr int kPlotTop = 15;
inline constexpr int kPlotRight = 637;
inline constexpr int kPlotBottom = 306;
inline constexpr int kPlotWidth = 499;         // the trace's columns: 138 .. 636
inline constexpr int kInitialBaselineY = 240;  // the zero line at start
inline constexpr float kInitialVerticalScale = 180.0f;
inline constexpr int kCursorLineHeight = 291;     // rows 15 .. 305
inline constexpr int kPinnedPointerColumn = 300;  // where the horizontal cursor keeps the pointer

// What a click on the plot does next: set the first mark, or zoom to the second.
enum class MarkState : std::uint8_t { AwaitingFirstMark, AwaitingSecondMark };

class PlotView : public PointerHider {
  public:
    PlotView(Toolkit& toolkit, Framebuffer& screen, Spectrum& spectrum, Settings& settings,
             StatusLine& status, Messages& messages);
    PlotView(const PlotView&) = delete;
    PlotView& operator=(const PlotView&) = delete;

    // The view operations (see above).
    void ClearPlot();
    void EraseView();
    void RedrawView(bool recompute);
    void UpdateStatusValues();
    // The cursor read-out for column x: cursor Hz and ppm, and the distance in Hz from the mark
    // when one is set; the read-out fields are shown again.
    void CursorReadout(int x);
    // The axis in colour (nothing without a loaded spectrum).
    void DrawAxis(std::uint8_t colour);

    // The view commands of the button bar. Each needs a loaded spectrum and shows the
    // no-spectrum message without one; beyond that they are not built yet.
    void VerticalZoomIn();
    void VerticalZoomOut();
    void ZoomIn();
    void ZoomOut();
    void FullSpectrum();
    void HzPpm();
    void Mode();
    void BaseLine();
    void Offset();
    // The click on the plot: the click handler of the mark state (below).
    void PlotClick();
    // The right button: drops a pending first mark (its line removed, the next click sets a first
    // mark again) and waits "Mouse Delay"; nothing while no mark is pending.
    void CancelMark();
    // Draws or removes the mark line: XOR in the mark colour at the marker column over the plot
    // height.
    void ToggleMarkLine();

    // True when a spectrum is loaded; otherwise shows the no-spectrum message.
    bool RequireSpectrum();

    // The pointer region procedures (see above).
    void VerticalCursor(int x, int y);
    void FollowCursor(int x, int y);
    // The horizontal line is pinned to its column when it is shown. Erasing it leaves the pointer
    // alone: a move erases at the old row before it shows at the new one, and pinning to the old
    // row there would undo the move.
    void ShowHorizontalCursor(int x, int y);
    void HideHorizontalCursor(int x, int y);

    // The plot rectangle as a view: the pointer regions over the plot.
    View& plotArea() { return plotArea_; }

    MarkState markState = MarkState::AwaitingFirstMark;
    // The column of a pending first mark; 0 for none.
    int markerColumn = 0;
    // The edge frequencies of the shown range (Hz) as the last UpdateStatusValues found them.
    float leftEdgeHz = 0;
    float rightEdgeHz = 0;

    // PointerHider, for the plot's drawing.
    bool hidePointerForDrawing() override;
    void showPointerAfterDrawing() override;

  private:
    Toolkit& toolkit_;
    Framebuffer& screen_;
    Spectrum& spectrum_;
    Settings& settings_;
    StatusLine& status_;
    Messages& messages_;
    View plotArea_;
};

}  // namespace qolmar
