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
//
// The two-click zoom: a click on the plot sets the first mark (a line in the mark colour at its
// column) and the next click zooms to the columns between the two; the read-out shows the
// distance in Hz from the mark meanwhile. Zooming, the full spectrum, Mode, loading and the
// right button drop a pending mark. A command that clears the plot while a mark is pending
// draws its line again, so the screen always shows the mark the next click zooms to.
#pragma once

#include <cstdint>

#include "platform/Framebuffer.h"
#include "spectrum/LoadingLimits.h"
#include "spectrum/Plot.h"
#include "ui/View.h"

namespace qolmar {

class ButtonBar;
class EntryDialogs;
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
// The pointer region of the horizontal cursor line, live alone while BaseLine runs.
inline constexpr int kBaselineRegion = 2;
// The vertical zoom stops halving at 1/256 of its start, so it can always be zoomed back; it
// stops doubling at 32767.
inline constexpr float kMinVerticalScale = kInitialVerticalScale / 256;
inline constexpr float kMaxVerticalScale = 32767.0f;

// What a click on the plot does next: set the first mark, or zoom to the second.
enum class MarkState : std::uint8_t { AwaitingFirstMark, AwaitingSecondMark };

class PlotView : public PointerHider {
  public:
    PlotView(Toolkit& toolkit, Framebuffer& screen, Spectrum& spectrum, Settings& settings,
             StatusLine& status, Messages& messages, EntryDialogs& dialogs, ButtonBar& buttonBar);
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
    // The read-out for the pointer at (x, y): over the plot, that of its column, shown when it
    // differs from what the fields show; elsewhere none, the fields empty. The main loop calls
    // it after every pass, so the read-out follows whatever a command or dialog changed.
    void TrackReadout(int x, int y);
    // The axis in colour (nothing without a loaded spectrum).
    void DrawAxis(std::uint8_t colour);

    // The view commands of the button bar. Each needs a loaded spectrum and shows the
    // no-spectrum message without one (changing nothing).
    //
    // "+" and "-": the vertical scale doubled or halved, within kMinVerticalScale ..
    // kMaxVerticalScale (a step that would leave the range changes nothing).
    void VerticalZoomIn();
    void VerticalZoomOut();
    // The window narrowed or widened by a step on each side: a quarter of its width (last -
    // first), rounded and made even, at least 2. Zooming in needs the width to exceed the two
    // steps by more than 4 words; zooming out clamps to the data. Both drop a pending mark.
    void ZoomIn();
    void ZoomOut();
    // All points shown (the vertical scale stays); drops a pending mark.
    void FullSpectrum();
    // Axis labels in Hz or in ppm, in turn.
    void HzPpm();
    // Joined points or dots, in turn; drops a pending mark.
    void Mode();
    // Places the zero line with the mouse: the pointer becomes a horizontal line pinned to column
    // 300 and the trace follows its row while the left button is held; the middle or right
    // button, Esc or Enter end it. Without a mouse it does nothing.
    void BaseLine();
    // "Reference Point Offset": asks for the value (ppm, or Hz with an "h") the point under the
    // cursor is to have and moves the offset by the difference, kept within kMinOffsetHz ..
    // kMaxOffsetHz; Esc or text that is not a number changes nothing.
    void Offset();
    // The click on the plot: the first click sets the mark at the pointer's column, the second
    // zooms to the columns between the mark and the pointer (in either order; a span too narrow
    // leaves the window as it was) and clears the mark.
    void PlotClick();
    // The right button: drops a pending first mark (its line removed, the next click sets a first
    // mark again) and waits "Mouse Delay"; nothing while no mark is pending.
    void CancelMark();
    // Drops a pending mark without waiting: its line removed, the next click sets a first mark.
    void DropMark();
    // Draws or removes the mark line: XOR in the mark colour at the marker column over the plot
    // height.
    void ToggleMarkLine();
    // After the plot was cleared: the line of a pending mark drawn again.
    void RedrawPendingMark();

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
    // The read-out values for column x, not shown.
    void computeReadout(int x);
    void setMark();
    void zoomToMark();

    Toolkit& toolkit_;
    Framebuffer& screen_;
    Spectrum& spectrum_;
    Settings& settings_;
    StatusLine& status_;
    Messages& messages_;
    EntryDialogs& dialogs_;
    ButtonBar& buttonBar_;
    View plotArea_;
};

}  // namespace qolmar
