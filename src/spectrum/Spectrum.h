// The one spectrum in memory: its parameter block, its 16-bit samples in blocks of at most 8192,
// the display window, and the operations that readers, the plot and the commands share
// (emptying, window arithmetic, zero filling, progressive reduction of wide samples).
//
// The record holds two kinds of state. The loaded data is what a reader fills: header, blocks,
// blockCount, loaded, fileName, sourceFormat, layout, acquiredPoints, maxAbs, scaleReference and
// the window over them (firstShown, lastShown, shownHzPerPoint). The view is what the screen and
// the settings own: the plot geometry, verticalScale, spectrumColor, connectPoints, the plot
// buffer and what was drawn from it. A load reads into a fresh spectrum and hands over its data
// with takeLoadedData only when it succeeded, so a failed load leaves the current one as it was.
//
// Sample k lies in block k / 8192 at position k % 8192 (blocks are counted from 0 here). The
// stored samples are blocks 0 .. blockCount - 1 in order; their number need not equal
// header.size, since a data file may hold more or fewer samples than its parameters announce,
// and every scan stops at the stored samples.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/HeapBudget.h"
#include "spectrum/FileFormat.h"
#include "spectrum/SpectrumHeader.h"

namespace qolmar {

inline constexpr std::size_t kBlockSamples = 8192;
inline constexpr std::size_t kMaxBlocks = 128;
inline constexpr std::size_t kMaxSamples = kBlockSamples * kMaxBlocks;  // 1,048,576
// Every allocation of sample memory leaves at least this much of the heap free.
inline constexpr std::size_t kMemoryReserve = 65500;

// How the stored words form the displayed points; the byte values are the record's own.
enum SampleLayout : std::uint8_t {
    InterleavedPairs = 0,  // the words form pairs and the first word of each pair is the point
    OneWordPerPoint = 2,   // every stored word is one point
};

struct DataBlock {
    std::uint16_t byteCount = 0;  // bytes held, 2 per sample
    HeapArray<std::int16_t> data;

    std::size_t samples() const { return byteCount / 2; }
};

// The state of the progressive reduction of 24- and 32-bit data to 16 bits for one file.
struct ReductionState {
    int budget = 16;             // bits still free
    std::int32_t limit = 32767;  // largest magnitude the current shift keeps within 16 bits
};

// Positions within one block, first .. last inclusive; empty when first > last.
struct BlockRange {
    std::int32_t first = 0;
    std::int32_t last = -1;
    bool empty() const { return first > last; }
};

struct WindowInfo {
    std::int32_t firstShown = 0;
    std::int32_t lastShown = 0;
    float leftHz = 0, rightHz = 0, leftPpm = 0, rightPpm = 0;
};

struct CursorInfo {
    std::int32_t point = 0;
    float hz = 0, ppm = 0;
};

class Spectrum {
  public:
    explicit Spectrum(HeapBudget& heap);
    Spectrum(const Spectrum&) = delete;
    Spectrum& operator=(const Spectrum&) = delete;

    void init(std::int16_t plotLeft, std::int16_t baselineY, std::int16_t plotWidth,
              std::int16_t plotTop, std::int16_t plotBottom, float verticalScale,
              std::uint8_t plotOversampleShift, std::uint8_t layout, std::uint8_t spectrumColor);

    // Frees every block and empties the record as a failed load leaves it: no block, nothing
    // loaded, no magnitude.
    void clearData();
    // Swaps the loaded data (above) with other's, which must book against the same heap; the
    // view of both stays as it was, and this one's trace counts as not drawn. Nothing is copied:
    // the blocks change hands, and the data held before goes when other is emptied or destroyed.
    void takeLoadedData(Spectrum& other);
    BlockRange blockRange(std::size_t block) const;
    std::uint16_t maxAbsOf(bool wholeData) const;
    void resetWindow();
    void zeroRange(std::int64_t first, std::int64_t last);
    void setHzPerPoint(double x);
    void finishLoad(ReadStatus status);
    // A reader that knows the largest magnitude of the samples it stored hands it over here, so
    // that finishLoad need not scan them again; the next load or clearData forgets it.
    void noteMaxAbs(std::uint16_t m) { knownMaxAbs_ = m; }
    // Widens the reduction for the block just added by addBlock, whose raw samples have the
    // magnitude blockMax: shifts every block before it and raises the limit.
    void reduceBlocks(ReductionState& state, std::uint32_t blockMax);
    // The same without the shift: the bits by which every block converted before must be shifted
    // right (0 when the limit holds blockMax already), for a reader that shifts each block once,
    // at the end, however many widenings its load takes.
    int widenReduction(ReductionState& state, std::uint32_t blockMax);
    std::optional<WindowInfo> windowInfo() const;
    std::optional<CursorInfo> cursorAt(int x) const;
    void zoomToPixels(int x1, int x2);
    // Zero filling to n samples; false (and nothing changed) when it cannot be done.
    bool extendTo(std::int64_t n);
    std::string statusText() const;

    // True when an allocation of bytes leaves the memory reserve free.
    bool hasRoomFor(std::size_t bytes) const;
    // Appends a block of samples for a reader. Null with status NoMemory when the 128-block
    // table is full or the heap cannot spare the block and the reserve. The samples are zero
    // unless the reader says it writes every one of them.
    std::int16_t* addBlock(std::size_t samples, ReadStatus& status, bool zeroed = true);
    // Number of samples actually stored.
    std::size_t storedSamples() const;
    // Sample k of the stored samples (k < storedSamples()).
    std::int16_t sample(std::size_t k) const;
    int wordsPerPoint() const { return layout == InterleavedPairs ? 2 : 1; }
    int minimalSpan() const { return layout == InterleavedPairs ? 4 : 2; }
    HeapBudget& heap() const { return *heap_; }

    SpectrumHeader header;
    std::array<DataBlock, kMaxBlocks> blocks;
    std::vector<std::int16_t> plotBuffer;
    std::int16_t plotCount = 0;
    bool loaded = false;
    std::string fileName;
    FileFormat sourceFormat = FileFormat::Default;
    std::uint8_t blockCount = 0;
    std::uint16_t maxAbs = 0;
    std::int16_t plotLeft = 0;
    std::int16_t baselineY = 0;
    std::int16_t plotWidth = 1;
    std::int16_t plotBottom = 0;
    std::int16_t plotTop = 0;
    float verticalScale = 0;
    std::int32_t firstShown = 0;
    std::int32_t lastShown = 0;
    SampleLayout layout = OneWordPerPoint;
    bool connectPoints = true;
    std::uint8_t plotOversampleShift = 1;
    bool drawn = false;
    std::uint8_t spectrumColor = 3;
    std::int16_t displayShift = 0;
    std::int32_t acquiredPoints = 0;
    double shownHzPerPoint = 1.0;
    float scaleReference = 0;

  private:
    HeapBudget* heap_;
    std::optional<std::uint16_t> knownMaxAbs_;
};

}  // namespace qolmar
