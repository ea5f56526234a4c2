/*
 * Writes small CALM files into a directory and checks what readCalm makes of them: header fields,
 * samples, block sizes and the returned status. The helpers ramp and header supply data and a
 * header that agree with each other, and the cases then disturb one thing at a time. One fixture
 * state serves a whole test, so later reads run over the result of earlier ones. After a failed
 * read the tests ask that nothing of the earlier file is left.
 */
#include "formats/calm/CalmReader.h"

#include <gtest/gtest.h>

#include <limits>

#include "support/FamilyFixtures.h"
#include "support/ReaderFixture.h"

namespace qolmar {
namespace {

using test::CalmHeader;

// Counts from -1000 up to 999 and starts again, so sample 1999 is 999 and sample 2000 is -1000. As
// 2000 does not divide 8192, the second block begins at -808 and not at -1000, which makes a
// repeated or misplaced block visible.
std::vector<std::int16_t> ramp(std::size_t n) {
    std::vector<std::int16_t> v(n);
    for (std::size_t i = 0; i < n; ++i)
        v[i] = static_cast<std::int16_t>(static_cast<int>(i % 2000) - 1000);
    return v;
}

// The width is size - 1 steps of 1 Hz, 999 Hz for 1000 points, because it is measured from the
// first point to the last. A case that changes one of size, width or step usually has to change
// another to stay consistent.
CalmHeader header(std::int32_t size, std::uint8_t ftDone = 1) {
    return {.ftDone = ftDone,
            .size = size,
            .specFreq = 250.0,
            .widthHz = static_cast<double>(size - 1),
            .offsetHz = -40.0,
            .hzPerPoint = 1.0};
}

class CalmReaderTest : public test::ReaderFixture {};

TEST_F(CalmReaderTest, CopiesHeaderAndSamplesAsTheyStand) {
    struct Case {
        const char* what;
        std::size_t samples;
        std::size_t extraBytes;
        std::vector<std::size_t> blocks;
    };
    const Case cases[] = {
        {"header only", 0, 0, {}},
        {"one full block, then an empty read", 8192, 0, {8192}},
        {"two blocks", 10000, 0, {8192, 1808}},
        {"a trailing odd byte is no sample", 3, 1, {3}},
        {"a single odd byte adds no block", 0, 1, {}},
    };
    for (const Case& c : cases) {
        // The header claims 10000 points in each case, so the expected blocks follow from the data
        // present in the file and not from the size field.
        auto bytes = test::calmFile(header(10000, 0), ramp(c.samples));
        bytes.resize(bytes.size() + c.extraBytes, 0x7F);
        const std::string path = dir.write("spec.clm", bytes);
        ASSERT_EQ(readCalm(s, path), ReadStatus::Success) << c.what;
        EXPECT_TRUE(s.loaded);
        EXPECT_EQ(s.sourceFormat, FileFormat::Calm);
        EXPECT_EQ(s.layout, 2);
        EXPECT_EQ(s.fileName, path);
        // Taken over unchanged: a FID stays a FID, and acquiredPoints = size zero-fills nothing.
        EXPECT_EQ(s.header.ftDone, 0);
        EXPECT_EQ(s.header.size, 10000);
        EXPECT_EQ(s.header.specFreq, 250.0);
        EXPECT_EQ(s.header.offsetHz, -40.0);
        EXPECT_EQ(s.acquiredPoints, 10000);
        // Must stop the test on a mismatch, since the loop below indexes the blocks by the
        // expected count.
        ASSERT_EQ(s.blockCount, c.blocks.size()) << c.what;
        for (std::size_t b = 0; b < c.blocks.size(); ++b) {
            EXPECT_EQ(s.blocks[b].samples(), c.blocks[b]) << c.what;
        }
        const auto expected = ramp(c.samples);
        for (std::size_t k = 0; k < c.samples; ++k)
            ASSERT_EQ(s.sample(k), expected[k]) << k;
    }
}

TEST_F(CalmReaderTest, BytesBetweenHeaderAndDataAreNeverRead) {
    auto bytes = test::calmFile(header(4), {1, -2, 3, -4});
    // The header ends at byte 38 and the samples start at byte 512. Data taken from the filled gap
    // would read as -1, not as the expected -2.
    std::fill(bytes.begin() + 38, bytes.begin() + 512, 0xFF);
    ASSERT_EQ(readCalm(s, dir.write("c", bytes)), ReadStatus::Success);
    EXPECT_EQ(s.sample(1), -2);
    EXPECT_EQ(s.maxAbs, 4);
}

TEST_F(CalmReaderTest, MalformedFilesGiveTheirStatusAndLeaveNothing) {
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        ReadStatus expected;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Starts from a valid header of 1000 points, 999 Hz and 1 Hz per point, so a rejection comes
    // from what the case changed.
    auto with = [](auto change) {
        CalmHeader h = header(1000);
        change(h);
        return test::calmFile(h, ramp(1000));
    };
    const std::vector<Case> cases = {
        {"width matches size - 1", with([](CalmHeader& h) { h.widthHz = 999.0; }),
         ReadStatus::Success},
        {"width 1001 for size 1000", with([](CalmHeader& h) { h.widthHz = 1001.0; }),
         ReadStatus::InvalidFile},
        {"step 0.00005", with([](CalmHeader& h) {
             // 999 steps of 0.00005 Hz are 0.04995 Hz, so width and size still agree and the small
             // step is the only ground for refusal.
             h.hzPerPoint = 0.00005;
             h.widthHz = 0.04995;
         }),
         ReadStatus::InvalidFile},
        {"size 0", with([](CalmHeader& h) {
             h.size = 0;
             h.widthHz = 0.0;
         }),
         ReadStatus::InvalidFile},
        {"negative size", with([](CalmHeader& h) {
             // A width of -6 equals size - 1 steps of 1 Hz, so the width check alone would let
             // this header pass.
             h.size = -5;
             h.widthHz = -6.0;
         }),
         ReadStatus::InvalidFile},
        {"width not a number", with([nan](CalmHeader& h) { h.widthHz = nan; }),
         ReadStatus::InvalidFile},
        {"frequency not a number", with([nan](CalmHeader& h) { h.specFreq = nan; }),
         ReadStatus::InvalidFile},
        {"shorter than its header", std::vector<std::uint8_t>(37, 0), ReadStatus::IoError},
        {"more than 128 blocks",
         test::calmFile(header(1000), std::vector<std::int16_t>(128 * 8192 + 1, 5)),
         ReadStatus::NoMemory},
    };
    for (const Case& c : cases) {
        // A good file is read first to give the failing read something to clear; without it,
        // expectEmpty could pass on a state that was never filled.
        const std::string good = dir.write("good", test::calmFile(header(16), ramp(16)));
        ASSERT_EQ(readCalm(s, good), ReadStatus::Success);
        const std::string path = dir.write("bad", c.bytes);
        EXPECT_EQ(readCalm(s, path), c.expected) << c.what;
        // The name of the file is recorded even when reading it fails.
        EXPECT_EQ(s.fileName, path) << c.what;
        if (c.expected != ReadStatus::Success)
            expectEmpty(c.what);
    }
    EXPECT_EQ(readCalm(s, dir.file("missing")), ReadStatus::IoError);
    expectEmpty("missing file");
}

// The counterpart of the 128 * 8192 + 1 case above: 1048576 samples fill the last block exactly,
// and one more would need a 129th.
TEST_F(CalmReaderTest, HoldsExactlyTheBlockTable) {
    const std::string path =
        dir.write("full", test::calmFile(header(1000), std::vector<std::int16_t>(128 * 8192, 5)));
    ASSERT_EQ(readCalm(s, path), ReadStatus::Success);
    EXPECT_EQ(s.blockCount, 128);
    EXPECT_EQ(s.storedSamples(), 128u * 8192u);
}

TEST_F(CalmReaderTest, TooLittleMemoryGivesStatus2) {
    const std::string path = dir.write("c", test::calmFile(header(3 * 8192), ramp(3 * 8192)));
    // A block of 8192 samples takes 16384 bytes. The first budget cannot hold even one; the second
    // leaves 49152 bytes, the bare size of the three blocks, and that is still too little for the
    // read.
    for (std::size_t budget : {kMemoryReserve + 16000, kMemoryReserve + 16384 + 2 * 8192 * 2}) {
        heap.setBudget(budget);
        EXPECT_EQ(readCalm(s, path), ReadStatus::NoMemory) << budget;
        expectEmpty("budget " + std::to_string(budget));
    }
}

}  // namespace
}  // namespace qolmar
