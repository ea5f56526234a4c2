/*
 * Shows a message over the screen and blocks until its wait ends. ShowMessage does the whole cycle
 * for a group whose child 0 is the body: it draws with the background kept, adds the text and
 * subject, beeps, waits, then hides the window and returns the answer. MessageWindow builds such a
 * group and adjusts the body height around that call.
 */
#include "ui/MessageWindow.h"

#include <utility>

#include "common/DisplayText.h"
#include "ui/HelpFile.h"
#include "ui/TextStyle.h"
#include "ui/Toolkit.h"

namespace qolmar {

namespace {

// The text of a subject line as it fits into room pixels: whole, or "..." and as much of its end
// as fits (a path's end names the file).
std::string fittedFromTheEnd(Graphics& g, std::string_view subject, int room) {
    std::string shown = displayForm(subject);
    if (g.textWidth(shown) <= room)
        return shown;
    constexpr std::string_view kEllipsis = "...";
    // The dots are measured along with the text. If not even one character fits beside them, the
    // dots are returned alone.
    while (!shown.empty() && g.textWidth(std::string(kEllipsis) + shown) > room)
        shown.erase(0, 1);
    return std::string(kEllipsis) + shown;
}

}  // namespace

std::uint8_t ShowMessage(Toolkit& toolkit, Group& window, HelpFile& text, int first, int count,
                         bool silent, int waitMs, int beepMs, std::string_view subject) {
    const SaveMode mode = toolkit.saveMode();
    // The mode must be set before the draw, since the later Hide puts back what was saved there.
    toolkit.SetSaveMode(SaveMode::Memory);
    window.Draw();
    if (View* body = window.Child(0))
        text.Show(*body, 0, 0, first, count);
    if (View* body = window.Child(0); body != nullptr && !subject.empty()) {
        Graphics& g = toolkit.graphics();
        ApplyStyle(g, TitleStyle, 0);
        g.outTextXY(body->AbsoluteX() + MessageWindow::kSubjectX,
                    body->AbsoluteY() + MessageWindow::kSubjectY,
                    fittedFromTheEnd(g, subject, MessageWindow::kSubjectRoom));
    }
    if (!silent)
        toolkit.Beep(kMessageBeepHz, beepMs);
    std::uint8_t answer = 0;
    if (waitMs > 0) {
        toolkit.Delay(waitMs);
    } else if (waitMs == kUntilKeyOrClick) {
        // This path does not flush, so a key typed ahead can answer at once.
        answer = toolkit.WaitForKeyOrClick();
    } else {
        toolkit.FlushKeyboard();
        answer = toolkit.WaitForAnyKey();
    }
    toolkit.SetSaveMode(SaveMode::RestoreAndDiscard);
    window.Hide();
    toolkit.SetSaveMode(mode);
    return answer;
}

MessageWindow::MessageWindow(Toolkit& toolkit, std::string title)
    : toolkit_(toolkit),
      body_(toolkit, kBody, nullptr, {0, 15, 0}, SolidBox),
      title_(toolkit, {0, -12, kBody.w, 12}, &body_, {15, 12, 0}, SolidBox,
             {170, 5, std::move(title), TitleStyle}),
      window_(toolkit, 2) {
    // The body goes in first because ShowMessage draws its text into child 0.
    window_.Add(body_, 1);
    window_.Add(title_, 1);
}

void MessageWindow::Show(HelpFile& text, int item, std::string_view subject, int waitMs) {
    // With a subject the body is 21 + 12 = 33 pixels high. The height may go back only after
    // ShowMessage returns, as the window is drawn and hidden at this size.
    body_.h = kBody.h + (subject.empty() ? 0 : kSubjectLineHeight);
    ShowMessage(toolkit_, window_, text, item, 1, false, waitMs, toolkit_.BeepDelay(), subject);
    body_.h = kBody.h;
}

}  // namespace qolmar
