/*
 * Inspects and drives a window over one Xlib connection, which opens with the probe and closes
 * with it. The window methods pass that connection straight to Xlib, so connected() has to be true
 * before they are called. findWindow searches the root's children for an id, which the other
 * methods then read from or act on. Those that change the window or send to it end with XSync, so
 * the server has processed the request by the time they return. The free functions at the end need
 * no connection.
 */
#include "XWindowProbe.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <dlfcn.h>
#include <link.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace qolmar::test {

namespace {

// Counts the zero bits below a channel's mask: 0xFF0000 gives 16, 0xFF gives 0. A zero mask also
// gives 0; without that test the loop would never end.
int maskShift(unsigned long mask) {
    int shift = 0;
    while (mask != 0 && (mask & 1) == 0) {
        mask >>= 1;
        ++shift;
    }
    return shift;
}

// A request the server refuses (a window that went away meanwhile) fails that probe; it must not
// end the test program, as Xlib's default handler would.
int ignoreError(Display*, XErrorEvent* e) {
    std::fprintf(stderr, "X error %d on request %d\n", e->error_code, e->request_code);
    return 0;
}

// The process that owns a window, as its client recorded it; -1 when it did not.
long windowPid(Display* display, Window window) {
    const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    long pid = -1;
    if (XGetWindowProperty(display, window, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format,
                           &count, &after, &data) == Success &&
        data != nullptr) {
        // For format 32 Xlib hands back an array of long, eight bytes each on 64-bit Linux,
        // whatever the 32 suggests.
        if (format == 32 && count == 1)
            pid = *reinterpret_cast<long*>(data);
        // Also needed when the count is 0, as Xlib allocates a buffer even for an empty property.
        XFree(data);
    }
    return pid;
}

}  // namespace

XWindowProbe::XWindowProbe() : display_(XOpenDisplay(nullptr)) {
    // Xlib has one error handler for the whole process, so this one also serves connections opened
    // elsewhere in it.
    XSetErrorHandler(&ignoreError);
}

XWindowProbe::~XWindowProbe() {
    if (display_ != nullptr)
        XCloseDisplay(display_);
}

unsigned long XWindowProbe::findWindow(const std::string& title) {
    return findWindow(title, static_cast<long>(getpid()));
}

unsigned long XWindowProbe::findWindow(const std::string& title, long pid) {
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(display_, DefaultRootWindow(display_), &root, &parent, &children, &count) == 0)
        return 0;
    Window found = 0;
    // The server lists children from the bottom of the stack up, so the lowest of several matches
    // wins.
    for (unsigned int i = 0; i < count && found == 0; ++i) {
        char* name = nullptr;
        if (XFetchName(display_, children[i], &name) != 0 && name != nullptr) {
            XWindowAttributes a;
            // Comparing the title first spares the other windows two more round trips. A window
            // created but not yet mapped is passed over.
            if (title == name && XGetWindowAttributes(display_, children[i], &a) != 0 &&
                a.map_state == IsViewable && windowPid(display_, children[i]) == pid)
                found = children[i];
            XFree(name);
        }
    }
    if (children != nullptr)
        XFree(children);
    return found;
}

void XWindowProbe::size(unsigned long window, int& width, int& height) {
    XWindowAttributes a;
    XGetWindowAttributes(display_, window, &a);
    width = a.width;
    height = a.height;
}

WindowImage XWindowProbe::capture(unsigned long window) {
    WindowImage image;
    size(window, image.width, image.height);
    XImage* x = XGetImage(display_, window, 0, 0, static_cast<unsigned>(image.width),
                          static_cast<unsigned>(image.height), AllPlanes, ZPixmap);
    if (x == nullptr) {
        // The size was filled in before the read failed; clearing it keeps width times height
        // equal to the number of pixels.
        image.width = image.height = 0;
        return image;
    }
    const int rs = maskShift(x->red_mask), gs = maskShift(x->green_mask),
              bs = maskShift(x->blue_mask);
    image.pixels.reserve(static_cast<std::size_t>(image.width) * image.height);
    for (int y = 0; y < image.height; ++y) {
        for (int px = 0; px < image.width; ++px) {
            // With masks 0xFF0000, 0xFF00 and 0xFF, the value 0x123456 splits into 0x12, 0x34 and
            // 0x56 and is packed again as 0x123456. A visual with red in the low byte ends in the
            // same order.
            const unsigned long p = XGetPixel(x, px, y);
            const auto r = static_cast<std::uint32_t>((p & x->red_mask) >> rs) & 0xFF;
            const auto g = static_cast<std::uint32_t>((p & x->green_mask) >> gs) & 0xFF;
            const auto b = static_cast<std::uint32_t>((p & x->blue_mask) >> bs) & 0xFF;
            image.pixels.push_back((r << 16) | (g << 8) | b);
        }
    }
    XDestroyImage(x);
    return image;
}

void XWindowProbe::pointer(unsigned long window, int& x, int& y) {
    Window root = 0, child = 0;
    int rootX = 0, rootY = 0;
    unsigned int mask = 0;
    XQueryPointer(display_, window, &root, &child, &rootX, &rootY, &x, &y, &mask);
}

void XWindowProbe::resize(unsigned long window, int width, int height) {
    // At the top left, so that the whole window stays on the screen and can be read back.
    XMoveResizeWindow(display_, window, 0, 0, static_cast<unsigned>(width),
                      static_cast<unsigned>(height));
    // Waits for the server only; the window's owner may not have handled its resize event yet.
    XSync(display_, False);
}

void XWindowProbe::focus(unsigned long window) {
    XSetInputFocus(display_, window, RevertToParent, CurrentTime);
    XSync(display_, False);
}

void XWindowProbe::requestClose(unsigned long window) {
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = window;
    e.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = static_cast<long>(XInternAtom(display_, "WM_DELETE_WINDOW", False));
    e.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the event goes to the client that created the window, and that
    // client decides whether to close.
    XSendEvent(display_, window, False, NoEventMask, &e);
    XSync(display_, False);
}

void pinLoadedLibraries() {
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void*) {
            // The main program is listed with an empty name and is skipped. RTLD_NOLOAD loads
            // nothing new; it lets RTLD_NODELETE be added to a library already in memory.
            if (info->dlpi_name != nullptr && info->dlpi_name[0] != '\0')
                dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            return 0;
        },
        nullptr);
}

// The arguments reach a shell unquoted, so the caller must quote titles with spaces or special
// characters.
bool xdotool(const std::string& arguments) {
    const std::string command = "xdotool " + arguments + " >/dev/null 2>&1";
    return std::system(command.c_str()) == 0;
}

bool haveXdotool() {
    return std::system("command -v xdotool >/dev/null 2>&1") == 0;
}

}  // namespace qolmar::test
