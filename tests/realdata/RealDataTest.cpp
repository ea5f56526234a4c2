// Real spectrometer data: a 500 MHz proton spectrum of menthol from the shared real-data folder
// beside the checkout. The files are copied into a temporary directory in the layout the
// reader expects, and never into the project.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "RenderCommand.h"
#include "import/DetectFormat.h"
#include "import/uxnmr/UxnmrReader.h"
#include "platform/HostDirectory.h"
#include "platform/PngFile.h"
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
    FileFormat detect(const char* name) const {
        const fs::path p = dir.path() / name;
        return detectFormat(p.string(), static_cast<std::int64_t>(fs::file_size(p)));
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

TEST_F(RealData, ProcessedSpectrumAndFidAreRecognisedAsText) {
    copy("pdata/1/1r");
    copy("pdata/1/procs");
    copy("acqus");
    EXPECT_EQ(detect("1r"), FileFormat::UxnmrAscii);
    fs::remove(dir.path() / "1r");
    copy("fid");
    EXPECT_EQ(detect("fid"), FileFormat::UxnmrAscii);
}

TEST_F(RealData, AcqusWithoutItsTitleLineIsTakenForBinary) {
    copy("fid");
    copy("acqus");
    const fs::path acqus = dir.path() / "acqus";
    std::string text;
    {
        std::ifstream in(acqus, std::ios::binary);
        text.assign(std::istreambuf_iterator<char>(in), {});
    }
    ASSERT_EQ(text.rfind("##TITLE", 0), 0u);
    text.replace(0, 7, "##NAMED");
    std::ofstream(acqus, std::ios::binary | std::ios::trunc) << text;
    EXPECT_EQ(detect("fid"), FileFormat::UxnmrBinary);
}

}  // namespace
}  // namespace qolmar

namespace qolmar {
namespace {

// The viewer's screen with the menthol spectrum named on the command line: the trace's highest
// point lies among the methyl lines near 0.9 ppm.
TEST_F(RealData, RenderedMentholShowsItsMethylLinesHighest) {
    copy("pdata/1/1r");
    copy("pdata/1/procs");
    copy("acqus");
    const std::string png = dir.file("screen.png");
    const std::string home = currentDirectory();
    ASSERT_TRUE(changeDirectory(dir.path().string()));
    std::ostringstream err;
    const int rc =
        runRender(err, {.file = "1r", .output = png, .programDirectory = QOLMAR_PROGRAM_DIR});
    changeDirectory(home);
    ASSERT_EQ(rc, 0) << err.str();
    Framebuffer screen;
    ASSERT_TRUE(readPng(png, screen));
    // The highest curve pixel (colour 3) in the plot rows above the zero line.
    int topRow = 1000, topColumn = -1;
    for (int y = 15; y < 240 && topColumn < 0; ++y) {
        for (int x = 138; x < 637; ++x) {
            if (screen.pixel(x, y) == 3) {
                topRow = y;
                topColumn = x;
                break;
            }
        }
    }
    ASSERT_GE(topColumn, 0) << "no trace above the zero line";
    // Columns map linearly from 15.187 ppm (left) to -2.837 ppm (right) over 499 pixels.
    const double ppm = 15.187 - (topColumn - 138) * (15.187 + 2.837) / 499.0;
    EXPECT_NEAR(ppm, 0.9, 0.3) << "row " << topRow;
}

}  // namespace
}  // namespace qolmar
