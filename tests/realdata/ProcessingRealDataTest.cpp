// Real spectrometer data, processing: the menthol decay, transformed with its own processing
// parameters, must give the spectrometer's own pdata/1/1r: the same shape (correlation of the
// two, each scaled to its largest value), its tallest lines at the same points and the same
// ppm edges. The experiment is copied into a temporary directory first.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "InputLoad.h"
#include "platform/HeapBudget.h"
#include "processing/DecayProcessing.h"
#include "support/TempDir.h"

namespace qolmar {
namespace {

namespace fs = std::filesystem;

// The environment variable replaces the whole root. Without it the default is relative, so it
// resolves against the directory the test is run from.
fs::path experiment() {
    const char* root = std::getenv("QOLMAR_REALDATA");
    return fs::path(root != nullptr ? root : "../shared/realdata") / "menthol-1h" / "10";
}

// Decodes little-endian signed 32-bit words whatever the host's byte order. Up to three trailing
// bytes are dropped, and a file that cannot be opened gives an empty vector.
std::vector<double> readInt32(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), {});
    std::vector<double> values(bytes.size() / 4);
    for (std::size_t k = 0; k < values.size(); ++k) {
        // The top byte is widened to unsigned before the shift, because as an int it could reach
        // the sign bit. Bytes FE FF FF FF become 0xFFFFFFFE, which the signed cast below turns
        // into -2.
        const std::uint32_t u = bytes[4 * k] | (bytes[4 * k + 1] << 8) | (bytes[4 * k + 2] << 16) |
                                (static_cast<std::uint32_t>(bytes[4 * k + 3]) << 24);
        values[k] = static_cast<std::int32_t>(u);
    }
    return values;
}

// A key without a number gives NaN, which fails every EXPECT_LE it reaches, so a missing parameter
// cannot pass as a matching edge.
double procsValue(const fs::path& procs, const std::string& key) {
    ParameterText text;
    text.addFile(procs.string());
    return text.number(key).value_or(NAN);
}

// Pearson correlation of the two, each scaled to its largest value (the scaling does not change
// it, but it is what is compared).
double correlation(const std::vector<double>& a, const std::vector<double>& b) {
    // Needs non-empty vectors, with b at least as long as a; process() returns before this call
    // when the lengths differ.
    const double ma = *std::max_element(a.begin(), a.end());
    const double mb = *std::max_element(b.begin(), b.end());
    double sa = 0, sb = 0;
    const double n = static_cast<double>(a.size());
    for (std::size_t k = 0; k < a.size(); ++k) {
        sa += a[k] / ma;
        sb += b[k] / mb;
    }
    double sab = 0, saa = 0, sbb = 0;
    for (std::size_t k = 0; k < a.size(); ++k) {
        const double x = a[k] / ma - sa / n, y = b[k] / mb - sb / n;
        sab += x * y;
        saa += x * x;
        sbb += y * y;
    }
    return sab / std::sqrt(saa * sbb);
}

// The indices of the count tallest local maxima.
std::vector<std::size_t> tallestLines(const std::vector<double>& v, std::size_t count) {
    std::vector<std::size_t> peaks;
    for (std::size_t k = 1; k + 1 < v.size(); ++k) {
        // Strict on the left only, so a flat top counts once, at its left end: 1, 5, 5, 2 gives
        // index 1 alone. The first and last points are never candidates.
        if (v[k] > v[k - 1] && v[k] >= v[k + 1])
            peaks.push_back(k);
    }
    std::sort(peaks.begin(), peaks.end(),
              [&](std::size_t x, std::size_t y) { return v[x] > v[y]; });
    peaks.resize(std::min(count, peaks.size()));
    // Back to index order, so that process() pairs lines by position; two lines of nearly equal
    // height may rank differently in the two spectra.
    std::sort(peaks.begin(), peaks.end());
    return peaks;
}

struct Figures {
    double correlation = 0;
    long worstLineOffset = 0;                        // points
    double leftEdgeOffset = 0, rightEdgeOffset = 0;  // points
};

class ProcessingRealData : public ::testing::TestWithParam<bool> {
  protected:
    void SetUp() override {
        if (!fs::exists(experiment() / "fid")) {
            GTEST_SKIP() << "real data not found at " << experiment()
                         << " (set QOLMAR_REALDATA to the shared realdata folder)";
        }
        const fs::path to = dir.path() / "menthol-1h" / "10";
        fs::create_directories(to / "pdata" / "1");
        // The spectrometer's 1r is not copied; process() reads it from the original experiment as
        // the reference.
        for (const char* file : {"acqus", "fid", "pdata/1/procs"}) {
            fs::copy_file(experiment() / file, to / file);
            // Keeps the copies writable even when the originals are read-only.
            fs::permissions(to / file, fs::perms::owner_read | fs::perms::owner_write);
        }
        fidPath = to / "fid";
    }

    Figures process(const ProcessingChoices& choices) {
        HeapBudget heap;
        Spectrum fid(heap);
        const InputLoad load = loadInput(fid, fidPath.string());
        EXPECT_EQ(load.status, ReadStatus::Success);
        std::string error;
        auto result = processLoadedDecay(fid, choices, heap, error);
        // EXPECT with an explicit return, because gtest's ASSERT macros only work in functions
        // returning void.
        EXPECT_TRUE(result) << error;
        if (!result)
            return {};
        const std::vector<double> ours = readInt32(result->set.realFile());
        const std::vector<double> theirs = readInt32(experiment() / "pdata" / "1" / "1r");
        EXPECT_EQ(ours.size(), theirs.size());
        if (ours.size() != theirs.size())
            return {};
        Figures f;
        f.correlation = correlation(ours, theirs);
        const auto a = tallestLines(ours, 10), b = tallestLines(theirs, 10);
        EXPECT_EQ(a.size(), b.size());
        for (std::size_t k = 0; k < std::min(a.size(), b.size()); ++k)
            f.worstLineOffset = std::max(f.worstLineOffset, std::labs(long(a[k]) - long(b[k])));
        // The edges in ppm, compared in points of the spectrometer's axis.
        const fs::path oursProcs = fs::path(result->set.directory()) / "procs";
        const fs::path theirsProcs = experiment() / "pdata" / "1" / "procs";
        // Hz over MHz is ppm: a width of 9014.42 Hz at 500.13 MHz is 18.024 ppm, or about 0.00055
        // ppm for each of 32768 points.
        const double ppmPerPoint = procsValue(theirsProcs, "SW_p") / procsValue(theirsProcs, "SF") /
                                   static_cast<double>(theirs.size());
        const double leftOurs = procsValue(oursProcs, "OFFSET");
        const double leftTheirs = procsValue(theirsProcs, "OFFSET");
        const double widthOurs = procsValue(oursProcs, "SW_p") / procsValue(oursProcs, "SF");
        const double widthTheirs = procsValue(theirsProcs, "SW_p") / procsValue(theirsProcs, "SF");
        f.leftEdgeOffset = std::abs(leftOurs - leftTheirs) / ppmPerPoint;
        // The right edge is the left edge minus the width, e.g. 15.187 - 18.024 = -2.837 ppm, so
        // an error in either shows here.
        f.rightEdgeOffset =
            std::abs((leftOurs - widthOurs) - (leftTheirs - widthTheirs)) / ppmPerPoint;
        return f;
    }

    // gtest builds a new fixture for each parameter value, so both phase runs start from a fresh
    // copy.
    test::TempDir dir;
    fs::path fidPath;
};

// With its own parameters (PHC0, PHC1) and with the automatic phase.
TEST_P(ProcessingRealData, ReproducesTheSpectrometersSpectrum) {
    ProcessingChoices choices;
    choices.autoPhase = GetParam();
    const Figures f = process(choices);
    std::cout << (GetParam() ? "automatic phase" : "stored phase") << ": correlation "
              << f.correlation << ", tallest lines within " << f.worstLineOffset
              << " points, edges " << f.leftEdgeOffset << " and " << f.rightEdgeOffset
              << " points\n";
    // A flat spectrum makes the correlation 0/0, and that NaN fails this check too.
    EXPECT_GE(f.correlation, 0.999);
    EXPECT_LE(f.worstLineOffset, 1);
    EXPECT_LE(f.leftEdgeOffset, 1.0);
    EXPECT_LE(f.rightEdgeOffset, 1.0);
}

INSTANTIATE_TEST_SUITE_P(Phase, ProcessingRealData, ::testing::Values(false, true),
                         [](const auto& param) { return param.param ? "Automatic" : "Stored"; });

}  // namespace
}  // namespace qolmar
