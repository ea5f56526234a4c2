/*
 * Checks how a PCNMR keyword header is read: its length from "DATK", the places where key lookup
 * may match, and the inputs that are refused. The tests build a file image in memory, patch some
 * of its bytes and pass it through the fixture's read(), then search the filled header with
 * findKey. Header buffers count against the fixture's heap budget, so one that is not given back
 * shows up there.
 */
#include "formats/pcnmr/KeywordHeader.h"

#include <gtest/gtest.h>

#include <cstring>

#include "spectrum/Spectrum.h"
#include "support/FamilyFixtures.h"
#include "support/TempDir.h"

namespace qolmar {
namespace {

using test::TempDir;

class KeywordHeaderTest : public ::testing::Test {
  protected:
    TempDir dir;
    HeapBudget heap;

    // EXPECT rather than ASSERT, since a fatal assertion cannot be used in a function that returns
    // a value. The file object ends with the call; the header is searched after that.
    ReadStatus read(const std::vector<std::uint8_t>& bytes, KeywordHeader& header) {
        HostFile file;
        EXPECT_TRUE(file.open(dir.write("k.dat", bytes)));
        return readKeywordHeader(file, heap, header);
    }
};

TEST_F(KeywordHeaderTest, LengthComesFromTheByteAfterDatk) {
    struct Case {
        const char* what;
        std::int32_t datk;
        std::size_t length;
    };
    // The length is the byte after "DATK" times 512, so 5 gives 2560. 261 is 0x105, whose low byte
    // is 5, and gives 2560 too.
    const Case cases[] = {
        {"five units", 5, 2560},
        {"one unit", 1, 512},
        {"nine units, the whole buffer", 9, 4608},
        {"only the low byte counts", 261, 2560},
    };
    for (const Case& c : cases) {
        KeywordHeader h;
        const auto bytes = test::pcnmrBytes({.keys = {test::pcnmrInt("SI L", 3)}, .datk = c.datk});
        ASSERT_EQ(read(bytes, h), ReadStatus::Success) << c.what;
        EXPECT_EQ(headerLength(h), c.length) << c.what;
        EXPECT_EQ(h.wordCount * 4, static_cast<int>(c.length)) << c.what;
        ASSERT_TRUE(findKey(h, "SI L")) << c.what;
        EXPECT_EQ(findKey(h, "SI L")->asInt32(), 3) << c.what;
    }
}

TEST_F(KeywordHeaderTest, DatkIsFoundAtAnyBytePosition) {
    // The directory's "DATK" renamed, and a "DATK" inside another key's value at an odd offset.
    auto bytes = test::pcnmrBytes({.keys = {test::pcnmrInt("SI L", 3)}, .datk = 5});
    std::memcpy(bytes.data() + 32, "XXXX", 4);
    // Byte 45 is not a multiple of 4, so a search by whole words would miss this key. Its value 2
    // gives 2 * 512 = 1024.
    std::memcpy(bytes.data() + 45, "DATK\x02", 5);
    KeywordHeader h;
    ASSERT_EQ(read(bytes, h), ReadStatus::Success);
    EXPECT_EQ(headerLength(h), 1024u);
}

TEST_F(KeywordHeaderTest, FindKeyLooksOnlyAtKeyPositionsInsideTheHeader) {
    // Nine units: the last pair ends exactly at the end of the buffer.
    auto bytes = test::pcnmrBytes({.keys = {test::pcnmrFloat("SW R", 250.5f)}, .datk = 9});
    std::memcpy(bytes.data() + 4600, "LASTv\0\0\0", 8);     // words 1151 and 1152
    std::memcpy(bytes.data() + 1028, "EVEN\x07\0\0\0", 8);  // a key at an even word
    KeywordHeader h;
    ASSERT_EQ(read(bytes, h), ReadStatus::Success);
    EXPECT_EQ(findKey(h, "SW R")->asFloat32(), 250.5f);
    ASSERT_TRUE(findKey(h, "LAST"));
    EXPECT_EQ(findKey(h, "LAST")->bytes[0], 'v');
    // Pairs start at multiples of 8. Byte 1028 is 128 * 8 + 4, the value half of a pair, so the
    // text there is no key.
    EXPECT_FALSE(findKey(h, "EVEN"));
    EXPECT_FALSE(findKey(h, "ABSENT"));  // keys are 4 bytes
    EXPECT_FALSE(findKey(h, "NONE"));    // searched to the last pair and no further
    EXPECT_FALSE(findKey(h, "sw r"));    // case-sensitive
    EXPECT_TRUE(findKey(h, "KEYS"));

    // Words past the header are never taken, even where the buffer has room for them.
    KeywordHeader shorter;
    ASSERT_EQ(read(test::pcnmrBytes({.keys = {test::pcnmrInt("SI L", 3)}, .datk = 5}), shorter),
              ReadStatus::Success);
    // 2560 bytes are 640 words, so this is the first pair outside the header.
    std::memcpy(shorter.buffer.data() + 2560, "PAST\1\0\0\0", 8);  // words 641 and 642
    EXPECT_FALSE(findKey(shorter, "PAST"));

    // A header whose word count claims more than its buffer holds is searched inside the buffer.
    h.wordCount = 30000;
    EXPECT_FALSE(findKey(h, "NONE"));
    EXPECT_FALSE(findKey(KeywordHeader{}, "KEYS"));
}

TEST_F(KeywordHeaderTest, MalformedHeadersAreRefusedAndReleased) {
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        ReadStatus expected;
    };
    const auto good = test::pcnmrBytes({.keys = {test::pcnmrInt("SI L", 3)}, .datk = 5});
    auto patched = [&good](std::size_t at, std::string_view with) {
        auto b = good;
        std::memcpy(b.data() + at, with.data(), with.size());
        return b;
    };
    auto cut = [&good](std::size_t n) {
        return std::vector<std::uint8_t>(good.begin(), good.begin() + n);
    };
    // 10 units would need 5120 bytes against a buffer of 4608, and 2559 is one byte short of 5 *
    // 512. The zero byte carries an explicit length because a string_view of the bare literal
    // would be empty.
    const std::vector<Case> cases = {
        {"wrong first word", patched(0, "KEYX"), ReadStatus::InvalidFile},
        {"no DATK in the first 250 bytes", patched(32, "XXXX"), ReadStatus::InvalidFile},
        {"DATK of 0", patched(36, std::string_view("\0", 1)), ReadStatus::InvalidFile},
        {"DATK of 10, beyond the buffer", patched(36, "\x0A"), ReadStatus::InvalidFile},
        {"fewer than 256 bytes", cut(255), ReadStatus::IoError},
        {"shorter than its header", cut(2559), ReadStatus::IoError},
    };
    for (const Case& c : cases) {
        KeywordHeader h;
        EXPECT_EQ(read(c.bytes, h), c.expected) << c.what;
        EXPECT_FALSE(h.buffer) << c.what;
        // The header is still alive here, so 0 means the failed read gave the buffer back itself,
        // not the destructor.
        EXPECT_EQ(heap.held(), 0u) << c.what;
    }
    KeywordHeader h;
    heap.setBudget(kMemoryReserve + KeywordHeader::kBufferBytes - 1);
    EXPECT_EQ(read(good, h), ReadStatus::NoMemory);
}

}  // namespace
}  // namespace qolmar
