// Sessions of the whole program: quitting and not quitting, keys no button answers, the commands
// that need a spectrum, the Help window, the cursor line over the plot and the pace of a held
// button.
#include "shell/Application.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "SessionFixture.h"

namespace qolmar {
namespace {

using test::click;
using test::kQuitButton;
using test::kQuitCancel;
using test::kQuitOk;
using test::nudge;
using test::quitKeys;
using test::sameScreen;
using test::SessionTest;

namespace fs = std::filesystem;

using Step = std::function<void(HeadlessBackend&)>;

class ApplicationSession : public SessionTest {};

TEST_F(ApplicationSession, QuitOpensOnItsKeysAndClickAndEndsOnlyOnOk) {
    struct Case {
        const char* what;
        Step open;
        Step close;
        bool ends;
    };
    const Case cases[] = {
        {"Q, Esc", [](HeadlessBackend& s) { s.pushChar('Q'); },
         [](HeadlessBackend& s) { s.pushChar(kKeyEsc); }, false},
        {"q, C", [](HeadlessBackend& s) { s.pushChar('q'); },
         [](HeadlessBackend& s) { s.pushChar('C'); }, false},
        {"click Quit, click Cancel", [](HeadlessBackend& s) { click(s, kQuitButton); },
         [](HeadlessBackend& s) { click(s, kQuitCancel); }, false},
        {"q, Enter", [](HeadlessBackend& s) { s.pushChar('q'); },
         [](HeadlessBackend& s) { s.pushChar(kKeyEnter); }, true},
        {"Q, o", [](HeadlessBackend& s) { s.pushChar('Q'); },
         [](HeadlessBackend& s) { s.pushChar('o'); }, true},
        {"click Quit, click OK", [](HeadlessBackend& s) { click(s, kQuitButton); },
         [](HeadlessBackend& s) { click(s, kQuitOk); }, true},
    };
    const fs::path elsewhere = dir.path() / "elsewhere";
    fs::create_directories(elsewhere);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        script().setIdleHook(nullptr);
        start();
        const Framebuffer before = screen();
        std::optional<Framebuffer> during;
        whenIdle({nudge, [&](HeadlessBackend& s) {
                      during = screen();
                      // Whatever moved the current directory meanwhile, quitting returns to
                      // the start directory.
                      changeDirectory(elsewhere.string());
                      c.close(s);
                  }});
        c.open(script());
        passUntilDry();
        ASSERT_TRUE(during.has_value());
        EXPECT_FALSE(sameScreen(*during, before)) << "no window opened";
        EXPECT_EQ(app->quitConfirmed(), c.ends);
        if (!c.ends) {
            // The pointer back where it was before a click moved it: the screen as before.
            script().pushMouse(kStartPointerX, kStartPointerY);
            passUntilDry();
            EXPECT_TRUE(sameScreen(screen(), before));
            quitKeys(script());
        }
        EXPECT_EQ(runToEnd(), 0);
        EXPECT_FALSE(platform.graphics().isOpen());
        EXPECT_TRUE(fs::equivalent(currentDirectory(), dir.path()));
        changeDirectory(dir.path().string());
    }
}

TEST_F(ApplicationSession, RunStartsUpLoopsAndEndsWithExitCodeZero) {
    app = std::make_unique<Application>(platform, StartOptions{{}, QOLMAR_PROGRAM_DIR, {}, {}});
    whenIdle({quitKeys});
    EXPECT_EQ(app->Run(), 0);
    EXPECT_FALSE(platform.graphics().isOpen());
    EXPECT_TRUE(fs::equivalent(currentDirectory(), dir.path()));
}

TEST_F(ApplicationSession, AKeyNoButtonAnswersChangesNothing) {
    start();
    const Framebuffer before = screen();
    const std::size_t beeps = script().beeps().size();
    script().pushChar('x');
    script().pushExtended(kScanF1);
    app->MainLoopPass();  // one character and one extended key a pass
    EXPECT_TRUE(sameScreen(screen(), before));
    EXPECT_EQ(script().beeps().size(), beeps);
    EXPECT_FALSE(app->toolkit().input().KeyQueued());  // consumed
    quitKeys(script());
    EXPECT_EQ(runToEnd(), 0);
}

TEST_F(ApplicationSession, CommandsThatNeedASpectrumSayThatNoneIsLoaded) {
    struct Case {
        const char* what;
        Step give;
    };
    const auto key = [](char k) { return [k](HeadlessBackend& s) { s.pushChar(k); }; };
    const auto at = [](int x, int y) { return [x, y](HeadlessBackend& s) { click(s, {x, y}); }; };
    const Case cases[] = {
        {"Param", key('P')},
        {"Export", key('e')},
        {"Mode", key('M')},
        {"Hz/PPM", key('z')},
        {"Offset", key('F')},
        {"FullSpectrum", key('s')},
        {"vertical zoom in", key('+')},
        {"vertical zoom out", key('-')},
        {"BaseLine", key('b')},
        {"zoom in", at(376, 338)},
        {"zoom out", at(404, 338)},
        {"SPSIZE box", at(60, 318)},
        {"HZ/PNT box", at(580, 318)},
        {"plot click", at(400, 100)},
    };
    start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Framebuffer before = screen();
        const std::size_t beeps = script().beeps().size();
        c.give(script());
        passUntilDry();
        // The warning's beep: 440 Hz for "Beep Delay", after the button's click of 5 ms.
        ASSERT_GT(script().beeps().size(), beeps);
        EXPECT_EQ(script().beeps().back().frequencyHz, 440);
        EXPECT_EQ(script().beeps().back().durationMs, app->settings().beepDelay);
        // The message has gone again and the pointer is back where it was.
        script().pushMouse(kStartPointerX, kStartPointerY);
        passUntilDry();
        EXPECT_TRUE(sameScreen(screen(), before));
    }
    quitKeys(script());
    EXPECT_EQ(runToEnd(), 0);
}

TEST_F(ApplicationSession, HelpOpensAndClosesWithTheScreenPutBack) {
    start();
    const Framebuffer before = screen();
    std::optional<Framebuffer> during;
    whenIdle({nudge, [&](HeadlessBackend& s) {
                  during = screen();
                  s.pushChar(kKeyEsc);
              }});
    script().pushChar('h');
    passUntilDry();
    ASSERT_TRUE(during.has_value());
    EXPECT_EQ(during->pixel(160, 42), 13);  // the Help window's title bar, light magenta
    EXPECT_TRUE(sameScreen(screen(), before));
    quitKeys(script());
    EXPECT_EQ(runToEnd(), 0);
}

TEST_F(ApplicationSession, TheRightButtonDropsAPendingMarkOnly) {
    start();
    const Framebuffer before = screen();
    const auto rightClick = [this] {
        script().pushMouse(kStartPointerX, kStartPointerY, kRightButton);
        script().pushMouse(kStartPointerX, kStartPointerY, 0);
        passUntilDry();
    };
    // No mark pending: nothing happens.
    std::uint64_t t0 = script().milliseconds();
    rightClick();
    const std::uint64_t plain = script().milliseconds() - t0;
    EXPECT_TRUE(sameScreen(screen(), before));
    // A first mark at column 300: the right button removes its line, and waits "Mouse Delay"
    // more than the same click without a mark.
    PlotView& view = app->view();
    view.markerColumn = 300;
    view.markState = MarkState::AwaitingSecondMark;
    view.ToggleMarkLine();
    EXPECT_EQ(screen().pixel(300, 100), app->settings().markColor);
    t0 = script().milliseconds();
    rightClick();
    EXPECT_TRUE(sameScreen(screen(), before));
    EXPECT_EQ(view.markState, MarkState::AwaitingFirstMark);
    EXPECT_EQ(view.markerColumn, 0);
    EXPECT_EQ(script().milliseconds() - t0, plain + app->settings().mouseDelay);
    quitKeys(script());
    EXPECT_EQ(runToEnd(), 0);
}

TEST_F(ApplicationSession, ALongLowerCasePathStaysInsideThePathLine) {
    // Upper case is wider than lower case: the path is fitted as it is shown.
    const fs::path deep = dir.path() / "spectra of the week" / "monday morning measurements";
    fs::create_directories(deep);
    changeDirectory(deep.string());
    start();
    // The path line's value box spans columns 4 .. 130 (rows 15 .. 26); right of it lie the
    // field's white inside (131 .. 133), its frame (134) and the list body (135, 136).
    for (const int x : {131, 132, 133, 135, 136}) {
        for (int y = 15; y <= 26; ++y)
            EXPECT_EQ(screen().pixel(x, y), 15) << x << ", " << y;
    }
    quitKeys(script());
    EXPECT_EQ(runToEnd(), 0);
}

TEST_F(ApplicationSession, TheCursorLineFollowsThePointerOverThePlotOnly) {
    start();
    const auto lineAt = [this](int x) {
        int n = 0;
        for (int y = 15; y <= 305; ++y)
            n += screen().pixel(x, y) == app->settings().cursorColor ? 1 : 0;
        return n;
    };
    EXPECT_EQ(lineAt(kStartPointerX), 291);  // where start-up put the pointer
    script().pushMouse(400, 100);
    passUntilDry();
    EXPECT_EQ(lineAt(kStartPointerX), 0);
    EXPECT_EQ(lineAt(400), 291);
    EXPECT_FALSE(script().pointerVisible());
    script().pushMouse(60, 100);  // over the Files List: the driver's arrow instead
    passUntilDry();
    EXPECT_EQ(lineAt(400), 0);
    EXPECT_TRUE(script().pointerVisible());
    quitKeys(script());
    EXPECT_EQ(runToEnd(), 0);
}

TEST_F(ApplicationSession, HoldingTheLeftButtonLeftOfColumn115IsPacedByTheMouseDelay) {
    struct Case {
        int x;
        std::uint64_t perPass;
    };
    // Column 10 of the Files List below its rows: nothing there answers, but each pass waits
    // "Mouse Delay"; column 137, between the list and the plot, does not wait.
    const Case cases[] = {{10, 200}, {137, 0}};
    start();
    for (const Case& c : cases) {
        script().pushMouse(c.x, 300, kLeftButton);
        app->MainLoopPass();
        const std::uint64_t t0 = script().milliseconds();
        for (int i = 0; i < 3; ++i) {
            script().pushMouse(c.x, 300, kLeftButton);
            app->MainLoopPass();
        }
        EXPECT_EQ(script().milliseconds() - t0, 3 * c.perPass) << "x " << c.x;
    }
    script().pushMouse(10, 300, 0);
    quitKeys(script());
    EXPECT_EQ(runToEnd(), 0);
}

}  // namespace
}  // namespace qolmar
