// The windowed backend: the screen in a resizable window titled "qolmar", shown as a 4:3 picture
// scaled with nearest-neighbour sampling (black bars where the window has another shape), the
// host mouse as the mouse driver, host key events as the BIOS key stream, a square tone through
// the audio device when there is one, and waits that sleep while the window stays alive.
//
// Mouse. The host cursor is the driver's arrow: shown and hidden by the driver's show count.
// Positions are the screen pixel under the host cursor, clamped into the driver's ranges; setting
// the position warps the host cursor there while the window has the focus. A press is never lost
// between two reads: a button pressed and released again since the last read is reported held
// once.
//
// Keyboard. Characters come from the host's text input (so the keyboard layout applies), as the
// bytes the host gives (UTF-8 for letters beyond ASCII); Enter, Esc, Backspace and Tab give 13,
// 27, 8 and 9; Up, Down, Left, Right, PgUp, PgDn, Home, End, Ins, Del and F1..F10 (also from the
// keypad with Num Lock off) give 0 and their PC scan code. Other keys give nothing. A close request
// of the window manager gives 'Q'.
//
// Presentation. present() shows the screen as it is now. The rest shows it too when it changed:
// waiting for input (idle, readKey) shows everything drawn before the wait; the waits keep the
// window painted; and the polls (readMouse, keyWaiting) look at the screen every 16 ms while the
// program is busy (input came, the pointer was hidden for drawing, a button is held) and every
// 100 ms otherwise, so a loop that only polls still shows what it draws. Only a changed screen is
// converted and uploaded. idle returns as soon as host input arrives; it sleeps at most 16 ms,
// or, asked to wait for input (kWaitForInput), until the host has an event, however long.
//
// One SdlBackend at a time: SDL's event queue belongs to the process.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/Backend.h"
#include "platform/KeyBuffer.h"
#include "platform/Letterbox.h"
#include "platform/MouseRange.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
union SDL_Event;

namespace qolmar {

class SdlTone;

struct SdlOptions {
    // The window's picture is scale x (640 x 480) pixels; 0 picks the largest scale that fits on
    // the desktop with room to spare.
    int scale = 0;
    // Sound through the audio device when there is one; false keeps every beep silent.
    bool audio = true;
};

class SdlBackend final : public Backend {
  public:
    // Opens the window. On failure (no display, no video driver, another SdlBackend alive)
    // returns null and sets error to one line the caller can print, naming the display tried
    // and the reason: 'cannot open a window on X display ":1": it does not answer (...)'. What
    // the video libraries print themselves meanwhile is kept off the terminal.
    static std::unique_ptr<SdlBackend> create(const SdlOptions& options, std::string& error);
    ~SdlBackend() override;

    MouseReset resetMouse() override;
    void showPointer() override;
    void hidePointer() override;
    MouseState readMouse() override;
    void setMousePosition(int x, int y) override;
    void setMouseRange(int xMin, int xMax, int yMin, int yMax) override;

    bool keyWaiting() override;
    std::uint8_t readKey() override;
    void flushKeys() override;

    void beep(int frequencyHz, int durationMs) override;
    void delay(int durationMs) override;
    std::uint64_t milliseconds() override;

    void present() override;
    void idle(int maxWaitMs) override;

    // True once a beep has reached an audio device: the device is opened at the first beep, so
    // false before it, and false when the host has none.
    bool hasAudio() const;
    // Where the picture is in the window now, in window coordinates.
    Letterbox picture() const;
    // The host renderer that scales the picture ("opengl", "software", ...).
    std::string rendererName() const;

  private:
    SdlBackend() = default;

    // Takes every pending host event; true when there was one.
    bool pumpEvents();
    // The same, unless the host was asked in this very millisecond (the main loop reads the
    // mouse and then the keys; the second question would only cost system calls).
    bool pumpEventsUnlessJustDone();
    // Waits up to timeoutMs (for ever when negative) for a host event and takes it and any others
    // pending.
    bool waitEvents(int timeoutMs);
    void handle(const SDL_Event& event);
    void handleKey(const SDL_Event& event);
    void moveTo(int windowX, int windowY);
    void clampMouse();
    void updateCursor();
    // Presents when the look interval has passed (see SdlBackend.cpp).
    void look();
    bool windowHasFocus() const;

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    std::unique_ptr<SdlTone> tone_;

    std::vector<std::uint8_t> shown_;  // the screen as last uploaded
    bool uploaded_ = false;
    bool redraw_ = true;  // the window needs painting even if the screen did not change
    bool busy_ = false;   // the program may have drawn since the last present
    std::uint64_t lastLook_ = 0;
    std::uint64_t lastPump_ = 0;

    KeyBuffer keys_;

    MouseState mouse_;
    int wheel_ = 0;             // notches since the last readMouse
    std::uint8_t held_ = 0;     // buttons down now
    std::uint8_t latched_ = 0;  // buttons pressed since the last read
    int hideCount_ = -1;
    MouseRange range_;
    bool warped_ = false;  // the host cursor was put at warpedTo_ and has not moved since
    ScreenPoint warpedTo_;
};

}  // namespace qolmar
