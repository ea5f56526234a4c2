// The PCNMR operations: the header written block by block, record by record, and read back by
// keyword; "OFFR" three spacings below the offset, a single point included; the values scaled to
// +-4194301 and saturated; a file whose header is shorter than five blocks; a file converted onto
// itself.
#include "formats/pcnmr/PcnmrOperations.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "formats/ExportFixture.h"
#include "formats/pcnmr/PcnmrLayout.h"
#include "support/FamilyFixtures.h"

namespace qolmar {
namespace {

namespace fs = std::filesystem;
using test::pcnmrFloat;
using test::pcnmrInt;

class PcnmrOperationsTest : public test::ExportTest {
  protected:
    // A processed PCNMR file of n points (2n values, interleaved), a line at a quarter.
    std::string writePcnmr(const std::string& name, std::int32_t values, std::int32_t datk = 5) {
        std::vector<std::int32_t> samples(static_cast<std::size_t>(values));
        for (std::size_t i = 0; i < samples.size(); ++i) {
            const double d = (static_cast<double>(i) - values / 4.0) / 8.0;
            samples[i] = static_cast<std::int32_t>(3.0e6 / (1.0 + d * d)) - 1000;
        }
        return dir.write(
            name, test::pcnmrBytes({.keys = {pcnmrInt("SI L", values), pcnmrFloat("SW R", 5000.0f),
                                             pcnmrFloat("SF R", 400.0f),
                                             pcnmrFloat("OFFR", -1200.0f), pcnmrInt("DSTL", 17)},
                                    .samples = samples,
                                    .datk = datk}));
    }

    const PcnmrOperations ops;
};

std::string keyAt(const std::vector<std::uint8_t>& bytes, std::size_t at, std::size_t n) {
    return std::string(reinterpret_cast<const char*>(bytes.data() + at), n);
}

TEST_F(PcnmrOperationsTest, AWrittenFileHoldsFiveBlocksOfRecordsAndTheValues) {
    const auto source = load(writePcnmr("in.pcn", 3000));
    Spectrum& s = *source->spectrum;
    s.firstShown = 1000;
    s.lastShown = 1799;
    const std::string out = dir.file("out.pcn");
    ASSERT_EQ(exportTo(s, out, FileFormat::Pcnmr).status, ExportStatus::Success);
    const auto bytes = test::readAll(out);
    ASSERT_EQ(bytes.size(), 2560u + 4u * 800u);

    // The directory: the identification, the block numbers as written (3 and 4 for the
    // processing and plot records, which stand in blocks 2 and 3), "ENDK" at 40.
    const std::uint8_t directory[48] = {'K', 'E', 'Y', 'S', 'N', 'M', 'R', 0,   'A', 'C', 'Q', 'K',
                                        1,   0,   0,   0,   'P', 'R', 'C', 'K', 3,   0,   0,   0,
                                        'P', 'L', 'O', 'K', 4,   0,   0,   0,   'D', 'A', 'T', 'K',
                                        5,   0,   0,   0,   'E', 'N', 'D', 'K', 0,   0,   0,   0};
    EXPECT_EQ(std::memcmp(bytes.data(), directory, sizeof directory), 0);

    // Each block: its records one after another from its start, "ENDK" after them, then zeros.
    struct Block {
        std::size_t start, records, end;
    };
    for (const Block b : {Block{0, 5, 40}, {512, 26, 720}, {1024, 7, 1080}, {1536, 3, 1560}}) {
        for (std::size_t r = 0; r < b.records; ++r)
            EXPECT_NE(keyAt(bytes, b.start + 8 * r, 4), "ENDK") << b.start << " record " << r;
        EXPECT_EQ(keyAt(bytes, b.end, 8), std::string("ENDK\0\0\0\0", 8)) << b.start;
        EXPECT_EQ(b.start + 8 * b.records, b.end);
        for (std::size_t i = b.end + 8; i < b.start + 512; ++i)
            ASSERT_EQ(bytes[i], 0) << "byte " << i;
    }
    for (std::size_t i = 2048; i < 2560; ++i)
        ASSERT_EQ(bytes[i], 0) << "byte " << i;
    EXPECT_EQ(keyAt(bytes, 512, 4), "SI L");
    EXPECT_EQ(loadLe32(&bytes[516]), 800u);
    EXPECT_EQ(keyAt(bytes, 1536, 4), "OFFR");

    // Read back: the window, its axis within a point, the values of the source's words.
    const auto back = load(out);
    EXPECT_EQ(back->spectrum->header.size, 800);
    const auto w = s.windowInfo();
    // Within one point (two words of the interleaved spectrum).
    EXPECT_NEAR(test::leftHz(back->spectrum->header), w->leftHz, s.shownHzPerPoint);
    EXPECT_NEAR(back->spectrum->header.offsetHz, w->rightHz, s.shownHzPerPoint);
}

TEST_F(PcnmrOperationsTest, TheRecordsOfTheWorkedExamples) {
    ParamList& p = converter.state().params;
    p.SetNumber("offset Hz", -1000.0);
    p.SetNumber("width Hz", 8191.0);
    p.SetNumber("size", 8192.0, ValueType::LongInt);
    p.SetNumber("quadrature flag", 1.0, ValueType::Switch);
    p.SetNumber("Hz per point", 1.0);
    const auto bytes = encodeHeader(ops);
    struct Case {
        const char* what;
        std::size_t at;
        std::vector<std::uint8_t> record;
    };
    const auto floatRecord = [](const char* key, float v) {
        std::vector<std::uint8_t> r(key, key + 4);
        r.resize(8);
        storeLeF32(r.data() + 4, v);
        return r;
    };
    const Case cases[] = {
        {"OFFR three spacings below the offset", 1536, floatRecord("OFFR", -1003.0f)},
        {"a byte record", 656, {'Q', 'F', ' ', 'B', 1, 0, 0, 0}},
        // No entry: the value bytes stay zero, the default (1, 194) is not written.
        {"decoupler power without an entry", 696, {'D', 'P', ' ', 'L', 0, 0, 0, 0}},
        {"acquisition mode without an entry", 576, {'A', 'Q', 'M', 'I', 0, 0, 0, 0}},
        {"the step", 1552, floatRecord("HZPR", 1.0f)},
    };
    for (const Case& c : cases) {
        const std::vector<std::uint8_t> got(bytes.begin() + static_cast<std::ptrdiff_t>(c.at),
                                            bytes.begin() + static_cast<std::ptrdiff_t>(c.at + 8));
        EXPECT_EQ(got, c.record) << c.what;
    }

    // Read back, the offset is the list's again.
    ParamList& q = decodeHeader(ops, bytes);
    EXPECT_EQ(q.Number("offset Hz"), -1000.0);
    EXPECT_EQ(q.Number("size"), 8192.0);
    EXPECT_EQ(q.Number("quadrature flag"), 1.0);
    EXPECT_EQ(q.Number("decoupler power"), 0.0);
}

TEST_F(PcnmrOperationsTest, ASinglePointCountsOffrInTheStepItHas) {
    // One point has no spacing width / (size - 1): "OFFR" is counted in the step, both ways,
    // never divided by zero into a header no reader takes.
    ParamList& p = converter.state().params;
    p.SetNumber("offset Hz", -1000.0);
    p.SetNumber("width Hz", 0.0);
    p.SetNumber("size", 1.0, ValueType::LongInt);
    p.SetNumber("Hz per point", 2.5);
    const auto bytes = encodeHeader(ops);
    EXPECT_EQ(loadLeF32(&bytes[1540]), -1007.5f);
    EXPECT_EQ(decodeHeader(ops, bytes).Number("offset Hz"), -1000.0);

    // A header without "SI L" has the size 1 of its default.
    std::vector<std::uint8_t> noSize(bytes.size(), 0);
    std::memcpy(noSize.data() + 1536, bytes.data() + 1536, 24);
    EXPECT_EQ(decodeHeader(ops, noSize).Number("offset Hz"), -1000.0);
}

TEST_F(PcnmrOperationsTest, RecordsNotFoundTakeTheirDefaults) {
    struct Case {
        const char* what;
        std::vector<std::uint8_t> header;
        double size, mode, width, lineBroadening;
    };
    ParamList& p = converter.state().params;
    p.SetNumber("size", 4096.0, ValueType::LongInt);
    p.SetNumber("width Hz", 5000.0);
    p.SetNumber("acquisition mode", 0.0, ValueType::LongInt);
    p.SetNumber("EM broadening factor", 1.5);
    const std::vector<std::uint8_t> full = encodeHeader(ops);
    std::vector<std::uint8_t> cut(full.begin(), full.begin() + 1024);  // no processing records
    const Case cases[] = {
        {"no header", {}, 1.0, 194.0, 1.0, 0.0},
        {"a header of zeros", std::vector<std::uint8_t>(2560, 0), 1.0, 194.0, 1.0, 0.0},
        {"the acquisition block only", cut, 4096.0, 0.0, 5000.0, 0.0},
        {"the whole header", full, 4096.0, 0.0, 5000.0, 1.5},
    };
    for (const Case& c : cases) {
        ParamList& q = decodeHeader(ops, c.header);
        EXPECT_EQ(q.Number("size"), c.size) << c.what;
        EXPECT_EQ(q.Number("acquisition mode"), c.mode) << c.what;
        EXPECT_EQ(q.Number("width Hz"), c.width) << c.what;
        EXPECT_EQ(q.Number("EM broadening factor"), c.lineBroadening) << c.what;
    }
}

TEST_F(PcnmrOperationsTest, TheLargestAmplitudeBecomes4194301AndBeyondTheRangeSaturates) {
    converter.state().maximumAmplitude = 1000.0f;
    const double values[] = {1000.0f, -250.0f, 0.25f, 1.0e6f, -1.0e6f};
    std::uint8_t raw[4 * 5] = {};
    std::size_t n = 5;
    ops.EncodeValues(converter.state(), values, raw, n);
    ASSERT_EQ(n, 5u);
    // A tall line stays the tallest positive value: never its low 32 bits.
    const std::int32_t expected[] = {4194301, -1048575, 1049, INT32_MAX, INT32_MIN};
    for (std::size_t i = 0; i < n; ++i)
        EXPECT_EQ(static_cast<std::int32_t>(loadLe32(raw + 4 * i)), expected[i]) << i;
    double back[5] = {};
    ops.DecodeValues(converter.state(), raw, back, n);
    EXPECT_EQ(back[0], 4194301.0f);
    EXPECT_EQ(back[3], 2147483647.0);  // the integers pass exactly
}

TEST_F(PcnmrOperationsTest, TheValuesStartWhereTheFilesOwnDatkSays) {
    // A header of one 512-byte unit (DATK 1): the values from byte 512, as the reader takes them.
    const auto source = load(writePcnmr("short.pcn", 1000, 1));
    ASSERT_EQ(source->spectrum->header.size, 1000);
    const std::string out = dir.file("out.pcn");
    ASSERT_EQ(exportTo(*source->spectrum, out, FileFormat::Pcnmr).status, ExportStatus::Success);
    EXPECT_EQ(fs::file_size(out), 2560u + 4u * 1000u);
    const auto back = load(out);
    test::expectSameSpectrum(*source->spectrum, *back->spectrum, "DATK 1");
}

TEST_F(PcnmrOperationsTest, AFileConvertedOntoItselfIsReplacedWhole) {
    struct Case {
        const char* what;
        std::string target;
    };
    const Case cases[] = {
        {"the same name", dir.file("spec.pcn")},
        {"another letter case", dir.file("SPEC.PCN")},
        {"a symbolic link", dir.file("link.pcn")},
    };
    for (const Case& c : cases) {
        fs::remove(dir.path() / "link.pcn");
        const std::string path = writePcnmr("spec.pcn", 3000);
        fs::create_symlink(dir.path() / "spec.pcn", dir.path() / "link.pcn");
        const auto old = test::readAll(path);
        const auto source = load(path);
        Spectrum& s = *source->spectrum;
        s.firstShown = 500;
        s.lastShown = 2499;
        ASSERT_EQ(exportTo(s, c.target, FileFormat::Pcnmr).status, ExportStatus::Success) << c.what;
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir.path()))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, (std::vector<std::string>{"link.pcn", "spec.pcn"})) << c.what;
        EXPECT_TRUE(fs::is_symlink(dir.path() / "link.pcn")) << c.what;
        EXPECT_EQ(fs::file_size(path), 2560u + 4u * 2000u) << c.what;
        const auto back = load(path);
        EXPECT_EQ(back->spectrum->header.size, 2000) << c.what;
        // The values are those of the old file's window, scaled.
        const auto now = test::readAll(path);
        const double factor = 4194301.0 / s.scaleReference;
        const auto value = [](const std::vector<std::uint8_t>& b, std::size_t i) {
            return static_cast<std::int32_t>(loadLe32(&b[2560 + 4 * i]));
        };
        for (std::size_t i = 0; i < 2000; i += 97)
            ASSERT_NEAR(value(now, i), value(old, 500 + i) * factor, 1.0) << c.what << " " << i;
    }
}

}  // namespace
}  // namespace qolmar
