/*
 * Checks readDisnmr against files built from a header structure and 24-bit samples. The good reads
 * cover the header fields, the choice between spectrum and FID, the split into blocks and the
 * reduction of wide samples to 16 bits. The failing ones cover bad headers, short files, too many
 * blocks and too little memory, and each must return its status and leave an empty state. The
 * cases are copies of kHeader with single fields changed, so their expected results depend on its
 * values.
 */
#include "formats/disnmr/DisnmrReader.h"

#include <gtest/gtest.h>

#include <cstring>

#include "support/FamilyFixtures.h"
#include "support/ReaderFixture.h"

namespace qolmar {
namespace {

using test::DisnmrHeader;

// td equals size, so no sample is zero-filled unless a test lowers it. Status 16 has bit 4 set,
// which marks a processed spectrum. The offset follows as 500 - 100 - 3000 = -2600 Hz.
const DisnmrHeader kHeader{.size = 10000,
                           .td = 10000,
                           .widthHz = 6000.0,
                           .o1 = 500.0,
                           .specFreq = 400.13,
                           .sr = 100.0,
                           .dataStatus = 16};

// Runs from -1500 to 1499 and repeats, which fits in 16 bits and so passes through the reader
// unreduced. The remainder is made signed before 1500 is subtracted; in the unsigned type it would
// wrap round.
std::vector<std::int32_t> ramp(std::size_t n) {
    std::vector<std::int32_t> v(n);
    for (std::size_t i = 0; i < n; ++i)
        v[i] = static_cast<std::int32_t>(i % 3000) - 1500;
    return v;
}

class DisnmrReaderTest : public test::ReaderFixture {};

TEST_F(DisnmrReaderTest, ReadsHeaderWordsAndSamples) {
    struct Case {
        const char* what;
        std::int32_t dataStatus;
        std::uint8_t ftDone;
        std::uint8_t layout;
    };
    // Bit 4 alone decides: 0x7FFFFF contains it among many others, while 0xEF has every bit of the
    // low byte except that one.
    const Case cases[] = {
        {"processed spectrum", 16, 1, 0},
        {"other status bits do not matter", 0x7FFFFF, 1, 0},
        {"FID", 0, 0, 2},
        {"FID with bits beside bit 4", 0xEF, 0, 2},
    };
    for (const Case& c : cases) {
        DisnmrHeader h = kHeader;
        h.dataStatus = c.dataStatus;
        const std::string path = dir.write("s.dis", test::disnmrFile(h, ramp(10000)));
        ASSERT_EQ(readDisnmr(s, path), ReadStatus::Success) << c.what;
        EXPECT_TRUE(s.loaded);
        EXPECT_EQ(s.header.ftDone, c.ftDone) << c.what;
        EXPECT_EQ(s.layout, c.layout) << c.what;
        EXPECT_EQ(s.sourceFormat, FileFormat::Disnmr);
        EXPECT_EQ(s.fileName, path);
        EXPECT_EQ(s.header.dataType, 1);
        EXPECT_EQ(s.header.size, 10000);
        EXPECT_EQ(s.acquiredPoints, 10000);
        EXPECT_EQ(s.header.widthHz, 6000.0);
        EXPECT_NEAR(s.header.specFreq, 400.13, 1e-4);
        EXPECT_EQ(s.header.offsetHz, -2600.0);  // O1 - SR - width / 2
        // 10000 points have 9999 steps between them, so the step is slightly more than 0.6 Hz.
        EXPECT_DOUBLE_EQ(s.header.hzPerPoint, 6000.0 / 9999.0);
        ASSERT_EQ(s.blockCount, 2);
        EXPECT_EQ(s.blocks[0].samples(), 8192u);
        EXPECT_EQ(s.blocks[1].samples(), 1808u);
        EXPECT_EQ(s.sample(0), -1500);  // within 16 bits: unchanged
        EXPECT_EQ(s.sample(9999), static_cast<std::int16_t>(9999 % 3000 - 1500));
    }
}

TEST_F(DisnmrReaderTest, WideSamplesAreReducedAndTdZeroFillsAFid) {
    std::vector<std::int32_t> v = ramp(100);
    // 8388608 / 512 is 16384, which fits in 16 bits. The shift is common to all samples, so 512000
    // at index 1 becomes 1000.
    v[0] = -8388608;  // the smallest 24-bit value: every sample shifted right by 9
    v[1] = 512 * 1000;
    DisnmrHeader h = kHeader;
    h.size = 100;
    // Status 0 makes this a FID, for which the samples from index 60 on are replaced by zeros
    // although the file contains them.
    h.td = 60;
    h.dataStatus = 0;
    ASSERT_EQ(readDisnmr(s, dir.write("s", test::disnmrFile(h, v))), ReadStatus::Success);
    EXPECT_EQ(s.sample(0), -16384);
    EXPECT_EQ(s.sample(1), 1000);
    // -1441 shifted right by 9 is -3, since the shift rounds down. The next sample would also be
    // -3, so the zero expected at index 60 can only come from TD.
    EXPECT_EQ(s.sample(59), static_cast<std::int16_t>((59 - 1500) >> 9));
    EXPECT_EQ(s.sample(60), 0);  // beyond TD
    // Holds the largest magnitude before the reduction, so the original scale can still be worked
    // out from the 16-bit samples.
    EXPECT_EQ(s.scaleReference, 8388608.0f);

    // Trailing bytes that make no whole sample are ignored.
    auto bytes = test::disnmrFile(h, {1, 2, 3});
    bytes.push_back(0x55);
    bytes.push_back(0x55);
    ASSERT_EQ(readDisnmr(s, dir.write("t", bytes)), ReadStatus::Success);
    // The header still says 100 points; the count follows the whole 3-byte samples found in the
    // file.
    EXPECT_EQ(s.storedSamples(), 3u);
}

TEST_F(DisnmrReaderTest, MalformedFilesGiveTheirStatusAndLeaveNothing) {
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        ReadStatus expected;
    };
    auto with = [](auto change) {
        DisnmrHeader h = kHeader;
        change(h);
        return test::disnmrFile(h, ramp(100));
    };
    // Builds a bare header without samples and shortens it to n bytes.
    auto cut = [](std::size_t n) {
        auto b = test::disnmrFile(kHeader, {});
        b.resize(n);
        return b;
    };
    // A width of 0.5 Hz over 9999 steps gives about 0.00005 Hz per point, below the limit. The 798
    // zero bytes include a complete 768-byte header, so that file is judged by its content and is
    // invalid, while the shortened one is an input/output error.
    const std::vector<Case> cases = {
        {"size 1", with([](DisnmrHeader& h) { h.size = 1; }), ReadStatus::InvalidFile},
        {"size 0", with([](DisnmrHeader& h) { h.size = 0; }), ReadStatus::InvalidFile},
        {"negative size", with([](DisnmrHeader& h) { h.size = -100; }), ReadStatus::InvalidFile},
        {"width 0", with([](DisnmrHeader& h) { h.widthHz = 0.0; }), ReadStatus::InvalidFile},
        {"step below 0.0001", with([](DisnmrHeader& h) { h.widthHz = 0.5; }),
         ReadStatus::InvalidFile},
        {"a header of zero bytes", std::vector<std::uint8_t>(768 + 30, 0), ReadStatus::InvalidFile},
        // A header that could not be read is an input/output error, not an invalid header.
        {"header cut short", cut(500), ReadStatus::IoError},
        {"empty file", {}, ReadStatus::IoError},
        {"more than 128 blocks",
         test::disnmrFile(kHeader, std::vector<std::int32_t>(128 * 8192 + 1, 5)),
         ReadStatus::NoMemory},
    };
    for (const Case& c : cases) {
        // Fills the state before each bad file, so that expectEmpty proves the failed read cleared
        // it.
        ASSERT_EQ(readDisnmr(s, dir.write("good", test::disnmrFile(kHeader, ramp(10)))),
                  ReadStatus::Success);
        const std::string path = dir.write("bad", c.bytes);
        EXPECT_EQ(readDisnmr(s, path), c.expected) << c.what;
        EXPECT_EQ(s.fileName, path) << c.what;
        expectEmpty(c.what);
    }
    EXPECT_EQ(readDisnmr(s, dir.file("missing")), ReadStatus::IoError);
    expectEmpty("missing file");
}

TEST_F(DisnmrReaderTest, TooLittleMemoryGivesStatus2) {
    const std::string path = dir.write("s", test::disnmrFile(kHeader, ramp(3 * 8192)));
    // A block of 8192 samples takes 24576 bytes in the file and 16384 once reduced to 16 bits. The
    // first budget is below the file's form of one block. The second leaves 40960 bytes, less than
    // the 49152 that the three reduced blocks need.
    for (std::size_t budget : {kMemoryReserve + 24000, kMemoryReserve + 24576 + 8192 * 2}) {
        heap.setBudget(budget);
        EXPECT_EQ(readDisnmr(s, path), ReadStatus::NoMemory) << budget;
        expectEmpty("budget " + std::to_string(budget));
    }
}

}  // namespace
}  // namespace qolmar
