// The SDL backend for real, on the X server named by DISPLAY (scripts/test starts a virtual one):
// the window and its picture as the server holds it, keys and clicks sent through the server's
// input extension, the window manager's close request, and the waits. Without a display (or
// without xdotool for the input tests) each test says why and is skipped.
#include "platform/sdl/SdlBackend.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "XWindowProbe.h"
#include "platform/Graphics.h"
#include "platform/Palette.h"
#include "platform/Platform.h"

namespace qolmar {
namespace {

using test::WindowImage;
using test::XWindowProbe;

constexpr std::uint32_t rgbOf(int colour) {
    const Rgb c = kEgaPalette[static_cast<std::size_t>(colour)];
    return (std::uint32_t{c.r} << 16) | (std::uint32_t{c.g} << 8) | c.b;
}

class SdlWindow : public ::testing::Test {
  protected:
    void SetUp() override {
        const char* display = std::getenv("DISPLAY");
        if (display == nullptr || *display == '\0')
            GTEST_SKIP() << "no X display: DISPLAY is not set (scripts/test starts Xvfb for the "
                            "sdl tests; run them through it or under an X session)";
        probe_ = std::make_unique<XWindowProbe>();
        if (!probe_->connected())
            GTEST_SKIP() << "no X server answers at DISPLAY=" << display;
        std::string error;
        auto backend = SdlBackend::create({.scale = 1, .audio = wantSound()}, error);
        ASSERT_NE(backend, nullptr) << error;
        sdl_ = backend.get();
        test::pinLoadedLibraries();
        platform_ = std::make_unique<Platform>(std::move(backend));
        graphics().initGraph();
        ASSERT_TRUE(waitFor([&] { return (window_ = probe_->findWindow("qolmar")) != 0; }))
            << "no mapped window titled \"qolmar\"";
    }

    // Only the beep test may open the audio device.
    virtual bool wantSound() const { return false; }

    Graphics& graphics() { return platform_->graphics(); }

    // Keeps the backend alive (events taken, screen presented) until done() or 3 seconds.
    bool waitFor(const std::function<bool()>& done) {
        const std::uint64_t end = sdl_->milliseconds() + 3000;
        while (!done()) {
            if (sdl_->milliseconds() > end)
                return false;
            sdl_->idle(5);
        }
        return true;
    }

    // The window's pixels once the presented screen has reached the server.
    WindowImage captureWhen(const std::function<bool(const WindowImage&)>& ready) {
        WindowImage image;
        waitFor([&] {
            image = probe_->capture(window_);
            return image.width > 0 && ready(image);
        });
        return image;
    }

    // Gives the window the keyboard and puts the host pointer over it, as a user would; false,
    // with the test skipped, when xdotool is not there to send input.
    bool inputReady() {
        if (!test::haveXdotool()) {
            [] { GTEST_SKIP() << "xdotool is not installed: cannot send keys and clicks"; }();
            return false;
        }
        probe_->focus(window_);
        if (!test::xdotool("mousemove --window " + std::to_string(window_) + " 5 5")) {
            ADD_FAILURE() << "xdotool cannot move the pointer";
            return false;
        }
        sdl_->delay(50);
        return true;
    }

    void checkPicture();

    std::unique_ptr<XWindowProbe> probe_;
    std::unique_ptr<Platform> platform_;
    SdlBackend* sdl_ = nullptr;
    unsigned long window_ = 0;
};

// The window shows the screen as a 4:3 picture: every window pixel shows exactly the screen pixel
// the mouse maps it to (nearest-neighbour, no blended colours), the screen's edge rows and columns
// land on the window's edges, a window of another shape gets black bars, and what is drawn
// reaches the window during a wait or a polling loop without an explicit present.
void SdlWindow::checkPicture() {
    int w = 0, h = 0;
    probe_->size(window_, w, h);
    EXPECT_EQ(w, 640);
    EXPECT_EQ(h, 480);

    Graphics& g = graphics();
    g.setColor(14);
    g.rectangle(0, 0, 639, 349);  // the screen's edge rows and columns
    g.setFillStyle(FillStyle::Solid, 12);
    g.bar(100, 50, 299, 149);
    sdl_->present();

    const Framebuffer& fb = platform_->screen();
    const auto shows = [&](const WindowImage& img, const Letterbox& box) {
        int wrong = 0;
        for (int y = 0; y < img.height; ++y) {
            for (int x = 0; x < img.width; ++x) {
                const bool inside =
                    x >= box.x && x < box.x + box.width && y >= box.y && y < box.y + box.height;
                const ScreenPoint s = box.toScreen(x, y);
                const std::uint32_t want = inside ? rgbOf(fb.pixel(s.x, s.y)) : rgbOf(0);
                wrong += img.at(x, y) != want ? 1 : 0;
            }
        }
        return wrong;
    };

    Letterbox box = sdl_->picture();
    EXPECT_EQ(box, (Letterbox{0, 0, 640, 480}));
    WindowImage img = captureWhen([&](const WindowImage& i) { return shows(i, box) == 0; });
    ASSERT_EQ(img.width, 640);
    EXPECT_EQ(shows(img, box), 0);
    EXPECT_EQ(img.at(0, 0), rgbOf(14));
    EXPECT_EQ(img.at(639, 479), rgbOf(14));
    EXPECT_EQ(img.at(1, 1), rgbOf(0));
    EXPECT_EQ(img.at(200, 137), rgbOf(12));  // the middle of the bar: screen (200, 100)

    // A wider window gets black bars left and right; the picture keeps its shape.
    probe_->resize(window_, 1000, 500);
    ASSERT_TRUE(waitFor([&] { return sdl_->picture().height == 500; }));
    box = sdl_->picture();
    EXPECT_EQ(box, (Letterbox{166, 0, 667, 500}));
    img = captureWhen([&](const WindowImage& i) { return i.width == 1000 && shows(i, box) == 0; });
    ASSERT_EQ(img.width, 1000);
    EXPECT_EQ(shows(img, box), 0);
    EXPECT_EQ(img.at(165, 250), rgbOf(0));
    EXPECT_EQ(img.at(166, 250), rgbOf(14));
    EXPECT_EQ(img.at(832, 250), rgbOf(14));
    EXPECT_EQ(img.at(833, 250), rgbOf(0));

    // Drawing reaches the window during a wait, without an explicit present.
    g.setFillStyle(FillStyle::Solid, 9);
    g.bar(0, 0, 639, 349);
    const std::uint64_t before = sdl_->milliseconds();
    sdl_->delay(100);
    EXPECT_GE(sdl_->milliseconds() - before, 100u);
    img = probe_->capture(window_);
    EXPECT_EQ(img.at(500, 250), rgbOf(9));

    // So does drawing of a loop that only polls, without ever waiting.
    g.setFillStyle(FillStyle::Solid, 10);
    g.bar(0, 0, 639, 349);
    for (const std::uint64_t end = sdl_->milliseconds() + 250; sdl_->milliseconds() < end;) {
        sdl_->readMouse();
        sdl_->keyWaiting();
    }
    img = probe_->capture(window_);
    EXPECT_EQ(img.at(500, 250), rgbOf(10));
}

TEST_F(SdlWindow, ShowsTheScreenAsA4To3PictureScaledWithoutBlending) {
    RecordProperty("renderer", sdl_->rendererName());
    checkPicture();
}

// The renderer the backend falls back to when the host has no accelerated one.
class SdlWindowSoftware : public SdlWindow {
  protected:
    void SetUp() override {
        setenv("SDL_RENDER_DRIVER", "software", 1);
        SdlWindow::SetUp();
    }
    void TearDown() override { unsetenv("SDL_RENDER_DRIVER"); }
};

TEST_F(SdlWindowSoftware, ShowsTheSamePicture) {
    EXPECT_EQ(sdl_->rendererName(), "software");
    checkPicture();
}

TEST_F(SdlWindow, KeysArriveAsTheBiosKeyStream) {
    if (!inputReady())
        return;
    struct Case {
        const char* key;  // the X key name xdotool presses
        std::vector<int> bytes;
    };
    // Shift on its own, like any key the program does not know, gives nothing.
    const Case cases[] = {
        {"a", {'a'}},        {"Q", {'Q'}},        {"space", {' '}},     {"Return", {13}},
        {"KP_Enter", {13}},  {"Escape", {27}},    {"BackSpace", {8}},   {"Up", {0, 0x48}},
        {"Down", {0, 0x50}}, {"Left", {0, 0x4B}}, {"Right", {0, 0x4D}}, {"Prior", {0, 0x49}},
        {"Next", {0, 0x51}}, {"Home", {0, 0x47}}, {"End", {0, 0x4F}},   {"Delete", {0, 0x53}},
        {"F1", {0, 0x3B}},   {"F10", {0, 0x44}},  {"Shift_L", {}},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(test::xdotool(std::string("key ") + c.key)) << c.key;
        std::vector<int> got;
        const auto take = [&] {
            while (sdl_->keyWaiting())
                got.push_back(sdl_->readKey());
            return got.size() >= c.bytes.size();
        };
        if (c.bytes.empty())
            sdl_->delay(100);
        waitFor(take);
        EXPECT_EQ(got, c.bytes) << c.key;
    }
}

TEST_F(SdlWindow, TheKeyBufferKeepsFifteenKeysAndFlushEmptiesIt) {
    if (!inputReady())
        return;
    // Typed while the program is busy: the events wait in the host until the next look.
    ASSERT_TRUE(test::xdotool("type --delay 5 abcdefghijklmnopqrst"));
    std::string got;
    waitFor([&] {
        while (sdl_->keyWaiting())
            got += static_cast<char>(sdl_->readKey());
        return got.size() >= 15;
    });
    EXPECT_EQ(got, "abcdefghijklmno");

    ASSERT_TRUE(test::xdotool("key x y"));
    sdl_->delay(100);
    sdl_->flushKeys();
    EXPECT_FALSE(sdl_->keyWaiting());
}

TEST_F(SdlWindow, TheHostMouseIsTheMouseDriver) {
    if (!inputReady())
        return;
    Backend& b = *sdl_;
    EXPECT_TRUE(b.resetMouse().present);
    const std::string win = std::to_string(window_);
    const auto moveOver = [&](int sx, int sy) {
        const ScreenPoint p = sdl_->picture().toWindow(sx, sy);
        return test::xdotool("mousemove --window " + win + " " + std::to_string(p.x) + " " +
                             std::to_string(p.y));
    };

    ASSERT_TRUE(moveOver(200, 100));
    EXPECT_TRUE(waitFor([&] {
        const MouseState m = b.readMouse();
        return m.x == 200 && m.y == 100;
    }));

    ASSERT_TRUE(test::xdotool("mousedown 1"));
    EXPECT_TRUE(waitFor([&] { return b.readMouse().left(); }));
    EXPECT_TRUE(b.readMouse().left());  // held, read after read
    ASSERT_TRUE(test::xdotool("mouseup 1"));
    EXPECT_TRUE(waitFor([&] { return !b.readMouse().left(); }));

    // A click that is over before the next read is still seen, once.
    ASSERT_TRUE(test::xdotool("click 3"));
    sdl_->delay(100);
    MouseState m = b.readMouse();
    EXPECT_TRUE(m.right() && !m.left() && !m.middle());
    EXPECT_FALSE(b.readMouse().right());
    ASSERT_TRUE(test::xdotool("click 2"));
    EXPECT_TRUE(waitFor([&] { return b.readMouse().middle(); }));

    // The ranges clamp the host pointer's position.
    b.setMouseRange(0, 638, 0, 344);
    ASSERT_TRUE(moveOver(639, 349));
    EXPECT_TRUE(waitFor([&] {
        m = b.readMouse();
        return m.x == 638 && m.y == 344;
    })) << m.x
        << ", " << m.y;

    // Setting the position moves the host pointer there, and the position stays.
    b.setMousePosition(150, 150);
    int px = 0, py = 0;
    EXPECT_TRUE(waitFor([&] {
        probe_->pointer(window_, px, py);
        return ScreenPoint{px, py} == sdl_->picture().toWindow(150, 150);
    })) << px
        << ", " << py;
    sdl_->delay(50);
    m = b.readMouse();
    EXPECT_EQ(m.x, 150);
    EXPECT_EQ(m.y, 150);
}

TEST_F(SdlWindow, AWindowManagerCloseRequestIsTheKeyQ) {
    probe_->requestClose(window_);
    std::vector<int> got;
    waitFor([&] {
        while (sdl_->keyWaiting())
            got.push_back(sdl_->readKey());
        return !got.empty();
    });
    EXPECT_EQ(got, std::vector<int>{'Q'});
    EXPECT_NE(probe_->findWindow("qolmar"), 0u);  // the window stays until the program ends
}

class SdlWindowWithSound : public SdlWindow {
  protected:
    bool wantSound() const override { return true; }
};

// The audio device is opened by the first beep, not with the window: a start-up touches no audio
// system (whose complaints about a machine without sound would reach the terminal).
TEST_F(SdlWindowWithSound, BeepsKeepTheirDurationWithOrWithoutAnAudioDevice) {
    EXPECT_FALSE(sdl_->hasAudio());
    const std::uint64_t before = sdl_->milliseconds();
    sdl_->beep(440, 60);
    sdl_->beep(440, 0);
    EXPECT_GE(sdl_->milliseconds() - before, 60u);
    RecordProperty("audio", sdl_->hasAudio() ? "device" : "none");
}

TEST_F(SdlWindow, OnlyOneWindowAtATime) {
    std::string error;
    EXPECT_EQ(SdlBackend::create({}, error), nullptr);
    EXPECT_EQ(error.rfind("cannot open a window", 0), 0u) << error;
}

TEST(SdlBackend, WithoutADisplayCreationFailsWithAMessage) {
    const char* display = std::getenv("DISPLAY");
    const std::string kept = display != nullptr ? display : "";
    unsetenv("DISPLAY");
    setenv("SDL_VIDEODRIVER", "x11", 1);
    std::string error;
    EXPECT_EQ(SdlBackend::create({}, error), nullptr);
    EXPECT_EQ(error.rfind("cannot open a window: ", 0), 0u) << error;
    EXPECT_GT(error.size(), std::string("cannot open a window: ").size());
    EXPECT_EQ(error.find('\n'), std::string::npos);
    unsetenv("SDL_VIDEODRIVER");
    if (display != nullptr)
        setenv("DISPLAY", kept.c_str(), 1);
}

}  // namespace
}  // namespace qolmar
