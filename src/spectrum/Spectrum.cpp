/*
 * Stores one spectrum's samples in heap blocks and converts between screen pixels, sample indices
 * and frequencies. A reader appends blocks with addBlock, narrows samples wider than 16 bits
 * through reduceBlocks or widenReduction, and ends with finishLoad, which sets the window, the
 * largest magnitude and the derived widths. The window firstShown .. lastShown is inclusive and
 * follows header.size, whereas scans and fills stop at the samples the blocks hold. Window
 * arithmetic runs in 64 bits or in doubles and is saturated on its way back into the 32-bit
 * fields.
 */
#include "spectrum/Spectrum.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstring>

#include "common/Numeric.h"
#include "spectrum/DataScaling.h"

namespace qolmar {

namespace {

std::int32_t saturateInt32(std::int64_t v) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX));
}

}  // namespace

Spectrum::Spectrum(HeapBudget& heap) : heap_(&heap) {}

void Spectrum::init(std::int16_t left, std::int16_t baseline, std::int16_t width, std::int16_t top,
                    std::int16_t bottom, float scale, std::uint8_t oversample,
                    std::uint8_t layoutCode, std::uint8_t color) {
    clearData();
    header = SpectrumHeader{};
    plotLeft = left;
    baselineY = baseline;
    // cursorAt and zoomToPixels divide by plotWidth, so it must never be 0.
    plotWidth = width > 0 ? width : std::int16_t{1};
    plotTop = top;
    plotBottom = bottom;
    verticalScale = scale;
    plotOversampleShift = oversample;
    layout = static_cast<SampleLayout>(layoutCode);
    spectrumColor = color;
    connectPoints = true;
    drawn = false;
    loaded = false;
    plotCount = 0;
    // plotWidth x 2^(shift + 3) bytes: 2^(shift + 2) entries of two bytes per column.
    plotBuffer.assign(static_cast<std::size_t>(plotWidth) << (plotOversampleShift + 2), 0);
}

void Spectrum::clearData() {
    for (DataBlock& block : blocks) {
        block.data.reset();
        block.byteCount = 0;
    }
    blockCount = 0;
    loaded = false;
    maxAbs = 0;
    scaleReference = 0;
    knownMaxAbs_.reset();
}

// knownMaxAbs_ is not swapped: a successful finishLoad has already folded it into maxAbs and
// cleared it.
void Spectrum::takeLoadedData(Spectrum& other) {
    assert(heap_ == other.heap_);
    using std::swap;
    swap(header, other.header);
    swap(blocks, other.blocks);
    swap(blockCount, other.blockCount);
    swap(loaded, other.loaded);
    swap(fileName, other.fileName);
    swap(sourceFormat, other.sourceFormat);
    swap(layout, other.layout);
    swap(acquiredPoints, other.acquiredPoints);
    swap(maxAbs, other.maxAbs);
    swap(scaleReference, other.scaleReference);
    swap(firstShown, other.firstShown);
    swap(lastShown, other.lastShown);
    swap(shownHzPerPoint, other.shownHzPerPoint);
    drawn = false;
}

// Cuts the window to one block and makes it relative to the block's start. A window of 8000 ..
// 9000 gives 8000 .. 8191 in block 0 and 0 .. 808 in block 1. A block that holds no samples, or
// ends before the window begins, yields last < first, which callers must test with empty().
BlockRange Spectrum::blockRange(std::size_t block) const {
    BlockRange range;
    if (block >= kMaxBlocks)
        return range;
    const std::int64_t start = static_cast<std::int64_t>(block) * kBlockSamples;
    const std::int64_t end = start + kBlockSamples - 1;
    if (lastShown < start || firstShown > end)
        return range;
    const std::int64_t first = std::max<std::int64_t>(firstShown - start, 0);
    const std::int64_t last =
        std::min<std::int64_t>({lastShown - start, std::int64_t{kBlockSamples - 1},
                                static_cast<std::int64_t>(blocks[block].samples()) - 1});
    range.first = static_cast<std::int32_t>(first);
    range.last = static_cast<std::int32_t>(last);
    return range;
}

std::uint16_t Spectrum::maxAbsOf(bool wholeData) const {
    std::uint16_t best = 0;
    for (std::size_t i = 0; i < blockCount && i < kMaxBlocks; ++i) {
        const DataBlock& block = blocks[i];
        if (!block.data || block.samples() == 0)
            continue;
        std::uint16_t m;
        if (wholeData) {
            m = maxAbs16(block.data.data(), block.samples());
        } else {
            const BlockRange r = blockRange(i);
            if (r.empty())
                continue;
            m = maxAbs16(block.data.data() + r.first,
                         static_cast<std::size_t>(r.last - r.first + 1));
        }
        best = std::max(best, m);
    }
    return best;
}

void Spectrum::resetWindow() {
    firstShown = 0;
    // A size of 0 gives lastShown = -1, an empty window.
    lastShown = saturateInt32(static_cast<std::int64_t>(header.size) - 1);
}

// Both ends are inclusive sample indices over the whole spectrum. For 8190 .. 8193 the loop clears
// positions 8190 .. 8191 of block 0 and 0 .. 1 of block 1. Calling this also resets the window to
// the full size.
void Spectrum::zeroRange(std::int64_t first, std::int64_t last) {
    for (std::size_t i = 0; i < blockCount && i < kMaxBlocks; ++i) {
        const std::int64_t start = static_cast<std::int64_t>(i * kBlockSamples);
        const std::int64_t from = std::max<std::int64_t>(first - start, 0);
        const std::int64_t to = std::min<std::int64_t>(
            last - start, static_cast<std::int64_t>(blocks[i].samples()) - 1);
        // Also skips blocks without samples, where to is -1, so their data is not touched.
        if (from > to)
            continue;
        std::fill(blocks[i].data.data() + from, blocks[i].data.data() + to + 1, std::int16_t{0});
    }
    resetWindow();
}

// n points span n - 1 steps, so 8192 points at 1 Hz are 8191 Hz wide. header.size and layout must
// be set before the call, as both results depend on them.
void Spectrum::setHzPerPoint(double x) {
    header.hzPerPoint = x;
    header.widthHz = x * static_cast<double>(static_cast<std::int64_t>(header.size) - 1);
    shownHzPerPoint = x * wordsPerPoint();
}

void Spectrum::finishLoad(ReadStatus status) {
    if (status != ReadStatus::Success)
        return;
    loaded = true;
    drawn = false;
    resetWindow();
    // Time-domain data with fewer acquired points than its size gets a zeroed tail. The magnitude
    // the reader noted may come from a sample that was just cleared, so it is dropped and the
    // blocks are scanned again.
    if (header.ftDone == 0 && acquiredPoints > 0 && acquiredPoints < header.size) {
        zeroRange(acquiredPoints, static_cast<std::int64_t>(header.size) - 1);
        knownMaxAbs_.reset();
    }
    maxAbs = knownMaxAbs_ ? *knownMaxAbs_ : maxAbsOf(true);
    knownMaxAbs_.reset();
    // Only raised here: after a reduction, scaleReference holds the magnitude before shifting,
    // which exceeds anything the 16-bit samples can show.
    if (maxAbs > scaleReference)
        scaleReference = maxAbs;
    setHzPerPoint(header.hzPerPoint);
}

int Spectrum::widenReduction(ReductionState& state, std::uint32_t blockMax) {
    if (blockMax <= static_cast<std::uint32_t>(state.limit))
        return 0;
    const double ratio = static_cast<double>(blockMax) / static_cast<double>(state.limit);
    // Enough bits for the limit to pass blockMax. With limit 32767 and blockMax 100000 the ratio
    // is about 3.05, its logarithm 1.61, and 2.61 truncates to 2, so the limit becomes 131068. A
    // ratio of exactly 2 also gives 2 bits.
    int extra = static_cast<int>(std::trunc(std::log(ratio) / std::log(2.0) + 1.0));
    if (state.budget - extra < 0)
        extra = state.budget;
    // Budget and limit move together: from the defaults, limit stays 32767 << (16 - budget). With
    // the budget spent it is 2,147,418,112, which still fits the int32.
    state.budget -= extra;
    state.limit = static_cast<std::int32_t>(static_cast<std::int64_t>(state.limit) << extra);
    scaleReference = static_cast<float>(blockMax);
    return extra;
}

void Spectrum::reduceBlocks(ReductionState& state, std::uint32_t blockMax) {
    const int extra = widenReduction(state, blockMax);
    if (extra == 0)
        return;
    // The current block is the last one added and is not converted yet.
    const std::size_t converted = blockCount > 0 ? blockCount - 1u : 0u;
    // extra is only the additional shift, since these blocks already carry the earlier ones.
    for (std::size_t i = 0; i < converted; ++i) {
        shiftRightInPlace(blocks[i].data.data(), blocks[i].samples(), extra);
    }
}

std::optional<WindowInfo> Spectrum::windowInfo() const {
    if (!loaded)
        return std::nullopt;
    const double size = header.size;
    WindowInfo w;
    w.firstShown = firstShown;
    w.lastShown = lastShown;
    // Frequency falls as the index rises, and offsetHz belongs to the last word. With size 8192,
    // step 1 and offset 0, index 0 lies at 8191 Hz and index 8191 at 0 Hz. Dividing Hz by specFreq
    // in MHz gives ppm.
    const double leftHz = (size - firstShown - 1) * header.hzPerPoint + header.offsetHz;
    const double rightHz = (size - lastShown - 1) * header.hzPerPoint + header.offsetHz;
    w.leftHz = toFloat32(leftHz);
    w.rightHz = toFloat32(rightHz);
    w.leftPpm = toFloat32(leftHz / header.specFreq);
    w.rightPpm = toFloat32(rightHz / header.specFreq);
    return w;
}

std::optional<CursorInfo> Spectrum::cursorAt(int x) const {
    if (!loaded)
        return std::nullopt;
    // 0 at plotLeft and 1 at plotLeft + plotWidth. With plotLeft 10, width 100 and window 0 ..
    // 200, x = 60 gives 0.5 and point 100. x is not clamped, so a position beside the plot yields
    // a point outside the window.
    const double fraction = 1.0 - static_cast<double>(plotLeft + plotWidth - x) / plotWidth;
    const double at = fraction * (static_cast<double>(lastShown) - firstShown) + firstShown;
    std::int32_t point = nearestInt32(at).value_or(at < 0 ? INT32_MIN : INT32_MAX);
    if (layout == InterleavedPairs)
        point &= ~std::int32_t{1};
    CursorInfo c;
    c.point = point;
    const double hz =
        (static_cast<double>(header.size) - point - 1) * header.hzPerPoint + header.offsetHz;
    c.hz = toFloat32(hz);
    c.ppm = toFloat32(hz / header.specFreq);
    return c;
}

void Spectrum::zoomToPixels(int x1, int x2) {
    if (!loaded)
        return;
    if (x1 > x2)
        std::swap(x1, x2);
    x1 = std::max(x1, static_cast<int>(plotLeft));
    x2 = std::min(x2, plotLeft + plotWidth);
    const double pointsPerPixel = (static_cast<double>(lastShown) - firstShown) / plotWidth;
    // Each end is measured from its own side of the plot. With window 0 .. 1000 over 500 pixels
    // from plotLeft 0, a drag from 100 to 300 has 2 points per pixel, so first is 200, back is 400
    // and last is 600.
    const auto newFirst = nearestInt64((x1 - plotLeft) * pointsPerPixel + firstShown);
    const auto back = nearestInt64(pointsPerPixel * (plotLeft + plotWidth - x2));
    if (!newFirst || !back)
        return;
    std::int64_t first = *newFirst;
    std::int64_t last = static_cast<std::int64_t>(lastShown) - *back;
    if (layout == InterleavedPairs) {
        first &= ~std::int64_t{1};
        last &= ~std::int64_t{1};
    }
    // A selection that is too narrow leaves the window unchanged. So does one wholly beside the
    // plot, because clamping then puts last at or below first.
    if (last - first > minimalSpan()) {
        firstShown = saturateInt32(first);
        lastShown = saturateInt32(last);
    }
}

bool Spectrum::extendTo(std::int64_t n) {
    const std::int64_t size = header.size;
    if (n <= size || n > static_cast<std::int64_t>(kMaxSamples))
        return false;
    // The last stored block and the new ones hold extra samples together.
    const std::size_t lastSlot = blockCount > 0 ? blockCount - 1u : 0u;
    const std::size_t kept = blockCount > 0 ? blocks[lastSlot].samples() : 0;
    // The last block is rebuilt together with the new samples. Going from 10000 samples (8192 +
    // 1808) to 20000, kept is 1808 and extra 11808, which takes two new blocks of 8192 and 3616
    // starting at slot 1.
    const std::int64_t extraSigned = n - size + static_cast<std::int64_t>(kept);
    const auto extra = static_cast<std::size_t>(extraSigned);
    const std::size_t newBlocks = (extra + kBlockSamples - 1) / kBlockSamples;
    if (lastSlot + newBlocks > kMaxBlocks)
        return false;
    // The old last block is still allocated while its replacement is built, so room is needed for
    // all of extra, the kept samples included.
    if (!hasRoomFor(2 * extra))
        return false;

    // New blocks collect here first, so an early return leaves the record unchanged.
    std::array<HeapArray<std::int16_t>, kMaxBlocks> fresh;
    std::array<std::uint16_t, kMaxBlocks> freshBytes{};
    std::size_t left = extra;
    for (std::size_t i = 0; i < newBlocks; ++i) {
        const std::size_t count = std::min(left, kBlockSamples);
        fresh[i] = HeapArray<std::int16_t>::allocate(*heap_, count);
        if (!fresh[i])
            return false;  // the budget check above makes this unreachable
        freshBytes[i] = static_cast<std::uint16_t>(2 * count);
        left -= count;
    }
    if (kept > 0) {
        // Must come before the moves below, which replace the block being copied from.
        std::memcpy(fresh[0].data(), blocks[lastSlot].data.data(), kept * sizeof(std::int16_t));
    }
    for (std::size_t i = 0; i < newBlocks; ++i) {
        blocks[lastSlot + i].data = std::move(fresh[i]);
        blocks[lastSlot + i].byteCount = freshBytes[i];
    }
    // The last word moves down by n - size steps, so existing points keep their frequencies.
    // Growing from 8192 to 16384 at 1 Hz with offset 0 gives offset -8192, and index 0 stays at
    // 16383 - 8192 = 8191 Hz.
    header.offsetHz -= static_cast<double>(n - size) * header.hzPerPoint;
    header.size = static_cast<std::int32_t>(n);
    acquiredPoints = static_cast<std::int32_t>(n);
    header.widthHz = static_cast<double>(n - 1) * header.hzPerPoint;
    blockCount = static_cast<std::uint8_t>(lastSlot + newBlocks);
    return true;
}

std::string Spectrum::statusText() const {
    return loaded ? fileName.substr(0, 79) : std::string("no spectrum in RAM");
}

bool Spectrum::hasRoomFor(std::size_t bytes) const {
    const std::size_t free = heap_->largestFreeBlock();
    // The first comparison keeps the unsigned subtraction from wrapping when less than the reserve
    // is free.
    return free >= kMemoryReserve && free - kMemoryReserve >= bytes;
}

// status is written only on failure. A reader must fill blocks to kBlockSamples before adding
// another, because sample finds its block by division.
std::int16_t* Spectrum::addBlock(std::size_t samples, ReadStatus& status, bool zeroed) {
    if (samples == 0 || samples > kBlockSamples || blockCount >= kMaxBlocks ||
        !hasRoomFor(2 * samples)) {
        status = ReadStatus::NoMemory;
        return nullptr;
    }
    DataBlock& block = blocks[blockCount];
    block.data = HeapArray<std::int16_t>::allocate(*heap_, samples, zeroed);
    if (!block.data) {
        status = ReadStatus::NoMemory;
        return nullptr;
    }
    block.byteCount = static_cast<std::uint16_t>(2 * samples);
    // Counted only after the allocation succeeded, so a failure leaves the stored samples as they
    // were.
    ++blockCount;
    return block.data.data();
}

std::size_t Spectrum::storedSamples() const {
    std::size_t n = 0;
    for (std::size_t i = 0; i < blockCount && i < kMaxBlocks; ++i)
        n += blocks[i].samples();
    return n;
}

// There is no range check. k = 10000 reads block 1 at position 1808, which is right only while
// every block before the last is full.
std::int16_t Spectrum::sample(std::size_t k) const {
    return blocks[k / kBlockSamples].data[k % kBlockSamples];
}

}  // namespace qolmar
