#include "DetectCommand.h"

#include <gtest/gtest.h>

#include <sstream>

#include "InfoCommand.h"
#include "support/FamilyFixtures.h"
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
