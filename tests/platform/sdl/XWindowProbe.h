// The test's own view of the X server the SDL backend draws on: finds the backend's window by its
// title, reads back its pixels as the server holds them, and does what a user or a window manager
// would do to it (resize it, ask it to close, give it the focus). Input events are synthesised
// with xdotool, through the server's XTEST extension, as real devices would send them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct _XDisplay;

namespace qolmar::test {

struct WindowImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;  // 0xRRGGBB, row by row

    std::uint32_t at(int x, int y) const {
        return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                      static_cast<std::size_t>(x)];
    }
};

class XWindowProbe {
  public:
    // Connects to the server named by DISPLAY.
    XWindowProbe();
    ~XWindowProbe();
    XWindowProbe(const XWindowProbe&) = delete;
    XWindowProbe& operator=(const XWindowProbe&) = delete;

    bool connected() const { return display_ != nullptr; }

    // The mapped top-level window with this title that belongs to this process, or 0.
    unsigned long findWindow(const std::string& title);
    // The same for the window of another process (a viewer the test started).
    unsigned long findWindow(const std::string& title, long pid);
    void size(unsigned long window, int& width, int& height);
    WindowImage capture(unsigned long window);
    // Where the host pointer is, relative to the window.
    void pointer(unsigned long window, int& x, int& y);

    // Moves the window to the screen's top left corner with the new size.
    void resize(unsigned long window, int width, int height);
    void focus(unsigned long window);
    // The window manager's close request (WM_DELETE_WINDOW).
    void requestClose(unsigned long window);

  private:
    _XDisplay* display_ = nullptr;
};

// Keeps every shared library loaded now in memory until the process ends. The host's graphics
// driver, loaded for the window and unloaded again when it closes, keeps some memory for the life
// of the process; the sanitizer build can only name (and leave out) that memory while the driver
// is still there when it looks at the end.
void pinLoadedLibraries();

// Runs xdotool with the arguments; true when it ran and succeeded.
bool xdotool(const std::string& arguments);
bool haveXdotool();

}  // namespace qolmar::test
