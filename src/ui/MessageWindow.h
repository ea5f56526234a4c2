// Message windows: a small window over the screen showing numbered help items (one line of
// text) and, below it, what the message is about (a file's path), with a beep, closed after a
// time or by a key or click, the screen under it put back exactly.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "ui/Group.h"
#include "ui/TextPanel.h"

namespace qolmar {

class HelpFile;
class Toolkit;

inline constexpr int kMessageBeepHz = 440;
inline constexpr int kMessageShowMs = 700;
// The wait of ShowMessage that ends with a key or a click (Toolkit::WaitForKeyOrClick).
inline constexpr int kUntilKeyOrClick = -1;

// Shows window with the items first .. first + count - 1 of text drawn into its body (child 0)
// at offset (0, 0): draws it with its background saved, beeps at 440 Hz for beepMs unless silent,
// then waits waitMs milliseconds, or for waitMs 0 empties the keyboard and waits for a key, or for
// kUntilKeyOrClick waits for a key or a click (keys typed before it showed count), and
// hides the window again, putting back the screen under it. The save mode is the same afterwards.
// Returns the key (its character, or an extended key's scan code) after a wait for a key, and 0
// after a timed wait or a click. An item the help file does not hold draws nothing; the window
// still shows, beeps and closes. Callers hide the pointer around the call. A subject, when given,
// is drawn centred at (kSubjectX, kSubjectY) of the body as well.
std::uint8_t ShowMessage(Toolkit& toolkit, Group& window, HelpFile& text, int first, int count,
                         bool silent, int waitMs, int beepMs, std::string_view subject = {});

// One of the program's message windows ("Warning", "Input/Output Error", ...): a white body of
// 341 x 21 at (150, 150) with a red title bar above it, both saving what they cover. A message
// about something (a file) is 12 pixels taller, with that below the item's line.
class MessageWindow {
  public:
    static constexpr Bounds kBody{150, 150, 341, 21};
    static constexpr int kSubjectLineHeight = 12;
    // Where the subject line is centred in the taller body, and how wide it may be.
    static constexpr int kSubjectX = 170;
    static constexpr int kSubjectY = 25;
    static constexpr int kSubjectRoom = 331;

    MessageWindow(Toolkit& toolkit, std::string title);

    // The program's messages: help item `item`, with subject (when not empty) on a line of its
    // own below it, cut at its front to fit, a beep of "Beep Delay", and on the screen until a
    // key or a click (or for waitMs, when that is more than 0).
    void Show(HelpFile& text, int item, std::string_view subject = {},
              int waitMs = kUntilKeyOrClick);

    const std::string& titleText() const { return title_.caption; }

    Group& window() { return window_; }
    Panel& body() { return body_; }
    TextPanel& title() { return title_; }

  private:
    Toolkit& toolkit_;
    Panel body_;
    TextPanel title_;
    Group window_;
};

}  // namespace qolmar
