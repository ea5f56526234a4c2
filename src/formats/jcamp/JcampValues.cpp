/*
 * Grows, reverses and empties a page's chunk list, moving the cursor that add and room write
 * through.
 */
#include "formats/jcamp/JcampValues.h"

#include <utility>

namespace qolmar {

bool JcampValues::grow() {
    if (size() >= kMaxValues)
        return false;
    if (sink_ != nullptr && !chunks_.empty()) {
        const ReadStatus status = sink_->take(chunks_.back().data(), kChunkValues);
        if (status != ReadStatus::Success) {
            refused_ = status == ReadStatus::NoMemory;
            return false;
        }
        // chunkEnd_ stays as it is, since the same chunk is refilled from its front; handed_ keeps
        // size() right, which is 8192 + 0 after the first hand-over.
        handed_ += kChunkValues;
        cursor_ = chunks_.back().data();
        return true;
    }
    auto chunk = HeapArray<double>::allocate(*heap_, kChunkValues, false);
    if (!chunk) {
        refused_ = true;
        return false;
    }
    chunks_.push_back(std::move(chunk));
    cursor_ = chunks_.back().data();
    chunkEnd_ = cursor_ + kChunkValues;
    return true;
}

void JcampValues::reverse() {
    const std::size_t count = size();
    if (count < 2)
        return;
    for (std::size_t i = 0, j = count - 1; i < j; ++i, --j) {
        double& a = chunks_[i / kChunkValues][i % kChunkValues];
        double& b = chunks_[j / kChunkValues][j % kChunkValues];
        std::swap(a, b);
    }
}

void JcampValues::clear() {
    chunks_.clear();
    cursor_ = chunkEnd_ = nullptr;
    // Tested before handed_ is zeroed, so a sink that took nothing is not told to restart.
    if (sink_ != nullptr && handed_ > 0)
        sink_->restart();
    sink_ = nullptr;
    handed_ = 0;
}

}  // namespace qolmar
