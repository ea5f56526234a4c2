/*
 * Builds small data files in temporary directories, loads them with readSpectrum and checks three
 * results apart from each other: the returned status, the spectrum s and the optional LoadReport.
 * Each table case carries a function that writes its files into the directory it is given and
 * returns the path to load, so one loop serves formats of very different shape. The spectrum s
 * belongs to the fixture and is reused from load to load within a test. A load can succeed and
 * still leave a problem in the report, which is how data too short or too long for the announced
 * size are told.
 */
#include "formats/Readers.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "formats/DetectFormat.h"
#include "formats/FormatRegistry.h"
#include "platform/HostFile.h"
#include "support/FamilyFixtures.h"
#include "support/ReaderFixture.h"

namespace qolmar {
namespace {

using test::Params;

class ReadersTest : public test::ReaderFixture {};

// Detection and reading are checked as a pair: the format that detectFormat finds must be the one
// written, and the reader run for it must give the size and first value that went in.
TEST_F(ReadersTest, EveryDetectedFamilyLoadsThroughOnePlace) {
    struct Case {
        FileFormat format;
        std::function<std::string(const test::TempDir&)> make;
    };
    // Sixteen points over 15 Hz. The UXNMR and WIN-NMR cases below write 64 values under these
    // parameters, so a header size of 16 can only come from the parameter files, not from the
    // length of the data.
    const Params acq{.widthHz = 15.0, .td = 16, .freq = 400.0};
    const Params proc{.widthHz = 15.0, .si = 16, .freq = 400.0};
    const std::vector<std::int32_t> wide(16, -3);
    // The functions capture acq, proc and wide by reference, so these must be declared before the
    // table and live as long as it does.
    const std::vector<Case> cases = {
        {FileFormat::Calm,
         [](const test::TempDir& d) {
             return d.write("s.clm", test::calmFile({.size = 16, .widthHz = 15.0},
                                                    std::vector<std::int16_t>(16, -3)));
         }},
        {FileFormat::Pcnmr,
         [&wide](const test::TempDir& d) {
             return d.write("s.pc", test::pcnmrBytes({.keys = {test::pcnmrInt("SI L", 16),
                                                               test::pcnmrFloat("SW R", 15.0f)},
                                                      .samples = wide}));
         }},
        {FileFormat::Disnmr,
         [&wide](const test::TempDir& d) {
             return d.write("s.dis", test::disnmrFile({.size = 16, .widthHz = 15.0}, wide));
         }},
        {FileFormat::Winnmr,
         [&](const test::TempDir& d) {
             return test::writeWinnmr(d, "s.1r", std::vector<float>(64, -3.0f), acq, proc, false);
         }},
        {FileFormat::WinnmrAscii,
         [&](const test::TempDir& d) {
             return test::writeWinnmr(d, "s.fid", std::vector<float>(64, -3.0f), acq, {}, true);
         }},
        {FileFormat::UxnmrBinary,
         [&](const test::TempDir& d) {
             // Only the path of the fid is returned; the reader has to find acqus beside it by
             // itself.
             d.write("acqus", test::paramRecords(acq));
             return d.write("fid", test::int32Bytes(std::vector<std::int32_t>(64, -3)));
         }},
        {FileFormat::UxnmrAscii,
         [&](const test::TempDir& d) {
             return test::writeUxnmrText(d, std::vector<std::int32_t>(64, -3), acq, proc);
         }},
    };
    for (const Case& c : cases) {
        // A new directory for each case keeps the parameter files of one family from being found
        // beside the data of the next.
        test::TempDir d;
        const std::string path = c.make(d);
        const auto size = static_cast<std::int64_t>(std::filesystem::file_size(path));
        // Asserted before the read, so that a wrong detection is reported as such and not as a
        // reader's failure.
        ASSERT_EQ(detectFormat(path, size), c.format) << formatName(c.format);
        ASSERT_EQ(readSpectrum(s, path, c.format), ReadStatus::Success) << formatName(c.format);
        EXPECT_EQ(s.sourceFormat, c.format);
        EXPECT_EQ(s.header.size, 16) << formatName(c.format);
        EXPECT_EQ(s.sample(0), -3) << formatName(c.format);
    }
}

// The good load comes first so that there is something to lose: a code without a reader must give
// NoFormat and leave the three values of that load in s.
TEST_F(ReadersTest, NoReaderRunsForAnUnreadableCode) {
    const std::string path =
        test::writeUxnmrText(dir, {1, 2, 3}, {.widthHz = 2.0, .td = 3}, {.si = 3});
    ASSERT_EQ(readSpectrum(s, path, FileFormat::UxnmrAscii), ReadStatus::Success);
    for (FileFormat code : {FileFormat::Default, FileFormat::Xl100}) {
        EXPECT_EQ(readSpectrum(s, path, code), ReadStatus::NoFormat);
        EXPECT_TRUE(s.loaded);  // the spectrum loaded before stays
        EXPECT_EQ(s.storedSamples(), 3u);
    }
}

// Goes through every format code, those without a reader included. What is reported depends on
// which file is looked for first: a family with separate parameter files may name those, the
// others name the path itself.
TEST_F(ReadersTest, AFileThatDoesNotExistIsNamedWhateverItsFormat) {
    const std::string gone = dir.file("gone");
    for (int code = 0; code < kFileFormatCount; ++code) {
        const auto format = static_cast<FileFormat>(code);
        // A new report for each code, so that no problem of the code before can satisfy the
        // checks.
        LoadReport report;
        readSpectrum(s, gone, format, &report);
        if (format == FileFormat::Winnmr || format == FileFormat::WinnmrAscii) {
            // Its parameter file is looked for first.
            EXPECT_EQ(report.problem.file, gone + ".aqs");
        } else if (format == FileFormat::UxnmrAscii || format == FileFormat::UxnmrBinary) {
            EXPECT_EQ(report.problem.kind, ProblemKind::NoParameterFile);
        } else {
            EXPECT_EQ(report.problem.kind, ProblemKind::FileMissing) << formatName(format);
            EXPECT_EQ(report.problem.file, gone) << formatName(format);
            EXPECT_EQ(describe(report.problem), gone + ": the file does not exist");
        }
    }
    // A directory is not "no format" but named as what it is.
    LoadReport report;
    // The status and the report answer different questions here: the code Default has no reader,
    // hence NoFormat, while the report still says what is wrong with the path.
    EXPECT_EQ(readSpectrum(s, dir.path().string(), FileFormat::Default, &report),
              ReadStatus::NoFormat);
    EXPECT_EQ(report.problem.kind, ProblemKind::FileUnreadable);
    EXPECT_NE(describe(report.problem).find("directory"), std::string::npos);
}

// The parameters announce 1000 points and the files hold 250, or a single one. The load still
// succeeds with the announced size, and only the report gives the two counts, for example 250 read
// of 1000.
TEST_F(ReadersTest, ADataFileShorterThanItsSizeLoadsWithAWarning) {
    struct Case {
        FileFormat format;
        std::function<std::string(const test::TempDir&)> make;
        std::int64_t samplesRead;
    };
    const Params acq{.widthHz = 999.0, .td = 1000, .freq = 400.0};
    const Params proc{.si = 1000};
    const std::vector<Case> cases = {
        {FileFormat::Calm,
         [](const test::TempDir& d) {
             return d.write("s.clm", test::calmFile({.size = 1000, .widthHz = 999.0},
                                                    std::vector<std::int16_t>(250, 7)));
         },
         250},
        {FileFormat::UxnmrAscii,
         [&](const test::TempDir& d) {
             return test::writeUxnmrText(d, std::vector<std::int32_t>(250, 7), acq, proc);
         },
         250},
        {FileFormat::Winnmr,
         [&](const test::TempDir& d) {
             return test::writeWinnmr(d, "s.1r", std::vector<float>(1, 7.0f), acq, proc, false);
         },
         1},
    };
    for (const Case& c : cases) {
        test::TempDir d;
        LoadReport report;
        const std::string path = c.make(d);
        ASSERT_EQ(readSpectrum(s, path, c.format, &report), ReadStatus::Success)
            << formatName(c.format);
        EXPECT_EQ(s.header.size, 1000);
        EXPECT_EQ(report.problem.kind, ProblemKind::ShortData) << formatName(c.format);
        EXPECT_EQ(report.problem.samplesRead, c.samplesRead);
        EXPECT_EQ(report.problem.samplesAnnounced, 1000);
    }
    // Data that fill the size load without one.
    LoadReport report;
    // The boundary: 1000 values for SI 1000 is neither short nor long, so the report must stay
    // empty.
    const std::string full =
        test::writeUxnmrText(dir, std::vector<std::int32_t>(1000, 7), acq, proc);
    ASSERT_EQ(readSpectrum(s, full, FileFormat::UxnmrAscii, &report), ReadStatus::Success);
    EXPECT_FALSE(report.problem);
}

// A headerless data file holding more values than its size parameter says (SI 1000 over 1200
// values) is named with the parameter and both numbers; a decay's last block of 256 values may
// be filled up, so a fid of TD 1000 holds up to 1024 without a word.
TEST_F(ReadersTest, ADataFileLongerThanItsSizeParameterLoadsWithAWarning) {
    struct Case {
        const char* what;
        std::function<std::string(const test::TempDir&)> make;
        FileFormat format;
        // Empty where no warning is due; the loop then demands a report without a problem.
        std::optional<std::string> warning;  // the parameter named
    };
    const Params acq{.widthHz = 999.0, .td = 1000, .freq = 400.0};
    const Params proc{.si = 1000};
    const Case cases[] = {
        {"uxnmr 1r",
         [&](const test::TempDir& d) {
             return test::writeUxnmrText(d, std::vector<std::int32_t>(1200, 7), acq, proc);
         },
         FileFormat::UxnmrAscii, "$SI"},
        {"winnmr 1r",
         [&](const test::TempDir& d) {
             return test::writeWinnmr(d, "s.1r", std::vector<float>(1200, 7.0f), acq, proc, true);
         },
         FileFormat::WinnmrAscii, "$SI"},
        {"winnmr fid, one block over",
         [&](const test::TempDir& d) {
             // TD 1000 needs four blocks of 256, which end at 1024. With 1200 values the data
             // reach into a fifth block, so the warning is due, and it gives the 1000 of the
             // parameter, not the 1024 of the blocks.
             return test::writeWinnmr(d, "s.fid", std::vector<float>(1200, 7.0f), acq, std::nullopt,
                                      true);
         },
         FileFormat::WinnmrAscii, "$TD"},
        {"winnmr fid, its last block filled",
         [&](const test::TempDir& d) {
             return test::writeWinnmr(d, "s.fid", std::vector<float>(1024, 7.0f), acq, std::nullopt,
                                      true);
         },
         FileFormat::WinnmrAscii, std::nullopt},
    };
    for (const Case& c : cases) {
        test::TempDir d;
        LoadReport report;
        const std::string path = c.make(d);
        ASSERT_EQ(readSpectrum(s, path, c.format, &report), ReadStatus::Success) << c.what;
        // Holds for the unwarned case too: the 24 values that fill the last block do not become
        // points.
        EXPECT_EQ(s.header.size, 1000) << c.what;
        if (!c.warning) {
            EXPECT_FALSE(report.problem) << c.what << ": " << describe(report.problem);
            continue;
        }
        EXPECT_EQ(report.problem.kind, ProblemKind::LongData) << c.what;
        // The whole sentence is compared, so a change of its wording in describe has to be made
        // here as well. The path goes through resolveCase because the message names the file as
        // found on disk, which may differ in case from the path asked for.
        EXPECT_EQ(describe(report.problem),
                  resolveCase(path) + " holds 1200 samples, more than the 1000 of the parameter " +
                      *c.warning + "; only those are shown")
            << c.what;
    }
}

}  // namespace
}  // namespace qolmar
