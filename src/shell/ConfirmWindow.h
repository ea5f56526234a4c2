// The two windows that ask a yes-or-no question: "Quit Program", which ends the run, and the
// confirmation "Warning" shown before a file is replaced. Each runs modally with its question, a
// line of the help file, in its body, until "OK" or "Cancel" ends it.
//
// Children (the body at 150, 150, 341 x 51, white; relative to it): 0 body, 1 red title bar with
// the caption, 2 "OK" (65, 26) 71 x 18 in red, answering to O and Enter, 3 "Cancel" (205, 26)
// 71 x 18 in blue, answering to C and to its keys, 4 and 5 two lines of question text at (4, 2)
// and (4, 13), 333 x 10, white on white (nothing shows while they are empty). Enabled: 2 and 3.
#pragma once

#include <string>
#include <string_view>

#include "ui/Group.h"
#include "ui/Panel.h"
#include "ui/PushButton.h"
#include "ui/TextPanel.h"

namespace qolmar {

class HelpFile;
class Toolkit;

class ConfirmWindow {
  public:
    // cancelKeys: the keys "Cancel" answers to besides its underlined C ("Quit Program": the Esc
    // character and the extended key 27; the confirmation "Warning": the extended key 27 only).
    ConfirmWindow(Toolkit& toolkit, std::string title, Keys cancelKeys);
    ConfirmWindow(const ConfirmWindow&) = delete;
    ConfirmWindow& operator=(const ConfirmWindow&) = delete;

    // Runs the window with help item `item` as its question; true when "OK" ended it. The screen
    // under the window is put back either way.
    bool Ask(HelpFile& text, int item);
    // Runs the window with a question of the program's own in two lines, each cut with "..." to
    // the width of the window; true when "OK" ended it.
    bool Ask(std::string_view first, std::string_view second);

    Group& window() { return window_; }
    // The lines of the last question of the program's own (empty after a help item's).
    const std::string& firstLine() const { return first_.caption; }
    const std::string& secondLine() const { return second_.caption; }
    PushButton& ok() { return ok_; }
    PushButton& cancel() { return cancel_; }

  private:
    Toolkit& toolkit_;
    Panel body_;
    TextPanel title_;
    PushButton ok_;
    PushButton cancel_;
    TextPanel first_;
    TextPanel second_;
    Group window_;
    bool answer_ = false;
};

// "Cancel" of "Quit Program" answers to Esc, typed or as an extended key.
inline constexpr Keys kQuitCancelKeys{1, 27, 27};
// "Cancel" of the confirmation "Warning" answers only to the extended key 27, not to Esc typed.
inline constexpr Keys kWarningCancelKeys{1, 0, 27};

}  // namespace qolmar
