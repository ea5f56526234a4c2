// "qolmar-cli process": a decay with its own parameters, a legacy-family decay without any, the
// batch form, and every refusal, which writes nothing and leaves no temporary folder behind.
#include "ProcessCommand.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "processing/ParameterText.h"
#include "processing/SyntheticDecay.h"
#include "support/FamilyFixtures.h"
#include "support/ScopedVariable.h"
#include "support/TempDir.h"
#include "support/UxnmrFixture.h"

namespace qolmar {
namespace {

namespace fs = std::filesystem;

constexpr double kSwh = 1000.0;  // Hz

std::vector<double> readInt32(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> b((std::istreambuf_iterator<char>(in)), {});
    std::vector<double> v(b.size() / 4);
    for (std::size_t k = 0; k < v.size(); ++k) {
        v[k] = static_cast<std::int32_t>(b[4 * k] | (b[4 * k + 1] << 8) | (b[4 * k + 2] << 16) |
                                         (static_cast<std::uint32_t>(b[4 * k + 3]) << 24));
    }
    return v;
}

std::size_t tallest(const std::vector<double>& v) {
    return static_cast<std::size_t>(std::max_element(v.begin(), v.end()) - v.begin());
}

class ProcessCommand : public ::testing::Test {
  protected:
    struct Run {
        int code;
        std::string out, err;
    };
    Run run(ProcessRequest request) {
        std::ostringstream out, err;
        HeapBudget heap;
        const int code = runProcess(out, err, request, heap);
        // Whatever happened, no processed set is left in the temporary folder.
        EXPECT_TRUE(fs::is_empty(temporary.path())) << "a temporary folder is left";
        return {code, out.str(), err.str()};
    }

    // An experiment dir/name with a decay of one line (hz from the transmitter, phase in
    // degrees), delayed by the digital filter, and the acquisition and processing files.
    // td: the TD stored, when it is not the number of words.
    std::string experiment(const std::string& name, const std::string& processing,
                           std::size_t words = 4096, std::optional<std::size_t> td = {},
                           const std::vector<test::Line>& lines = {{150.0, 3.0, 30.0, 1e6}}) {
        const auto decay =
            test::decayWords(lines, AcquisitionMode::DigitalQuadrature, kSwh, words / 2, 20.5);
        std::vector<std::int32_t> ints;
        for (std::size_t k = 0; k < std::min(words, decay.size()); ++k)
            ints.push_back(static_cast<std::int32_t>(std::lround(decay[k])));
        ints.resize(words);
        dir.write(name + "/acqus", "##TITLE= a\n##JCAMP-DX= 5.0\n##$SW_h= 1000\n##$TD= " +
                                       std::to_string(td.value_or(words)) +
                                       "\n##$SFO1= 400.0001\n##$O1= 100\n##$BF1= 400\n"
                                       "##$AQ_mod= 3\n##$GRPDLY= 20.5\n##$BYTORDA= 0\n"
                                       "##$DTYPA= 0\n##END=\n");
        if (!processing.empty())
            dir.write(name + "/pdata/1/procs", "##TITLE= p\n" + processing + "##END=\n");
        dir.write(name + "/fid", test::int32Bytes(ints));
        return (dir.path() / name).string();
    }

    test::TempDir dir;
    test::TempDir temporary;
    test::ScopedVariable tmpdir{"TMPDIR", temporary.path().string()};
};

// The stored SI, window and phase: the line where its frequency puts it, upright, on the
// spectrometer's axis: OFFSET = (SFO1 / SF - 1) x 10^6 + SW_h / 2 / SF.
TEST_F(ProcessCommand, UsesTheStoredParameters) {
    const std::string exp =
        experiment("exp", "##$SI= 4096\n##$WDW= 1\n##$LB= 1\n##$PHC0= 30\n##$PHC1= 0\n##$SR= 0\n");
    const fs::path out = dir.path() / "out";
    const Run r = run({.paths = {exp, out.string()}});
    ASSERT_EQ(r.code, 0) << r.err;
    const auto real = readInt32(out / "pdata" / "1" / "1r");
    ASSERT_EQ(real.size(), 4096u);
    const double expected = (kSwh / 2 - 150.0) / kSwh * 4096;  // 1433.6
    EXPECT_LE(std::abs(static_cast<double>(tallest(real)) - expected), 1.0);
    const auto imag = readInt32(out / "pdata" / "1" / "1i");
    EXPECT_LT(std::abs(imag[tallest(real)]), 0.1 * real[tallest(real)]) << "in phase";
    ParameterText procs;
    ASSERT_TRUE(procs.addFile((out / "pdata" / "1" / "procs").string()));
    EXPECT_NEAR(procs.number("OFFSET").value_or(0), 0.25 + 1.25, 1e-6);
    EXPECT_NEAR(procs.number("SF").value_or(0), 400.0, 1e-9);
    EXPECT_NEAR(procs.number("SW_p").value_or(0), kSwh, 1e-9);
}

// The decay is transformed at the precision of its 32-bit words: a line 2^-21 of the tallest,
// below the 16 bits a loaded record keeps of them, comes out at its point and its height (the
// difference to the same decay without it, which takes out the tall line's tail).
TEST_F(ProcessCommand, KeepsTheFullDynamicRangeOfTheDecay) {
    constexpr double kTall = 1073741824.0;  // 2^30
    const double ratio = std::ldexp(1.0, -21);
    const std::string procs = "##$SI= 4096\n##$WDW= 0\n##$PHC0= 30\n##$PHC1= 0\n##$SR= 0\n";
    const test::Line tallLine{150.0, 3.0, 30.0, kTall};
    std::vector<std::vector<double>> real;
    for (const auto& lines :
         {std::vector<test::Line>{tallLine},
          std::vector<test::Line>{tallLine, {-250.0, 3.0, 30.0, kTall * ratio}}}) {
        const std::string name = "exp" + std::to_string(real.size());
        const fs::path out = dir.path() / ("out" + std::to_string(real.size()));
        const Run r = run({.paths = {experiment(name, procs, 4096, {}, lines), out.string()}});
        ASSERT_EQ(r.code, 0) << r.err;
        real.push_back(readInt32(out / "pdata" / "1" / "1r"));
        ASSERT_EQ(real.back().size(), 4096u);
    }
    const std::size_t tall = tallest(real[1]);
    EXPECT_LE(std::abs(static_cast<double>(tall) - 1433.6), 1.0);
    // The small line's point: (SW_h / 2 + 250) / SW_h x SI = 3072.
    std::vector<double> small(real[1].size());
    for (std::size_t j = 0; j < small.size(); ++j)
        small[j] = real[1][j] - real[0][j];
    const std::size_t at = tallest(small);
    EXPECT_LE(std::abs(static_cast<double>(at) - 3072.0), 1.0);
    EXPECT_NEAR(small[at] / real[1][tall], ratio, 0.05 * ratio);
}

// A decay of a legacy family has no processing parameters: the header's width and frequency,
// the transmitter in the middle, automatic phase.
TEST_F(ProcessCommand, TakesALegacyFamilyDecayAsItIs) {
    const auto decay = test::decayWords({{-200.0, 3.0, 70.0, 1e4}},
                                        AcquisitionMode::DigitalQuadrature, kSwh, 2048);
    const std::vector<float> floats(decay.begin(), decay.end());
    const std::string fid = test::writeWinnmr(
        dir, "exp.fid", floats, {.widthHz = kSwh, .td = 4096, .freq = 400.0}, std::nullopt, false);
    const fs::path out = dir.path() / "out";
    const Run r = run({.paths = {fid, out.string()}, .family = "topspin", .size = "8192"});
    ASSERT_EQ(r.code, 0) << r.err;
    const auto real = readInt32(out / "pdata" / "1" / "1r");
    ASSERT_EQ(real.size(), 8192u);
    EXPECT_LE(std::abs(static_cast<double>(tallest(real)) - (kSwh / 2 + 200.0) / kSwh * 8192), 1.0);
}

TEST_F(ProcessCommand, BatchAndReplacementAsConvert) {
    const std::string a = experiment("set/1", "##$SI= 2048\n");
    const std::string b = experiment("set/2", "");
    fs::create_directory(dir.path() / "all");
    const std::string all = (dir.path() / "all").string();
    Run r = run({.paths = {a, b}, .family = "jcamp", .outDir = all});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_TRUE(fs::exists(dir.path() / "all" / "set-1.jdx"));
    EXPECT_TRUE(fs::exists(dir.path() / "all" / "set-2.jdx"));
    const auto before = fs::last_write_time(dir.path() / "all" / "set-1.jdx");
    r = run({.paths = {a, (dir.path() / "all" / "set-1.jdx").string()}, .family = "jcamp"});
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find("--force"), std::string::npos) << r.err;
    EXPECT_EQ(fs::last_write_time(dir.path() / "all" / "set-1.jdx"), before);
    r = run({.paths = {a, (dir.path() / "all" / "set-1.jdx").string()},
             .family = "jcamp",
             .force = true});
    EXPECT_EQ(r.code, 0) << r.err;
}

// Bad input: one line naming the fault, exit code 2, nothing written.
TEST_F(ProcessCommand, RefusesBadInputWritingNothing) {
    struct Case {
        ProcessRequest request;
        std::string reason;
    };
    const std::string good = experiment("good", "");
    experiment("one", "", 64, 1);
    experiment("odd", "", 64, 7);
    experiment("empty", "", 0);
    const std::string out = (dir.path() / "out").string();
    const auto with = [&](std::string input, auto change) {
        ProcessRequest r{.paths = {std::move(input), out}};
        change(r);
        return r;
    };
    const auto keep = [](ProcessRequest&) {};
    const Case cases[] = {
        {with(good, [](ProcessRequest& r) { r.window = "hann"; }), "--window"},
        {with(good, [](ProcessRequest& r) { r.lb = "nan"; }), "--lb is not a finite"},
        {with(good, [](ProcessRequest& r) { r.lb = "inf"; }), "--lb is not a finite"},
        {with(good, [](ProcessRequest& r) { r.lb = "1,5"; }), "--lb takes a number"},
        {with(good, [](ProcessRequest& r) { r.size = "1000"; }), "power of two"},
        {with(good, [](ProcessRequest& r) { r.size = "4194304"; }), "beyond"},
        {with(good, [](ProcessRequest& r) { r.phase = "10,x"; }), "--phase"},
        {with(good, [](ProcessRequest& r) { r.window = "gm"; }), "GB"},
        {with(good, [](ProcessRequest& r) { r.family = "xl100"; }), "no writer"},
        {with(good, [&](ProcessRequest& r) { r.outDir = out; }), "process: " + out + " is not"},
        {with((dir.path() / "one").string(), keep), "at least two points"},
        {with((dir.path() / "odd").string(), keep), "odd number"},
        {with((dir.path() / "empty").string(), keep), "cannot be"},
        {with((dir.path() / "missing").string(), keep), "cannot be loaded"},
    };
    for (const Case& c : cases) {
        const Run r = run(c.request);
        EXPECT_EQ(r.code, 2) << c.reason;
        EXPECT_NE(r.err.find(c.reason), std::string::npos) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        EXPECT_FALSE(fs::exists(out)) << c.reason;
    }
}

// A size beyond the memory budget is refused before anything is written.
TEST_F(ProcessCommand, RefusesASizeBeyondTheMemoryBudget) {
    const std::string exp = experiment("exp", "");
    std::ostringstream out, err;
    HeapBudget heap(std::size_t{8} << 20);
    const int code = runProcess(
        out, err, {.paths = {exp, (dir.path() / "out").string()}, .size = "1048576"}, heap);
    EXPECT_EQ(code, 2);
    EXPECT_NE(err.str().find("not enough memory"), std::string::npos) << err.str();
    EXPECT_FALSE(fs::exists(dir.path() / "out"));
}

}  // namespace
}  // namespace qolmar
