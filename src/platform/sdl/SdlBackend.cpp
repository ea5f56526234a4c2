// The windowed backend on SDL2: window, renderer and streaming texture, the host events turned
// into the mouse driver's state and the BIOS key stream, and the waits.
#include "platform/sdl/SdlBackend.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <utility>

#include "platform/Framebuffer.h"
#include "platform/Palette.h"
#include "platform/sdl/QuietStderr.h"
#include "platform/sdl/SdlTone.h"

namespace qolmar {

namespace {

bool gBackendAlive = false;  // SDL's event queue is the process's: one backend at a time

// False for SDL's video drivers that draw into memory only, unless SDL_VIDEODRIVER names the
// driver (whoever sets it knows that nothing will show).
bool presentsOnScreen(const char* driver) {
    if (driver == nullptr)
        return false;
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if (asked != nullptr && SDL_strcasecmp(asked, driver) == 0)
        return true;
    return SDL_strcasecmp(driver, "offscreen") != 0 && SDL_strcasecmp(driver, "dummy") != 0;
}

constexpr int kPictureWidth = 640;  // the 4:3 picture at scale 1
constexpr int kPictureHeight = 480;
// How often the screen is compared with the window's picture: every 16 ms while the program is
// busy, every 100 ms while it only polls and nothing happens (comparing costs more than the poll).
constexpr std::uint64_t kLookIntervalMs = 16;
constexpr std::uint64_t kQuietLookIntervalMs = 100;
constexpr int kWaitSliceMs = 16;  // longest sleep before the window is looked at

// The screen colours as the texture holds them (ARGB8888).
constexpr std::array<std::uint32_t, kPaletteSize> kTextureColours = [] {
    std::array<std::uint32_t, kPaletteSize> colours{};
    for (std::size_t i = 0; i < colours.size(); ++i) {
        const Rgb c = kEgaPalette[i];
        colours[i] = 0xFF000000u | (std::uint32_t{c.r} << 16) | (std::uint32_t{c.g} << 8) | c.b;
    }
    return colours;
}();

std::uint8_t driverButton(std::uint8_t sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT:
            return kLeftButton;
        case SDL_BUTTON_RIGHT:
            return kRightButton;
        case SDL_BUTTON_MIDDLE:
            return kMiddleButton;
        default:
            return 0;
    }
}

// The scan code of an extended key, or 0 for a key that is not one. Keypad keys count only with
// Num Lock off; with it on, they type digits through text input.
std::uint8_t extendedScanCode(SDL_Scancode key, bool numLock) {
    switch (key) {
        case SDL_SCANCODE_UP:
            return kScanUp;
        case SDL_SCANCODE_DOWN:
            return kScanDown;
        case SDL_SCANCODE_LEFT:
            return kScanLeft;
        case SDL_SCANCODE_RIGHT:
            return kScanRight;
        case SDL_SCANCODE_PAGEUP:
            return kScanPgUp;
        case SDL_SCANCODE_PAGEDOWN:
            return kScanPgDn;
        case SDL_SCANCODE_HOME:
            return kScanHome;
        case SDL_SCANCODE_END:
            return kScanEnd;
        case SDL_SCANCODE_INSERT:
            return kScanIns;
        case SDL_SCANCODE_DELETE:
            return kScanDel;
        default:
            break;
    }
    if (key >= SDL_SCANCODE_F1 && key <= SDL_SCANCODE_F10)
        return static_cast<std::uint8_t>(kScanF1 + (key - SDL_SCANCODE_F1));
    if (numLock)
        return 0;
    switch (key) {
        case SDL_SCANCODE_KP_8:
            return kScanUp;
        case SDL_SCANCODE_KP_2:
            return kScanDown;
        case SDL_SCANCODE_KP_4:
            return kScanLeft;
        case SDL_SCANCODE_KP_6:
            return kScanRight;
        case SDL_SCANCODE_KP_9:
            return kScanPgUp;
        case SDL_SCANCODE_KP_3:
            return kScanPgDn;
        case SDL_SCANCODE_KP_7:
            return kScanHome;
        case SDL_SCANCODE_KP_1:
            return kScanEnd;
        case SDL_SCANCODE_KP_0:
            return kScanIns;
        case SDL_SCANCODE_KP_PERIOD:
            return kScanDel;
        default:
            return 0;
    }
}

// The character of a key that text input does not report, or 0.
std::uint8_t controlCharacter(SDL_Scancode key) {
    switch (key) {
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_RETURN2:
        case SDL_SCANCODE_KP_ENTER:
            return kKeyEnter;
        case SDL_SCANCODE_ESCAPE:
            return kKeyEsc;
        case SDL_SCANCODE_BACKSPACE:
            return kKeyBackspace;
        case SDL_SCANCODE_TAB:
            return kKeyTab;
        default:
            return 0;
    }
}

// The display a window is opened on, as its user names it, for the line that says why none could
// be: X's DISPLAY, else Wayland's WAYLAND_DISPLAY; empty when neither is set.
std::string displayTried() {
    const char* x = SDL_getenv("DISPLAY");
    const char* wayland = SDL_getenv("WAYLAND_DISPLAY");
    if (x != nullptr && *x != '\0')
        return std::string("X display \"") + x + "\"";
    if (wayland != nullptr && *wayland != '\0')
        return std::string("Wayland display \"") + wayland + "\"";
    return {};
}

// The one line for a window that could not be opened: the display tried and why.
std::string windowError(const std::string& display, const std::string& reason) {
    return "cannot open a window" + (display.empty() ? std::string() : " on " + display) + ": " +
           reason;
}

int autoScale() {
    SDL_Rect desk{};
    if (SDL_GetDisplayUsableBounds(0, &desk) != 0 || desk.w <= 0 || desk.h <= 0)
        return 1;
    const int fits = std::min(desk.w * 9 / 10 / kPictureWidth, desk.h * 9 / 10 / kPictureHeight);
    return std::max(1, fits);
}

}  // namespace

std::unique_ptr<SdlBackend> SdlBackend::create(const SdlOptions& options, std::string& error) {
    if (gBackendAlive) {
        error = "cannot open a window: the program's window is already open";
        return nullptr;
    }
    SDL_SetMainReady();
    // Ctrl+C in the terminal still ends the program; a window close is the program's own 'Q'.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    // A viewer in a window: the screen saver may run and the desktop keeps compositing.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    // A 640 x 350 picture needs no GPU: the software renderer scales it into the window's own
    // (shared-memory) framebuffer. Starting OpenGL instead loads the GL driver and, without a
    // GPU, its shader compiler, which took two thirds of the time to the first frame. Normal
    // priority, so SDL_RENDER_DRIVER and SDL_FRAMEBUFFER_ACCELERATION in the environment win.
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    const std::string display = displayTried();
    bool initialised = false;
    {
        // The video libraries tell the terminal their own trouble; the error below says it once.
        const QuietStderr quiet;
        initialised = SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
    }
    if (!initialised) {
        error = windowError(display, SDL_GetError());
        SDL_Quit();
        return nullptr;
    }
    // Without a display SDL falls back on its own to a video driver that shows nothing, and the
    // program would run where nobody can see or end it. Such a driver is taken only when it was
    // asked for by name.
    if (!presentsOnScreen(SDL_GetCurrentVideoDriver())) {
        const std::string fallback = SDL_GetCurrentVideoDriver();
        error = display.empty()
                    ? windowError({}, "no display is set (DISPLAY and WAYLAND_DISPLAY are empty)")
                    : windowError(display, "it does not answer (SDL found only its \"" + fallback +
                                               "\" video driver)");
        SDL_Quit();
        return nullptr;
    }
    gBackendAlive = true;
    std::unique_ptr<SdlBackend> b(new SdlBackend);  // from here the destructor cleans up

    const int scale = options.scale > 0 ? options.scale : autoScale();
    b->window_ = SDL_CreateWindow("qolmar", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  kPictureWidth * scale, kPictureHeight * scale,
                                  SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (b->window_ == nullptr) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return nullptr;
    }
    SDL_SetWindowMinimumSize(b->window_, kPictureWidth / 2, kPictureHeight / 2);
    b->renderer_ = SDL_CreateRenderer(b->window_, -1, SDL_RENDERER_ACCELERATED);
    if (b->renderer_ == nullptr)
        b->renderer_ = SDL_CreateRenderer(b->window_, -1, SDL_RENDERER_SOFTWARE);
    if (b->renderer_ != nullptr) {
        b->texture_ =
            SDL_CreateTexture(b->renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                              Framebuffer::kWidth, Framebuffer::kHeight);
    }
    if (b->texture_ == nullptr) {
        error = std::string("cannot draw in the window: ") + SDL_GetError();
        return nullptr;
    }
    SDL_SetTextureScaleMode(b->texture_, SDL_ScaleModeNearest);
    SDL_ShowCursor(SDL_DISABLE);
    SDL_StartTextInput();
    b->tone_ = std::make_unique<SdlTone>(options.audio);
    b->shown_.assign(Framebuffer::kPixelCount, 0);
    b->present();
    return b;
}

SdlBackend::~SdlBackend() {
    tone_.reset();
    if (texture_ != nullptr)
        SDL_DestroyTexture(texture_);
    if (renderer_ != nullptr)
        SDL_DestroyRenderer(renderer_);
    if (window_ != nullptr)
        SDL_DestroyWindow(window_);
    SDL_Quit();
    gBackendAlive = false;
}

bool SdlBackend::hasAudio() const {
    return tone_ != nullptr && tone_->hasDevice();
}

Letterbox SdlBackend::picture() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return Letterbox::fit(w, h);
}

std::string SdlBackend::rendererName() const {
    SDL_RendererInfo info{};
    return SDL_GetRendererInfo(renderer_, &info) == 0 && info.name != nullptr ? info.name : "";
}

// Events.

bool SdlBackend::pumpEvents() {
    lastPump_ = SDL_GetTicks64();
    SDL_Event e;
    bool any = false;
    while (SDL_PollEvent(&e) != 0) {
        handle(e);
        any = true;
    }
    return any;
}

bool SdlBackend::pumpEventsUnlessJustDone() {
    if (SDL_GetTicks64() == lastPump_)
        return false;
    return pumpEvents();
}

bool SdlBackend::waitEvents(int timeoutMs) {
    SDL_Event e;
    const int got =
        timeoutMs < 0 ? SDL_WaitEvent(&e) : SDL_WaitEventTimeout(&e, std::max(timeoutMs, 1));
    if (got == 0) {
        lastPump_ = SDL_GetTicks64();  // the host was just asked
        return false;
    }
    handle(e);
    pumpEvents();
    return true;
}

void SdlBackend::handle(const SDL_Event& e) {
    busy_ = true;
    switch (e.type) {
        case SDL_MOUSEMOTION:
            moveTo(e.motion.x, e.motion.y);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            moveTo(e.button.x, e.button.y);
            const std::uint8_t bit = driverButton(e.button.button);
            if (e.type == SDL_MOUSEBUTTONDOWN) {
                held_ |= bit;
                latched_ |= bit;
            } else {
                held_ &= static_cast<std::uint8_t>(~bit);
            }
            break;
        }
        case SDL_MOUSEWHEEL:
            // Natural scrolling (a flipped wheel) reports its direction the other way round.
            wheel_ += e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
            break;
        case SDL_KEYDOWN:
            handleKey(e);
            break;
        case SDL_TEXTINPUT:
            for (const char* c = e.text.text; *c != '\0'; ++c)
                keys_.putChar(static_cast<std::uint8_t>(*c));
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_CLOSE:
                    keys_.putChar(kCloseKey);
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    held_ = 0;  // the button releases now go to another window
                    break;
                default:
                    redraw_ = true;  // shown, exposed, resized, restored...
                    break;
            }
            break;
        case SDL_QUIT:
            keys_.putChar(kCloseKey);
            break;
        default:
            break;
    }
}

void SdlBackend::handleKey(const SDL_Event& e) {
    const SDL_Scancode key = e.key.keysym.scancode;
    if (const std::uint8_t c = controlCharacter(key); c != 0) {
        keys_.putChar(c);
        return;
    }
    const bool numLock = (e.key.keysym.mod & KMOD_NUM) != 0;
    if (const std::uint8_t scan = extendedScanCode(key, numLock); scan != 0)
        keys_.putExtended(scan);
}

// Mouse driver.

void SdlBackend::moveTo(int windowX, int windowY) {
    if (warped_ && ScreenPoint{windowX, windowY} == warpedTo_)
        return;  // the host's echo of our own warp: keep the position that was set
    warped_ = false;
    const ScreenPoint p = picture().toScreen(windowX, windowY);
    mouse_.x = p.x;
    mouse_.y = p.y;
    clampMouse();
}

void SdlBackend::clampMouse() {
    range_.clamp(mouse_.x, mouse_.y);
}

void SdlBackend::updateCursor() {
    SDL_ShowCursor(hideCount_ == 0 ? SDL_ENABLE : SDL_DISABLE);
}

bool SdlBackend::windowHasFocus() const {
    return (SDL_GetWindowFlags(window_) & (SDL_WINDOW_INPUT_FOCUS | SDL_WINDOW_MOUSE_FOCUS)) != 0;
}

MouseReset SdlBackend::resetMouse() {
    hideCount_ = -1;
    updateCursor();
    range_.reset();
    setMousePosition(Framebuffer::kWidth / 2, Framebuffer::kHeight / 2);
    return {true, 3};
}

void SdlBackend::showPointer() {
    busy_ = true;  // the program draws between hiding and showing the pointer
    if (hideCount_ < 0 && ++hideCount_ == 0)
        updateCursor();
}

void SdlBackend::hidePointer() {
    busy_ = true;
    if (hideCount_-- == 0)
        updateCursor();
}

MouseState SdlBackend::readMouse() {
    pumpEventsUnlessJustDone();
    look();
    MouseState m = mouse_;
    m.buttons = static_cast<std::uint8_t>(held_ | latched_);
    latched_ = 0;
    m.wheel = std::exchange(wheel_, 0);
    if (m.buttons != 0)
        busy_ = true;  // a held button makes the program act, and draw, pass after pass
    return m;
}

void SdlBackend::setMousePosition(int x, int y) {
    pumpEvents();  // motion that happened before the call must not undo it later
    mouse_.x = x;
    mouse_.y = y;
    clampMouse();
    if (!windowHasFocus())
        return;  // never pull the host cursor into a window the user is not working in
    warpedTo_ = picture().toWindow(mouse_.x, mouse_.y);
    warped_ = true;
    SDL_WarpMouseInWindow(window_, warpedTo_.x, warpedTo_.y);
}

void SdlBackend::setMouseRange(int xMin, int xMax, int yMin, int yMax) {
    range_.set(xMin, xMax, yMin, yMax);
    clampMouse();
}

// Keyboard.

bool SdlBackend::keyWaiting() {
    pumpEventsUnlessJustDone();
    look();
    return keys_.waiting();
}

std::uint8_t SdlBackend::readKey() {
    if (!keys_.waiting() && !pumpEvents())
        present();  // about to wait for the user: show everything first
    while (!keys_.waiting()) {
        waitEvents(kWaitSliceMs * 4);
        look();
    }
    busy_ = true;
    return keys_.read();
}

void SdlBackend::flushKeys() {
    pumpEvents();
    keys_.flush();
}

// Sound and time.

void SdlBackend::beep(int frequencyHz, int durationMs) {
    if (durationMs <= 0)
        return;
    tone_->start(frequencyHz);
    delay(durationMs);
    tone_->stop();
}

void SdlBackend::delay(int durationMs) {
    present();
    if (durationMs <= 0) {
        pumpEvents();
        return;
    }
    const std::uint64_t end = SDL_GetTicks64() + static_cast<std::uint64_t>(durationMs);
    for (;;) {
        const std::uint64_t now = SDL_GetTicks64();
        if (now >= end)
            break;
        waitEvents(static_cast<int>(std::min<std::uint64_t>(end - now, kWaitSliceMs)));
        look();
    }
}

std::uint64_t SdlBackend::milliseconds() {
    return SDL_GetTicks64();
}

// Presentation.

void SdlBackend::look() {
    const std::uint64_t since = SDL_GetTicks64() - lastLook_;
    if (since >= kQuietLookIntervalMs || (busy_ && since >= kLookIntervalMs))
        present();
}

void SdlBackend::present() {
    lastLook_ = SDL_GetTicks64();
    busy_ = false;
    bool changed = false;
    if (const Framebuffer* s = screen(); s != nullptr) {
        const auto pixels = s->pixels();
        if (!uploaded_ || std::memcmp(pixels.data(), shown_.data(), pixels.size()) != 0) {
            void* texels = nullptr;
            int pitch = 0;
            if (SDL_LockTexture(texture_, nullptr, &texels, &pitch) == 0) {
                for (int y = 0; y < Framebuffer::kHeight; ++y) {
                    auto* row =
                        reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(texels) +
                                                         static_cast<std::ptrdiff_t>(y) * pitch);
                    const std::uint8_t* src = pixels.data() + std::size_t{Framebuffer::kWidth} * y;
                    for (int x = 0; x < Framebuffer::kWidth; ++x)
                        row[x] = kTextureColours[src[x] & 0x0F];
                }
                SDL_UnlockTexture(texture_);
                std::memcpy(shown_.data(), pixels.data(), pixels.size());
                uploaded_ = true;
                changed = true;
            }
        }
    }
    if (!changed && !redraw_)
        return;
    redraw_ = false;
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    if (uploaded_) {
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(renderer_, &w, &h);
        const Letterbox box = Letterbox::fit(w, h);
        const SDL_Rect dst{box.x, box.y, box.width, box.height};
        SDL_RenderCopy(renderer_, texture_, nullptr, &dst);
    }
    SDL_RenderPresent(renderer_);
}

void SdlBackend::idle(int maxWaitMs) {
    // Whatever the program drew since it last had input is shown before it sleeps.
    if (busy_ || redraw_)
        present();
    else
        look();
    if (keys_.waiting() || latched_ != 0 || maxWaitMs == 0) {
        pumpEvents();
        return;
    }
    if (maxWaitMs < 0) {
        // Nothing is pending: the screen goes up as it is (also a change no busy flag saw), and
        // the program sleeps until the host has an event for it, however long that is.
        present();
        waitEvents(-1);
        return;
    }
    // Returns at once when events are pending, else sleeps until one comes.
    waitEvents(std::min<int>(maxWaitMs, static_cast<int>(kLookIntervalMs)));
}

}  // namespace qolmar
