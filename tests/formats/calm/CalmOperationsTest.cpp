// The CALM operations: the dictionary is the in-memory header's layout, a CALM file is a
// conversion's input, and its size counts pairs.
#include "formats/calm/CalmOperations.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "formats/ExportFixture.h"
#include "formats/FormatRegistry.h"
#include "support/FamilyFixtures.h"

namespace qolmar {
namespace {

class CalmOperationsTest : public test::ExportTest {};

// Runs the dictionary both ways over one state: the rows first decode the header's bytes into the
// parameter list, then encode that list into a new header, which must repeat the bytes exactly.
TEST_F(CalmOperationsTest, TheDictionaryIsTheLayoutOfTheInMemoryHeader) {
    const CalmOperations calm;
    // The values differ from field to field, so two rows with exchanged offsets cannot pass.
    const SpectrumHeader h{0, 7, 4096, 400.13, 5000.5, -1234.25, 1.2207};
    const auto bytes = h.bytes();
    for (std::size_t r = 0; r < calm.DictionaryRows(); ++r)
        calm.DecodeParam(converter.state(), ByteView(bytes.data(), bytes.size()), r);
    ParamList& p = converter.state().params;
    EXPECT_EQ(p.Number("FT done"), 0.0);
    EXPECT_EQ(p.Number("data type"), 7.0);
    EXPECT_EQ(p.Number("size"), 4096.0);
    EXPECT_EQ(p.Number("spectrometer freq"), 400.13);
    EXPECT_EQ(p.Number("width Hz"), 5000.5);
    EXPECT_EQ(p.Number("offset Hz"), -1234.25);
    EXPECT_EQ(p.Number("Hz per point"), 1.2207);

    // The header must be allocated before the rows are encoded, since they write into it. It may
    // be longer than the in-memory header; the bytes past that must stay zero.
    ASSERT_EQ(converter.state().allocateHeader(calm.HeaderSize()), ExportStatus::Success);
    for (std::size_t r = 0; r < calm.DictionaryRows(); ++r)
        calm.EncodeParam(converter.state(), r);
    const auto header = converter.state().header();
    EXPECT_EQ(std::memcmp(header.data(), bytes.data(), bytes.size()), 0);
    for (std::size_t i = bytes.size(); i < header.size(); ++i)
        ASSERT_EQ(header[i], 0) << i;
    converter.state().releaseHeader();
}

// A processed CALM file holds one word a point, the UXNMR family a real and an imaginary file, so
// the conversion has to supply the imaginary part.
TEST_F(CalmOperationsTest, ACalmSpectrumConvertsIntoTheUxnmrFamily) {
    std::vector<std::int16_t> samples(600);
    // A single peak at point 200, 20000 high and down to 10000 five points to either side, which
    // stays within sixteen bits.
    for (int i = 0; i < 600; ++i) {
        const double x = (i - 200.0) / 5.0;
        samples[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(20000.0 / (1.0 + x * x));
    }
    // 600 points have 599 steps between them, hence the division by 599.
    const double hzPerPoint = 5000.0 / 599.0;
    dir.write("spec.clm", test::calmFile({.size = 600,
                                          .specFreq = 400.0,
                                          .widthHz = 5000.0,
                                          .offsetHz = -1000.0,
                                          .hzPerPoint = hzPerPoint},
                                         samples));
    const auto original = load(dir.file("spec.clm"));
    ASSERT_EQ(original->format, FileFormat::Calm);
    std::filesystem::create_directory(dir.path() / "out");
    ASSERT_EQ(exportTo(*original->spectrum, dir.file("out/"), FileFormat::UxnmrAscii).status,
              ExportStatus::Success);
    const auto back = load(dir.file("out/1r"));
    test::expectSameSpectrum(*original->spectrum, *back->spectrum, "CALM to UXNMR ASCII");
    // Every stored value became a pair (value, 0).
    EXPECT_EQ(test::int32Values(dir.file("out/1i")), std::vector<double>(600, 0.0));
    // SI counts the pairs, so it stays 600 although 1200 values were passed on. The line end in
    // the search keeps a longer number such as 6000 from matching.
    EXPECT_NE(test::text(dir.file("out/proc")).find("##$SI= 600\r\n"), std::string::npos);
}

TEST_F(CalmOperationsTest, AParameterLoadCountsTheSizeInPointsAsTheFileHoldsThem) {
    dir.write("spec.clm", test::calmFile({.size = 4096, .widthHz = 4095.0, .hzPerPoint = 1.0},
                                         std::vector<std::int16_t>(4096, 1)));
    // A header cut short reads as zeros where its bytes are missing.
    dir.write("short.clm", std::vector<std::uint8_t>{1, 1, 0x10, 0, 0, 0});
    // One list serves both loads, so the second must replace what the first left: the size goes
    // from 4096 to 16. In the short file the size begins at the third byte, low byte first, where
    // 0x10 is 16; the file ends right after it, so the frequency reads as zero.
    ParamList list;
    EXPECT_EQ(converter.LoadParameterList(dir.file("spec.clm"), FileFormat::Calm, list),
              ExportStatus::Success);
    EXPECT_EQ(list.Number("size"), 4096.0);
    EXPECT_EQ(list.Number("width Hz"), 4095.0);
    EXPECT_EQ(list.Number("Hz per point"), 1.0);  // between the points, 4095 Hz over 4095 steps
    EXPECT_EQ(converter.LoadParameterList(dir.file("short.clm"), FileFormat::Calm, list),
              ExportStatus::Success);
    EXPECT_EQ(list.Number("size"), 16.0);
    EXPECT_EQ(list.Number("spectrometer freq"), 0.0);
}

// With a maximum amplitude of 1000 the factor is 32.765: 500 gives 16382.5, stored as 16382, and
// -1000 gives -32765. Values of five times the maximum stop at the ends of the range instead of
// wrapping round.
TEST_F(CalmOperationsTest, ValuesAreScaledToTheSixteenBitRangeAndSaturate) {
    const CalmOperations calm;
    converter.state().processed = 1;
    converter.state().maximumAmplitude = 1000.0f;
    const double values[] = {500.0f, 0.0f, -1000.0f, 0.0f, 5000.0f, 0.0f, -5000.0f, 0.0f};
    std::uint8_t raw[8] = {};
    // Goes in as the number of values and comes back as the number of words written: the zero of
    // each pair is dropped, so 8 becomes 4.
    std::size_t n = 8;
    calm.EncodeValues(converter.state(), values, raw, n);
    EXPECT_EQ(n, 4u);
    const std::int16_t expected[] = {16382, -32765, 32767, -32768};
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_EQ(static_cast<std::int16_t>(loadLe16(raw + 2 * i)), expected[i]) << i;
    converter.state().maximumAmplitude = 0.0f;  // all-zero data keep their values
    // Set anew because the call before changed it to 4. With no amplitude to divide by, 500 must
    // come out as 500.
    n = 2;
    calm.EncodeValues(converter.state(), values, raw, n);
    EXPECT_EQ(static_cast<std::int16_t>(loadLe16(raw)), 500);
}

TEST_F(CalmOperationsTest, ADecayPassesWordForWord) {
    // A decay's words are its acquired values (real and imaginary interleaved): they are not
    // real parts to pair with zeros, and the size counts them as they are.
    std::vector<std::int16_t> samples(600);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const double t = static_cast<double>(i);
        samples[i] = static_cast<std::int16_t>(
            std::lround(20000.0 * std::cos(0.1 * t) * std::exp(-0.004 * t)));
    }
    dir.write(
        "fid.clm",
        test::calmFile({.ftDone = 0, .size = 600, .widthHz = 5000.0, .hzPerPoint = 5000.0 / 599.0},
                       samples));
    const auto original = load(dir.file("fid.clm"));
    ASSERT_EQ(original->spectrum->header.ftDone, 0);
    std::filesystem::create_directory(dir.path() / "out");
    ASSERT_EQ(exportTo(*original->spectrum, dir.file("out/"), FileFormat::UxnmrBinary).status,
              ExportStatus::Success);
    // 600 words must give 600 values. Pairing them with zeros, as for a processed spectrum, would
    // give 1200.
    const auto values = test::int32Values(dir.file("out/fid"));
    ASSERT_EQ(values.size(), 600u);
    const double factor = 2147483647.0 / (2.0 * original->spectrum->scaleReference);
    for (std::size_t i = 0; i < values.size(); ++i)
        ASSERT_NEAR(values[i], samples[i] * factor, 1.0) << i;
    // Read back, the set must still be a decay, and its size must count the words, neither halved
    // nor doubled.
    const auto back = load(dir.file("out/fid"));
    EXPECT_EQ(back->spectrum->header.ftDone, 0);
    EXPECT_EQ(back->spectrum->header.size, 600);
}

}  // namespace
}  // namespace qolmar
