// Real spectrometer data: a 500 MHz proton spectrum of menthol from the shared real-data folder
// beside the checkout. The files are copied into a temporary directory in the layout the
// reader expects, and never into the project.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "import/uxnmr/UxnmrReader.h"
#include "support/TempDir.h"

namespace qolmar {
namespace {

namespace fs = std::filesystem;

fs::path experiment() {
    const char* root = std::getenv("QOLMAR_REALDATA");
    return fs::path(root != nullptr ? root : "../shared/realdata") / "menthol-1h" / "10";
}

class RealData : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!fs::exists(experiment() / "acqus")) {
            GTEST_SKIP() << "real data not found at " << experiment()
                         << " (set QOLMAR_REALDATA to the shared realdata folder)";
        }
    }
    void copy(const fs::path& from) {
        fs::copy_file(experiment() / from, dir.path() / from.filename());
        fs::permissions(dir.path() / from.filename(),
                        fs::perms::owner_read | fs::perms::owner_write);
    }
    test::TempDir dir;
    HeapBudget heap;
    Spectrum s{heap};
};

TEST_F(RealData, ProcessedMentholSpectrumSpansItsPpmWindow) {
    copy("pdata/1/1r");
    copy("pdata/1/procs");
    copy("acqus");
    ASSERT_EQ(readUxnmr(s, dir.file("1r"), FileFormat::UxnmrAscii), ReadStatus::Success);
    EXPECT_EQ(s.storedSamples(), 32768u);
    EXPECT_EQ(s.header.size, 32768);
    EXPECT_EQ(s.header.ftDone, 1);
    const auto w = s.windowInfo();
    EXPECT_NEAR(w->leftPpm, 15.187, 0.002);
    EXPECT_NEAR(w->rightPpm, -2.837, 0.002);
    EXPECT_GT(s.maxAbs, 16384);  // the reduction keeps the full 16-bit range in use
}

TEST_F(RealData, MentholFidLoadsAsTimeDomain) {
    copy("fid");
    copy("acqus");
    ASSERT_EQ(readUxnmr(s, dir.file("fid"), FileFormat::UxnmrAscii), ReadStatus::Success);
    EXPECT_EQ(s.header.ftDone, 0);
    EXPECT_EQ(s.storedSamples(), 65536u);
    EXPECT_EQ(s.header.size, 65536);
}

}  // namespace
}  // namespace qolmar
