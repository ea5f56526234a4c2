// The program's two message windows, "Warning" and "Input/Output Error", and the messages shown
// in them: one line of the help file, a 440 Hz beep of "Beep Delay", 700 ms on the screen, the
// pointer hidden meanwhile and the screen under the window put back.
#pragma once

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

class Messages {
  public:
    Messages(Toolkit& toolkit, HelpFile& text);
    Messages(const Messages&) = delete;
    Messages& operator=(const Messages&) = delete;

    void Warning(int item);
    void IoError(int item);
    // What every command that needs a spectrum shows when none is loaded.
    void NoSpectrum() { Warning(kNoSpectrumItem); }

    MessageWindow& warningWindow() { return warning_; }
    MessageWindow& ioErrorWindow() { return ioError_; }

    // The last message shown: its window (null before any) and its item.
    const MessageWindow* lastWindow() const { return lastWindow_; }
    int lastItem() const { return lastItem_; }

  private:
    void show(MessageWindow& window, int item);

    Toolkit& toolkit_;
    HelpFile& text_;
    MessageWindow warning_;
    MessageWindow ioError_;
    const MessageWindow* lastWindow_ = nullptr;
    int lastItem_ = 0;
};

}  // namespace qolmar
