#include "InfoCommand.h"

#include <gtest/gtest.h>

#include <sstream>

#include "support/TempDir.h"
#include "support/UxnmrFixture.h"

namespace qolmar {
namespace {

TEST(InfoCommand, DescribesALoadedSpectrumLineByLine) {
    test::TempDir dir;
    // More words than the parameters announce: detection needs 128 bytes, and the extra zeros
    // change neither the maximum nor the peak.
    std::vector<std::int32_t> samples(32, 0);
    samples[3] = -40;
    samples[7] = 40;
    const std::string path =
        test::writeUxnmrText(dir, samples, {.widthHz = 10.0, .td = 11, .freq = 100.0},
                             {.si = 11, .freq = 100.0, .offsetPpm = 1.0});
    HeapBudget heap;
    std::ostringstream out, err;
    EXPECT_EQ(runInfo(out, err, path, heap), 0);
    EXPECT_EQ(out.str(), "file: " + path +
                             "\nformat: 7 UXNMR ASCII\nstatus: 0\nsize: 11\nftDone: 1\nlayout: 2\n"
                             "specFreq: 100.000000\nwidthHz: 10.000000\noffsetHz: 90.000000\n"
                             "hzPerPoint: 1.000000\nacquiredPoints: 11\nleftHz: 100.000000\n"
                             "rightHz: 90.000000\nleftPpm: 1.000000\nrightPpm: 0.900000\n"
                             "maxAbs: 40\npeakIndex: 3\npeakPpm: 0.970000\n"
                             "scaleReference: 40.000000\nblocks: 1\n");
    EXPECT_EQ(err.str(), "");
}

TEST(InfoCommand, AFailedLoadStopsAtTheStatusAndSaysWhy) {
    test::TempDir dir;
    struct Case {
        std::string path;
        const char* lines;
        const char* message;
    };
    dir.write("acqus", test::jcampText({.widthHz = 10.0, .td = 11}));
    const Case cases[] = {
        {dir.write("1r", test::int32Bytes(std::vector<std::int32_t>(32, 1))),
         "format: 7 UXNMR ASCII\nstatus: 1\n", "input/output error"},
        {dir.write("notes.txt", "hello"), "format: 0 default\nstatus: 5\n", "no format"},
    };
    for (const Case& c : cases) {
        HeapBudget heap;
        std::ostringstream out, err;
        EXPECT_EQ(runInfo(out, err, c.path, heap), 2) << c.path;
        EXPECT_EQ(out.str(), "file: " + c.path + "\n" + c.lines);
        EXPECT_NE(err.str().find(c.message), std::string::npos) << err.str();
    }
}

}  // namespace
}  // namespace qolmar
