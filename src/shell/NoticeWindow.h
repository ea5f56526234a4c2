// A message window whose line is the program's own text rather than an item of the help file:
// what an Export wrote, or why it wrote nothing, naming the files. It looks like the message
// windows (a white body of 341 x 21 at 150, 150 under a title bar), shows its line cut with
// "..." to the body's width, and stays until a key or a click, so that a name can be read.
#pragma once

#include <string>
#include <string_view>

#include "ui/Group.h"
#include "ui/TextPanel.h"

namespace qolmar {

class Toolkit;

// text in the form the font draws (common/DisplayText.h), cut with "..." so that it is at most
// room pixels wide in the title style.
std::string FitLine(Toolkit& toolkit, std::string_view text, int room);

class NoticeWindow {
  public:
    // titleColour: the title bar's fill (green for a success, red for a refusal).
    NoticeWindow(Toolkit& toolkit, std::string title, std::uint8_t titleColour);
    NoticeWindow(const NoticeWindow&) = delete;
    NoticeWindow& operator=(const NoticeWindow&) = delete;

    // Shows text (beeping when it reports a refusal) until a key or a click; the screen under
    // it is put back.
    void Show(std::string_view text, bool beep);

    // The line last shown, whole (before it was cut to fit).
    const std::string& lastText() const { return lastText_; }
    Group& window() { return window_; }

  private:
    Toolkit& toolkit_;
    TextPanel body_;
    TextPanel title_;
    Group window_;
    std::string lastText_;
};

}  // namespace qolmar
