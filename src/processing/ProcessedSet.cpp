#include "processing/ProcessedSet.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>

#include "common/ByteOrder.h"
#include "common/HotLoop.h"
#include "formats/FormatRegistry.h"
#include "platform/HostDirectory.h"
#include "platform/HostFile.h"

namespace qolmar {

namespace {

constexpr int kTopBit = 28;  // the largest stored magnitude lies in [2^28, 2^29)
constexpr std::size_t kChunkValues = 8192;

std::string number(double v) {
    char text[40];
    std::snprintf(text, sizeof text, "%.12g", v);
    return text;
}

bool writeText(const std::string& path, const std::string& text) {
    HostFile file;
    return file.createNew(path) && file.write(text.data(), text.size()) && file.flush();
}

// The nearest integer to v x scale (ties to even), which lies within the 32-bit range by the
// choice of NC_proc: adding and taking away 1.5 x 2^52 leaves the double rounded to an integer
// in the default rounding mode, as nearbyint does, without the library call per value (the
// build keeps IEEE arithmetic, so the sum is not folded away).
std::int32_t storedValue(double v, double scale) {
    constexpr double kRoundingShift = 6755399441055744.0;  // 1.5 x 2^52
    const double shifted = v * scale + kRoundingShift;
    return static_cast<std::int32_t>(shifted - kRoundingShift);
}

// The largest magnitude of either part of the points; a NaN counts for nothing. The magnitudes
// of singles order as their bits do with the sign bit cleared, which the vector units compare
// as integers; a NaN's bits lie above infinity's, and only when one is there does a second scan
// pass over it. (A complex number is an array of its two parts.)
QOLMAR_HOT_LOOP(float, largestMagnitude, (std::span<const SpectrumPoint> points), (points)) {
    constexpr std::uint32_t kMagnitudeBits = 0x7fffffff;
    constexpr std::uint32_t kInfinityBits = 0x7f800000;
    const float* parts = reinterpret_cast<const float*>(points.data());
    const std::size_t n = 2 * points.size();
    std::uint32_t largest = 0;
    for (std::size_t i = 0; i < n; ++i)
        largest = std::max(largest, std::bit_cast<std::uint32_t>(parts[i]) & kMagnitudeBits);
    if (largest > kInfinityBits) {
        largest = 0;
        for (std::size_t i = 0; i < n; ++i) {
            const std::uint32_t bits = std::bit_cast<std::uint32_t>(parts[i]) & kMagnitudeBits;
            if (bits <= kInfinityBits && bits > largest)
                largest = bits;
        }
    }
    return std::bit_cast<float>(largest);
}

// The values of points, real and imaginary parts interleaved, as the reader decodes their stored
// integers.
QOLMAR_HOT_LOOP(void, decodedValues,
                (std::span<const SpectrumPoint> points, double scale, std::int32_t* out),
                (points, scale, out)) {
    for (std::size_t k = 0; k < points.size(); ++k) {
        out[2 * k] = storedValue(points[k].real(), scale);
        out[2 * k + 1] = storedValue(points[k].imag(), scale);
    }
}

bool writePart(const std::string& path, const std::vector<SpectrumPoint>& points, bool imaginary,
               double scale) {
    HostFile file;
    if (!file.createNew(path))
        return false;
    std::vector<std::uint8_t> bytes(kChunkValues * 4);
    for (std::size_t first = 0; first < points.size(); first += kChunkValues) {
        const std::size_t n = std::min(kChunkValues, points.size() - first);
        for (std::size_t k = 0; k < n; ++k) {
            const auto& p = points[first + k];
            const std::int32_t v = storedValue(imaginary ? p.imag() : p.real(), scale);
            storeLe32(&bytes[4 * k], static_cast<std::uint32_t>(v));
        }
        if (!file.write(bytes.data(), 4 * n))
            return false;
    }
    return file.flush();
}

}  // namespace

std::int32_t ncProcFor(double largest) {
    if (!(largest > 0.0) || !std::isfinite(largest))
        return 0;
    return static_cast<std::int32_t>(std::floor(std::log2(largest))) - kTopBit;
}

ProcessedSet& ProcessedSet::operator=(ProcessedSet&& other) noexcept {
    if (this != &other) {
        remove();
        directory_ = std::move(other.directory_);
        realFile_ = std::move(other.realFile_);
        files_ = std::move(other.files_);
        ncProc_ = other.ncProc_;
        other.directory_.clear();
        other.files_.clear();
    }
    return *this;
}

void ProcessedSet::remove() {
    for (const std::string& f : files_)
        eraseFile(f);
    files_.clear();
    if (!directory_.empty())
        removeEmptyDirectory(directory_);
    directory_.clear();
    realFile_.clear();
}

std::optional<ProcessedContent> processedContent(const ProcessedSpectrum& spectrum,
                                                 const ProcessingSettings& s,
                                                 const std::string& acquisitionText,
                                                 std::string& error) {
    const ProcessedSetLayout* layout = processedSetLayout();
    if (layout == nullptr) {
        error = "no family keeps processed spectra";
        return std::nullopt;
    }
    ProcessedContent content;
    content.largest = largestMagnitude(spectrum.points);
    content.ncProc = ncProcFor(content.largest);
    content.scale = std::ldexp(1.0, -content.ncProc);

    content.acquisition = acquisitionText;
    if (content.acquisition.empty()) {
        content.acquisition = layout->parameterText(
            "acquisition parameters",
            "##$SW_h= " + number(s.swh) + "\n##$TD= " + std::to_string(s.words) + "\n##$SFO1= " +
                number(s.sfo1) + "\n##$BF1= " + number(s.bf1) + "\n##$O1= " + number(s.o1) + "\n");
    }
    content.processing = layout->parameterText(
        "processing parameters",
        "##$BYTORDP= 0\n##$DTYPP= 0\n##$FT_mod= 6\n##$GB= " + number(s.gb) +
            "\n##$LB= " + number(s.lb) + "\n##$NC_proc= " + std::to_string(content.ncProc) +
            "\n##$OFFSET= " + number(spectrum.offsetPpm) +
            "\n##$PHC0= " + number(spectrum.phase.phc0) +
            "\n##$PHC1= " + number(spectrum.phase.phc1) + "\n##$SF= " + number(spectrum.sf) +
            "\n##$SI= " + std::to_string(spectrum.points.size()) +
            "\n##$SR= " + number((spectrum.sf - s.bf1) * 1e6) + "\n##$SSB= " + number(s.ssb) +
            "\n##$SW_p= " + number(spectrum.swp) + "\n##$TDeff= " + std::to_string(s.words) +
            "\n##$WDW= " + std::to_string(static_cast<int>(s.window)) + "\n");
    return content;
}

std::optional<ProcessedInput> processedInput(const ProcessedSpectrum& spectrum,
                                             const ProcessingSettings& settings,
                                             const std::string& acquisitionText, HeapBudget& heap,
                                             std::string& error) {
    auto content = processedContent(spectrum, settings, acquisitionText, error);
    if (!content)
        return std::nullopt;
    const std::size_t count = 2 * spectrum.points.size();
    ProcessedInput in;
    in.format = processedSetLayout()->format;
    in.count = static_cast<std::int32_t>(count);
    in.parameters = content->acquisition + content->processing;
    in.input.firstPartLength = content->acquisition.size();
    in.input.imaginary = true;
    in.input.values = HeapArray<std::int32_t>::allocate(heap, count, false);
    if (!in.input.values) {
        error = "not enough memory for the processed spectrum's values";
        return std::nullopt;
    }
    // The rounding keeps the order of the magnitudes (and halves to even either way), so the
    // largest stored value is the largest value's.
    decodedValues(spectrum.points, content->scale, in.input.values.data());
    in.largest = storedValue(content->largest, content->scale);
    return in;
}

std::optional<ProcessedSet> ProcessedSet::write(const ProcessedSpectrum& spectrum,
                                                const ProcessingSettings& s,
                                                const std::string& acquisitionText,
                                                std::string& error) {
    const auto content = processedContent(spectrum, s, acquisitionText, error);
    if (!content)
        return std::nullopt;
    const ProcessedSetLayout* layout = processedSetLayout();
    ProcessedSet set;
    set.directory_ = createTemporaryDirectory();
    if (set.directory_.empty()) {
        error = "no folder for the processed spectrum can be made";
        return std::nullopt;
    }
    set.ncProc_ = content->ncProc;

    const struct {
        std::string_view name;
        int part;  // 0 text acqus, 1 text procs, 2 real, 3 imaginary
    } files[] = {{layout->acquisitionFile, 0},
                 {layout->processingFile, 1},
                 {layout->realFile, 2},
                 {layout->imaginaryFile, 3}};
    for (const auto& f : files) {
        const std::string path = set.directory_ + std::string(f.name);
        bool ok = false;
        switch (f.part) {
            case 0:
                ok = writeText(path, content->acquisition);
                break;
            case 1:
                ok = writeText(path, content->processing);
                break;
            default:
                ok = writePart(path, spectrum.points, f.part == 3, content->scale);
                break;
        }
        set.files_.push_back(path);
        if (!ok) {
            error = "the processed spectrum cannot be written (" + path + ")";
            return std::nullopt;  // the destructor removes what was written
        }
    }
    set.realFile_ = set.directory_ + std::string(layout->realFile);
    return set;
}

}  // namespace qolmar
