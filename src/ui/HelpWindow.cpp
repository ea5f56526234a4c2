/*
 * Shows a fixed range of help items in a modal window and scrolls them. The scroll bars hold the
 * position: keys, wheel, arrow buttons and pointer handling change a bar's value, and updateView
 * then compares the rounded values with the stored offsets and redraws if they differ. Run loads
 * the items once on opening, and each later redraw uses the range held by the HelpFile. That range
 * must therefore not be replaced while the window is open.
 */
#include "ui/HelpWindow.h"

#include <algorithm>
#include <string>

#include "common/Numeric.h"
#include "ui/HelpFile.h"
#include "ui/Toolkit.h"

namespace qolmar {

namespace {

// The horizontal controls reuse these glyphs with GlyphTurnedStyle, so left and right have no
// codes of their own.
constexpr char kGlyphUpDown = 18;
constexpr char kGlyphUp = 24;
constexpr char kGlyphDown = 25;

std::string glyph(char code) {
    return std::string(1, code);
}

// Offsets are whole pixels while the bar holds a float; a value with no int32 result counts as 0.
int roundedValue(const ScrollBar& bar) {
    return nearestInt32(bar.Value()).value_or(0);
}

}  // namespace

// Members are built in the order the class declares them, not the order written here. The body
// must come before the views placed on it, the troughs before their thumbs, and both before the
// scroll bars that refer to them.
HelpWindow::HelpWindow(Toolkit& toolkit, HelpFile& text)
    : toolkit_(toolkit),
      help_(text),
      body_(toolkit, {150, 50, 401, 221}, nullptr, {0, 15, 0}, SolidBox),
      title_(toolkit, {0, -12, 401, 12}, &body_, {15, 13, 0}, SolidBox,
             {200, 4, "Help", TitleStyle}),
      text_(toolkit, {10, 3, 366, 176}, &body_, {15, 15, 15}, SolidBox),
      verticalTrough_(toolkit, {380, 20, 16, 161}, &body_, {15, 15, 15}, CheckerBox),
      horizontalTrough_(toolkit, {20, 182, 341, 16}, &body_, {15, 15, 15}, CheckerBox),
      exit_(toolkit, {180, 200, 41, 18}, &body_, {12, 15, 12}, BevelFace,
            {20, 7, "Exit", TitleStyle}, {1, kKeyEsc, kKeyEsc}, toolkit.EndModalAction(), true),
      up_(
          toolkit, {380, 3, 16, 16}, &body_, {0, 15, 0}, BevelFace,
          {7, 7, glyph(kGlyphUp), GlyphStyle}, {}, [this](int) { ScrollUp(); }, true),
      down_(
          toolkit, {380, 182, 16, 16}, &body_, {0, 15, 0}, BevelFace,
          {7, 7, glyph(kGlyphDown), GlyphStyle}, {}, [this](int) { ScrollDown(); }, true),
      left_(toolkit, {3, 182, 16, 16}, &body_, {0, 15, 0}, BevelFace,
            {7, 7, glyph(kGlyphUp), GlyphTurnedStyle}, {}, NoAction, true),
      right_(toolkit, {362, 182, 16, 16}, &body_, {0, 15, 0}, BevelFace,
             {7, 7, glyph(kGlyphDown), GlyphTurnedStyle}, {}, NoAction, true),
      verticalThumb_(toolkit, {1, 1, 14, 14}, &verticalTrough_, {0, 15, 0}, BevelFace,
                     {6, 6, glyph(kGlyphUpDown), GlyphStyle}, {}, NoAction, true),
      horizontalThumb_(toolkit, {1, 1, 14, 14}, &horizontalTrough_, {0, 15, 0}, BevelFace,
                       {6, 6, glyph(kGlyphUpDown), GlyphTurnedStyle}, {}, NoAction, true),
      window_(toolkit, 20),
      vertical_(toolkit, 0, 0, 11, verticalTrough_, verticalThumb_, Orientation::Vertical),
      horizontal_(toolkit, 0, 0, 11, horizontalTrough_, horizontalThumb_, Orientation::Horizontal) {
    // The order of these calls fixes the child indexes, and Group relies on the body being 0 and
    // the title 1. Hide runs last first, so the thumbs go before the title and the body.
    window_.Add(body_, 1);
    window_.Add(title_, 1);
    window_.Add(text_, 0);
    window_.Add(verticalTrough_, 0);
    window_.Add(horizontalTrough_, 0);
    window_.Add(exit_, 0);
    window_.Add(up_, 0);
    window_.Add(down_, 0);
    window_.Add(left_, 0);
    window_.Add(right_, 0);
    window_.Add(verticalThumb_, 1);
    window_.Add(horizontalThumb_, 1);
    window_.SetEnabled(ChildRange(7, 11));
    vertical_.SetRange(0, static_cast<float>(kHelpCanvasHeight - text_.h));
    // The canvas is narrower than the panel: the range is 0 .. 0, never a negative maximum that
    // would scroll the text by a negative offset.
    horizontal_.SetRange(0, static_cast<float>(std::max(0, kHelpCanvasWidth - text_.w)));
}

void HelpWindow::ScrollUp() {
    ScrollBy(-1);
}

void HelpWindow::ScrollDown() {
    ScrollBy(1);
}

// Five steps from 0 give 150. From 1610 one step down asks for 1640, which the bar cuts to 1624.
void HelpWindow::ScrollBy(int steps) {
    vertical_.SetValue(vertical_.Value() + static_cast<float>(steps * kHelpScrollStep));
}

// A key and a wheel turn in the same event both count: Down with wheel = 2 moves by 30 - 60 = -30.
void HelpWindow::scrollFor(const Event& event) {
    switch (event.scanCode) {
        case kScanUp:
            ScrollBy(-1);
            break;
        case kScanDown:
            ScrollBy(1);
            break;
        case kScanPgUp:
            ScrollBy(-kHelpPageSteps);
            break;
        case kScanPgDn:
            ScrollBy(kHelpPageSteps);
            break;
        default:
            break;
    }
    // A notch away from the user shows what is above.
    if (event.wheel != 0)
        ScrollBy(-event.wheel);
}

void HelpWindow::updateView() {
    const int x = roundedValue(horizontal_);
    const int y = roundedValue(vertical_);
    // Quiet polls end here, so the panel is not repainted on every pass of the loop.
    if (x == xOffset_ && y == yOffset_)
        return;
    xOffset_ = x;
    yOffset_ = y;
    // The panel is repainted over itself to wipe the old lines, and nothing under it needs saving
    // again. The mode stays None afterwards, so Run sets its own before hiding the window.
    toolkit_.SetSaveMode(SaveMode::None);
    text_.Draw();
    help_.DrawLoaded(text_, xOffset_, yOffset_, kHelpFirstItem, kHelpItemCount);
}

void HelpWindow::Run() {
    InputManager& input = toolkit_.input();
    const ModalScope scope(toolkit_);
    input.SetLiveRegions(toolkit_.modalRegions);
    // The mode must be set before Draw, so that the children with save flag 1 keep the screen they
    // cover for the Hide at the end.
    toolkit_.SetSaveMode(SaveMode::Memory);
    window_.Draw();
    // The offsets survive from the last opening, so the text reappears where the bars still stand.
    help_.Show(text_, xOffset_, yOffset_, kHelpFirstItem, kHelpItemCount);
    while (!toolkit_.ModalDone()) {
        const Event event = input.PollEvent();
        horizontal_.HandlePointer(event);
        vertical_.HandlePointer(event);
        scrollFor(event);
        window_.Dispatch(event);
        // Coming after all the handlers, this redraws at most once per event, however many of them
        // moved a bar.
        updateView();
        // Asked again because Dispatch may just have fired Exit; the window then closes without
        // idling first.
        if (!toolkit_.ModalDone())
            toolkit_.IdleIfQuiet(event);
    }
    toolkit_.SetSaveMode(SaveMode::RestoreAndDiscard);
    window_.Hide();
    input.SetLiveRegions(toolkit_.mainRegions);
}

}  // namespace qolmar
