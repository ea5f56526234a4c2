#include "DetectCommand.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <sstream>

#include "InfoCommand.h"
#include "support/FamilyFixtures.h"
#include "support/HangGuard.h"
#include "support/TempDir.h"

namespace qolmar {
namespace {

TEST(DetectCommand, PrintsCodeNameAndPathPerFile) {
    test::TempDir dir;
    const std::string disnmr = dir.write(
        "s.dis", test::disnmrFile({.size = 64, .widthHz = 63.0}, std::vector<std::int32_t>(64, 9)));
    const std::string winnmr = test::writeWinnmr(dir, "w.fid", std::vector<float>(64, 1.0f),
                                                 {.widthHz = 63.0, .td = 64}, std::nullopt, true);
    const std::string notes = dir.write("notes.txt", std::string(200, 'x'));
    const std::string missing = dir.file("missing");
    std::ostringstream out;
    EXPECT_EQ(runDetect(out, {disnmr, winnmr, notes, missing, dir.path().string()}), 0);
    EXPECT_EQ(out.str(), "4\tDISNMR\t" + disnmr + "\n8\tWINNMR ASCII\t" + winnmr +
                             "\n0\tdefault\t" + notes + "\n0\tdefault\t" + missing +
                             "\n0\tdefault\t" + dir.path().string() + "\n");
}

// A named pipe is no spectrum, and looking at it does not wait for a writer; nor does one as the
// companion of a data file.
TEST(DetectCommand, NamedPipesAreNotSpectraAndDoNotHang) {
    test::TempDir dir;
    ASSERT_EQ(mkfifo(dir.file("1r").c_str(), 0600), 0);
    dir.write("acqus", std::string(200, 'x'));
    dir.write("exp.1r", std::string(200, 'x'));
    ASSERT_EQ(mkfifo(dir.file("exp.aqs").c_str(), 0600), 0);
    std::filesystem::create_symlink("/dev/zero", dir.file("fid"));
    const test::HangGuard guard("detect of a named pipe");
    std::ostringstream out;
    EXPECT_EQ(runDetect(out, {dir.file("1r"), dir.file("exp.1r"), dir.file("fid")}), 0);
    EXPECT_EQ(out.str(), "0\tdefault\t" + dir.file("1r") + "\n0\tdefault\t" + dir.file("exp.1r") +
                             "\n0\tdefault\t" + dir.file("fid") + "\n");
}

TEST(DetectCommand, InfoLoadsWhatDetectionRecognises) {
    test::TempDir dir;
    const std::string path = dir.write(
        "s.dis", test::disnmrFile({.size = 64, .widthHz = 63.0, .specFreq = 100.0, .dataStatus = 0},
                                  std::vector<std::int32_t>(64, 9)));
    HeapBudget heap;
    std::ostringstream out, err;
    EXPECT_EQ(runInfo(out, err, path, heap), 0);
    EXPECT_NE(out.str().find("format: 4 DISNMR\nstatus: 0\nsize: 64\nftDone: 0\nlayout: 2\n"),
              std::string::npos)
        << out.str();
}

}  // namespace
}  // namespace qolmar
