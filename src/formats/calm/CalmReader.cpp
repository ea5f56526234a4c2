#include "formats/calm/CalmReader.h"

#include <array>
#include <string>

#include "common/ByteOrder.h"
#include "formats/calm/CalmLayout.h"
#include "load/LoadFrame.h"
#include "load/ValueBlocks.h"
#include "platform/HostFile.h"

namespace qolmar {

namespace {

constexpr std::size_t kTransferBytes = 16384;  // one full block of 8192 samples

// Copies the file's samples from the current position to its end into the spectrum's blocks.
ReadStatus readSamples(Spectrum& spectrum, HostFile& file) {
    if (!spectrum.hasRoomFor(kTransferBytes))
        return ReadStatus::NoMemory;
    auto transfer = HeapArray<std::uint8_t>::allocate(spectrum.heap(), kTransferBytes);
    if (!transfer)
        return ReadStatus::NoMemory;
    // A block only for whole samples: a trailing odd byte adds nothing.
    return readValueBlocks(
        spectrum, file, transfer.data(), kTransferBytes, kCalmValueBytes,
        [](const std::uint8_t* values, std::int16_t* block, std::size_t n) {
            for (std::size_t i = 0; i < n; ++i) {
                block[i] = static_cast<std::int16_t>(loadLe16(values + kCalmValueBytes * i));
            }
        });
}

}  // namespace

ReadStatus readCalm(Spectrum& spectrum, std::string_view path, LoadReport* report) {
    LoadFrame load(spectrum, path, report, {ByteOrder::Little, SampleType::Int16});

    HostFile file;
    std::array<std::uint8_t, SpectrumHeader::kBytes> raw{};
    SpectrumHeader h;
    if (!file.open(path) ||
        file.read(raw.data(), raw.size()) != static_cast<std::int64_t>(raw.size()) ||
        !SpectrumHeader::read(ByteView(raw.data(), raw.size()), h)) {
        return load.finish(ReadStatus::IoError, FileFormat::Calm, OneWordPerPoint);
    }
    if (!headerPasses(h)) {
        return load.finish(load.invalidHeader(path, h, kHeaderFieldNames), FileFormat::Calm,
                           OneWordPerPoint);
    }

    // The header is taken as it stands; acquiredPoints = size, so nothing is zero-filled.
    spectrum.header = h;
    spectrum.acquiredPoints = h.size;
    load.setSamplesStart(kCalmHeaderBytes);
    const ReadStatus status =
        file.seek(kCalmHeaderBytes) ? readSamples(spectrum, file) : ReadStatus::IoError;
    return load.finish(status, FileFormat::Calm, OneWordPerPoint);
}

}  // namespace qolmar
