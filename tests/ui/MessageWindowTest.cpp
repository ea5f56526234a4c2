// Message windows: the item drawn in the body, the beep, the timed and the key wait, and the
// screen put back.
#include "ui/MessageWindow.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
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
        warning.Show(help, 9, {}, kMessageShowMs);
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

TEST_F(Messages, AMessageStaysUntilAKeyOrAClickAndNamesItsFile) {
    // The program's messages wait however long it takes; the file they are about is drawn on a
    // line below the text, cut at its front when it is too long, so its name stays. The click
    // that led to the message (still held when it opens) does not close it.
    const std::string longPath = "/" + std::string(120, 'd') + "/menthol-13c.1r";
    struct Case {
        const char* what;
        std::string subject;
        std::function<void(HeadlessBackend&)> answer;
    };
    const Case cases[] = {
        {"a key", "", [](HeadlessBackend& s) { s.pushChar('x'); }},
        {"a click", "/data/missing.cal",
         [](HeadlessBackend& s) {
             s.pushMouse(10, 10, kLeftButton);
             s.pushMouse(10, 10, 0);
         }},
        {"a right click, a long path", longPath,
         [](HeadlessBackend& s) {
             s.pushMouse(10, 10, kRightButton);
             s.pushMouse(10, 10, 0);
         }},
    };
    script().pushMouse(10, 10, kLeftButton);  // the button that opened it, still held
    toolkit.input().Poll();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Framebuffer before = screen();
        const std::uint64_t start = script().milliseconds();
        int idles = 0;
        int subjectInk = -1;
        script().setIdleHook([&](HeadlessBackend& s) {
            // Still up after waiting far longer than a timed message.
            if (++idles == 1) {
                s.delay(10 * kMessageShowMs);
                // The strip below the text: the subject's line, or the screen as it was.
                subjectInk = 0;
                for (int y = 171; y < 183; ++y) {
                    for (int x = 150; x < 491; ++x)
                        subjectInk += screen().pixel(x, y) == 0 && before.pixel(x, y) != 0;
                }
                if (c.subject == longPath)
                    saveReview("message-with-long-path");
                s.pushMouse(10, 10, 0);  // the opening click let go: nothing closes yet
                return;
            }
            c.answer(s);
        });
        warning.Show(help, 9, c.subject);
        script().setIdleHook(nullptr);
        EXPECT_GE(script().milliseconds() - start, 10u * kMessageShowMs);
        EXPECT_EQ(idles, 2);
        EXPECT_EQ(subjectInk > 0, !c.subject.empty());
        EXPECT_TRUE(sameScreen(screen(), before));
        script().pushMouse(10, 10, kLeftButton);
        toolkit.input().Poll();
    }
}

}  // namespace
}  // namespace qolmar
