// Real spectrometer data: a 500 MHz proton spectrum of menthol from the shared real-data folder
// beside the checkout. The files are copied into a temporary directory in the layout the
// reader expects, and never into the project.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <sstream>

#include "InfoCommand.h"
#include "InputLoad.h"
#include "RenderCommand.h"
#include "convert/Converter.h"
#include "formats/DetectFormat.h"
#include "formats/ExportFixture.h"
#include "formats/FormatRegistry.h"
#include "formats/Readers.h"
#include "formats/SpectrumExport.h"
#include "formats/uxnmr/UxnmrFamily.h"
#include "formats/uxnmr/UxnmrReader.h"
#include "platform/HostDirectory.h"
#include "platform/PngFile.h"
#include "shell/SessionFixture.h"
#include "support/JcampData.h"
#include "support/TempDir.h"

namespace qolmar {
namespace {

namespace fs = std::filesystem;

fs::path experiment() {
    const char* root = std::getenv("QOLMAR_REALDATA");
    return fs::path(root != nullptr ? root : "../shared/realdata") / "menthol-1h" / "10";
}

class RealData : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!fs::exists(experiment() / "acqus")) {
            GTEST_SKIP() << "real data not found at " << experiment()
                         << " (set QOLMAR_REALDATA to the shared realdata folder)";
        }
    }
    void copy(const fs::path& from) {
        fs::copy_file(experiment() / from, dir.path() / from.filename());
        fs::permissions(dir.path() / from.filename(),
                        fs::perms::owner_read | fs::perms::owner_write);
    }
    // The experiment in its own layout under dir/menthol-1h/10; returns that directory.
    fs::path copyExperiment() {
        const fs::path to = dir.path() / "menthol-1h" / "10";
        fs::create_directories(to / "pdata" / "1");
        for (const char* file : {"acqus", "acqu", "fid", "pdata/1/1r", "pdata/1/1i",
                                 "pdata/1/procs", "pdata/1/proc"}) {
            fs::copy_file(experiment() / file, to / file);
            fs::permissions(to / file, fs::perms::owner_read | fs::perms::owner_write);
        }
        return to;
    }
    FileFormat detect(const char* name) const {
        const fs::path p = dir.path() / name;
        return detectFormat(p.string(), static_cast<std::int64_t>(fs::file_size(p)));
    }
    test::TempDir dir;
    HeapBudget heap;
    Spectrum s{heap};
};

TEST_F(RealData, ProcessedMentholSpectrumSpansItsPpmWindow) {
    copy("pdata/1/1r");
    copy("pdata/1/procs");
    copy("acqus");
    ASSERT_EQ(readUxnmr(s, dir.file("1r"), FileFormat::UxnmrAscii), ReadStatus::Success);
    EXPECT_EQ(s.storedSamples(), 32768u);
    EXPECT_EQ(s.header.size, 32768);
    EXPECT_EQ(s.header.ftDone, 1);
    const auto w = s.windowInfo();
    EXPECT_NEAR(w->leftPpm, 15.187, 0.002);
    EXPECT_NEAR(w->rightPpm, -2.837, 0.002);
    EXPECT_GT(s.maxAbs, 16384);  // the reduction keeps the full 16-bit range in use
}

TEST_F(RealData, MentholFidLoadsAsTimeDomain) {
    copy("fid");
    copy("acqus");
    ASSERT_EQ(readUxnmr(s, dir.file("fid"), FileFormat::UxnmrAscii), ReadStatus::Success);
    EXPECT_EQ(s.header.ftDone, 0);
    EXPECT_EQ(s.storedSamples(), 65536u);
    EXPECT_EQ(s.header.size, 65536);
}

TEST_F(RealData, ProcessedSpectrumAndFidAreRecognisedAsText) {
    copy("pdata/1/1r");
    copy("pdata/1/procs");
    copy("acqus");
    EXPECT_EQ(detect("1r"), FileFormat::UxnmrAscii);
    fs::remove(dir.path() / "1r");
    copy("fid");
    EXPECT_EQ(detect("fid"), FileFormat::UxnmrAscii);
}

TEST_F(RealData, AcqusWithoutItsTitleLineIsTakenForBinary) {
    copy("fid");
    copy("acqus");
    const fs::path acqus = dir.path() / "acqus";
    std::string text;
    {
        std::ifstream in(acqus, std::ios::binary);
        text.assign(std::istreambuf_iterator<char>(in), {});
    }
    ASSERT_EQ(text.rfind("##TITLE", 0), 0u);
    text.replace(0, 7, "##NAMED");
    std::ofstream(acqus, std::ios::binary | std::ios::trunc) << text;
    EXPECT_EQ(detect("fid"), FileFormat::UxnmrBinary);
}

// The processed spectrum's axis as the spectrometer's software draws it: from OFFSET ppm at
// the left edge over SW_p Hz, referenced to SF (500.13 MHz, not the transmitter's 500.133).
constexpr double kLeftPpm = 15.18749;
constexpr double kRightPpm = 15.18749 - 9014.4230769231 / 500.13;

TEST_F(RealData, ProcessedSpectrumOpensInItsExperiment) {
    const fs::path pdata = copyExperiment() / "pdata" / "1";
    const std::string path = (pdata / "1r").string();
    EXPECT_EQ(detectFormat(path, static_cast<std::int64_t>(fs::file_size(path))),
              FileFormat::UxnmrAscii);
    ASSERT_EQ(readUxnmr(s, path, FileFormat::UxnmrAscii), ReadStatus::Success);
    EXPECT_EQ(s.header.size, 32768);
    EXPECT_EQ(s.header.specFreq, 500.13);
    EXPECT_EQ(s.acquiredPoints, 65536);  // TD of acqus; acqu announces another
    const auto w = s.windowInfo();
    EXPECT_NEAR(w->leftPpm, kLeftPpm, 1e-5);
    EXPECT_NEAR(w->rightPpm, kRightPpm, 1e-5);
}

TEST_F(RealData, InfoOfTheExperimentDirectoryDescribesTheProcessedSpectrum) {
    const fs::path exp = copyExperiment();
    HeapBudget budget;
    std::ostringstream out, err;
    ASSERT_EQ(runInfo(out, err, exp.string(), budget), 0) << err.str();
    const std::string text = out.str();
    for (const std::string& line :
         {"file: " + (exp / "pdata" / "1" / "1r").string(), std::string("format: 7 UXNMR ASCII"),
          std::string("size: 32768"), std::string("ftDone: 1"),
          std::string("referenceFreq: 500.130000 ($SF)"), std::string("leftPpm: 15.187490"),
          std::string("rightPpm: -2.836669"), std::string("byteOrder: little-endian"),
          std::string("sampleType: int32")}) {
        EXPECT_NE(text.find(line + "\n"), std::string::npos) << line << "\n" << text;
    }
    EXPECT_EQ(text.find("warning:"), std::string::npos);
}

}  // namespace
}  // namespace qolmar

namespace qolmar {
namespace {

// The experiment opened where it lies, from the Files List: the directories entered one by
// one, and the processed spectrum (listed as "FT") chosen.
class RealDataSession : public test::SessionTest {};

TEST_F(RealDataSession, TheProcessedSpectrumIsChosenInsideItsExperiment) {
    if (!fs::exists(experiment() / "acqus"))
        GTEST_SKIP() << "real data not found at " << experiment();
    fs::create_directories(dir.path() / "menthol-1h" / "10" / "pdata" / "1");
    for (const char* file :
         {"acqus", "acqu", "fid", "pdata/1/1r", "pdata/1/1i", "pdata/1/procs", "pdata/1/proc"}) {
        const fs::path to = dir.path() / "menthol-1h" / "10" / file;
        fs::copy_file(experiment() / file, to);
        fs::permissions(to, fs::perms::owner_read | fs::perms::owner_write);
    }
    start();
    for (const char* entry : {"menthol-1h", "10", "pdata", "1"}) {
        choose(entry);
        ASSERT_EQ(fs::path(app->directory().path()).filename(), entry);
    }
    // Both parts of the processed spectrum are listed; the real part under "FT".
    EXPECT_EQ(app->directory().entry(app->directory().entryCount() - 1).name, "FT");
    choose("FT");
    const Spectrum& spectrum = app->spectrum();
    ASSERT_TRUE(spectrum.loaded);
    EXPECT_EQ(app->messages().lastWindow(), nullptr);
    EXPECT_EQ(spectrum.header.size, 32768);
    EXPECT_EQ(spectrum.header.specFreq, 500.13);
    const auto w = spectrum.windowInfo();
    EXPECT_NEAR(w->leftPpm, kLeftPpm, 1e-5);
    EXPECT_NEAR(w->rightPpm, kRightPpm, 1e-5);
}

// The Spectrum Parameters window over the experiment named on the command line: today's P1
// and D1 where the legacy pulse width and recycle delay are 0, the size of the 1r, whole numbers
// without decimals, and the texts of the experiment.
TEST_F(RealDataSession, TheSpectrumParametersShowTheExperimentAsASpectroscopistReadsIt) {
    if (!fs::exists(experiment() / "acqus"))
        GTEST_SKIP() << "real data not found at " << experiment();
    const fs::path to = dir.path() / "menthol-1h" / "10";
    fs::create_directories(to / "pdata" / "1");
    for (const char* file : {"acqus", "pdata/1/1r", "pdata/1/1i", "pdata/1/procs"}) {
        fs::copy_file(experiment() / file, to / file);
        fs::permissions(to / file, fs::perms::owner_read | fs::perms::owner_write);
    }
    start({"menthol-1h/10"});
    ASSERT_TRUE(app->spectrum().loaded);
    whenIdle({test::nudge, [](HeadlessBackend& s) { s.pushChar(kKeyEnter); }});
    script().pushChar('p');
    passUntilDry();
    const ParametersWindow& window = app->parametersWindow();
    std::vector<std::string> rows;
    for (int i = 0; i < window.parameterCount(); ++i)
        rows.push_back(window.row(i));
    const char* expected[] = {
        "pulse width =     10",    // P1, us
        "recycle delay =      2",  // D1, s
        "size =  32768",           // $SI, the points of the 1r
        "Hz per point =  0.275",   // as the HZ/PNT box shows it
        "time domain =  65536",
        "dummy scans =      2",
        "number scans =      8",
        "PULPROG = zg30",
        "SOLVENT = CDCl3",
        "NUC1 = 1H",
        "spectrometer freq = 500.130",
    };
    for (const char* row : expected)
        EXPECT_NE(std::find(rows.begin(), rows.end(), row), rows.end()) << row;
    EXPECT_NEAR(app->spectrum().shownHzPerPoint, 0.275107, 1e-6);
    // A whole number has no decimals; every other value keeps three.
    for (const std::string& row : rows) {
        const std::size_t point = row.find('.');
        if (point != std::string::npos && std::isdigit(static_cast<unsigned char>(row.back()))) {
            EXPECT_NE(row.substr(point), ".000") << row;
        }
    }
}

// The viewer's screen with the menthol spectrum named on the command line: the trace's highest
// point lies among the methyl lines near 0.9 ppm.
TEST_F(RealData, RenderedMentholShowsItsMethylLinesHighest) {
    copy("pdata/1/1r");
    copy("pdata/1/procs");
    copy("acqus");
    const std::string png = dir.file("screen.png");
    const std::string home = currentDirectory();
    ASSERT_TRUE(changeDirectory(dir.path().string()));
    std::ostringstream err;
    const int rc =
        runRender(err, {.file = "1r", .output = png, .programDirectory = QOLMAR_PROGRAM_DIR});
    changeDirectory(home);
    ASSERT_EQ(rc, 0) << err.str();
    Framebuffer screen;
    ASSERT_TRUE(readPng(png, screen));
    // The highest curve pixel (colour 3) in the plot rows above the zero line.
    int topRow = 1000, topColumn = -1;
    for (int y = 15; y < 240 && topColumn < 0; ++y) {
        for (int x = 138; x < 637; ++x) {
            if (screen.pixel(x, y) == 3) {
                topRow = y;
                topColumn = x;
                break;
            }
        }
    }
    ASSERT_GE(topColumn, 0) << "no trace above the zero line";
    // Columns map linearly from 15.187 ppm (left) to -2.837 ppm (right) over 499 pixels.
    const double ppm = 15.187 - (topColumn - 138) * (15.187 + 2.837) / 499.0;
    EXPECT_NEAR(ppm, 0.9, 0.3) << "row " << topRow;
}

}  // namespace
}  // namespace qolmar

namespace qolmar {
namespace {

// The menthol spectrum converted into each family and read back: the same points, its axis
// within one point, its lines within the 16-bit scale; and a window of it.
class RealDataConversion : public RealData {
  protected:
    void SetUp() override {
        RealData::SetUp();
        if (IsSkipped())
            return;
        copy("pdata/1/1r");
        copy("pdata/1/procs");
        copy("acqus");
        ASSERT_EQ(readUxnmr(s, dir.file("1r"), FileFormat::UxnmrAscii), ReadStatus::Success);
    }
    // Loads path into a fresh spectrum of its own.
    std::unique_ptr<Spectrum> loadBack(const std::string& path) {
        auto back = std::make_unique<Spectrum>(heap);
        back->init(138, 240, 499, 15, 306, 180.0f, 1, 2, 3);
        const FileFormat f = detectFormat(path, static_cast<std::int64_t>(fs::file_size(path)));
        EXPECT_EQ(readSpectrum(*back, path, f), ReadStatus::Success) << path;
        return back;
    }
    static double leftHz(const SpectrumHeader& h) {
        return (h.size - 1.0) * h.hzPerPoint + h.offsetHz;
    }
};

TEST_F(RealDataConversion, MentholKeepsItsSizeAxisAndLinesInEveryFamily) {
    struct Case {
        FileFormat format;
        std::string target, data;
    };
    const Case cases[] = {
        {FileFormat::Calm, dir.file("menthol.cal"), dir.file("menthol.cal")},
        {FileFormat::Pcnmr, dir.file("menthol.pcn"), dir.file("menthol.pcn")},
        {FileFormat::Disnmr, dir.file("menthol.dis"), dir.file("menthol.dis")},
        {FileFormat::Winnmr, dir.file("menthol"), dir.file("menthol.1r")},
        {FileFormat::UxnmrBinary, dir.file("binary/"), dir.file("binary/1r")},
        {FileFormat::UxnmrAscii, dir.file("ascii/"), dir.file("ascii/1r")},
        {FileFormat::WinnmrAscii, dir.file("text"), dir.file("text.1r")},
    };
    for (const Case& c : cases) {
        fs::create_directories(dir.path() / "binary");
        fs::create_directories(dir.path() / "ascii");
        Converter converter(heap, registeredFormats());
        const auto result = ExportSpectrum(converter, s, c.target, c.format, false);
        ASSERT_EQ(result.status, ExportStatus::Success) << c.target;
        const auto back = loadBack(c.data);
        // 32768 points, as the family keeps them (PCNMR and DISNMR two words a point).
        EXPECT_EQ(back->header.size / back->wordsPerPoint(), 32768) << c.target;
        test::expectSamePoints(s, *back, c.target);
    }
}

TEST_F(RealDataConversion, AWindowOfMentholIsASpectrumOfItsOwn) {
    // The methyl lines, 0.7 .. 1.1 ppm.
    s.firstShown = 25000;
    s.lastShown = 26499;
    const auto w = s.windowInfo();
    Converter converter(heap, registeredFormats());
    ASSERT_EQ(
        ExportSpectrum(converter, s, dir.file("window"), FileFormat::WinnmrAscii, false).status,
        ExportStatus::Success);
    const auto back = loadBack(dir.file("window.1r"));
    EXPECT_EQ(back->header.size, 1500);
    EXPECT_NEAR(leftHz(back->header), w->leftHz, s.header.hzPerPoint);
    EXPECT_NEAR(back->header.offsetHz, w->rightHz, s.header.hzPerPoint);
    for (std::size_t i = 0; i < 1500; i += 50)
        EXPECT_NEAR(back->sample(i) / double(back->maxAbs),
                    s.sample(25000 + i) / double(s.maxAbsOf(false)), 3.0 / 16384)
            << i;
}

// The experiment converted where it lies, which is only read: from its directory and from its
// processed spectrum, as the command line takes them, into each family of the UXNMR group.
TEST_F(RealDataConversion, TheExperimentConvertsFromWhereItLies) {
    const std::string processed = (experiment() / "pdata" / "1" / "1r").string();
    int run = 0;
    for (const std::string& input : {experiment().string(), processed}) {
        Spectrum in(heap);
        const InputLoad loaded = loadInput(in, input);
        ASSERT_EQ(loaded.status, ReadStatus::Success) << input;
        ASSERT_EQ(loaded.file, processed);
        const auto w = in.windowInfo();
        const double point = in.header.hzPerPoint / in.header.specFreq * 1.000001;
        for (const FileFormat to : {FileFormat::Winnmr, FileFormat::UxnmrBinary,
                                    FileFormat::UxnmrAscii, FileFormat::WinnmrAscii}) {
            const bool uxnmr = to == FileFormat::UxnmrBinary || to == FileFormat::UxnmrAscii;
            const std::string name = "in-place-" + std::to_string(run++);
            if (uxnmr)
                fs::create_directory(dir.path() / name);
            const std::string target = dir.file(name) + (uxnmr ? "/" : "");
            Converter converter(heap, registeredFormats());
            const auto result = ExportSpectrum(converter, in, target, to, false);
            ASSERT_EQ(result.status, ExportStatus::Success) << input << " to " << target;
            const auto back = loadBack(uxnmr ? target + "1r" : target + ".1r");
            EXPECT_EQ(back->header.size, 32768) << target;
            const auto b = back->windowInfo();
            EXPECT_NEAR(b->leftPpm, w->leftPpm, point) << target;
            EXPECT_NEAR(b->rightPpm, w->rightPpm, point) << target;
            ASSERT_EQ(back->storedSamples(), in.storedSamples());
            const double tolerance = 3.0 / std::min(in.maxAbs, back->maxAbs);
            int off = 0;
            for (std::size_t i = 0; i < in.storedSamples(); ++i) {
                const double x = in.sample(i) / double(in.maxAbs),
                             y = back->sample(i) / double(back->maxAbs);
                off += std::fabs(x - y) > tolerance ? 1 : 0;
            }
            EXPECT_EQ(off, 0) << target;
        }
    }
    // The parameter window of the spectrum in its experiment shows the axis the viewer shows.
    ParamList list;
    Converter converter(heap, registeredFormats());
    ASSERT_EQ(converter.LoadParameterList(processed, FileFormat::UxnmrAscii, list),
              ExportStatus::Success);
    EXPECT_EQ(list.Number("spectrometer freq"), 500.13);
    EXPECT_EQ(list.Number("time domain"), 65536.0);  // acqus two levels up, not acqu
    EXPECT_NEAR(*list.Number("offset Hz"), s.header.offsetHz, 1e-3);
}

TEST_F(RealDataConversion, TheProcessingParametersAfterA9KilobyteAcqusAreRead) {
    ASSERT_GT(fs::file_size(dir.path() / "acqus"), 9000u);
    ParamList list;
    Converter converter(heap, registeredFormats());
    ASSERT_EQ(converter.LoadParameterList(dir.file("1r"), FileFormat::UxnmrAscii, list),
              ExportStatus::Success);
    EXPECT_EQ(list.Number("size"), 32768.0);  // $SI, the points of the 1r
    EXPECT_NEAR(*list.Number("offset Hz"), s.header.offsetHz,
                1e-3);  // the reader rounds to a single
    EXPECT_EQ(list.Number("time domain"), 65536.0);
    EXPECT_EQ(list.Number("FT mode"), 6.0);
    // The axis the reader shows: $SF (500.13), not the transmitter's $SFO1, over $SW_p.
    EXPECT_NEAR(*list.Number("spectrometer freq"), s.header.specFreq, 1e-9);
    EXPECT_NEAR(*list.Number("width Hz"), s.header.widthHz, 1e-9);
}

}  // namespace
}  // namespace qolmar

namespace qolmar {
namespace {

// The menthol experiment, where it lies, written for today's software: a TopSpin experiment
// folder that qolmar reads back through the experiment layout, and a JCAMP-DX file whose axis
// is the one "qolmar-cli info" prints and whose Y values give the 1r back.
class RealDataToday : public RealData {
  protected:
    // The value of key in the lines of "qolmar-cli info" of path.
    static double infoValue(const std::string& info, const std::string& key) {
        const std::size_t at = info.find("\n" + key + ": ");
        EXPECT_NE(at, std::string::npos) << key;
        return at == std::string::npos ? 0.0 : std::stod(info.substr(at + key.size() + 3));
    }
    static std::string info(const std::string& path) {
        std::ostringstream out, err;
        HeapBudget heap;
        EXPECT_EQ(runInfo(out, err, path, heap), 0) << err.str();
        return "\n" + out.str();
    }
};

TEST_F(RealDataToday, TheExperimentReadsBackFromATopspinFolder) {
    for (const std::string& input : {experiment().string(), (experiment() / "fid").string()}) {
        Spectrum in(heap);
        ASSERT_EQ(loadInput(in, input).status, ReadStatus::Success) << input;
        const std::string folder = dir.file(in.header.ftDone != 0 ? "processed" : "decay");
        fs::create_directory(folder);
        Converter converter(heap, registeredFormats());
        ASSERT_EQ(ExportSpectrum(converter, in, folder + "/", ModernTarget::Topspin, false).status,
                  ExportStatus::Success);
        Spectrum back(heap);
        const InputLoad loaded = loadInput(back, folder);
        ASSERT_EQ(loaded.status, ReadStatus::Success) << folder;
        EXPECT_EQ(loaded.format, FileFormat::UxnmrAscii);
        EXPECT_EQ(back.header.size, in.header.size) << input;
        EXPECT_EQ(back.header.ftDone, in.header.ftDone) << input;
        // The ends of the axis (in double precision: the window's are singles).
        const auto left = [](const SpectrumHeader& h) {
            return (h.size - 1.0) * h.hzPerPoint + h.offsetHz;
        };
        const double point = in.header.hzPerPoint * 1.000001;
        EXPECT_NEAR(left(back.header), left(in.header), point) << input;
        EXPECT_NEAR(back.header.offsetHz, in.header.offsetHz, point) << input;
        ASSERT_EQ(back.storedSamples(), in.storedSamples());
        const double tolerance = 3.0 / std::min(in.maxAbs, back.maxAbs);
        int off = 0;
        for (std::size_t i = 0; i < in.storedSamples(); ++i) {
            off += std::fabs(in.sample(i) / double(in.maxAbs) -
                             back.sample(i) / double(back.maxAbs)) > tolerance
                       ? 1
                       : 0;
        }
        EXPECT_EQ(off, 0) << input;
    }
    // The nucleus and the status parameters current software reads.
    std::ifstream acqus(dir.file("processed/acqus"));
    const std::string text((std::istreambuf_iterator<char>(acqus)), {});
    EXPECT_NE(text.find("##$NUC1= <1H>\n"), std::string::npos);
    EXPECT_NE(text.find("##$TD= 65536\n"), std::string::npos);
}

TEST_F(RealDataToday, TheJcampFileHasTheAxisOfInfoAndGivesThe1rBack) {
    const std::string input = experiment().string();
    const std::string described = info(input);
    Spectrum in(heap);
    ASSERT_EQ(loadInput(in, input).status, ReadStatus::Success);
    Converter converter(heap, registeredFormats());
    ASSERT_EQ(
        ExportSpectrum(converter, in, dir.file("menthol.jdx"), ModernTarget::Jcamp, false).status,
        ExportStatus::Success);
    std::ifstream file(dir.file("menthol.jdx"));
    const test::JcampData d =
        test::parseJcamp(std::string((std::istreambuf_iterator<char>(file)), {}));
    ASSERT_EQ(d.error, "");

    const double point = infoValue(described, "hzPerPoint");
    EXPECT_EQ(d.number("##NPOINTS"), infoValue(described, "size"));
    EXPECT_NEAR(*d.number("##FIRSTX"), infoValue(described, "leftHz"), point);
    EXPECT_NEAR(*d.number("##LASTX"), infoValue(described, "rightHz"), point);
    EXPECT_EQ(d.number("##.OBSERVE FREQUENCY"), infoValue(described, "specFreq"));
    EXPECT_EQ(d.values.at("##.OBSERVE NUCLEUS"), "^1H");

    std::ifstream real(experiment() / "pdata" / "1" / "1r", std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(real)), {});
    ASSERT_EQ(d.y.size() * 4, bytes.size());
    const double yFactor = *d.number("##YFACTOR");
    double worst = 0.0;
    for (std::size_t i = 0; i < d.y.size(); ++i) {
        const auto v = static_cast<std::int32_t>(
            loadLe32(reinterpret_cast<const std::uint8_t*>(&bytes[4 * i])));
        worst = std::max(worst, std::fabs(double(d.y[i]) * yFactor - v));
    }
    EXPECT_LE(worst, yFactor);
    std::cout << "menthol JCAMP-DX: FIRSTX " << *d.number("##FIRSTX") << " (info leftHz "
              << infoValue(described, "leftHz") << "), LASTX " << *d.number("##LASTX")
              << " (rightHz " << infoValue(described, "rightHz") << "), NPOINTS "
              << *d.number("##NPOINTS") << ", YFACTOR " << yFactor
              << ", largest |Y x YFACTOR - 1r| " << worst << "\n";
}

}  // namespace
}  // namespace qolmar

namespace qolmar {
namespace {

// The parameters of a JCAMP-DX parameter file by label, each with its value text (an array's
// lines included).
std::map<std::string, std::string> parametersOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    std::map<std::string, std::string> labels;
    for (const ParamRecord& r : parameterRecords(text))
        labels[std::string(r.label)] = std::string(r.text.substr(r.text.find('=') + 1));
    return labels;
}

// The labels of from whose value to differs or that to lacks.
std::vector<std::string> changedLabels(const fs::path& from, const fs::path& to) {
    const auto a = parametersOf(from), b = parametersOf(to);
    std::vector<std::string> changed;
    for (const auto& [label, value] : a) {
        const auto there = b.find(label);
        if (there == b.end() || there->second != value)
            changed.push_back(label);
    }
    return changed;
}

// The experiment into a TopSpin folder: its data files byte for byte, every parameter of acqus
// and procs with its value, but those a window of it changes.
TEST_F(RealData, ATopspinFolderOfTheExperimentIsTheExperiment) {
    const fs::path in = copyExperiment();
    struct Case {
        const char* name;
        std::string input;
        int first, last;  // the window; -1: the whole spectrum
        std::vector<std::string> changedAcquisition, changedProcessing;
    };
    const Case cases[] = {
        {"spectrum", (in / "pdata/1/1r").string(), -1, -1, {}, {}},
        {"decay", (in / "fid").string(), -1, -1, {}, {}},
        {"window",
         (in / "pdata/1/1r").string(),
         1000,
         2999,
         {"SW", "SW_h", "TD"},
         {"FTSIZE", "OFFSET", "SI", "STSI", "SW_p"}},
    };
    for (const Case& c : cases) {
        Spectrum loaded(heap);
        ASSERT_EQ(loadInput(loaded, c.input).status, ReadStatus::Success) << c.name;
        if (c.first >= 0) {
            loaded.firstShown = c.first;
            loaded.lastShown = c.last;
        }
        const fs::path out = dir.path() / c.name;
        fs::create_directory(out);
        Converter converter(heap, registeredFormats());
        const auto result =
            ExportSpectrum(converter, loaded, out.string() + "/", ModernTarget::Topspin, false);
        ASSERT_EQ(result.status, ExportStatus::Success) << c.name;
        EXPECT_FALSE(result.nucleusAssumed) << c.name;
        EXPECT_EQ(changedLabels(in / "acqus", out / "acqus"), c.changedAcquisition) << c.name;
        if (loaded.header.ftDone == 0) {
            EXPECT_EQ(test::readAll((out / "fid").string()), test::readAll((in / "fid").string()));
            continue;
        }
        EXPECT_EQ(changedLabels(in / "pdata/1/procs", out / "pdata/1/procs"), c.changedProcessing)
            << c.name;
        // The window's integers are the spectrometer's, however weak its lines.
        const std::size_t from = c.first < 0 ? 0 : 4 * static_cast<std::size_t>(c.first);
        for (const char* data : {"pdata/1/1r", "pdata/1/1i"}) {
            const auto all = test::readAll((in / data).string());
            const std::size_t to =
                c.first < 0 ? all.size() : 4 * (static_cast<std::size_t>(c.last) + 1);
            EXPECT_EQ(test::readAll((out / data).string()),
                      std::vector<std::uint8_t>(all.begin() + from, all.begin() + to))
                << c.name << " " << data;
        }
    }
}

}  // namespace
}  // namespace qolmar
