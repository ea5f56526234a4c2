// The export entry: the names each format expects, the range in stored values, and round trips
// through every family of the UXNMR group, read back by the project's readers.
#include "formats/SpectrumExport.h"

#include <gtest/gtest.h>

#include "formats/ExportFixture.h"
#include "support/FamilyFixtures.h"

namespace qolmar {
namespace {

// Used both as sources and as targets of the round trips, so a family added here is tested against
// all the others in both directions, provided uxnmr, targetOf and dataOf know its naming.
constexpr FileFormat kFamilies[] = {FileFormat::Winnmr, FileFormat::UxnmrBinary,
                                    FileFormat::UxnmrAscii, FileFormat::WinnmrAscii};

// True for the families whose target is a folder with fixed file names; the other two take a base
// name to which extensions are added.
bool uxnmr(FileFormat f) {
    return f == FileFormat::UxnmrBinary || f == FileFormat::UxnmrAscii;
}

// Where a set of family f goes in the test directory.
std::string targetOf(const test::TempDir& dir, const std::string& name, FileFormat f) {
    // The closing slash matters: dataOf appends the file name directly, so "x/" becomes "x/1r",
    // while the base "x" becomes "x.1r".
    return uxnmr(f) ? dir.file(name) + "/" : dir.file(name);
}

// The data file to load back from a set written at target, which must come from targetOf. A decay
// lies in fid, a processed spectrum in 1r.
std::string dataOf(const std::string& target, FileFormat f, bool processed) {
    if (uxnmr(f))
        return target + (processed ? "1r" : "fid");
    return target + (processed ? ".1r" : ".fid");
}

// A pair holds the name for the parameter files and the one for the data. WIN-NMR loses only its
// last extension, whatever its case, so the dots within "spectrum.of.menthol" stay. UXNMR keeps
// the folder with its slash, and a bare "1r" becomes "./". The single-file formats keep the path
// as given and leave the data name empty.
TEST(SpectrumExportNames, EachFormatGetsTheNamesItExpects) {
    struct Case {
        FileFormat format;
        std::string path, parameter, data;
    };
    const Case cases[] = {
        {FileFormat::Winnmr, "/d/S.FID", "/d/S", "/d/S"},
        {FileFormat::WinnmrAscii, "/d/spectrum.of.menthol.1r", "/d/spectrum.of.menthol",
         "/d/spectrum.of.menthol"},
        {FileFormat::UxnmrBinary, "/out/", "/out/", "/out/"},
        {FileFormat::UxnmrAscii, "/Data/Exp/pdata/1/1r", "/Data/Exp/pdata/1/",
         "/Data/Exp/pdata/1/"},
        {FileFormat::UxnmrAscii, "1r", "./", "./"},
        {FileFormat::Calm, "/d/Long Name Of A Spectrum.dat", "/d/Long Name Of A Spectrum.dat", ""},
        {FileFormat::Pcnmr, "x.pcn", "x.pcn", ""},
        {FileFormat::Disnmr, "/OUT/Sample.Dis", "/OUT/Sample.Dis", ""},
        {FileFormat::Winnmr, "/d/very long name of a spectrum.fid",
         "/d/very long name of a spectrum", "/d/very long name of a spectrum"},
    };
    for (const Case& c : cases) {
        const auto pair = namePair(c.format, c.path);
        ASSERT_TRUE(pair) << c.path;
        EXPECT_EQ(pair->parameter, c.parameter) << c.path;
        EXPECT_EQ(pair->data, c.data) << c.path;
    }
    EXPECT_FALSE(namePair(FileFormat::Default, "/d/x"));
    EXPECT_FALSE(namePair(FileFormat::Xl100, "/d/x"));
}

TEST(SpectrumExportNames, ValuesPerPointAndTheStandardsWithAWriter) {
    // Two values a point only when both hold: the spectrum is processed (first argument 1) and its
    // layout is 2, one word a point. A decay of layout 2 still counts one.
    EXPECT_EQ(valuesPerPoint(1, 2), 2);
    for (const auto& [ft, layout] : {std::pair{0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 1}})
        EXPECT_EQ(valuesPerPoint(static_cast<std::uint8_t>(ft), static_cast<std::uint8_t>(layout)),
                  1);
    for (int code = 0; code < kFileFormatCount; ++code) {
        const auto f = static_cast<FileFormat>(code);
        EXPECT_EQ(canExport(f), f != FileFormat::Default && f != FileFormat::Xl100) << code;
    }
}

class SpectrumExportTest : public test::ExportTest {};

// Sixteen pairs of families, each for processed data and for decays: 32 conversions. The result is
// compared with the spectrum loaded from the source, so a loss in writing or in reading back shows
// up.
TEST_F(SpectrumExportTest, EveryFamilyConvertsToEveryFamily) {
    for (const bool processed : {true, false}) {
        for (const FileFormat from : kFamilies) {
            // All sets share one directory, so the name carries the kind of data and the source's
            // code; the target's name adds its own code. Without them a later set would overwrite
            // an earlier one.
            const std::string source =
                std::string(processed ? "p" : "d") + "src" + std::to_string(static_cast<int>(from));
            const std::string data = test::writeSpectrumSet(
                dir, source, {.format = from, .processed = processed, .points = 3000, .td = 3000});
            const auto original = load(data);
            for (const FileFormat to : kFamilies) {
                const std::string what = source + " to " + std::to_string(static_cast<int>(to));
                const std::string target =
                    targetOf(dir, source + "-to" + std::to_string(static_cast<int>(to)), to);
                if (uxnmr(to))
                    std::filesystem::create_directory(target);
                const ExportResult result = exportTo(*original->spectrum, target, to);
                ASSERT_EQ(result.status, ExportStatus::Success) << what;
                const auto back = load(dataOf(target, to, processed));
                // Checked before the values: a set that reads back well but is taken for another
                // family is an error too.
                EXPECT_EQ(back->format, to) << what;
                test::expectSameSpectrum(*original->spectrum, *back->spectrum, what);
            }
        }
    }
}

TEST_F(SpectrumExportTest, AWindowIsWrittenAsASpectrumOfItsOwn) {
    const std::string data =
        test::writeSpectrumSet(dir, "set", {.format = FileFormat::UxnmrAscii, .points = 3000});
    const auto whole = load(data);
    Spectrum& s = *whole->spectrum;
    // Both ends belong to the window, so 1000 to 1999 are 1000 points.
    s.firstShown = 1000;
    s.lastShown = 1999;
    std::filesystem::create_directory(dir.path() / "window");
    ASSERT_EQ(exportTo(s, dir.file("window/"), FileFormat::UxnmrBinary).status,
              ExportStatus::Success);
    const auto back = load(dir.file("window/1r"));
    const SpectrumHeader& h = back->spectrum->header;
    EXPECT_EQ(h.size, 1000);
    // The edges in Hz are taken from the window of the source and compared with the new file's own
    // header, to within one point's width.
    const auto w = s.windowInfo();
    const double point = s.header.hzPerPoint;
    EXPECT_NEAR(test::leftHz(h), w->leftHz, point);
    EXPECT_NEAR(h.offsetHz, w->rightHz, point);
    // The window's values, with the whole spectrum's scale reference.
    const auto values = test::int32Values(dir.file("window/1r"));
    const auto source = test::int32Values(data);
    ASSERT_EQ(values.size(), 1000u);
    // A value equal to the scale reference lands on half the largest 32-bit number, about 1.07e9.
    // The reference is that of the whole spectrum, so a window without the tallest peak keeps its
    // height relative to the rest. The tolerance below is one unit for rounding plus a share of
    // the value, about 107 units at that height.
    const double factor = 2147483647.0 / (2.0 * s.scaleReference);
    for (std::size_t i = 0; i < values.size(); ++i)
        ASSERT_NEAR(values[i], source[1000 + i] * factor,
                    1.0 + std::fabs(source[1000 + i]) * factor * 1e-7)
            << i;
}

TEST_F(SpectrumExportTest, StartAndCountAreStoredValuesOfTheWindow) {
    // Words 100 .. 299 shown. A processed spectrum kept one word a point (CALM, layout 2) stands
    // for pairs of stored values: start 200, count 400, each value paired with a zero. An
    // interleaved one (PCNMR, layout 0): start 100, count 200, the words as they are.
    std::vector<std::int16_t> calm(1000);
    std::vector<std::int32_t> words(1000);
    // Each word tells its own index, so a start that is off by one shows in the values. The steps
    // differ because of the ranges: 10 * 999 fits sixteen bits, 1000 * 999 needs the wider words.
    for (std::size_t i = 0; i < calm.size(); ++i) {
        calm[i] = static_cast<std::int16_t>(10 * i);
        words[i] = static_cast<std::int32_t>(1000 * i);
    }
    dir.write("in.cal", test::calmFile({.size = 1000, .widthHz = 999.0, .hzPerPoint = 1.0}, calm));
    dir.write(
        "in.pcn",
        test::pcnmrBytes({.keys = {test::pcnmrInt("SI L", 1000), test::pcnmrFloat("SW R", 999.0f),
                                   test::pcnmrFloat("SF R", 400.0f), test::pcnmrInt("DSTL", 17)},
                          .samples = words}));
    struct Case {
        const char* input;
        std::uint8_t layout;
        std::int32_t count;
        std::size_t firstValue;  // of the input's stored values
        bool paired;             // each value followed by a zero
    };
    const Case cases[] = {
        {"in.cal", OneWordPerPoint, 400, 100, true},
        {"in.pcn", InterleavedPairs, 200, 100, false},
    };
    for (const Case& c : cases) {
        const auto source = load(dir.file(c.input));
        Spectrum& s = *source->spectrum;
        ASSERT_EQ(s.layout, c.layout) << c.input;
        s.firstShown = 100;
        s.lastShown = 299;
        const std::string out = dir.file(std::string("out-") + c.input);
        ASSERT_EQ(exportTo(s, out, FileFormat::Pcnmr).status, ExportStatus::Success) << c.input;
        const auto bytes = test::readAll(out);
        // The values begin at byte 2560 with four bytes each: 400 values make 4160 bytes, 200 make
        // 3360.
        ASSERT_EQ(bytes.size(), 2560u + 4u * static_cast<std::size_t>(c.count)) << c.input;
        EXPECT_EQ(loadLe32(&bytes[516]), static_cast<std::uint32_t>(c.count)) << c.input;
        const double factor = 4194301.0 / s.scaleReference;
        const double step = c.input == std::string("in.cal") ? 10.0 : 1000.0;
        for (std::size_t i = 0; i < static_cast<std::size_t>(c.count); ++i) {
            const auto v = static_cast<std::int32_t>(loadLe32(&bytes[2560 + 4 * i]));
            // For the paired input value 6 comes from word 103 and value 7 is the zero beside it;
            // for the interleaved one value 6 is word 106.
            const std::size_t from = c.paired ? c.firstValue + i / 2 : c.firstValue + i;
            const double expected =
                c.paired && i % 2 == 1 ? 0.0 : static_cast<double>(from) * step * factor;
            ASSERT_NEAR(v, expected, 1.0) << c.input << " value " << i;
        }
    }
}

}  // namespace
}  // namespace qolmar
