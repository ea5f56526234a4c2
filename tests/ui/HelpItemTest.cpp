/*
 * Checks the binary help format in memory, from one packed record up to a whole file image.
 * Literal bytes go to the decoder first, then records are encoded and decoded again, and finally
 * images are built, read back and damaged. Small builders write an image field by field, so its
 * count, index and item bytes can be made to disagree in ways a normal build would not produce.
 * Item numbers count from 1 while the vectors count from 0, so item k belongs to element k - 1.
 */
#include "ui/HelpItem.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qolmar {
namespace {

using HJ = HelpItem::HJustify;
using VJ = HelpItem::VJustify;
using Dir = HelpItem::Direction;

// The view borrows the vector's memory, so the vector has to outlive it. Passing a temporary works
// only because it lives until the end of the full expression.
ByteView view(const std::vector<std::uint8_t>& bytes) {
    return {bytes.data(), bytes.size()};
}

// Gives a record that encodes successfully as long as x and y are at most 4095 and the text at
// most 255 bytes. Tests change single fields from here, so a refusal can be traced to that one
// change.
HelpItem makeItem(std::uint16_t x, std::uint16_t y, std::string text) {
    HelpItem item;
    item.x = x;
    item.y = y;
    item.hJustify = HJ::Centre;
    item.vJustify = VJ::Top;
    item.color = 4;
    item.font = 2;
    item.size = 4;
    item.text = std::move(text);
    return item;
}

TEST(HelpItem, DecodesThePackedFields) {
    // x 10, y 16; byte 3 = 1Ah: right, top, colour 1; byte 4 = 8Ah: font 2, size 1, vertical.
    const std::vector<std::uint8_t> bytes = {0x0A, 0x00, 0x01, 0x1A, 0x8A, 0x02, 'O', 'K'};
    // Byte 3 is 0001 1010: bits 0-1 hold 2 (right), bits 2-3 hold 2 (top) and bits 4-7 hold colour
    // 1. Byte 4 is 1000 1010: bits 0-2 hold font 2, bits 3-6 size 1 and bit 7 vertical. Byte 5 is
    // the text length, so a record takes 6 bytes plus its text.
    const std::optional<HelpItem> item = decodeHelpItem(view(bytes));
    ASSERT_TRUE(item);
    EXPECT_EQ(item->x, 10);
    EXPECT_EQ(item->y, 16);
    EXPECT_EQ(item->hJustify, HJ::Right);
    EXPECT_EQ(item->vJustify, VJ::Top);
    EXPECT_EQ(item->color, 1);
    EXPECT_EQ(item->font, 2);
    EXPECT_EQ(item->size, 1);
    EXPECT_EQ(item->direction, Dir::Vertical);
    EXPECT_EQ(item->text, "OK");

    // The two 12-bit numbers share byte 1: x takes its low half, y its high half.
    const std::vector<std::uint8_t> packed = {0x34, 0x52, 0xAB, 0x00, 0x00, 0x00};
    // Byte 1 is 52h: its 2 goes above 34h to give x 234h, and its 5 goes below ABh to give y AB5h.
    // Unequal digits make a swapped half visible. Byte 4 is zero, so the decoder accepts size 0,
    // which the help source compiler refuses.
    const std::optional<HelpItem> split = decodeHelpItem(view(packed));
    ASSERT_TRUE(split);
    EXPECT_EQ(split->x, 0x234);
    EXPECT_EQ(split->y, 0xAB5);
}

TEST(HelpItem, EncodeAndDecodeRoundTripAtTheFieldLimits) {
    std::vector<HelpItem> cases;
    cases.push_back(makeItem(0, 0, ""));
    cases.push_back(makeItem(4095, 4095, std::string(255, 'w')));
    // The text has bytes outside printable ASCII because the record layer stores any byte; the
    // restriction to printable characters belongs to the source compiler.
    HelpItem extreme = makeItem(4095, 1, "\x7F\xFF bytes are kept as they are");
    extreme.hJustify = HJ::Right;
    extreme.vJustify = VJ::Bottom;
    extreme.color = 15;
    extreme.font = 7;
    extreme.size = 15;
    extreme.direction = Dir::Vertical;
    cases.push_back(extreme);
    cases.push_back(makeItem(170, 8, "Do you really want to quit qolmar?"));

    for (const HelpItem& c : cases) {
        std::vector<std::uint8_t> bytes = {0xEE};  // encoding appends
        ASSERT_TRUE(encodeHelpItem(c, bytes)) << c.text;
        EXPECT_EQ(bytes.size(), 1 + c.encodedSize());
        EXPECT_EQ(bytes[0], 0xEE);
        // The view skips the EEh marker, since the decoder expects the record to begin at byte 0.
        const std::optional<HelpItem> back = decodeHelpItem(view(bytes).sub(1, bytes.size() - 1));
        ASSERT_TRUE(back) << c.text;
        EXPECT_EQ(*back, c) << c.text;
    }
    std::vector<std::uint8_t> corner;
    encodeHelpItem(makeItem(4095, 4095, ""), corner);
    // Two 12-bit numbers fill three bytes with no spare bits, so both at 4095 must set every bit.
    EXPECT_EQ(corner[0], 0xFF);
    EXPECT_EQ(corner[1], 0xFF);
    EXPECT_EQ(corner[2], 0xFF);
}

// A record is refused as a whole when its header is incomplete, its text is shorter than
// announced, or a justification has the unused value 3. No partly filled item comes back.
TEST(HelpItem, DecodeRefusesRecordsThatAreNotAllThere) {
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
    };
    const Case cases[] = {
        {"nothing", {}},
        {"five bytes", {0x0A, 0x00, 0x01, 0x1A, 0x8A}},
        {"text of 3 announced, 2 there", {0x0A, 0x00, 0x01, 0x1A, 0x8A, 0x03, 'a', 'b'}},
        {"text of 255 announced, none there", {0, 0, 0, 0, 0, 0xFF}},
        {"horizontal justification 3", {0, 0, 0, 0x03, 0x22, 0x00}},
        {"vertical justification 3", {0, 0, 0, 0x0C, 0x22, 0x00}},
    };
    for (const Case& c : cases)
        EXPECT_FALSE(decodeHelpItem(view(c.bytes))) << c.what;
}

TEST(HelpItem, EncodeRefusesFieldsOutsideTheirBits) {
    struct Case {
        const char* what;
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        void (*spoil)(HelpItem&);
    };
    const Case cases[] = {
        {"x 4096", [](HelpItem& i) { i.x = 4096; }},
        {"y 4096", [](HelpItem& i) { i.y = 4096; }},
        {"colour 16", [](HelpItem& i) { i.color = 16; }},
        {"font 8", [](HelpItem& i) { i.font = 8; }},
        {"size 16", [](HelpItem& i) { i.size = 16; }},
        {"justification 3", [](HelpItem& i) { i.hJustify = static_cast<HJ>(3); }},
        {"text of 256", [](HelpItem& i) { i.text.assign(256, 'x'); }},
    };
    for (const Case& c : cases) {
        // Each case starts from a fresh sound item, so the spoiled field is the only possible
        // reason for the refusal.
        HelpItem item = makeItem(10, 10, "text");
        c.spoil(item);
        std::vector<std::uint8_t> bytes;
        EXPECT_FALSE(encodeHelpItem(item, bytes)) << c.what;
        // A refused item must leave the output as it was: a half-written record would shift
        // whatever is appended next.
        EXPECT_TRUE(bytes.empty()) << c.what;
    }
}

// A help file image written field by field: count, index entries, then raw bytes.
std::vector<std::uint8_t> image(std::uint16_t count, const std::vector<std::uint16_t>& index,
                                const std::vector<std::uint8_t>& tail) {
    // The index length comes from the vector and not from count, so a test can announce 40 items
    // and supply two entries. The tail starts right after the entries given, at 2 + 2 *
    // index.size().
    std::vector<std::uint8_t> bytes(2 + 2 * index.size());
    storeLe16(bytes.data(), count);
    for (std::size_t i = 0; i < index.size(); ++i)
        storeLe16(bytes.data() + 2 + 2 * i, index[i]);
    bytes.insert(bytes.end(), tail.begin(), tail.end());
    return bytes;
}

std::vector<std::uint8_t> record(std::string text) {
    std::vector<std::uint8_t> bytes;
    encodeHelpItem(makeItem(5, 20, std::move(text)), bytes);
    return bytes;
}

std::vector<std::uint8_t> concat(std::vector<std::uint8_t> a, const std::vector<std::uint8_t>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST(HelpImage, ReadsBackWhatWasBuilt) {
    const std::vector<HelpItem> items = {makeItem(170, 8, "Quit?"), makeItem(0, 0, ""),
                                         makeItem(6, 1707, "last line")};
    const HelpBuild build = buildHelpImage(items);
    ASSERT_EQ(build.error, HelpBuildError::None);
    // Three items need four index entries, the last marking the end of the file. The records take
    // 6 + 5, 6 + 0 and 6 + 9 bytes, which gives 42 in all.
    EXPECT_EQ(build.bytes.size(), 2 + 2 * 4 + 11 + 6 + 15u);

    const std::optional<HelpImage> read = readHelpImage(view(build.bytes));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->index.itemCount, 3);
    EXPECT_TRUE(read->index.complete());
    EXPECT_EQ(read->index.offsets, (std::vector<std::uint16_t>{10, 21, 27, 42}));
    EXPECT_EQ(read->unreadableCount(), 0u);
    for (std::size_t k = 1; k <= items.size(); ++k) {
        ASSERT_NE(read->item(k), nullptr) << k;
        EXPECT_EQ(*read->item(k), items[k - 1]) << k;
    }
    // Numbers outside 1..itemCount give a null pointer, so callers can test the result instead of
    // checking the range first.
    EXPECT_EQ(read->item(0), nullptr);
    EXPECT_EQ(read->item(4), nullptr);
}

TEST(HelpImage, MalformedImagesMakeOnlyTheAffectedItemsUnreadable) {
    const std::vector<std::uint8_t> a = record("alpha");  // 11 bytes
    const std::vector<std::uint8_t> b = record("be");     // 8 bytes
    const std::vector<std::uint8_t> ab = concat(a, b);
    // Two items after a full index of three entries start at offset 8.
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        // One flag per announced item, also for those the file does not hold, so the vector's
        // length doubles as the expected item count.
        std::vector<bool> readable;
    };
    std::vector<std::uint8_t> truncated = image(2, {8, 19, 27}, ab);
    truncated.pop_back();
    // A place may be longer than its record but not shorter. With the entry 15, item 1 gets 7
    // bytes for a record of 11, and item 2 begins inside "alpha" and takes 40h as its text length,
    // far more than its place holds. With 21, item 1 has two bytes to spare and stays readable,
    // but item 2 starts two bytes late and fails.
    const Case cases[] = {
        {"sound", image(2, {8, 19, 27}, ab), {true, true}},
        {"last item cut short", truncated, {true, false}},
        {"index entry beyond the file", image(2, {8, 60000, 27}, ab), {false, false}},
        {"index not ascending", image(2, {8, 19, 12}, ab), {true, false}},
        {"an item of no bytes", image(2, {8, 8, 19}, a), {false, true}},
        {"item starting inside the index", image(2, {2, 19, 27}, ab), {false, true}},
        {"record longer than its place", image(2, {8, 15, 27}, ab), {false, false}},
        {"place longer than its record", image(2, {8, 21, 27}, ab), {true, false}},
        {"more items announced than held",
         image(4, {12, 23, 31, 40, 52}, ab),
         {true, true, false, false}},
        {"index cut off by the end of the file", image(40, {84, 95}, ab),
         std::vector<bool>(40, false)},
        {"no items at all", image(0, {2}, {}), {}},
    };
    for (const Case& c : cases) {
        const std::optional<HelpImage> read = readHelpImage(view(c.bytes));
        ASSERT_TRUE(read) << c.what;
        ASSERT_EQ(read->items.size(), c.readable.size()) << c.what;
        for (std::size_t k = 0; k < c.readable.size(); ++k) {
            EXPECT_EQ(read->items[k].has_value(), c.readable[k]) << c.what << ", item " << k + 1;
        }
    }
    // Only a file too short for the two-byte count is refused outright; other damage is reported
    // item by item.
    EXPECT_FALSE(readHelpImage(view({0x02})));
    EXPECT_FALSE(readHelpImage(view({})));
    // 40 items need 41 entries, which end at byte 84, but this image is only 25 bytes long.
    const std::optional<HelpImage> shortIndex = readHelpImage(view(image(40, {84, 95}, ab)));
    EXPECT_FALSE(shortIndex->index.complete());
}

// The span is worked out from the index and the file size alone, before any item byte is read. It
// is given only if the item number is in range, both its entries exist, they ascend, and the place
// lies after the index and within the file.
TEST(HelpImage, ItemSpanGivesOnlySoundPlacesForASeekAndRead) {
    // Two items after a full index: item 1 at 8..19, item 2 at 19..27.
    HelpIndex index{2, {8, 19, 27}};
    struct Case {
        const char* what;
        std::vector<std::uint16_t> offsets;
        std::size_t fileSize;
        std::uint16_t item;
        std::optional<std::size_t> size;
    };
    const Case cases[] = {
        {"first", {8, 19, 27}, 27, 1, 11},
        {"last", {8, 19, 27}, 27, 2, 8},
        {"last runs past the end of the file", {8, 19, 27}, 26, 2, std::nullopt},
        {"item 0", {8, 19, 27}, 27, 0, std::nullopt},
        {"beyond the count", {8, 19, 27}, 27, 3, std::nullopt},
        {"index entry missing", {8, 19}, 27, 2, std::nullopt},
        {"not ascending", {8, 19, 19}, 27, 2, std::nullopt},
        {"starts inside the index", {6, 19, 27}, 27, 1, std::nullopt},
    };
    for (const Case& c : cases) {
        index.offsets = c.offsets;
        const std::optional<HelpItemSpan> span = helpItemSpan(index, c.item, c.fileSize);
        // Presence is compared first, so that c.size holds a value whenever span does in the block
        // below.
        ASSERT_EQ(span.has_value(), c.size.has_value()) << c.what;
        if (span) {
            EXPECT_EQ(span->offset, c.offsets[c.item - 1]) << c.what;
            EXPECT_EQ(span->size, *c.size) << c.what;
        }
    }
}

TEST(HelpImage, AnItemMustStartBelowOffset32768) {
    // One item at 32767 is reached; one at 32768 is not, though its bytes are there.
    std::vector<std::uint8_t> bytes = image(2, {32767, 32768 + 6, 32768 + 12}, {});
    // Zeros fill the gap between the index and item 1, putting its first byte at 32767, the last
    // start allowed.
    bytes.resize(32767, 0);
    bytes = concat(bytes, record(""));
    // The first record ends at 32773, so one zero is added to reach 32774, where the index places
    // item 2. That record is complete and valid, which leaves its start as the only reason to
    // refuse it.
    bytes.resize(32768 + 6, 0);
    bytes = concat(bytes, record(""));
    const std::optional<HelpImage> read = readHelpImage(view(bytes));
    ASSERT_TRUE(read);
    EXPECT_TRUE(read->items[0].has_value());
    EXPECT_FALSE(read->items[1].has_value());
}

TEST(HelpImage, BuildRefusesWhatNoHelpFileCanHold) {
    EXPECT_EQ(buildHelpImage({}).error, HelpBuildError::NoItems);

    std::vector<HelpItem> items(3, makeItem(1, 1, "x"));
    items[1].color = 16;
    const HelpBuild badField = buildHelpImage(items);
    EXPECT_EQ(badField.error, HelpBuildError::FieldRange);
    // failedItem counts from 1, so items[1] is reported as item 2.
    EXPECT_EQ(badField.failedItem, 2u);
    EXPECT_TRUE(badField.bytes.empty());

    // Items of 261 bytes after an index of 131 entries (264 bytes): item k starts at
    // 264 + 261 (k - 1), so item 125 starts at 32628 and item 126 at 32889.
    std::vector<HelpItem> full(130, makeItem(1, 1, std::string(255, 'x')));
    const HelpBuild tooFar = buildHelpImage(full);
    EXPECT_EQ(tooFar.error, HelpBuildError::StartTooFar);
    EXPECT_EQ(tooFar.failedItem, 126u);

    // Fewer items also shorten the index, to 126 entries or 254 bytes. Item 125 then starts at 254
    // + 261 * 124 = 32618. It ends at 32879, past 32768, which is allowed because the limit
    // applies to where an item starts.
    full.resize(125);
    const HelpBuild fits = buildHelpImage(full);
    ASSERT_EQ(fits.error, HelpBuildError::None);
    const std::optional<HelpImage> read = readHelpImage(view(fits.bytes));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->unreadableCount(), 0u);
    EXPECT_LT(read->index.offsets[124], 32768);
}

}  // namespace
}  // namespace qolmar
