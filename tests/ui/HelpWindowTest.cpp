// The Help window on the help file the build makes: the first page, scrolling by 30 up to 1624,
// the horizontal bar that has nothing to scroll, and the screen put back on "Exit".
#include "ui/HelpWindow.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "ToolkitFixture.h"
#include "ui/HelpFile.h"

namespace qolmar {
namespace {

using test::sameScreen;
using test::ToolkitTest;

class HelpWindows : public ToolkitTest {
  protected:
    HelpWindows() {
        EXPECT_TRUE(help.Open(QOLMAR_HELP_FILE)) << QOLMAR_HELP_FILE;
        paintBackground();
        addScreenRegions();
        toolkit.input().Show();
    }
    // Clicks on a point: pressed for one poll, then released.
    void click(int x, int y, int times = 1) {
        for (int i = 0; i < times; ++i) {
            script().pushMouse(x, y, kLeftButton);
            script().pushMouse(x, y, 0);
        }
    }
    void clickDown(int times = 1) { click(535, 237, times); }  // the down arrow
    void clickUp(int times = 1) { click(535, 58, times); }
    // The text panel on the screen: (160, 53), 366 x 176.
    std::vector<std::uint8_t> page() { return pixels(160, 53, 366, 176); }

    HelpFile help{toolkit};
    HelpWindow window{toolkit, help};
};

TEST_F(HelpWindows, OpensOnTheFirstPageAndExitPutsTheScreenBack) {
    EXPECT_EQ(window.vertical().Maximum(), 1624);
    EXPECT_EQ(window.horizontal().Maximum(), 0);
    const Framebuffer before = screen();
    int titleLine = -1;
    whenIdle({[&](HeadlessBackend& s) {
        // Item 11, the first line, in colour 1 near the top of the panel.
        titleLine = countColour(160, 53, 366, 14, 1);
        saveReview("help-window");
        s.pushChar(kKeyEsc);
    }});
    window.Run();
    EXPECT_GT(titleLine, 0);
    EXPECT_TRUE(sameScreen(screen(), before));
    EXPECT_EQ(platform.heap().held(), 0u);
    EXPECT_EQ(toolkit.input().Enabled(), toolkit.mainRegions);
    EXPECT_TRUE(toolkit.input().Shown());
}

TEST_F(HelpWindows, TheArrowsScrollBy30AndStopAt1624) {
    struct Step {
        int downs, ups;
        int offset;
    };
    const Step steps[] = {
        {1, 0, 30},    {1, 0, 60},   {0, 1, 30},   {0, 3, 0},  // up from 0 stays at 0
        {52, 0, 1560}, {2, 0, 1620}, {1, 0, 1624}, {1, 0, 1624},
    };
    // The offsets stay from one opening to the next.
    for (const Step& s : steps) {
        clickDown(s.downs);
        clickUp(s.ups);
        script().pushChar('e');  // the underlined letter of "Exit"
        window.Run();
        EXPECT_EQ(window.vertical().Value(), s.offset);
        EXPECT_EQ(window.yOffset(), s.offset);
        EXPECT_EQ(window.xOffset(), 0);
        // The thumb (14 high in a trough of 161) at the ends of its run.
        if (s.offset == 0) {
            EXPECT_EQ(window.vertical().thumb().y, 1);
        }
        if (s.offset == 1624) {
            EXPECT_EQ(window.vertical().thumb().y, 146);
        }
    }
}

TEST_F(HelpWindows, KeysAndTheWheelScrollAsTheArrowsDo) {
    // Down and Up a step of 30, PgDn and PgUp five, a wheel notch away from the user up and
    // towards the user down; each stops at 0 and 1624 as the arrows do. The offsets carry over
    // from one case to the next.
    struct Case {
        const char* what;
        std::function<void(HeadlessBackend&)> give;
        int offset;
    };
    const auto key = [](std::uint8_t scan) {
        return [scan](HeadlessBackend& s) { s.pushExtended(scan); };
    };
    const auto wheel = [](int notches) {
        return [notches](HeadlessBackend& s) {
            s.pushMouse(300, 120);
            s.pushWheel(notches);
        };
    };
    const Case cases[] = {
        {"Down", key(kScanDown), 30},
        {"PgDn", key(kScanPgDn), 180},
        {"Up", key(kScanUp), 150},
        {"wheel, 2 notches towards", wheel(-2), 210},
        {"wheel, 1 notch away", wheel(1), 180},
        {"PgUp", key(kScanPgUp), 30},
        {"PgUp near the top", key(kScanPgUp), 0},
        {"wheel away at the top", wheel(3), 0},
        {"wheel towards, far", wheel(-100), 1624},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<std::uint8_t> before = page();
        std::vector<std::uint8_t> after;
        whenIdle({[&](HeadlessBackend& s) { c.give(s); },
                  [&](HeadlessBackend& s) {
                      after = page();
                      s.pushChar(kKeyEsc);
                  }});
        const int was = window.yOffset();
        window.Run();
        EXPECT_EQ(window.yOffset(), c.offset);
        EXPECT_EQ(window.vertical().Value(), c.offset);
        // The text moved with the offset.
        if (c.offset != was) {
            EXPECT_NE(after, before);
        }
    }
}

TEST_F(HelpWindows, ThePageFollowsTheVerticalBarOnly) {
    std::vector<std::uint8_t> top, scrolled;
    whenIdle({[&](HeadlessBackend&) {
                  top = page();
                  clickDown();
              },
              [&](HeadlessBackend& s) {
                  scrolled = page();
                  s.pushChar(kKeyEsc);
              }});
    window.Run();
    ASSERT_FALSE(scrolled.empty());
    EXPECT_NE(top, scrolled);

    // The horizontal trough: a click at its left end, one in its middle, a drag of its thumb.
    click(177, 240);
    click(300, 240);
    script().pushMouse(177, 240, kLeftButton);
    script().pushMouse(350, 240, kLeftButton);
    script().pushMouse(350, 240, 0);
    script().pushChar(kKeyEsc);
    window.Run();
    EXPECT_EQ(window.horizontal().Value(), 0);
    EXPECT_EQ(window.xOffset(), 0);
    EXPECT_EQ(window.yOffset(), 30);
}

}  // namespace
}  // namespace qolmar
