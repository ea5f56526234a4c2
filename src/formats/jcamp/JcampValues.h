// The ordinates of one page of a JCAMP-DX file (the real or the imaginary part) as the file
// writes them, before the Y factor: 64-bit values in chunks of 8192, each chunk booked against
// the heap budget, so that a file that claims or repeats more points than the budget holds is
// refused instead of allocated. A page may instead hand each full chunk to a sink as it fills
// (a load that stores the values as 16-bit samples block by block) and reuse it, so that one
// chunk is held however many points the page has.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/HeapBudget.h"
#include "spectrum/FileFormat.h"

namespace qolmar {

// Where a page hands its full chunks: take gets kChunkValues values (ReadStatus::Success when
// they were stored), restart is told that the page was emptied.
class JcampChunkSink {
  public:
    virtual ReadStatus take(const double* values, std::size_t n) = 0;
    virtual void restart() = 0;

  protected:
    ~JcampChunkSink() = default;
};

class JcampValues {
  public:
    static constexpr std::size_t kChunkValues = 8192;
    // The most points a page may hold: the most samples a spectrum holds.
    static constexpr std::size_t kMaxValues = std::size_t{1} << 20;

    explicit JcampValues(HeapBudget& heap) : heap_(&heap) {}

    // False when the page is full or the budget refuses the next chunk.
    bool add(double v) {
        if (cursor_ == chunkEnd_ && !grow())
            return false;
        *cursor_++ = v;
        return true;
    }
    // Room to write values in place: the rest of the last chunk, or a fresh one when it is full
    // (the full one handed to the sink, if any); empty when the page is full or the chunk cannot
    // be had. The values written at its front count once added(n) says how many.
    std::span<double> room() {
        if (cursor_ == chunkEnd_ && !grow())
            return {};
        return {cursor_, chunkEnd_};
    }
    void added(std::size_t n) { cursor_ += n; }
    std::size_t size() const {
        return chunks_.empty() ? 0
                               : handed_ + (chunks_.size() - 1) * kChunkValues +
                                     static_cast<std::size_t>(cursor_ - chunks_.back().data());
    }
    // From now on each full chunk goes to sink and is then reused; the page must be empty. The
    // values handed over are counted by size() but no longer held: operator[], chunk() and
    // reverse() see only those after them. clear() ends the handing over.
    void handTo(JcampChunkSink& sink) { sink_ = &sink; }
    // How many values went to the sink.
    std::size_t handedOver() const { return handed_; }
    // Whether the last add failed because the heap budget refused the memory (for a chunk of
    // this page or, for a sink, for the samples it stores).
    bool refused() const { return refused_; }
    bool empty() const { return size() == 0; }
    double operator[](std::size_t i) const { return chunks_[i / kChunkValues][i % kChunkValues]; }
    // The last value; the page must not be empty.
    double back() const { return (*this)[size() - 1]; }
    // The chunks that hold the values: chunk i holds those from i x kChunkValues on.
    std::size_t chunkCount() const { return chunks_.size(); }
    const double* chunk(std::size_t i) const { return chunks_[i].data(); }
    // Reverses the order of the values (an abscissa that ascends).
    void reverse();
    void clear();

  private:
    bool grow();

    HeapBudget* heap_;
    std::vector<HeapArray<double>> chunks_;
    // Where the next value goes in the last chunk, and that chunk's end; the count of values
    // follows from them, so that adding one writes no counter.
    double* cursor_ = nullptr;
    double* chunkEnd_ = nullptr;
    bool refused_ = false;
    JcampChunkSink* sink_ = nullptr;
    std::size_t handed_ = 0;
};

}  // namespace qolmar
