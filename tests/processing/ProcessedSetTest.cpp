// The processed set on disk: its stored integers are the spectrum / 2^NC_proc, the largest in
// [2^28, 2^29), its procs says so, and the folder goes when the set does.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "processing/ProcessedSet.h"
#include "support/ScopedVariable.h"
#include "support/TempDir.h"

namespace qolmar {
namespace {

namespace fs = std::filesystem;

TEST(ProcessedSet, StoresThePartsScaledByNcProc) {
    test::TempDir temporary;
    test::ScopedVariable tmpdir("TMPDIR", temporary.path().string());
    for (const double largest : {3.0, 1e6, 7.5e12}) {
        ProcessedSpectrum spectrum;
        const auto f = static_cast<float>(largest);
        spectrum.points = {{f, -f / 4}, {-f / 2, 1.0f}, {0.0f, f / 8}};
        spectrum.sf = spectrum.swp = 100.0;
        ProcessingSettings settings;
        std::string error;
        std::string folder;
        {
            auto set = ProcessedSet::write(spectrum, settings, {}, error);
            ASSERT_TRUE(set) << error;
            folder = set->directory();
            ParameterText procs;
            ASSERT_TRUE(procs.addFile(folder + "procs"));
            EXPECT_EQ(procs.number("NC_proc"), set->ncProc());
            std::ifstream in(set->realFile(), std::ios::binary);
            std::vector<unsigned char> b((std::istreambuf_iterator<char>(in)), {});
            ASSERT_EQ(b.size(), 12u);
            const auto first = static_cast<std::int32_t>(b[0] | (b[1] << 8) | (b[2] << 16) |
                                                         (static_cast<std::uint32_t>(b[3]) << 24));
            EXPECT_GE(first, 1 << 28) << largest;
            EXPECT_LT(first, 1 << 29) << largest;
            EXPECT_NEAR(std::ldexp(first, set->ncProc()), f, f * 1e-7);
            EXPECT_TRUE(fs::exists(folder + "1i"));
            EXPECT_TRUE(fs::exists(folder + "acqus"));
        }
        EXPECT_FALSE(fs::exists(folder)) << "removed with the set";
    }
}

// The set in memory: its values are the stored integers and its largest the largest of their
// magnitudes, wherever it lies (either part, either sign, any place in a run long enough for the
// vector loops); a NaN among the points leaves the scale to the others.
TEST(ProcessedSet, InMemoryTakesTheLargestMagnitudeWhereverItLies) {
    constexpr std::size_t kPoints = 37;
    const struct Case {
        std::size_t at;
        bool imaginary;
        float value;
        bool withNan;
    } cases[] = {
        {0, false, 5e6f, false},   {36, true, -5e6f, false}, {17, true, 5e6f, false},
        {20, false, -5e6f, false}, {3, false, 5e6f, true},   {35, true, -5e6f, true},
    };
    for (const Case& c : cases) {
        ProcessedSpectrum spectrum;
        spectrum.sf = spectrum.swp = 100.0;
        for (std::size_t k = 0; k < kPoints; ++k)
            spectrum.points.emplace_back(1000.0f * float(k), -700.0f * float(k));
        if (c.imaginary)
            spectrum.points[c.at].imag(c.value);
        else
            spectrum.points[c.at].real(c.value);
        if (c.withNan)
            spectrum.points[c.at == 3 ? 30 : 4] = {std::nanf(""), 1.0f};
        HeapBudget heap;
        std::string error;
        const auto in = processedInput(spectrum, ProcessingSettings(), {}, heap, error);
        ASSERT_TRUE(in) << error;
        const double stored = in->input.values[2 * c.at + (c.imaginary ? 1 : 0)];
        EXPECT_EQ(in->largest, std::fabs(stored)) << c.at;
        EXPECT_GE(in->largest, 1 << 28) << c.at;
        EXPECT_LT(in->largest, 1 << 29) << c.at;
        EXPECT_NE(in->parameters.find("##$NC_proc= -6\n"), std::string::npos) << c.at;
    }
}

}  // namespace
}  // namespace qolmar
