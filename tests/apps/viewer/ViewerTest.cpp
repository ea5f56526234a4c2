// The viewer end to end, on the X server named by DISPLAY (scripts/test starts a virtual one):
// started with no argument in a directory, its window shows what "qolmar-cli render" draws for
// that directory (the cursor line aside, which follows the host pointer), and "q" then Enter end
// it with exit code 0. Without a display or xdotool the test says why and is skipped.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>

#include "ViewerProcess.h"
#include "XWindowProbe.h"
#include "platform/PngFile.h"
#include "support/TempDir.h"

namespace qolmar {
namespace {

using test::ViewerProcess;
using test::XWindowProbe;

constexpr int kWaitMs = 15000;

std::string slurp(const std::string& path) {
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class Viewer : public ::testing::Test {
  protected:
    void SetUp() override {
        const char* display = std::getenv("DISPLAY");
        if (display == nullptr || *display == '\0')
            GTEST_SKIP() << "no X display: DISPLAY is not set (scripts/test starts Xvfb for the "
                            "sdl tests; run them through it or under an X session)";
        // A virtual server resets when its last client leaves, and refuses connections for a
        // moment meanwhile: try again for a while before giving up.
        for (int attempt = 0; attempt < 50; ++attempt) {
            probe = std::make_unique<XWindowProbe>();
            if (probe->connected())
                break;
            usleep(50000);
        }
        if (!probe->connected())
            GTEST_SKIP() << "no X server answers at DISPLAY=" << display;
        if (!test::haveXdotool())
            GTEST_SKIP() << "xdotool is not installed: cannot send keys to the viewer";
    }

    // Polls until done() or the time is up.
    bool waitFor(const std::function<bool()>& done) {
        const std::uint64_t end = test::monotonicMs() + kWaitMs;
        while (!done()) {
            if (test::monotonicMs() > end)
                return false;
            usleep(10000);
        }
        return true;
    }

    std::unique_ptr<XWindowProbe> probe;
    test::TempDir start;  // where the viewer starts: its Files List shows this directory
    test::TempDir work;   // the rendered picture and the viewer's error output
};

TEST_F(Viewer, ShowsTheRenderedScreenAndQuitsOnQThenEnter) {
    const std::string expectedPng = work.file("expected.png");
    ViewerProcess render(QOLMAR_CLI, {"render", expectedPng}, start.path().string(),
                         work.file("render.err"));
    ASSERT_EQ(render.waitForExit(kWaitMs), 0) << slurp(work.file("render.err"));
    Framebuffer expected;
    ASSERT_TRUE(readPng(expectedPng, expected));

    // The host pointer out of the window's way, so the cursor line stays where start-up put it.
    test::xdotool("mousemove 0 0");
    // In the sanitizer build the host's graphics driver, unloaded when the window closes, leaves
    // memory that the leak check can no longer name; the viewer's own code is leak-checked in the
    // headless sessions, so the leak check is off here (memory errors still end the viewer).
    const char* asan = std::getenv("ASAN_OPTIONS");
    const std::string noLeakCheck =
        "ASAN_OPTIONS=" + std::string(asan != nullptr ? asan : "") + ":detect_leaks=0";
    ViewerProcess viewer(QOLMAR_VIEWER, {}, start.path().string(), work.file("viewer.err"),
                         {noLeakCheck});
    ASSERT_GT(viewer.pid(), 0);
    unsigned long window = 0;
    ASSERT_TRUE(waitFor([&] {
        window = probe->findWindow("qolmar", viewer.pid());
        return window != 0 || viewer.waitForExit(0).has_value();
    }));
    ASSERT_NE(window, 0u) << "the viewer ended without a window: "
                          << slurp(work.file("viewer.err"));

    Framebuffer shown;
    std::string why = "no picture of the whole screen yet";
    const bool same = waitFor([&] {
        // Looked up again each time: SDL may replace its first window by another one for the
        // renderer.
        window = probe->findWindow("qolmar", viewer.pid());
        return window != 0 && test::screenFromWindow(probe->capture(window), shown) &&
               test::sameApartFromCursorLine(shown, expected, why);
    });
    if (!same) {
        const std::string review = std::string(QOLMAR_REVIEW_DIR) + "/viewer-window.png";
        writePng(shown, review);
        FAIL() << "the window does not show the rendered screen: " << why << " (the window's "
               << "screen is in " << review << ")";
    }

    // "q" opens "Quit Program" (its red title bar over the plot), Enter confirms it.
    const std::string target = "--window " + std::to_string(window) + " ";
    ASSERT_TRUE(test::xdotool("key " + target + "q"));
    EXPECT_TRUE(waitFor([&] {
        return test::screenFromWindow(probe->capture(window), shown) && shown.pixel(160, 142) == 12;
    })) << "no \"Quit Program\" window";
    ASSERT_TRUE(test::xdotool("key " + target + "Return"));
    const std::optional<int> code = viewer.waitForExit(kWaitMs);
    ASSERT_TRUE(code.has_value()) << "the viewer did not end";
    EXPECT_EQ(*code, 0) << slurp(work.file("viewer.err"));
}

TEST(ViewerWithoutDisplay, SaysSoOnOneLineAndEndsWithExitCode1) {
    test::TempDir start;
    const char* display = std::getenv("DISPLAY");
    const std::string saved = display != nullptr ? display : "";
    unsetenv("DISPLAY");
    ViewerProcess viewer(QOLMAR_VIEWER, {}, start.path().string(), start.file("viewer.err"));
    const std::optional<int> code = viewer.waitForExit(kWaitMs);
    if (!saved.empty())
        setenv("DISPLAY", saved.c_str(), 1);
    ASSERT_TRUE(code.has_value());
    EXPECT_EQ(*code, 1);
    // One line of the program's own (the host's libraries may add lines of theirs).
    const std::string err = slurp(start.file("viewer.err"));
    int lines = 0;
    for (std::size_t at = 0; (at = err.find("qolmar: ", at)) != std::string::npos; ++at) {
        EXPECT_TRUE(at == 0 || err[at - 1] == '\n') << err;
        EXPECT_NE(err.find('\n', at), std::string::npos) << err;
        ++lines;
    }
    EXPECT_EQ(lines, 1) << err;
    EXPECT_NE(err.find("qolmar: cannot open a window"), std::string::npos) << err;
}

}  // namespace
}  // namespace qolmar
