// The loop every reader of whole values shares: the file from its current position to its end,
// transferBytes at a time, each read becoming one block of the spectrum that convert fills from
// the values read. A trailing part of fewer than valueBytes bytes adds nothing, and a read
// shorter than transferBytes is the last.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/HostFile.h"
#include "spectrum/FileFormat.h"
#include "spectrum/Spectrum.h"

namespace qolmar {

// convert(const std::uint8_t* values, std::int16_t* block, std::size_t samples) stores the
// samples of one read; it runs after the block is added, so it may rescale the earlier blocks.
// IoError when a read fails; the status of a block the spectrum cannot add.
template <typename Convert>
ReadStatus readValueBlocks(Spectrum& spectrum, HostFile& file, std::uint8_t* transfer,
                           std::size_t transferBytes, std::size_t valueBytes, Convert convert) {
    ReadStatus status = ReadStatus::Success;
    for (;;) {
        const std::int64_t got = file.read(transfer, transferBytes);
        if (got < 0)
            return ReadStatus::IoError;
        const auto samples = static_cast<std::size_t>(got) / valueBytes;
        if (samples > 0) {
            std::int16_t* block = spectrum.addBlock(samples, status);
            if (block == nullptr)
                return status;
            convert(static_cast<const std::uint8_t*>(transfer), block, samples);
        }
        if (static_cast<std::size_t>(got) < transferBytes)
            return status;
    }
}

}  // namespace qolmar
