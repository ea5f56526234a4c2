// The headless backend's script rules, mouse driver, key stream, virtual clock and beep log, and
// the platform that owns it.
#include "platform/HeadlessBackend.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/HeadlessPlatform.h"

namespace qolmar {
namespace {

std::vector<int> drain(HeadlessBackend& b) {
    std::vector<int> bytes;
    while (b.keysBuffered() > 0 || b.stepsLeft() > 0) {
        if (!b.keyWaiting())
            break;
        bytes.push_back(b.readKey());
    }
    return bytes;
}

TEST(HeadlessBackend, KeysArriveAsTheBiosKeyStream) {
    HeadlessBackend b;
    b.pushChar('a');
    b.pushExtended(kScanUp);
    b.pushChar(kKeyEnter);
    b.pushExtended(kScanF10);
    b.pushClose();
    EXPECT_EQ(drain(b), (std::vector<int>{'a', 0, 0x48, 13, 0, 0x44, 'Q'}));
    EXPECT_FALSE(b.keyWaiting());
}

TEST(HeadlessBackend, MouseStepsWaitForTheKeysScriptedBeforeThem) {
    HeadlessBackend b;
    b.resetMouse();
    b.pushChar('x');
    b.pushMouse(10, 20, kLeftButton);
    b.pushChar('y');
    b.pushMouse(30, 40);

    MouseState m = b.readMouse();  // moves 'x' into the buffer, then takes the first mouse step
    EXPECT_EQ(m.x, 10);
    EXPECT_TRUE(m.left());
    EXPECT_EQ(b.keysBuffered(), 1u);
    m = b.readMouse();  // 'y' first, then the second mouse step
    EXPECT_EQ(m.y, 40);
    EXPECT_FALSE(m.left());
    EXPECT_EQ(b.keysBuffered(), 2u);
    m = b.readMouse();  // nothing left: the state stays
    EXPECT_EQ(m.x, 30);
    EXPECT_EQ(drain(b), (std::vector<int>{'x', 'y'}));

    // Code that only reads keys cannot get past a mouse step; reading the mouse takes it.
    b.pushMouse(1, 1);
    b.pushChar('k');
    EXPECT_FALSE(b.keyWaiting());
    EXPECT_EQ(b.readMouse().x, 1);
    EXPECT_TRUE(b.keyWaiting());
    EXPECT_EQ(b.readKey(), 'k');
}

TEST(HeadlessBackend, TheKeyBufferHoldsFifteenKeysAndLosesNoScriptedKey) {
    HeadlessBackend b;
    const std::string typed = "abcdefghijklmnopqrst";
    b.pushText(typed);
    EXPECT_TRUE(b.keyWaiting());
    EXPECT_EQ(b.keysBuffered(), HeadlessBackend::kKeyBufferCapacity);
    EXPECT_EQ(b.stepsLeft(), typed.size() - 15);
    std::string read;
    for (const int k : drain(b))
        read += static_cast<char>(k);
    EXPECT_EQ(read, typed);
}

TEST(HeadlessBackend, FlushEmptiesTheBufferOnly) {
    HeadlessBackend b;
    b.pushText("ab");
    b.pushMouse(5, 5);
    b.pushChar('c');
    ASSERT_TRUE(b.keyWaiting());
    b.flushKeys();
    EXPECT_EQ(b.keysBuffered(), 0u);
    EXPECT_EQ(b.stepsLeft(), 2u);
    b.readMouse();
    EXPECT_EQ(b.readKey(), 'c');

    // The scan code of an extended key whose 0 was read survives a flush.
    b.pushExtended(kScanDown);
    EXPECT_EQ(b.readKey(), 0);
    b.flushKeys();
    EXPECT_TRUE(b.keyWaiting());
    EXPECT_EQ(b.readKey(), kScanDown);
}

TEST(HeadlessBackend, MouseDriverRangesPositionAndPointer) {
    HeadlessBackend b;
    const MouseReset reset = b.resetMouse();
    EXPECT_TRUE(reset.present);
    EXPECT_EQ(reset.buttons, 3);
    EXPECT_EQ(b.mouse().x, 320);
    EXPECT_EQ(b.mouse().y, 175);

    b.setMouseRange(0, 638, 0, 344);  // the toolkit keeps the pointer off the last column and rows
    b.pushMouse(639, 349, kRightButton | kMiddleButton);
    MouseState m = b.readMouse();
    EXPECT_EQ(m.x, 638);
    EXPECT_EQ(m.y, 344);
    EXPECT_TRUE(m.right() && m.middle() && !m.left());
    b.setMousePosition(-5, 1000);
    EXPECT_EQ(b.mouse().x, 0);
    EXPECT_EQ(b.mouse().y, 344);
    b.setMouseRange(300, 200, 100, 50);  // given the wrong way round
    EXPECT_EQ(b.mouse().x, 200);
    EXPECT_EQ(b.mouse().y, 100);

    // Show and hide count as the driver counts.
    EXPECT_FALSE(b.pointerVisible());
    b.showPointer();
    b.showPointer();
    EXPECT_TRUE(b.pointerVisible());
    b.hidePointer();
    b.hidePointer();
    b.showPointer();
    EXPECT_FALSE(b.pointerVisible());
    b.showPointer();
    EXPECT_TRUE(b.pointerVisible());
}

TEST(HeadlessBackend, WithoutAMouseMouseStepsAreDropped) {
    HeadlessBackend b;
    b.setMousePresent(false);
    const MouseReset reset = b.resetMouse();
    EXPECT_FALSE(reset.present);
    EXPECT_EQ(reset.buttons, 0);
    b.pushMouse(5, 5, kLeftButton);
    b.pushChar('z');
    EXPECT_TRUE(b.keyWaiting());
    EXPECT_EQ(b.readKey(), 'z');
    const MouseState m = b.readMouse();
    EXPECT_EQ(m.buttons, 0);
    b.showPointer();
    EXPECT_FALSE(b.pointerVisible());
}

TEST(HeadlessBackend, VirtualClockAndBeepLog) {
    HeadlessBackend b;
    EXPECT_EQ(b.milliseconds(), 0u);
    b.delay(700);
    b.beep(440, 5);
    b.beep(440, 0);  // a "Beep Delay" of 0: logged, silent in effect
    b.delay(-3);
    EXPECT_EQ(b.milliseconds(), 705u);
    EXPECT_EQ(b.beeps(), (std::vector<BeepRecord>{{700, 440, 5}, {705, 440, 0}}));

    b.pushChar('a');
    b.idle(10);  // input is waiting: no wait
    EXPECT_EQ(b.milliseconds(), 705u);
    b.readKey();
    b.idle(10);
    EXPECT_EQ(b.milliseconds(), 715u);
    b.idle(kWaitForInput);  // the virtual clock has no input to wait for: a poll interval
    EXPECT_EQ(b.milliseconds(), 715u + kIdlePollMs);
    EXPECT_EQ(b.lastIdleWait(), kWaitForInput);
    EXPECT_EQ(b.presentCount(), 3);
}

TEST(HeadlessBackend, IdleHookRunsOnceWhenTheScriptRunsDry) {
    HeadlessBackend b;
    b.resetMouse();
    int calls = 0;
    b.setIdleHook([&](HeadlessBackend& self) {
        ++calls;
        self.pushChar('Q');
        self.pushChar(kKeyEnter);
    });
    b.pushChar('a');
    // A main loop: poll the mouse, drain the keys, end on Enter.
    std::string seen;
    bool done = false;
    for (int pass = 0; pass < 100 && !done; ++pass) {
        b.readMouse();
        while (!done && b.keyWaiting()) {
            seen += static_cast<char>(b.readKey());
            done = seen.back() == kKeyEnter;
        }
    }
    EXPECT_EQ(seen, "aQ\r");
    EXPECT_EQ(calls, 1);
    EXPECT_LT(b.fruitlessPolls(), 3);

    // A hook that adds nothing is not called again until something was taken.
    b.setIdleHook([&](HeadlessBackend&) { ++calls; });
    for (int i = 0; i < 10; ++i)
        b.readMouse();
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(b.fruitlessPolls(), 10);
    b.pushChar('b');
    b.readKey();
    for (int i = 0; i < 10; ++i)
        b.readMouse();
    EXPECT_EQ(calls, 3);
}

TEST(HeadlessBackendDeathTest, EndlessPollingAbortsWithAMessage) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            HeadlessBackend b;
            b.setPollLimit(50);
            for (;;)
                b.readMouse();
        },
        "50 polls in a row found no input \\(the input script is exhausted\\)");
    EXPECT_DEATH(
        {
            HeadlessBackend b;
            b.setPollLimit(50);
            b.pushMouse(1, 1);
            b.readKey();  // waits for a key that sits behind a mouse step
        },
        "the next step is a mouse step");
}

TEST(HeadlessPlatform, OwnsScreenGraphicsBackendAndHeap) {
    HeadlessPlatform p(1000);
    EXPECT_EQ(p.heap().largestFreeBlock(), 1000u);
    EXPECT_FALSE(p.graphics().isOpen());
    p.graphics().initGraph();
    p.graphics().putPixel(3, 4, 12);
    EXPECT_EQ(p.screen().pixel(3, 4), 12);
    p.headless().pushChar('q');
    EXPECT_EQ(p.backend().readKey(), 'q');
    p.backend().present();
    EXPECT_EQ(p.headless().presentCount(), 1);
}

}  // namespace
}  // namespace qolmar
