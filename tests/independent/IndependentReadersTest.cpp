// Readers of today's formats that qolmar does not share open its output: brukerconverter the
// TopSpin experiment folder, jcampconverter the JCAMP-DX file (tests/independent/
// read-spectrum.js). The axis they compute agrees with qolmar's within one point, and the
// tallest peak lies at the same ppm within one point: for the real menthol experiment and for
// spectra of the legacy families. The figures are printed.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>

#include "InputLoad.h"
#include "convert/Converter.h"
#include "formats/FormatRegistry.h"
#include "formats/SpectrumExport.h"
#include "formats/jcamp/JcampFile.h"
#include "support/FamilyFixtures.h"
#include "support/SpectrumSets.h"
#include "support/TempDir.h"

namespace qolmar {
namespace {

namespace fs = std::filesystem;

// The build supplies the folder as a string macro. NODE_PATH is pointed at its node_modules, and
// SetUp looks there for the marker that decides between skipping and running.
const fs::path kReaders = QOLMAR_NODE_READERS;

// What a reader computed: the "key: value" lines of read-spectrum.js.
using Reading = std::map<std::string, double>;

// Runs the script through a shell pipe and parses its output as it arrives. An empty map is the
// one sign of failure: the pipe could not be opened, the script ended with a non-zero status, or
// no line had the "key: value" form. The raw text is also gathered in output, so that the caller
// can show the script's own message.
Reading readWithNode(const std::string& kind, const std::string& path, std::string& output) {
    // The macro is joined to its neighbours by literal concatenation, so it must be a string
    // literal. The single quotes keep a path with spaces in one shell argument; the path itself
    // must hold no single quote. 2>&1 brings error messages into the same pipe.
    const std::string command = "NODE_PATH='" + (kReaders / "node_modules").string() +
                                "' node '" QOLMAR_READ_SPECTRUM_JS "' " + kind + " '" + path +
                                "' 2>&1";
    Reading r;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return r;
    char line[512];
    // Each fgets result is parsed as a line of its own, so a "key: value" line has to fit in 511
    // characters including its line break.
    while (std::fgets(line, sizeof line, pipe) != nullptr) {
        output += line;
        const std::string text(line);
        const std::size_t colon = text.find(": ");
        // For "points: 4096" the colon is at index 6, so the key is the first 6 characters and the
        // number starts at index 8. Text that is no number is stored as 0.
        if (colon != std::string::npos)
            r[text.substr(0, colon)] = std::strtod(text.c_str() + colon + 2, nullptr);
    }
    // Figures printed before a failure are dropped, so that a half-finished run cannot pass as a
    // reading.
    if (pclose(pipe) != 0)
        r.clear();
    return r;
}

// Runs tests/independent/jcamp-values.js with arguments; its output, empty when it failed.
std::string jcampValues(const std::string& arguments) {
    // The arguments go into the command as they are, so the caller puts the quotes around a file
    // name.
    const std::string command = "NODE_PATH='" + (kReaders / "node_modules").string() +
                                "' node '" QOLMAR_JCAMP_VALUES_JS "' " + arguments + " 2>&1";
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return output;
    char line[512];
    // Pieces are joined before anything is parsed, so the length of a line does not matter here.
    while (std::fgets(line, sizeof line, pipe) != nullptr)
        output += line;
    // A non-zero exit status puts "failed: " in front of the text. Callers that expect a silent
    // run compare with an empty string and so show the script's message when it fails.
    return pclose(pipe) == 0 ? output : "failed: " + output;
}

// What jcampconverter read from a file: "points", "firstX", "lastX" and every "y".
struct NodeValues {
    // Keyed by the text before ": "; a label that comes twice keeps its last value. The tests read
    // it with at(), which throws when the label is absent.
    std::map<std::string, double> labels;
    // The values in the order of their lines, so that the index is the number of the point.
    std::vector<double> y;
};

// Sorts the lines into ordinates and labels by their key. Lines without ": " are passed over, so
// other text the script prints does no harm unless it has that form.
NodeValues parseValues(const std::string& output) {
    NodeValues v;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        const std::size_t colon = line.find(": ");
        if (colon == std::string::npos)
            continue;
        const double value = std::strtod(line.c_str() + colon + 2, nullptr);
        // The whole key is compared, not its first letter: a key that merely begins with "y"
        // becomes a label.
        if (line.compare(0, colon, "y") == 0)
            v.y.push_back(value);
        else
            v.labels[line.substr(0, colon)] = value;
    }
    return v;
}

// qolmar and jcampconverter read file alike: the number of points, the first and last X (Hz)
// and every Y value, exactly.
void expectSameReading(const std::string& what, const std::string& file) {
    // An ASSERT in this helper leaves the helper alone. A loop in the calling test therefore goes
    // on to its next file after a failure here.
    const NodeValues node = parseValues(jcampValues("read '" + file + "'"));
    // Declared before the content that is built on it, so that it is destroyed after it.
    HeapBudget heap;
    JcampContent c(heap);
    const JcampProblem problem = readJcampFile(file, c);
    // A problem converts to true, so false means that the file was read.
    ASSERT_FALSE(problem) << what << ": " << problem.message;
    // Must hold before the loop below, which uses one index for both sets of values.
    ASSERT_EQ(node.y.size(), c.real.size()) << what;
    EXPECT_EQ(node.labels.at("points"), static_cast<double>(c.real.size())) << what;
    EXPECT_DOUBLE_EQ(node.labels.at("firstX"), c.firstAxis) << what;
    EXPECT_DOUBLE_EQ(node.labels.at("lastX"), c.lastAxis) << what;
    std::size_t differing = 0;
    for (std::size_t i = 0; i < node.y.size(); ++i) {
        // The counter goes up for a differing value only, because && stops at an equal one. The
        // first five differences are reported one by one; later ones are still counted, which the
        // printed summary needs.
        if (node.y[i] != c.realValue(i) && differing++ < 5)
            ADD_FAILURE() << what << ": y[" << i << "] " << node.y[i] << " vs " << c.realValue(i);
    }
    std::printf("%-28s %zu points, X %g .. %g, every Y equal: %s\n", what.c_str(), c.real.size(),
                c.firstAxis, c.lastAxis, differing == 0 ? "yes" : "no");
}

// qolmar's axis and tallest peak of a loaded spectrum, as "qolmar-cli info" gives them.
struct Axis {
    // Counts points rather than words: a spectrum with two words per point has half as many points
    // as its header's size.
    std::int64_t points = 0;
    double leftPpm = 0, rightPpm = 0, ppmPerPoint = 0, peakPpm = 0;
};

// Works the axis out from the header alone and finds the peak by a scan of the samples. compare
// holds the readers' figures against this result.
Axis axisOf(const Spectrum& s) {
    const SpectrumHeader& h = s.header;
    // The header's size counts words, and so do the indexes in this function. Dividing by k gives
    // points.
    const int k = s.wordsPerPoint();
    Axis a;
    a.points = h.size / k;
    const auto ppmAt = [&](std::int64_t word) {
        // The last word lies at offsetHz and each word to its left adds hzPerPoint; dividing by
        // the frequency in MHz turns Hz into ppm. With size 2000, 25000/1999 Hz per point, offset
        // -2000 Hz and 100.6 MHz, word 0 is at 23000/100.6 = 228.63 ppm and word 1999 at
        // -2000/100.6 = -19.88 ppm.
        return ((h.size - 1.0 - static_cast<double>(word)) * h.hzPerPoint + h.offsetHz) /
               h.specFreq;
    };
    a.leftPpm = ppmAt(0);
    a.rightPpm = ppmAt(h.size - 1);
    // Between the two ends lie points - 1 steps, so the spectrum needs at least two points. In the
    // example above a step is 248.51/1999 = 0.124 ppm, which is the tolerance compare allows.
    a.ppmPerPoint = std::fabs(a.leftPpm - a.rightPpm) / double(a.points - 1);
    std::int64_t peak = 0;
    const auto stored = static_cast<std::int64_t>(s.storedSamples());
    // The scan ends at the shorter of the header's size and the samples held, so it does not read
    // past the data when the header promises more. Stepping by k looks at the first word of each
    // point only.
    for (std::int64_t w = 0; w < std::min<std::int64_t>(h.size, stored); w += k) {
        // Magnitudes are compared, so a negative peak counts as well. Of equal heights the
        // leftmost wins, because only a greater one replaces it.
        if (std::abs(s.sample(static_cast<std::size_t>(w))) >
            std::abs(s.sample(static_cast<std::size_t>(peak))))
            peak = w;
    }
    // With no samples held the peak index is still 0, and this gives the left end of the axis.
    a.peakPpm = ppmAt(peak);
    return a;
}

// The real menthol experiment of the shared real-data folder.
fs::path mentholExperiment() {
    // Without the variable the path is relative to the directory the test is run from. The folder
    // need not exist: the tests look for its acqus file and skip when it is absent.
    const char* root = std::getenv("QOLMAR_REALDATA");
    return fs::path(root != nullptr ? root : "../shared/realdata") / "menthol-1h" / "10";
}

// The little-endian 32-bit integers of a data file.
std::vector<std::int32_t> int32File(const fs::path& file) {
    // A file that cannot be opened gives an empty vector; the size comparisons in the tests then
    // fail.
    std::ifstream in(file, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
    // One to three bytes left over at the end are ignored.
    std::vector<std::int32_t> values(bytes.size() / 4);
    for (std::size_t i = 0; i < values.size(); ++i) {
        // Read as unsigned, since a signed char of 0x80 or more would spread its sign bits over
        // the higher bytes.
        const auto* b = reinterpret_cast<const unsigned char*>(bytes.data()) + 4 * i;
        // Putting the bytes together by shifts gives the same number on any host byte order. FE FF
        // FF FF becomes 0xFFFFFFFE, which is -2. The top byte is widened to unsigned first, so
        // that its shift does not run into the sign bit of an int.
        values[i] = static_cast<std::int32_t>(b[0] | b[1] << 8 | b[2] << 16 |
                                              static_cast<std::uint32_t>(b[3]) << 24);
    }
    return values;
}

// Decides before each test whether the readers can be used, and gives the tests a folder for their
// files and the comparison that several of them share.
class IndependentReaders : public ::testing::Test {
  protected:
    void SetUp() override {
        // A marker file, whose text is the reason, stands for an installation that could not be
        // made. That skips the test, whereas readers that are absent without the marker fail it
        // below.
        if (fs::exists(kReaders / "unreachable")) {
            std::ostringstream why;
            why << std::ifstream(kReaders / "unreachable").rdbuf();
            GTEST_SKIP() << "the independent readers are not installed: " << why.str();
        }
        ASSERT_TRUE(fs::exists(kReaders / "node_modules" / "brukerconverter"))
            << "run ctest, whose independent_readers.install test installs them into " << kReaders
            << " (scripts/install-node-readers)";
    }

    // Converts the spectrum input to both targets and compares what the readers compute with
    // qolmar's axis of the input.
    void compare(const std::string& name, const std::string& input) {
        // The budget is shared by the loaded spectrum and the converter, and is declared first so
        // that it outlives both.
        HeapBudget heap;
        Spectrum s(heap);
        ASSERT_EQ(loadInput(s, input).status, ReadStatus::Success) << input;
        // Taken from the spectrum as loaded, before any export, so that both targets are measured
        // against the same figures.
        const Axis q = axisOf(s);
        // The TopSpin target is passed as a folder that already exists, with a slash at its end;
        // the JCAMP-DX target is a file name.
        const std::string folder = dir.file(name) + "/";
        fs::create_directory(folder);
        Converter converter(heap, registeredFormats());
        ASSERT_EQ(ExportSpectrum(converter, s, folder, ModernTarget::Topspin, false).status,
                  ExportStatus::Success);
        ASSERT_EQ(ExportSpectrum(converter, s, dir.file(name + ".jdx"), ModernTarget::Jcamp, false)
                      .status,
                  ExportStatus::Success);
        // The first member of each pair goes to the script as the kind of reader to use, the
        // second is what that reader opens.
        for (const auto& [kind, path] : {std::pair<std::string, std::string>{"topspin", folder},
                                         {"jcamp", dir.file(name + ".jdx")}}) {
            std::string output;
            Reading r = readWithNode(kind, path, output);
            // Ends the whole comparison, so when the TopSpin folder cannot be read the JCAMP-DX
            // file is not tried.
            ASSERT_FALSE(r.empty()) << kind << " could not read " << path << ":\n" << output;
            const std::string what = name + " " + kind;
            // Looking up a figure the script did not print gives 0, so a missing count of points
            // fails here instead of throwing.
            EXPECT_EQ(r["points"], double(q.points)) << what;
            // Both ends and the peak may be off by one step of qolmar's axis, since programs may
            // differ by a point in where they place the ends.
            EXPECT_NEAR(r["firstPpm"], q.leftPpm, q.ppmPerPoint) << what;
            EXPECT_NEAR(r["lastPpm"], q.rightPpm, q.ppmPerPoint) << what;
            EXPECT_NEAR(r["peakPpm"], q.peakPpm, q.ppmPerPoint) << what;
            std::printf(
                "%-24s %s: points %.0f (qolmar %lld), first %.6f ppm (%.6f), last %.6f ppm "
                "(%.6f), peak %.6f ppm (%.6f), one point %.6f ppm\n",
                name.c_str(), kind.c_str(), r["points"], static_cast<long long>(q.points),
                r["firstPpm"], q.leftPpm, r["lastPpm"], q.rightPpm, r["peakPpm"], q.peakPpm,
                q.ppmPerPoint);
        }
    }

    // The framework builds a new fixture for every test, so file names may be used again from one
    // test to the next.
    test::TempDir dir;
};

TEST_F(IndependentReaders, OpenTheMentholExperimentConverted) {
    const fs::path experiment = mentholExperiment();
    if (!fs::exists(experiment / "acqus"))
        GTEST_SKIP() << "real data not found at " << experiment;
    // The experiment folder itself is the input, not one of the files in it.
    compare("menthol", experiment.string());
}

// The spectrometer's 32-bit integers come back exactly, with its scaling exponent, so that the
// absolute intensity (raw x 2^NC_proc) is the spectrometer's.
TEST_F(IndependentReaders, JcampconverterReadsTheMentholIntegersAndScalingBack) {
    const fs::path experiment = mentholExperiment();
    if (!fs::exists(experiment / "acqus"))
        GTEST_SKIP() << "real data not found at " << experiment;
    HeapBudget heap;
    Spectrum s(heap);
    ASSERT_EQ(loadInput(s, experiment.string()).status, ReadStatus::Success);
    Converter converter(heap, registeredFormats());
    ASSERT_EQ(ExportSpectrum(converter, s, dir.file("m.jdx"), ModernTarget::Jcamp, false).status,
              ExportStatus::Success);
    const NodeValues node = parseValues(jcampValues("read '" + dir.file("m.jdx") + "'"));
    // With an exponent of -6 a stored integer of 64 stands for 64 x 2^-6 = 1. Matching integers
    // alone would not give the absolute intensity if this exponent were lost.
    EXPECT_EQ(node.labels.at("NC_proc"), -6.0);
    // The expected values are read from the spectrometer's file directly, without qolmar's reader,
    // so that an error made in both reading and writing cannot hide itself.
    const std::vector<std::int32_t> real = int32File(experiment / "pdata" / "1" / "1r");
    ASSERT_EQ(node.y.size(), real.size());
    std::size_t differing = 0;
    // A double holds every 32-bit integer exactly, so the comparison needs no tolerance. Counting
    // gives one failure for the whole file instead of one for every point.
    for (std::size_t i = 0; i < real.size(); ++i)
        differing += node.y[i] != real[i] ? 1 : 0;
    EXPECT_EQ(differing, 0u);
}

// The menthol decay as JCAMP-DX NTUPLES: jcampconverter reads a real and an imaginary page of
// its points, exactly the fid's interleaved integers, on a time axis of one dwell time
// (1 / SW_h) a point.
TEST_F(IndependentReaders, JcampconverterReadsTheMentholDecayAsTwoPages) {
    const fs::path experiment = mentholExperiment();
    if (!fs::exists(experiment / "acqus"))
        GTEST_SKIP() << "real data not found at " << experiment;
    HeapBudget heap;
    Spectrum s(heap);
    // Naming the fid file, not the experiment folder, loads the decay instead of the processed
    // spectrum.
    ASSERT_EQ(loadInput(s, (experiment / "fid").string()).status, ReadStatus::Success);
    Converter converter(heap, registeredFormats());
    ASSERT_EQ(ExportSpectrum(converter, s, dir.file("fid.jdx"), ModernTarget::Jcamp, false).status,
              ExportStatus::Success);
    const std::vector<std::int32_t> fid = int32File(experiment / "fid");
    // The file alternates real and imaginary integers, two for each point.
    const std::size_t points = fid.size() / 2;
    // One page after the other in the output: split at the "page:" lines.
    const std::string output = jcampValues("pages '" + dir.file("fid.jdx") + "'");
    // parseValues would run the ordinates of both pages together into one list, so the text has to
    // be cut before it is parsed.
    const std::size_t second = output.find("page: 2");
    // Has to stop the test here, because substr throws when given npos. The start of the output is
    // shown, as it tells why there is no second page.
    ASSERT_NE(second, std::string::npos) << output.substr(0, 400);
    const NodeValues pages[] = {parseValues(output.substr(0, second)),
                                parseValues(output.substr(second))};
    // About 0.000110933 s for each point.
    const double dwell = 1.0 / 9014.42307692308;  // 1 / SW_h
    for (std::size_t p = 0; p < 2; ++p) {
        EXPECT_EQ(pages[p].labels.at("points"), double(points)) << p;
        EXPECT_EQ(pages[p].labels.at("firstX"), 0.0) << p;
        // The tolerances are fractions of one dwell time, so an axis shifted by a single point
        // fails. The last X is allowed more, as rounding in the step grows with the number of
        // points.
        EXPECT_NEAR(pages[p].labels.at("secondX"), dwell, dwell * 1e-9) << p;
        EXPECT_NEAR(pages[p].labels.at("lastX"), dwell * double(points - 1), dwell * 1e-6) << p;
        ASSERT_EQ(pages[p].y.size(), points) << p;
        std::size_t differing = 0;
        // Page index 0 takes the even integers and index 1 the odd ones: for point 3 these are
        // fid[6] and fid[7].
        for (std::size_t i = 0; i < points; ++i)
            differing += pages[p].y[i] != fid[2 * i + p] ? 1 : 0;
        EXPECT_EQ(differing, 0u) << "page " << p + 1;
    }
}

// Every family, and JCAMP-DX, converted into a TopSpin folder: nmr-load-save finds one spectrum
// in it, with its nucleus (the proton's where the family's files name none, as the older
// families' writers leave it). The families' files are written from one UXNMR ASCII set that
// names carbon; JCAMP-DX carries it.
TEST_F(IndependentReaders, NmrLoadSaveFindsTheSpectrumOfEveryFamilyInATopspinFolder) {
    HeapBudget heap;
    const std::string source = test::writeSpectrumSet(dir, "source", {.points = 2048});
    std::string text;
    {
        // The inner block closes the file before it is written again under the same name.
        std::ifstream in(dir.file("source/acqus"), std::ios::binary);
        text.assign(std::istreambuf_iterator<char>(in), {});
    }
    // Placed before the first "##$" parameter of the file. One must exist, as insert throws when
    // find returns npos.
    text.insert(text.find("##$"), "##$NUC1= <13C>\r\n");
    // The temporary stream is closed at the end of this statement, so the load that follows sees
    // the whole file.
    std::ofstream(dir.file("source/acqus"), std::ios::binary) << text;
    Spectrum s(heap);
    ASSERT_EQ(loadInput(s, source).status, ReadStatus::Success);
    // The export is given target and the load is given data. They differ where a family writes
    // several files: "win" is the name to write to, "win.1r" the file to open.
    struct Case {
        ExportTarget family;
        std::string target, data, nucleus;
    };
    const Case cases[] = {
        {FileFormat::Calm, dir.file("f.cal"), dir.file("f.cal"), "1H"},
        {FileFormat::Pcnmr, dir.file("f.pcn"), dir.file("f.pcn"), "1H"},
        {FileFormat::Disnmr, dir.file("f.dis"), dir.file("f.dis"), "1H"},
        {FileFormat::Winnmr, dir.file("win"), dir.file("win.1r"), "1H"},
        {FileFormat::UxnmrBinary, dir.file("binary/"), dir.file("binary/1r"), "1H"},
        {FileFormat::UxnmrAscii, dir.file("ascii/"), dir.file("ascii/1r"), "1H"},
        {FileFormat::WinnmrAscii, dir.file("text"), dir.file("text.1r"), "1H"},
        {ModernTarget::Jcamp, dir.file("f.jdx"), dir.file("f.jdx"), "13C"},
    };
    int n = 0;
    for (const Case& c : cases) {
        // No error when the folders are there already, so it may be repeated in each round.
        fs::create_directories(dir.path() / "binary");
        fs::create_directories(dir.path() / "ascii");
        Converter converter(heap, registeredFormats());
        ASSERT_EQ(ExportSpectrum(converter, s, c.target, c.family, false).status,
                  ExportStatus::Success)
            << c.target;
        // The spectrum goes through the family's own files and is loaded again, so the TopSpin
        // folder is made from what those files keep and not from the source.
        Spectrum family(heap);
        ASSERT_EQ(loadInput(family, c.data).status, ReadStatus::Success) << c.data;
        // A folder of its own for each round, or the reader could find the spectra of earlier
        // rounds too.
        const std::string folder = dir.file("topspin-" + std::to_string(n++)) + "/";
        fs::create_directory(folder);
        const ExportResult r =
            ExportSpectrum(converter, family, folder, ModernTarget::Topspin, false);
        ASSERT_EQ(r.status, ExportStatus::Success) << c.data;
        // The flag has to be set exactly for the rounds where the proton is filled in. A nucleus
        // carried by the file, as 13C is here, must leave it clear.
        EXPECT_EQ(r.nucleusAssumed, c.nucleus == "1H") << c.data;
        const std::string command = "NODE_PATH='" + (kReaders / "node_modules").string() +
                                    "' node '" QOLMAR_NMR_SPECTRA_JS "' '" + folder + "' 2>&1";
        std::string output;
        FILE* pipe = popen(command.c_str(), "r");
        ASSERT_NE(pipe, nullptr);
        char line[512];
        while (std::fgets(line, sizeof line, pipe) != nullptr)
            output += line;
        // The exit status is not looked at: error text comes through the same pipe and spoils the
        // exact comparison below.
        pclose(pipe);
        EXPECT_EQ(output, "spectra: 1\nnucleus: " + c.nucleus + "\nfid: false\n") << c.data;
        // Prints the first line of the output with its own line break. Without a line break find
        // gives npos, npos + 1 is 0, and nothing is printed.
        std::printf("%-12s into TopSpin: nmr-load-save %s",
                    c.data.substr(dir.path().string().size()).c_str(),
                    output.substr(0, output.find('\n') + 1).c_str());
    }
}

TEST_F(IndependentReaders, OpenLegacySpectraConverted) {
    // A single Lorentzian line of height 30000 at point 1300, which falls to 15000 six points to
    // either side. It stands away from the middle, so an axis read in reverse would move the peak
    // and fail.
    std::vector<std::int16_t> calm(2000);
    for (int i = 0; i < 2000; ++i)
        calm[static_cast<std::size_t>(i)] =
            static_cast<std::int16_t>(30000.0 / (1.0 + std::pow((i - 1300) / 6.0, 2)));
    // 2000 points span the width in 1999 steps, hence the divisor of hzPerPoint.
    dir.write("legacy.clm", test::calmFile({.size = 2000,
                                            .specFreq = 100.6,
                                            .widthHz = 25000.0,
                                            .offsetHz = -2000.0,
                                            .hzPerPoint = 25000.0 / 1999.0},
                                           calm));
    compare("calm", dir.file("legacy.clm"));
    compare("winnmr", test::writeSpectrumSet(dir, "legacy",
                                             {.format = FileFormat::Winnmr,
                                              .points = 4096,
                                              .widthHz = 6000.0,
                                              .freq = 400.13,
                                              .offsetPpm = 12.0}));
}

TEST_F(IndependentReaders, JcampconverterAgreesOnTheFilesOfAnIndependentWriter) {
    // convert-to-jcamp writes the same 5000 points in each of its encodings.
    for (const std::string encoding : {"FIX", "SQZ", "DIF", "DIFDUP", "PAC"}) {
        const std::string file = dir.file("c-" + encoding + ".jdx");
        // A successful write prints nothing, so any text at all is a failure.
        ASSERT_EQ(jcampValues("write " + encoding + " '" + file + "'"), "") << encoding;
        expectSameReading("convert-to-jcamp " + encoding, file);
    }
    // Its CSV form (commas between the ordinates) is read to the same values, which
    // jcampconverter does not manage.
    HeapBudget heap;
    // The CSV file is compared with the DIFDUP file written in the loop above, whose values have
    // already been held against jcampconverter's. The loop must therefore run first.
    JcampContent csv(heap), difdup(heap);
    const std::string file = dir.file("c-CSV.jdx");
    ASSERT_EQ(jcampValues("write CSV '" + file + "'"), "");
    ASSERT_FALSE(readJcampFile(file, csv));
    ASSERT_FALSE(readJcampFile(dir.file("c-DIFDUP.jdx"), difdup));
    ASSERT_EQ(csv.real.size(), difdup.real.size());
    // An ASSERT, so the first differing point ends the test and is the one shown.
    for (std::size_t i = 0; i < csv.real.size(); ++i)
        ASSERT_EQ(csv.realValue(i), difdup.realValue(i)) << i;
}

TEST_F(IndependentReaders, JcampconverterAgreesOnTheJcampFilesQolmarWrites) {
    const std::string input = test::writeSpectrumSet(
        dir, "w",
        {.format = FileFormat::Winnmr, .points = 4096, .widthHz = 6000.0, .freq = 400.13});
    HeapBudget heap;
    Spectrum s(heap);
    ASSERT_EQ(loadInput(s, input).status, ReadStatus::Success);
    Converter converter(heap, registeredFormats());
    ASSERT_EQ(ExportSpectrum(converter, s, dir.file("w.jdx"), ModernTarget::Jcamp, false).status,
              ExportStatus::Success);
    // jcampconverter gives the abscissa in ppm where the file names the observe frequency.
    const NodeValues node = parseValues(jcampValues("read '" + dir.file("w.jdx") + "'"));
    JcampContent c(heap);
    ASSERT_FALSE(readJcampFile(dir.file("w.jdx"), c));
    ASSERT_EQ(node.y.size(), c.real.size());
    // The script's X is in ppm and the file's own axis in Hz, so ppm times the frequency in MHz
    // brings them together: 15 ppm at 400.13 MHz is 6001.95 Hz. The tolerance covers the rounding
    // of that division and multiplication.
    EXPECT_NEAR(node.labels.at("firstX") * c.frequency, c.firstAxis, 1e-6);
    EXPECT_NEAR(node.labels.at("lastX") * c.frequency, c.lastAxis, 1e-6);
    for (std::size_t i = 0; i < node.y.size(); ++i)
        ASSERT_EQ(node.y[i], c.realValue(i)) << i;
}

}  // namespace
}  // namespace qolmar
