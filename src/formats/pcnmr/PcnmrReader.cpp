#include "formats/pcnmr/PcnmrReader.h"

#include <string>
#include <utility>

#include "formats/pcnmr/KeywordHeader.h"
#include "formats/pcnmr/PcnmrLayout.h"
#include "formats/pcnmr/PcnmrRecords.h"
#include "load/Int32Data.h"
#include "load/LoadFrame.h"
#include "platform/HostFile.h"
#include "spectrum/ParamNames.h"

namespace qolmar {

namespace {

constexpr std::size_t kTransferBytes = 32768;
constexpr std::int32_t kProcessedBit = 16;
constexpr std::int32_t kSizeWhenAbsent = 4;

// The record keyword the messages name for the size.
constexpr std::string_view kSizeKey = pcnmrKeyword(param::kSize);

// The header's fields by the keys they come from; the step comes from width and size.
constexpr HeaderNames kPcnmrNames{"SI L", "SF R", "OFFR / O1 R / SR R", "SW R", "SW R", true};

// Builds the header from the keys; InvalidFile when the file holds fewer samples than "SI L"
// announces. The keyword header is released when this returns.
ReadStatus readHeader(LoadFrame& load, HostFile& file, SpectrumHeader& h,
                      std::int64_t& dataOffset) {
    Spectrum& spectrum = load.spectrum();
    KeywordHeader keys;
    const ReadStatus status = readKeywordHeader(file, spectrum.heap(), keys);
    if (status != ReadStatus::Success)
        return status;
    dataOffset = static_cast<std::int64_t>(headerLength(keys));

    // The records as the conversion reads them: the same search and the same stored types.
    const ByteView records = recordsOf(keys);
    const auto value = [&](std::string_view description) {
        return pcnmrValue(records, description);
    };
    const auto integer = [](double v) { return static_cast<std::int32_t>(v); };

    const auto si = value(param::kSize);
    const std::int64_t fileBytes = file.size();
    if (fileBytes < 0)
        return ReadStatus::IoError;
    if (si && (fileBytes - dataOffset) / 4 < integer(*si)) {
        LoadProblem p;
        p.kind = ProblemKind::ParameterInvalid;
        p.file = load.path();
        p.parameter = std::string(kSizeKey);
        p.value = std::to_string(integer(*si));
        p.reason = "the file holds " + std::to_string((fileBytes - dataOffset) / 4) + " samples";
        return load.fail(ReadStatus::InvalidFile, std::move(p));
    }

    h = SpectrumHeader::zero();
    h.ftDone = 1;
    if (const auto dstl = value(param::kDataStatus);
        dstl && (integer(*dstl) & kProcessedBit) == 0) {
        h.ftDone = 0;
    }
    h.dataType = 1;
    h.widthHz = value(param::kWidthHz).value_or(h.widthHz);
    if (si)
        h.size = integer(*si);
    h.specFreq = value(param::kSpecFreq).value_or(h.specFreq);
    const double o1 = value(param::kTransmitterOffset).value_or(0.0);
    const double sr = value(param::kSpectrumReference).value_or(0.0);
    if (h.size == 0)
        h.size = kSizeWhenAbsent;
    // Without two points there is no step, and the header check refuses the header.
    if (h.size > 1)
        h.hzPerPoint = h.widthHz / (static_cast<double>(h.size) - 1.0);
    if (const auto offr = value(kPcnmrOffsetRow)) {
        h.offsetHz = pcnmrOffsetHz(*offr, h.hzPerPoint);
    } else {
        h.offsetHz = o1 - sr - h.widthHz / 2.0;
    }
    spectrum.acquiredPoints = integer(value(param::kTimeDomain).value_or(0.0));
    return ReadStatus::Success;
}

}  // namespace

ReadStatus readPcnmr(Spectrum& spectrum, std::string_view path, LoadReport* report) {
    LoadFrame load(spectrum, path, report, {ByteOrder::Little, SampleType::Int32});

    HostFile file;
    ReadStatus status = load.open(file, kTransferBytes);
    SpectrumHeader h = SpectrumHeader::zero();
    std::int64_t dataOffset = 0;
    if (status == ReadStatus::Success)
        status = readHeader(load, file, h, dataOffset);
    // The header check runs only on a header that was read, and never hides an earlier status.
    if (status == ReadStatus::Success && !headerPasses(h))
        status = load.invalidHeader(path, h, kPcnmrNames);
    if (status == ReadStatus::Success) {
        spectrum.header = h;
        load.setSamplesStart(dataOffset);
        status = readInt32Data(spectrum, path, dataOffset);
    }
    return load.finish(status, FileFormat::Pcnmr, pairedLayout(h));
}

}  // namespace qolmar
