#include "formats/pcnmr/PcnmrReader.h"

#include <string>
#include <utility>

#include "formats/pcnmr/KeywordHeader.h"
#include "formats/pcnmr/PcnmrLayout.h"
#include "load/Int32Data.h"
#include "load/LoadFrame.h"
#include "platform/HostFile.h"
#include "spectrum/ParamNames.h"

namespace qolmar {

namespace {

constexpr std::size_t kTransferBytes = 32768;
constexpr std::int32_t kProcessedBit = 16;
constexpr std::int32_t kSizeWhenAbsent = 4;

constexpr std::string_view kSizeKey = pcnmrKeyword(param::kSize);
constexpr std::string_view kStatusKey = pcnmrKeyword(param::kDataStatus);
constexpr std::string_view kWidthKey = pcnmrKeyword(param::kWidthHz);
constexpr std::string_view kFreqKey = pcnmrKeyword(param::kSpecFreq);
constexpr std::string_view kO1Key = pcnmrKeyword(param::kTransmitterOffset);
constexpr std::string_view kSrKey = pcnmrKeyword(param::kSpectrumReference);
constexpr std::string_view kOffsetKey = pcnmrKeyword(kPcnmrOffsetRow);
constexpr std::string_view kTdKey = pcnmrKeyword(param::kTimeDomain);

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

    const auto si = findKey(keys, kSizeKey);
    const std::int64_t fileBytes = file.size();
    if (fileBytes < 0)
        return ReadStatus::IoError;
    if (si && (fileBytes - dataOffset) / 4 < si->asInt32()) {
        LoadProblem p;
        p.kind = ProblemKind::ParameterInvalid;
        p.file = load.path();
        p.parameter = std::string(kSizeKey);
        p.value = std::to_string(si->asInt32());
        p.reason = "the file holds " + std::to_string((fileBytes - dataOffset) / 4) + " samples";
        return load.fail(ReadStatus::InvalidFile, std::move(p));
    }

    h = SpectrumHeader::zero();
    h.ftDone = 1;
    if (const auto dstl = findKey(keys, kStatusKey);
        dstl && (dstl->asInt32() & kProcessedBit) == 0) {
        h.ftDone = 0;
    }
    h.dataType = 1;
    double o1 = 0.0, sr = 0.0;
    if (const auto v = findKey(keys, kWidthKey))
        h.widthHz = v->asFloat32();
    if (si)
        h.size = si->asInt32();
    if (const auto v = findKey(keys, kFreqKey))
        h.specFreq = v->asFloat32();
    if (const auto v = findKey(keys, kO1Key))
        o1 = v->asFloat32();
    if (const auto v = findKey(keys, kSrKey))
        sr = v->asFloat32();
    if (h.size == 0)
        h.size = kSizeWhenAbsent;
    // Without two points there is no step, and the header check refuses the header.
    if (h.size > 1)
        h.hzPerPoint = h.widthHz / (static_cast<double>(h.size) - 1.0);
    if (const auto offr = findKey(keys, kOffsetKey)) {
        h.offsetHz = kPcnmrOffsetSpacings * h.hzPerPoint + static_cast<double>(offr->asFloat32());
    } else {
        h.offsetHz = o1 - sr - h.widthHz / 2.0;
    }
    spectrum.acquiredPoints = 0;
    if (const auto td = findKey(keys, kTdKey))
        spectrum.acquiredPoints = td->asInt32();
    return ReadStatus::Success;
}

}  // namespace

ReadStatus readPcnmr(Spectrum& spectrum, std::string_view path, LoadReport* report) {
    LoadFrame load(spectrum, path, report);
    load.report().samples = {ByteOrder::Little, SampleType::Int32};

    ReadStatus status = ReadStatus::Success;
    HostFile file;
    if (!file.open(path)) {
        status = ReadStatus::IoError;
    } else if (!spectrum.hasRoomFor(kTransferBytes)) {
        status = ReadStatus::NoMemory;
    }
    SpectrumHeader h = SpectrumHeader::zero();
    std::int64_t dataOffset = 0;
    if (status == ReadStatus::Success)
        status = readHeader(load, file, h, dataOffset);
    // The header check runs only on a header that was read, and never hides an earlier status.
    if (status == ReadStatus::Success && !headerPasses(h))
        status = load.invalidHeader(path, h, kPcnmrNames);
    if (status == ReadStatus::Success) {
        spectrum.header = h;
        status = readInt32Data(spectrum, path, dataOffset);
    }
    return load.finish(status, FileFormat::Pcnmr,
                       h.ftDone == 1 ? InterleavedPairs : OneWordPerPoint);
}

}  // namespace qolmar
