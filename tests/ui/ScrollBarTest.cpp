// Scroll bars: the thumb's place for a value, the value for a pointer position, dragging, and
// the trough pattern the thumb carries.
#include "ui/ScrollBar.h"

#include <gtest/gtest.h>

#include "MainScreenWindows.h"
#include "ToolkitFixture.h"

namespace qolmar {
namespace {

using test::FilesList;
using test::ToolkitTest;

class ScrollBars : public ToolkitTest {
  protected:
    ScrollBars() {
        addScreenRegions();
        toolkit.SetSaveMode(SaveMode::Memory);
        files.list.Draw();
        toolkit.SetSaveMode(SaveMode::None);
    }
    // The Files List bar: trough 17 x 231 at (119, 59) on the screen, thumb 15 x 15, range
    // 0 .. 11. The thumb's centre runs from y 59 + 8 = 67 to 59 + 231 - 8 = 282.
    FilesList files{toolkit, NoItemAction};
    static constexpr int kTroughX = 119, kTroughY = 59, kFirstCentre = 67, kLastCentre = 282;

    Event press(int x, int y) {
        Event e;
        e.x = x;
        e.y = y;
        e.left = true;
        return e;
    }
};

TEST_F(ScrollBars, TheThumbSitsAtTheEndsAndInProportion) {
    struct Case {
        float minimum, maximum, value;
        float stored;
        int thumbY;
    };
    // The thumb runs from y 1 to 231 - 15 - 2 + 1 = 215 in the trough.
    const Case cases[] = {
        {0, 11, 0, 0, 1},          // the minimum
        {0, 11, 11, 11, 215},      // the maximum
        {0, 11, 5.5f, 5.5f, 108},  // half way
        {0, 11, -3, 0, 1},         // below the range
        {0, 11, 40, 11, 215},      // above it
        {0, 24, 12, 12, 108},      // another range
        {4, 4, 4, 4, 1},           // minimum equal to maximum: the thumb stays at the start
        {4, 4, 9, 4, 1},           // and the value at the minimum
    };
    for (const Case& c : cases) {
        files.bar.SetRange(c.minimum, c.maximum);
        files.bar.SetValue(c.value);
        EXPECT_EQ(files.bar.Value(), c.stored) << c.value;
        EXPECT_EQ(files.thumb.y, c.thumbY) << c.value;
        EXPECT_EQ(files.thumb.x, 1);
        EXPECT_EQ(toolkit.saveMode(), SaveMode::Memory);
    }
}

TEST_F(ScrollBars, AClickOnTheTroughPutsTheThumbCentreAtThePointer) {
    struct Case {
        int y;
        float value;
    };
    const Case cases[] = {
        {kFirstCentre, 0},    {kLastCentre, 11},
        {kTroughY + 2, 0},  // above the first centre
        {kTroughY + 229, 11}, {kFirstCentre + 43, 11.0f * 43 / 215},
    };
    for (const Case& c : cases) {
        files.bar.SetValue(5);
        files.bar.HandlePointer(press(kTroughX + 3, c.y));
        EXPECT_FLOAT_EQ(files.bar.Value(), c.value) << c.y;
    }
    // Without the left button, or off the trough, nothing happens.
    files.bar.SetValue(5);
    Event hover = press(kTroughX + 3, kFirstCentre);
    hover.left = false;
    files.bar.HandlePointer(hover);
    files.bar.HandlePointer(press(kTroughX - 5, kFirstCentre));
    EXPECT_EQ(files.bar.Value(), 5);
}

TEST_F(ScrollBars, DraggingTheThumbFollowsThePointerUntilRelease) {
    files.bar.SetValue(0);
    // Grab the thumb, move down past the end of the trough, back up, and let go.
    script().pushMouse(kTroughX + 8, kFirstCentre + 2, kLeftButton);
    toolkit.input().Poll();
    const Event grab = press(toolkit.input().X(), toolkit.input().Y());
    script().pushMouse(kTroughX + 8, 340, kLeftButton);
    script().pushMouse(kTroughX + 30, kFirstCentre + 43, kLeftButton);
    script().pushMouse(kTroughX + 30, kFirstCentre + 43, 0);
    files.bar.HandlePointer(grab);
    EXPECT_EQ(script().stepsLeft(), 0u);
    EXPECT_FLOAT_EQ(files.bar.Value(), 11.0f * 43 / 215);
    // The pointer was kept on the trough (x 127 .. 128 for the thumb's centre): the mouse itself
    // was moved back onto it.
    EXPECT_EQ(script().mouse().x, kTroughX + 17 - 8);
    EXPECT_EQ(script().mouse().y, kFirstCentre + 43);
}

TEST_F(ScrollBars, AMovingThumbLeavesTheTroughPatternBehind) {
    files.bar.SetValue(0);
    const Framebuffer atStart = screen();
    files.bar.SetValue(11);
    EXPECT_FALSE(test::sameScreen(screen(), atStart));
    files.bar.SetValue(3);
    files.bar.SetValue(0);
    EXPECT_TRUE(test::sameScreen(screen(), atStart));
}

}  // namespace
}  // namespace qolmar
