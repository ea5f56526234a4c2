// Groups: which button answers an event, the press feedback, showing values over the value
// fields, and drawing and hiding children with their save flags.
#include "ui/Group.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ToolkitFixture.h"
#include "ui/PushButton.h"
#include "ui/ValueField.h"

namespace qolmar {
namespace {

using test::ToolkitTest;

// A kind derived from PushButton: dispatch must not take it for one.
class FancyButton : public PushButton {
  public:
    using PushButton::PushButton;
};

class Dispatch : public ToolkitTest {
  protected:
    Dispatch() { toolkit.pressFeedback = false; }

    PushButton& button(Bounds at, std::string caption, Keys keys) {
        auto b = std::make_unique<PushButton>(
            toolkit, at, nullptr, Colors{0, 15, 0}, BevelFace, Caption{5, 5, caption, LabelStyle},
            keys,
            [this, name = caption](int index) {
                fired.push_back(name + "@" + std::to_string(index));
            },
            false);
        buttons.push_back(std::move(b));
        group.Add(*buttons.back(), 0);
        return *buttons.back();
    }

    static Event key(std::uint8_t character, std::uint8_t scan = 0) {
        Event e;
        e.character = character;
        e.scanCode = scan;
        return e;
    }

    Group group{toolkit, 10};
    std::vector<std::unique_ptr<PushButton>> buttons;
    std::vector<std::string> fired;
};

TEST_F(Dispatch, TheFirstAnsweringButtonFiresAlone) {
    button({0, 0, 20, 10}, "Save", {1, kKeyEnter, 0});
    button({30, 0, 20, 10}, "OK", {1, kKeyEnter, 0});
    button({60, 0, 20, 10}, "Quit", {1, 0, 0});  // no hotkey: the underlined Q answers
    button({90, 0, 20, 10}, "Hz/PPM", {2, 'Z', 0});
    button({120, 0, 20, 10}, "Up", {0, 0, kScanPgUp});
    button({150, 0, 20, 10}, "Long", {9, 0, 0});  // underline past the caption: never a letter

    struct Case {
        Event event;
        const char* expected;  // "" when nothing fires
    };
    const Case cases[] = {
        {key(kKeyEnter), "Save@0"},
        {key('q'), "Quit@2"},
        {key('Q'), "Quit@2"},
        {key('z'), "Hz/PPM@3"},
        {key('s'), "Save@0"},
        {key(0, kScanPgUp), "Up@4"},
        {key('x'), ""},
        {key(0, kScanPgDn), ""},
        {key(0), ""},
    };
    for (const Case& c : cases) {
        fired.clear();
        const bool any = group.Dispatch(c.event);
        const std::string got = fired.empty() ? "" : fired.front();
        EXPECT_EQ(got, c.expected)
            << "character " << int{c.event.character} << " scan " << int{c.event.scanCode};
        EXPECT_LE(fired.size(), 1u);
        EXPECT_EQ(any, !fired.empty());
    }
}

TEST_F(Dispatch, AnExtendedKeyAndACharacterOfOneIterationAreTestedTogether) {
    button({0, 0, 20, 10}, "Page", {0, 0, kScanPgDn});
    button({30, 0, 20, 10}, "Xtra", {0, 'X', 0});

    // Both keys typed before one poll arrive in one event, the extended key taken first.
    addScreenRegions();
    script().pushChar('x');
    script().pushExtended(kScanPgDn);
    const Event e = toolkit.input().PollEvent();
    EXPECT_EQ(e.character, 'x');
    EXPECT_EQ(e.scanCode, kScanPgDn);
    group.Dispatch(e);
    EXPECT_EQ(fired, (std::vector<std::string>{"Page@0"}));

    fired.clear();
    group.Dispatch(key('x', kScanHome));
    EXPECT_EQ(fired, (std::vector<std::string>{"Xtra@1"}));
}

TEST_F(Dispatch, AHeldClickFiresEveryIterationOnlyExactButtonsAnswer) {
    ValueField field(toolkit, {0, 0, 50, 20}, nullptr, {0, 15, 0}, SolidBox, {}, {});
    group.Add(field, 0);
    FancyButton fancy(
        toolkit, {0, 0, 50, 20}, nullptr, {0, 15, 0}, BevelFace, {}, {1, 'F', 0},
        [this](int) { fired.push_back("fancy"); }, false);
    group.Add(fancy, 0);
    button({0, 30, 40, 20}, "Hold", {});

    Event click;
    click.x = 10;
    click.y = 40;
    click.left = true;
    for (int i = 0; i < 3; ++i)
        group.Dispatch(click);
    EXPECT_EQ(fired, (std::vector<std::string>{"Hold@2", "Hold@2", "Hold@2"}));

    fired.clear();
    click.left = false;
    group.Dispatch(click);  // over the button, but not held
    click.left = true;
    click.y = 10;  // over the field and the derived button only
    group.Dispatch(click);
    group.Dispatch(key('f'));
    EXPECT_TRUE(fired.empty());

    // The last pixel of the button answers, the one past it does not.
    click.x = 39;
    click.y = 49;
    group.Dispatch(click);
    click.x = 40;
    group.Dispatch(click);
    EXPECT_EQ(fired, (std::vector<std::string>{"Hold@2"}));
}

// A polling loop with nothing pending sleeps until the next input instead of looking round every
// few milliseconds; input of any kind (a key, a held button, a move) keeps it going at once.
TEST_F(Dispatch, AQuietPassWaitsForInputAndABusyOneDoesNotWait) {
    const std::uint64_t start = script().milliseconds();
    toolkit.IdleIfQuiet(Event{});
    EXPECT_EQ(script().lastIdleWait(), kWaitForInput);
    const int presents = script().presentCount();
    for (const Event busy : {Event{.left = true}, Event{.right = true}, Event{.character = 'q'},
                             Event{.scanCode = kScanDown}}) {
        toolkit.IdleIfQuiet(busy);
    }
    EXPECT_EQ(script().presentCount(), presents);  // none of them idled
    EXPECT_EQ(script().milliseconds() - start, std::uint64_t{kIdlePollMs});
}

TEST_F(Dispatch, PressFeedbackLooksPressedClicksAndLeavesTheFaceAsItWas) {
    toolkit.pressFeedback = true;
    PushButton& b = button({100, 100, 41, 19}, "Help", {1, 'H', 0});
    b.feedback = true;
    paintBackground();
    b.Draw();
    const std::vector<std::uint8_t> face = pixels(100, 100, 41, 19);

    const std::uint64_t start = script().milliseconds();
    group.Dispatch(key('h'));
    EXPECT_EQ(fired, (std::vector<std::string>{"Help@0"}));
    ASSERT_EQ(script().beeps().size(), 1u);
    EXPECT_EQ(script().beeps()[0], (BeepRecord{start, 440, 5}));
    EXPECT_EQ(script().milliseconds() - start, 25u);
    EXPECT_EQ(pixels(100, 100, 41, 19), face);
    EXPECT_EQ(toolkit.saveMode(), SaveMode::None);

    // Without the switch, or without the flag, the button fires silently.
    toolkit.pressFeedback = false;
    group.Dispatch(key('h'));
    toolkit.pressFeedback = true;
    b.feedback = false;
    group.Dispatch(key('h'));
    EXPECT_EQ(script().beeps().size(), 1u);
    EXPECT_EQ(fired.size(), 3u);
}

TEST_F(Dispatch, PressFeedbackWithoutMemoryStillClicksAndRedraws) {
    toolkit.pressFeedback = true;
    PushButton& b = button({100, 100, 41, 19}, "Help", {1, 'H', 0});
    b.feedback = true;
    b.Draw();
    const std::vector<std::uint8_t> face = pixels(100, 100, 41, 19);
    platform.heap().setBudget(0);
    group.Dispatch(key('h'));
    EXPECT_EQ(fired.size(), 1u);
    EXPECT_EQ(script().beeps().size(), 1u);
    EXPECT_EQ(pixels(100, 100, 41, 19), face);
}

class GroupDrawing : public ToolkitTest {};

TEST_F(GroupDrawing, ShowValuesGivesTheTableToTheValueFieldsInOrder) {
    // Value fields at children 2, 4 and 5; a derived kind of field would not count either.
    Group group(toolkit, 8);
    Panel body(toolkit, {0, 0, 300, 100}, nullptr, {0, 15, 0}, SolidBox);
    PushButton b(toolkit, {0, 0, 10, 10}, &body, {0, 15, 0}, BevelFace, {}, {}, NoAction, false);
    const ValueLayout layout{60, 6, 6, 3, ValueStyle, {1, 1, 60, 10}};
    ValueField f1(toolkit, {10, 10, 62, 12}, &body, {0, 15, 0}, SolidBox, {}, layout);
    ValueField f2(toolkit, {10, 30, 62, 12}, &body, {0, 15, 0}, SolidBox, {}, layout);
    ValueField f3(toolkit, {10, 50, 62, 12}, &body, {0, 15, 0}, SolidBox, {}, layout);
    group.Add(body, 0);
    group.Add(b, 0);
    group.Add(f1, 0);
    group.Add(b, 0);
    group.Add(f2, 0);
    group.Add(f3, 0);
    group.Draw();

    float values[3] = {1.5f, 22.25f, -3.0f};
    const std::vector<ValueRef> table = ValueTable(std::span<float>(values), ValueType::Single);
    group.ShowValues(table);
    // Showing each field's own value again changes nothing; another value would.
    const std::vector<std::uint8_t> shown = pixels(0, 0, 300, 100);
    f1.ShowValue(table[0]);
    f2.ShowValue(table[1]);
    f3.ShowValue(table[2]);
    EXPECT_EQ(pixels(0, 0, 300, 100), shown);
    f1.ShowValue(table[1]);
    EXPECT_NE(pixels(0, 0, 300, 100), shown);

    // A table shorter than the fields leaves the last boxes empty instead of reading past it.
    group.ShowValues(std::span<const ValueRef>(table).first(1));
    EXPECT_EQ(countColour(f2.AbsoluteX() + 1, f2.AbsoluteY() + 1, 60, 10, 15), 600);
}

TEST_F(GroupDrawing, ChildIndexesOutsideTheGroupAreClamped) {
    Group group(toolkit, 3);
    Panel a(toolkit, {0, 0, 10, 10}, nullptr, {0, 15, 0}, SolidBox);
    Panel b(toolkit, {20, 0, 10, 10}, nullptr, {0, 15, 0}, SolidBox);
    EXPECT_EQ(group.Child(0), nullptr);  // no child yet
    group.Add(a, 1);
    group.Add(b, 0);
    EXPECT_EQ(group.Child(-5), &a);
    EXPECT_EQ(group.Child(1), &b);
    EXPECT_EQ(group.Child(2), nullptr);    // a slot past the count
    EXPECT_EQ(group.Child(999), nullptr);  // clamped to the last slot, which is empty
    EXPECT_TRUE(group.Add(a, 0));
    EXPECT_FALSE(group.Add(b, 0));  // full
    EXPECT_EQ(group.Count(), 3);

    group.SetEnabled(ChildRange(0, 255));
    EXPECT_EQ(group.Enabled(), ChildRange(0, 2));
    EXPECT_EQ(group.FindAt(25, 5), 1);
    EXPECT_EQ(group.FindAt(5, 5), 0);  // a and child 2 (a again): the lowest index
    EXPECT_EQ(group.FindAt(15, 5), -1);

    group.SetTitle("no title bar: child 1 is a plain panel");
    group.MoveWindow(40, 50);
    EXPECT_EQ(a.x, 40);
    EXPECT_EQ(a.y, 50);
}

}  // namespace
}  // namespace qolmar
