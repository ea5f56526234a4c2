// The help text store: opening the file, loading a range of items with every count and offset
// from the file checked, and drawing the loaded items into a view.
#include "ui/HelpFile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ToolkitFixture.h"
#include "support/TempDir.h"
#include "ui/Panel.h"

namespace qolmar {
namespace {

using test::TempDir;
using test::ToolkitTest;

HelpItem item(int x, int y, int colour, std::string text, int font = 2) {
    HelpItem i;
    i.x = static_cast<std::uint16_t>(x);
    i.y = static_cast<std::uint16_t>(y);
    i.hJustify = HelpItem::HJustify::Left;
    i.vJustify = HelpItem::VJustify::Top;
    i.color = static_cast<std::uint8_t>(colour);
    i.font = static_cast<std::uint8_t>(font);
    i.size = font == 0 ? 1 : 4;
    i.text = std::move(text);
    return i;
}

std::vector<std::uint8_t> build(const std::vector<HelpItem>& items) {
    const HelpBuild b = buildHelpImage(items);
    EXPECT_EQ(b.error, HelpBuildError::None);
    return b.bytes;
}

// Five items, colours 1..5, on rows 10, 20, ... of a view.
std::vector<HelpItem> fiveItems() {
    std::vector<HelpItem> items;
    for (int k = 1; k <= 5; ++k)
        items.push_back(item(5, 10 * k, k, "item " + std::to_string(k)));
    return items;
}

class Help : public ToolkitTest {
  protected:
    bool open(const std::vector<std::uint8_t>& bytes) {
        return help.Open(dir.write("qolmar.hlp", bytes));
    }
    std::vector<int> loaded() {
        std::vector<int> numbers;
        for (int k = help.FirstLoaded(); k < help.FirstLoaded() + help.LoadedCount(); ++k) {
            if (help.Loaded(k) != nullptr)
                numbers.push_back(k);
        }
        return numbers;
    }
    int inkInView(int colour) { return countColour(view.x, view.y, view.w, view.h, colour); }
    int inkOnScreen(int colour) { return countColour(0, 0, 640, 350, colour); }

    TempDir dir;
    HelpFile help{toolkit};
    Panel view{toolkit, {200, 100, 100, 60}, nullptr, {15, 15, 15}, SolidBox};
};

TEST_F(Help, LoadKeepsToTheItemsTheFileHolds) {
    ASSERT_TRUE(open(build(fiveItems())));
    EXPECT_EQ(help.ItemCount(), 5);
    struct Case {
        int first, count;
        std::vector<int> expected;
    };
    const Case cases[] = {
        {0, 1, {1}},                                                   // first 0 loads item 1
        {2, 3, {2, 3, 4}},  {4, 10, {4, 5}},                           // cut at the last item
        {3, 0, {3}},        {3, -7, {3}},    {5, 1, {5}}, {6, 1, {}},  // beyond the file: nothing
        {40000, 40000, {}}, {-3, 2, {1, 2}},
    };
    for (const Case& c : cases) {
        help.Load(c.first, c.count);
        EXPECT_EQ(loaded(), c.expected) << c.first << ", " << c.count;
    }
}

TEST_F(Help, ItemsWithoutASoundPlaceOrRecordAreLeftOut) {
    const std::vector<std::uint8_t> good = build(fiveItems());
    // Offsets of the sound file: the index has 6 entries (bytes 2..13), the items follow.
    const auto withIndex = [&](int entry, std::uint16_t offset) {
        std::vector<std::uint8_t> b = good;
        storeLe16(b.data() + 2 + 2 * entry, offset);
        return b;
    };
    const auto withByte = [&](std::size_t at, std::uint8_t value) {
        std::vector<std::uint8_t> b = good;
        b[at] = value;
        return b;
    };
    const std::size_t item2 = loadLe16(good.data() + 4);
    std::vector<std::uint8_t> moreAnnounced = good;
    storeLe16(moreAnnounced.data(), 9);  // 9 items announced, the index runs into the items
    std::vector<std::uint8_t> cut = good;
    cut.resize(cut.size() - 3);

    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        std::vector<int> expected;
    };
    const Case cases[] = {
        {"sound", good, {1, 2, 3, 4, 5}},
        {"an index entry past the end of the file", withIndex(2, 60000), {1, 4, 5}},
        {"the index not ascending", withIndex(3, 20), {1, 2, 5}},
        {"an item starting inside the index", withIndex(0, 4), {2, 3, 4, 5}},
        {"the file cut short", cut, {1, 2, 3, 4}},
        {"a font that is not there", withByte(item2 + 4, 0x21), {1, 3, 4, 5}},
        {"a justification of 3", withByte(item2 + 3, 0x03), {1, 3, 4, 5}},
        {"a text longer than its place", withByte(item2 + 5, 200), {1, 3, 4, 5}},
        {"more items announced than held", moreAnnounced, {2, 3, 4, 5}},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(open(c.bytes)) << c.what;
        help.Load(1, 9);
        EXPECT_EQ(loaded(), c.expected) << c.what;
        help.DrawLoaded(view, 0, 0, 1, 9);  // draws what is there, reads nothing else
    }
}

TEST_F(Help, WithoutAFileNothingIsShown) {
    EXPECT_FALSE(help.Open(dir.file("missing.hlp")));
    EXPECT_FALSE(open({0x05}));
    EXPECT_FALSE(help.IsOpen());
    view.Draw();
    const Framebuffer before = screen();
    help.Show(view, 0, 0, 1, 5);
    EXPECT_EQ(help.LoadedCount(), 0);
    EXPECT_TRUE(test::sameScreen(screen(), before));

    // A file of no items opens, and shows nothing either.
    std::vector<std::uint8_t> empty = {0, 0, 4, 0};
    EXPECT_TRUE(open(empty));
    help.Show(view, 0, 0, 1, 1);
    EXPECT_EQ(help.LoadedCount(), 0);
}

TEST_F(Help, ItemsAreDrawnOnlyWhereTheyFitTheView) {
    // The view is 100 x 60; a stroked line is 7 pixels high, a bitmap line 8.
    const std::vector<HelpItem> items = {
        item(5, 10, 1, "drawn"),
        item(5, 0, 2, "y not above 0"),
        item(5, 54, 3, "54 + 7 is past 60"),
        item(5, 53, 4, "53 + 7 just fits"),
        item(0, 20, 5, "x 0 bitmap", 0),
        item(80, 30, 6, "runs off the right"),
    };
    std::vector<HelpItem> all = items;
    HelpItem leftBitmap = item(0, 40, 7, "left of 0", 0);
    all.push_back(leftBitmap);
    HelpItem leftStroked = item(0, 40, 8, "cut at the left");
    all.push_back(leftStroked);
    ASSERT_TRUE(open(build(all)));

    view.Draw();
    help.Show(view, 0, 0, 1, 8);
    EXPECT_GT(inkInView(1), 0);
    EXPECT_EQ(inkOnScreen(2), 0);
    EXPECT_EQ(inkOnScreen(3), 0);
    EXPECT_GT(inkInView(4), 0);
    EXPECT_GT(inkInView(5), 0);
    EXPECT_GT(inkInView(6), 0);
    EXPECT_EQ(inkInView(6), inkOnScreen(6));  // clipped at the view's edge

    // Shifted by 3 to the right: the bitmap line at x 0 goes, the stroked one is cut.
    view.Draw();
    help.DrawLoaded(view, 3, 0, 1, 8);
    EXPECT_EQ(inkOnScreen(5), 0);
    EXPECT_EQ(inkOnScreen(7), 0);
    EXPECT_GT(inkInView(8), 0);
    EXPECT_EQ(inkInView(8), inkOnScreen(8));

    // Scrolled up by 10: the first line reaches y 0 and goes, the one at 54 comes in.
    view.Draw();
    help.DrawLoaded(view, 0, 10, 1, 8);
    EXPECT_EQ(inkOnScreen(1), 0);
    EXPECT_GT(inkInView(3), 0);

    // The viewport is the whole screen again.
    const ViewportSettings v = graphics().getViewSettings();
    EXPECT_EQ(v.left, 0);
    EXPECT_EQ(v.top, 0);
    EXPECT_EQ(v.right, 639);
    EXPECT_EQ(v.bottom, 349);
}

TEST_F(Help, DrawLoadedKeepsToTheLoadedRange) {
    ASSERT_TRUE(open(build(fiveItems())));
    help.Load(2, 3);  // items 2, 3, 4
    struct Case {
        int first, count;
        std::vector<int> drawnColours;  // item k has colour k
    };
    const Case cases[] = {
        {2, 3, {2, 3, 4}}, {0, 2, {2, 3}}, {3, 99, {3, 4}}, {99, 5, {4}}, {3, 0, {3}},
    };
    for (const Case& c : cases) {
        view.Draw();
        help.DrawLoaded(view, 0, 0, c.first, c.count);
        std::vector<int> drawn;
        for (int colour = 1; colour <= 5; ++colour) {
            if (inkInView(colour) > 0)
                drawn.push_back(colour);
        }
        EXPECT_EQ(drawn, c.drawnColours) << c.first << ", " << c.count;
    }
}

}  // namespace
}  // namespace qolmar
