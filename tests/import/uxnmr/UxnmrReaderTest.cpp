/*
 * Runs readUxnmr on directories holding an acquisition file, a processing file and a data file of
 * 32-bit integers, with parameters either as text or as records. The tests check where the header
 * values come from, how the data is cut into blocks of 8192 samples, and how wide integers are
 * reduced to 16 bits. Failed reads must leave the Spectrum empty and return its memory to the
 * HeapBudget it was built on. The fixture shares one directory, budget and Spectrum within a test,
 * while the table tests give each varied set its own directory where leftover files would matter.
 */
#include "import/uxnmr/UxnmrReader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "support/TempDir.h"
#include "support/UxnmrFixture.h"

namespace qolmar {
namespace {

using test::Params;
using test::TempDir;

// The two sets complement each other: the width and TD stand here, SI and the ppm offset in kProc.
// A 1r therefore needs both files, and clearing the width here leaves the set with none.
const Params kAcq{
    .widthHz = 1023.0, .td = 2048, .si = std::nullopt, .freq = 400.0, .offsetPpm = std::nullopt};
const Params kProc{
    .widthHz = std::nullopt, .td = std::nullopt, .si = 1024, .freq = 400.0, .offsetPpm = 5.0};

// Peaks at index 999 with the value 999 at the default scale, so a set of 1000 samples or more has
// a known maxAbs and loads unreduced.
std::vector<std::int32_t> ramp(std::size_t n, std::int32_t scale = 1) {
    std::vector<std::int32_t> v(n);
    for (std::size_t i = 0; i < n; ++i)
        v[i] = static_cast<std::int32_t>(i % 1000) * scale;
    return v;
}

class UxnmrReaderTest : public ::testing::Test {
  protected:
    TempDir dir;
    // Must be declared before s, which is built on it: members are constructed in this order and
    // destroyed in reverse, so the budget outlives the spectrum that draws on it.
    HeapBudget heap;
    Spectrum s{heap};
    void SetUp() override { s.init(138, 240, 499, 15, 306, 180.0f, 1, 2, 3); }
};

// Both parameter files are present in every row, even for a decay. A size of 2048 in the fid rows
// thus proves that TD was used and not the SI of 1024 in procs.
TEST_F(UxnmrReaderTest, ReadsEveryVariantOfTheFamily) {
    struct Case {
        const char* what;
        FileFormat variant;
        const char* dataName;
        bool text;
        std::uint8_t ftDone;
        std::int32_t size;
        double specFreq;
    };
    const Case cases[] = {
        {"text 1r", FileFormat::UxnmrAscii, "1r", true, 1, 1024, 400.0},
        {"text fid", FileFormat::UxnmrAscii, "fid", true, 0, 2048, 400.0},
        {"records 1r", FileFormat::UxnmrBinary, "1r", false, 1, 1024, 400.0},
        {"records fid", FileFormat::UxnmrBinary, "FID", false, 0, 2048, 400.0},
        {"shown as FT", FileFormat::UxnmrAscii, "FT", true, 1, 1024, 400.0},
    };
    for (const Case& c : cases) {
        TempDir d;
        Params acq = kAcq;
        // Keeps the width one less than the point count, 1023 for 1024 points and 2047 for 2048,
        // so the step is 1 Hz in both kinds of set.
        acq.widthHz = c.ftDone ? 1023.0 : 2047.0;
        if (c.text) {
            d.write("acqus", test::jcampText(acq));
            d.write("procs", test::jcampText(kProc));
        } else {
            d.write("acqus", test::paramRecords(acq));
            d.write("procs", test::paramRecords(kProc));
        }
        // FT is a name for display: the data lies on disk as 1r, and the reader has to find it
        // from the path ending in FT. The comparison goes through std::string because comparing
        // the char pointers would not compare the text.
        const std::string onDisk = std::string(c.dataName) == "FT" ? "1r" : c.dataName;
        d.write(onDisk, test::int32Bytes(ramp(static_cast<std::size_t>(c.size))));
        const std::string path = d.file(c.dataName);
        ASSERT_EQ(readUxnmr(s, path, c.variant), ReadStatus::Success) << c.what;
        EXPECT_TRUE(s.loaded) << c.what;
        EXPECT_EQ(s.header.ftDone, c.ftDone) << c.what;
        EXPECT_EQ(s.header.size, c.size) << c.what;
        EXPECT_EQ(s.header.specFreq, c.specFreq) << c.what;
        EXPECT_EQ(s.sourceFormat, c.variant) << c.what;
        EXPECT_EQ(s.fileName, path) << c.what;
        EXPECT_EQ(s.sample(999), 999) << c.what;
        EXPECT_EQ(s.maxAbs, 999) << c.what;
    }
}

TEST_F(UxnmrReaderTest, AcquFileIsPreferredToAcqus) {
    // The two files differ in frequency, 500 here and 400 in acqus, so specFreq tells which one
    // was read. The upper-case name must be found too. No procs is written, since a decay loads
    // without it.
    dir.write("ACQU", test::jcampText({.widthHz = 1023.0, .td = 1024, .freq = 500.0}));
    dir.write("acqus", test::jcampText(kAcq));
    const std::string path = dir.write("fid", test::int32Bytes(ramp(1024)));
    ASSERT_EQ(readUxnmr(s, path, FileFormat::UxnmrAscii), ReadStatus::Success);
    EXPECT_EQ(s.header.specFreq, 500.0);
}

TEST_F(UxnmrReaderTest, RecordVariantTakesFrequencyFromSfOnly) {
    // A set whose acquisition file carries SFO1 but no SF keeps specFreq 0.
    std::vector<std::uint8_t> acq = test::paramRecords({.widthHz = 1023.0, .td = 1024});
    auto sfo1 = test::recordF64("SFO1", 400.0);
    acq.insert(acq.end(), sfo1.begin(), sfo1.end());
    dir.write("acqus", acq);
    const std::string path = dir.write("fid", test::int32Bytes(ramp(1024)));
    // A set without SF is still a valid one: the read succeeds and leaves the frequency at zero.
    ASSERT_EQ(readUxnmr(s, path, FileFormat::UxnmrBinary), ReadStatus::Success);
    EXPECT_EQ(s.header.specFreq, 0.0);
}

// Four bytes make a sample and a trailing part of one is dropped. 100000 bytes are 25000 samples,
// that is 3 * 8192 + 424, hence four blocks with 424 samples in the last. 32771 bytes give the
// same single full block as 32768, and 3 bytes give none.
TEST_F(UxnmrReaderTest, DataIsStoredInBlocksOf8192) {
    struct Case {
        std::size_t bytes;
        std::uint8_t blocks;
        std::size_t lastBlockSamples;
    };
    for (const Case c : {Case{100000, 4, 424}, Case{3, 0, 0}, Case{32768, 1, 8192},
                         Case{32771, 1, 8192}, Case{0, 0, 0}}) {
        std::vector<std::uint8_t> bytes(c.bytes, 0);
        const std::string path = test::writeUxnmrText(dir, {}, kAcq, kProc);
        // Replaces the data file just written, because a vector of 32-bit integers could not
        // produce lengths such as 3 or 32771 bytes.
        dir.write("1r", bytes);
        ASSERT_EQ(readUxnmr(s, path, FileFormat::UxnmrAscii), ReadStatus::Success) << c.bytes;
        EXPECT_EQ(s.blockCount, c.blocks) << c.bytes;
        // With no blocks the index would be -1.
        if (c.blocks > 0) {
            EXPECT_EQ(s.blocks[c.blocks - 1].samples(), c.lastBlockSamples);
        }
        EXPECT_EQ(s.header.size, 1024) << c.bytes;  // the header's size, whatever the data
    }
}

// The shift is trunc(log2(peak / 32767) + 1). For 65535 the ratio is slightly above 2, so the
// shift is 2 although one bit would already give 32767. Shifting drops the low bits without
// rounding: 65535 / 4 is 16383.75 and becomes 16383. The second block peaks at only 100 but takes
// the same shift, so that all samples keep one scale, and 100 becomes 25.
TEST_F(UxnmrReaderTest, WideValuesAreReducedToSixteenBits) {
    std::vector<std::int32_t> v(2 * 8192, 0);
    v[0] = 65535;  // first chunk: every sample shifted right by 2
    v[1] = 32767;
    v[8192] = 100;
    const std::string path = test::writeUxnmrText(dir, v, kAcq, kProc);
    ASSERT_EQ(readUxnmr(s, path, FileFormat::UxnmrAscii), ReadStatus::Success);
    EXPECT_EQ(s.sample(0), 16383);
    EXPECT_EQ(s.sample(1), 8191);
    EXPECT_EQ(s.sample(8192), 25);
    EXPECT_EQ(s.scaleReference, 65535.0f);

    // Up to 32767 in magnitude nothing changes; -32768 already needs one bit.
    test::writeUxnmrText(dir, {32767, -32767, 5}, kAcq, kProc);
    ASSERT_EQ(readUxnmr(s, path, FileFormat::UxnmrAscii), ReadStatus::Success);
    EXPECT_EQ(s.sample(0), 32767);
    EXPECT_EQ(s.sample(1), -32767);
    EXPECT_EQ(s.scaleReference, 32767.0f);
    // The ratio 32768 / 32767 is just above 1, which gives a shift of 1. It applies to the
    // positive neighbour as well, so 32767 becomes 16383.
    test::writeUxnmrText(dir, {32767, -32768}, kAcq, kProc);
    ASSERT_EQ(readUxnmr(s, path, FileFormat::UxnmrAscii), ReadStatus::Success);
    EXPECT_EQ(s.sample(0), 16383);
    EXPECT_EQ(s.sample(1), -16384);
}

// Each row builds a set with one defect and returns the path to open. Absent files give IoError,
// unusable parameters InvalidFile, and too much data NoMemory.
TEST_F(UxnmrReaderTest, FailuresLeaveTheSpectrumEmpty) {
    struct Case {
        const char* what;
        std::function<std::string(TempDir&)> make;
        ReadStatus expected;
    };
    const std::vector<Case> cases = {
        {"no acquisition file",
         [](TempDir& d) {
             return d.write("1r", test::int32Bytes({1, 2}));
         },
         ReadStatus::IoError},
        {"no processing file for a 1r",
         [](TempDir& d) {
             d.write("acqus", test::jcampText(kAcq));
             return d.write("1r", test::int32Bytes({1, 2}));
         },
         ReadStatus::IoError},
        {"no data file",
         [](TempDir& d) {
             test::writeUxnmrText(d, {1}, kAcq, kProc);
             std::filesystem::remove(d.path() / "1r");
             return d.file("1r");
         },
         ReadStatus::IoError},
        {"SI = 1",
         [](TempDir& d) {
             Params p = kProc;
             p.si = 1;
             return test::writeUxnmrText(d, {1}, kAcq, p);
         },
         ReadStatus::InvalidFile},
        {"step too small",
         [](TempDir& d) {
             Params a = kAcq;
             a.widthHz = 0.05;
             return test::writeUxnmrText(d, {1}, a, kProc);
         },
         ReadStatus::InvalidFile},
        {"no width",
         [](TempDir& d) {
             Params a = kAcq;
             // kProc carries no width either, so nothing is left to compute the step from.
             a.widthHz.reset();
             return test::writeUxnmrText(d, {1}, a, kProc);
         },
         ReadStatus::InvalidFile},
        {"more than 128 blocks of data",
         [](TempDir& d) {
             return test::writeUxnmrText(d, std::vector<std::int32_t>(129 * 8192 + 1, 1), kAcq,
                                         kProc);
         },
         ReadStatus::NoMemory},
    };
    for (const Case& c : cases) {
        // A fresh directory per row keeps files of the good set or of an earlier row from standing
        // in for the file a row leaves out.
        TempDir d;
        // A spectrum loaded before: it is gone whatever the outcome.
        const std::string good = test::writeUxnmrText(dir, ramp(1024), kAcq, kProc);
        ASSERT_EQ(readUxnmr(s, good, FileFormat::UxnmrAscii), ReadStatus::Success);
        EXPECT_EQ(readUxnmr(s, c.make(d), FileFormat::UxnmrAscii), c.expected) << c.what;
        EXPECT_FALSE(s.loaded) << c.what;
        EXPECT_EQ(s.storedSamples(), 0u) << c.what;
        // Covers the blocks of the earlier spectrum as well as whatever the failed read had taken
        // itself.
        EXPECT_EQ(heap.held(), 0u) << c.what;
        EXPECT_EQ(s.statusText(), "no spectrum in RAM");
    }
}

TEST_F(UxnmrReaderTest, TooLittleMemoryGivesStatus2AtEveryStep) {
    const std::string path = test::writeUxnmrText(dir, ramp(3 * 8192), kAcq, kProc);
    // Below the transfer buffer, at the first block, and part way through the data.
    for (std::size_t budget : {kMemoryReserve + 30000, kMemoryReserve + 32768 + 1000,
                               kMemoryReserve + 32768 + 2 * 8192 * 2}) {
        heap.setBudget(budget);
        EXPECT_EQ(readUxnmr(s, path, FileFormat::UxnmrAscii), ReadStatus::NoMemory) << budget;
        EXPECT_FALSE(s.loaded);
        EXPECT_EQ(heap.held(), 0u);
    }
    // The same file loads once the budget is back, so the failures came from memory alone and the
    // spectrum stays usable after them.
    heap.setBudget(HeapBudget::kDefaultBytes);
    EXPECT_EQ(readUxnmr(s, path, FileFormat::UxnmrAscii), ReadStatus::Success);
}

}  // namespace
}  // namespace qolmar
