#include "formats/disnmr/DisnmrReader.h"

#include <string>

#include "common/NumberForms.h"
#include "formats/disnmr/DisnmrLayout.h"
#include "load/LoadFrame.h"
#include "platform/HostFile.h"
#include "spectrum/DataScaling.h"
#include "spectrum/ParamNames.h"

namespace qolmar {

namespace {

constexpr std::size_t kTransferBytes = 8192 * kDisnmrValueBytes;

constexpr std::size_t kSizeOffset = disnmrField(param::kSize);
constexpr std::size_t kTdOffset = disnmrField(param::kTimeDomain);
constexpr std::size_t kWidthOffset = disnmrField(param::kWidthHz);
constexpr std::size_t kO1Offset = disnmrField(param::kTransmitterOffset);
constexpr std::size_t kFreqOffset = disnmrField(param::kSpecFreq);
constexpr std::size_t kStatusOffset = disnmrField(param::kDataStatus);
constexpr std::size_t kSrOffset = disnmrField(param::kSpectrumReference);
constexpr std::int32_t kProcessedBit = 16;

// The header's fields by what they are derived from; the step comes from width and size.
constexpr HeaderNames kDisnmrNames{param::kSize,     param::kSpecFreq, "O1 / SR",
                                   "spectral width", "spectral width", true};

// Builds the header from the 768 header bytes at p.
SpectrumHeader decodeHeader(const std::uint8_t* p, std::int32_t& acquiredPoints) {
    SpectrumHeader h = SpectrumHeader::zero();
    h.ftDone = (decodeInt24(p + kStatusOffset) & kProcessedBit) != 0 ? 1 : 0;
    h.dataType = 1;
    h.size = decodeInt24(p + kSizeOffset);
    acquiredPoints = decodeInt24(p + kTdOffset);
    h.specFreq = decodeFloat48(p + kFreqOffset);
    h.widthHz = decodeFloat48(p + kWidthOffset);
    const double o1 = decodeFloat48(p + kO1Offset);
    const double sr = decodeFloat48(p + kSrOffset);
    h.offsetHz = o1 - sr - h.widthHz / 2.0;
    // Without two points there is no step, and the header check refuses the header.
    if (h.size > 1)
        h.hzPerPoint = h.widthHz / (static_cast<double>(h.size) - 1.0);
    return h;
}

ReadStatus readSamples(Spectrum& spectrum, HostFile& file, std::uint8_t* transfer) {
    ReductionState reduction;
    ReadStatus status = ReadStatus::Success;
    for (;;) {
        const std::int64_t got = file.read(transfer, kTransferBytes);
        if (got < 0)
            return ReadStatus::IoError;
        const auto samples = static_cast<std::size_t>(got) / kDisnmrValueBytes;
        if (samples > 0) {
            std::int16_t* block = spectrum.addBlock(samples, status);
            if (block == nullptr)
                return status;
            spectrum.reduceBlocks(reduction, maxAbs24(transfer, samples));
            convert24(transfer, block, samples, reduction.budget);
        }
        if (static_cast<std::size_t>(got) < kTransferBytes)
            return status;
    }
}

}  // namespace

ReadStatus readDisnmr(Spectrum& spectrum, std::string_view path, LoadReport* report) {
    LoadFrame load(spectrum, path, report);
    load.report().samples = {ByteOrder::Big, SampleType::Int24};

    ReadStatus status = ReadStatus::Success;
    HostFile file;
    HeapArray<std::uint8_t> transfer;
    if (!file.open(path)) {
        status = ReadStatus::IoError;
    } else if (!spectrum.hasRoomFor(kTransferBytes)) {
        status = ReadStatus::NoMemory;
    } else {
        transfer = HeapArray<std::uint8_t>::allocate(spectrum.heap(), kTransferBytes);
        if (!transfer)
            status = ReadStatus::NoMemory;
    }
    // A header that could not be read is never checked, and keeps the read's status.
    SpectrumHeader h = SpectrumHeader::zero();
    std::int32_t acquiredPoints = 0;
    if (status == ReadStatus::Success) {
        if (file.read(transfer.data(), kDisnmrHeaderBytes) ==
            static_cast<std::int64_t>(kDisnmrHeaderBytes)) {
            h = decodeHeader(transfer.data(), acquiredPoints);
            if (!headerPasses(h))
                status = load.invalidHeader(path, h, kDisnmrNames);
        } else {
            status = ReadStatus::IoError;
        }
    }
    if (status == ReadStatus::Success) {
        spectrum.header = h;
        spectrum.acquiredPoints = acquiredPoints;
        status = readSamples(spectrum, file, transfer.data());
    }
    return load.finish(status, FileFormat::Disnmr,
                       h.ftDone == 1 ? InterleavedPairs : OneWordPerPoint);
}

}  // namespace qolmar
