// Formats 6 and 7: the records and lines written, byte for byte; the data values; what is read
// from real-sized parameter files; and a spectrometer's sets as they come: experiment folders,
// status files beside edited ones, big-endian and 64-bit data, the processed axis.
#include "formats/uxnmr/UxnmrOperations.h"

#include <gtest/gtest.h>

#include <cstring>

#include "formats/ExportFixture.h"
#include "formats/FormatRegistry.h"
#include "formats/uxnmr/UxnmrDictionary.h"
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
        EXPECT_EQ(converter.state().allocateHeader(ops.HeaderSize()), ExportStatus::Success);
        converter.state().headerPosition = 0;
        for (std::size_t r = 0; r < ops.DictionaryRows(); ++r)
            ops.EncodeParam(converter.state(), r);
        const auto h = converter.state().header();
        std::vector<std::uint8_t> out(
            h.begin(), h.begin() + static_cast<std::ptrdiff_t>(converter.state().headerPosition));
        converter.state().releaseHeader();
        return out;
    }
    void decodeAll(const FormatOperations& ops, const std::vector<std::uint8_t>& header) {
        for (std::size_t r = 0; r < ops.DictionaryRows(); ++r)
            ops.DecodeParam(converter.state(), ByteView(header.data(), header.size()), r);
    }
    void setWorkedExample() {
        converter.state().params.SetNumber("offset Hz", -1000.0);
        converter.state().params.SetNumber("width Hz", 5000.0);
        converter.state().params.SetNumber("spectrometer freq", 400.0);
        converter.state().params.SetNumber("pulse width", 12.34);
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
    EXPECT_EQ(converter.state().params.Number("acquisition mode"), 194.0);
    EXPECT_EQ(converter.state().params.Number("FT mode"), 7.0);

    converter.state().params = ParamList();
    decodeAll(binary, h);
    EXPECT_EQ(converter.state().params.Number("offset Hz"), -1000.0);
    EXPECT_EQ(converter.state().params.Number("pulse width"), static_cast<double>(12.34f));
}

TEST_F(UxnmrOperationsTest, TextLinesFollowTheDictionaryWithTheirDecimals) {
    setWorkedExample();
    const auto h = encodeAll(ascii);
    const std::string t(h.begin(), h.end());
    const std::string acquisition = t.substr(0, converter.state().firstPartLength);
    const std::string processing = t.substr(converter.state().firstPartLength);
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

    converter.state().params = ParamList();
    decodeAll(ascii, h);
    EXPECT_EQ(converter.state().params.Number("offset Hz"), -1000.0);
    EXPECT_NEAR(*converter.state().params.Number("pulse width"), 12.3, 1e-12);
}

TEST_F(UxnmrOperationsTest, TheTextSearchTakesTheFirstLineThatBeginsWithTheKeyword) {
    const std::string t =
        "##TITLE= x\r\n##$SW_h= 5000.5\r\n##$SW= 12.5\r\n##$sfo1= 9\r\n"
        "##$SFO1= 1.5E+02\r\n##$NS= x12\r\n##$TD=\t7";
    decodeAll(ascii, std::vector<std::uint8_t>(t.begin(), t.end()));
    ParamList& p = converter.state().params;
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
    converter.state().processed = 0;
    converter.state().maximumAmplitude = 1000.0f;
    const double values[] = {500.0f, -1000.0f, 3000.0f, -3000.0f};
    std::uint8_t raw[16] = {};
    std::size_t n = 4;
    ops.EncodeValues(converter.state(), values, raw, n);
    const std::int32_t expected[] = {536870912, -1073741824, INT32_MAX, INT32_MIN};
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_EQ(static_cast<std::int32_t>(loadLe32(raw + 4 * i)), expected[i]) << i;
    converter.state().maximumAmplitude = 0.0f;
    ops.EncodeValues(converter.state(), values, raw, n);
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
    EXPECT_EQ(list.Number("size"), 4096.0);

    // Binary records stay on their 28-byte grid after an acquisition file with a stray tail.
    fs::create_directory(dir.path() / "bin");
    auto acqu = test::paramRecords({.widthHz = 5000.0, .td = 64});
    acqu.insert(acqu.end(), {1, 2, 3, 4, 5});
    dir.write("bin/acqu", acqu);
    dir.write("bin/proc", test::paramRecords({.si = 300, .freq = 500.0}));
    ASSERT_EQ(converter.LoadParameterList(dir.file("bin/"), FileFormat::UxnmrBinary, list),
              ExportStatus::Success);
    EXPECT_EQ(list.Number("size"), 300.0);
    EXPECT_EQ(list.Number("spectrometer freq"), 500.0);
    EXPECT_EQ(list.Number("time domain"), 64.0);
}

// ---- A spectrometer's sets as they come. ----

// Values of both signs up to about a million, different in every position.
std::vector<std::int32_t> samples(int n, int seed) {
    std::vector<std::int32_t> v(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        v[static_cast<std::size_t>(i)] = (i * 7919 + seed * 104729) % 2000001 - 1000000;
    return v;
}

// How a data file stores its values, and the codes its parameters say so with.
struct Form {
    const char* name;
    bool bigEndian;
    bool float64;
    std::int32_t byteOrderCode() const { return bigEndian ? 1 : 0; }
    std::int32_t typeCode() const { return float64 ? 2 : 0; }
};
constexpr Form kLittleInt32{"little-endian int32", false, false};

TEST_F(UxnmrOperationsTest, PulseWidthAndRecycleDelayAreP1AndD1WhereTheLegacyKeysSayNothing) {
    // Today's acquisition files keep $PW and $RD at 0 and state P1 (us) and D1 (s) as element 1
    // of the $P and $D arrays; a file whose legacy keys hold values keeps them.
    constexpr char kArrays[] = "##$P= (0..3)\r\n10 12.5 20 0\r\n##$D= (0..3)\r\n0 2 0.03 0\r\n";
    struct Case {
        const char* what;
        std::string lines;
        double pulseWidth, recycleDelay;
    };
    const Case cases[] = {
        {"legacy keys 0", std::string("##$PW= 0\r\n##$RD= 0\r\n") + kArrays, 12.5, 2.0},
        {"no legacy keys", kArrays, 12.5, 2.0},
        {"legacy keys with values", std::string("##$PW= 7.5\r\n##$RD= 1.5\r\n") + kArrays, 7.5,
         1.5},
        {"no arrays", "##$PW= 0\r\n##$RD= 0\r\n", 0.0, 0.0},
        {"arrays without element 1",
         "##$PW= 0\r\n##$RD= 0\r\n##$P= (0..0)\r\n5\r\n##$D= (0..1)\r\n2 x\r\n", 0.0, 0.0},
    };
    int i = 0;
    for (const Case& c : cases) {
        const std::string sub = "t" + std::to_string(i++) + "/";
        fs::create_directory(dir.path() / sub);
        dir.write(sub + "acqus", "##TITLE= a\r\n##$TD= 64\r\n" + c.lines + "##END=\r\n");
        dir.write(sub + "procs", "##TITLE= p\r\n##$SI= 32\r\n##END=\r\n");
        ParamList list;
        ASSERT_EQ(converter.LoadParameterList(dir.file(sub), FileFormat::UxnmrAscii, list),
                  ExportStatus::Success)
            << c.what;
        EXPECT_EQ(list.Number("pulse width"), c.pulseWidth) << c.what;
        EXPECT_EQ(list.Number("recycle delay"), c.recycleDelay) << c.what;
    }
}

TEST_F(UxnmrOperationsTest, TheTextsOfBothFilesAreListedAsWritten) {
    fs::create_directory(dir.path() / "t");
    dir.write("t/acqus",
              "##TITLE= a\r\n##ORIGIN= a spectrometer\r\n##$TD= 64\r\n##$PULPROG= <zg30>\r\n"
              "##$LOCKED= yes\r\n##$GRDPROG= <>\r\n##$NUC1= <1H>\r\n##$P= (0..1)\r\n1 10\r\n"
              "##$$ a comment\r\n##END=\r\n");
    dir.write("t/procs",
              "##TITLE= p\r\n##$SI= 32\r\n##$AXNUC= <1H>\r\n##$PULPROG= <other>\r\n"
              "##END=\r\n");
    ParamList list;
    ASSERT_EQ(converter.LoadParameterList(dir.file("t/"), FileFormat::UxnmrAscii, list),
              ExportStatus::Success);
    struct Case {
        const char* label;
        const char* text;
    };
    const Case cases[] = {{"PULPROG", "<zg30>"},
                          {"LOCKED", "yes"},
                          {"GRDPROG", "<>"},
                          {"NUC1", "<1H>"},
                          {"AXNUC", "<1H>"}};
    for (const Case& c : cases)
        EXPECT_EQ(list.Text(c.label), c.text) << c.label;
    int texts = 0;
    for (int k = 0; k < list.count(); ++k)
        texts += list.entryAt(k)->text ? 1 : 0;
    EXPECT_EQ(texts, static_cast<int>(std::size(cases)));  // no array, comment or framing label
    EXPECT_EQ(list.Number("time domain"), 64.0);
}

class UxnmrInputTest : public test::ExportTest {
  protected:
    // The data files of a set in form, and their codes in the parameters of their kind.
    static constexpr int kPoints = 5000;   // a processed spectrum's, more than a 4096-point block
    static constexpr int kValues = 10000;  // a decay's, more than a 4096-value block of doubles

    // A set side by side in dir/sub/ (sub ends in '/'): acqus, procs for a processed spectrum,
    // and the data in form. Returns the data file.
    std::string writeSet(const std::string& sub, bool processed, const Form& form, bool text) {
        const int n = processed ? kPoints : kValues;
        test::Params acqus{.widthHz = 5000.0, .td = processed ? 8192 : n, .freq = 400.0};
        test::Params procs{.si = n, .freq = 400.0, .offsetPpm = 10.0};
        if (processed) {
            procs.bytordp = form.byteOrderCode();
            procs.dtypp = form.typeCode();
            dir.write(sub + "procs", test::paramFile(procs, text));
            dir.write(sub + "1i", test::sampleBytes(samples(n, 2), form.bigEndian, form.float64));
        } else {
            acqus.bytorda = form.byteOrderCode();
            acqus.dtypa = form.typeCode();
        }
        dir.write(sub + "acqus", test::paramFile(acqus, text));
        return dir.write(sub + (processed ? "1r" : "fid"),
                         test::sampleBytes(samples(n, 1), form.bigEndian, form.float64));
    }
    // Runs the conversion of the set's data file into out; the files written, or none.
    std::vector<std::string> convert(const std::string& data, FileFormat from,
                                     const std::string& out, FileFormat to, std::int32_t start,
                                     std::int32_t count, bool processed) {
        ExportRequest r = request(data, from, out, to, start, count, processed);
        r.maximumAmplitude = 1073741824.0;  // 2^30: the integer output keeps the values as they are
        const ExportStatus status = converter.RunExport(r);
        EXPECT_EQ(status, ExportStatus::Success) << data << " to " << out;
        return status == ExportStatus::Success ? converter.writtenFiles()
                                               : std::vector<std::string>{};
    }
    static FileFormat inputFormat(bool text) {
        return text ? FileFormat::UxnmrAscii : FileFormat::UxnmrBinary;
    }
    // Where a conversion into to of the set named name goes.
    std::string target(const std::string& name, FileFormat to) {
        const bool uxnmr = to == FileFormat::UxnmrBinary || to == FileFormat::UxnmrAscii;
        if (uxnmr)
            fs::create_directories(dir.path() / name);
        return dir.file(name) + (uxnmr ? "/" : "");
    }
};

TEST_F(UxnmrInputTest, BigEndianAnd64BitDataConvertAsTheirLittleEndianTwins) {
    const Form forms[] = {{"big-endian int32", true, false},
                          {"little-endian float64", false, true},
                          {"big-endian float64", true, true}};
    const FileFormat outputs[] = {FileFormat::Winnmr, FileFormat::UxnmrBinary,
                                  FileFormat::UxnmrAscii, FileFormat::WinnmrAscii};
    struct Range {
        std::int32_t start, count;
    };
    int run = 0;
    for (const bool text : {true, false}) {
        for (const bool processed : {true, false}) {
            const std::string kind =
                std::string(processed ? "1r" : "fid") + (text ? " text" : " records");
            const std::string twin =
                writeSet("twin" + std::to_string(run) + "/", processed, kLittleInt32, text);
            const int values = processed ? 2 * kPoints : kValues;
            // The whole data and a window that starts inside the first block.
            for (const Range range : {Range{0, values}, Range{2000, values - 3000}}) {
                for (const FileFormat to : outputs) {
                    const std::string base = "r" + std::to_string(run++);
                    const auto expected = convert(twin, inputFormat(text), target(base, to), to,
                                                  range.start, range.count, processed);
                    ASSERT_FALSE(expected.empty());
                    if (to == FileFormat::UxnmrBinary) {
                        // The twin's own conversion keeps its values.
                        const auto out = test::int32Values(expected[2]);
                        const auto in = samples(processed ? kPoints : kValues, 1);
                        const std::size_t first =
                            static_cast<std::size_t>(range.start) / (processed ? 2 : 1);
                        ASSERT_FALSE(out.empty());
                        for (std::size_t i = 0; i < out.size(); i += 97)
                            ASSERT_EQ(out[i], in[first + i]) << kind << " " << i;
                    }
                    for (const Form& form : forms) {
                        const std::string what = kind + ", " + form.name + " to format " +
                                                 std::to_string(static_cast<int>(to));
                        const std::string set =
                            writeSet(base + "-" + form.name + "-in/", processed, form, text);
                        const auto written =
                            convert(set, inputFormat(text), target(base + "-" + form.name, to), to,
                                    range.start, range.count, processed);
                        ASSERT_EQ(written.size(), expected.size()) << what;
                        for (std::size_t f = 0; f < written.size(); ++f) {
                            EXPECT_EQ(test::readAll(written[f]), test::readAll(expected[f]))
                                << what << ": " << written[f];
                        }
                    }
                }
            }
        }
    }
}

TEST_F(UxnmrInputTest, AnUnknownByteOrderOrValueTypeIsRefusedBeforeAnythingIsWritten) {
    struct Case {
        const char* what;
        bool processed;
        test::Params acqus, procs;
        ExportStatus expected;
    };
    const test::Params acq{.widthHz = 5000.0, .td = 256, .freq = 400.0};
    const test::Params proc{.si = 128, .freq = 400.0, .offsetPpm = 10.0};
    const auto with = [](test::Params p, auto member, std::int32_t code) {
        p.*member = code;
        return p;
    };
    const Case cases[] = {
        {"DTYPP 1", true, acq, with(proc, &test::Params::dtypp, 1), ExportStatus::UnknownDataForm},
        {"BYTORDP 2", true, acq, with(proc, &test::Params::bytordp, 2),
         ExportStatus::UnknownDataForm},
        {"DTYPA 4 of a fid", false, with(acq, &test::Params::dtypa, 4), proc,
         ExportStatus::UnknownDataForm},
        {"BYTORDA -1 of a fid", false, with(acq, &test::Params::bytorda, -1), proc,
         ExportStatus::UnknownDataForm},
        // A processed spectrum goes by the processing file's codes, a fid by the acquisition's.
        {"DTYPA 4 of a 1r", true, with(acq, &test::Params::dtypa, 4), proc, ExportStatus::Success},
        {"DTYPP 4 of a fid", false, acq, with(proc, &test::Params::dtypp, 4),
         ExportStatus::Success},
    };
    int i = 0;
    for (const Case& c : cases) {
        for (const bool text : {true, false}) {
            const std::string sub = "in" + std::to_string(i) + "/";
            dir.write(sub + "acqus", test::paramFile(c.acqus, text));
            dir.write(sub + "procs", test::paramFile(c.procs, text));
            const std::string data =
                dir.write(sub + (c.processed ? "1r" : "fid"), test::int32Bytes(samples(256, 1)));
            const std::string out = target("out" + std::to_string(i++), FileFormat::UxnmrAscii);
            const ExportStatus status = converter.RunExport(
                request(data, inputFormat(text), out, FileFormat::UxnmrAscii, 0, 256, c.processed));
            EXPECT_EQ(status, c.expected) << c.what << (text ? " (text)" : " (records)");
            if (c.expected != ExportStatus::Success) {
                EXPECT_TRUE(fs::is_empty(out)) << c.what;
                // The parameter window still shows what the files say.
                ParamList list;
                EXPECT_EQ(converter.LoadParameterList(dir.file(sub), inputFormat(text), list),
                          ExportStatus::Success)
                    << c.what;
                // $SI, the points of the processed spectrum the processing file describes: a
                // set is listed with its processing parameters, a decay's set too.
                EXPECT_EQ(list.Number("size"), 128.0) << c.what;
            }
        }
    }
    EXPECT_NE(exportStatusText(ExportStatus::UnknownDataForm).find("byte order"),
              std::string::npos);
}

TEST_F(UxnmrInputTest, AnExperimentFolderIsReadWhereItLies) {
    struct Case {
        const char* what;
        test::ExperimentNames names;
    };
    const Case cases[] = {
        {"text", {}},
        {"text, capitals", {"ACQUS", "PROCS", "1R", true}},
        {"records", {"acqus", "procs", "1r", false}},
        {"records, capitals", {"ACQUS", "PROCS", "1R", false}},
    };
    const auto values = samples(1000, 1);
    int i = 0;
    for (const Case& c : cases) {
        const std::string data = test::writeUxnmrExperiment(
            dir, test::int32Bytes(values), {.widthHz = 5000.0, .td = 1500, .freq = 400.0},
            {.si = 1000, .freq = 400.0, .offsetPpm = 10.0}, c.names,
            "set" + std::to_string(i) + "/10/");
        const FileFormat from = inputFormat(c.names.text);
        // The time domain comes from the experiment's acquisition file two levels up.
        ParamList list;
        ASSERT_EQ(converter.LoadParameterList(data, from, list), ExportStatus::Success) << c.what;
        EXPECT_EQ(list.Number("time domain"), 1500.0) << c.what;
        EXPECT_EQ(list.Number("size"), 1000.0) << c.what;  // $SI, the points of the 1r
        const auto written =
            convert(data, from, target("out" + std::to_string(i++), FileFormat::UxnmrBinary),
                    FileFormat::UxnmrBinary, 0, 2000, true);
        ASSERT_EQ(written.size(), 4u) << c.what;
        EXPECT_EQ(test::int32Values(written[2]), std::vector<double>(values.begin(), values.end()))
            << c.what;
    }
}

TEST_F(UxnmrInputTest, StatusFilesAreReadBeforeTheEditedOnesBesideThem) {
    const int n = 600;
    for (const bool text : {true, false}) {
        const std::string t = text ? "text" : "records";
        // A fid: acqus says TD n and big-endian, acqu (the next run's) TD 4n and little-endian.
        dir.write(t + "/fid/acqus",
                  test::paramFile({.widthHz = 5000.0, .td = n, .freq = 400.0, .bytorda = 1}, text));
        dir.write(
            t + "/fid/acqu",
            test::paramFile({.widthHz = 5000.0, .td = 4 * n, .freq = 400.0, .bytorda = 0}, text));
        const std::string fid =
            dir.write(t + "/fid/fid", test::int32Bytes(samples(n, 1), /*bigEndian=*/true));
        const auto written =
            convert(fid, inputFormat(text), target(t + "-fid-out", FileFormat::UxnmrAscii),
                    FileFormat::UxnmrAscii, 0, n, false);
        ASSERT_EQ(written.size(), 2u) << t;
        EXPECT_NE(test::text(written[0]).find("##$TD= 600\r\n"), std::string::npos) << t;
        const auto v = samples(n, 1);
        EXPECT_EQ(test::int32Values(written[1]), std::vector<double>(v.begin(), v.end())) << t;

        // A processed spectrum: procs puts the left edge at 15.9974 ppm, proc at 6.
        const test::Params acqus{.widthHz = 5000.0, .td = 1024, .freq = 400.0};
        dir.write(t + "/1r/acqus", test::paramFile(acqus, text));
        dir.write(t + "/1r/procs",
                  test::paramFile({.si = 512, .freq = 400.0, .offsetPpm = 15.9974}, text));
        dir.write(t + "/1r/proc",
                  test::paramFile({.si = 512, .freq = 400.0, .offsetPpm = 6.0}, text));
        dir.write(t + "/1r/1r", test::int32Bytes(samples(512, 1)));
        ParamList list;
        ASSERT_EQ(converter.LoadParameterList(dir.file(t + "/1r/"), inputFormat(text), list),
                  ExportStatus::Success);
        const double width = *list.Number("width Hz");
        EXPECT_NEAR(*list.Number("offset Hz"), 15.9974 * 400.0 - width, 1e-3) << t;
    }
}

TEST_F(UxnmrInputTest, TheProcessedAxisIsTheReadersSfAndSwP) {
    // SF and the transmitter's SFO1 differ by 1e-4 MHz, the processed width from the acquired.
    const test::Params acqus{.widthHz = 5000.0, .td = 2048, .freq = 400.0001};
    const test::Params procs{.si = 1024, .offsetPpm = 10.0, .sf = 400.0, .swP = 4800.0};
    const double left = 10.0, right = 10.0 - 4800.0 / 400.0;
    for (const bool text : {true, false}) {
        const std::string t = text ? "text" : "records";
        dir.write(t + "/acqus", test::paramFile(acqus, text));
        dir.write(t + "/procs", test::paramFile(procs, text));
        const std::string data = dir.write(t + "/1r", test::int32Bytes(samples(1024, 1)));
        const FileFormat from = inputFormat(text);

        ParamList list;
        ASSERT_EQ(converter.LoadParameterList(data, from, list), ExportStatus::Success);
        EXPECT_EQ(list.Number("spectrometer freq"), 400.0) << t;
        EXPECT_EQ(list.Number("width Hz"), 4800.0) << t;
        EXPECT_NEAR(*list.Number("offset Hz"), left * 400.0 - 4800.0, 1e-9) << t;

        // Converted without the viewer's header laid over: the axis the reader shows.
        const auto input = load(data);
        const auto in = input->spectrum->windowInfo();
        ASSERT_TRUE(in);
        EXPECT_NEAR(in->leftPpm, left, 1e-9) << t;
        EXPECT_NEAR(in->rightPpm, right, 1e-9) << t;
        const double point = 4800.0 / 1023.0 / 400.0 * 1.000001;
        for (const FileFormat to : {FileFormat::UxnmrAscii, FileFormat::UxnmrBinary,
                                    FileFormat::Winnmr, FileFormat::WinnmrAscii}) {
            const std::string name = t + "-out" + std::to_string(static_cast<int>(to));
            const auto written = convert(data, from, target(name, to), to, 0, 2048, true);
            ASSERT_FALSE(written.empty());
            const auto back = load(written[written.size() - 2]);
            const auto w = back->spectrum->windowInfo();
            ASSERT_TRUE(w) << name;
            EXPECT_NEAR(w->leftPpm, left, point) << name;
            EXPECT_NEAR(w->rightPpm, right, point) << name;
        }
    }
}

// A part written from a processed spectrum describes the part: the width in PPM is that of the
// points written, the plot strip covers them, and the baseline region is cut to them (or, where
// the old one lies outside, is all of them). The whole spectrum keeps what it had.
TEST_F(UxnmrInputTest, APartDescribesThePointsWritten) {
    const test::Params acqus{.widthHz = 5000.0, .td = 2048, .freq = 400.0};
    std::string procs =
        test::jcampText({.si = 1024, .offsetPpm = 10.0, .sf = 400.0, .swP = 4000.0});
    const std::string extra = "##$STSI= 1024\r\n##$STSR= 0\r\n##$ABSF1= 9\r\n##$ABSF2= -1\r\n";
    procs.insert(procs.find("##END="), extra);
    dir.write("in/acqus", test::paramFile(acqus, true));
    dir.write("in/procs", procs);
    const std::string data = dir.write("in/1r", test::int32Bytes(samples(1024, 1)));
    struct Case {
        std::int32_t start, count;  // values: two a point
        double absf1, absf2;        // PPM
        double stsi;
    };
    // Point k lies at 10 - k x 4000 / 1023 / 400 PPM.
    const double step = 4000.0 / 1023.0 / 400.0;
    const Case cases[] = {
        {0, 2048, 9.0, -1.0, 1024.0},
        {200, 400, 9.0, 10.0 - 299.0 * step, 200.0},                   // the right end cut
        {1600, 400, 10.0 - 800.0 * step, 10.0 - 999.0 * step, 200.0},  // both ends cut
        {0, 100, 10.0, 10.0 - 49.0 * step, 50.0},                      // outside: all of the part
    };
    for (const Case& c : cases) {
        const std::string name = "out-" + std::to_string(c.start);
        const auto written =
            convert(data, FileFormat::UxnmrAscii, target(name, FileFormat::UxnmrAscii),
                    FileFormat::UxnmrAscii, c.start, c.count, true);
        ASSERT_FALSE(written.empty()) << name;
        ParamList list;
        ASSERT_EQ(converter.LoadParameterList(dir.file(name) + "/", FileFormat::UxnmrAscii, list),
                  ExportStatus::Success);
        const double width = *list.Number("width Hz");
        EXPECT_NEAR(width, (c.count / 2 - 1) * step * 400.0, 1e-3) << name;
        EXPECT_NEAR(*list.Number("width PPM"), width / 400.0, 1e-6) << name;
        EXPECT_EQ(list.Number("STSI", ValueType::LongInt), c.stsi) << name;
        EXPECT_EQ(list.Number("STSR", ValueType::LongInt), 0.0) << name;
        // Written with one decimal.
        EXPECT_NEAR(*list.Number("ABSF1", ValueType::Single), c.absf1, 0.051) << name;
        EXPECT_NEAR(*list.Number("ABSF2", ValueType::Single), c.absf2, 0.051) << name;
    }
}

TEST_F(UxnmrInputTest, ABigEndianSetConvertedOntoItselfReadsBackAsTheNewData) {
    for (const FileFormat to : {FileFormat::UxnmrAscii, FileFormat::UxnmrBinary}) {
        const std::string sub = "set" + std::to_string(static_cast<int>(to)) + "/";
        const std::string data = writeSet(sub, true, {"big-endian float64", true, true}, true);
        const auto original = load(data);
        ASSERT_EQ(exportTo(*original->spectrum, dir.file(sub), to).status, ExportStatus::Success);
        // acqus and procs now describe the little-endian integers written, so the set is not
        // read back as big-endian doubles.
        const auto back = load(data);
        EXPECT_EQ(back->format, to);
        test::expectSameSpectrum(*original->spectrum, *back->spectrum, sub);
        EXPECT_EQ(fs::file_size(data), kPoints * 4u);
        EXPECT_EQ(test::readAll(dir.file(sub + "procs")), test::readAll(dir.file(sub + "proc")));
        EXPECT_EQ(test::readAll(dir.file(sub + "acqus")), test::readAll(dir.file(sub + "acqu")));
    }
}

}  // namespace
}  // namespace qolmar
