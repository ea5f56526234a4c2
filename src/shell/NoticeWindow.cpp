/*
 * Draws a line supplied by the caller in a small titled window and holds the program in a polling
 * loop of its own until a key or a fresh button press. FitLine turns the text into its drawable
 * form and shortens it; Show keeps the whole line aside, draws, waits and then restores the screen
 * and the save mode.
 */
#include "shell/NoticeWindow.h"

#include <utility>

#include "common/DisplayText.h"
#include "ui/InputManager.h"
#include "ui/MessageWindow.h"
#include "ui/Toolkit.h"

namespace qolmar {

namespace {

constexpr int kTextMargin = 4;
constexpr std::string_view kCut = "...";

}  // namespace

std::string FitLine(Toolkit& toolkit, std::string_view text, int room) {
    Graphics& g = toolkit.graphics();
    ApplyStyle(g, TitleStyle, 0);
    std::string t = displayForm(text);
    if (g.textWidth(t) <= room)
        return t;
    // The dots are measured together with the text, so the result fits with them; text that
    // shrinks to nothing leaves the dots alone.
    while (!t.empty() && g.textWidth(t + std::string(kCut)) > room)
        t.pop_back();
    return t + std::string(kCut);
}

NoticeWindow::NoticeWindow(Toolkit& toolkit, std::string title, std::uint8_t titleColour)
    : toolkit_(toolkit),
      body_(toolkit, MessageWindow::kBody, nullptr, {0, 15, 0}, SolidBox,
            {MessageWindow::kBody.w / 2, 10, "", TitleStyle}),
      title_(toolkit, {0, -12, MessageWindow::kBody.w, 12}, &body_, {15, titleColour, 0}, SolidBox,
             {170, 5, std::move(title), TitleStyle}),
      window_(toolkit, 2) {
    window_.Add(body_, 1);
    window_.Add(title_, 1);
}

void NoticeWindow::Show(std::string_view text, bool beep) {
    lastText_ = std::string(text);
    body_.caption = FitLine(toolkit_, text, MessageWindow::kBody.w - 2 * kTextMargin);
    const SaveMode mode = toolkit_.saveMode();
    toolkit_.SetSaveMode(SaveMode::Memory);
    window_.Draw();
    if (beep)
        toolkit_.Beep(kMessageBeepHz, toolkit_.BeepDelay());
    // A key or a click ends it; a button still held from before must be let go first.
    bool held = true;
    for (;;) {
        const Event event = toolkit_.input().PollEvent();
        const bool pressed = event.left || event.middle || event.right;
        if (event.character != 0 || event.scanCode != 0 || (pressed && !held))
            break;
        held = pressed;
        toolkit_.IdleIfQuiet(event);
    }
    // The caller's save mode may go back only after Hide, which runs under RestoreAndDiscard to
    // put the screen back.
    toolkit_.SetSaveMode(SaveMode::RestoreAndDiscard);
    window_.Hide();
    toolkit_.SetSaveMode(mode);
}

}  // namespace qolmar
