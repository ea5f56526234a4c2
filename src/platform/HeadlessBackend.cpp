// The headless backend's script, key buffer, mouse driver state and virtual clock.
#include "platform/HeadlessBackend.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "platform/Framebuffer.h"

namespace qolmar {

void HeadlessBackend::setMousePresent(bool present, int buttons) {
    // Without a device the button count is stored as 0, whatever was passed in.
    mousePresent_ = present;
    mouseButtons_ = present ? buttons : 0;
}

void HeadlessBackend::pushChar(std::uint8_t character) {
    Step s;
    // A character of 0 makes the same step as pushExtended(0), because readKey takes 0 as the mark
    // of an extended key.
    s.key.character = character;
    script_.push_back(s);
}

void HeadlessBackend::pushText(std::string_view text) {
    for (const char c : text)
        pushChar(static_cast<std::uint8_t>(c));
}

void HeadlessBackend::pushExtended(std::uint8_t scanCode) {
    Step s;
    s.key.scanCode = scanCode;
    script_.push_back(s);
}

void HeadlessBackend::pushMouse(int x, int y, std::uint8_t buttons) {
    Step s;
    s.isMouse = true;
    s.mouse = {x, y, buttons};
    script_.push_back(s);
}

void HeadlessBackend::pushWheel(int notches) {
    // Where the pointer is when the step is taken: the last mouse step scripted before it.
    Step s;
    s.isMouse = true;
    // Starts from the current state in case no mouse step is queued; otherwise the loop ends on
    // the last queued one. After pushMouse(100, 50, 1), pushWheel(2) queues {100, 50, 1} with 2
    // notches. The position is fixed here, so a setMousePosition made before the step is taken
    // does not shift it.
    s.mouse = mouse_;
    for (const Step& earlier : script_) {
        if (earlier.isMouse)
            s.mouse = earlier.mouse;
    }
    s.mouse.wheel = notches;
    script_.push_back(s);
}

bool HeadlessBackend::moveKeySteps() {
    bool moved = false;
    while (!script_.empty()) {
        const Step& s = script_.front();
        if (s.isMouse) {
            if (mousePresent_)
                break;
        } else {
            if (keys_.size() >= kKeyBufferCapacity)
                break;
            keys_.push_back(s.key);
        }
        // Pops only after the last use of s, which refers to the front element. Dropped mouse
        // steps come through here too and so count as progress.
        script_.pop_front();
        moved = true;
    }
    if (moved)
        progress();
    return moved;
}

void HeadlessBackend::progress() {
    fruitless_ = 0;
    hookCalled_ = false;
}

void HeadlessBackend::fruitlessPoll() {
    if (script_.empty() && !somethingWaiting() && !hookCalled_ && idleHook_) {
        // Set before the call, so that a poll made inside the hook does not start the hook again
        // while nothing has been taken.
        hookCalled_ = true;
        idleHook_(*this);
        moveKeySteps();
        if (!script_.empty() || somethingWaiting())
            return;
    }
    // With a limit of 3, two polls in a row return here and the third aborts.
    if (++fruitless_ < pollLimit_)
        return;
    const char* cause = "the input script is exhausted";
    // Only readMouse gets here with keys waiting; the key calls and idle return or stop looping
    // first.
    if (somethingWaiting()) {
        cause = "keys are waiting and the program does not read them";
    } else if (!script_.empty()) {
        cause = script_.front().isMouse
                    ? "the next step is a mouse step and the program does not read the mouse"
                    : "the key buffer is full and the program does not read it";
    }
    std::fprintf(stderr, "qolmar headless backend: %ld polls in a row found no input (%s)\n",
                 fruitless_, cause);
    std::abort();
}

MouseReset HeadlessBackend::resetMouse() {
    if (!mousePresent_)
        return {};
    hideCount_ = -1;
    range_.reset();
    mouse_ = {Framebuffer::kWidth / 2, Framebuffer::kHeight / 2, 0};
    return {true, mouseButtons_};
}

void HeadlessBackend::showPointer() {
    // The count stops at 0, so extra shows do not add up, while each hide needs its own show: two
    // hides from 0 give -2 and take two shows to undo.
    if (mousePresent_ && hideCount_ < 0)
        ++hideCount_;
}

void HeadlessBackend::hidePointer() {
    if (mousePresent_)
        --hideCount_;
}

MouseState HeadlessBackend::readMouse() {
    bool took = moveKeySteps();
    const auto takeMouseStep = [this] {
        if (!mousePresent_ || script_.empty() || !script_.front().isMouse)
            return false;
        const MouseState next = script_.front().mouse;
        script_.pop_front();
        mouse_ = next;
        clampMouse();
        progress();
        return true;
    };
    mouse_.wheel = 0;
    // takeMouseStep stands first because || would skip it whenever key steps had just moved.
    took = takeMouseStep() || took;
    if (!took) {
        fruitlessPoll();
        // A second try, for a mouse step the idle hook may just have pushed.
        takeMouseStep();
    }
    return mouse_;
}

void HeadlessBackend::setMousePosition(int x, int y) {
    if (!mousePresent_)
        return;
    mouse_.x = x;
    mouse_.y = y;
    clampMouse();
}

void HeadlessBackend::setMouseRange(int xMin, int xMax, int yMin, int yMax) {
    if (!mousePresent_)
        return;
    range_.set(xMin, xMax, yMin, yMax);
    clampMouse();
}

void HeadlessBackend::clampMouse() {
    range_.clamp(mouse_.x, mouse_.y);
}

bool HeadlessBackend::keyWaiting() {
    moveKeySteps();
    if (somethingWaiting())
        return true;
    fruitlessPoll();
    return somethingWaiting();
}

std::uint8_t HeadlessBackend::readKey() {
    // A pending scan code goes out before any buffered key. The empty mark is -1 because 0 is a
    // possible code.
    if (pendingScan_ >= 0) {
        const auto scan = static_cast<std::uint8_t>(pendingScan_);
        pendingScan_ = -1;
        progress();
        return scan;
    }
    // Leaves only with a key or through the abort in fruitlessPoll; a mouse step at the head holds
    // back the keys behind it.
    for (;;) {
        moveKeySteps();
        if (!keys_.empty())
            break;
        fruitlessPoll();
    }
    const KeyStroke k = keys_.front();
    keys_.pop_front();
    progress();
    if (k.character != 0)
        return k.character;
    // pushExtended(72) is thus read as 0, then 72. flushKeys between the two reads does not drop
    // the 72.
    pendingScan_ = k.scanCode;
    return 0;
}

void HeadlessBackend::beep(int frequencyHz, int durationMs) {
    // Logged before delay moves the clock: a 200 ms beep at 500 is recorded at 500 and leaves the
    // clock at 700. The fruitless count is kept, so a loop that only beeps and polls still reaches
    // the limit.
    beeps_.push_back({clock_, frequencyHz, durationMs});
    // Something new for the script to answer (every message beeps): rule 6.
    hookCalled_ = false;
    delay(durationMs);
}

void HeadlessBackend::delay(int durationMs) {
    // A negative duration would wrap to a huge value in the unsigned cast.
    if (durationMs > 0)
        clock_ += static_cast<std::uint64_t>(durationMs);
}

void HeadlessBackend::idle(int maxWaitMs) {
    ++presents_;
    lastIdleWait_ = maxWaitMs;
    const bool moved = moveKeySteps();
    // idle leaves a mouse step for readMouse, but its presence means input is ready, so neither
    // the count nor the clock moves.
    const bool mouseStepNext = mousePresent_ && !script_.empty() && script_.front().isMouse;
    if (moved || somethingWaiting() || mouseStepNext)
        return;
    fruitlessPoll();
    // A wait for input passes as the poll interval would: the virtual clock has no input to
    // wait for.
    delay(maxWaitMs < 0 ? kIdlePollMs : maxWaitMs);
}

}  // namespace qolmar
