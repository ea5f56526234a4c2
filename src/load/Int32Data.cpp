#include "load/Int32Data.h"

#include <algorithm>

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

}  // namespace

ReadStatus readInt32Data(Spectrum& spectrum, std::string_view dataPath, std::int64_t startOffset,
                         ByteOrder order) {
    if (!spectrum.hasRoomFor(kChunkBytes))
        return ReadStatus::NoMemory;
    HeapArray<std::uint8_t> transfer = transferBuffer(spectrum);
    if (!transfer)
        return ReadStatus::NoMemory;

    ReadStatus status = ReadStatus::Success;
    HostFile file;
    spectrum.blockCount = 0;
    // A file just opened stands at its start already.
    if (!file.open(dataPath) || (startOffset != 0 && !file.seek(startOffset)))
        status = ReadStatus::IoError;

    ReductionState reduction;
    Range32 range;  // of every raw sample stored
    bool more = status == ReadStatus::Success;
    while (more) {
        const std::int64_t got = file.read(transfer.data(), transfer.size());
        if (got < 0) {
            status = ReadStatus::IoError;
            break;
        }
        const auto bytes = static_cast<std::size_t>(got);
        more = bytes == transfer.size();
        // Big-endian words are turned round where they lie; the conversion then reads them as
        // every other file.
        if (order == ByteOrder::Big)
            swapBytes32(transfer.data(), bytes / 4);
        for (std::size_t at = 0; at < bytes && status == ReadStatus::Success; at += kChunkBytes) {
            const std::uint8_t* chunk = transfer.data() + at;
            const std::size_t samples = std::min(kChunkBytes, bytes - at) / 4;
            if (samples == 0)
                break;
            std::int16_t* block = spectrum.addBlock(samples, status, false);
            if (block == nullptr)
                break;
            // Converted in the same pass as the range is found; again after a widening.
            const Range32 blockRange = convert32Range(chunk, block, samples, reduction.budget);
            range.include(blockRange);
            if (blockRange.magnitude() > static_cast<std::uint32_t>(reduction.limit)) {
                spectrum.reduceBlocks(reduction, blockRange.magnitude());
                convert32(chunk, block, samples, reduction.budget);
            }
        }
        if (status != ReadStatus::Success)
            break;
    }
    if (status != ReadStatus::Success)
        spectrum.clearData();
    else
        spectrum.noteMaxAbs(maxAbsConverted32(range, reduction.budget));
    return status;
}

}  // namespace qolmar
