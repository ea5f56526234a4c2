// The input manager: the key queues, the pointer regions and the move across them, the limits of
// the pointer, a pointer pinned by its region, and the keyboard routines.
#include "ui/InputManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ToolkitFixture.h"

namespace qolmar {
namespace {

using test::ToolkitTest;

TEST(KeyQueue, HoldsFifteenKeysInOrderAndLosesTheSixteenth) {
    KeyQueue q;
    EXPECT_EQ(q.Get(), 0);
    for (int round = 0; round < 2; ++round) {  // the second round wraps round the ring
        for (int k = 1; k <= 16; ++k)
            q.Put(static_cast<std::uint8_t>(k + round));
        EXPECT_TRUE(q.Full());
        std::vector<int> got;
        while (!q.Empty())
            got.push_back(q.Get());
        ASSERT_EQ(got.size(), 15u);
        EXPECT_EQ(got.front(), 1 + round);
        EXPECT_EQ(got.back(), 15 + round);
        EXPECT_EQ(q.Get(), 0);
    }
    q.Put(7);
    q.Reset();
    EXPECT_TRUE(q.Empty());
    EXPECT_EQ(q.Get(), 0);
}

class Input : public ToolkitTest {
  protected:
    // Region 0: a box where the pointer is a vertical XOR line (a cursor); region 1: the whole
    // screen with the driver's arrow. Each procedure call is logged.
    Input() {
        InputManager& in = toolkit.input();
        in.AddRegion(
            plot, 0,
            [this](int x, int) {
                log("show0", x);
                cursor(x);
            },
            [this](int x, int) {
                log("hide0", x);
                cursor(x);
            },
            [this](int x, int) { log("move0", x); });
        in.AddRegion(
            screenArea, 0,
            [this](int x, int) {
                log("show1", x);
                script().showPointer();
            },
            [this](int x, int) {
                log("hide1", x);
                script().hidePointer();
            },
            [this](int x, int) { log("move1", x); });
        in.SetLiveRegions(ChildRange(0, 1));
    }

    void log(const char* what, int x) {
        calls.push_back(std::string(what) + ":" + std::to_string(x));
    }
    void cursor(int x) {
        graphics().setWriteMode(WriteMode::Xor);
        graphics().setColor(5);
        graphics().line(x, plot.y, x, plot.y + plot.h - 1);
        graphics().setWriteMode(WriteMode::Copy);
    }
    // Pixels of the plot box that show the cursor colour.
    int cursorPixels() { return countColour(plot.x, plot.y, plot.w, plot.h, 5); }

    View plot{toolkit, {100, 50, 200, 100}, nullptr};
    View screenArea{toolkit, {0, 0, Graphics::getMaxX(), Graphics::getMaxY()}, nullptr};
    std::vector<std::string> calls;
};

TEST_F(Input, TheShownPointerFollowsTheMouseAcrossTheRegions) {
    InputManager& in = toolkit.input();
    in.SetPosition(20, 20);  // a hidden pointer takes the new place at the next poll
    in.Poll();
    in.Show();
    EXPECT_TRUE(script().pointerVisible());
    EXPECT_EQ(calls, (std::vector<std::string>{"show1:20"}));

    struct Step {
        int x, y;
        std::vector<std::string> calls;
        bool arrow;    // the driver's arrow is visible
        int cursorAt;  // column of the cursor line, -1 for none
    };
    const Step steps[] = {
        // Into the plot: the arrow's region follows the move, erases the arrow, the cursor shows.
        {150, 80, {"move1:150", "hide1:20", "show0:150"}, false, 150},
        {160, 90, {"move0:160", "hide0:150", "show0:160"}, false, 160},
        {160, 90, {}, false, 160},  // no move, no call
        {400, 90, {"move0:400", "hide0:160", "show1:400"}, true, -1},
    };
    for (const Step& s : steps) {
        calls.clear();
        script().pushMouse(s.x, s.y);
        in.Poll();
        EXPECT_EQ(calls, s.calls) << s.x;
        EXPECT_EQ(script().pointerVisible(), s.arrow) << s.x;
        if (s.cursorAt >= 0) {
            EXPECT_EQ(cursorPixels(), plot.h) << s.x;
            EXPECT_EQ(screen().pixel(s.cursorAt, plot.y), 5) << s.x;
        } else {
            EXPECT_EQ(cursorPixels(), 0) << s.x;
        }
        EXPECT_EQ(in.X(), s.x);
    }

    // Hiding a hidden pointer and showing a shown one do nothing; a drawing routine run while the
    // pointer is hidden leaves it hidden.
    calls.clear();
    in.Show();
    in.Hide();
    in.Hide();
    { PointerHidden drawing(in); }
    EXPECT_FALSE(in.Shown());
    in.Show();
    in.Show();
    EXPECT_EQ(calls, (std::vector<std::string>{"hide1:400", "show1:400"}));

    // A hidden pointer only follows the position; no region is asked.
    in.Hide();
    calls.clear();
    script().pushMouse(150, 80);
    in.Poll();
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(cursorPixels(), 0);
}

TEST_F(Input, LiveRegionsDecideWhichProcedureDraws) {
    InputManager& in = toolkit.input();
    script().pushMouse(150, 80);
    in.Poll();
    in.Show();
    EXPECT_EQ(cursorPixels(), plot.h);
    // Under a modal window only region 1 lives: the cursor goes, the arrow shows.
    calls.clear();
    in.SetLiveRegions(ChildRange(1, 1));
    EXPECT_EQ(calls, (std::vector<std::string>{"hide0:150", "show1:150"}));
    EXPECT_EQ(cursorPixels(), 0);
    EXPECT_TRUE(script().pointerVisible());
}

TEST_F(Input, ThePointerStaysOffTheLastColumnAndTheLastFiveRows) {
    InputManager& in = toolkit.input();
    script().pushMouse(639, 349, kLeftButton | kRightButton);
    in.Poll();
    EXPECT_EQ(in.X(), 638);
    EXPECT_EQ(in.Y(), 344);
    EXPECT_TRUE(in.Left());
    EXPECT_TRUE(in.Right());
    EXPECT_FALSE(in.Middle());
    in.SetPosition(700, -3);
    in.Poll();
    EXPECT_EQ(in.X(), 638);
    EXPECT_EQ(in.Y(), 0);
}

TEST_F(Input, AShowProcedureThatPinsThePointerDoesNotCallItselfAgain) {
    // A region whose cursor is pinned to column 300, as a baseline cursor is: its show procedure
    // puts the pointer there. A full move from inside it would show it again without end.
    InputManager& in = toolkit.input();
    View pinned(toolkit, {250, 200, 100, 50}, nullptr);
    int shows = 0;
    in.AddRegion(
        pinned, 0,
        [&](int, int y) {
            ++shows;
            in.SetPosition(300, y);
        },
        NoPointerProc, NoPointerProc);
    in.SetLiveRegions(ChildRange(2, 2));
    script().pushMouse(260, 210);
    in.Poll();
    in.Show();
    EXPECT_EQ(shows, 1);
    EXPECT_EQ(in.X(), 300);
    EXPECT_EQ(script().mouse().x, 300);

    script().pushMouse(320, 220);
    in.Poll();
    EXPECT_EQ(shows, 2);
    EXPECT_EQ(in.X(), 300);
    EXPECT_EQ(in.Y(), 220);
    EXPECT_EQ(script().mouse().x, 300);
}

TEST_F(Input, KeysTypedWhileBusyQueueUpToFifteen) {
    InputManager& in = toolkit.input();
    script().pushText("abcdefghijklmnop");  // 16 characters
    script().pushExtended(kScanUp);
    in.Poll();
    std::string typed;
    while (const std::uint8_t c = in.NextCharacter())
        typed += static_cast<char>(c);
    EXPECT_EQ(typed, "abcdefghijklmno");
    EXPECT_EQ(in.NextExtendedKey(), kScanUp);
    EXPECT_EQ(in.NextExtendedKey(), 0);
}

TEST_F(Input, FlushKeepsQueuedKeysAndWaitForAnyKeyReadsTheKeyboard) {
    InputManager& in = toolkit.input();
    script().pushChar('q');
    in.Poll();  // 'q' is in the queue now
    script().pushText("zz");
    ASSERT_TRUE(script().keyWaiting());
    toolkit.FlushKeyboard();
    script().pushExtended(kScanF1);
    EXPECT_EQ(toolkit.WaitForAnyKey(), kScanF1);
    EXPECT_FALSE(script().keyWaiting());
    EXPECT_EQ(in.NextCharacter(), 'q');
}

TEST(InputWithoutMouse, ThePositionStaysWherePutAndNoButtonIsHeld) {
    HeadlessPlatform p;
    p.headless().setMousePresent(false);
    p.graphics().initGraph();
    Toolkit tk(p);
    EXPECT_FALSE(tk.mousePresent());
    tk.input().SetPosition(150, 150);
    p.headless().pushMouse(10, 10, kLeftButton);
    p.headless().pushChar('k');
    const Event e = tk.input().PollEvent();
    EXPECT_EQ(e.x, 150);
    EXPECT_EQ(e.y, 150);
    EXPECT_FALSE(e.left);
    EXPECT_EQ(e.character, 'k');
}

}  // namespace
}  // namespace qolmar
