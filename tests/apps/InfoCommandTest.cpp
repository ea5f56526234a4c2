#include "InfoCommand.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "support/ChildProcess.h"
#include "support/FamilyFixtures.h"
#include "support/HangGuard.h"
#include "support/TempDir.h"
#include "support/UxnmrFixture.h"

namespace qolmar {
namespace {

TEST(InfoCommand, DescribesALoadedSpectrumLineByLine) {
    test::TempDir dir;
    // More words than the parameters announce: detection needs 128 bytes, and the extra zeros
    // change neither the maximum nor the peak; the last line names the disagreement.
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
                             "\nformat: 7 UXNMR ASCII\nstatus: 0\nsize: 11\npoints: 11\nftDone: 1\n"
                             "layout: 2\n"
                             "specFreq: 100.000000\nwidthHz: 10.000000\noffsetHz: 90.000000\n"
                             "hzPerPoint: 1.000000\nacquiredPoints: 11\nleftHz: 100.000000\n"
                             "rightHz: 90.000000\nleftPpm: 1.000000\nrightPpm: 0.900000\n"
                             "maxAbs: 40\npeakIndex: 3\npeakPpm: 0.970000\n"
                             "scaleReference: 40.000000\nblocks: 1\nbyteOrder: little-endian\n"
                             "sampleType: int32\nreferenceFreq: 100.000000 ($SFO1)\nwarning: " +
                             path +
                             " holds 32 samples, more than the 11 of the parameter $SI; only those "
                             "are shown\n");
    EXPECT_EQ(err.str(), "");
}

// A failed load writes nothing on standard output, so that a script reads no description of a
// file that did not load; the reason goes to standard error.
TEST(InfoCommand, AFailedLoadWritesNothingOnStandardOutputAndSaysWhy) {
    test::TempDir dir;
    struct Case {
        std::string path;
        const char* message;
    };
    dir.write("acqus", test::jcampText({.widthHz = 10.0, .td = 11}));
    const Case cases[] = {
        {dir.write("1r", test::int32Bytes(std::vector<std::int32_t>(32, 1))), "input/output error"},
        {dir.write("notes.txt", "hello"), "no format"},
        {dir.file("missing.1r"), "does not exist"},
    };
    for (const Case& c : cases) {
        HeapBudget heap;
        std::ostringstream out, err;
        EXPECT_EQ(runInfo(out, err, c.path, heap), 2) << c.path;
        EXPECT_EQ(out.str(), "") << c.path;
        EXPECT_NE(err.str().find(c.message), std::string::npos) << err.str();
    }
}

// The lines of out that start with key, each without its key.
std::vector<std::string> linesOf(const std::string& out, const std::string& key) {
    std::vector<std::string> found;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind(key + ": ", 0) == 0)
            found.push_back(line.substr(key.size() + 2));
    }
    return found;
}

TEST(InfoCommand, AnExperimentDirectoryStandsForItsSpectrumOrItsFid) {
    test::TempDir dir;
    // A big-endian fid of 64-bit floats, and a processed spectrum referenced to SF and SW_p.
    const std::string processed = test::writeUxnmrExperiment(
        dir, test::int32Bytes(std::vector<std::int32_t>(64, 5)),
        {.widthHz = 1000.0, .td = 64, .freq = 400.0, .bytorda = 1, .dtypa = 2},
        {.si = 64, .offsetPpm = 10.0, .sf = 400.0001, .swP = 630.0});
    const std::string fid = dir.write("fid", test::float64Bytes(std::vector<double>(64, 5), true));
    struct Case {
        const char* what;
        std::string path;
        std::vector<std::string> expected;  // key, value, ...
    };
    const std::vector<Case> cases = {
        {"the processed spectrum",
         dir.path().string(),
         {"file", processed, "byteOrder", "little-endian", "sampleType", "int32", "referenceFreq",
          "400.000100 ($SF)", "widthHz", "630.000000", "leftPpm", "10.000000"}},
        {"the fid when there is no processed spectrum",
         "remove",
         {"file", fid, "ftDone", "0", "byteOrder", "big-endian", "sampleType", "float64",
          "referenceFreq", "400.000000 ($SFO1)", "dwellUs", "500.000000", "acquisitionTimeS",
          "0.032000", "maxAbs", "5"}},
    };
    for (const Case& c : cases) {
        std::string path = c.path;
        if (path == "remove") {
            std::filesystem::remove(processed);
            path = dir.path().string();
        }
        HeapBudget heap;
        std::ostringstream out, err;
        ASSERT_EQ(runInfo(out, err, path, heap), 0) << c.what << ": " << err.str();
        for (std::size_t i = 0; i + 1 < c.expected.size(); i += 2) {
            EXPECT_EQ(linesOf(out.str(), c.expected[i]),
                      std::vector<std::string>{c.expected[i + 1]})
                << c.what << ": " << c.expected[i];
        }
        EXPECT_TRUE(linesOf(out.str(), "warning").empty()) << c.what;
    }
}

TEST(InfoCommand, AFailedLoadNamesWhatIsWrong) {
    test::TempDir dir;
    const test::Params acq{.widthHz = 63.0, .td = 64, .freq = 400.0};
    const std::vector<std::int32_t> samples(64, 1);
    struct Case {
        const char* what;
        std::string path;
        int status;
        std::string message;  // the whole error line
    };
    const std::string noProc = dir.file("noproc/1r");
    std::vector<Case> cases = {
        {"a file that does not exist", dir.file("missing.1r"), 5,
         "qolmar-cli: " + dir.file("missing.1r") + ": the file does not exist"},
        {"a directory that is no experiment", dir.path().string(), 1,
         "qolmar-cli: " + dir.path().string() + ": cannot be read: it is a directory, not a file"},
        {"a 1r without its processing file",
         [&] {
             dir.write("noproc/acqus", test::jcampText(acq));
             return dir.write("noproc/1r", test::int32Bytes(samples));
         }(),
         1,
         "qolmar-cli: " + noProc +
             ": input/output error: the file cannot be opened or read: no processing parameters: "
             "neither procs nor proc in " +
             dir.file("noproc/")},
        {"no $SW_h",
         [&] {
             dir.write("nowidth/acqus", test::jcampText({.td = 64, .freq = 400.0}));
             return dir.write("nowidth/fid", test::int32Bytes(samples));
         }(),
         3,
         "qolmar-cli: " + dir.file("nowidth/fid") + ": not a valid file of this format: " +
             dir.file("nowidth/acqus") + ": the parameter $SW_h is missing"},
        {"an unknown sample type",
         [&] {
             dir.write("dtyp/acqus", test::jcampText(acq));
             dir.write("dtyp/procs", test::jcampText({.si = 64, .dtypp = 1}));
             return dir.write("dtyp/1r", test::int32Bytes(samples));
         }(),
         3,
         "qolmar-cli: " + dir.file("dtyp/1r") +
             ": not a valid file of this format: " + dir.file("dtyp/procs") +
             ": the parameter $DTYPP is invalid: 1 (the sample type is 0 (32-bit integer) or 2 "
             "(64-bit float))"},
    };
    // A data file beyond the sample limit says so with both numbers, also a sparse one of
    // 4 GB whose parameters announce 64 points; it is no shortage of memory.
    for (const std::uintmax_t bytes : {std::uintmax_t{1100000} * 4, std::uintmax_t{1} << 32}) {
        const std::string sub = "big-" + std::to_string(bytes);
        dir.write(sub + "/acqus", test::jcampText(acq));
        dir.write(sub + "/procs", test::jcampText({.si = 64}));
        const std::string path = dir.write(sub + "/1r", "");
        std::filesystem::resize_file(path, bytes);
        cases.push_back({"a data file beyond the limit", path, 2,
                         "qolmar-cli: " + path + " holds " + std::to_string(bytes / 4) +
                             " samples, more than the 1048576 a spectrum holds"});
    }
    // The families whose header comes first count the samples after it: a file beyond the
    // limit is named so there too, whatever its header announces.
    {
        const std::vector<std::int16_t> words(64, 5);
        struct Headed {
            const char* name;
            std::vector<std::uint8_t> bytes;
            std::uintmax_t sampleBytes;
        };
        const Headed headed[] = {
            {"big.cal", test::calmFile({.size = 64, .widthHz = 63.0}, words), 2},
            // DISNMR is known by a size that the file's length matches.
            {"big.dis", test::disnmrFile({.size = 1100000, .td = 1100000, .widthHz = 1099999.0},
                                         std::vector<std::int32_t>(64, 5)),
             3},
            {"big.pcn",
             test::pcnmrBytes({.keys = {test::pcnmrInt("SI L", 32), test::pcnmrFloat("SW R", 31.0f),
                                        test::pcnmrFloat("SF R", 400.0f),
                                        test::pcnmrInt("DSTL", 17)},
                               .samples = std::vector<std::int32_t>(64, 5)}),
             4},
        };
        for (const Headed& h : headed) {
            const std::string path = dir.write(h.name, h.bytes);
            const std::uintmax_t header = h.bytes.size() - 64 * h.sampleBytes;
            const std::uintmax_t stored = 1100000;
            std::filesystem::resize_file(path, header + stored * h.sampleBytes);
            cases.push_back({h.name, path, 2,
                             "qolmar-cli: " + path + " holds " + std::to_string(stored) +
                                 " samples, more than the 1048576 a spectrum holds"});
        }
    }
    // A size that is there but no number is named as such, not taken for a missing one; a size
    // beyond what a spectrum holds is named itself, not the width its step makes too fine; two
    // different sizes leave the size in doubt.
    struct Size {
        const char* text;
        const char* reason;
        const char* named = nullptr;  // the value named, where it is not the text
    };
    const Size sizes[] = {
        {"lots", "not a whole number"},
        {"32768.5", "not a whole number"},
        {"4294967296", "beyond the 32-bit range of a size"},
        {"2147483647", "more points than a spectrum holds (1048576)"},
        {"64\r\n##$SI= 32", "given twice with different values", "64 and 32"},
    };
    for (const Size& size : sizes) {
        const std::string sub = "si-" + std::to_string(&size - sizes);
        dir.write(sub + "/acqus", test::jcampText({.widthHz = 9000.0, .td = 64, .freq = 400.0}));
        std::string procs = test::jcampText({.swP = 9000.0});
        procs.insert(procs.find("##END="), std::string("##$SI= ") + size.text + "\r\n");
        dir.write(sub + "/procs", procs);
        const std::string path = dir.write(sub + "/1r", test::int32Bytes(samples));
        cases.push_back({size.text, path, 3,
                         "qolmar-cli: " + path + ": not a valid file of this format: " +
                             dir.file(sub + "/procs") + ": the parameter $SI is invalid: " +
                             (size.named ? size.named : size.text) + " (" + size.reason + ")"});
    }
    for (const Case& c : cases) {
        HeapBudget heap;
        std::ostringstream out, err;
        EXPECT_EQ(runInfo(out, err, c.path, heap), 2) << c.what;
        EXPECT_EQ(out.str(), "") << c.what;
        EXPECT_EQ(err.str(), c.message + "\n") << c.what;
    }
}

// The superuser reads every file, so under it the check runs as an ordinary user in a child.
TEST(InfoCommand, AFileWithoutReadPermissionIsNamedSo) {
    test::TempDir dir;
    const std::string path = test::writeUxnmrText(dir, std::vector<std::int32_t>(64, 1),
                                                  {.widthHz = 63.0, .td = 64}, {.si = 64});
    std::filesystem::permissions(dir.path(), std::filesystem::perms::all);
    std::filesystem::permissions(path, std::filesystem::perms::owner_write);
    const auto check = [&]() -> bool {
        HeapBudget heap;
        std::ostringstream out, err;
        return runInfo(out, err, path, heap) == 2 &&
               err.str() == "qolmar-cli: " + path + ": cannot be read: permission denied\n";
    };
    EXPECT_EQ(test::runInChild(check, {.asOrdinaryUser = true}), test::ChildOutcome::Passed);
}

TEST(InfoCommand, AShortDataFileLoadsWithAWarning) {
    test::TempDir dir;
    // 40 of 131072 samples: more than detection's 128 bytes, far fewer than SI announces.
    const std::string path = test::writeUxnmrText(
        dir, std::vector<std::int32_t>(40, 3), {.widthHz = 5000.0, .td = 131072}, {.si = 131072});
    HeapBudget heap;
    std::ostringstream out, err;
    EXPECT_EQ(runInfo(out, err, path, heap), 0);
    EXPECT_EQ(linesOf(out.str(), "warning"),
              std::vector<std::string>{
                  path + " holds 40 samples of the 131072 its parameters announce; the rest of "
                         "the spectrum is zero"});
    EXPECT_EQ(err.str(), "");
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
        EXPECT_EQ(out.str(), "") << c.role;
        EXPECT_NE(err.str().find("cannot be read"), std::string::npos)
            << c.role << ": " << err.str();
    }
}

// The size counts stored words; a processed DISNMR or PCNMR spectrum stores each point as a pair
// of words, and the points line says how many points there are.
TEST(InfoCommand, PointsCountThePairsOfAWordPairLayout) {
    test::TempDir dir;
    const std::string path =
        dir.write("s.dis", test::disnmrFile({.size = 64, .widthHz = 63.0, .specFreq = 100.0},
                                            std::vector<std::int32_t>(64, 9)));
    HeapBudget heap;
    std::ostringstream out, err;
    ASSERT_EQ(runInfo(out, err, path, heap), 0) << err.str();
    EXPECT_EQ(linesOf(out.str(), "layout"), std::vector<std::string>{"0"});
    EXPECT_EQ(linesOf(out.str(), "size"), std::vector<std::string>{"64"});
    EXPECT_EQ(linesOf(out.str(), "points"), std::vector<std::string>{"32"});
}

// The tallest line of word-pair data: its point index, and its place on the axis of the points
// (the left and the right end with one step fewer than points between them), not that of its
// first word, which lies up to half a point off towards the right end.
TEST(InfoCommand, ThePeakOfWordPairsIsItsPoint) {
    test::TempDir dir;
    std::vector<std::int32_t> samples(64, 9);
    samples[54] = 5000;  // point 27 of 32
    const std::string path = dir.write(
        "s.dis", test::disnmrFile({.size = 64, .widthHz = 63.0, .specFreq = 100.0}, samples));
    HeapBudget heap;
    std::ostringstream out, err;
    ASSERT_EQ(runInfo(out, err, path, heap), 0) << err.str();
    EXPECT_EQ(linesOf(out.str(), "peakIndex"), std::vector<std::string>{"27"});
    const double left = std::stod(linesOf(out.str(), "leftPpm").at(0));
    const double right = std::stod(linesOf(out.str(), "rightPpm").at(0));
    const double peak = std::stod(linesOf(out.str(), "peakPpm").at(0));
    EXPECT_NEAR(peak, left - 27.0 * (left - right) / 31.0, 2e-6) << out.str();
}

}  // namespace
}  // namespace qolmar
