// The DISNMR operations: the fixed header in the 24-bit word forms, field by field as the worked
// examples give them, a short header read as zeros, the values scaled to +-4194301 and saturated
// at the 24-bit range, and a file converted onto itself.
#include "formats/disnmr/DisnmrOperations.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "common/NumberForms.h"
#include "formats/ExportFixture.h"
#include "formats/disnmr/DisnmrLayout.h"
#include "support/FamilyFixtures.h"

namespace qolmar {
namespace {

namespace fs = std::filesystem;

// Adds a DISNMR source to the export fixture, so the tests can either call ops directly on values
// and headers or run a whole export and load its result again.
class DisnmrOperationsTest : public test::ExportTest {
  protected:
    // A processed DISNMR file of values words (interleaved pairs), a line at a quarter.
    std::string writeDisnmr(const std::string& name, std::int32_t values) {
        // The count is in words, two to a point, and the header's size and td use the same unit.
        std::vector<std::int32_t> samples(static_cast<std::size_t>(values));
        for (std::size_t i = 0; i < samples.size(); ++i) {
            const double d = (static_cast<double>(i) - values / 4.0) / 8.0;
            // The top is 2999000, far more than 16 bits hold, and away from the line the values
            // approach -1000. The source therefore has both signs and needs the full 24-bit words.
            samples[i] = static_cast<std::int32_t>(3.0e6 / (1.0 + d * d)) - 1000;
        }
        return dir.write(name, test::disnmrFile({.size = values,
                                                 .td = values,
                                                 .widthHz = 5000.0,
                                                 .o1 = 800.0,
                                                 .specFreq = 400.13,
                                                 .sr = 100.0},
                                                samples));
    }

    const DisnmrOperations ops;
};

// Copies the n bytes from at onward. Nothing checks the range, so at + n must not exceed the size
// of b.
std::vector<std::uint8_t> bytesAt(const std::vector<std::uint8_t>& b, std::size_t at,
                                  std::size_t n) {
    return {b.begin() + static_cast<std::ptrdiff_t>(at),
            b.begin() + static_cast<std::ptrdiff_t>(at + n)};
}

TEST_F(DisnmrOperationsTest, TheFieldsOfTheWorkedExamples) {
    // Only these three entries are set, and the count of nonzero bytes further down relies on
    // that.
    ParamList& p = converter.state().params;
    p.SetNumber("size", 8192.0, ValueType::LongInt);
    p.SetNumber("pulse width", 0.5);
    p.SetNumber("spectrometer freq", 400.13);
    const auto bytes = encodeHeader(ops);
    ASSERT_EQ(bytes.size(), 768u);
    using Bytes = std::vector<std::uint8_t>;
    // 8192 is 0x002000, highest byte first. The size is stored twice, at byte 14 and at byte 120.
    EXPECT_EQ(bytesAt(bytes, 14, 3), (Bytes{0x00, 0x20, 0x00}));
    EXPECT_EQ(bytesAt(bytes, 120, 3), (Bytes{0x00, 0x20, 0x00}));
    EXPECT_EQ(bytesAt(bytes, 204, 3), (Bytes{0x00, 0x9C, 0x43}));
    // Nothing else: a field without an entry stays zero, the defaults are not written.
    std::size_t filled = 0;
    for (const std::uint8_t b : bytes)
        filled += b != 0 ? 1 : 0;
    // The bound adds up the two sizes and the pulse width at 3 bytes each and the frequency at 6.
    // It is an upper limit, because bytes inside these fields can be zero themselves.
    EXPECT_LE(filled, 3u + 3u + 3u + 6u);

    ParamList& q = decodeHeader(ops, bytes);
    EXPECT_EQ(q.Number("size"), 8192.0);
    EXPECT_NEAR(*q.Number("pulse width"), 0.5, 1e-6);
    // The 48-bit float keeps 22 bits of mantissa.
    EXPECT_NEAR(*q.Number("spectrometer freq"), 400.13, 400.13 * std::ldexp(1.0, -22));
    // This entry was never set before encoding, and its zero field decodes as the number 0 and not
    // as a missing value.
    EXPECT_EQ(q.Number("acquisition mode"), 0.0);
}

TEST_F(DisnmrOperationsTest, AShortHeaderReadsAsZerosAndTheLaterSizeDecides) {
    std::vector<std::uint8_t> header(768, 0);
    const auto a = encodeInt24(100), b = encodeInt24(200);
    // The two copies of the size differ on purpose, 100 at byte 14 and 200 at byte 120, to show
    // which one is used.
    std::copy(a.begin(), a.end(), header.begin() + 14);
    std::copy(b.begin(), b.end(), header.begin() + 120);
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        double size, mode, freq;
    };
    // In the last case 121 bytes keep just the first byte of the second size, which is zero for
    // 200. The rest counts as zeros, so the result is 0: the incomplete second size still wins
    // over the intact 100.
    const Case cases[] = {
        {"no header", {}, 0.0, 0.0, 0.0},
        {"two sizes", header, 200.0, 0.0, 0.0},
        {"cut inside the second size", bytesAt(header, 0, 121), 0.0, 0.0, 0.0},
    };
    for (const Case& c : cases) {
        ParamList& q = decodeHeader(ops, c.bytes);
        EXPECT_EQ(q.Number("size"), c.size) << c.what;
        EXPECT_EQ(q.Number("acquisition mode"), c.mode) << c.what;
        EXPECT_EQ(q.Number("spectrometer freq"), c.freq) << c.what;
    }
}

TEST_F(DisnmrOperationsTest, ValuesAreBigEndian24BitWordsThatSaturate) {
    converter.state().maximumAmplitude = 4194301.0f;  // values kept as they are
    // The two values of 9.0e6 lie beyond the 24-bit limits of 8388607 and -8388608, while 1.5
    // tests rounding and has to become 2, not 1.
    const double values[] = {-2.0f, 4194301.0f, -4194301.0f, 9.0e6f, -9.0e6f, 1.5f};
    std::uint8_t raw[3 * 6] = {};
    std::size_t n = 6;
    ops.EncodeValues(converter.state(), values, raw, n);
    using Bytes = std::vector<std::uint8_t>;
    const Bytes expected[] = {{0xFF, 0xFF, 0xFE},
                              {0x3F, 0xFF, 0xFD},
                              {0xC0, 0x00, 0x03},
                              // Beyond the range: the end of it, never the low 24 bits.
                              {0x7F, 0xFF, 0xFF},
                              {0x80, 0x00, 0x00},
                              {0x00, 0x00, 0x02}};
    for (std::size_t i = 0; i < n; ++i)
        EXPECT_EQ(Bytes(raw + 3 * i, raw + 3 * i + 3), expected[i]) << i;
    double back[6] = {};
    ops.DecodeValues(converter.state(), raw, back, n);
    EXPECT_EQ(back[0], -2.0f);
    // What was cut off in encoding is not recoverable: 9.0e6 comes back as the end of the range.
    EXPECT_EQ(back[3], 8388607.0f);
    EXPECT_EQ(back[4], -8388608.0f);

    // With a largest amplitude of 1000 the factor is 4194.301, so 1000 becomes 4194301 and -250
    // becomes -1048575.25, which rounds to -1048575.
    converter.state().maximumAmplitude = 1000.0f;
    const double scaled[] = {1000.0f, -250.0f};
    n = 2;
    ops.EncodeValues(converter.state(), scaled, raw, n);
    EXPECT_EQ(loadBe24(raw), 4194301);
    EXPECT_EQ(loadBe24(raw + 3), -1048575);
}

TEST_F(DisnmrOperationsTest, AWrittenFileIsItsHeaderAndThreeBytesAValue) {
    const auto source = load(writeDisnmr("in.dis", 3000));
    Spectrum& s = *source->spectrum;
    s.firstShown = 1000;
    s.lastShown = 1799;
    const std::string out = dir.file("out.dis");
    ASSERT_EQ(exportTo(s, out, FileFormat::Disnmr).status, ExportStatus::Success);
    const auto bytes = test::readAll(out);
    ASSERT_EQ(bytes.size(), 768u + 3u * 800u);
    // Words 1000 to 1799 are 800 words, and the size fields count words, not pairs.
    EXPECT_EQ(loadBe24(&bytes[14]), 800);
    EXPECT_EQ(loadBe24(&bytes[120]), 800);
    const auto back = load(out);
    ASSERT_EQ(back->format, FileFormat::Disnmr);
    EXPECT_EQ(back->spectrum->header.size, 800);
    const auto w = s.windowInfo();
    // Within one point (two words of the interleaved spectrum).
    EXPECT_NEAR(test::leftHz(back->spectrum->header), w->leftHz, s.shownHzPerPoint);
    EXPECT_NEAR(back->spectrum->header.offsetHz, w->rightHz, s.shownHzPerPoint);
    // The window's words, scaled once from the source's full 24 bits.
    const auto source24 = test::readAll(dir.file("in.dis"));
    const double factor = 4194301.0 / s.scaleReference;
    // An odd step visits first and second words of the pairs in turn, and 20 of the 800 words are
    // enough.
    for (std::size_t i = 0; i < 800; i += 41)
        ASSERT_NEAR(loadBe24(&bytes[768 + 3 * i]),
                    loadBe24(&source24[768 + 3 * (1000 + i)]) * factor, 1.0)
            << i;
}

TEST_F(DisnmrOperationsTest, ASourceWithoutATransmitterOffsetKeepsItsOffset) {
    // A CALM spectrum knows its offset but no O1: the file's O1 - SR - width / 2 must still give
    // it back.
    std::vector<std::int16_t> samples(600);
    // One tall point at 150 above a small pattern that repeats every 13 samples, so points that
    // moved or were lost do not match.
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<std::int16_t>(i == 150 ? 20000 : i % 13);
    dir.write(
        "in.cal",
        test::calmFile({.size = 600, .widthHz = 5990.0, .offsetHz = -1234.5, .hzPerPoint = 10.0},
                       samples));
    const auto source = load(dir.file("in.cal"));
    ASSERT_EQ(exportTo(*source->spectrum, dir.file("out.dis"), FileFormat::Disnmr).status,
              ExportStatus::Success);
    const auto back = load(dir.file("out.dis"));
    test::expectSamePoints(*source->spectrum, *back->spectrum, "CALM to DISNMR");
    // The tolerance is one point, 10 Hz.
    EXPECT_NEAR(back->spectrum->header.offsetHz, -1234.5, 10.0);
}

TEST_F(DisnmrOperationsTest, AFileConvertedOntoItselfIsReplacedWhole) {
    const std::string path = writeDisnmr("spec.dis", 3000);
    const auto source = load(path);
    Spectrum& s = *source->spectrum;
    s.firstShown = 0;
    s.lastShown = 1999;
    // The target differs from the source's name only in case. The export has to recognise the
    // existing file, and the listing below then shows one entry under its old spelling.
    ASSERT_EQ(exportTo(s, dir.file("SPEC.DIS"), FileFormat::Disnmr).status, ExportStatus::Success);
    EXPECT_EQ(entries(), std::vector<std::string>{"spec.dis"});
    // 6768 bytes, where the old file had 9768, so no tail of the longer file remains behind the
    // new data.
    EXPECT_EQ(fs::file_size(path), 768u + 3u * 2000u);
    EXPECT_EQ(load(path)->spectrum->header.size, 2000);
}

}  // namespace
}  // namespace qolmar
