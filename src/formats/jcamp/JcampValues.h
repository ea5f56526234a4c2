// The ordinates of one page of a JCAMP-DX file (the real or the imaginary part) as the file
// writes them, before the Y factor: 64-bit values in chunks of 8192, each chunk booked against
// the heap budget, so that a file that claims or repeats more points than the budget holds is
// refused instead of allocated.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/HeapBudget.h"

namespace qolmar {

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
    std::size_t size() const {
        return chunks_.empty() ? 0
                               : (chunks_.size() - 1) * kChunkValues +
                                     static_cast<std::size_t>(cursor_ - chunks_.back().data());
    }
    // Whether the last add failed because the heap budget refused the memory.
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
};

}  // namespace qolmar
