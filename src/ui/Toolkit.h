// The toolkit's context: what every control draws on, reads from and waits with. One Toolkit is
// built by the application at start-up and passed to every control it builds (controls keep a
// reference); a test builds a fresh one on a headless platform.
//
// It holds the graphics library, the backend (mouse, keys, sound, time), the heap budget for
// saved screen images, the save mode, the input manager, the press-feedback switch, the two
// settings the toolkit reads ("Mouse Delay" and "Beep Delay", owned by the settings and reached
// through pointers), the pointer regions live on the main screen and under a modal window, and
// the done flag of the modal run.
//
// Modal run of a window (RunModal): only the modal regions live, the window drawn with its
// background saved, optional help items drawn into its body, then poll and dispatch to the window
// until one of its buttons calls EndModal, the window hidden with its background put back and
// released, the main regions live again and a pause of "Mouse Delay" so the closing key or click
// does not reach the screen below.
//
// Building and running a window, the "Quit Program" confirmation for example (positions of the
// children are relative to the body, child 0; the save flag 1 goes to the body and the title bar,
// which cover the window):
//
//   Panel body(tk, {150, 150, 341, 51}, nullptr, {0, 15, 0}, SolidBox);
//   TextPanel title(tk, {0, -12, 341, 12}, &body, {15, 12, 0}, SolidBox,
//                   {170, 4, "Quit Program", TitleStyle});
//   PushButton ok(tk, {65, 26, 71, 18}, &body, {12, 15, 12}, BevelFace, {35, 7, "OK", TitleStyle},
//                 {1, kKeyEnter, 0}, [&](int) { answer = true; tk.EndModal(); }, true);
//   PushButton cancel(tk, {205, 26, 71, 18}, &body, {9, 15, 9}, BevelFace,
//                     {35, 7, "Cancel", TitleStyle}, {1, kKeyEsc, kKeyEsc}, tk.EndModalAction(),
//                     true);
//   Group window(tk, 4);
//   window.Add(body, 1);
//   window.Add(title, 1);
//   window.Add(ok, 0);
//   window.Add(cancel, 0);
//   window.SetEnabled(ChildRange(2, 3));
//   tk.RunModal(window, &helpFile, 1, 1);  // with the question, help item 1, in the body
#pragma once

#include <cstdint>

#include "platform/Backend.h"
#include "platform/Graphics.h"
#include "platform/HeapBudget.h"
#include "platform/Platform.h"
#include "ui/Group.h"
#include "ui/InputManager.h"

namespace qolmar {

class HelpFile;

enum class SaveMode : std::uint8_t { None = 0, Memory = 1, RestoreAndDiscard = 4 };

inline constexpr std::uint16_t kDefaultMouseDelayMs = 200;
inline constexpr std::uint16_t kDefaultBeepDelayMs = 300;
// How long a polling loop that found nothing waits for input before it looks again, while
// something pending needs it to look (a held button); with nothing pending it waits for input.
inline constexpr int kIdleWaitMs = kIdlePollMs;

class Toolkit {
  public:
    // Resets the mouse driver, then builds the input manager (which sets the mouse ranges). The
    // graphics mode is opened by the caller.
    Toolkit(Graphics& graphics, Backend& backend, HeapBudget& heap);
    explicit Toolkit(Platform& platform)
        : Toolkit(platform.graphics(), platform.backend(), platform.heap()) {}
    Toolkit(const Toolkit&) = delete;
    Toolkit& operator=(const Toolkit&) = delete;

    Graphics& graphics() { return graphics_; }
    Backend& backend() { return backend_; }
    HeapBudget& heap() { return heap_; }
    InputManager& input() { return input_; }

    SaveMode saveMode() const { return saveMode_; }
    void SetSaveMode(SaveMode mode) { saveMode_ = mode; }

    // The mouse driver as the reset found it.
    bool mousePresent() const { return mouse_.present; }
    int mouseButtons() const { return mouse_.buttons; }

    // Buttons give their pressed look only while this is on.
    bool pressFeedback = true;

    // Points the two delays at the settings' variables (milliseconds); until then, and for a
    // null pointer, the defaults 200 and 300 apply.
    void BindDelays(const std::uint16_t* mouseDelayMs, const std::uint16_t* beepDelayMs);
    int MouseDelay() const { return *mouseDelay_; }
    int BeepDelay() const { return *beepDelay_; }

    // The pointer regions live on the main screen (regions 0 and 1) and under a modal window
    // (region 1, the driver's arrow, so that no plot cursor shows over a window).
    ChildSet mainRegions = ChildRange(0, 1);
    ChildSet modalRegions = ChildRange(1, 1);

    // The modal run described above. firstItem and itemCount name help items drawn into the
    // window's body (none when itemCount is 0 or there is no help file). The save mode is left
    // at RestoreAndDiscard.
    void RunModal(Group& window, HelpFile* text = nullptr, int firstItem = 0, int itemCount = 0);
    // Ends the modal run under way (the done flag); a button of the window calls it.
    void EndModal() { done_ = true; }
    bool ModalDone() const { return done_; }
    void ClearModalDone() { done_ = false; }
    // An action that ends the modal run: for "Cancel" and "Exit".
    Action EndModalAction() {
        return [this](int) { EndModal(); };
    }

    // For polling loops: when the event holds no key and no button and the pointer did not move,
    // nothing is pending, so it waits for the next input (the screen is presented first). The
    // waits of the program (Mouse Delay, beeps, messages) are delays of their own and never
    // reach here.
    void IdleIfQuiet(const Event& event);

    // Sound and keyboard.
    void Beep(int frequencyHz, int durationMs) { backend_.beep(frequencyHz, durationMs); }
    void Delay(int durationMs) { backend_.delay(durationMs); }
    // Empties the keys waiting in the keyboard; keys already in the queues stay there.
    void FlushKeyboard() { backend_.flushKeys(); }
    // Waits for a key read from the keyboard itself (not the queues): its character, or an
    // extended key's scan code.
    std::uint8_t WaitForAnyKey();
    // Waits for a key or a click, whichever comes first: the key (as WaitForAnyKey gives it), or
    // 0 for a click. A button still held when the wait begins (the click that led here) counts
    // only once it was let go and pressed again; a click ends when its button is released, so
    // it reaches nothing below.
    std::uint8_t WaitForKeyOrClick();

  private:
    Graphics& graphics_;
    Backend& backend_;
    HeapBudget& heap_;
    MouseReset mouse_;
    SaveMode saveMode_ = SaveMode::None;
    std::uint16_t defaultMouseDelay_ = kDefaultMouseDelayMs;
    std::uint16_t defaultBeepDelay_ = kDefaultBeepDelayMs;
    const std::uint16_t* mouseDelay_ = &defaultMouseDelay_;
    const std::uint16_t* beepDelay_ = &defaultBeepDelay_;
    bool done_ = false;
    InputManager input_;  // last: its constructor uses the members above
};

// For a window's own modal loop (one that needs more than RunModal does each iteration): clears
// the done flag while it lives and then gives an outer run its flag back.
class ModalScope {
  public:
    explicit ModalScope(Toolkit& toolkit) : toolkit_(toolkit), outerDone_(toolkit.ModalDone()) {
        toolkit_.ClearModalDone();
    }
    ModalScope(const ModalScope&) = delete;
    ModalScope& operator=(const ModalScope&) = delete;
    ~ModalScope() {
        if (outerDone_) {
            toolkit_.EndModal();
        } else {
            toolkit_.ClearModalDone();
        }
    }

  private:
    Toolkit& toolkit_;
    bool outerDone_;
};

}  // namespace qolmar
