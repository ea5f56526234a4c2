/*
 * Checks the compiler that turns the text form of the help into a help file image. One test
 * compiles a source using the permitted variations in layout and compares its image with one built
 * directly from the same items. The others feed it single faults and expect a message, the line to
 * blame and no image. Line numbers count every line of the source, comments and blank ones
 * included, so they match what an editor shows.
 */
#include "HelpSource.h"

#include <gtest/gtest.h>

#include <string>

namespace qolmar {
namespace {

// The source mixes both line endings, spaces and tabs between fields, blanks before and after an
// item, and a last line without a newline. Each must leave the parsed values unchanged.
TEST(HelpSource, CompilesItemsWithCommentsBlankLinesAndEscapes) {
    const std::string source =
        "# a comment\r\n"
        "\n"
        "  1 170   8  C T  0  2 4  H  \"Quit \\\"now\\\"?\"\r\n"
        "\t# an indented comment\n"
        "2\t6\t4095\tR\tB\t15\t0\t1\tV\t\"back\\\\slash\"   \n"
        "3 0 0 L C 1 2 15 H \"\"";  // no newline at the end
    const HelpSourceResult result = compileHelpSource(source);
    ASSERT_TRUE(result.ok()) << result.errorLine << ": " << result.error;
    ASSERT_EQ(result.items.size(), 3u);

    const HelpItem& first = result.items[0].item;
    EXPECT_EQ(result.items[0].line, 3u);
    EXPECT_EQ(first.x, 170);
    EXPECT_EQ(first.y, 8);
    EXPECT_EQ(first.hJustify, HelpItem::HJustify::Centre);
    EXPECT_EQ(first.vJustify, HelpItem::VJustify::Top);
    EXPECT_EQ(first.font, 2);
    EXPECT_EQ(first.size, 4);
    EXPECT_EQ(first.text, "Quit \"now\"?");

    const HelpItem& second = result.items[1].item;
    EXPECT_EQ(result.items[1].line, 5u);
    EXPECT_EQ(second.y, 4095);
    EXPECT_EQ(second.hJustify, HelpItem::HJustify::Right);
    EXPECT_EQ(second.vJustify, HelpItem::VJustify::Bottom);
    EXPECT_EQ(second.color, 15);
    EXPECT_EQ(second.font, 0);
    EXPECT_EQ(second.direction, HelpItem::Direction::Vertical);
    EXPECT_EQ(second.text, "back\\slash");
    EXPECT_EQ(result.items[2].item.text, "");

    const std::vector<HelpItem> items = {first, second, result.items[2].item};
    // The bytes must equal those of buildHelpImage, so both ways of making an image share one
    // format.
    EXPECT_EQ(result.image, buildHelpImage(items).bytes);
}

TEST(HelpSource, RefusesFaultsWithTheirLine) {
    const std::string one = "1 10 10 C T 0 2 4 H \"one\"\n";
    struct Case {
        std::string source;
        std::size_t line;
        const char* message;  // a part of the message
    };
    const Case cases[] = {
        {"1 10 10 C T 0 2 4 H\n", 1, "expected: item x y"},
        {"1 10 10 C T 0 2 4 \"no direction\"\n", 1, "expected: item x y"},
        {"one 10 10 C T 0 2 4 H \"x\"\n", 1, "item number 'one' is not a number"},
        {"0 10 10 C T 0 2 4 H \"x\"\n", 1, "item number 0 is out of range 1..65535"},
        {"1 -5 10 C T 0 2 4 H \"x\"\n", 1, "x '-5' is not a number"},
        {"1 4096 10 C T 0 2 4 H \"x\"\n", 1, "x 4096 is out of range 0..4095"},
        {"1 10 99999999999 C T 0 2 4 H \"x\"\n", 1, "y 99999999999 is out of range"},
        {"1 10 10 X T 0 2 4 H \"x\"\n", 1, "horizontal justification 'X' is not L, C or R"},
        {"1 10 10 C L 0 2 4 H \"x\"\n", 1, "vertical justification 'L' is not B, C or T"},
        {"1 10 10 C T 16 2 4 H \"x\"\n", 1, "colour 16 is out of range 0..15"},
        {"1 10 10 C T 0 1 4 H \"x\"\n", 1, "font 1 is not available"},
        {"1 10 10 C T 0 8 4 H \"x\"\n", 1, "font 8 is out of range 0..7"},
        {"1 10 10 C T 0 2 0 H \"x\"\n", 1, "size 0 is out of range 1..15"},
        {"1 10 10 C T 0 2 16 H \"x\"\n", 1, "size 16 is out of range 1..15"},
        {"1 10 10 C T 0 2 4 D \"x\"\n", 1, "direction 'D' is not H or V"},
        {one + "2 10 10 C T 0 2 4 H \"open\n", 2, "no closing double quote"},
        {"1 10 10 C T 0 2 4 H text\n", 1, "must start with a double quote"},
        {"1 10 10 C T 0 2 4 H \"a\" b\n", 1, "unexpected 'b' after the text"},
        {"1 10 10 C T 0 2 4 H \"new\\nline\"\n", 1, "unknown escape"},
        {"1 10 10 C T 0 2 4 H \"caf\xC3\xA9\"\n", 1, "not printable ASCII (byte 195)"},
        {"1 10 10 C T 0 2 4 H \"a\tb\"\n", 1, "not printable ASCII (byte 9)"},
        {"1 10 10 C T 0 2 4 H \"" + std::string(256, 'x') + "\"\n", 1,
         "256 characters long; an item holds at most 255"},
        {one + "# gap\n1 10 20 C T 0 2 4 H \"again\"\n", 3,
         "item 1 is listed again (first on line 1)"},
        {one + "3 10 20 C T 0 2 4 H \"three\"\n", 2, "item 3 follows item 1: item 2 is missing"},
        {"2 10 20 C T 0 2 4 H \"two\"\n", 1, "item 1 is missing"},
        {"# only a comment\n\n", 0, "the source holds no items"},
        {"", 0, "the source holds no items"},
    };
    for (const Case& c : cases) {
        const HelpSourceResult result = compileHelpSource(c.source);
        EXPECT_FALSE(result.ok()) << c.source;
        EXPECT_EQ(result.errorLine, c.line) << c.source;
        // Only a part of the message is compared, so its remaining wording can change without
        // breaking the test.
        EXPECT_NE(result.error.find(c.message), std::string::npos)
            << c.source << "\ngave: " << result.error;
        // A failed compile must not leave an image that a caller could write out by mistake.
        EXPECT_TRUE(result.image.empty());
    }
}

TEST(HelpSource, RefusesAnItemThatWouldStartAtOrBeyondOffset32768) {
    // 130 items of 255 characters: item 126 would start at 32889 (see the image tests).
    std::string source;
    for (int k = 1; k <= 130; ++k) {
        // Each item takes one line, so the line number equals the item number. Every field is
        // valid by itself; the fault appears only once the offsets are added up.
        source += std::to_string(k) + " 5 5 L T 0 2 4 H \"" + std::string(255, 'x') + "\"\n";
    }
    const HelpSourceResult result = compileHelpSource(source);
    EXPECT_FALSE(result.ok());
    // The image builder reports an item number, and the compiler has to turn it back into the
    // source line of that item.
    EXPECT_EQ(result.errorLine, 126u);
    EXPECT_NE(result.error.find("item 126 would start at or beyond offset 32768"),
              std::string::npos)
        << result.error;
}

}  // namespace
}  // namespace qolmar
