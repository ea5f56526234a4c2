// Message windows: the item drawn in the body, the beep, the timed and the key wait, and the
// screen put back.
#include "ui/MessageWindow.h"

#include <gtest/gtest.h>

#include <vector>

#include "ToolkitFixture.h"
#include "support/TempDir.h"
#include "ui/HelpFile.h"

namespace qolmar {
namespace {

using test::sameScreen;
using test::TempDir;
using test::ToolkitTest;

class Messages : public ToolkitTest {
  protected:
    Messages() {
        HelpItem message;
        message.x = 170;
        message.y = 5;
        message.hJustify = HelpItem::HJustify::Centre;
        message.vJustify = HelpItem::VJustify::Top;
        message.color = 4;
        message.font = 2;
        message.size = 4;
        message.text = "No spectrum loaded.";
        const std::vector<HelpItem> items(9, message);
        EXPECT_TRUE(help.Open(dir.write("qolmar.hlp", buildHelpImage(items).bytes)));
        paintBackground();
        addScreenRegions();
    }

    TempDir dir;
    HelpFile help{toolkit};
    MessageWindow warning{toolkit, "Warning"};
};

TEST_F(Messages, ATimedMessageBeepsWaitsAndPutsTheScreenBack) {
    const Framebuffer before = screen();
    struct Case {
        std::uint16_t beepDelay;
        std::uint64_t elapsed;
    };
    const Case cases[] = {{300, 1000}, {0, 700}};  // Beep Delay 0: silent in effect, still 700 ms
    for (const Case& c : cases) {
        toolkit.BindDelays(nullptr, &c.beepDelay);
        const std::uint64_t start = script().milliseconds();
        const std::size_t beeps = script().beeps().size();
        warning.Show(help, 9);
        EXPECT_EQ(script().milliseconds() - start, c.elapsed);
        ASSERT_EQ(script().beeps().size(), beeps + 1);
        EXPECT_EQ(script().beeps().back(), (BeepRecord{start, 440, c.beepDelay}));
        EXPECT_TRUE(sameScreen(screen(), before));
        EXPECT_EQ(platform.heap().held(), 0u);
    }
}

TEST_F(Messages, AKeyWaitShowsTheTextUntilAKeyAndAnswersIt) {
    const Framebuffer before = screen();
    int textPixels = -1;
    script().pushChar('x');  // typed before the message: flushed, not the answer
    toolkit.input().Poll();
    script().pushChar('y');
    ASSERT_TRUE(script().keyWaiting());  // waiting in the keyboard: flushed by the message
    // The idle hook runs when the wait for a key finds nothing, with the message on the screen.
    whenIdle({[&](HeadlessBackend& s) {
        textPixels = countColour(150, 150, 341, 21, 4);
        saveReview("warning-message");
        s.pushExtended(kScanDown);
    }});
    const std::uint8_t answer = ShowMessage(toolkit, warning.window(), help, 9, 1, true, 0, 300);
    EXPECT_EQ(answer, kScanDown);
    EXPECT_GT(textPixels, 0);
    EXPECT_TRUE(script().beeps().empty());  // silent
    EXPECT_TRUE(sameScreen(screen(), before));
    EXPECT_EQ(toolkit.input().NextCharacter(), 'x');  // taken into the queue before: kept
}

TEST_F(Messages, AnItemTheFileDoesNotHoldShowsAnEmptyWindow) {
    const Framebuffer before = screen();
    int textPixels = -1;
    whenIdle({[&](HeadlessBackend& s) {
        textPixels = countColour(150, 150, 341, 21, 4);
        s.pushChar(kKeyEsc);
    }});
    EXPECT_EQ(ShowMessage(toolkit, warning.window(), help, 12, 1, false, 0, 300), kKeyEsc);
    EXPECT_EQ(textPixels, 0);
    EXPECT_EQ(script().beeps().size(), 1u);
    EXPECT_TRUE(sameScreen(screen(), before));
}

}  // namespace
}  // namespace qolmar
