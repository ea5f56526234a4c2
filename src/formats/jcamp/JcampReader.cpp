#include "formats/jcamp/JcampReader.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>
#include <string>

#include "common/TextCase.h"
#include "formats/jcamp/JcampFile.h"
#include "load/FloatData.h"
#include "load/LoadFrame.h"
#include "platform/HostFile.h"

namespace qolmar {

namespace {

constexpr std::size_t kProbeBytes = 4096;
constexpr std::array<std::string_view, 3> kExtensions = {".JDX", ".DX", ".JCAMP"};

// The labels that give the header's fields, for the messages.
constexpr HeaderNames kJcampNames{"NPOINTS", ".OBSERVE FREQUENCY", "LASTX", "FIRSTX", "DELTAX",
                                  true};

}  // namespace

SpectrumHeader jcampHeader(const JcampContent& c) {
    SpectrumHeader h = SpectrumHeader::zero();
    const auto n = static_cast<std::int64_t>(c.real.size());
    h.dataType = 1;
    h.size = static_cast<std::int32_t>(n);
    h.specFreq = c.frequency;
    const double steps = n > 1 ? static_cast<double>(n - 1) : 1.0;
    if (c.decay) {
        h.ftDone = 0;
        const double dwell = std::fabs(c.lastAxis - c.firstAxis) / steps;
        // The viewer's time axis puts one point every 1 / (2 x width) seconds.
        h.widthHz = dwell > 0.0 ? 0.5 / dwell : 0.0;
        h.offsetHz = 0.0;
    } else {
        h.ftDone = 1;
        h.widthHz = c.firstAxis - c.lastAxis;
        h.offsetHz = c.lastAxis;
    }
    h.hzPerPoint = n > 1 ? h.widthHz / steps : 1.0;
    if (n == 1)
        h.widthHz = 0.0;
    return h;
}

namespace {

ReadStatus statusOf(JcampFault fault) {
    switch (fault) {
        case JcampFault::None:
            return ReadStatus::Success;
        case JcampFault::IoError:
            return ReadStatus::IoError;
        case JcampFault::NoMemory:
            return ReadStatus::NoMemory;
        case JcampFault::Invalid:
            break;
    }
    return ReadStatus::InvalidFile;
}

}  // namespace

bool isJcampFile(std::string_view path) {
    const std::string ext = upper(splitPath(path).ext);
    bool named = false;
    for (const std::string_view e : kExtensions)
        named = named || ext == e;
    if (!named)
        return false;
    HostFile file;
    if (!file.open(path))
        return false;
    std::array<char, kProbeBytes> head{};
    const std::int64_t got = file.read(head.data(), head.size());
    return got > 0 &&
           looksLikeJcampText(std::string_view(head.data(), static_cast<std::size_t>(got)));
}

ReadStatus readJcamp(Spectrum& spectrum, std::string_view path, LoadReport* report) {
    LoadFrame load(spectrum, path, report);
    load.report().samples = {ByteOrder::Little, SampleType::Float64};
    JcampContent content(spectrum.heap());
    ReadStatus status = ReadStatus::Success;
    if (const JcampProblem p = readJcampFile(path, content)) {
        status = statusOf(p.fault);
        if (status == ReadStatus::IoError) {
            load.cannotRead(path);
        } else {
            LoadProblem problem;
            problem.kind = ProblemKind::InvalidContent;
            problem.file = std::string(path);
            problem.reason = p.message;
            load.fail(status, std::move(problem));
        }
    }
    SpectrumHeader h;
    if (status == ReadStatus::Success) {
        h = jcampHeader(content);
        if (!headerPasses(h))
            status = load.invalidHeader(path, h, kJcampNames);
    }
    if (status == ReadStatus::Success) {
        spectrum.header = h;
        spectrum.acquiredPoints = h.size;
        load.report().frequencySource = content.observeFrequency  ? ".OBSERVE FREQUENCY"
                                        : content.brukerFrequency ? "$SF"
                                                                  : "none";
        load.report().warnings = std::move(content.warnings);
        if (content.blocks > 0) {
            load.report().warnings.push_back(
                "the file holds " + std::to_string(content.blocks) +
                " blocks; the first NMR block of one dimension is read");
        }
        // The values' chunks are the spectrum's blocks: the reduction reads them where they lie.
        static_assert(JcampValues::kChunkValues == kBlockSamples);
        static_assert(JcampValues::kMaxValues <= kMaxSamples);
        std::array<const double*, kMaxBlocks> chunks{};
        const std::size_t chunkCount = std::min(content.real.chunkCount(), kMaxBlocks);
        for (std::size_t i = 0; i < chunkCount; ++i)
            chunks[i] = content.real.chunk(i);
        status = storeFloatValues(spectrum, std::span(chunks.data(), chunkCount),
                                  content.real.size(), content.yFactor);
    }
    return load.finish(status, FileFormat::Jcamp, OneWordPerPoint);
}

}  // namespace qolmar
