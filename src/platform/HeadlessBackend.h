// The headless backend: a real backend without a window, for the tests and command-line
// rendering. The screen stays in memory (write it with writePng), time is a virtual clock that
// delay and beep advance at once, beeps are logged, and input comes from a script.
//
// The script is a queue of steps, consumed strictly in order:
//   - a key step: a character, or an extended key (the stream then gives 0 and its scan code);
//   - a mouse step: the state {x, y, buttons} the next mouse read reports, with the wheel
//     notches of that step (a wheel step; a read that takes no step reports no wheel).
// The rules:
//   1. Key steps at the head of the script move into the key buffer whenever the program looks at
//      the keyboard (keyWaiting, readKey) or reads the mouse, as many as the buffer has room for
//      (it holds kKeyBufferCapacity keys, as the BIOS buffer does); a key step never gets lost on
//      the way in.
//   2. A mouse read first moves the leading key steps (rule 1), then, when the head is a mouse
//      step, takes it: the position (clamped into the mouse ranges) and buttons become the mouse
//      state, which stays until the next mouse step is taken. One mouse step per read.
//   3. So code that only waits for a key, without reading the mouse, still gets the key steps,
//      and a mouse step is not taken before the key steps scripted ahead of it have moved in.
//   4. flushKeys empties the key buffer only; the script is untouched.
//   5. Without a pointer device (setMousePresent(false)) mouse steps are dropped when they reach
//      the head of the script, and readMouse reports the last state.
//   6. A poll is a mouse read, a key test or read, or an idle call. A poll is fruitless when it
//      takes nothing (no step, no key byte) and, for a key test or idle, finds nothing waiting.
//      On the first fruitless poll after the script ran dry with no key waiting, the idle hook
//      is called, once (again only after something was taken, or after a beep, which every
//      message of the program gives, so a hook can answer the message); it may push more steps (for
//      example "Q" and Enter to end the session), which the same poll then uses. After
//      pollLimit fruitless polls in a row the backend writes a message naming the cause to
//      stderr and aborts the process, so a test that would hang fails instead.
//   7. The virtual clock starts at 0 and moves only by delay, beep and fruitless idle calls
//      (each advances it by its maxWaitMs, a wait for input by kIdlePollMs).
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/Backend.h"
#include "platform/MouseRange.h"

namespace qolmar {

struct BeepRecord {
    std::uint64_t startMs = 0;  // virtual time the tone started
    int frequencyHz = 0;
    int durationMs = 0;
    friend bool operator==(const BeepRecord&, const BeepRecord&) = default;
};

class HeadlessBackend final : public Backend {
  public:
    static constexpr std::size_t kKeyBufferCapacity = 15;
    static constexpr long kDefaultPollLimit = 100000;

    HeadlessBackend() = default;

    // Configuration. A pointer device with 3 buttons is there unless a test says otherwise;
    // resetMouse reports what was set last.
    void setMousePresent(bool present, int buttons = 3);
    void setPollLimit(long fruitlessPolls) { pollLimit_ = fruitlessPolls; }
    void setIdleHook(std::function<void(HeadlessBackend&)> hook) { idleHook_ = std::move(hook); }

    // The script.
    void pushChar(std::uint8_t character);
    void pushText(std::string_view text);  // one character step per byte
    void pushExtended(std::uint8_t scanCode);
    void pushMouse(int x, int y, std::uint8_t buttons = 0);
    // A mouse step that turns the wheel by notches (positive away from the user) where the
    // pointer is, its buttons as they are; the read that takes it reports them, once.
    void pushWheel(int notches);
    // A close request from the window manager: the character 'Q'.
    void pushClose() { pushChar(kCloseKey); }
    std::size_t stepsLeft() const { return script_.size(); }
    std::size_t keysBuffered() const { return keys_.size(); }

    // What the program did.
    const std::vector<BeepRecord>& beeps() const { return beeps_; }
    bool pointerVisible() const { return mousePresent_ && hideCount_ == 0; }
    MouseState mouse() const { return mouse_; }
    int presentCount() const { return presents_; }
    // The maxWaitMs of the last idle call (kWaitForInput included); 0 before any.
    int lastIdleWait() const { return lastIdleWait_; }
    long fruitlessPolls() const { return fruitless_; }

    MouseReset resetMouse() override;
    void showPointer() override;
    void hidePointer() override;
    MouseState readMouse() override;
    void setMousePosition(int x, int y) override;
    void setMouseRange(int xMin, int xMax, int yMin, int yMax) override;

    bool keyWaiting() override;
    std::uint8_t readKey() override;
    void flushKeys() override { keys_.clear(); }

    void beep(int frequencyHz, int durationMs) override;
    void delay(int durationMs) override;
    std::uint64_t milliseconds() override { return clock_; }

    void present() override { ++presents_; }
    void idle(int maxWaitMs) override;

  private:
    struct KeyStroke {
        std::uint8_t character = 0;  // 0 for an extended key
        std::uint8_t scanCode = 0;
    };
    struct Step {
        bool isMouse = false;
        KeyStroke key;
        MouseState mouse;
    };

    // Rule 1 (and rule 5); true when a step was taken.
    bool moveKeySteps();
    bool somethingWaiting() const { return pendingScan_ >= 0 || !keys_.empty(); }
    void progress();
    // Rule 6: counts a fruitless poll; may call the hook (then moves the new key steps in).
    void fruitlessPoll();
    void clampMouse();

    std::deque<Step> script_;
    std::deque<KeyStroke> keys_;
    int pendingScan_ = -1;

    bool mousePresent_ = true;
    int mouseButtons_ = 3;
    MouseState mouse_;
    int hideCount_ = -1;
    MouseRange range_;

    std::uint64_t clock_ = 0;
    std::vector<BeepRecord> beeps_;
    int presents_ = 0;
    int lastIdleWait_ = 0;

    std::function<void(HeadlessBackend&)> idleHook_;
    long pollLimit_ = kDefaultPollLimit;
    long fruitless_ = 0;
    bool hookCalled_ = false;
};

}  // namespace qolmar
