#include "formats/jcamp/JcampReader.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <optional>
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

namespace {

// Stores the real page's chunks as 16-bit samples as they fill, so that a load holds one chunk
// of decoded values instead of all of them: the samples are those storeFloatValues makes of the
// whole page, as long as every chunk was taken with the Y factor the file ends with.
class SampleSink final : public JcampChunkSink {
  public:
    SampleSink(Spectrum& spectrum, const JcampContent& content)
        : store_(spectrum), content_(content) {}

    ReadStatus take(const double* values, std::size_t n) override {
        if (!factor_)
            factor_ = content_.yFactor;
        sameFactor_ = sameFactor_ && *factor_ == content_.yFactor;
        return store_.add(values, n, content_.yFactor);
    }
    void restart() override {
        store_.restart();
        factor_.reset();
        sameFactor_ = true;
    }
    // Whether the chunks taken are the file's values in their order with its Y factor; then the
    // values still held follow them.
    bool valid() const {
        return !content_.handedOutOfOrder && sameFactor_ &&
               (!factor_ || *factor_ == content_.yFactor);
    }
    ReadStatus finish() {
        const std::size_t held = content_.real.size() - content_.real.handedOver();
        return held == 0 ? ReadStatus::Success
                         : store_.add(content_.real.chunk(0), held, content_.yFactor);
    }

  private:
    FloatValueStore store_;
    const JcampContent& content_;
    std::optional<double> factor_;
    bool sameFactor_ = true;
};

}  // namespace

ReadStatus readJcamp(Spectrum& spectrum, std::string_view path, LoadReport* report) {
    LoadFrame load(spectrum, path, report);
    load.report().samples = {ByteOrder::Little, SampleType::Float64};
    auto content = std::make_unique<JcampContent>(spectrum.heap());
    auto sink = std::make_unique<SampleSink>(spectrum, *content);
    content->realSink = sink.get();
    JcampProblem decoded = readJcampFile(path, *content);
    if (!decoded && content->real.handedOver() > 0 && !sink->valid()) {
        // Labels after the data changed their order or factor: read them again, all held.
        sink.reset();
        content = std::make_unique<JcampContent>(spectrum.heap());
        spectrum.blockCount = 0;
        decoded = readJcampFile(path, *content);
    } else if (content->real.handedOver() == 0) {
        sink.reset();
    }
    ReadStatus status = ReadStatus::Success;
    if (const JcampProblem& p = decoded) {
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
    const JcampContent& c = *content;
    SpectrumHeader h;
    if (status == ReadStatus::Success) {
        h = jcampHeader(c);
        if (!headerPasses(h))
            status = load.invalidHeader(path, h, kJcampNames);
    }
    if (status == ReadStatus::Success) {
        spectrum.header = h;
        spectrum.acquiredPoints = h.size;
        load.report().frequencySource = c.observeFrequency  ? ".OBSERVE FREQUENCY"
                                        : c.brukerFrequency ? "$SF"
                                                            : "none";
        load.report().warnings = c.warnings;
        if (c.blocks > 0) {
            load.report().warnings.push_back(
                "the file holds " + std::to_string(c.blocks) +
                " blocks; the first NMR block of one dimension is read");
        }
        // The values' chunks are the spectrum's blocks: the reduction reads them where they lie.
        static_assert(JcampValues::kChunkValues == kBlockSamples);
        static_assert(JcampValues::kMaxValues <= kMaxSamples);
        if (sink) {
            status = sink->finish();
        } else {
            std::array<const double*, kMaxBlocks> chunks{};
            const std::size_t chunkCount = std::min(c.real.chunkCount(), kMaxBlocks);
            for (std::size_t i = 0; i < chunkCount; ++i)
                chunks[i] = c.real.chunk(i);
            status = storeFloatValues(spectrum, std::span(chunks.data(), chunkCount), c.real.size(),
                                      c.yFactor);
        }
    }
    return load.finish(status, FileFormat::Jcamp, OneWordPerPoint);
}

}  // namespace qolmar
