#include "ui/MessageWindow.h"

#include <utility>

#include "ui/HelpFile.h"
#include "ui/Toolkit.h"

namespace qolmar {

std::uint8_t ShowMessage(Toolkit& toolkit, Group& window, HelpFile& text, int first, int count,
                         bool silent, int waitMs, int beepMs) {
    const SaveMode mode = toolkit.saveMode();
    toolkit.SetSaveMode(SaveMode::Memory);
    window.Draw();
    if (View* body = window.Child(0))
        text.Show(*body, 0, 0, first, count);
    if (!silent)
        toolkit.Beep(kMessageBeepHz, beepMs);
    std::uint8_t answer = 0;
    if (waitMs != 0) {
        toolkit.Delay(waitMs);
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
    window_.Add(body_, 1);
    window_.Add(title_, 1);
}

void MessageWindow::Show(HelpFile& text, int item) {
    ShowMessage(toolkit_, window_, text, item, 1, false, kMessageShowMs, toolkit_.BeepDelay());
}

}  // namespace qolmar
