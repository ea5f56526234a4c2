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

}  // namespace
}  // namespace qolmar
