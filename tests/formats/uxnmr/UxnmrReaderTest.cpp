/*
 * Checks readUxnmr against small data sets that each test writes to a temporary directory:
 * parameter files in text or record form, and a data file holding a processed spectrum (1r) or a
 * fid. A case picks the parameters and samples, writes the files, loads the data file's path into
 * the fixture's Spectrum and compares the header, samples, report and status with what was
 * written. Most tests are tables of cases run in a loop, each with its own directory, so that
 * files of one case cannot be picked up by the next. The Spectrum and its HeapBudget are shared by
 * the cases of a test, so every load also has to replace or clear what the previous one left.
 */
#include "formats/uxnmr/UxnmrReader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include <cmath>
#include <limits>
#include <optional>
#include <random>
#include <utility>

#include "support/TempDir.h"
#include "support/UxnmrFixture.h"

namespace qolmar {
namespace {

using test::Params;
using test::TempDir;

// The width is one less than the 1024 points of the matching 1r. A field without a value stands
// for a key absent from the written file, which the missing-parameter cases depend on.
const Params kAcq{
    .widthHz = 1023.0, .td = 2048, .si = std::nullopt, .freq = 400.0, .offsetPpm = std::nullopt};
// Supplies what a 1r needs beyond the acquisition file: its point count and the ppm value at its
// left edge. It gives no width, so the width has to come from the acquisition file.
const Params kProc{
    .widthHz = std::nullopt, .td = std::nullopt, .si = 1024, .freq = 400.0, .offsetPpm = 5.0};

// The values restart at 0 after every 1000 samples, so with scale 1 the largest is 999 and nothing
// has to be reduced to fit 16 bits. Sample 999 therefore reads back as exactly 999, while sample
// 1000 is 0 again. Checks on sample 999 need n to be at least 1000.
std::vector<std::int32_t> ramp(std::size_t n, std::int32_t scale = 1) {
    std::vector<std::int32_t> v(n);
    for (std::size_t i = 0; i < n; ++i)
        v[i] = static_cast<std::int32_t>(i % 1000) * scale;
    return v;
}

// The member order matters: heap is constructed before s, which is given it, and is destroyed
// after s. Tests that look at heap.held() see what s holds at that moment.
class UxnmrReaderTest : public ::testing::Test {
  protected:
    TempDir dir;
    HeapBudget heap;
    Spectrum s{heap};
    // Runs before each test, not before each case of a table, so later cases start from the
    // Spectrum the previous case left.
    void SetUp() override { s.init(138, 240, 499, 15, 306, 180.0f, 1, 2, 3); }
};

// Each case writes a parameter set in the form of its variant and checks that the data name alone
// decides between a fid and a processed spectrum. A fid takes its size from td (2048), a 1r from
// si (1024).
TEST_F(UxnmrReaderTest, ReadsEveryVariantOfTheFamily) {
    struct Case {
        const char* what;
        FileFormat variant;
        const char* dataName;
        bool text;
        std::uint8_t ftDone;
        std::int32_t size;
        double specFreq;
    };
    const Case cases[] = {
        {"text 1r", FileFormat::UxnmrAscii, "1r", true, 1, 1024, 400.0},
        {"text fid", FileFormat::UxnmrAscii, "fid", true, 0, 2048, 400.0},
        {"records 1r", FileFormat::UxnmrBinary, "1r", false, 1, 1024, 400.0},
        {"records fid", FileFormat::UxnmrBinary, "FID", false, 0, 2048, 400.0},
        {"shown as FT", FileFormat::UxnmrAscii, "FT", true, 1, 1024, 400.0},
    };
    for (const Case& c : cases) {
        TempDir d;
        Params acq = kAcq;
        // Keeps the width at one less than the point count for both kinds: 1023 for 1024 points
        // and 2047 for 2048.
        acq.widthHz = c.ftDone ? 1023.0 : 2047.0;
        if (c.text) {
            d.write("acqus", test::jcampText(acq));
            d.write("procs", test::jcampText(kProc));
        } else {
            d.write("acqus", test::paramRecords(acq));
            d.write("procs", test::paramRecords(kProc));
        }
        // FT is a name under which a 1r can be requested, not a file on disk. The data is stored
        // as 1r while the requested path still ends in FT, and fileName must keep the path as
        // requested.
        const std::string onDisk = std::string(c.dataName) == "FT" ? "1r" : c.dataName;
        d.write(onDisk, test::int32Bytes(ramp(static_cast<std::size_t>(c.size))));
        const std::string path = d.file(c.dataName);
        ASSERT_EQ(readUxnmr(s, path, c.variant), ReadStatus::Success) << c.what;
        EXPECT_TRUE(s.loaded) << c.what;
        EXPECT_EQ(s.header.ftDone, c.ftDone) << c.what;
        EXPECT_EQ(s.header.size, c.size) << c.what;
        EXPECT_EQ(s.header.specFreq, c.specFreq) << c.what;
        EXPECT_EQ(s.sourceFormat, c.variant) << c.what;
        EXPECT_EQ(s.fileName, path) << c.what;
        EXPECT_EQ(s.sample(999), 999) << c.what;
        EXPECT_EQ(s.maxAbs, 999) << c.what;
    }
}

// Compares maxAbs as the load left it with a fresh scan of the stored samples by maxAbsOf(true).
// The cases vary where the extreme lies, its sign and how often the reduction has to grow.
TEST_F(UxnmrReaderTest, TheLargestMagnitudeKnownFromTheConversionIsThatOfTheStoredSamples) {
    // The reader hands over the magnitude it saw while converting instead of scanning the
    // samples again: it must be what a scan finds, whatever widenings the data cause and
    // wherever the extremes lie (the most negative value included, which rounds away from 0).
    std::mt19937 random(7);
    std::uniform_int_distribution<std::int32_t> any(INT32_MIN, INT32_MAX);
    // Dividing by scale narrows the full 32-bit range. With 30000 the magnitudes reach at most
    // 2147483648 / 30000 = 71582, a little more than twice the 16-bit limit.
    const auto noisy = [&](std::size_t n, std::int32_t scale) {
        std::vector<std::int32_t> v(n);
        for (auto& x : v)
            x = static_cast<std::int32_t>(any(random) / scale);
        return v;
    };
    // Takes the vector by value and returns the changed copy, so a ramp or constant vector can be
    // built and altered inside the table. The index must lie within the vector.
    const auto with = [](std::vector<std::int32_t> v, std::size_t at, std::int32_t x) {
        v[at] = x;
        return v;
    };
    struct Case {
        const char* what;
        std::vector<std::int32_t> samples;
    };
    // Positions are chosen against the block size of 8192: index 19000 lies in the third block and
    // 8500 in the second, so earlier blocks are converted before the extreme is met. Negative
    // extremes matter because a right shift rounds down: -70001 shifted by 2 gives -17501, while
    // 70001 gives 17500. The stepped case peaks at 39999 * 3000 = 119997000, which still fits 32
    // bits.
    const Case cases[] = {
        {"all zero", std::vector<std::int32_t>(1024, 0)},
        {"within 16 bits", ramp(1024)},
        {"one widening late", with(ramp(20000), 19000, 5000000)},
        {"widenings in steps", [] {
             std::vector<std::int32_t> v(40000);
             for (std::size_t i = 0; i < v.size(); ++i)
                 v[i] = static_cast<std::int32_t>(i) * 3000;
             return v;
         }()},
        {"the most negative value", with(ramp(9000), 8500, INT32_MIN)},
        {"negative extremes only", with(std::vector<std::int32_t>(9000, -3), 4000, -70001)},
        {"positive odd extreme", with(std::vector<std::int32_t>(1024, -1), 3, 65537)},
        {"full-range noise", noisy(30000, 1)},
        {"noise a little above 16 bits", noisy(30000, 30000)},
    };
    for (const Case& c : cases) {
        TempDir d;
        Params acq = kAcq;
        // The parameters follow the sample count of the case: td is twice the points of the
        // processed spectrum, and si and the width below agree with the data.
        acq.td = static_cast<std::int32_t>(c.samples.size() * 2);
        acq.widthHz = static_cast<double>(c.samples.size()) - 1.0;
        Params proc = kProc;
        proc.si = static_cast<std::int32_t>(c.samples.size());
        const std::string path = test::writeUxnmrText(d, c.samples, acq, proc);
        ASSERT_EQ(readUxnmr(s, path, FileFormat::UxnmrAscii), ReadStatus::Success) << c.what;
        // The left side is what the conversion handed over and the right side is computed from the
        // samples now in memory. Taking the magnitude before the final reduction, or missing a
        // block, would make them differ.
        EXPECT_EQ(s.maxAbs, s.maxAbsOf(true)) << c.what;
    }
}

// The status files (acqus, procs) and the edited ones (acqu, proc) disagree in every value checked
// here, so each expectation shows which file was used. Upper and lower case names are mixed to
// show that the preference does not depend on spelling.
TEST_F(UxnmrReaderTest, StatusFilesArePreferredToTheEditedOnes) {
    // acqu and proc hold the parameters being edited for the next run: a size, byte order and
    // offset the data files do not have. Alone, each is read as before.
    const Params acqus{.widthHz = 1023.0, .td = 1024, .freq = 400.0, .bytorda = 1};
    const Params acqu{.widthHz = 1023.0, .td = 65536, .freq = 500.0, .bytorda = 0};
    const Params procs{.si = 1024, .offsetPpm = 15.9974, .bytordp = 1};
    const Params proc{.si = 4096, .offsetPpm = 6.0, .bytordp = 0};
    struct Case {
        const char* what;
        std::vector<std::pair<const char*, Params>> files;
        const char* data;
        bool bigEndian;
        std::int32_t size;
        double specFreq;
        float leftPpm;
    };
    // With both pairs present the size, frequency, offset and byte order must come from the status
    // files. The cases with only the edited files expect their values instead: 65536 or 4096
    // points, 500 MHz and little-endian data.
    const Case cases[] = {
        {"fid with acqus and ACQU",
         {{"acqus", acqus}, {"ACQU", acqu}},
         "fid",
         true,
         1024,
         400.0,
         0.0f},
        {"fid with acqu alone", {{"acqu", acqu}}, "fid", false, 65536, 500.0, 0.0f},
        {"1r with both pairs",
         {{"ACQUS", acqus}, {"acqu", acqu}, {"procs", procs}, {"PROC", proc}},
         "1r",
         true,
         1024,
         400.0,
         15.9974f},
        {"1r with acqu and proc alone",
         {{"acqu", acqu}, {"proc", proc}},
         "1r",
         false,
         4096,
         500.0,
         6.0f},
    };
    for (const Case& c : cases) {
        TempDir d;
        for (const auto& [name, params] : c.files)
            d.write(name, test::jcampText(params));
        // The data is written in the byte order of the file that should win, and with as many
        // samples as that file states.
        const std::string path =
            d.write(c.data, test::int32Bytes(ramp(static_cast<std::size_t>(c.size)), c.bigEndian));
        ASSERT_EQ(readUxnmr(s, path, FileFormat::UxnmrAscii), ReadStatus::Success) << c.what;
        EXPECT_EQ(s.header.size, c.size) << c.what;
        EXPECT_EQ(s.header.specFreq, c.specFreq) << c.what;
        // 999 is stored big-endian as the bytes 00 00 03 E7. Read in the other order they would
        // give 0xE7030000, a large negative number, so a wrong choice of file cannot pass.
        EXPECT_EQ(s.sample(999), 999) << c.what;  // the byte order of the status file
        EXPECT_FLOAT_EQ(s.windowInfo()->leftPpm, c.leftPpm) << c.what;
    }
}

// Here the data file lies in pdata/1 of an experiment with its processing file, and the
// acquisition file lies at the top of the experiment. The reader has to find it from the data
// file's path alone.
TEST_F(UxnmrReaderTest, ProcessedSpectrumOfAnExperimentTakesTheAcquisitionFileTwoLevelsUp) {
    struct Case {
        const char* what;
        // Holds the names of the acquisition, processing and data files and whether the parameters
        // are text. An empty initializer takes the helper's defaults.
        test::ExperimentNames names;
        FileFormat variant;
    };
    const Case cases[] = {
        {"text, lower case", {}, FileFormat::UxnmrAscii},
        {"text, upper case", {"ACQUS", "PROCS", "1R", true}, FileFormat::UxnmrAscii},
        {"text, acqu and proc alone", {"acqu", "proc", "1r", true}, FileFormat::UxnmrAscii},
        {"records", {"acqus", "procs", "1r", false}, FileFormat::UxnmrBinary},
        {"records, upper case", {"ACQU", "PROC", "1R", false}, FileFormat::UxnmrBinary},
        {"imaginary part", {"acqus", "procs", "1i", true}, FileFormat::UxnmrAscii},
    };
    for (const Case& c : cases) {
        TempDir d;
        const std::string path =
            test::writeUxnmrExperiment(d, test::int32Bytes(ramp(1024)), kAcq, kProc, c.names);
        ASSERT_EQ(readUxnmr(s, path, c.variant), ReadStatus::Success) << c.what;
        EXPECT_EQ(s.header.ftDone, 1) << c.what;
        EXPECT_EQ(s.header.size, 1024) << c.what;
        EXPECT_EQ(s.header.widthHz, 1023.0) << c.what;  // from the experiment's acquisition file
        // The processed size is 1024, so 2048 can only have come from td in the acquisition file.
        EXPECT_EQ(s.acquiredPoints, 2048) << c.what;
        EXPECT_FLOAT_EQ(s.windowInfo()->leftPpm, 5.0f) << c.what;
        EXPECT_EQ(s.sample(999), 999) << c.what;
    }
    // An acquisition file beside the data file wins over the experiment's.
    TempDir d;
    // The experiment's own acquisition file gets values unlike kAcq, a width of 2000 and 4 points.
    // A width of 1023 after the load proves that the nearer file was read.
    const std::string path = test::writeUxnmrExperiment(d, test::int32Bytes(ramp(1024)),
                                                        {.widthHz = 2000.0, .td = 4}, kProc);
    d.write("pdata/1/acqus", test::jcampText(kAcq));
    ASSERT_EQ(readUxnmr(s, path, FileFormat::UxnmrAscii), ReadStatus::Success);
    EXPECT_EQ(s.header.widthHz, 1023.0);
}

// The same values are written as int32 and float64, in both byte orders, as 1r and fid, and with
// text and record parameters. Every combination must end with identical samples and scale
// reference.
TEST_F(UxnmrReaderTest, BigEndianAndFloat64DataReadToTheSamplesOfTheirLittleEndianTwins) {
    // Multiples of 8 up to 160000 in magnitude: both reductions divide by 8 exactly (a shift by
    // 3 bits, a multiplier of 1/8), so every twin ends with the same samples.
    std::vector<std::int32_t> ints(3 * 8192);
    for (std::size_t i = 0; i < ints.size(); ++i)
        ints[i] = static_cast<std::int32_t>(8 * ((i * 7919) % 40001)) - 160000;
    const std::vector<double> doubles(ints.begin(), ints.end());
    struct Case {
        const char* what;
        bool fid;
        std::optional<std::int32_t> byteOrder, sampleType;
        std::vector<std::uint8_t> data;
    };
    const std::vector<Case> cases = {
        {"little-endian int32 1r, no keys", false, {}, {}, test::int32Bytes(ints)},
        {"little-endian int32 1r", false, 0, 0, test::int32Bytes(ints)},
        {"big-endian int32 1r", false, 1, 0, test::int32Bytes(ints, true)},
        {"little-endian float64 1r", false, 0, 2, test::float64Bytes(doubles)},
        {"big-endian float64 1r", false, 1, 2, test::float64Bytes(doubles, true)},
        {"big-endian int32 fid", true, 1, 0, test::int32Bytes(ints, true)},
        {"little-endian float64 fid", true, 0, 2, test::float64Bytes(doubles)},
        {"big-endian float64 fid", true, 1, 2, test::float64Bytes(doubles, true)},
    };
    // Filled by the first combination that runs, little-endian int32 without keys and with text
    // parameters, and then compared with each later one.
    std::vector<std::int16_t> twin;
    float twinReference = 0;
    const auto n = static_cast<std::int32_t>(ints.size());
    for (const Case& c : cases) {
        for (const bool text : {true, false}) {
            SCOPED_TRACE(std::string(c.what) + (text ? ", text" : ", records"));
            TempDir d;
            Params acq{.widthHz = n - 1.0, .td = n, .freq = 400.0};
            // A fid is described by bytorda and dtypa in the acquisition file, a 1r by bytordp and
            // dtypp in the processing file. The key belonging to the other kind is set to the
            // opposite byte order: for little-endian 1r data, bytorda is 1, so a reader that
            // consulted it would swap the bytes wrongly.
            Params proc{.si = n, .offsetPpm = 5.0};
            (c.fid ? acq.bytorda : proc.bytordp) = c.byteOrder;
            (c.fid ? acq.dtypa : proc.dtypp) = c.sampleType;
            // The keys of the other kind of data file are not the data's: they must not count.
            (c.fid ? proc.bytordp : acq.bytorda) = 1 - c.byteOrder.value_or(0);
            d.write("acqus", test::paramFile(acq, text));
            d.write("procs", test::paramFile(proc, text));
            const std::string path = d.write(c.fid ? "fid" : "1r", c.data);
            LoadReport report;
            const FileFormat variant = text ? FileFormat::UxnmrAscii : FileFormat::UxnmrBinary;
            ASSERT_EQ(readUxnmr(s, path, variant, &report), ReadStatus::Success);
            // An empty optional compares unequal to 1 and to 2, so the case without keys expects
            // little-endian int32, the defaults.
            EXPECT_EQ(report.samples.order, c.byteOrder == 1 ? ByteOrder::Big : ByteOrder::Little);
            EXPECT_EQ(report.samples.type,
                      c.sampleType == 2 ? SampleType::Float64 : SampleType::Int32);
            ASSERT_EQ(s.storedSamples(), ints.size());
            std::vector<std::int16_t> got(ints.size());
            for (std::size_t k = 0; k < got.size(); ++k)
                got[k] = s.sample(k);
            // True only in the first round. The reference is itself checked at one sample, -96648
            // / 8 = -12081, since twins that agree on a wrong result would otherwise pass.
            if (twin.empty()) {
                twin = got;
                twinReference = s.scaleReference;
                ASSERT_EQ(twin[1], static_cast<std::int16_t>(ints[1] / 8));
            }
            EXPECT_EQ(got, twin);
            EXPECT_EQ(s.scaleReference, twinReference);
        }
    }
}

// A block converted early has been shifted by fewer bits than the data finally needs and must be
// shifted further when a later block widens the reduction. This is correct because successive
// arithmetic right shifts equal a single shift by their sum, even for negative values.
TEST_F(UxnmrReaderTest, BlocksConvertedBeforeManyWideningsEndAtTheFinalReduction) {
    // Magnitudes that grow block by block widen the reduction in many of the 13 blocks; every
    // sample ends as the final reduction (8 bits) gives it, in both byte orders.
    std::vector<std::int32_t> ints(100000);
    for (std::size_t i = 0; i < ints.size(); ++i)
        ints[i] = static_cast<std::int32_t>(i * 64) * (i % 2 == 0 ? 1 : -1);
    const auto n = static_cast<std::int32_t>(ints.size());
    for (const bool big : {false, true}) {
        SCOPED_TRACE(big ? "big-endian" : "little-endian");
        TempDir d;
        d.write("acqus", test::jcampText({.widthHz = n - 1.0, .td = n, .freq = 400.0}));
        d.write("procs", test::jcampText({.si = n, .offsetPpm = 5.0, .bytordp = big ? 1 : 0}));
        const std::string path = d.write("1r", test::int32Bytes(ints, big));
        ASSERT_EQ(readUxnmr(s, path, FileFormat::UxnmrAscii), ReadStatus::Success);
        ASSERT_EQ(s.storedSamples(), ints.size());
        // Counts mismatches so that a failure prints one number instead of up to 100000 messages.
        // The expected value uses a shift, not a division: -64 >> 8 is -1, while -64 / 256 is 0.
        std::size_t wrong = 0;
        for (std::size_t k = 0; k < ints.size(); ++k)
            wrong += s.sample(k) != static_cast<std::int16_t>(ints[k] >> 8);
        EXPECT_EQ(wrong, 0u);
        EXPECT_EQ(s.maxAbs, s.maxAbsOf(true));
    }
}

// The largest finite value sets the scale. NaN and the infinities must neither take part in that
// nor make the load fail, and they are stored as 0.
TEST_F(UxnmrReaderTest, Float64ValuesBeyondSinglePrecisionAndNonFiniteOnesLoad) {
    const double inf = std::numeric_limits<double>::infinity();
    const std::vector<double> values = {1e300, -1e300, std::nan(""), inf, -inf, 5e299, 1.0};
    const std::string path =
        test::writeUxnmrText(dir, {}, {.widthHz = 6.0, .td = 7}, {.si = 7, .dtypp = 2});
    // Replaces the data file written by the helper, which takes int32 samples only, with the
    // float64 values that dtypp = 2 announces.
    dir.write("1r", test::float64Bytes(values));
    ASSERT_EQ(readUxnmr(s, path, FileFormat::UxnmrAscii), ReadStatus::Success);
    // A power of two brings the largest value into the upper half of the 16-bit range.
    EXPECT_GE(s.sample(0), 16384);
    // Opposite values stay exact opposites here, unlike the integer path, where a right shift
    // rounds negative values down.
    EXPECT_EQ(s.sample(1), -s.sample(0));
    EXPECT_EQ(s.sample(2), 0);  // not a number
    EXPECT_EQ(s.sample(3), 0);  // infinite
    EXPECT_EQ(s.sample(4), 0);
    // 5e299 is half of 1e300 and both are multiplied by the same power of two. 1.0 vanishes at
    // that scale and becomes 0.
    EXPECT_EQ(s.sample(5), s.sample(0) / 2);
    EXPECT_EQ(s.sample(6), 0);
    // The reference is a float and cannot hold 1e300, so it is limited to the largest finite float
    // rather than becoming infinite.
    EXPECT_EQ(s.scaleReference, std::numeric_limits<float>::max());
}

// Each case has exactly one value outside those accepted, in the file that describes its data, and
// the data file itself is present. The load must fail and name that key and file, with no memory
// still held.
TEST_F(UxnmrReaderTest, AnUnknownByteOrderOrSampleTypeIsRefused) {
    struct Case {
        const char* what;
        bool fid;
        Params acq, proc;
        const char* parameter;
    };
    const Case cases[] = {
        {"DTYPP 1", false, kAcq, {.si = 1024, .dtypp = 1}, "$DTYPP"},
        {"DTYPA 3", true, {.widthHz = 1023.0, .td = 1024, .dtypa = 3}, {}, "$DTYPA"},
        {"BYTORDP 2", false, kAcq, {.si = 1024, .bytordp = 2}, "$BYTORDP"},
        {"BYTORDA -1", true, {.widthHz = 1023.0, .td = 1024, .bytorda = -1}, {}, "$BYTORDA"},
    };
    for (const Case& c : cases) {
        TempDir d;
        d.write("acqus", test::jcampText(c.acq));
        d.write("procs", test::jcampText(c.proc));
        const std::string path = d.write(c.fid ? "fid" : "1r", test::int32Bytes(ramp(1024)));
        LoadReport report;
        EXPECT_EQ(readUxnmr(s, path, FileFormat::UxnmrAscii, &report), ReadStatus::InvalidFile)
            << c.what;
        EXPECT_FALSE(s.loaded) << c.what;
        EXPECT_EQ(heap.held(), 0u) << c.what;
        EXPECT_EQ(report.problem.kind, ProblemKind::ParameterInvalid) << c.what;
        // The key is reported as it is spelled in the text form, including the leading $.
        EXPECT_EQ(report.problem.parameter, c.parameter) << c.what;
        EXPECT_EQ(report.problem.file, d.file(c.fid ? "acqus" : "procs")) << c.what;
    }
}

// One directory holds both a 1r and a fid, and the two must get different axes from the same
// parameter files. The 1r uses the frequency and width of the processing file, the fid those of
// the acquisition file.
TEST_F(UxnmrReaderTest, AProcessedSpectrumTakesItsAxisFromTheProcessingFile) {
    // SF, the axis frequency, 1e-4 MHz away from the transmitter SFO1; SW_p the processed width.
    const Params acq{.widthHz = 5000.0, .td = 2048, .freq = 400.13, .sf = 400.13};
    const Params proc{.si = 1024, .offsetPpm = 10.0, .sf = 400.1301, .swP = 4000.0};
    for (const bool text : {true, false}) {
        SCOPED_TRACE(text ? "text" : "records");
        TempDir d;
        // In text the acquisition file's $SF is not the transmitter: a fid must not take it.
        d.write("acqus",
                test::paramFile(
                    text ? Params{.widthHz = 5000.0, .td = 2048, .freq = 400.13, .sf = 400.2} : acq,
                    text));
        d.write("procs", test::paramFile(proc, text));
        const FileFormat variant = text ? FileFormat::UxnmrAscii : FileFormat::UxnmrBinary;
        LoadReport report;
        // Loads the 1r first. Its right edge follows from the processed values: 4000 / 400.1301 is
        // about 9.9967 ppm, so the axis runs from 10 down to about 0.0033 ppm.
        ASSERT_EQ(readUxnmr(s, d.write("1r", test::int32Bytes(ramp(1024))), variant, &report),
                  ReadStatus::Success);
        EXPECT_EQ(s.header.specFreq, 400.1301);
        EXPECT_EQ(report.frequencySource, text ? "$SF" : "SF");
        EXPECT_NEAR(s.header.widthHz, 4000.0, 1e-9);
        const auto w = s.windowInfo();
        EXPECT_FLOAT_EQ(w->leftPpm, 10.0f);
        EXPECT_FLOAT_EQ(w->rightPpm, static_cast<float>(10.0 - 4000.0 / 400.1301));

        // The fid is loaded into the same Spectrum, with procs still in the directory. 400.13 and
        // 5000 show that neither the processing file nor the previous load has any influence.
        ASSERT_EQ(readUxnmr(s, d.write("fid", test::int32Bytes(ramp(2048))), variant, &report),
                  ReadStatus::Success);
        EXPECT_EQ(s.header.specFreq, 400.13);
        EXPECT_EQ(s.header.widthHz, 5000.0);
    }
}

// The report must point to the cause: a parameter file that was not found, a data file that is
// missing, or a key that is absent or unusable. For a missing parameter file, no file name is
// checked and the parameter field says which kind was sought.
TEST_F(UxnmrReaderTest, AFailedLoadNamesTheFileOrParameterAtFault) {
    struct Case {
        const char* what;
        // Writes the faulty set into the directory it is given and returns the path to load.
        std::function<std::string(TempDir&)> make;
        ReadStatus status;
        ProblemKind kind;
        const char* file;  // inside the directory; "" for none
        const char* parameter;
    };
    const std::vector<Case> cases = {
        {"no processing file",
         [](TempDir& d) {
             d.write("acqus", test::jcampText(kAcq));
             return d.write("1r", test::int32Bytes(ramp(1024)));
         },
         ReadStatus::IoError, ProblemKind::NoParameterFile, "", "processing"},
        {"no acquisition file",
         [](TempDir& d) {
             d.write("procs", test::jcampText(kProc));
             return d.write("1r", test::int32Bytes(ramp(1024)));
         },
         ReadStatus::IoError, ProblemKind::NoParameterFile, "", "acquisition"},
        {"no data file",
         [](TempDir& d) {
             test::writeUxnmrText(d, {}, kAcq, kProc);
             std::filesystem::remove(d.path() / "1r");
             // The path asks for FT, but the report must name the file that was looked for, which
             // it spells 1R.
             return d.file("FT");  // as the list names it
         },
         ReadStatus::IoError, ProblemKind::FileMissing, "1R", ""},
        {"no $SW_h",
         [](TempDir& d) {
             return test::writeUxnmrText(d, ramp(1024), {.td = 2048, .freq = 400.0}, kProc);
         },
         ReadStatus::InvalidFile, ProblemKind::ParameterMissing, "acqus", "$SW_h"},
        {"no $TD for a fid",
         [](TempDir& d) {
             d.write("acqus", test::jcampText({.widthHz = 1023.0}));
             return d.write("fid", test::int32Bytes(ramp(1024)));
         },
         ReadStatus::InvalidFile, ProblemKind::ParameterMissing, "acqus", "$TD"},
        {"$SI 1", [](TempDir& d) { return test::writeUxnmrText(d, ramp(1024), kAcq, {.si = 1}); },
         ReadStatus::InvalidFile, ProblemKind::ParameterInvalid, "procs", "$SI"},
        {"$SW_p too small for its points",
         [](TempDir& d) {
             // The acquisition width is valid here, so the fault can only be the processed one:
             // 0.05 Hz across 1024 points leaves about 0.00005 Hz between neighbours.
             return test::writeUxnmrText(d, ramp(1024), kAcq, {.si = 1024, .swP = 0.05});
         },
         ReadStatus::InvalidFile, ProblemKind::ParameterInvalid, "procs", "$SW_p"},
    };
    for (const Case& c : cases) {
        TempDir d;
        LoadReport report;
        EXPECT_EQ(readUxnmr(s, c.make(d), FileFormat::UxnmrAscii, &report), c.status) << c.what;
        EXPECT_EQ(report.problem.kind, c.kind) << c.what;
        EXPECT_EQ(report.problem.parameter, c.parameter) << c.what;
        // Compared only where the case names a file.
        if (*c.file != '\0') {
            EXPECT_EQ(report.problem.file, d.file(c.file)) << c.what;
        }
        EXPECT_FALSE(s.loaded) << c.what;
    }
}

TEST_F(UxnmrReaderTest, RecordVariantTakesFrequencyFromSfOnly) {
    // A set whose acquisition file carries SFO1 but no SF keeps specFreq 0.
    std::vector<std::uint8_t> acq = test::paramRecords({.widthHz = 1023.0, .td = 1024});
    // The record is appended to the bytes of a complete set, which can be extended in this way.
    // The frequency is left out of that set, so 400 could only come from SFO1. The missing SF is
    // no error and the load still succeeds.
    auto sfo1 = test::recordF64("SFO1", 400.0);
    acq.insert(acq.end(), sfo1.begin(), sfo1.end());
    dir.write("acqus", acq);
    const std::string path = dir.write("fid", test::int32Bytes(ramp(1024)));
    ASSERT_EQ(readUxnmr(s, path, FileFormat::UxnmrBinary), ReadStatus::Success);
    EXPECT_EQ(s.header.specFreq, 0.0);
}

// The number of blocks follows from the data file's length, not from the size in the parameters. A
// trailing part of a sample is dropped and an empty data file loads with no blocks.
TEST_F(UxnmrReaderTest, DataIsStoredInBlocksOf8192) {
    struct Case {
        std::size_t bytes;
        std::uint8_t blocks;
        std::size_t lastBlockSamples;
    };
    // 100000 bytes are 25000 samples, which is 3 * 8192 + 424 and hence 4 blocks. 3 bytes do not
    // make a sample, and the 3 bytes beyond 32768 add nothing to the single full block.
    for (const Case c : {Case{100000, 4, 424}, Case{3, 0, 0}, Case{32768, 1, 8192},
                         Case{32771, 1, 8192}, Case{0, 0, 0}}) {
        std::vector<std::uint8_t> bytes(c.bytes, 0);
        const std::string path = test::writeUxnmrText(dir, {}, kAcq, kProc);
        // Overwrites the data file of the set with the exact number of bytes, which need not be a
        // multiple of 4.
        dir.write("1r", bytes);
        ASSERT_EQ(readUxnmr(s, path, FileFormat::UxnmrAscii), ReadStatus::Success) << c.bytes;
        EXPECT_EQ(s.blockCount, c.blocks) << c.bytes;
        if (c.blocks > 0) {
            EXPECT_EQ(s.blocks[c.blocks - 1].samples(), c.lastBlockSamples);
        }
        EXPECT_EQ(s.header.size, 1024) << c.bytes;  // the header's size, whatever the data
    }
}

// One shift applies to the whole spectrum, so small values lose bits as well when a single sample
// is large.
TEST_F(UxnmrReaderTest, WideValuesAreReducedToSixteenBits) {
    std::vector<std::int32_t> v(2 * 8192, 0);
    v[0] = 65535;  // first chunk: every sample shifted right by 2
    v[1] = 32767;
    v[8192] = 100;
    const std::string path = test::writeUxnmrText(dir, v, kAcq, kProc);
    ASSERT_EQ(readUxnmr(s, path, FileFormat::UxnmrAscii), ReadStatus::Success);
    EXPECT_EQ(s.sample(0), 16383);
    EXPECT_EQ(s.sample(1), 8191);
    // 100 would fit unchanged and lies in the second block, but it gets the 2-bit shift that the
    // first block required: 100 / 4 = 25.
    EXPECT_EQ(s.sample(8192), 25);
    // The reference keeps the largest magnitude as it was before the reduction.
    EXPECT_EQ(s.scaleReference, 65535.0f);

    // Up to 32767 in magnitude nothing changes; -32768 already needs one bit.
    test::writeUxnmrText(dir, {32767, -32767, 5}, kAcq, kProc);
    // The helper writes into the same directory under the same name, so the earlier path now leads
    // to the new data.
    ASSERT_EQ(readUxnmr(s, path, FileFormat::UxnmrAscii), ReadStatus::Success);
    EXPECT_EQ(s.sample(0), 32767);
    EXPECT_EQ(s.sample(1), -32767);
    EXPECT_EQ(s.scaleReference, 32767.0f);
    // The limit applies to the magnitude, so -32768 counts as 32768 although 16 bits can hold it.
    // The 1-bit shift gives 16383 and -16384.
    test::writeUxnmrText(dir, {32767, -32768}, kAcq, kProc);
    ASSERT_EQ(readUxnmr(s, path, FileFormat::UxnmrAscii), ReadStatus::Success);
    EXPECT_EQ(s.sample(0), 16383);
    EXPECT_EQ(s.sample(1), -16384);
}

// Each case loads a valid spectrum first and then a faulty set. After the failure nothing of the
// earlier spectrum may remain: no samples, no held memory and the status text for an empty
// Spectrum.
TEST_F(UxnmrReaderTest, FailuresLeaveTheSpectrumEmpty) {
    struct Case {
        const char* what;
        std::function<std::string(TempDir&)> make;
        ReadStatus expected;
    };
    const std::vector<Case> cases = {
        {"no acquisition file",
         [](TempDir& d) {
             return d.write("1r", test::int32Bytes({1, 2}));
         },
         ReadStatus::IoError},
        {"no processing file for a 1r",
         [](TempDir& d) {
             d.write("acqus", test::jcampText(kAcq));
             return d.write("1r", test::int32Bytes({1, 2}));
         },
         ReadStatus::IoError},
        {"no data file",
         [](TempDir& d) {
             test::writeUxnmrText(d, {1}, kAcq, kProc);
             std::filesystem::remove(d.path() / "1r");
             return d.file("1r");
         },
         ReadStatus::IoError},
        {"SI = 1",
         [](TempDir& d) {
             Params p = kProc;
             p.si = 1;
             return test::writeUxnmrText(d, {1}, kAcq, p);
         },
         ReadStatus::InvalidFile},
        {"step too small",
         [](TempDir& d) {
             Params a = kAcq;
             a.widthHz = 0.05;
             return test::writeUxnmrText(d, {1}, a, kProc);
         },
         ReadStatus::InvalidFile},
        {"no width",
         [](TempDir& d) {
             Params a = kAcq;
             a.widthHz.reset();
             return test::writeUxnmrText(d, {1}, a, kProc);
         },
         ReadStatus::InvalidFile},
        {"more than 128 blocks of data",
         [](TempDir& d) {
             // 129 * 8192 + 1 samples would need 130 blocks. This is reported as a lack of memory,
             // not as an invalid file.
             return test::writeUxnmrText(d, std::vector<std::int32_t>(129 * 8192 + 1, 1), kAcq,
                                         kProc);
         },
         ReadStatus::NoMemory},
    };
    for (const Case& c : cases) {
        TempDir d;
        // A spectrum loaded before: it is gone whatever the outcome.
        const std::string good = test::writeUxnmrText(dir, ramp(1024), kAcq, kProc);
        // Comes from the fixture's directory, apart from the faulty set in d, so the good files
        // cannot fill in for those a case leaves out.
        ASSERT_EQ(readUxnmr(s, good, FileFormat::UxnmrAscii), ReadStatus::Success);
        EXPECT_EQ(readUxnmr(s, c.make(d), FileFormat::UxnmrAscii), c.expected) << c.what;
        EXPECT_FALSE(s.loaded) << c.what;
        EXPECT_EQ(s.storedSamples(), 0u) << c.what;
        EXPECT_EQ(heap.held(), 0u) << c.what;
        EXPECT_EQ(s.statusText(), "no spectrum in RAM");
    }
}

// Wherever memory runs out, the load must fail with NoMemory and give back what it had already
// taken.
TEST_F(UxnmrReaderTest, TooLittleMemoryGivesStatus2AtEveryStep) {
    const std::string path = test::writeUxnmrText(dir, ramp(3 * 8192), kAcq, kProc);
    // Below the transfer buffer, at the first block, and part way through the data.
    for (std::size_t budget : {kMemoryReserve + 30000, kMemoryReserve + 32768 + 1000,
                               kMemoryReserve + 32768 + 2 * 8192 * 2}) {
        heap.setBudget(budget);
        EXPECT_EQ(readUxnmr(s, path, FileFormat::UxnmrAscii), ReadStatus::NoMemory) << budget;
        EXPECT_FALSE(s.loaded);
        EXPECT_EQ(heap.held(), 0u);
    }
    // With the default budget the same file loads into the same Spectrum, so the failed attempts
    // have not left it unusable.
    heap.setBudget(HeapBudget::kDefaultBytes);
    EXPECT_EQ(readUxnmr(s, path, FileFormat::UxnmrAscii), ReadStatus::Success);
}

}  // namespace
}  // namespace qolmar
