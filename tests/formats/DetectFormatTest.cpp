/*
 * Writes small data sets into a temporary directory and checks which FileFormat detectFormat gives
 * for one file among them. A builder makes the bytes, the case writes them together with any
 * companion files and yields the path of the data file, and detect passes that path on with its
 * size. File names and neighbouring files count as well as content, so each case gets a directory
 * of its own. Default is the answer when no format fits and also when the file cannot be read.
 */
#include "formats/DetectFormat.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <limits>

#include "support/FamilyFixtures.h"
#include "support/TempDir.h"

namespace qolmar {
namespace {

using test::TempDir;
namespace fs = std::filesystem;

// detectFormat takes the size from its caller. file_size throws for a missing file, so the test of
// unreadable files calls detectFormat directly.
FileFormat detect(const std::string& path) {
    return detectFormat(path, static_cast<std::int64_t>(fs::file_size(path)));
}

std::vector<std::uint8_t> pcnmr(bool swapped) {
    return test::pcnmrBytes(
        {.keys = {test::pcnmrInt("SI L", 4)}, .samples = {1, 2, 3, 4}, .swappedStart = swapped});
}
// size goes into the header and samples sets how many values follow, so the two can be made to
// disagree. With 100 for both, the file has 768 + 3 x 100 = 1068 bytes.
std::vector<std::uint8_t> disnmr(std::int32_t size, std::size_t samples) {
    return test::disnmrFile({.size = size, .widthHz = 1000.0},
                            std::vector<std::int32_t>(samples, 7));
}
// Eight samples follow whatever size says, so the cases with size 1000 rest on the header's values
// and not on the file's length. Width divided by step may give size or size - 1: 1000 / 1 and 999
// / 1 both count as CALM. A step of 0.00005 is refused although 0.04995 / 0.00005 is 999 too.
std::vector<std::uint8_t> calm(double widthHz, double hzPerPoint, std::int32_t size,
                               std::uint8_t dataType = 1) {
    return test::calmFile(
        {.dataType = dataType, .size = size, .widthHz = widthHz, .hzPerPoint = hzPerPoint},
        std::vector<std::int16_t>(8, 1));
}
// 256 bytes without a header, which alone give Default; names and companion files have to decide.
std::vector<std::uint8_t> floats() {
    return test::float32Bytes(std::vector<float>(64, 1.0f));
}
const test::Params kParams{.widthHz = 1000.0, .td = 64, .si = 64, .freq = 400.0};

TEST(DetectFormat, AppliesItsTestsInOrder) {
    // make writes all files of the case and returns the path of the one to be judged.
    struct Case {
        const char* what;
        std::function<std::string(const TempDir&)> make;
        FileFormat expected;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::vector<Case> cases = {
        {"keyword header", [](const TempDir& d) { return d.write("s.dat", pcnmr(false)); },
         FileFormat::Pcnmr},
        {"keyword header with its words swapped",
         [](const TempDir& d) { return d.write("s.dat", pcnmr(true)); }, FileFormat::Pcnmr},
        {"768 + 3 x size bytes",
         [](const TempDir& d) { return d.write("s.dat", disnmr(100, 100)); }, FileFormat::Disnmr},
        {"DISNMR-sized .FID with a titled .AQS beside it",
         [](const TempDir& d) {
             // The same titled companion makes a file of plain floats WinnmrAscii further down, so
             // this case shows that the DISNMR size rule is applied first.
             d.write("SPEC.AQS", test::jcampText(kParams));
             return d.write("SPEC.FID", disnmr(100, 100));
         },
         FileFormat::Disnmr},
        {"DISNMR size rule with a byte too many",
         [](const TempDir& d) {
             auto b = disnmr(100, 100);
             b.push_back(0);
             return d.write("s.dat", b);
         },
         FileFormat::Default},
        {"DISNMR size rule with no samples",
         [](const TempDir& d) { return d.write("s.dat", disnmr(0, 0)); }, FileFormat::Default},
        {"DISNMR size rule with a negative count",
         [](const TempDir& d) {
             auto b = disnmr(-1, 0);
             // 768 + 3 x (-1) is 765, so the length fits the rule and only the sign of the count
             // speaks against it.
             b.resize(765);
             return d.write("s.dat", b);
         },
         FileFormat::Default},
        {"SPEC.FID with a titled SPEC.AQS",
         [](const TempDir& d) {
             d.write("SPEC.AQS", test::jcampText(kParams));
             return d.write("SPEC.FID", floats());
         },
         FileFormat::WinnmrAscii},
        {"lower-case title and companion",
         [](const TempDir& d) {
             d.write("spec.aqs", "##title= x\r\n##$TD= 64\r\n");
             return d.write("spec.1r", floats());
         },
         FileFormat::WinnmrAscii},
        {"SPEC.FID with a record SPEC.AQS",
         [](const TempDir& d) {
             // The companion is there but has no title line, which makes the set Winnmr instead of
             // WinnmrAscii.
             d.write("SPEC.AQS", test::paramRecords(kParams));
             return d.write("SPEC.FID", floats());
         },
         FileFormat::Winnmr},
        {"titled companion shorter than 12 bytes",
         [](const TempDir& d) {
             // Ten bytes: too short to be taken as titled, yet the companion's presence still
             // gives Winnmr.
             d.write("SPEC.AQS", "##TITLE= x");
             return d.write("SPEC.1R", floats());
         },
         FileFormat::Winnmr},
        {"SPEC.FID alone", [](const TempDir& d) { return d.write("SPEC.FID", floats()); },
         FileFormat::Default},
        {"SPEC.FID alone holding a CALM header",
         [](const TempDir& d) { return d.write("SPEC.FID", calm(999.0, 1.0, 1000)); },
         FileFormat::Calm},
        {"CALM, width = size x step",
         [](const TempDir& d) { return d.write("c", calm(1000.0, 1.0, 1000)); }, FileFormat::Calm},
        {"CALM, small step",
         [](const TempDir& d) { return d.write("c", calm(0.999, 0.001, 1000)); }, FileFormat::Calm},
        {"CALM, step 0.00005",
         [](const TempDir& d) { return d.write("c", calm(0.04995, 0.00005, 1000)); },
         FileFormat::Default},
        {"CALM, step 0", [](const TempDir& d) { return d.write("c", calm(0.0, 0.0, 1000)); },
         FileFormat::Default},
        {"CALM, step -0.00005",
         [](const TempDir& d) { return d.write("c", calm(-0.04995, -0.00005, 1000)); },
         FileFormat::Default},
        {"CALM, data type 2",
         [](const TempDir& d) { return d.write("c", calm(999.0, 1.0, 1000, 2)); },
         FileFormat::Default},
        {"CALM, width not a number",
         [nan](const TempDir& d) { return d.write("c", calm(nan, 1.0, 1000)); },
         FileFormat::Default},
        {"CALM, quotient beyond 32 bits",
         [](const TempDir& d) { return d.write("c", calm(1e300, 1.0, 1000)); },
         FileFormat::Default},
        {"fid with a titled acqus",
         [](const TempDir& d) {
             d.write("acqus", "##title= Parameter file\r\n");
             return d.write("fid", floats());
         },
         FileFormat::UxnmrAscii},
        {"fid with a record acqus",
         [](const TempDir& d) {
             d.write("acqus", test::paramRecords(kParams));
             return d.write("fid", floats());
         },
         FileFormat::UxnmrBinary},
        {"a titled acqus decides before a record ACQU",
         [](const TempDir& d) {
             // acqus is asked before acqu, whatever the form of either; the next case swaps the
             // two forms and the answer follows acqus again.
             d.write("ACQU", test::paramRecords(kParams));
             d.write("acqus", test::jcampText(kParams));
             return d.write("1R", floats());
         },
         FileFormat::UxnmrAscii},
        {"a record acqus decides before a titled acqu",
         [](const TempDir& d) {
             d.write("acqu", test::jcampText(kParams));
             d.write("acqus", test::paramRecords(kParams));
             return d.write("fid", floats());
         },
         FileFormat::UxnmrBinary},
        {"a titled acqu alone",
         [](const TempDir& d) {
             d.write("acqu", test::jcampText(kParams));
             return d.write("fid", floats());
         },
         FileFormat::UxnmrAscii},
        {"1R.DAT is not a UXNMR data file",
         [](const TempDir& d) {
             // The name has to match as a whole: with the extension, the titled acqus beside it
             // does not count.
             d.write("acqus", test::jcampText(kParams));
             return d.write("1R.DAT", floats());
         },
         FileFormat::Default},
        {"1r without parameters", [](const TempDir& d) { return d.write("1r", floats()); },
         FileFormat::Default},
        {"127 bytes",
         [](const TempDir& d) {
             // The header is one that gives Pcnmr at full length; at 127 bytes the file is too
             // short to be judged.
             auto b = pcnmr(false);
             b.resize(127);
             return d.write("s.dat", b);
         },
         FileFormat::Default},
    };
    for (const Case& c : cases) {
        // A fresh directory each time, since an acqus left by one case would change the answer for
        // the next.
        TempDir d;
        EXPECT_EQ(detect(c.make(d)), c.expected) << c.what;
    }
}

TEST(DetectFormat, FindsAProcessedSpectrumInItsExperiment) {
    struct Case {
        const char* what;
        // In order: the acquisition parameter file, the processing parameter file, the data file,
        // and whether the parameters are written as text or as records.
        test::ExperimentNames names;
        FileFormat expected;
    };
    const Case cases[] = {
        {"text", {}, FileFormat::UxnmrAscii},
        {"text, upper-case names", {"ACQUS", "PROCS", "1R", true}, FileFormat::UxnmrAscii},
        {"text, acqu and proc alone", {"acqu", "proc", "1r", true}, FileFormat::UxnmrAscii},
        {"records", {"acqus", "procs", "1r", false}, FileFormat::UxnmrBinary},
        {"records, upper-case names", {"ACQU", "PROC", "1R", false}, FileFormat::UxnmrBinary},
        {"the imaginary part", {"acqus", "procs", "1i", true}, FileFormat::UxnmrAscii},
        {"no processing file beside it", {"acqus", "notes", "1r", true}, FileFormat::Default},
        {"a fid is not looked for two levels up",
         {"acqus", "procs", "fid", true},
         FileFormat::Default},
    };
    for (const Case& c : cases) {
        TempDir d;
        EXPECT_EQ(detect(test::writeUxnmrExperiment(d, floats(), kParams, kParams, c.names)),
                  c.expected)
            << c.what;
    }
    // The 1i of a flat set stays unlisted, as before.
    TempDir d;
    // Here all files share one directory. The same 1i inside an experiment's tree is found as
    // UxnmrAscii above.
    d.write("acqus", test::jcampText(kParams));
    d.write("procs", test::jcampText(kParams));
    EXPECT_EQ(detect(d.write("1i", floats())), FileFormat::Default);
}

TEST(DetectFormat, AFileThatCannotBeReadIsNothing) {
    TempDir d;
    const std::string file = d.write("s.dat", pcnmr(false));
    // The size given is large enough to pass the length check, so the answer comes from the failed
    // opening; the next line does the same with a directory.
    EXPECT_EQ(detectFormat(d.file("missing"), 4096), FileFormat::Default);
    EXPECT_EQ(detectFormat(d.path().string(), 4096), FileFormat::Default);
    EXPECT_EQ(detectFormat(file, 127), FileFormat::Default);  // the listing's size decides first
    // The file holds 100 bytes but is announced with 200, as when it shrinks after being listed:
    // the announced size passes and the content falls short.
    d.write("short", std::string(100, 'x'));
    EXPECT_EQ(detectFormat(d.file("short"), 200), FileFormat::Default);
}

}  // namespace
}  // namespace qolmar
