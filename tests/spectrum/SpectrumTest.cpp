/*
 * Exercises the spectrum as a store of 16-bit samples in blocks, with a shown window on top.
 * Loading runs in a fixed order: clear, add blocks, fill them, set the header, then finishLoad,
 * which derives the width, the window and the largest magnitude. Later tests map pixels to points
 * and frequencies, extend the data with zeros, and scale earlier blocks down when a larger one
 * arrives. The heap budget is shared by the spectra built on it, so held() tells who still owns
 * samples.
 */
#include "spectrum/Spectrum.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "common/ByteOrder.h"
#include "spectrum/DataScaling.h"

namespace qolmar {
namespace {

// A spectrum in the main screen's plot geometry, loaded with the given samples.
class SpectrumTest : public ::testing::Test {
  protected:
    // Has to precede the spectrum, which is constructed with it and destroyed before it.
    HeapBudget heap;
    Spectrum s{heap};

    void SetUp() override { s.init(138, 240, 499, 15, 306, 180.0f, 1, 2, 3); }

    // A size of zero or more is announced in the header in place of the true sample count, to
    // imitate a file that holds less than it promises. The width stays 0 for finishLoad to fill
    // in.
    void load(const std::vector<std::int16_t>& samples, std::int32_t size = -1) {
        s.clearData();
        s.blockCount = 0;
        ReadStatus status = ReadStatus::Success;
        for (std::size_t at = 0; at < samples.size(); at += kBlockSamples) {
            const std::size_t n = std::min(kBlockSamples, samples.size() - at);
            std::int16_t* block = s.addBlock(n, status);
            // A failed ASSERT leaves only this helper; the calling test goes on.
            ASSERT_NE(block, nullptr);
            std::copy_n(samples.begin() + static_cast<std::ptrdiff_t>(at), n, block);
        }
        s.header = SpectrumHeader{
            1,      1,  size < 0 ? static_cast<std::int32_t>(samples.size()) : size, 400.0, 0,
            -100.0, 2.0};
        s.finishLoad(ReadStatus::Success);
    }
};

TEST_F(SpectrumTest, InitSetsTheDocumentedStartValues) {
    EXPECT_EQ(s.header.size, 8192);
    EXPECT_EQ(s.header.specFreq, 90.0);
    EXPECT_EQ(s.header.widthHz, 8191.0);
    EXPECT_EQ(s.plotBuffer.size() * 2, 499u * 16u);  // plotWidth x 2^(shift + 3) bytes
    EXPECT_FALSE(s.loaded);
    EXPECT_TRUE(s.connectPoints);
    EXPECT_EQ(s.statusText(), "no spectrum in RAM");
}

// The loaded data change hands and the view stays: a load reads into a fresh spectrum and the
// shown one takes its data only when the load succeeded.
TEST_F(SpectrumTest, TakeLoadedDataSwapsTheDataAndKeepsTheView) {
    load(std::vector<std::int16_t>(10000, 7));
    s.verticalScale = 45.0f;
    s.baselineY = 200;
    s.spectrumColor = 12;
    s.connectPoints = false;
    s.drawn = true;
    const std::size_t plotBufferSize = s.plotBuffer.size();
    // 10000 samples of two bytes, so 20000. The plot buffer is not counted, as the final 200 bytes
    // of this test show.
    const std::size_t oldBytes = heap.held();

    Spectrum fresh(heap);
    ReadStatus status = ReadStatus::Success;
    std::fill_n(fresh.addBlock(100, status), 100, std::int16_t{-3});
    fresh.header = SpectrumHeader{1, 1, 100, 300.0, 99.0, 5.0, 1.0};
    fresh.fileName = "new.clm";
    fresh.sourceFormat = FileFormat::Calm;
    fresh.layout = InterleavedPairs;
    fresh.finishLoad(ReadStatus::Success);
    EXPECT_EQ(heap.held(), oldBytes + 200);  // both held while the new one is read

    s.takeLoadedData(fresh);
    EXPECT_TRUE(s.loaded);
    EXPECT_EQ(s.fileName, "new.clm");
    EXPECT_EQ(s.header.size, 100);
    EXPECT_EQ(s.storedSamples(), 100u);
    EXPECT_EQ(s.sample(99), -3);
    // The pair layout set on the fresh spectrum does not reach the shown one, which ends with
    // layout 0.
    EXPECT_EQ(s.layout, 0);
    EXPECT_EQ(s.maxAbs, 3);
    EXPECT_EQ(s.lastShown, 99);
    EXPECT_FALSE(s.drawn);  // the new data are not drawn yet
    EXPECT_EQ(s.verticalScale, 45.0f);
    EXPECT_EQ(s.baselineY, 200);
    EXPECT_EQ(s.spectrumColor, 12);
    EXPECT_FALSE(s.connectPoints);
    EXPECT_EQ(s.plotBuffer.size(), plotBufferSize);

    // The blocks were exchanged, not copied: the old 20000 bytes stay charged to the budget until
    // the other spectrum is cleared, and then 200 bytes for the 100 new samples remain.
    EXPECT_EQ(fresh.storedSamples(), 10000u);  // the old data, until fresh goes
    fresh.clearData();
    EXPECT_EQ(heap.held(), 200u);
}

// A header whose first field is 0 marks the data as a FID here. Samples from index acquiredPoints
// on are zeroed, so with 1000 sample 999 stays and 1000 goes. A count of 0, or one that reaches
// the stored length, changes nothing.
TEST_F(SpectrumTest, FinishLoadZeroFillsAFidBeyondItsAcquiredPoints) {
    struct Case {
        std::int32_t acquired;
        bool zeroed;
    };
    for (const Case c : {Case{1000, true}, Case{0, false}, Case{4096, false}, Case{5000, false}}) {
        std::vector<std::int16_t> samples(4096, 7);
        // Set before clearData, which has to leave it alone for finishLoad to use.
        s.acquiredPoints = c.acquired;
        s.clearData();
        s.blockCount = 0;
        ReadStatus st = ReadStatus::Success;
        std::copy(samples.begin(), samples.end(), s.addBlock(4096, st));
        s.header = SpectrumHeader{0, 1, 4096, 400.0, 4095.0, 0, 1.0};
        s.finishLoad(ReadStatus::Success);
        EXPECT_EQ(s.sample(999), 7) << c.acquired;
        EXPECT_EQ(s.sample(1000), c.zeroed ? 0 : 7) << c.acquired;
        EXPECT_EQ(s.sample(4095), c.zeroed ? 0 : 7) << c.acquired;
        EXPECT_EQ(s.maxAbs, 7);
        EXPECT_EQ(s.lastShown, 4095);
    }
}

// 101 points have 100 steps between them, so the width is 100 x 2 = 200 Hz.
TEST_F(SpectrumTest, FinishLoadDerivesWidthAndTheShownStep) {
    load(std::vector<std::int16_t>(101, 1));
    EXPECT_TRUE(s.loaded);
    EXPECT_EQ(s.header.widthHz, 200.0);
    EXPECT_EQ(s.shownHzPerPoint, 2.0);
    EXPECT_EQ(s.scaleReference, 1.0f);
    s.finishLoad(ReadStatus::IoError);  // does nothing
    EXPECT_TRUE(s.loaded);
}

TEST_F(SpectrumTest, MaxAbsSeesEverySampleIncludingBlockEnds) {
    std::vector<std::int16_t> samples(3 * kBlockSamples, 1);
    samples[kBlockSamples - 1] = -32768;   // last sample of block 0
    samples[2 * kBlockSamples - 1] = 500;  // last sample of block 1
    load(samples);
    EXPECT_EQ(s.maxAbsOf(true), 32768);
    // The window now begins one sample after the -32768, so including one sample too many on the
    // left would give 32768 instead of 500. Block ranges count from the start of their block, not
    // of the spectrum.
    s.firstShown = static_cast<std::int32_t>(kBlockSamples);  // starts on block 1's first sample
    s.lastShown = static_cast<std::int32_t>(3 * kBlockSamples - 1);
    EXPECT_TRUE(s.blockRange(0).empty());
    EXPECT_EQ(s.blockRange(1).first, 0);
    EXPECT_EQ(s.blockRange(1).last, 8191);
    EXPECT_EQ(s.maxAbsOf(false), 500);
}

// The window follows the size in the header, but the range within a block is cut to what is
// stored: ten samples in block 1, hence last 9. A block index past the end of the table, such as
// 500, gives an empty range.
TEST_F(SpectrumTest, BlockRangeStopsAtTheStoredSamples) {
    load(std::vector<std::int16_t>(kBlockSamples + 10, 1), 100000);  // fewer than announced
    EXPECT_EQ(s.lastShown, 99999);
    EXPECT_EQ(s.blockRange(1).last, 9);
    EXPECT_TRUE(s.blockRange(2).empty());
    EXPECT_TRUE(s.blockRange(500).empty());
}

// Pixels count from both plot edges: 200 is 62 columns from the left edge at 138, and 400 is 237
// columns from the right edge at 637. The result is the window 124 .. 525, whichever end is given
// first.
TEST_F(SpectrumTest, ZoomToPixels) {
    load(std::vector<std::int16_t>(1000, 1));
    s.zoomToPixels(300, 301);  // span too small: unchanged
    EXPECT_EQ(s.firstShown, 0);
    EXPECT_EQ(s.lastShown, 999);

    s.zoomToPixels(400, 200);
    const std::int32_t first = s.firstShown, last = s.lastShown;
    // Loading again brings the window back to 0 .. 999, because a zoom works on the window already
    // shown.
    load(std::vector<std::int16_t>(1000, 1));
    s.zoomToPixels(200, 400);
    EXPECT_EQ(s.firstShown, first);
    EXPECT_EQ(s.lastShown, last);
    EXPECT_EQ(first, 124);       // nearest(62 x 999 / 499)
    EXPECT_EQ(last, 999 - 474);  // 999 - nearest(237 x 999 / 499)
}

TEST_F(SpectrumTest, CursorMapsThePlotEdgesToTheWindowEnds) {
    load(std::vector<std::int16_t>(1000, 1));
    s.firstShown = 100;
    s.lastShown = 899;
    EXPECT_EQ(s.cursorAt(s.plotLeft + s.plotWidth)->point, 899);
    EXPECT_EQ(s.cursorAt(s.plotLeft)->point, 100);
    const auto c = s.cursorAt(s.plotLeft);
    // Frequency falls as the index rises, and the last sample lies at the offset: point 100 is 899
    // steps above it, 899 x 2 - 100 = 1698 Hz, or 4.245 ppm at 400 MHz.
    EXPECT_FLOAT_EQ(c->hz, (1000 - 100 - 1) * 2.0f - 100.0f);
    EXPECT_FLOAT_EQ(c->ppm, c->hz / 400.0f);

    s.layout = InterleavedPairs;
    for (int x = s.plotLeft; x <= s.plotLeft + s.plotWidth; x += 7) {
        EXPECT_EQ(s.cursorAt(x)->point % 2, 0) << x;
    }
    // Column 151 is 13 columns in, and 13 x 799 / 499 rounds to 21, which would give the odd point
    // 121. In the pair layout a window end must fall on the first word of a pair.
    s.zoomToPixels(151, 433);
    EXPECT_EQ(s.firstShown % 2, 0);
    EXPECT_EQ(s.lastShown % 2, 0);
}

// Eleven points give ten steps: the left end is at 20 - 100 = -80 Hz and the right end at the
// offset, -100 Hz or -0.25 ppm. With the data cleared, both queries return an empty optional.
TEST_F(SpectrumTest, WindowInfoGivesTheFrequenciesOfTheWindowEnds) {
    load(std::vector<std::int16_t>(11, 1));
    const auto w = s.windowInfo();
    ASSERT_TRUE(w);
    EXPECT_FLOAT_EQ(w->leftHz, 10 * 2.0f - 100.0f);
    EXPECT_FLOAT_EQ(w->rightHz, -100.0f);
    EXPECT_FLOAT_EQ(w->rightPpm, -0.25f);
    s.clearData();
    EXPECT_FALSE(s.windowInfo());
    EXPECT_FALSE(s.cursorAt(200));
}

// The new samples follow the last index, which is the low-frequency end, so the offset must drop
// by one step per sample to keep the old points at their frequencies: -100 becomes -102. A full
// last block needs no copying, and the extra sample gets a block of its own.
TEST_F(SpectrumTest, ExtendToAddsZeroSamplesOnTheLowFrequencySide) {
    std::vector<std::int16_t> samples(kBlockSamples, 5);
    load(samples);
    const double offset = s.header.offsetHz;
    ASSERT_TRUE(s.extendTo(kBlockSamples + 1));
    EXPECT_EQ(s.blockCount, 2);
    EXPECT_EQ(s.blocks[1].samples(), 1u);
    EXPECT_EQ(s.sample(kBlockSamples), 0);
    EXPECT_EQ(s.sample(kBlockSamples - 1), 5);
    EXPECT_EQ(s.header.offsetHz, offset - 2.0);
    EXPECT_EQ(s.header.size, 8193);
    EXPECT_EQ(s.acquiredPoints, 8193);
    EXPECT_EQ(s.header.widthHz, 8192 * 2.0);
}

// The second block holds 100 samples and has to become a full one, as blocks before the last are
// full. Its samples move along, and zeros start right behind them at index 8292.
TEST_F(SpectrumTest, ExtendToCopiesAShortLastBlockIntoTheNewOnes) {
    std::vector<std::int16_t> samples(kBlockSamples + 100);
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<std::int16_t>(i % 1000);
    load(samples);
    ASSERT_TRUE(s.extendTo(3 * kBlockSamples + 5));
    EXPECT_EQ(s.blockCount, 4);
    EXPECT_EQ(s.storedSamples(), 3 * kBlockSamples + 5);
    EXPECT_EQ(s.sample(kBlockSamples + 99), samples.back());
    EXPECT_EQ(s.sample(kBlockSamples + 100), 0);
}

// Refused are a size that is no larger, one above the maximum, and one the budget cannot hold. The
// checks after the last attempt show that it leaves size and blocks as they were.
TEST_F(SpectrumTest, ExtendToRefusesWhatItCannotDo) {
    load(std::vector<std::int16_t>(100, 1));
    EXPECT_FALSE(s.extendTo(100));
    EXPECT_FALSE(s.extendTo(static_cast<std::int64_t>(kMaxSamples) + 1));
    heap.setBudget(heap.held() + kMemoryReserve + 1000);
    EXPECT_FALSE(s.extendTo(1000));  // 2 x 1000 bytes do not fit beside the reserve
    EXPECT_EQ(s.header.size, 100);
    EXPECT_EQ(s.blockCount, 1);
}

// The header announces 10 samples but none are stored, so there is no last block to look at. The
// difference of 20 - 10 is what gets allocated.
TEST_F(SpectrumTest, ExtendToWithoutStoredBlocksStartsAtTheFirstSlot) {
    s.header = SpectrumHeader{1, 1, 10, 400.0, 9.0, 0.0, 1.0};
    s.blockCount = 0;
    ASSERT_TRUE(s.extendTo(20));
    EXPECT_EQ(s.blockCount, 1);
    EXPECT_EQ(s.storedSamples(), 10u);  // the new zero samples only; nothing to copy
}

TEST_F(SpectrumTest, TheBlockTableHoldsAtMost128Blocks) {
    ReadStatus status = ReadStatus::Success;
    for (std::size_t i = 0; i < kMaxBlocks; ++i)
        ASSERT_NE(s.addBlock(kBlockSamples, status), nullptr);
    EXPECT_EQ(status, ReadStatus::Success);
    EXPECT_EQ(s.addBlock(1, status), nullptr);
    EXPECT_EQ(status, ReadStatus::NoMemory);
    EXPECT_EQ(s.blockCount, 128);
    // The size is set by hand to leave room for ten more by count, so the refusal has to come from
    // the block table.
    s.header.size = static_cast<std::int32_t>(kMaxSamples - 10);
    EXPECT_FALSE(s.extendTo(kMaxSamples));  // the last block is full: a 129th would be needed
}

// The first block uses up the 200 bytes beyond the reserve. The next asks for two bytes and is
// refused although the reserve itself is still free.
TEST_F(SpectrumTest, AddBlockKeepsTheMemoryReserve) {
    ReadStatus status = ReadStatus::Success;
    heap.setBudget(kMemoryReserve + 2 * 100);
    EXPECT_NE(s.addBlock(100, status), nullptr);
    EXPECT_EQ(s.addBlock(1, status), nullptr);
    EXPECT_EQ(status, ReadStatus::NoMemory);
    s.clearData();
    EXPECT_EQ(heap.held(), 0u);
}

// The limit starts at 32767 and doubles with each bit given up: 30000 fits, so nothing moves.
// 100000 exceeds 65534 but not 131068, so two bits go, the budget drops from 16 to 14, and the
// stored 30000 becomes 7500.
TEST_F(SpectrumTest, ReductionWidensAndShiftsTheBlocksBefore) {
    // First block maximum 30000, second 100000: both end shifted right by 2 bits.
    ReductionState state;
    ReadStatus status = ReadStatus::Success;
    const std::int32_t first[] = {30000, -30000};
    const std::int32_t second[] = {100000, 4};
    for (const auto* raw : {first, second}) {
        std::uint8_t bytes[8];
        storeLe32(bytes, static_cast<std::uint32_t>(raw[0]));
        storeLe32(bytes + 4, static_cast<std::uint32_t>(raw[1]));
        std::int16_t* block = s.addBlock(2, status);
        // Must run between addBlock and convert32: it brings the earlier blocks to the new scale
        // and updates the budget with which the new block is then converted. With the old budget,
        // 100000 would not fit in 16 bits.
        s.reduceBlocks(state, maxAbs32(bytes, 2));
        convert32(bytes, block, 2, state.budget);
    }
    EXPECT_EQ(state.budget, 14);
    EXPECT_EQ(state.limit, 4 * 32767);
    EXPECT_EQ(s.scaleReference, 100000.0f);
    EXPECT_EQ(s.blocks[0].data[0], 7500);
    EXPECT_EQ(s.blocks[0].data[1], -7500);
    EXPECT_EQ(s.blocks[1].data[0], 25000);
    EXPECT_EQ(s.blocks[1].data[1], 1);
}

// 32767 x 65536 is 2147418112, just below the 2147483648 asked for, so a 17th bit would be needed.
// Doubling the limit once more would also overflow 32 signed bits. The reduction stops at 16,
// where 1000 >> 16 leaves 0, and a later, larger maximum changes the budget no further.
TEST_F(SpectrumTest, ReductionNeverShiftsMoreThanTheBudget) {
    ReductionState state;
    ReadStatus status = ReadStatus::Success;
    std::int16_t* block = s.addBlock(1, status);
    block[0] = 1000;
    s.addBlock(1, status);
    s.reduceBlocks(state, 0x80000000u);  // needs 17 bits, 16 are free
    EXPECT_EQ(state.budget, 0);
    EXPECT_EQ(state.limit, 32767 * 65536);
    EXPECT_EQ(s.blocks[0].data[0], 0);
    s.addBlock(1, status);
    s.reduceBlocks(state, 0xFFFFFFFFu);  // nothing left to give
    EXPECT_EQ(state.budget, 0);
}

}  // namespace
}  // namespace qolmar
