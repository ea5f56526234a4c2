/*
 * Asks a yes-or-no question in a reusable modal window and returns the answer as a bool. Both
 * forms of Ask reset the answer, run the window and read the answer once the run has ended. Only
 * the "OK" action sets it, so any other way of ending the run counts as no.
 */
#include "shell/ConfirmWindow.h"

#include <utility>

#include "shell/NoticeWindow.h"
#include "ui/Toolkit.h"

namespace qolmar {

namespace {

// The two lines of a question of the program's own, inside the body above the buttons.
constexpr Bounds kFirstLine{4, 2, 333, 10};
constexpr Bounds kSecondLine{4, 13, 333, 10};
constexpr int kLineCentre = kFirstLine.w / 2;
constexpr Colors kLineColors{0, 15, 15};  // black text on white, framed in white

}  // namespace

ConfirmWindow::ConfirmWindow(Toolkit& tk, std::string title, Keys cancelKeys)
    : toolkit_(tk),
      body_(tk, {150, 150, 341, 51}, nullptr, {0, 15, 0}, SolidBox),
      title_(tk, {0, -12, 341, 12}, &body_, {15, 12, 0}, SolidBox,
             {170, 4, std::move(title), TitleStyle}),
      ok_(
          tk, {65, 26, 71, 18}, &body_, {12, 15, 12}, BevelFace, {35, 7, "OK", TitleStyle},
          {1, kKeyEnter, 0},
          [this](int) {
              // Set before the run is ended, because Ask reads it as soon as RunModal returns. The
              // action captures this, so the window must stay at one address.
              answer_ = true;
              toolkit_.EndModal();
          },
          true),
      cancel_(tk, {205, 26, 71, 18}, &body_, {9, 15, 9}, BevelFace, {35, 7, "Cancel", TitleStyle},
              cancelKeys, tk.EndModalAction(), true),
      first_(tk, kFirstLine, &body_, kLineColors, SolidBox, {kLineCentre, 5, "", TitleStyle}),
      second_(tk, kSecondLine, &body_, kLineColors, SolidBox, {kLineCentre, 5, "", TitleStyle}),
      window_(tk, 6) {
    window_.Add(body_, 1);
    window_.Add(title_, 1);
    window_.Add(ok_, 0);
    window_.Add(cancel_, 0);
    window_.Add(first_, 0);
    window_.Add(second_, 0);
    window_.SetEnabled(ChildRange(2, 3));
}

bool ConfirmWindow::Ask(HelpFile& text, int item) {
    // The window is reused, so a question left from the two-line form would otherwise show
    // together with the help item.
    first_.caption.clear();
    second_.caption.clear();
    answer_ = false;
    toolkit_.RunModal(window_, &text, item, 1);
    return answer_;
}

bool ConfirmWindow::Ask(std::string_view first, std::string_view second) {
    first_.caption = FitLine(toolkit_, first, kFirstLine.w);
    second_.caption = FitLine(toolkit_, second, kSecondLine.w);
    // Without the reset, an earlier "OK" would turn a later "Cancel" into a yes.
    answer_ = false;
    toolkit_.RunModal(window_);
    return answer_;
}

}  // namespace qolmar
