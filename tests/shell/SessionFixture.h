// A whole program session on the headless backend: a fresh application started in a temporary
// directory of its own (the start directory), with the help file the build makes, driven through
// the real main loop and modal loops by scripted keys and clicks. The settings file is
// settingsFile(), in a temporary directory of its own (none there unless a test writes one), so
// no session touches the user's own settings; what start-up reports goes to notices.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/HeadlessPlatform.h"
#include "platform/HostDirectory.h"
#include "shell/Application.h"
#include "support/ScopedVariable.h"
#include "support/TempDir.h"
#include "ui/ToolkitFixture.h"

namespace qolmar::test {

struct Point {
    int x = 0;
    int y = 0;
};

// Centres of buttons of the main screen and of "Quit Program".
inline constexpr Point kQuitButton{620, 338};
inline constexpr Point kQuitOk{250, 185};
inline constexpr Point kQuitCancel{390, 185};

// A click: the left button pressed over the point and released again.
inline void click(HeadlessBackend& s, Point p) {
    s.pushMouse(p.x, p.y, kLeftButton);
    s.pushMouse(p.x, p.y, 0);
}

// A mouse step that changes nothing: the pointer stays and the buttons are as they are. It
// lets the program go on to its next poll before the next idle step runs.
inline void nudge(HeadlessBackend& s) {
    s.pushMouse(s.mouse().x, s.mouse().y, s.mouse().buttons);
}

// "Quit Program", confirmed.
inline void quitKeys(HeadlessBackend& s) {
    s.pushChar('q');
    s.pushChar(kKeyEnter);
}

class SessionTest : public ::testing::Test {
  protected:
    SessionTest() : home_(currentDirectory()) { changeDirectory(dir.path().string()); }
    ~SessionTest() override { changeDirectory(home_); }

    HeadlessBackend& script() { return platform.headless(); }
    Framebuffer& screen() { return platform.screen(); }

    // Builds the application and runs start-up and one pass of the main loop, so the pointer is
    // where start-up put it: the screen as the viewer shows it when it is up. The program
    // directory is the build's (with the help file) unless another is given.
    Application& start(std::vector<std::string> arguments = {},
                       std::string programDirectory = QOLMAR_PROGRAM_DIR) {
        app = std::make_unique<Application>(
            platform, StartOptions{std::move(arguments), std::move(programDirectory),
                                   [this](const std::string& line) { notices.push_back(line); },
                                   [this](const std::string& line) { reports.push_back(line); }});
        script().setIdleHook(acknowledgingMessages({}));
        app->StartUp();
        app->MainLoopPass();
        return *app;
    }

    // Runs the main loop until quitting is confirmed, then shuts down; the exit code.
    int runToEnd() {
        while (!app->quitConfirmed())
            app->MainLoopPass();
        return app->ShutDown();
    }

    // Passes of the main loop until the script is used up.
    void passUntilDry() {
        do {
            app->MainLoopPass();
        } while (script().stepsLeft() > 0);
    }

    // Moves the Files List marker to the row of the entry named name and presses Enter: a
    // directory is entered, a spectrum loaded.
    void choose(const std::string& name) {
        FileListWindow& list = app->fileList();
        int row = -1;
        for (int i = 0; i < app->directory().entryCount(); ++i) {
            if (app->directory().entry(i).name == name)
                row = i;
        }
        ASSERT_GE(row, 0) << name << " is not listed";
        // One key a pass: Enter taken with a Down in the same pass would fire first. A key
        // scripted behind two mouse steps reaches the program a pass later than the one before.
        const int from = list.list().cursorRow();
        for (int i = 0; i < std::abs(row - from); ++i) {
            script().pushExtended(row > from ? kScanDown : kScanUp);
            nudge(script());
            nudge(script());
        }
        script().pushChar(kKeyEnter);
        passUntilDry();
    }

    // Runs each step once, one each time the input script runs dry, in order. The script runs
    // dry in the middle of a poll: a step that only waits for the program to go on should push
    // a nudge.
    // A message that waits for a key meanwhile is answered with Esc, as by a user who reads
    // it, and takes no step (see acknowledgingMessages).
    void whenIdle(std::vector<std::function<void(HeadlessBackend&)>> steps) {
        script().setIdleHook(acknowledgingMessages(std::move(steps)));
    }

    // An idle hook that answers every message waiting for a key or click with Esc, once it is
    // up, and otherwise runs the steps in order. Every session starts with one without steps, so
    // a test goes past the messages it causes unless it sets an idle hook of its own.
    std::function<void(HeadlessBackend&)> acknowledgingMessages(
        std::vector<std::function<void(HeadlessBackend&)>> steps) {
        return [this, steps = std::move(steps), next = std::size_t{0}](HeadlessBackend& s) mutable {
            if (app && app->messages().showing()) {
                ++acknowledgedMessages;
                s.pushChar(kKeyEsc);
            } else if (next < steps.size()) {
                steps[next++](s);
            }
        };
    }

    // Where the session's settings file is (it does not exist unless the test writes it).
    std::string settingsFile() const { return settingsDir.file("qolmar.sta"); }

    TempDir dir;
    TempDir settingsDir;
    ScopedVariable settingsVariable{"QOLMAR_SETTINGS", settingsDir.file("qolmar.sta")};
    HeadlessPlatform platform;
    std::unique_ptr<Application> app;
    std::vector<std::string> notices;
    // The lines of the messages that reported a failure (the viewer's stderr).
    std::vector<std::string> reports;
    // How many messages the idle hooks above answered.
    int acknowledgedMessages = 0;

  private:
    std::string home_;
};

}  // namespace qolmar::test
