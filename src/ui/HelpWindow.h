// The Help window and its viewer: items 11 to 194 of the help file laid out on a canvas 200
// pixels wide and 1800 high, seen through a text panel of 366 x 176 and scrolled by a vertical
// and a horizontal scroll bar. The arrow buttons, the Up and Down keys and each notch of the
// mouse wheel step the vertical bar by 30, PgUp and PgDn by a page (150, five steps, so a line
// of the page before stays in view); "Exit" or Esc closes the window. The scroll offsets stay
// between openings.
//
// Children of the window group, positions relative to the body:
//    0 body        Panel (150, 50) 401 x 221            3 vertical trough   (380, 20) 16 x 161
//    1 title "Help" bar (0, -12) 401 x 12              4 horizontal trough (20, 182) 341 x 16
//    2 text panel  (10, 3) 366 x 176, white            5 "Exit"            (180, 200) 41 x 18
//    6, 7 up and down arrows at (380, 3), (380, 182); 8, 9 left and right arrows at (3, 182),
//    (362, 182) (no action); 10, 11 the thumbs, 14 x 14, in the vertical and horizontal trough.
#pragma once

#include "ui/Group.h"
#include "ui/Panel.h"
#include "ui/PushButton.h"
#include "ui/ScrollBar.h"
#include "ui/TextPanel.h"

namespace qolmar {

class HelpFile;
class Toolkit;

inline constexpr int kHelpFirstItem = 11;
inline constexpr int kHelpItemCount = 184;
inline constexpr int kHelpCanvasWidth = 200;
inline constexpr int kHelpCanvasHeight = 1800;
inline constexpr int kHelpScrollStep = 30;
inline constexpr int kHelpPageSteps = 5;

class HelpWindow {
  public:
    // Builds the window and binds the viewer: vertical range 0 .. 1800 - 176 = 1624, horizontal
    // range 0 .. max(0, 200 - 366) = 0, both values 0.
    HelpWindow(Toolkit& toolkit, HelpFile& text);

    // The Help command: the window modal over the screen (only the modal pointer regions live),
    // the items drawn at the current offsets, then poll, the horizontal and then the vertical
    // bar handling the pointer, keys and clicks to the buttons, and the view following the bars,
    // until "Exit"; the screen under the window is put back.
    void Run();

    // The arrows: the vertical bar's value less or plus 30 (clamped by the bar).
    void ScrollUp();
    void ScrollDown();
    // The vertical bar's value moved by steps of 30 (negative: up), clamped by the bar.
    void ScrollBy(int steps);

    int xOffset() const { return xOffset_; }
    int yOffset() const { return yOffset_; }
    Group& window() { return window_; }
    Panel& textPanel() { return text_; }
    ScrollBar& vertical() { return vertical_; }
    ScrollBar& horizontal() { return horizontal_; }

  private:
    void updateView();
    // The keys and the wheel of the event that scroll the text.
    void scrollFor(const Event& event);

    Toolkit& toolkit_;
    HelpFile& help_;
    Panel body_;
    TextPanel title_;
    Panel text_;
    Panel verticalTrough_;
    Panel horizontalTrough_;
    PushButton exit_;
    PushButton up_;
    PushButton down_;
    PushButton left_;
    PushButton right_;
    PushButton verticalThumb_;
    PushButton horizontalThumb_;
    Group window_;
    ScrollBar vertical_;
    ScrollBar horizontal_;
    int xOffset_ = 0;
    int yOffset_ = 0;
};

}  // namespace qolmar
