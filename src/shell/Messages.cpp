#include "shell/Messages.h"

#include "ui/InputManager.h"
#include "ui/Toolkit.h"

namespace qolmar {

Messages::Messages(Toolkit& toolkit, HelpFile& text)
    : toolkit_(toolkit),
      text_(text),
      warning_(toolkit, "Warning"),
      ioError_(toolkit, "Input/Output Error") {}

void Messages::show(MessageWindow& window, int item) {
    const PointerHidden hidden(toolkit_.input());
    lastWindow_ = &window;
    lastItem_ = item;
    window.Show(text_, item);
}

void Messages::Warning(int item) {
    show(warning_, item);
}

void Messages::IoError(int item) {
    show(ioError_, item);
}

}  // namespace qolmar
