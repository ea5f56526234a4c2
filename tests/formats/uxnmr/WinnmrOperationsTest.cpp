// Formats 5 and 8: the names beside the base path, the floats copied unchanged, and both
// parameter files always.
#include "formats/uxnmr/WinnmrOperations.h"

#include <gtest/gtest.h>

#include <cstring>

#include "formats/ExportFixture.h"
#include "support/FamilyFixtures.h"
#include "support/UxnmrFixture.h"

namespace qolmar {
namespace {

namespace fs = std::filesystem;

class WinnmrOperationsTest : public test::ExportTest {};

TEST_F(WinnmrOperationsTest, FloatsAreCopiedUnchanged) {
    const WinnmrOperations ops(FileFormat::Winnmr);
    converter.state().processed = 1;
    converter.state().maximumAmplitude = 3.0f;
    // Processed: the values at the even positions (the real parts).
    const double values[] = {-0.25f, 9.0f, 1.0e30f, 9.0f};
    std::uint8_t raw[8] = {};
    std::size_t n = 2;
    ops.EncodeValues(converter.state(), values, raw, n);
    const std::uint8_t expected[] = {0x00, 0x00, 0x80, 0xBE};
    EXPECT_EQ(std::memcmp(raw, expected, 4), 0);
    EXPECT_EQ(loadLeF32(raw + 4), 1.0e30f);
    double back[4] = {};
    ops.DecodeValues(converter.state(), raw, back, n);
    EXPECT_EQ(back[0], -0.25f);
    EXPECT_EQ(back[2], 1.0e30f);
}

TEST_F(WinnmrOperationsTest, ADecayIsTheDecayAndBothParameterFiles) {
    const std::string data = test::writeSpectrumSet(
        dir, "in",
        {.format = FileFormat::UxnmrAscii, .processed = false, .points = 512, .td = 512});
    const auto loaded = load(data);
    for (const FileFormat to : {FileFormat::Winnmr, FileFormat::WinnmrAscii}) {
        const std::string base = dir.file("exp" + std::to_string(static_cast<int>(to)));
        // An extension of the set's own files names the set's base.
        const ExportResult result = exportTo(*loaded->spectrum, base + ".AQS", to);
        ASSERT_EQ(result.status, ExportStatus::Success);
        EXPECT_EQ(result.written,
                  (std::vector<std::string>{base + ".aqs", base + ".fqs", base + ".fid"}));
        EXPECT_FALSE(fs::exists(base + ".1r"));
        EXPECT_FALSE(fs::exists(base + ".1i"));
        EXPECT_EQ(fs::file_size(base + ".fid"), 2048u);
    }
    const std::string aqs = test::text(dir.file("exp8.aqs"));
    EXPECT_NE(aqs.find("##$AQ_mod= 194\r\n"), std::string::npos);
    EXPECT_NE(test::text(dir.file("exp8.fqs")).find("##$SI= 256\r\n"), std::string::npos);
    EXPECT_EQ(fs::file_size(dir.file("exp5.aqs")), 560u);
    EXPECT_EQ(fs::file_size(dir.file("exp5.fqs")), 1568u);
    // Written floats are the input's integers unchanged.
    EXPECT_EQ(test::floatValues(dir.file("exp5.fid")), test::int32Values(data));
}

TEST_F(WinnmrOperationsTest, ADecayWithoutProcessingFileConverts) {
    // A WIN-NMR decay needs no .fqs; a processed spectrum does.
    const std::string decay = test::writeSpectrumSet(
        dir, "decay",
        {.format = FileFormat::WinnmrAscii, .processed = false, .points = 256, .td = 256});
    ASSERT_FALSE(fs::exists(dir.path() / "decay.fqs"));
    const auto loaded = load(decay);
    EXPECT_EQ(exportTo(*loaded->spectrum, dir.file("out"), FileFormat::Winnmr).status,
              ExportStatus::Success);
    const std::string processed = test::writeSpectrumSet(
        dir, "proc", {.format = FileFormat::WinnmrAscii, .processed = true, .points = 256});
    const auto p = load(processed);
    fs::remove(dir.path() / "proc.fqs");
    EXPECT_EQ(exportTo(*p->spectrum, dir.file("out2"), FileFormat::Winnmr).status,
              ExportStatus::InputParametersUnreadable);
    EXPECT_FALSE(fs::exists(dir.path() / "out2.aqs"));
}

// A .fqs without "$SW_p" (or "SW_p"): the width is the .aqs's, as the viewer shows it, not the
// default of the processing row the file lacks; the step and the ppm width follow from it.
TEST_F(WinnmrOperationsTest, AProcessingFileWithoutItsWidthKeepsTheAcquisitionWidth) {
    for (const bool text : {true, false}) {
        const std::string data =
            test::writeWinnmr(dir, text ? "t.1r" : "b.1r", std::vector<float>(64, 1.0f),
                              {.widthHz = 4000.0, .td = 128, .freq = 400.0},
                              test::Params{.si = 64, .offsetPpm = 10.0}, text);
        const auto loaded = load(data);
        const std::string base = data.substr(0, data.size() - 3);
        const FileFormat format = text ? FileFormat::WinnmrAscii : FileFormat::Winnmr;
        ParamList list;
        ASSERT_EQ(converter.LoadParameterList(base, format, list), ExportStatus::Success);
        EXPECT_EQ(list.Number("width Hz"), loaded->spectrum->header.widthHz) << text;
        EXPECT_NEAR(*list.Number("offset Hz"), loaded->spectrum->header.offsetHz, 1e-6) << text;
        EXPECT_EQ(list.Number("width PPM"), 10.0) << text;
    }
}

}  // namespace
}  // namespace qolmar
