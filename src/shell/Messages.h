// The program's message windows, "Warning", "Input/Output Error" and "Done", and the messages
// shown in them: one line of the help file and, below it, the file (or other thing) it is about,
// a 440 Hz beep of "Beep Delay", on the screen until a key or a click, the pointer hidden
// meanwhile and the screen under the window put back. Every message that reports a failure (all
// of "Warning" and "Input/Output Error" but the refusal for want of a spectrum) also goes to the
// report sink as one line, "<window>: <subject>: <text>", which the viewer writes to stderr.
// This is the one way the program tells the user something went wrong:
//
//   messages.IoError(kCannotReadItem, path);   // "Input/Output Error: /data/x.cal: This file..."
//   messages.Done(kSettingsWrittenItem, path); // a success, on the screen only
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "ui/MessageWindow.h"

namespace qolmar {

class HelpFile;
class Toolkit;

// Help items of the messages.
inline constexpr int kQuitQuestionItem = 1;
inline constexpr int kCannotReadItem = 2;
inline constexpr int kExportFailedItem = 3;
inline constexpr int kReplaceQuestionItem = 4;
inline constexpr int kNoMemoryItem = 5;
inline constexpr int kInvalidFileItem = 6;
inline constexpr int kNoFormatItem = 7;
inline constexpr int kUnknownLoadFailureItem = 11;
inline constexpr int kNoSpectrumItem = 9;
inline constexpr int kFileMissingItem = 195;
inline constexpr int kShortDataItem = 196;
inline constexpr int kPathTooLongItem = 197;
inline constexpr int kListIncompleteItem = 198;
inline constexpr int kNoExportWriterItem = 199;
inline constexpr int kNotADecayItem = 200;
inline constexpr int kTransformFailedItem = 201;
inline constexpr int kSettingsWrittenItem = 202;
inline constexpr int kSizeNotReducedItem = 203;

// Where messages that report a failure go as one line each; empty for nowhere.
using MessageReport = std::function<void(const std::string& line)>;

class Messages {
  public:
    Messages(Toolkit& toolkit, HelpFile& text, MessageReport report = {});
    Messages(const Messages&) = delete;
    Messages& operator=(const Messages&) = delete;

    // Failures, shown and reported; subject names the file concerned (empty for none).
    void Warning(int item, std::string_view subject = {});
    void IoError(int item, std::string_view subject = {});
    // What every command that needs a spectrum shows when none is loaded: a hint, not a failure,
    // so it is not reported and goes by itself after 700 ms.
    void NoSpectrum();
    // What a command did, when that is worth saying (a file written, a value kept).
    void Done(int item, std::string_view subject = {});

    MessageWindow& warningWindow() { return warning_; }
    MessageWindow& ioErrorWindow() { return ioError_; }
    MessageWindow& doneWindow() { return done_; }

    // The last message shown: its window (null before any) and its item.
    const MessageWindow* lastWindow() const { return lastWindow_; }
    int lastItem() const { return lastItem_; }
    // The subject of the last message (empty before any, or for a message about nothing).
    const std::string& lastSubject() const { return lastSubject_; }
    // True while a message is on the screen.
    bool showing() const { return showing_; }

  private:
    enum class Kind : std::uint8_t { Failure, Hint, Done };
    void show(MessageWindow& window, int item, std::string_view subject, Kind kind);

    Toolkit& toolkit_;
    HelpFile& text_;
    MessageReport report_;
    MessageWindow warning_;
    MessageWindow ioError_;
    MessageWindow done_;
    std::string lastSubject_;
    bool showing_ = false;
    const MessageWindow* lastWindow_ = nullptr;
    int lastItem_ = 0;
};

}  // namespace qolmar
