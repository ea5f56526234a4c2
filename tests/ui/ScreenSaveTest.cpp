// Windows drawn over the screen keep what they cover and put it back when they close: the save
// modes, the modal run of a window, a message window over a window, and a heap too full to keep
// the images.
#include <gtest/gtest.h>

#include "MainScreenWindows.h"
#include "ToolkitFixture.h"
#include "ui/HelpFile.h"
#include "ui/MessageWindow.h"

namespace qolmar {
namespace {

using test::QuitWindow;
using test::sameScreen;
using test::ToolkitTest;

class ScreenSave : public ToolkitTest {
  protected:
    ScreenSave() {
        addScreenRegions();
        paintBackground();
        toolkit.input().SetPosition(200, 170);  // over the window
        toolkit.input().Show();
    }
    QuitWindow quit{toolkit, [this](int) {
                        quitAnswer = true;
                        toolkit.EndModal();
                    }};
    bool quitAnswer = false;
};

TEST_F(ScreenSave, OpeningAndClosingAWindowLeavesTheScreenAsItWas) {
    const Framebuffer before = screen();
    toolkit.SetSaveMode(SaveMode::Memory);
    quit.window.Draw();
    const Framebuffer open = screen();
    saveReview("quit-program-window");
    EXPECT_FALSE(sameScreen(open, before));
    EXPECT_TRUE(quit.body.HasSavedImage());
    EXPECT_TRUE(quit.title.HasSavedImage());
    EXPECT_FALSE(quit.ok.HasSavedImage());  // save flag 0: drawn without saving

    // Hidden with Memory: the screen comes back and the images stay, so it can come back again.
    quit.window.Hide();
    EXPECT_TRUE(sameScreen(screen(), before));
    EXPECT_TRUE(quit.body.HasSavedImage());
    quit.window.Draw();  // replaces the images with what is under it now: the same screen
    toolkit.SetSaveMode(SaveMode::RestoreAndDiscard);
    quit.window.Hide();
    EXPECT_TRUE(sameScreen(screen(), before));
    EXPECT_FALSE(quit.body.HasSavedImage());
    EXPECT_EQ(platform.heap().held(), 0u);
    EXPECT_TRUE(toolkit.input().Shown());
}

TEST_F(ScreenSave, DrawingAWindowTwiceKeepsOnlyTheSecondBackground) {
    toolkit.SetSaveMode(SaveMode::Memory);
    quit.window.Draw();
    const Framebuffer open = screen();
    quit.window.Draw();
    toolkit.SetSaveMode(SaveMode::RestoreAndDiscard);
    quit.window.Hide();
    // What was under the second Draw was the window itself.
    EXPECT_TRUE(sameScreen(screen(), open));
    EXPECT_EQ(platform.heap().held(), 0u);
}

TEST_F(ScreenSave, AModalRunEndsOnItsButtonsAndPutsTheScreenBack) {
    const Framebuffer before = screen();
    struct Case {
        const char* what;
        void (*press)(HeadlessBackend&);
        bool answer;
    };
    const Case cases[] = {
        {"Esc", [](HeadlessBackend& s) { s.pushChar(kKeyEsc); }, false},
        {"underlined C", [](HeadlessBackend& s) { s.pushChar('c'); }, false},
        {"Enter", [](HeadlessBackend& s) { s.pushChar(kKeyEnter); }, true},
        {"a key no button takes, then o", [](HeadlessBackend& s) { s.pushText("zo"); }, true},
        {"a click on OK",
         [](HeadlessBackend& s) {
             s.pushMouse(230, 190, kLeftButton);
             s.pushMouse(230, 190, 0);
         },
         true},
    };
    for (const Case& c : cases) {
        quitAnswer = false;
        c.press(script());
        const std::uint64_t start = script().milliseconds();
        toolkit.RunModal(quit.window);
        EXPECT_EQ(quitAnswer, c.answer) << c.what;
        EXPECT_TRUE(sameScreen(screen(), before)) << c.what;
        EXPECT_EQ(platform.heap().held(), 0u) << c.what;
        // The press feedback (25 ms) and the closing pause of "Mouse Delay".
        EXPECT_EQ(script().milliseconds() - start, 25u + kDefaultMouseDelayMs) << c.what;
        EXPECT_EQ(toolkit.input().Enabled(), toolkit.mainRegions) << c.what;
        EXPECT_EQ(toolkit.saveMode(), SaveMode::RestoreAndDiscard) << c.what;
    }
}

TEST_F(ScreenSave, AMessageOverAWindowPutsBackTheWindowThenTheScreen) {
    HelpFile noHelp(toolkit);  // not opened: the message shows no text
    MessageWindow warning(toolkit, "Warning");
    const Framebuffer before = screen();

    toolkit.SetSaveMode(SaveMode::Memory);
    quit.window.Draw();
    const Framebuffer withWindow = screen();
    warning.Show(noHelp, 9, {}, kMessageShowMs);
    EXPECT_TRUE(sameScreen(screen(), withWindow));
    EXPECT_EQ(toolkit.saveMode(), SaveMode::Memory);  // the message gives the mode back
    toolkit.SetSaveMode(SaveMode::RestoreAndDiscard);
    quit.window.Hide();
    EXPECT_TRUE(sameScreen(screen(), before));
    EXPECT_EQ(platform.heap().held(), 0u);
}

TEST_F(ScreenSave, WithoutMemoryForTheImagesWindowsOpenAndCloseButStay) {
    const Framebuffer before = screen();
    // Room for the body's image but not the title's: each view alone decides.
    platform.heap().setBudget(Graphics::imageSize(0, 0, 340, 50));
    toolkit.SetSaveMode(SaveMode::Memory);
    quit.window.Draw();
    EXPECT_TRUE(quit.body.HasSavedImage());
    EXPECT_FALSE(quit.title.HasSavedImage());
    const Framebuffer open = screen();
    toolkit.SetSaveMode(SaveMode::RestoreAndDiscard);
    quit.window.Hide();
    // The body's area comes back; the title bar keeps the window's pixels.
    EXPECT_EQ(test::pixelsOf(screen(), 150, 150, 341, 51),
              test::pixelsOf(before, 150, 150, 341, 51));
    EXPECT_EQ(test::pixelsOf(screen(), 150, 138, 341, 12), test::pixelsOf(open, 150, 138, 341, 12));

    // With no memory at all a modal run still opens, answers and closes.
    platform.heap().setBudget(0);
    script().pushChar(kKeyEsc);
    toolkit.RunModal(quit.window);
    EXPECT_TRUE(sameScreen(screen(), open));
    EXPECT_EQ(platform.heap().held(), 0u);
}

}  // namespace
}  // namespace qolmar
