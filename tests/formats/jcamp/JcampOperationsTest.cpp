// The JCAMP-DX spectrum writer: exactly the labels of an NMR SPECTRUM file, an axis that is
// the spectrum's, Y values that give the input's values back within YFACTOR through compressed
// lines a reader of the standard decodes, windows, padding, and a decay refused.
#include "formats/jcamp/JcampOperations.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "formats/ExportFixture.h"
#include "formats/FormatRegistry.h"
#include "formats/jcamp/JcampFile.h"
#include "formats/uxnmr/UxnmrFiles.h"
#include "support/JcampData.h"
#include "support/UxnmrFixture.h"

namespace qolmar {
namespace {

namespace fs = std::filesystem;

constexpr ExportTarget kJcamp = ModernTarget::Jcamp;

class JcampOperationsTest : public test::ExportTest {
  protected:
    // A processed UXNMR text set in dir/sub with the real values given (and no 1i); returns
    // its 1r.
    std::string writeSet(const std::string& sub, const std::vector<std::int32_t>& values,
                         std::string acqusExtra = {}, std::int32_t si = 0) {
        fs::create_directories(dir.path() / sub);
        std::string acqus = test::jcampText({.widthHz = 6000.0, .td = 2 * si, .freq = 500.0});
        acqus.insert(acqus.find("##END"), acqusExtra);
        dir.write(sub + "/acqus", acqus);
        dir.write(sub + "/procs",
                  test::jcampText({.si = si != 0 ? si : static_cast<std::int32_t>(values.size()),
                                   .freq = 500.0,
                                   .offsetPpm = 9.0}));
        return dir.write(sub + "/1r", test::int32Bytes(values));
    }
    test::JcampData convert(const Spectrum& s, const std::string& name) {
        const ExportResult r = exportTo(s, dir.file(name), kJcamp);
        EXPECT_EQ(r.status, ExportStatus::Success) << name;
        EXPECT_EQ(r.written, std::vector<std::string>{dir.file(name)});
        const test::JcampData d = test::parseJcamp(test::text(dir.file(name)));
        EXPECT_EQ(d.error, "") << name;
        return d;
    }
};

// Runs the compressed forms meet: a long run of zeros, a peak, a straight line (one difference
// repeated), alternating values near the largest magnitude, and small noise; over more than one
// block of the transfer.
std::vector<std::int32_t> testValues() {
    std::vector<std::int32_t> v(9000);
    std::uint32_t noise = 12345;
    for (int i = 0; i < 9000; ++i) {
        double x = 0.0;
        if (i >= 1000 && i < 3000)
            x = 1.5e9 / (1.0 + std::pow((i - 2000) / 15.0, 2));
        else if (i >= 3000 && i < 4500)
            x = (i - 3000) * 37.0 - 20000.0;
        else if (i >= 4500 && i < 6000)
            x = i % 2 == 0 ? 2.0e9 : -2.0e9;
        else if (i >= 6000) {
            noise = noise * 1103515245u + 12345u;
            x = static_cast<double>(noise >> 16) - 32768.0;
        }
        v[static_cast<std::size_t>(i)] = static_cast<std::int32_t>(x);
    }
    return v;
}

TEST_F(JcampOperationsTest, ASpectrumIsTheStandardsLabelsAndGivesItsValuesBack) {
    const std::vector<std::int32_t> values = testValues();
    const auto in = load(writeSet("in", values));
    const test::JcampData d = convert(*in->spectrum, "out.jdx");

    // The standard's labels, then every parameter of the input's files (NC_proc stated where they
    // do not).
    EXPECT_EQ(d.labels, (std::vector<std::string>{"##TITLE",
                                                  "##JCAMP-DX",
                                                  "##DATA TYPE",
                                                  "##.OBSERVE FREQUENCY",
                                                  "##.OBSERVE NUCLEUS",
                                                  "##XUNITS",
                                                  "##YUNITS",
                                                  "##FIRSTX",
                                                  "##LASTX",
                                                  "##XFACTOR",
                                                  "##YFACTOR",
                                                  "##NPOINTS",
                                                  "##$SW_h",
                                                  "##$TD",
                                                  "##$SFO1",
                                                  "##$SI",
                                                  "##$OFFSET",
                                                  "##$NC_proc",
                                                  "##FIRSTY",
                                                  "##XYDATA",
                                                  "##END"}));
    EXPECT_EQ(d.values.at("##.OBSERVE NUCLEUS"), "^1H");
    EXPECT_EQ(d.values.at("##JCAMP-DX"), "5.01");
    EXPECT_EQ(d.values.at("##DATA TYPE"), "NMR SPECTRUM");
    EXPECT_EQ(d.values.at("##XUNITS"), "HZ");
    EXPECT_EQ(d.values.at("##YUNITS"), "ARBITRARY UNITS");
    EXPECT_EQ(d.values.at("##XYDATA"), "(X++(Y..Y))");
    EXPECT_EQ(d.number("##.OBSERVE FREQUENCY"), 500.0);
    EXPECT_EQ(d.number("##XFACTOR"), 1.0);
    EXPECT_FALSE(d.carriageReturns);
    EXPECT_LE(d.longestLine, 80u);

    // The axis is the loaded spectrum's, within one point.
    const auto w = in->spectrum->windowInfo();
    const double point = in->spectrum->header.hzPerPoint * 1.000001;
    ASSERT_EQ(d.number("##NPOINTS"), 9000.0);
    EXPECT_NEAR(*d.number("##FIRSTX"), w->leftHz, point);
    EXPECT_NEAR(*d.number("##LASTX"), w->rightHz, point);
    // Each line starts at the abscissa of its first point.
    const double step = (*d.number("##FIRSTX") - *d.number("##LASTX")) / 8999.0;
    for (std::size_t k = 0; k < d.lineX.size(); ++k)
        ASSERT_NEAR(d.lineX[k], *d.number("##FIRSTX") - step * double(d.lineStart[k]), 1e-5) << k;

    // Every value back within one YFACTOR.
    ASSERT_EQ(d.y.size(), values.size());
    const double yFactor = *d.number("##YFACTOR");
    EXPECT_NEAR(*d.number("##FIRSTY"), double(d.y[0]) * yFactor, 1e-9);
    int off = 0;
    for (std::size_t i = 0; i < values.size(); ++i)
        off += std::fabs(double(d.y[i]) * yFactor - values[i]) > yFactor ? 1 : 0;
    EXPECT_EQ(off, 0);
    // 32-bit integers are written as they are.
    EXPECT_EQ(yFactor, 1.0);
    EXPECT_EQ(d.y, std::vector<std::int64_t>(values.begin(), values.end()));
    // Compressed: far fewer characters than the digits of the values (ten and a sign).
    EXPECT_LT(fs::file_size(dir.file("out.jdx")), 9000u * 6);
}

TEST_F(JcampOperationsTest, AWrittenFileReadsBackWithItsPointsAxisAndValues) {
    const std::vector<std::int32_t> values = testValues();
    const auto in = load(writeSet("in", values));
    const test::JcampData d = convert(*in->spectrum, "out.jdx");
    const double yFactor = *d.number("##YFACTOR");

    const auto back = load(dir.file("out.jdx"));
    const Spectrum& s = *back->spectrum;
    EXPECT_EQ(s.sourceFormat, FileFormat::Jcamp);
    EXPECT_EQ(s.header.size, 9000);
    EXPECT_DOUBLE_EQ(s.header.offsetHz + s.header.widthHz, *d.number("##FIRSTX"));
    EXPECT_DOUBLE_EQ(s.header.offsetHz, *d.number("##LASTX"));
    EXPECT_DOUBLE_EQ(s.header.specFreq, 500.0);

    JcampContent c(heap);
    ASSERT_FALSE(readJcampFile(dir.file("out.jdx"), c));
    ASSERT_EQ(c.real.size(), values.size());
    for (std::size_t i = 0; i < values.size(); ++i) {
        ASSERT_EQ(c.realValue(i), double(d.y[i]) * yFactor) << i;
        ASSERT_NEAR(c.realValue(i), values[i], yFactor) << i;
    }

    // Into JCAMP-DX again, and into a TopSpin folder: the same ordinates.
    const test::JcampData again = convert(s, "again.jdx");
    ASSERT_EQ(again.y.size(), d.y.size());
    std::size_t changed = 0;
    for (std::size_t i = 0; i < d.y.size(); ++i)
        changed += again.y[i] != d.y[i] ? 1 : 0;
    EXPECT_EQ(changed, 0u);
    EXPECT_DOUBLE_EQ(*again.number("##YFACTOR"), yFactor);
}

TEST_F(JcampOperationsTest, AJcampInputConvertsIntoEveryTarget) {
    const auto in = load(writeSet("in", testValues()));
    convert(*in->spectrum, "in.jdx");
    const auto jdx = load(dir.file("in.jdx"));
    for (const ExportTarget target :
         {ExportTarget(FileFormat::Calm), ExportTarget(FileFormat::Pcnmr),
          ExportTarget(FileFormat::Disnmr), ExportTarget(FileFormat::Winnmr),
          ExportTarget(FileFormat::UxnmrBinary), ExportTarget(FileFormat::UxnmrAscii),
          ExportTarget(FileFormat::WinnmrAscii), ExportTarget(ModernTarget::Topspin),
          ExportTarget(ModernTarget::Jcamp)}) {
        const std::string name =
            "out" + std::to_string(target.code()) + (target == ModernTarget::Jcamp ? ".jdx" : "");
        const bool folder = target == FileFormat::UxnmrBinary || target == FileFormat::UxnmrAscii ||
                            target == ModernTarget::Topspin;
        if (folder)
            fs::create_directories(dir.path() / name);
        const std::string path = dir.file(name) + (folder ? "/" : "");
        const ExportResult r = exportTo(*jdx->spectrum, path, target);
        ASSERT_EQ(r.status, ExportStatus::Success) << exportTargetName(target);
        const std::string written =
            target == FileFormat::Winnmr                                            ? path + ".1r"
            : target == FileFormat::WinnmrAscii                                     ? path + ".1r"
            : target == FileFormat::UxnmrBinary || target == FileFormat::UxnmrAscii ? path + "1r"
            : target == ModernTarget::Topspin ? path + "pdata/1/1r"
                                              : path;
        if (target == ModernTarget::Topspin) {
            // Exactly the integers of the set the JCAMP-DX file was written from (values of up
            // to 31 bits, which singles would round).
            EXPECT_EQ(test::readAll(written), test::readAll(dir.file("in/1r")));
            continue;
        }
        const auto out = test::loadSpectrum(heap, written);
        ASSERT_EQ(out->status, ReadStatus::Success) << exportTargetName(target);
        const Spectrum& o = *out->spectrum;
        EXPECT_EQ(o.header.size / o.wordsPerPoint(), 9000) << exportTargetName(target);
        EXPECT_NEAR(o.header.offsetHz, jdx->spectrum->header.offsetHz,
                    jdx->spectrum->header.hzPerPoint)
            << exportTargetName(target);
    }
}

TEST_F(JcampOperationsTest, ItsTextsGoIntoATopspinFolderAndBackIntoJcampDx) {
    // The texts as the file writes them, a bracketed one and a bare word; the nucleus as the
    // standard's label names it; an array, whose values the reader does not keep.
    const std::string path = dir.write(
        "t.jdx",
        "##TITLE= t\n##JCAMP-DX= 5.01\n##DATA TYPE= NMR SPECTRUM\n##.OBSERVE FREQUENCY= 500\n"
        "##.OBSERVE NUCLEUS= ^1H\n##XUNITS= HZ\n##FIRSTX= 5000\n##LASTX= 0\n##$NS= 8\n"
        "##$PULPROG= <zg30>\n##$SOLVENT= <CDCl3>\n##$PROBHD= <5 mm probe (z)>\n##$LOCKED= no\n"
        "##$TI= <>\n##$AUNMP= <proc_1d>\n##$P= (0..1)\n0 10\n##XYDATA=(X++(Y..Y))\n"
        "5000 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 21 22 23 24 25 26 27 28 29 30 31 "
        "32 "
        "33 34 35 36 37 38 39 40\n##END=\n");
    const auto in = load(path);
    fs::create_directory(dir.path() / "ts");
    ASSERT_EQ(exportTo(*in->spectrum, dir.file("ts") + "/", ModernTarget::Topspin).status,
              ExportStatus::Success);
    const std::string acqus = test::text(dir.file("ts/acqus"));
    const char* texts[] = {
        "##$PULPROG= <zg30>\n", "##$SOLVENT= <CDCl3>\n", "##$PROBHD= <5 mm probe (z)>\n",
        "##$LOCKED= no\n",      "##$TI= <>\n",           "##$AUNMP= <proc_1d>\n"};
    const auto once = [](const std::string& text, const std::string& record) {
        const std::size_t at = text.find(record);
        return at != std::string::npos && text.find(record, at + 1) == std::string::npos;
    };
    for (const char* record : texts)
        EXPECT_TRUE(once(acqus, record)) << record << acqus;
    EXPECT_TRUE(once(acqus, "##$NUC1= <1H>\n")) << acqus;
    EXPECT_EQ(acqus.find("##$P= "), std::string::npos);
    EXPECT_EQ(acqus.find("##$PULPROG= <>"), std::string::npos);

    // The folder read back and written as JCAMP-DX again, and that file once more: each text
    // once, as it was.
    const auto topspin = load(experimentDataFile(dir.file("ts")));
    convert(*topspin->spectrum, "back.jdx");
    const auto back = load(dir.file("back.jdx"));
    convert(*back->spectrum, "again.jdx");
    for (const char* name : {"back.jdx", "again.jdx"}) {
        const std::string jdx = test::text(dir.file(name));
        for (const char* record : texts)
            EXPECT_TRUE(once(jdx, record)) << name << ": " << record;
    }
    // The families that store numbers keep none: UXNMR's own text files hold their rows.
    ASSERT_EQ(exportTo(*in->spectrum, dir.file("ux") + "/", FileFormat::UxnmrAscii).status,
              ExportStatus::Success);
    EXPECT_EQ(test::text(dir.file("ux/acqu")).find("PULPROG"), std::string::npos);
}

TEST_F(JcampOperationsTest, AFileOfHundredsOfLabelsKeepsItsAxisAndItsTexts) {
    // More "##$" numbers than the parameter list holds (a spectrometer's acqus and procs hold
    // some 300): the axis, the texts and what a run derives still have their room.
    std::string labels;
    for (int i = 0; i < 400; ++i)
        labels += "##$N" + std::to_string(1000 + i) + "= " + std::to_string(i) + "\n";
    const std::string path = dir.write(
        "many.jdx",
        "##TITLE= m\n##JCAMP-DX= 5.01\n##DATA TYPE= NMR SPECTRUM\n"
        "##.OBSERVE FREQUENCY= 400\n##XUNITS= HZ\n##FIRSTX= 3000\n##LASTX= 0\n" +
            labels + "##$SOLVENT= <D2O>\n##XYDATA=(X++(Y..Y))\n3000 " +
            [] {
                std::string y;
                for (int i = 0; i < 64; ++i)
                    y += std::to_string(i % 7) + " ";
                return y;
            }() +
            "\n##END=\n");
    ParamList params;
    ASSERT_EQ(converter.LoadParameterList(path, FileFormat::Jcamp, params), ExportStatus::Success);
    EXPECT_EQ(params.Number("size"), 64.0);
    EXPECT_EQ(params.Number("spectrometer freq"), 400.0);
    EXPECT_EQ(params.Text("SOLVENT"), "<D2O>");
    EXPECT_TRUE(params.Number("Hz per point"));
    EXPECT_TRUE(params.Number("N1000"));
    const auto in = load(path);
    fs::create_directory(dir.path() / "ts");
    ASSERT_EQ(exportTo(*in->spectrum, dir.file("ts") + "/", ModernTarget::Topspin).status,
              ExportStatus::Success);
    const auto back = load(experimentDataFile(dir.file("ts")));
    EXPECT_EQ(back->spectrum->header.size, in->spectrum->header.size);
    EXPECT_NE(test::text(dir.file("ts/acqus")).find("##$SOLVENT= <D2O>\n"), std::string::npos);
}

TEST_F(JcampOperationsTest, TheParametersOfAJcampFileAreItsAxisAndItsOwnParameters) {
    const std::string path = dir.write(
        "p.jdx",
        "##TITLE= p\n##JCAMP-DX= 5.01\n##DATA TYPE= NMR SPECTRUM\n##.OBSERVE FREQUENCY= 400.13\n"
        "##.OBSERVE NUCLEUS= ^13C\n##XUNITS= HZ\n##FIRSTX= 1000\n##LASTX= 0\n##$SW_p= 1000\n"
        "##$NC_proc= -3\n##$PULPROG= <zg30>\n##$LOCKED= no\n##$TI= <>\n##$P= (0..3)\n1 10 2 3\n"
        "##$SW_p= <a second SW_p>\n##$spectrometer freq= 5\n"
        "##XYDATA=(X++(Y..Y))\n1000 1 2 3 4 5\n##END=\n");
    ParamList params;
    ASSERT_EQ(converter.LoadParameterList(path, FileFormat::Jcamp, params), ExportStatus::Success);
    EXPECT_EQ(params.Number("spectrometer freq"), 400.13);
    EXPECT_EQ(params.Number("width Hz"), 1000.0);
    EXPECT_EQ(params.Number("offset Hz"), 0.0);
    EXPECT_EQ(params.Number("size", ValueType::LongInt), 5.0);  // the points of the file
    EXPECT_EQ(params.Number("SW_p"), 1000.0);                   // the first of a label wins
    EXPECT_FALSE(params.Text("SW_p"));
    EXPECT_EQ(params.Number("NC_proc"), -3.0);
    // The texts as the file writes them; an array, whose values are lines of their own, is not
    // kept, and no own label takes the place of the axis.
    EXPECT_EQ(params.Text("PULPROG"), "<zg30>");
    EXPECT_FALSE(params.Number("PULPROG"));
    EXPECT_EQ(params.Text("LOCKED"), "no");
    EXPECT_EQ(params.Text("TI"), "<>");
    EXPECT_FALSE(params.Find("P").found);
    EXPECT_EQ(params.Number("spectrometer freq"), 400.13);
}

TEST_F(JcampOperationsTest, AWindowIsASpectrumOfItsOwn) {
    const std::vector<std::int32_t> values = testValues();
    const auto in = load(writeSet("in", values));
    Spectrum& s = *in->spectrum;
    s.firstShown = 1500;
    s.lastShown = 2499;
    const auto w = s.windowInfo();
    const test::JcampData d = convert(s, "window.jdx");
    EXPECT_EQ(d.number("##NPOINTS"), 1000.0);
    EXPECT_NEAR(*d.number("##FIRSTX"), w->leftHz, s.header.hzPerPoint);
    EXPECT_NEAR(*d.number("##LASTX"), w->rightHz, s.header.hzPerPoint);
    ASSERT_EQ(d.y.size(), 1000u);
    const double yFactor = *d.number("##YFACTOR");
    for (std::size_t i = 0; i < 1000; ++i)
        ASSERT_NEAR(double(d.y[i]) * yFactor, values[1500 + i], yFactor) << i;
}

TEST_F(JcampOperationsTest, AShortDataFileEndsInZerosAndTheNucleusIsNamedWhenKnown) {
    // 60 values where the parameters announce 100; the acquisition text names the nucleus.
    std::vector<std::int32_t> values(60);
    for (int i = 0; i < 60; ++i)
        values[static_cast<std::size_t>(i)] = (i - 30) * 1000;
    const auto in = load(writeSet("in", values, "##$NUC1= <1H>\r\n", 100));
    const test::JcampData d = convert(*in->spectrum, "short.jdx");
    EXPECT_EQ(d.values.at("##.OBSERVE NUCLEUS"), "^1H");
    EXPECT_EQ(d.labels[4], "##.OBSERVE NUCLEUS");
    ASSERT_EQ(d.y.size(), 100u);
    const double yFactor = *d.number("##YFACTOR");
    for (std::size_t i = 0; i < 100; ++i)
        EXPECT_NEAR(double(d.y[i]) * yFactor, i < 60 ? values[i] : 0, yFactor) << i;
}

// A decay, and a processed spectrum whose imaginary part is asked for, are NTUPLES of a real and
// an imaginary page (their values the independent reader tests check): the time axis of a decay
// in seconds, one dwell time (1 / width) a point.
TEST_F(JcampOperationsTest, ADecayAndAComplexSpectrumAreTwoPages) {
    struct Case {
        const char* name;
        bool processed, complex;
        std::string kind, axis;
    };
    const Case cases[] = {
        {"decay", false, false, "NMR FID", "TIME"},
        {"complex", true, true, "NMR SPECTRUM", "FREQUENCY"},
    };
    for (const Case& c : cases) {
        const auto in = load(test::writeSpectrumSet(
            dir, c.name, {.processed = c.processed, .points = 256, .widthHz = 4000.0, .td = 256}));
        Converter run(heap, registeredFormats());
        const std::string file = dir.file(std::string(c.name) + ".jdx");
        const ExportResult r =
            ExportSpectrum(run, *in->spectrum, file, kJcamp, false, {}, c.complex);
        ASSERT_EQ(r.status, ExportStatus::Success) << c.name;
        const std::string text = test::text(file);
        const std::size_t points = c.processed ? 256 : 128;
        const std::string n = std::to_string(points);
        for (const std::string& line : std::vector<std::string>{
                 "##DATA TYPE= " + c.kind + "\n", "##DATA CLASS= NTUPLES\n",
                 "##NTUPLES= " + c.kind + "\n", "##VAR_DIM= " + n + ", " + n + ", " + n + ", 2\n",
                 "##PAGE= N=1\n##DATA TABLE= (X++(R..R)), XYDATA\n",
                 "##PAGE= N=2\n##DATA TABLE= (X++(I..I)), XYDATA\n",
                 "##END NTUPLES= " + c.kind + "\n##END=\n"}) {
            EXPECT_NE(text.find(line), std::string::npos) << c.name << ": " << line;
        }
        EXPECT_NE(text.find("##VAR_NAME= " + c.axis), std::string::npos) << c.name;
        if (!c.processed) {
            EXPECT_NE(text.find("##FACTOR= 0.00025, 1, 1, 1\n"), std::string::npos) << text;
        }
        EXPECT_EQ(text.find("##XYDATA"), std::string::npos) << c.name;
    }
}

}  // namespace
}  // namespace qolmar
