#include "InfoCommand.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <sstream>

#include "support/FamilyFixtures.h"
#include "support/HangGuard.h"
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

// The value of a "key: value" line of info's output.
std::string valueOf(const std::string& out, const std::string& key) {
    const std::size_t at = out.find("\n" + key + ": ");
    if (at == std::string::npos)
        return "(no " + key + ")";
    const std::size_t from = at + key.size() + 3;
    return out.substr(from, out.find('\n', from) - from);
}

// The largest peak is sought where the viewer looks: the spectrum's size samples, not every
// sample the file holds.
TEST(InfoCommand, ThePeakIsSoughtOnlyInTheShownSamples) {
    struct Case {
        const char* what;
        std::int32_t size;
        std::size_t storedPeak;  // where a larger sample lies beyond the size
        std::int64_t peakIndex;
    };
    const Case cases[] = {
        {"SI 2 of 32 stored samples", 2, 20, 1},
        {"SI 11 of 64 stored samples", 11, 40, 3},
    };
    for (const Case& c : cases) {
        test::TempDir dir;
        std::vector<std::int32_t> samples(64, 0);
        samples[static_cast<std::size_t>(c.peakIndex)] = 50;
        samples[c.storedPeak] = 9000;
        const std::string path =
            test::writeUxnmrText(dir, samples, {.widthHz = 10.0, .td = c.size, .freq = 100.0},
                                 {.si = c.size, .freq = 100.0, .offsetPpm = 1.0});
        HeapBudget heap;
        std::ostringstream out, err;
        ASSERT_EQ(runInfo(out, err, path, heap), 0) << c.what << err.str();
        EXPECT_EQ(valueOf(out.str(), "peakIndex"), std::to_string(c.peakIndex)) << c.what;
        const double ppm = std::stod(valueOf(out.str(), "peakPpm"));
        EXPECT_LE(ppm, std::stod(valueOf(out.str(), "leftPpm"))) << c.what;
        EXPECT_GE(ppm, std::stod(valueOf(out.str(), "rightPpm"))) << c.what;
    }
}

// info describes the spectrum as the viewer loads it: a spectrometer frequency of 0 becomes the
// lower limit 1 MHz, as the SFREQ box shows, and no line holds a number that is not finite.
TEST(InfoCommand, TheLoadingLimitsApplyAndEveryNumberIsFinite) {
    test::TempDir dir;
    const std::string path = test::writeUxnmrText(dir, std::vector<std::int32_t>(64, 7),
                                                  {.widthHz = 10.0, .td = 11, .freq = 0.0},
                                                  {.si = 11, .freq = 0.0, .offsetPpm = 1.0});
    HeapBudget heap;
    std::ostringstream out, err;
    ASSERT_EQ(runInfo(out, err, path, heap), 0) << err.str();
    EXPECT_EQ(valueOf(out.str(), "specFreq"), "1.000000");
    for (const char* bad : {"nan", "inf"})
        EXPECT_EQ(out.str().find(bad), std::string::npos) << out.str();
}

// Every file info reads must be a regular file: a named pipe in any role is "cannot be read"
// (status 1) at once, where opening it used to wait for a writer for ever.
TEST(InfoCommand, ANamedPipeInAnyRoleIsAnInputOutputErrorAtOnce) {
    namespace fs = std::filesystem;
    struct Case {
        const char* role;
        std::function<std::string(const test::TempDir&)> write;  // the set; returns the data path
        const char* pipe;
    };
    const auto uxnmr = [](const test::TempDir& dir) {
        return test::writeUxnmrText(dir, std::vector<std::int32_t>(64, 7),
                                    {.widthHz = 10.0, .td = 11, .freq = 100.0},
                                    {.si = 11, .offsetPpm = 1.0});
    };
    const auto winnmr = [](const test::TempDir& dir) {
        return test::writeWinnmr(dir, "exp.1r", std::vector<float>(64, 1.0f),
                                 {.widthHz = 63.0, .td = 64, .si = 64, .freq = 400.0},
                                 test::Params{.si = 64, .offsetPpm = 10.0}, true);
    };
    const Case cases[] = {
        {"the 1r", uxnmr, "1r"},
        {"procs beside a regular 1r and acqus", uxnmr, "procs"},
        {"the .fqs of a WIN-NMR set", winnmr, "exp.fqs"},
    };
    const test::HangGuard guard("info of a set with a named pipe in it");
    for (const Case& c : cases) {
        test::TempDir dir;
        const std::string path = c.write(dir);
        fs::remove(dir.path() / c.pipe);
        ASSERT_EQ(mkfifo(dir.file(c.pipe).c_str(), 0600), 0);
        HeapBudget heap;
        std::ostringstream out, err;
        EXPECT_EQ(runInfo(out, err, path, heap), 2) << c.role;
        EXPECT_EQ(valueOf(out.str(), "status"), "1") << c.role << '\n' << out.str();
        EXPECT_NE(err.str().find("input/output error"), std::string::npos) << c.role;
    }
}

}  // namespace
}  // namespace qolmar
