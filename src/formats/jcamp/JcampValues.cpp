#include "formats/jcamp/JcampValues.h"

#include <utility>

namespace qolmar {

bool JcampValues::grow() {
    if (size() >= kMaxValues)
        return false;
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
}

}  // namespace qolmar
