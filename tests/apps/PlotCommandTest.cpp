// "qolmar-cli plot": the figure of a spectrum file in each format, checked by the tools a reader
// opens it with (xmllint, rsvg-convert, pdftoppm) and against golden pictures; several inputs;
// a million points in a small SVG; inputs that fail, usage errors and an output that cannot be
// written.
#include "PlotCommand.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/FamilyFixtures.h"
#include "support/Raster.h"
#include "support/TempDir.h"
#include "support/UxnmrFixture.h"

namespace qolmar {
namespace {

namespace fs = std::filesystem;

// Lorentzian lines (ppm, relative height) on a 400 MHz axis from 11 down to -1 ppm, as CALM
// samples of n points.
std::vector<std::int16_t> linesAt(int n, const std::vector<std::pair<double, double>>& lines) {
    std::vector<std::int16_t> samples;
    for (int i = 0; i < n; ++i) {
        const double ppm = 11.0 - 12.0 * i / (n - 1);
        double v = 0.0;
        for (const auto& [at, height] : lines) {
            const double d = (ppm - at) / 0.01;
            v += height / (1.0 + d * d);
        }
        samples.push_back(static_cast<std::int16_t>(std::lround(30000.0 * v)));
    }
    return samples;
}

test::CalmHeader axisOf(int n) {
    const double width = 12.0 * 400.0;
    return {.size = n,
            .specFreq = 400.0,
            .widthHz = width,
            .offsetHz = -400.0,
            .hzPerPoint = width / (n - 1)};
}

bool run(const std::string& command) {
    return std::system((command + " 2>&1").c_str()) == 0;
}

std::string withoutSpaces(std::string s) {
    std::erase(s, ' ');
    return s;
}

std::string shellQuoted(const std::string& s) {
    return "'" + s + "'";
}

class PlotCommand : public ::testing::Test {
  protected:
    PlotCommand() {
        spectrum = dir.write(
            "ethyl.clm",
            test::calmFile(axisOf(4096),
                           linesAt(4096, {{7.26, 0.4}, {4.12, 0.6}, {2.05, 1.0}, {1.26, 0.9}})));
    }
    int plot(PlotRequest request) {
        std::ostringstream err;
        const int code = runPlot(err, request, heap);
        said = err.str();
        return code;
    }
    static void needTool(const char* path) {
        if (std::string(path).empty())
            GTEST_SKIP() << "a figure reader is not installed (scripts/install-deps)";
    }

    test::TempDir dir;
    HeapBudget heap;
    std::string spectrum;
    std::string said;
};

// One spectrum in each format, as its reader sees it. The vector formats are turned into a
// picture at 150 dpi by the tools of the Debian desktop; the PNG is the figure itself.
TEST_F(PlotCommand, EachFormatOpensInItsReaderAndLooksLikeItsGoldenPicture) {
    needTool(QOLMAR_RSVG_CONVERT);
    needTool(QOLMAR_PDFTOPPM);
    needTool(QOLMAR_XMLLINT);
    struct Case {
        const char* output;
        const char* size;
        const char* golden;
    };
    const Case cases[] = {
        {"ethyl.svg", "", "plot-svg"},
        {"ethyl.pdf", "", "plot-pdf"},
        {"ethyl.png", "600x400", "plot-png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.output);
        const std::string out = dir.file(c.output);
        ASSERT_EQ(plot({.inputs = {spectrum}, .output = out, .size = c.size}), 0) << said;
        EXPECT_EQ(said, "");
        const std::string picture = dir.file(std::string(c.golden) + ".png");
        const std::string ext = fs::path(out).extension().string();
        if (ext == ".svg") {
            ASSERT_TRUE(run(std::string(QOLMAR_XMLLINT) + " --noout " + shellQuoted(out)));
            ASSERT_TRUE(run(std::string(QOLMAR_RSVG_CONVERT) + " -d 150 -p 150 -o " +
                            shellQuoted(picture) + " " + shellQuoted(out)));
        } else if (ext == ".pdf") {
            ASSERT_TRUE(run(std::string(QOLMAR_PDFTOPPM) + " -r 150 -png -singlefile " +
                            shellQuoted(out) + " " +
                            shellQuoted(picture.substr(0, picture.size() - 4))));
        } else {
            fs::copy_file(out, picture);
        }
        EXPECT_TRUE(test::matchesGoldenRaster(picture, c.golden));
    }
}

// The words of a figure as a reader of the PDF finds them: the title (the input's name), the
// nucleus and observe frequency, the axis label and round tick values; a decay on a time axis.
TEST_F(PlotCommand, TheFigureNamesItsNucleusFrequencyAndAxis) {
    needTool(QOLMAR_PDFTOTEXT);
    std::vector<std::int32_t> samples(1000, 0);
    samples[500] = 100000;
    const std::string processed =
        test::writeUxnmrText(dir, samples, {.widthHz = 5000.0, .td = 1000, .freq = 100.6},
                             {.si = 1000, .freq = 100.6, .offsetPpm = 80.0, .sf = 100.6});
    // The acquisition parameters name the observed nucleus.
    std::string acqus(reinterpret_cast<const char*>(test::readAll(dir.file("acqus")).data()),
                      test::readAll(dir.file("acqus")).size());
    dir.write("acqus", acqus + "##$NUC1= <13C>\r\n");
    test::TempDir decayDir;
    const std::string decay =
        decayDir.write("fid.clm", test::calmFile({.ftDone = 0, .size = 1000, .widthHz = 999.0},
                                                 std::vector<std::int16_t>(1000, 100)));
    struct Case {
        std::string input;
        PlotRequest request;
        std::vector<std::string> words;
    };
    const Case cases[] = {
        {processed, {.title = ""}, {"1r", "\u00b9\u00b3C, 100.60 MHz", "\u03b4 / ppm", "80", "60"}},
        {processed, {.title = "Sample 7"}, {"Sample 7", "\u00b9\u00b3C"}},
        {processed, {.hz = "8000:6500"}, {"\u03bd / Hz", "7000", "8000"}},
        {decay, {}, {"fid.clm", "t / s", "0.0", "0.4"}},
    };
    for (const Case& c : cases) {
        PlotRequest request = c.request;
        request.inputs = {c.input};
        request.output = dir.file("words.pdf");
        ASSERT_EQ(plot(request), 0) << said;
        ASSERT_TRUE(run(std::string(QOLMAR_PDFTOTEXT) + " " + shellQuoted(request.output) + " " +
                        shellQuoted(dir.file("words.txt"))));
        // pdftotext keeps or drops the spaces of small text as its version sees fit.
        const auto bytes = test::readAll(dir.file("words.txt"));
        const std::string text = withoutSpaces(std::string(bytes.begin(), bytes.end()));
        for (const std::string& word : c.words)
            EXPECT_NE(text.find(withoutSpaces(word)), std::string::npos) << word << " in:\n"
                                                                         << text;
    }
    // --no-title leaves the input's name out.
    ASSERT_EQ(plot({.inputs = {processed}, .output = dir.file("plain.pdf"), .noTitle = true}), 0);
    ASSERT_TRUE(run(std::string(QOLMAR_PDFTOTEXT) + " " + shellQuoted(dir.file("plain.pdf")) + " " +
                    shellQuoted(dir.file("plain.txt"))));
    const auto plain = test::readAll(dir.file("plain.txt"));
    EXPECT_EQ(std::string(plain.begin(), plain.end()).find("1r"), std::string::npos);
}

// A file name in another encoding than UTF-8 is drawn with U+FFFD for the byte it cannot show, in
// every format, instead of failing the figure.
TEST_F(PlotCommand, ANameInAnotherEncodingIsStillDrawn) {
    const std::string latin1 = dir.write("probe_\xe4.clm", test::readAll(spectrum));
    for (const char* output : {"latin.svg", "latin.pdf", "latin.png"}) {
        EXPECT_EQ(plot({.inputs = {latin1}, .output = dir.file(output)}), 0) << output << said;
        EXPECT_GT(fs::file_size(dir.file(output)), 0u) << output;
    }
    if (std::string(QOLMAR_PDFTOTEXT).empty())
        return;
    ASSERT_TRUE(run(std::string(QOLMAR_PDFTOTEXT) + " " + shellQuoted(dir.file("latin.pdf")) + " " +
                    shellQuoted(dir.file("latin.txt"))));
    const auto bytes = test::readAll(dir.file("latin.txt"));
    EXPECT_NE(std::string(bytes.begin(), bytes.end()).find("probe_\uFFFD.clm"), std::string::npos);
}

// A spike of one point among a million stays in the figure, and the figure stays small.
TEST_F(PlotCommand, AMillionPointsMakeASmallSvgThatLosesNoLine) {
    needTool(QOLMAR_RSVG_CONVERT);
    const int n = 1 << 20;
    std::vector<std::int16_t> samples(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        samples[static_cast<std::size_t>(i)] =
            static_cast<std::int16_t>((std::int64_t{i} * 7919) % 601 - 300);
    samples[654321] = 30000;
    const std::string big = dir.write("big.clm", test::calmFile(axisOf(n), samples));
    const std::string out = dir.file("big.svg");
    ASSERT_EQ(plot({.inputs = {big}, .output = out}), 0) << said;
    EXPECT_LT(fs::file_size(out), 300u * 1024);
    // Noise of one per cent of the spike: only the spike reaches the upper half of the plot.
    ASSERT_TRUE(run(std::string(QOLMAR_RSVG_CONVERT) + " -d 150 -p 150 -o " +
                    shellQuoted(dir.file("big.png")) + " " + shellQuoted(out)));
    const test::Raster r = test::readRaster(dir.file("big.png"));
    const double spikeX = (11.0 - (11.0 - 12.0 * 654321.0 / (n - 1))) / 12.0;  // of the axis
    int inkedColumns = 0, spikeColumn = -1;
    for (int x = 0; x < r.width; ++x) {
        if (r.inked(x, r.height / 3)) {
            ++inkedColumns;
            spikeColumn = x;
        }
    }
    EXPECT_GE(inkedColumns, 1);
    EXPECT_LE(inkedColumns, 4);
    EXPECT_NEAR(static_cast<double>(spikeColumn) / r.width, spikeX, 0.05);
}

// Several inputs: a legend names each, the caption gives nucleus and frequency once, and an input
// that fails is named while the others are still drawn.
TEST_F(PlotCommand, AnInputThatFailsIsNamedAndTheOthersDrawn) {
    const std::string second =
        dir.write("second.clm", test::calmFile(axisOf(2048), linesAt(2048, {{3.0, 1.0}})));
    for (const bool stack : {false, true}) {
        const std::string out = dir.file(stack ? "stack.png" : "overlay.png");
        EXPECT_EQ(plot({.inputs = {spectrum, dir.file("missing.clm"), second},
                        .output = out,
                        .overlay = !stack,
                        .stack = stack}),
                  2);
        EXPECT_NE(said.find("qolmar-cli plot: "), std::string::npos);
        EXPECT_NE(said.find("missing.clm"), std::string::npos) << said;
        EXPECT_EQ(said.find('\n'), said.size() - 1) << said;  // one line
        const test::Raster r = test::readRaster(out);
        ASSERT_GT(r.width, 0) << out;
        // Two colours of curve: the second input's blue is there.
        bool blue = false;
        for (const test::Rgb8& p : r.pixels)
            blue = blue || (p.b - p.r > 60 && p.b - p.g > 25);
        EXPECT_TRUE(blue);
    }
    // Nothing loads: nothing is written, and a figure already there keeps its contents.
    const std::string kept = dir.write("kept.svg", std::string("old"));
    EXPECT_EQ(plot({.inputs = {dir.file("missing.clm")}, .output = kept}), 2);
    EXPECT_NE(said.find("nothing to draw"), std::string::npos) << said;
    EXPECT_EQ(test::readAll(kept), std::vector<std::uint8_t>({'o', 'l', 'd'}));
}

// A decay loads but has no ppm or Hz axis: with --ppm it is named like an input that fails to
// load, and without it, it cannot share an axis with a spectrum.
TEST_F(PlotCommand, ADecayHasNoFrequencyAxis) {
    const std::string decay =
        dir.write("fid.clm", test::calmFile({.ftDone = 0, .size = 100, .widthHz = 99.0},
                                            std::vector<std::int16_t>(100, 100)));
    struct Case {
        PlotRequest request;
        const char* message;
    };
    const Case cases[] = {
        {{.inputs = {spectrum, decay}, .ppm = "8:1"}, "fid.clm: a free induction decay has no ppm"},
    };
    for (const Case& c : cases) {
        PlotRequest request = c.request;
        request.output = dir.file("f.svg");
        EXPECT_EQ(plot(request), 2) << c.message;
        EXPECT_NE(said.find(c.message), std::string::npos) << said;
        EXPECT_TRUE(fs::exists(request.output)) << c.message;  // the other input is drawn
        fs::remove(request.output);
    }
    // A decay with a spectrum has no axis they share.
    EXPECT_EQ(plot({.inputs = {spectrum, decay}, .output = dir.file("f.svg")}), 2);
    EXPECT_NE(said.find("cannot share one axis"), std::string::npos) << said;
}

TEST_F(PlotCommand, UsageErrorsWriteNothingAndSayWhy) {
    struct Case {
        PlotRequest request;
        const char* message;
    };
    const std::string out = dir.file("f.svg");
    const Case cases[] = {
        {{.inputs = {spectrum}, .output = dir.file("f.jpg")}, "must end in .svg, .pdf or .png"},
        {{.inputs = {spectrum}, .output = out, .overlay = true, .stack = true},
         "--overlay and --stack"},
        {{.inputs = {spectrum}, .output = out, .ppm = "5:1", .hz = "500:100"}, "--ppm and --hz"},
        {{.inputs = {spectrum}, .output = out, .ppm = "5"}, "--ppm 5: give HIGH:LOW"},
        {{.inputs = {spectrum}, .output = out, .ppm = "3:3"}, "two different numbers"},
        {{.inputs = {spectrum}, .output = out, .hz = "a:b"}, "--hz a:b"},
        {{.inputs = {spectrum}, .output = out, .ppm = "80:60"}, "misses every input"},
        {{.inputs = {spectrum}, .output = out, .size = "85"}, "--size 85: give WIDTHxHEIGHT"},
        {{.inputs = {spectrum}, .output = out, .size = "85x2"}, "20 to 1000 millimetres"},
        {{.inputs = {spectrum}, .output = dir.file("f.png"), .size = "20000x800"},
         "100 to 10000 pixels"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(plot(c.request), 2) << c.message;
        EXPECT_NE(said.find(c.message), std::string::npos) << said;
        EXPECT_FALSE(fs::exists(c.request.output)) << c.message;
    }
}

TEST_F(PlotCommand, AFigureThatCannotBeWrittenIsAFailure) {
    EXPECT_EQ(plot({.inputs = {spectrum}, .output = dir.file("no/such/dir/f.svg")}), 1);
    EXPECT_NE(said.find("cannot write"), std::string::npos) << said;
}

}  // namespace
}  // namespace qolmar
