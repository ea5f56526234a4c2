// The viewer end to end, on the X server named by DISPLAY (scripts/test starts a virtual one):
// started with no argument in a directory, its window shows what "qolmar-cli render" draws for
// that directory (the cursor line aside, which follows the host pointer), and "q" then Enter end
// it with exit code 0. Without a display or xdotool the test says why and is skipped. Every
// program started here has its settings file in a temporary directory of the test's.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "ViewerProcess.h"
#include "XWindowProbe.h"
#include "platform/Letterbox.h"
#include "platform/PngFile.h"
#include "support/FamilyFixtures.h"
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

    // The environment of a program started by the test: the settings file in settingsDir, and
    // for the viewer in the sanitizer build the leak check off (the host's graphics driver,
    // unloaded when the window closes, leaves memory that the leak check can no longer name; the
    // viewer's own code is leak-checked in the headless sessions; memory errors still end it).
    std::vector<std::string> environment() const {
        const char* asan = std::getenv("ASAN_OPTIONS");
        return {"QOLMAR_SETTINGS=" + settingsFile(),
                "ASAN_OPTIONS=" + std::string(asan != nullptr ? asan : "") + ":detect_leaks=0"};
    }
    std::string settingsFile() const { return settingsDir.file("qolmar.sta"); }

    std::unique_ptr<XWindowProbe> probe;
    test::TempDir start;        // where the viewer starts: its Files List shows this directory
    test::TempDir work;         // the rendered picture and the viewer's error output
    test::TempDir settingsDir;  // the settings file of every program the test starts
};

TEST_F(Viewer, ShowsTheRenderedScreenAndQuitsOnQThenEnter) {
    const std::string expectedPng = work.file("expected.png");
    ViewerProcess render(QOLMAR_CLI, {"render", expectedPng}, start.path().string(),
                         work.file("render.err"), environment());
    ASSERT_EQ(render.waitForExit(kWaitMs), 0) << slurp(work.file("render.err"));
    Framebuffer expected;
    ASSERT_TRUE(readPng(expectedPng, expected));

    // The host pointer out of the window's way, so the cursor line stays where start-up put it.
    test::xdotool("mousemove 0 0");
    ViewerProcess viewer(QOLMAR_VIEWER, {}, start.path().string(), work.file("viewer.err"),
                         environment());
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
    // Nothing on the terminal: the button's beep opened the audio device (on a machine without
    // a sound card too) and what the libraries had to say about it stayed off.
    EXPECT_EQ(slurp(work.file("viewer.err")), "");
}

// Colour counts of a screen column over the plot's height.
int inColumn(const Framebuffer& screen, int x, std::uint8_t colour) {
    int n = 0;
    for (int y = 15; y <= 305; ++y)
        n += screen.pixel(x, y) == colour ? 1 : 0;
    return n;
}

// The column of the trace's highest pixel in the plot, or -1; the trace is cyan unless the
// settings say otherwise.
int peakColumn(const Framebuffer& screen, std::uint8_t colour = 3) {
    for (int y = 15; y <= 306; ++y) {
        for (int x = 138; x <= 636; ++x) {
            if (screen.pixel(x, y) == colour)
                return x;
        }
    }
    return -1;
}

// A user's session with the viewer: started in the test's directory, its window's screen
// awaited after each step and written to the build tree's review folder (<prefix>-<name>.png)
// for a person to look at, clicks and keys sent to the window.
class ViewerSession : public Viewer {
  protected:
    // 1024 samples 4 Hz apart at 400 MHz (0 .. 10.23 ppm), a line at sample 256, as
    // spectrum.cal in the start directory.
    void writeSpectrum() {
        std::vector<std::int16_t> samples(1024);
        for (std::size_t i = 0; i < samples.size(); ++i) {
            const double d = (static_cast<double>(i) - 256.0) / 6.0;
            samples[i] = static_cast<std::int16_t>(20000.0 / (1.0 + d * d));
        }
        start.write("spectrum.cal", test::calmFile({.size = 1024,
                                                    .specFreq = 400.0,
                                                    .widthHz = 4092.0,
                                                    .offsetHz = 0.0,
                                                    .hzPerPoint = 4.0},
                                                   samples));
    }
    // Starts the viewer; true once its window shows the Files List.
    bool launch() {
        std::filesystem::create_directories(QOLMAR_REVIEW_DIR);
        test::xdotool("mousemove 0 0");
        viewer = std::make_unique<ViewerProcess>(QOLMAR_VIEWER, std::vector<std::string>{},
                                                 start.path().string(), work.file("viewer.err"),
                                                 environment());
        if (viewer->pid() <= 0 || !await("started", [&] { return shown.pixel(5, 5) == 9; }))
            return false;
        probe->focus(window);
        return true;
    }
    // The window's screen once it satisfies done (looked up again each time: SDL may replace
    // its first window), written for review.
    bool await(const std::string& name, const std::function<bool()>& done) {
        const bool ok = waitFor([&] {
            window = probe->findWindow("qolmar", viewer->pid());
            return window != 0 && test::screenFromWindow(probe->capture(window), shown) && done();
        });
        writePng(shown, std::string(QOLMAR_REVIEW_DIR) + "/" + prefix + "-" + name + ".png");
        return ok;
    }
    // Moves the host pointer over screen pixel (x, y) of the window's picture, and clicks there.
    bool clickAt(int x, int y) { return moveTo(x, y, " click 1"); }
    bool moveTo(int x, int y, const std::string& then = "") {
        int w = 0, h = 0;
        probe->size(window, w, h);
        const ScreenPoint p = Letterbox::fit(w, h).toWindow(x, y);
        return test::xdotool("mousemove --window " + std::to_string(window) + " " +
                             std::to_string(p.x) + " " + std::to_string(p.y) + then);
    }
    bool key(const std::string& name) {
        return test::xdotool("key --window " + std::to_string(window) + " " + name);
    }
    bool type(const std::string& text) {
        return test::xdotool("type --window " + std::to_string(window) + " --delay 20 " + text);
    }
    // "q" opens "Quit Program", Enter ends the viewer: its exit code.
    std::optional<int> quit() {
        if (!key("q") || !await("quit", [&] { return shown.pixel(160, 142) == 12; }) ||
            !key("Return"))
            return std::nullopt;
        return viewer->waitForExit(kWaitMs);
    }

    std::string prefix = "session";
    std::unique_ptr<ViewerProcess> viewer;
    unsigned long window = 0;
    Framebuffer shown;
};

// A spectrum chosen with a click in the Files List, a zoom with two clicks on the plot, the axis
// switched to Hz, and "q" Enter.
TEST_F(ViewerSession, LoadsZoomsWithTwoClicksSwitchesToHzAndQuits) {
    writeSpectrum();
    // Started: the Files List shows the spectrum under "..", the plot is empty.
    ASSERT_TRUE(launch()) << slurp(work.file("viewer.err"));

    // A click on its row loads it: the trace (cyan) with its line a quarter of the way in.
    ASSERT_TRUE(clickAt(50, 62));
    ASSERT_TRUE(await("2-loaded", [&] { return peakColumn(shown) > 0; }));
    const Framebuffer loaded = shown;
    EXPECT_NEAR(peakColumn(loaded), 138 + 499 / 4, 3);

    // The first click on the plot sets the mark: a yellow line at column 250, crossed by the
    // magenta cursor line the pointer left there (the two give light cyan).
    ASSERT_TRUE(clickAt(250, 100));
    EXPECT_TRUE(await(
        "3-marked", [&] { return inColumn(shown, 250, 14) + inColumn(shown, 250, 14 ^ 5) > 250; }));

    // The second, at column 450, zooms to words 230 .. 640: the line moves to column 170, the
    // mark line has gone.
    ASSERT_TRUE(clickAt(450, 100));
    EXPECT_TRUE(await("4-zoomed", [&] {
        const int peak = peakColumn(shown);
        return peak > 160 && peak < 180 &&
               inColumn(shown, 250, 14) + inColumn(shown, 250, 14 ^ 5) == 0;
    }));
    const Framebuffer zoomed = shown;

    // Hz/PPM: the axis labels under the axis line change to Hz (3172 .. 1532 Hz: 1600 .. 3000
    // every 200 Hz in place of 4.00 .. 7.20 every 0.8 ppm). The cursor line at column 450 and
    // the button's pressed look aside, the first picture that differs there is the new axis.
    const auto labelsChanged = [&](const Framebuffer& f) {
        int differ = 0;
        for (int y = 294; y <= 305; ++y) {
            for (int x = 138; x <= 637; ++x) {
                if (x != 450 && f.pixel(x, y) != zoomed.pixel(x, y))
                    ++differ;
            }
        }
        return differ > 100;
    };
    ASSERT_TRUE(key("z"));
    EXPECT_TRUE(await("5-hz", [&] { return labelsChanged(shown); }));

    const std::optional<int> code = quit();
    ASSERT_TRUE(code.has_value()) << "the viewer did not end";
    EXPECT_EQ(*code, 0) << slurp(work.file("viewer.err"));
}

// Export: a spectrum zoomed with two clicks, "e" opens "Enter Export File Name", the typed name
// and Enter write the window as a CALM file into the start directory, a note says so until a
// key, the Files List shows it, and a click on its row loads it: the zoomed picture again, now as a
// whole spectrum.
TEST_F(ViewerSession, ExportsAZoomedSpectrumAndLoadsItFromTheFilesList) {
    prefix = "export";
    writeSpectrum();
    ASSERT_TRUE(launch()) << slurp(work.file("viewer.err"));
    ASSERT_TRUE(clickAt(50, 62));
    ASSERT_TRUE(await("1-loaded", [&] { return peakColumn(shown) > 0; }));
    ASSERT_TRUE(clickAt(250, 100));
    ASSERT_TRUE(await(
        "2-marked", [&] { return inColumn(shown, 250, 14) + inColumn(shown, 250, 14 ^ 5) > 250; }));
    ASSERT_TRUE(clickAt(450, 100));
    ASSERT_TRUE(await("3-zoomed", [&] {
        const int peak = peakColumn(shown);
        return peak > 160 && peak < 180;
    }));

    // The dialog's green title bar over the plot, the proposal in its edit field.
    ASSERT_TRUE(key("e"));
    ASSERT_TRUE(await("4-dialog", [&] { return shown.pixel(160, 94) == 2; }));
    ASSERT_TRUE(type("zoomed.cal"));
    ASSERT_TRUE(await("5-typed", [&] { return shown.pixel(160, 94) == 2; }));
    ASSERT_TRUE(key("Return"));
    const std::string written = start.file("zoomed.cal");
    ASSERT_TRUE(waitFor([&] { return std::filesystem::exists(written); }))
        << "no " << written << ": " << slurp(work.file("viewer.err"));
    // The note of what was written, green over the plot, until a key.
    ASSERT_TRUE(await("6-written", [&] { return shown.pixel(160, 142) == 2; }));
    ASSERT_TRUE(key("space"));
    // The list read again: the new file on the third row (under ".." and spectrum.cal).
    const auto rowInk = [&](int top) {
        int n = 0;
        for (int y = top; y < top + 12; ++y) {
            for (int x = 4; x < 110; ++x)
                n += shown.pixel(x, y) != shown.pixel(4, top) ? 1 : 0;
        }
        return n;
    };
    ASSERT_TRUE(await("7-listed", [&] { return shown.pixel(160, 94) != 2 && rowInk(69) > 20; }));
    // Words 230 .. 640 of 1024, CALM one word a point.
    EXPECT_EQ(std::filesystem::file_size(written), 512u + 2u * 411u);

    // A click on its row loads it: the line where the zoom showed it.
    ASSERT_TRUE(clickAt(50, 74));
    EXPECT_TRUE(await("8-loaded-export", [&] {
        const int peak = peakColumn(shown);
        return peak > 160 && peak < 180 && rowInk(3 + 12 + 17) > 0;
    }));
    const std::optional<int> code = quit();
    ASSERT_TRUE(code.has_value()) << "the viewer did not end";
    EXPECT_EQ(*code, 0) << slurp(work.file("viewer.err"));
}

// The settings: "System Configuration", the spectrum colour stepped on from cyan to red, "Save"
// (the trace is drawn again in red), "Save To File"; after a restart the trace is red again.
TEST_F(ViewerSession, AColourSavedToTheSettingsFileIsKeptAfterARestart) {
    prefix = "settings";
    writeSpectrum();
    ASSERT_TRUE(launch()) << slurp(work.file("viewer.err"));
    ASSERT_TRUE(clickAt(50, 62));
    ASSERT_TRUE(await("1-loaded", [&] { return peakColumn(shown) > 0; }));

    // "c" opens the window (its green title bar); a click on "Spectra Color" steps it to Red.
    ASSERT_TRUE(key("c"));
    ASSERT_TRUE(await("2-configuration", [&] { return shown.pixel(152, 90) == 2; }));
    ASSERT_TRUE(clickAt(250, 118));
    // Enter is "Save": the window closes and the trace is drawn in red, none in cyan.
    ASSERT_TRUE(key("Return"));
    EXPECT_TRUE(await("3-saved", [&] {
        return shown.pixel(152, 90) != 2 && peakColumn(shown, 4) > 0 && peakColumn(shown) < 0;
    }));

    // "c", then "f" for "Save To File": the settings file holds the new colour.
    ASSERT_TRUE(key("c"));
    ASSERT_TRUE(await("4-configuration", [&] { return shown.pixel(152, 90) == 2; }));
    ASSERT_TRUE(key("f"));
    // "Done" names the file written (its red title bar) over the window until a key; the
    // window closes then.
    ASSERT_TRUE(await("5-done", [&] { return shown.pixel(160, 142) == 12; }));
    ASSERT_TRUE(key("Escape"));
    ASSERT_TRUE(await("6-written",
                      [&] { return shown.pixel(152, 90) != 2 && shown.pixel(160, 142) != 12; }));
    ASSERT_TRUE(waitFor([&] {
        const std::string bytes = slurp(settingsFile());
        return !bytes.empty() && bytes[0] == 4;
    })) << "no settings file with the new colour at "
        << settingsFile();
    std::optional<int> code = quit();
    ASSERT_TRUE(code.has_value()) << "the viewer did not end";
    EXPECT_EQ(*code, 0) << slurp(work.file("viewer.err"));

    // Started again, the spectrum is drawn in red.
    prefix = "settings-restarted";
    ASSERT_TRUE(launch()) << slurp(work.file("viewer.err"));
    ASSERT_TRUE(clickAt(50, 62));
    EXPECT_TRUE(
        await("1-loaded", [&] { return peakColumn(shown, 4) > 0 && peakColumn(shown) < 0; }));
    code = quit();
    ASSERT_TRUE(code.has_value()) << "the viewer did not end";
    EXPECT_EQ(*code, 0) << slurp(work.file("viewer.err"));
}

// "Spectrum Parameters" over a WIN-NMR spectrum (a list longer than the window): opened with
// "p", scrolled with PgDn and with a click at the trough's bottom, closed with Enter; the screen
// is as it was before (the cursor line aside, which the click's pointer left over the plot).
TEST_F(ViewerSession, ListsTheParametersScrollsThemAndPutsTheScreenBack) {
    prefix = "parameters";
    std::vector<float> samples(2048);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const double d = (static_cast<double>(i) - 700.0) / 4.0;
        samples[i] = static_cast<float>(1e5 / (1.0 + d * d));
    }
    test::writeWinnmr(start, "spec.1r", samples, {.widthHz = 4000.0, .td = 2048, .freq = 400.0},
                      test::Params{.widthHz = 4000.0, .si = 2048, .freq = 400.0, .offsetPpm = 10.0},
                      false);
    ASSERT_TRUE(launch()) << slurp(work.file("viewer.err"));
    ASSERT_TRUE(clickAt(50, 62));
    ASSERT_TRUE(await("1-loaded", [&] { return peakColumn(shown) > 0; }));
    const Framebuffer loaded = shown;

    // The window's blue title bar; its rows (the text between the body's edges) change as it
    // scrolls.
    const auto open = [&] { return shown.pixel(203, 42) == 9; };
    const auto rows = [](const Framebuffer& f) {
        std::vector<std::uint8_t> out;
        for (int y = 60; y < 60 + 17 * 12; ++y) {
            for (int x = 202; x < 472; ++x)
                out.push_back(f.pixel(x, y));
        }
        return out;
    };
    ASSERT_TRUE(key("p"));
    ASSERT_TRUE(await("2-open", open));
    const auto first = rows(shown);
    ASSERT_TRUE(key("Page_Down"));
    ASSERT_TRUE(await("3-page-down", [&] { return open() && rows(shown) != first; }));
    const auto paged = rows(shown);
    ASSERT_TRUE(clickAt(489, 268));
    ASSERT_TRUE(
        await("4-end", [&] { return open() && rows(shown) != paged && rows(shown) != first; }));

    ASSERT_TRUE(key("Return"));
    // Back over the Files List row it was clicked on, where the read-out shows nothing.
    ASSERT_TRUE(moveTo(50, 62));
    std::string why;
    EXPECT_TRUE(await("5-closed", [&] {
        return !open() && test::sameApartFromCursorLine(shown, loaded, why);
    })) << why;

    const std::optional<int> code = quit();
    ASSERT_TRUE(code.has_value()) << "the viewer did not end";
    EXPECT_EQ(*code, 0) << slurp(work.file("viewer.err"));
}

// Without a display the viewer says so on one line of its own, naming the display it tried,
// and nothing else reaches the terminal.
TEST(ViewerWithoutDisplay, SaysSoOnOneLineAndEndsWithExitCode1) {
    struct Case {
        const char* display;  // null: DISPLAY not set
        const char* named;
    };
    const Case cases[] = {
        {nullptr, "qolmar: cannot open a window: no display is set"},
        {":97", "qolmar: cannot open a window on X display \":97\": "},
    };
    const char* display = std::getenv("DISPLAY");
    const std::string saved = display != nullptr ? display : "";
    // In the sanitizer build the leak check lists the suppressions it used on stderr: that is
    // the check's output, not the viewer's.
    const char* lsan = std::getenv("LSAN_OPTIONS");
    const std::string quietLeakCheck =
        "LSAN_OPTIONS=" + std::string(lsan != nullptr ? lsan : "") + ":print_suppressions=0";
    for (const Case& c : cases) {
        test::TempDir start;
        test::TempDir settings;
        if (c.display == nullptr)
            unsetenv("DISPLAY");
        else
            setenv("DISPLAY", c.display, 1);
        ViewerProcess viewer(
            QOLMAR_VIEWER, {}, start.path().string(), start.file("viewer.err"),
            {"WAYLAND_DISPLAY=", quietLeakCheck, "QOLMAR_SETTINGS=" + settings.file("qolmar.sta")});
        const std::optional<int> code = viewer.waitForExit(kWaitMs);
        ASSERT_TRUE(code.has_value());
        EXPECT_EQ(*code, 1);
        const std::string err = slurp(start.file("viewer.err"));
        EXPECT_EQ(err.rfind(c.named, 0), 0u) << err;
        EXPECT_EQ(err.find('\n'), err.size() - 1) << err;
    }
    if (saved.empty())
        unsetenv("DISPLAY");
    else
        setenv("DISPLAY", saved.c_str(), 1);
}

}  // namespace
}  // namespace qolmar
