// The common frame of the converter's tests: a temporary directory, a heap, a Converter, and
// loading, exporting and comparing spectra through the project's readers.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "common/ByteOrder.h"
#include "convert/Converter.h"
#include "formats/DetectFormat.h"
#include "formats/FormatRegistry.h"
#include "formats/Readers.h"
#include "formats/SpectrumExport.h"
#include "platform/HostFile.h"
#include "spectrum/Spectrum.h"
#include "support/SpectrumSets.h"
#include "support/TempDir.h"

namespace qolmar::test {

// A spectrum loaded by the project's readers, as the viewer loads it.
struct Loaded {
    explicit Loaded(HeapBudget& heap) : spectrum(std::make_unique<Spectrum>(heap)) {
        spectrum->init(138, 240, 499, 15, 306, 180.0f, 1, 2, 3);
    }
    std::unique_ptr<Spectrum> spectrum;
    ReadStatus status = ReadStatus::NoFormat;
    FileFormat format = FileFormat::Default;
};

inline std::unique_ptr<Loaded> loadSpectrum(HeapBudget& heap, const std::string& path) {
    auto loaded = std::make_unique<Loaded>(heap);
    std::int64_t size = -1;
    {
        HostFile f;
        if (f.open(path))
            size = f.size();
    }
    loaded->format = size < 0 ? FileFormat::Default : detectFormat(path, size);
    loaded->status = readSpectrum(*loaded->spectrum, path, loaded->format);
    return loaded;
}

// The frequencies of the first and the last point of a header.
inline double leftHz(const SpectrumHeader& h) {
    return (h.size - 1.0) * h.hzPerPoint + h.offsetHz;
}

// b has a's size and kind, its axis ends within one point of a's, and its samples, each scaled
// by the largest magnitude, within a few steps of the 16-bit scale of a's.
inline void expectSameSpectrum(const Spectrum& a, const Spectrum& b, const std::string& what) {
    EXPECT_EQ(b.header.size, a.header.size) << what;
    EXPECT_EQ(b.header.ftDone, a.header.ftDone) << what;
    const double point = std::fabs(a.header.hzPerPoint) * 1.000001;
    EXPECT_NEAR(leftHz(b.header), leftHz(a.header), point) << what;
    EXPECT_NEAR(b.header.offsetHz, a.header.offsetHz, point) << what;
    ASSERT_EQ(b.storedSamples(), a.storedSamples()) << what;
    ASSERT_GT(a.maxAbs, 0) << what;
    ASSERT_GT(b.maxAbs, 0) << what;
    const double tolerance = 3.0 / std::min(a.maxAbs, b.maxAbs);
    int off = 0;
    for (std::size_t i = 0; i < a.storedSamples(); ++i) {
        const double x = a.sample(i) / double(a.maxAbs), y = b.sample(i) / double(b.maxAbs);
        off += std::fabs(x - y) > tolerance ? 1 : 0;
    }
    EXPECT_EQ(off, 0) << what << ": samples that differ";
}

// b holds a's spectrum point by point, whatever the form each family keeps it in (an
// interleaved spectrum two words a point, the real values one word a point): the same number of
// points, the axis within one point (a decay: its width, within one complex point, since the
// conversion counts the width of count values as count - 2 word steps), and the real values,
// each scaled by the largest real magnitude, within a few steps of the 16-bit scale.
inline void expectSamePoints(const Spectrum& a, const Spectrum& b, const std::string& what) {
    const std::size_t wa = static_cast<std::size_t>(a.wordsPerPoint());
    const std::size_t wb = static_cast<std::size_t>(b.wordsPerPoint());
    const std::size_t n = a.storedSamples() / wa;
    ASSERT_EQ(b.storedSamples() / wb, n) << what;
    EXPECT_EQ(b.header.size / b.wordsPerPoint(), a.header.size / a.wordsPerPoint()) << what;
    EXPECT_EQ(b.header.ftDone, a.header.ftDone) << what;
    const double step = std::max(a.shownHzPerPoint, b.shownHzPerPoint) * 1.0001;
    if (a.header.ftDone == 1) {
        EXPECT_NEAR(leftHz(b.header), leftHz(a.header), step) << what;
        EXPECT_NEAR(b.header.offsetHz, a.header.offsetHz, step) << what;
    } else {
        EXPECT_NEAR(b.header.widthHz, a.header.widthHz, 2.0 * step) << what;
    }
    const auto largest = [](const Spectrum& s, std::size_t stride, std::size_t count) {
        double m = 0.0;
        for (std::size_t i = 0; i < count; ++i)
            m = std::max(m, std::fabs(static_cast<double>(s.sample(i * stride))));
        return m;
    };
    const double ma = largest(a, wa, n), mb = largest(b, wb, n);
    ASSERT_GT(ma, 0.0) << what;
    ASSERT_GT(mb, 0.0) << what;
    const double tolerance = 3.0 / std::min(ma, mb);
    int off = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const double x = a.sample(i * wa) / ma, y = b.sample(i * wb) / mb;
        off += std::fabs(x - y) > tolerance ? 1 : 0;
    }
    EXPECT_EQ(off, 0) << what << ": points that differ";
}

// The values of a data file of 4-byte values, as signed integers or as floats.
inline std::vector<double> int32Values(const std::string& path) {
    const auto bytes = readAll(path);
    std::vector<double> v(bytes.size() / 4);
    for (std::size_t i = 0; i < v.size(); ++i)
        v[i] = static_cast<std::int32_t>(loadLe32(&bytes[4 * i]));
    return v;
}
inline std::vector<double> floatValues(const std::string& path) {
    const auto bytes = readAll(path);
    std::vector<double> v(bytes.size() / 4);
    for (std::size_t i = 0; i < v.size(); ++i)
        v[i] = loadLeF32(&bytes[4 * i]);
    return v;
}

inline std::string text(const std::string& path) {
    const auto bytes = readAll(path);
    return std::string(bytes.begin(), bytes.end());
}

class ExportTest : public ::testing::Test {
  protected:
    TempDir dir;
    HeapBudget heap;
    Converter converter{heap, registeredFormats()};

    // The header ops' EncodeParam pass writes from the converter's list.
    std::vector<std::uint8_t> encodeHeader(const FormatOperations& ops) {
        EXPECT_EQ(converter.state().allocateHeader(ops.HeaderSize()), ExportStatus::Success);
        converter.state().headerPosition = 0;
        for (std::size_t r = 0; r < ops.DictionaryRows(); ++r)
            ops.EncodeParam(converter.state(), r);
        const auto h = converter.state().header();
        std::vector<std::uint8_t> out(h.begin(), h.end());
        converter.state().releaseHeader();
        return out;
    }
    // The converter's list after ops' DecodeParam pass over bytes.
    ParamList& decodeHeader(const FormatOperations& ops, const std::vector<std::uint8_t>& bytes) {
        converter.state().params.clear();
        for (std::size_t r = 0; r < ops.DictionaryRows(); ++r)
            ops.DecodeParam(converter.state(), ByteView(bytes.data(), bytes.size()), r);
        return converter.state().params;
    }

    // Loads path; fails the test when it does not load.
    std::unique_ptr<Loaded> load(const std::string& path) {
        auto loaded = loadSpectrum(heap, path);
        EXPECT_EQ(loaded->status, ReadStatus::Success) << path;
        return loaded;
    }
    ExportResult exportTo(const Spectrum& s, const std::string& target, ExportTarget standard,
                          bool replace = true) {
        return ExportSpectrum(converter, s, target, standard, replace);
    }
    // A request from the data file of a set to out, both named as the export command names
    // them, with start and count as given and no overlay.
    ExportRequest request(const std::string& input, FileFormat from, const std::string& out,
                          FileFormat to, std::int32_t start, std::int32_t count,
                          bool processed) const {
        const auto in = namePair(from, input);
        const auto o = namePair(to, out);
        ExportRequest r;
        r.inputParameterName = in->parameter;
        r.inputDataName = in->data;
        r.outputParameterName = o->parameter;
        r.outputDataName = o->data;
        r.inputFormat = from;
        r.outputFormat = to;
        r.start = start;
        r.count = count;
        r.maximumAmplitude = 1.0e6;
        r.processed = processed ? 1 : 0;
        return r;
    }
    // The names in the directory (recursively), sorted: what a run left behind.
    std::vector<std::string> entries() const {
        std::vector<std::string> out;
        for (const auto& e : std::filesystem::recursive_directory_iterator(dir.path()))
            out.push_back(std::filesystem::relative(e.path(), dir.path()).string());
        std::sort(out.begin(), out.end());
        return out;
    }
};

}  // namespace qolmar::test
