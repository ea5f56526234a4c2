/*
 * Loads 32-bit integers from a given offset to the end of the file, 32768 bytes at a time. One
 * ReductionState lives through the whole loop and links the chunks: reduceBlocks takes it with the
 * chunk's maximum, then convert32 uses its budget.
 */
#include "import/Int32Data.h"

#include "platform/HostFile.h"
#include "spectrum/DataScaling.h"

namespace qolmar {

namespace {
constexpr std::size_t kTransferBytes = 32768;
}

ReadStatus readInt32Data(Spectrum& spectrum, std::string_view dataPath, std::int64_t startOffset) {
    if (!spectrum.hasRoomFor(kTransferBytes)) return ReadStatus::NoMemory;
    auto transfer = HeapArray<std::uint8_t>::allocate(spectrum.heap(), kTransferBytes);
    if (!transfer) return ReadStatus::NoMemory;

    ReadStatus status = ReadStatus::Success;
    HostFile file;
    spectrum.blockCount = 0;
    // A failed open or seek skips the loop and goes on to the cleanup below.
    if (!file.open(dataPath) || !file.seek(startOffset)) status = ReadStatus::IoError;

    ReductionState reduction;
    while (status == ReadStatus::Success) {
        const std::int64_t got = file.read(transfer.data(), kTransferBytes);
        if (got < 0) {
            status = ReadStatus::IoError;
            break;
        }
        const auto samples = static_cast<std::size_t>(got) / 4;
        if (samples > 0) {
            std::int16_t* block = spectrum.addBlock(samples, status);
            if (block == nullptr) break;
            const std::uint32_t blockMax = maxAbs32(transfer.data(), samples);
            spectrum.reduceBlocks(reduction, blockMax);
            convert32(transfer.data(), block, samples, reduction.budget);
        }
        if (static_cast<std::size_t>(got) < kTransferBytes) break;
    }
    // Drops the blocks stored before a failure. The two early NoMemory returns do not pass here
    // and leave the spectrum's data as it was.
    if (status != ReadStatus::Success) spectrum.clearData();
    return status;
}

}  // namespace qolmar
