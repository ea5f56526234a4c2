/*
 * Runs the detect command in-process on files made in a temporary directory and compares its exit
 * code, standard output and standard error with the full expected text. A second test passes a
 * DISNMR file to the info command and checks that the loader reports the same code and name as
 * detection.
 */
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

// A spectrum gets its line; a readable file of no family gets the "0 default" line and fails the
// command; a missing path or a directory gets no line but its reason on standard error. Named
// pipes, also as the companion of a data file, do not wait for a writer.
TEST(DetectCommand, PrintsCodeNameAndPathPerFileAndFailsForNonSpectra) {
    test::TempDir dir;
    const std::string disnmr = dir.write(
        "s.dis", test::disnmrFile({.size = 64, .widthHz = 63.0}, std::vector<std::int32_t>(64, 9)));
    const std::string winnmr = test::writeWinnmr(dir, "w.fid", std::vector<float>(64, 1.0f),
                                                 {.widthHz = 63.0, .td = 64}, std::nullopt, true);
    // Longer than the 128 bytes detection needs, so the content and not the length makes it a file
    // of no family.
    const std::string notes = dir.write("notes.txt", std::string(200, 'x'));
    const std::string missing = dir.file("missing");
    ASSERT_EQ(mkfifo(dir.file("1r").c_str(), 0600), 0);
    dir.write("acqus", std::string(200, 'x'));
    const std::string pair = dir.write("exp.1r", std::string(200, 'x'));
    // The pipe sits beside the regular exp.1r, so that case must still end as "not a spectrum" and
    // not as a file that is not regular.
    ASSERT_EQ(mkfifo(dir.file("exp.aqs").c_str(), 0600), 0);
    // Reading /dev/zero never reaches an end, so the link has to be turned down by its target's
    // file type.
    std::filesystem::create_symlink("/dev/zero", dir.file("fid"));
    const test::HangGuard guard("detect of a named pipe");

    struct Case {
        std::vector<std::string> paths;
        int code;
        std::string out;
        std::string err;
    };
    // The directory holds entries named acqus, 1r and fid, yet detect must report the directory
    // itself and not pick one of them.
    const std::string d = dir.path().string();
    // In the case of missing and disnmr, the first path fails but the second still gets its line,
    // and the code stays 2.
    const Case cases[] = {
        {{disnmr, winnmr}, 0, "4\tDISNMR\t" + disnmr + "\n8\tWINNMR ASCII\t" + winnmr + "\n", ""},
        {{notes},
         2,
         "0\tdefault\t" + notes + "\n",
         "qolmar-cli: " + notes + ": not a spectrum of a known family\n"},
        {{pair},
         2,
         "0\tdefault\t" + pair + "\n",
         "qolmar-cli: " + pair + ": not a spectrum of a known family\n"},
        {{missing, disnmr},
         2,
         "4\tDISNMR\t" + disnmr + "\n",
         "qolmar-cli: " + missing + ": the file does not exist\n"},
        {{d}, 2, "", "qolmar-cli: " + d + ": it is a directory, not a file\n"},
        {{dir.file("1r"), dir.file("fid")},
         2,
         "",
         "qolmar-cli: " + dir.file("1r") + ": it is not a regular file\nqolmar-cli: " +
             dir.file("fid") + ": it is not a regular file\n"},
    };
    for (const Case& c : cases) {
        std::ostringstream out, err;
        EXPECT_EQ(runDetect(out, err, c.paths), c.code) << c.paths[0];
        EXPECT_EQ(out.str(), c.out) << c.paths[0];
        EXPECT_EQ(err.str(), c.err) << c.paths[0];
    }
}

TEST(DetectCommand, InfoLoadsWhatDetectionRecognises) {
    test::TempDir dir;
    // With dataStatus 0 the 64 words are expected as 64 points in layout 2.
    const std::string path = dir.write(
        "s.dis", test::disnmrFile({.size = 64, .widthHz = 63.0, .specFreq = 100.0, .dataStatus = 0},
                                  std::vector<std::int32_t>(64, 9)));
    HeapBudget heap;
    std::ostringstream out, err;
    EXPECT_EQ(runInfo(out, err, path, heap), 0);
    // One search for six joined lines also checks their order and that nothing comes between them.
    EXPECT_NE(
        out.str().find("format: 4 DISNMR\nstatus: 0\nsize: 64\npoints: 64\nftDone: 0\nlayout: 2\n"),
        std::string::npos)
        << out.str();
}

}  // namespace
}  // namespace qolmar
