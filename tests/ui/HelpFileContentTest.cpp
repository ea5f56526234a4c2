// Reads the qolmar.hlp that the build placed beside the viewer and checks that every text fits
// where the program draws it. Until the fonts are measured exactly, widths and heights are
// estimated on the safe side: the stroked font (2) advances about 5 pixels a character and has
// capitals about 7 pixels tall at size 4; here it counts 6 pixels a character and a line height
// of 7 to 12 pixels. The bitmap font (0) is exactly 8 x 8 pixels at size 1.
#include "ui/HelpItem.h"

#include <gtest/gtest.h>

#include "platform/Framebuffer.h"
#include "platform/Graphics.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace qolmar {
namespace {

constexpr int kPanelFill = 15;  // message bodies and the help text panel are white

struct Box {
    double left, top, right, bottom;
};

double charWidth(const HelpItem& item) {
    return item.font == 0 ? 8.0 * item.size : 6.0 * item.size / 4.0;
}
double lineHeight(const HelpItem& item, double heightAtSize4) {
    return item.font == 0 ? 8.0 * item.size : heightAtSize4 * item.size / 4.0;
}

// The rectangle a horizontal item covers, with the anchor placed by its justification.
Box boxOf(const HelpItem& item, double height) {
    const double w = charWidth(item) * static_cast<double>(item.text.size());
    double left = item.x;
    if (item.hJustify == HelpItem::HJustify::Centre)
        left -= w / 2;
    if (item.hJustify == HelpItem::HJustify::Right)
        left -= w;
    double top = item.y;
    if (item.vJustify == HelpItem::VJustify::Centre)
        top -= height / 2;
    if (item.vJustify == HelpItem::VJustify::Bottom)
        top -= height;
    return {left, top, left + w, top + height};
}

// The drawing rule: an item is skipped when its y is not above 0 or y + text height exceeds the
// panel, whatever its justification.
bool drawnAt(const HelpItem& item, int scroll, double height, int panelHeight) {
    const int y = item.y - scroll;
    return y > 0 && y + height <= panelHeight;
}

std::vector<std::uint8_t> readHelpFile() {
    std::ifstream in(QOLMAR_HELP_FILE, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class HelpFileContent : public ::testing::Test {
  protected:
    void SetUp() override {
        bytes_ = readHelpFile();
        ASSERT_FALSE(bytes_.empty()) << QOLMAR_HELP_FILE << " is missing";
        std::optional<HelpImage> read = readHelpImage(ByteView(bytes_.data(), bytes_.size()));
        ASSERT_TRUE(read);
        image_ = std::move(*read);
    }
    std::vector<std::uint8_t> bytes_;
    HelpImage image_;
};

TEST_F(HelpFileContent, EveryItemIsReadableAndStartsBelow32768) {
    EXPECT_GE(image_.index.itemCount, 194);
    EXPECT_TRUE(image_.index.complete());
    EXPECT_EQ(image_.unreadableCount(), 0u);
    for (std::size_t k = 1; k <= image_.index.itemCount; ++k) {
        EXPECT_LT(image_.index.offsets[k - 1], 32768) << "item " << k;
    }
    EXPECT_EQ(image_.index.offsets.back(), bytes_.size());
}

TEST_F(HelpFileContent, EachMessageIsOneLineCentredInItsWindowBody) {
    // The message windows' body is 341 x 21. The Quit Program and confirmation bodies are
    // 341 x 51 with their buttons from y 26, so the question must stay in the 26 rows above.
    struct Case {
        std::size_t item;
        const char* window;
        int bodyHeight;
        int freeHeight;
    };
    const Case cases[] = {
        {1, "Quit Program", 51, 26}, {2, "Warning, Input/Output Error", 21, 21},
        {3, "Warning", 21, 21},      {4, "confirmation Warning", 51, 26},
        {5, "Warning", 21, 21},      {6, "Warning", 21, 21},
        {7, "Warning", 21, 21},      {9, "Warning", 21, 21},
        {11, "Warning", 21, 21},     {195, "Warning", 21, 21},
        {196, "Warning", 21, 21},    {197, "Warning, Input/Output Error", 21, 21},
        {198, "Warning", 21, 21},    {199, "Warning", 21, 21},
        {200, "Done", 21, 21},       {201, "Done", 21, 21},
    };
    for (const Case& c : cases) {
        const HelpItem* item = image_.item(c.item);
        ASSERT_NE(item, nullptr) << "message item " << c.item;
        SCOPED_TRACE("item " + std::to_string(c.item) + " in " + c.window + ": " + item->text);
        EXPECT_FALSE(item->text.empty());
        for (const char ch : item->text)
            EXPECT_TRUE(ch >= 0x20 && ch <= 0x7E);
        EXPECT_EQ(item->direction, HelpItem::Direction::Horizontal);
        EXPECT_NE(item->color, kPanelFill);

        const Box nominal = boxOf(*item, lineHeight(*item, 10));
        EXPECT_GE(nominal.left, 4);
        EXPECT_LE(nominal.right, 341 - 4);
        // Drawn and inside the free rows whatever the exact height of the font turns out to be.
        std::string misfits;
        for (int h = 7; h <= 12; ++h) {
            const double height = lineHeight(*item, h);
            const Box box = boxOf(*item, height);
            if (!drawnAt(*item, 0, height, c.bodyHeight) || box.top < 0 ||
                box.bottom > c.freeHeight) {
                misfits += " " + std::to_string(h);
            }
        }
        EXPECT_EQ(misfits, "") << "not inside the body at the text heights" << misfits;
        EXPECT_NEAR((nominal.left + nominal.right) / 2, 341 / 2.0, 2);
        EXPECT_NEAR((nominal.top + nominal.bottom) / 2, c.freeHeight / 2.0, 3);
    }
}

TEST_F(HelpFileContent, EachMessageFitsItsWindowBodyInTheRealFonts) {
    // Every message the program shows, drawn with the fonts the program draws with: all its ink
    // inside the body (clear of the one-pixel frame, above the buttons of the two confirmation
    // windows), and the item passes the drawing rule (y above 0, y + text height within the
    // body), so the message window does not leave it out.
    struct Case {
        std::size_t item;
        int bodyHeight;
        int freeHeight;
    };
    const Case cases[] = {{1, 51, 26},   {2, 21, 21},   {3, 21, 21},   {4, 51, 26},  {5, 21, 21},
                          {6, 21, 21},   {7, 21, 21},   {9, 21, 21},   {11, 21, 21}, {195, 21, 21},
                          {196, 21, 21}, {197, 21, 21}, {198, 21, 21}, {199, 21, 21},
                          {200, 21, 21}, {201, 21, 21}};
    constexpr int kBodyX = 150, kBodyY = 150, kBodyWidth = 341;
    Framebuffer screen;
    Graphics g(screen);
    g.initGraph();
    for (const Case& c : cases) {
        const HelpItem* item = image_.item(c.item);
        ASSERT_NE(item, nullptr) << "message item " << c.item;
        SCOPED_TRACE("item " + std::to_string(c.item) + ": " + item->text);
        EXPECT_EQ(item->text.find_first_of("\r\n"), std::string::npos);
        screen.fill(kPanelFill);
        g.setTextJustify(static_cast<int>(item->hJustify), static_cast<int>(item->vJustify));
        g.setTextStyle(item->font, static_cast<int>(item->direction), item->size);
        g.setColor(item->color);
        EXPECT_GT(item->y, 0);
        EXPECT_LE(item->y + g.textHeight(), c.bodyHeight);
        g.outTextXY(kBodyX + item->x, kBodyY + item->y, item->text);
        int inkLeft = 1 << 20, inkRight = -1, inkTop = 1 << 20, inkBottom = -1;
        for (int y = 0; y < Framebuffer::kHeight; ++y) {
            for (int x = 0; x < Framebuffer::kWidth; ++x) {
                if (screen.pixel(x, y) == kPanelFill)
                    continue;
                inkLeft = std::min(inkLeft, x);
                inkRight = std::max(inkRight, x);
                inkTop = std::min(inkTop, y);
                inkBottom = std::max(inkBottom, y);
            }
        }
        ASSERT_GE(inkRight, 0) << "draws nothing";
        EXPECT_GE(inkLeft, kBodyX + 2);
        EXPECT_LE(inkRight, kBodyX + kBodyWidth - 3);
        EXPECT_GE(inkTop, kBodyY + 1);
        EXPECT_LE(inkBottom, kBodyY + c.freeHeight - 2);
    }
    // Item 11 is also the first line of the Help window (a panel of 366 x 176).
    const HelpItem* first = image_.item(11);
    g.setTextStyle(first->font, static_cast<int>(first->direction), first->size);
    EXPECT_LE(first->y + g.textHeight(), 176);
}

TEST_F(HelpFileContent, HelpPagesFitThePanelAndDoNotOverlap) {
    // The Help window shows items 11..194 on a canvas 1800 high through a panel of 366 x 176,
    // scrolled in steps of 30 up to 1624.
    constexpr std::size_t kFirst = 11, kLast = 194;
    constexpr int kPanelWidth = 366, kPanelHeight = 176, kMaxScroll = 1800 - kPanelHeight;
    std::vector<Box> boxes;
    int previousY = 0;
    for (std::size_t k = kFirst; k <= kLast; ++k) {
        const HelpItem* item = image_.item(k);
        ASSERT_NE(item, nullptr) << "help item " << k;
        SCOPED_TRACE("item " + std::to_string(k) + ": " + item->text);
        EXPECT_EQ(item->direction, HelpItem::Direction::Horizontal);
        EXPECT_NE(item->vJustify, HelpItem::VJustify::Bottom);
        EXPECT_NE(item->color, kPanelFill);
        EXPECT_GE(item->y, previousY) << "the lines run top to bottom";
        previousY = item->y;

        const Box box = boxOf(*item, lineHeight(*item, 10));
        EXPECT_GE(box.left, 0);
        EXPECT_LE(box.right, kPanelWidth);

        // Some position of the scroll bar shows the whole line.
        const double tallest = lineHeight(*item, 12);
        bool shown = false;
        for (int step = 0; !shown; step += 30) {
            const int scroll = std::min(step, kMaxScroll);
            shown = drawnAt(*item, scroll, tallest, kPanelHeight);
            if (scroll == kMaxScroll)
                break;
        }
        EXPECT_TRUE(shown) << "no scroll position shows it";

        for (std::size_t j = 0; j < boxes.size(); ++j) {
            const Box& other = boxes[j];
            const bool overlap = box.left < other.right && other.left < box.right &&
                                 box.top < other.bottom && other.top < box.bottom;
            EXPECT_FALSE(overlap) << "overlaps item " << kFirst + j;
        }
        boxes.push_back(box);
    }
}

}  // namespace
}  // namespace qolmar
