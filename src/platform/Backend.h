// The host services the program is written against in place of the DOS mouse driver, the BIOS
// keyboard, the PC speaker and the run-time's delay: one abstract backend per host (a window
// through SDL, or the headless backend of the tests). The program polls; nothing here calls back.
//
// Mouse. The pointer position is in screen pixels (0..639, 0..349); a read also gives the wheel
// notches turned since the read before. The driver's own arrow is the
// backend's business (a host cursor, never part of the framebuffer); showPointer and hidePointer
// work like the driver's show and hide: a hide count that starts hidden after a reset, hide
// counts down, show counts up but never above "shown". With no pointer device every operation
// except resetMouse does nothing and readMouse reports the last state (position unchanged, no
// button held).
//
// Keyboard. The keys arrive as the BIOS key stream: a character key gives its character code
// (Enter 13, Esc 27, Backspace 8, Tab 9, printable characters as typed); an extended key gives 0
// and then, on the next read, its PC scan code (kScan... below). A close request from the window
// manager arrives as the character 'Q', so the program asks "Quit Program" as for its Quit button.
//
// Time. milliseconds() is a monotonic clock. delay and beep wait the whole time they are given;
// a windowed backend sleeps meanwhile and keeps its window alive (events pumped, screen
// presented), the headless backend advances a virtual clock at once.
#pragma once

#include <cstdint>

namespace qolmar {

class Framebuffer;

// Buttons as the driver reports them: bit 0 left, bit 1 right, bit 2 middle.
inline constexpr std::uint8_t kLeftButton = 1;
inline constexpr std::uint8_t kRightButton = 2;
inline constexpr std::uint8_t kMiddleButton = 4;

struct MouseState {
    int x = 0;
    int y = 0;
    std::uint8_t buttons = 0;
    // Wheel notches turned since the last read: positive away from the user (scroll up), negative
    // towards the user (scroll down).
    int wheel = 0;

    bool left() const { return (buttons & kLeftButton) != 0; }
    bool right() const { return (buttons & kRightButton) != 0; }
    bool middle() const { return (buttons & kMiddleButton) != 0; }
};

struct MouseReset {
    bool present = false;
    int buttons = 0;  // 0 without a pointer device
};

// PC scan codes of the extended keys (the byte after the 0).
inline constexpr std::uint8_t kScanF1 = 0x3B;  // F1..F10 are 3Bh..44h
inline constexpr std::uint8_t kScanF10 = 0x44;
inline constexpr std::uint8_t kScanHome = 0x47;
inline constexpr std::uint8_t kScanUp = 0x48;
inline constexpr std::uint8_t kScanPgUp = 0x49;
inline constexpr std::uint8_t kScanLeft = 0x4B;
inline constexpr std::uint8_t kScanRight = 0x4D;
inline constexpr std::uint8_t kScanEnd = 0x4F;
inline constexpr std::uint8_t kScanDown = 0x50;
inline constexpr std::uint8_t kScanPgDn = 0x51;
inline constexpr std::uint8_t kScanIns = 0x52;
inline constexpr std::uint8_t kScanDel = 0x53;

inline constexpr std::uint8_t kKeyBackspace = 8;
inline constexpr std::uint8_t kKeyTab = 9;
inline constexpr std::uint8_t kKeyEnter = 13;
inline constexpr std::uint8_t kKeyEsc = 27;
inline constexpr std::uint8_t kCloseKey = 'Q';

// How long a polling loop that found nothing to do waits in idle while something is pending that
// needs it to look round (a button held, a drag). Input ends the wait at once.
inline constexpr int kIdlePollMs = 16;
// The wait of idle for a loop with nothing pending at all (no button held, no pacing, no timer):
// until the next input, however long that takes, so an idle program costs no CPU.
inline constexpr int kWaitForInput = -1;

class Backend {
  public:
    Backend() = default;
    Backend(const Backend&) = delete;
    Backend& operator=(const Backend&) = delete;
    virtual ~Backend() = default;

    // The screen the backend presents; set once by the platform that owns both.
    void attachScreen(const Framebuffer* screen) { screen_ = screen; }

    // Mouse driver.
    // Detects the pointer device; when there is one, also hides the pointer, makes the whole
    // screen the range and puts the pointer in the middle of the screen (320, 175).
    virtual MouseReset resetMouse() = 0;
    virtual void showPointer() = 0;
    virtual void hidePointer() = 0;
    virtual MouseState readMouse() = 0;
    // Moves the pointer; the position is clamped into the ranges.
    virtual void setMousePosition(int x, int y) = 0;
    // Limits the pointer to xMin..xMax and yMin..yMax (swapped when given the wrong way round,
    // and kept on the screen); the pointer is moved into the new range.
    virtual void setMouseRange(int xMin, int xMax, int yMin, int yMax) = 0;

    // Keyboard.
    // True when a byte of the key stream is waiting (the second byte of an extended key
    // included). Never blocks.
    virtual bool keyWaiting() = 0;
    // The next byte of the key stream; waits for a key when none is waiting.
    virtual std::uint8_t readKey() = 0;
    // Empties the pending keys. The scan code of an extended key whose 0 was already read is
    // kept, as the run-time keeps it apart from the BIOS buffer.
    virtual void flushKeys() = 0;

    // Sound and time.
    // Sounds frequencyHz for durationMs (silently when the host has no audio), then stops.
    virtual void beep(int frequencyHz, int durationMs) = 0;
    virtual void delay(int durationMs) = 0;
    virtual std::uint64_t milliseconds() = 0;

    // Presentation and idling.
    // Shows the framebuffer as it is now.
    virtual void present() = 0;
    // Called by a polling loop that found nothing to do: presents the screen and waits until
    // input arrives or maxWaitMs pass (kWaitForInput: until input arrives), so an idle program
    // uses almost no CPU.
    virtual void idle(int maxWaitMs) = 0;

  protected:
    const Framebuffer* screen() const { return screen_; }

  private:
    const Framebuffer* screen_ = nullptr;
};

}  // namespace qolmar
