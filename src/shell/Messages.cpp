/*
 * Puts one line of the help file in one of three titled windows and, for failures, sends the same
 * words to the report sink. The public calls differ only in the window and the kind they hand to
 * show, which records the message, reports it if it is a failure and then stays in the window's
 * Show until the message is over.
 */
#include "shell/Messages.h"

#include <utility>

#include "ui/HelpFile.h"
#include "ui/HelpItem.h"
#include "ui/InputManager.h"
#include "ui/Toolkit.h"

namespace qolmar {

Messages::Messages(Toolkit& toolkit, HelpFile& text, MessageReport report)
    : toolkit_(toolkit),
      text_(text),
      report_(std::move(report)),
      warning_(toolkit, "Warning"),
      ioError_(toolkit, "Input/Output Error"),
      done_(toolkit, "Done") {}

void Messages::show(MessageWindow& window, int item, std::string_view subject, Kind kind) {
    const PointerHidden hidden(toolkit_.input());
    lastWindow_ = &window;
    lastItem_ = item;
    lastSubject_ = std::string(subject);
    // An empty std::function throws when it is called, so a missing sink is tested for here.
    if (kind == Kind::Failure && report_) {
        // Said before the window waits, so a script or a log sees it at once. The help file
        // holds the words; without it the item's number stands in.
        text_.Load(item, 1);
        const HelpItem* loaded = text_.Loaded(item);
        std::string line = window.titleText() + ": ";
        if (!subject.empty())
            line += std::string(subject) + ": ";
        line += loaded != nullptr ? loaded->text : "message " + std::to_string(item);
        report_(line);
    }
    // Show blocks while the message is up, so the flag brackets the call.
    showing_ = true;
    window.Show(text_, item, subject, kind == Kind::Hint ? kMessageShowMs : kUntilKeyOrClick);
    showing_ = false;
}

void Messages::Warning(int item, std::string_view subject) {
    show(warning_, item, subject, Kind::Failure);
}

void Messages::IoError(int item, std::string_view subject) {
    show(ioError_, item, subject, Kind::Failure);
}

void Messages::NoSpectrum() {
    show(warning_, kNoSpectrumItem, {}, Kind::Hint);
}

void Messages::Done(int item, std::string_view subject) {
    show(done_, item, subject, Kind::Done);
}

}  // namespace qolmar
