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
#include <map>
#include <sstream>

#include "InputLoad.h"
#include "convert/Converter.h"
#include "formats/FormatRegistry.h"
#include "formats/SpectrumExport.h"
#include "support/FamilyFixtures.h"
#include "support/SpectrumSets.h"
#include "support/TempDir.h"

namespace qolmar {
namespace {

namespace fs = std::filesystem;

const fs::path kReaders = QOLMAR_NODE_READERS;

// What a reader computed: the "key: value" lines of read-spectrum.js.
using Reading = std::map<std::string, double>;

Reading readWithNode(const std::string& kind, const std::string& path, std::string& output) {
    const std::string command = "NODE_PATH='" + (kReaders / "node_modules").string() +
                                "' node '" QOLMAR_READ_SPECTRUM_JS "' " + kind + " '" + path +
                                "' 2>&1";
    Reading r;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return r;
    char line[512];
    while (std::fgets(line, sizeof line, pipe) != nullptr) {
        output += line;
        const std::string text(line);
        const std::size_t colon = text.find(": ");
        if (colon != std::string::npos)
            r[text.substr(0, colon)] = std::strtod(text.c_str() + colon + 2, nullptr);
    }
    if (pclose(pipe) != 0)
        r.clear();
    return r;
}

// qolmar's axis and tallest peak of a loaded spectrum, as "qolmar-cli info" gives them.
struct Axis {
    std::int64_t points = 0;
    double leftPpm = 0, rightPpm = 0, ppmPerPoint = 0, peakPpm = 0;
};

Axis axisOf(const Spectrum& s) {
    const SpectrumHeader& h = s.header;
    const int k = s.wordsPerPoint();
    Axis a;
    a.points = h.size / k;
    const auto ppmAt = [&](std::int64_t word) {
        return ((h.size - 1.0 - static_cast<double>(word)) * h.hzPerPoint + h.offsetHz) /
               h.specFreq;
    };
    a.leftPpm = ppmAt(0);
    a.rightPpm = ppmAt(h.size - 1);
    a.ppmPerPoint = std::fabs(a.leftPpm - a.rightPpm) / double(a.points - 1);
    std::int64_t peak = 0;
    const auto stored = static_cast<std::int64_t>(s.storedSamples());
    for (std::int64_t w = 0; w < std::min<std::int64_t>(h.size, stored); w += k) {
        if (std::abs(s.sample(static_cast<std::size_t>(w))) >
            std::abs(s.sample(static_cast<std::size_t>(peak))))
            peak = w;
    }
    a.peakPpm = ppmAt(peak);
    return a;
}

class IndependentReaders : public ::testing::Test {
  protected:
    void SetUp() override {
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
        HeapBudget heap;
        Spectrum s(heap);
        ASSERT_EQ(loadInput(s, input).status, ReadStatus::Success) << input;
        const Axis q = axisOf(s);
        const std::string folder = dir.file(name) + "/";
        fs::create_directory(folder);
        Converter converter(heap, registeredFormats());
        ASSERT_EQ(ExportSpectrum(converter, s, folder, ModernTarget::Topspin, false).status,
                  ExportStatus::Success);
        ASSERT_EQ(ExportSpectrum(converter, s, dir.file(name + ".jdx"), ModernTarget::Jcamp, false)
                      .status,
                  ExportStatus::Success);
        for (const auto& [kind, path] : {std::pair<std::string, std::string>{"topspin", folder},
                                         {"jcamp", dir.file(name + ".jdx")}}) {
            std::string output;
            Reading r = readWithNode(kind, path, output);
            ASSERT_FALSE(r.empty()) << kind << " could not read " << path << ":\n" << output;
            const std::string what = name + " " + kind;
            EXPECT_EQ(r["points"], double(q.points)) << what;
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

    test::TempDir dir;
};

TEST_F(IndependentReaders, OpenTheMentholExperimentConverted) {
    const char* root = std::getenv("QOLMAR_REALDATA");
    const fs::path experiment =
        fs::path(root != nullptr ? root : "../shared/realdata") / "menthol-1h" / "10";
    if (!fs::exists(experiment / "acqus"))
        GTEST_SKIP() << "real data not found at " << experiment;
    compare("menthol", experiment.string());
}

TEST_F(IndependentReaders, OpenLegacySpectraConverted) {
    std::vector<std::int16_t> calm(2000);
    for (int i = 0; i < 2000; ++i)
        calm[static_cast<std::size_t>(i)] =
            static_cast<std::int16_t>(30000.0 / (1.0 + std::pow((i - 1300) / 6.0, 2)));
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

}  // namespace
}  // namespace qolmar
