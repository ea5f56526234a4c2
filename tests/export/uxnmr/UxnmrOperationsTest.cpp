// Formats 6 and 7: the records and lines written, byte for byte; the data values; and what is
// read from real-sized parameter files.
#include "export/uxnmr/UxnmrOperations.h"

#include <gtest/gtest.h>

#include <cstring>

#include "export/ExportFixture.h"
#include "export/FormatRegistry.h"
#include "export/uxnmr/UxnmrDictionary.h"
#include "support/UxnmrFixture.h"

namespace qolmar {
namespace {

namespace fs = std::filesystem;

class UxnmrOperationsTest : public test::ExportTest {
  protected:
    const FormatOperations& binary = *formatOperations(FileFormat::UxnmrBinary);
    const FormatOperations& ascii = *formatOperations(FileFormat::UxnmrAscii);

    // The header the EncodeParam pass of ops writes for the list as it stands.
    std::vector<std::uint8_t> encodeAll(const FormatOperations& ops) {
        EXPECT_EQ(converter.allocateHeader(ops.HeaderSize()), ExportStatus::Success);
        converter.headerPosition = 0;
        for (std::size_t r = 0; r < ops.DictionaryRows(); ++r)
            ops.EncodeParam(converter, r);
        const auto h = converter.header();
        std::vector<std::uint8_t> out(
            h.begin(), h.begin() + static_cast<std::ptrdiff_t>(converter.headerPosition));
        converter.releaseHeader();
        return out;
    }
    void decodeAll(const FormatOperations& ops, const std::vector<std::uint8_t>& header) {
        for (std::size_t r = 0; r < ops.DictionaryRows(); ++r)
            ops.DecodeParam(converter, ByteView(header.data(), header.size()), r);
    }
    void setWorkedExample() {
        converter.params.SetNumber("offset Hz", -1000.0);
        converter.params.SetNumber("width Hz", 5000.0);
        converter.params.SetNumber("spectrometer freq", 400.0);
        converter.params.SetNumber("pulse width", 12.34);
    }
};

TEST_F(UxnmrOperationsTest, BinaryRecordsAreTwentyAndFiftySixRecordsOf28Bytes) {
    setWorkedExample();
    const auto h = encodeAll(binary);
    ASSERT_EQ(h.size(), 76u * 28);
    const auto record = [&](std::size_t row) { return h.data() + 28 * row; };
    // The first record of each file: "A000" and the number of records of the file.
    for (const auto& [row, records] : {std::pair{0, 20}, {20, 56}}) {
        EXPECT_EQ(std::memcmp(record(row), "A000\0\0\0\0", 8), 0);
        EXPECT_EQ(loadLe32(record(row) + 20), static_cast<std::uint32_t>(records));
    }
    EXPECT_EQ(loadLe32(record(19) + 20), 0u);  // "ENDE" of acqu
    EXPECT_EQ(loadLe32(record(75) + 20), 1u);  // "ENDE" of proc
    // OFFSET: the left end in PPM as a single; its record's width, group and kind bytes.
    const std::uint8_t* offset = record(49);
    EXPECT_EQ(std::memcmp(offset, "OFFSET\0\0", 8), 0);
    EXPECT_EQ(loadLeF32(offset + 20), 10.0f);
    const std::uint8_t expectedHead[20] = {'O', 'F', 'F', 'S', 'E', 'T', 0, 0, 4, 0,
                                           0,   0,   4,   0,   3,   0,   0, 0, 0, 0};
    EXPECT_EQ(std::memcmp(offset, expectedHead, 20), 0);
    // SFO1: a double in an acquisition record (group 2, kind 4).
    const std::uint8_t* sfo1 = record(11);
    EXPECT_EQ(sfo1[8], 8);
    EXPECT_EQ(sfo1[12], 2);
    EXPECT_EQ(sfo1[14], 4);
    EXPECT_EQ(loadLeF64(sfo1 + 20), 400.0);
    // Rows the list lacked gained their defaults.
    EXPECT_EQ(converter.params.Number("acquisition mode"), 194.0);
    EXPECT_EQ(converter.params.Number("FT mode"), 7.0);

    converter.params = ParamList();
    decodeAll(binary, h);
    EXPECT_EQ(converter.params.Number("offset Hz"), -1000.0);
    EXPECT_EQ(converter.params.Number("pulse width"), static_cast<double>(12.34f));
}

TEST_F(UxnmrOperationsTest, TextLinesFollowTheDictionaryWithTheirDecimals) {
    setWorkedExample();
    const auto h = encodeAll(ascii);
    const std::string t(h.begin(), h.end());
    const std::string acquisition = t.substr(0, converter.firstPartLength);
    const std::string processing = t.substr(converter.firstPartLength);
    const std::string title =
        "##TITLE= Parameter file,  UXNMR\r\n##JCAMPDX= 5.0\r\n"
        "##DATATYPE= UXNMR Parameter Values\r\n##ORIGIN= QOLMAR, Vantrell\r\n";
    EXPECT_EQ(acquisition.rfind(title + "##$AQ_mod= 194\r\n##$DS= 0\r\n", 0), 0u);
    EXPECT_EQ(processing.rfind(title + "##$ABSF1= 0.0\r\n", 0), 0u);
    for (const char* line :
         {"##$PW= 12.3\r\n", "##$SFO1= 400.000000\r\n", "##$TD= 1\r\n", "##$SW_h= 5000.000000\r\n"})
        EXPECT_NE(acquisition.find(line), std::string::npos) << line;
    EXPECT_EQ(acquisition.substr(acquisition.size() - 9), "##END= \r\n");
    EXPECT_EQ(processing.substr(processing.size() - 9), "##END= \r\n");
    // The processing text names the frequency "$SFO1", and the left end keeps 6 decimals.
    EXPECT_NE(processing.find("##$SFO1= 400.000000\r\n"), std::string::npos);
    EXPECT_EQ(processing.find("##$SF="), std::string::npos);
    EXPECT_NE(processing.find("##$OFFSET= 10.000000\r\n"), std::string::npos);
    EXPECT_EQ(t.find("ZZ00"), std::string::npos);
    for (std::size_t i = 0; i + 1 < t.size(); ++i) {
        if (t[i + 1] == '\n') {
            ASSERT_EQ(t[i], '\r') << i;
        }
    }

    converter.params = ParamList();
    decodeAll(ascii, h);
    EXPECT_EQ(converter.params.Number("offset Hz"), -1000.0);
    EXPECT_NEAR(*converter.params.Number("pulse width"), 12.3, 1e-12);
}

TEST_F(UxnmrOperationsTest, TheTextSearchTakesTheFirstLineThatBeginsWithTheKeyword) {
    const std::string t =
        "##TITLE= x\r\n##$SW_h= 5000.5\r\n##$SW= 12.5\r\n##$sfo1= 9\r\n"
        "##$SFO1= 1.5E+02\r\n##$NS= x12\r\n##$TD=\t7";
    decodeAll(ascii, std::vector<std::uint8_t>(t.begin(), t.end()));
    ParamList& p = converter.params;
    // "$SW" begins the "$SW_h" line, which comes first; after "$SW" stands "_h", no number.
    EXPECT_EQ(p.Number("width PPM"), 0.0);
    EXPECT_EQ(p.Number("width Hz"), 1.0);  // the processing row "$SW_p" is missing: its default
    EXPECT_EQ(p.Number("spectrometer freq"), 0.0);  // "1.5E" is no number; "$sfo1" no match
    EXPECT_EQ(p.Number("number scans"), 0.0);
    EXPECT_EQ(p.Number("time domain"), 0.0);
    EXPECT_EQ(p.Number("dummy scans"), 0.0);  // not found: the default
    EXPECT_EQ(p.Number("normalization const"), 1.0);
}

TEST_F(UxnmrOperationsTest, DataValuesAreScaledToHalfTheIntegerRangeAndSaturate) {
    const UxnmrOperations ops(FileFormat::UxnmrBinary);
    converter.processed = 0;
    converter.maximumAmplitude = 1000.0f;
    const float values[] = {500.0f, -1000.0f, 3000.0f, -3000.0f};
    std::uint8_t raw[16] = {};
    std::size_t n = 4;
    ops.EncodeValues(converter, values, raw, n);
    const std::int32_t expected[] = {536870912, -1073741824, INT32_MAX, INT32_MIN};
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_EQ(static_cast<std::int32_t>(loadLe32(raw + 4 * i)), expected[i]) << i;
    converter.maximumAmplitude = 0.0f;
    ops.EncodeValues(converter, values, raw, n);
    EXPECT_EQ(static_cast<std::int32_t>(loadLe32(raw)), 500);
}

TEST_F(UxnmrOperationsTest, AProcessedExportWritesBothPartsAndHalvesTheSize) {
    const std::string data = test::writeSpectrumSet(dir, "in", {.points = 8192});
    const auto loaded = load(data);
    for (const FileFormat to : {FileFormat::UxnmrBinary, FileFormat::UxnmrAscii}) {
        const std::string out = dir.file("out" + std::to_string(static_cast<int>(to)));
        fs::create_directory(out);
        const ExportResult result = exportTo(*loaded->spectrum, out + "/", to);
        ASSERT_EQ(result.status, ExportStatus::Success);
        EXPECT_EQ(result.written, (std::vector<std::string>{out + "/acqu", out + "/proc",
                                                            out + "/1r", out + "/1i"}));
        EXPECT_EQ(fs::file_size(out + "/1r"), 32768u);
        EXPECT_EQ(fs::file_size(out + "/1i"), 32768u);
        EXPECT_FALSE(fs::exists(out + "/acqus"));
        EXPECT_FALSE(fs::exists(out + "/procs"));
    }
    EXPECT_EQ(fs::file_size(dir.file("out6/acqu")), 560u);
    EXPECT_EQ(fs::file_size(dir.file("out6/proc")), 1568u);
    EXPECT_NE(test::text(dir.file("out7/proc")).find("##$SI= 8192\r\n"), std::string::npos);
    EXPECT_NE(test::text(dir.file("out7/acqu")).find("##$AQ_mod= 0\r\n"), std::string::npos);
}

TEST_F(UxnmrOperationsTest, ADecayInTextIsOnlyTheAcquisitionFile) {
    const std::string data = test::writeSpectrumSet(
        dir, "in",
        {.format = FileFormat::UxnmrAscii, .processed = false, .points = 512, .td = 512});
    const auto loaded = load(data);
    for (const FileFormat to : {FileFormat::UxnmrBinary, FileFormat::UxnmrAscii}) {
        const std::string out = dir.file("out" + std::to_string(static_cast<int>(to)));
        fs::create_directory(out);
        ASSERT_EQ(exportTo(*loaded->spectrum, out + "/", to).status, ExportStatus::Success);
        EXPECT_EQ(fs::file_size(out + "/fid"), 2048u);
        EXPECT_FALSE(fs::exists(out + "/1r"));
    }
    EXPECT_TRUE(fs::exists(dir.file("out6/proc")));  // binary: always both
    EXPECT_FALSE(fs::exists(dir.file("out7/proc")));
    // The decay keeps its spectral width, up to the one step the range arithmetic takes off:
    // its size counts values, not pairs, and is not doubled.
    const auto back = load(dir.file("out7/fid"));
    EXPECT_NEAR(back->spectrum->header.widthHz, loaded->spectrum->header.widthHz,
                loaded->spectrum->header.hzPerPoint * 1.000001);
}

TEST_F(UxnmrOperationsTest, WholeParameterFilesAreRead) {
    // An acquisition text longer than the old 10000-byte header, whose last line ends at no
    // multiple of 28: the processing text after it is found, and nothing of its end is lost.
    std::string acqus = "##TITLE= long\r\n";
    while (acqus.size() < 12000)
        acqus += "##$$ a comment line that a spectrometer writes\r\n";
    acqus += "##$NS= 16\r\n";
    ASSERT_NE(acqus.size() % 28, 0u);
    fs::create_directory(dir.path() / "text");
    dir.write("text/acqus", acqus);
    dir.write("text/procs", "##TITLE= p\r\n##$SI= 4096\r\n##$PHC0= 12.5\r\n##END=\r\n");
    ParamList list;
    ASSERT_EQ(converter.LoadParameterList(dir.file("text/"), FileFormat::UxnmrAscii, list),
              ExportStatus::Success);
    EXPECT_EQ(list.Number("number scans"), 16.0);
    EXPECT_EQ(list.Number("phase correction 0"), 12.5);
    EXPECT_EQ(list.Number("size"), 8192.0);

    // Binary records stay on their 28-byte grid after an acquisition file with a stray tail.
    fs::create_directory(dir.path() / "bin");
    auto acqu = test::paramRecords({.widthHz = 5000.0, .td = 64});
    acqu.insert(acqu.end(), {1, 2, 3, 4, 5});
    dir.write("bin/acqu", acqu);
    dir.write("bin/proc", test::paramRecords({.si = 300, .freq = 500.0}));
    ASSERT_EQ(converter.LoadParameterList(dir.file("bin/"), FileFormat::UxnmrBinary, list),
              ExportStatus::Success);
    EXPECT_EQ(list.Number("size"), 600.0);
    EXPECT_EQ(list.Number("spectrometer freq"), 500.0);
    EXPECT_EQ(list.Number("time domain"), 64.0);
}

}  // namespace
}  // namespace qolmar
