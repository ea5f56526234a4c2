#include "load/Int32Data.h"

#include <algorithm>
#include <array>

#include "platform/HostFile.h"
#include "spectrum/DataScaling.h"

namespace qolmar {

namespace {

// The file is taken 32 KB (one block of 8192 samples) at a time. When the heap allows, the
// transfer buffer holds several such chunks so that a large file costs few reads; the chunks
// and the blocks they become are the same either way.
constexpr std::size_t kChunkBytes = 32768;
constexpr std::size_t kChunksPerRead = 16;

HeapArray<std::uint8_t> transferBuffer(Spectrum& spectrum) {
    if (spectrum.hasRoomFor(kChunkBytes * kChunksPerRead)) {
        auto big =
            HeapArray<std::uint8_t>::allocate(spectrum.heap(), kChunkBytes * kChunksPerRead, false);
        if (big)
            return big;
    }
    return HeapArray<std::uint8_t>::allocate(spectrum.heap(), kChunkBytes, false);
}

// The blocks of a load: each chunk converted into a new block in the same pass as the range
// of its raw values is found, and again when it widens the reduction; the blocks before it are
// shifted to the final reduction at the end. Shifting converted samples right by k gives what
// a budget k bits smaller gives directly.
class BlockConversion {
  public:
    explicit BlockConversion(Spectrum& spectrum) : spectrum_(spectrum) {}

    // Converts bytes into new blocks, 8192 samples each but the last; a trailing part of fewer
    // than 4 bytes is left.
    ReadStatus add(const std::uint8_t* bytes, std::size_t count) {
        ReadStatus status = ReadStatus::Success;
        for (std::size_t at = 0; at < count; at += kChunkBytes) {
            const std::uint8_t* chunk = bytes + at;
            const std::size_t samples = std::min(kChunkBytes, count - at) / 4;
            if (samples == 0)
                break;
            std::int16_t* block = spectrum_.addBlock(samples, status, false);
            if (block == nullptr)
                return status;
            const Range32 blockRange = convert32Range(chunk, block, samples, reduction_.budget);
            range_.include(blockRange);
            if (spectrum_.widenReduction(reduction_, blockRange.magnitude()) != 0)
                convert32(chunk, block, samples, reduction_.budget);
            budgetOf_[spectrum_.blockCount - 1] = static_cast<std::int8_t>(reduction_.budget);
        }
        return status;
    }

    // Brings every block to the final reduction, each with one shift (a load whose largest
    // values grow block by block widens the reduction many times).
    void finish() {
        for (std::size_t i = 0; i < spectrum_.blockCount; ++i) {
            shiftRightInPlace(spectrum_.blocks[i].data.data(), spectrum_.blocks[i].samples(),
                              budgetOf_[i] - reduction_.budget);
        }
        spectrum_.noteMaxAbs(maxAbsConverted32(range_, reduction_.budget));
    }

  private:
    Spectrum& spectrum_;
    ReductionState reduction_;
    Range32 range_;  // of every raw sample stored
    std::array<std::int8_t, kMaxBlocks> budgetOf_{};  // the budget each block was converted with
};

ReadStatus convertFile(Spectrum& spectrum, HostFile& file, std::int64_t startOffset,
                       ByteOrder order) {
    BlockConversion blocks(spectrum);
    // A file just opened stands at its start already.
    if (startOffset != 0 && !file.seek(startOffset))
        return ReadStatus::IoError;
    HeapArray<std::uint8_t> transfer = transferBuffer(spectrum);
    if (!transfer)
        return ReadStatus::NoMemory;
    for (bool more = true; more;) {
        const std::int64_t got = file.read(transfer.data(), transfer.size());
        if (got < 0)
            return ReadStatus::IoError;
        const auto bytes = static_cast<std::size_t>(got);
        more = bytes == transfer.size();
        // Big-endian words are turned round where they lie; the conversion then reads them as
        // every other file.
        if (order == ByteOrder::Big)
            swapBytes32(transfer.data(), bytes / 4);
        const ReadStatus status = blocks.add(transfer.data(), bytes);
        if (status != ReadStatus::Success)
            return status;
    }
    blocks.finish();
    return ReadStatus::Success;
}

}  // namespace

ReadStatus readInt32Data(Spectrum& spectrum, std::string_view dataPath, std::int64_t startOffset,
                         ByteOrder order) {
    if (!spectrum.hasRoomFor(kChunkBytes))
        return ReadStatus::NoMemory;
    spectrum.blockCount = 0;
    HostFile file;
    const ReadStatus status = file.open(dataPath)
                                  ? convertFile(spectrum, file, startOffset, order)
                                  : ReadStatus::IoError;
    if (status != ReadStatus::Success)
        spectrum.clearData();
    return status;
}

}  // namespace qolmar
