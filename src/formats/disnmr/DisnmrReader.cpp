#include "formats/disnmr/DisnmrReader.h"

#include <string>

#include "convert/ParamValue.h"
#include "formats/disnmr/DisnmrLayout.h"
#include "load/LoadFrame.h"
#include "load/ValueBlocks.h"
#include "platform/HostFile.h"
#include "spectrum/DataScaling.h"
#include "spectrum/ParamNames.h"

namespace qolmar {

namespace {

constexpr std::size_t kTransferBytes = 8192 * kDisnmrValueBytes;

constexpr std::int32_t kProcessedBit = 16;

// The header's fields by what they are derived from; the step comes from width and size.
constexpr HeaderNames kDisnmrNames{param::kSize,     param::kSpecFreq, "O1 / SR",
                                   "spectral width", "spectral width", true};

// A field of the header as the conversion reads it: its row's stored form at its row's place.
double field(ByteView header, std::string_view description) {
    const ParamDef* row = disnmrRow(description);
    if (row == nullptr)
        return 0.0;
    const std::size_t at = disnmrOffset(*row);
    return decodeStored(row->type, header.sub(at, storedWidth(row->type))).value_or(0.0);
}

std::int32_t integerField(ByteView header, std::string_view description) {
    return static_cast<std::int32_t>(field(header, description));
}

// Builds the header from the 768 header bytes.
SpectrumHeader decodeHeader(ByteView header, std::int32_t& acquiredPoints) {
    SpectrumHeader h = SpectrumHeader::zero();
    h.ftDone = (integerField(header, param::kDataStatus) & kProcessedBit) != 0 ? 1 : 0;
    h.dataType = 1;
    h.size = integerField(header, param::kSize);
    acquiredPoints = integerField(header, param::kTimeDomain);
    h.specFreq = field(header, param::kSpecFreq);
    h.widthHz = field(header, param::kWidthHz);
    const double o1 = field(header, param::kTransmitterOffset);
    const double sr = field(header, param::kSpectrumReference);
    h.offsetHz = o1 - sr - h.widthHz / 2.0;
    // Without two points there is no step, and the header check refuses the header.
    if (h.size > 1)
        h.hzPerPoint = h.widthHz / (static_cast<double>(h.size) - 1.0);
    return h;
}

ReadStatus readSamples(Spectrum& spectrum, HostFile& file, std::uint8_t* transfer) {
    ReductionState reduction;
    return readValueBlocks(spectrum, file, transfer, kTransferBytes, kDisnmrValueBytes,
                           [&](const std::uint8_t* values, std::int16_t* block, std::size_t n) {
                               spectrum.reduceBlocks(reduction, maxAbs24(values, n));
                               convert24(values, block, n, reduction.budget);
                           });
}

}  // namespace

ReadStatus readDisnmr(Spectrum& spectrum, std::string_view path, LoadReport* report) {
    LoadFrame load(spectrum, path, report, {ByteOrder::Big, SampleType::Int24});

    HostFile file;
    ReadStatus status = load.open(file, kTransferBytes);
    HeapArray<std::uint8_t> transfer;
    if (status == ReadStatus::Success) {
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
            h = decodeHeader(ByteView(transfer.data(), kDisnmrHeaderBytes), acquiredPoints);
            if (!headerPasses(h))
                status = load.invalidHeader(path, h, kDisnmrNames);
        } else {
            status = ReadStatus::IoError;
        }
    }
    if (status == ReadStatus::Success) {
        spectrum.header = h;
        spectrum.acquiredPoints = acquiredPoints;
        load.setSamplesStart(kDisnmrHeaderBytes);
        status = readSamples(spectrum, file, transfer.data());
    }
    return load.finish(status, FileFormat::Disnmr, pairedLayout(h));
}

}  // namespace qolmar
