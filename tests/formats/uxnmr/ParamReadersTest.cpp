/*
 * Checks how a parameter file, as text lines or as binary records, is turned into a spectrum
 * header. Each test writes a small file to a temporary folder, runs a reader on it and looks at
 * the header, which starts from zero so that a field left alone can be told from one that was set.
 * The acquired point count goes to the spectrum and not to the header, so it is reset between
 * readings.
 */
#include "formats/uxnmr/ParamReaders.h"

#include <gtest/gtest.h>

#include "support/TempDir.h"
#include "support/UxnmrFixture.h"

namespace qolmar {
namespace {

using test::TempDir;

class ParamReadersTest : public ::testing::Test {
  protected:
    // The spectrum is built on the heap budget, so the budget must be declared first; members are
    // destroyed in reverse order and it then also outlives the spectrum.
    TempDir dir;
    HeapBudget heap;
    Spectrum spectrum{heap};

    SpectrumHeader readText(const std::string& text, ReadStatus expected = ReadStatus::Success) {
        SpectrumHeader h = SpectrumHeader::zero();
        spectrum.acquiredPoints = 0;
        EXPECT_EQ(readParamText(spectrum, dir.write("acqus", text), ".1R", h), expected);
        return h;
    }
};

TEST_F(ParamReadersTest, TextLabelsMatchExactlyAndValuesStopAtForeignCharacters) {
    struct Case {
        const char* text;
        std::int32_t size;
    };
    // An expected 0 means that the size kept its starting value, because no record matched or its
    // value was no usable number.
    const Case cases[] = {
        {"##$SI= 16384\n", 16384},
        {"##$SIGF1= 0\n##$SI= 77\n", 77},  // $SIGF1 is not $SI
        {"##$si= 5\n", 0},                 // labels are case-sensitive
        {"##$SI=16384\n", 16384},
        {"##$SI=   =  12\n", 12},     // '=' and blanks both skipped
        {"##$SI= 1.5E+02\n", 0},      // cut to "1.5E": not a number, unchanged
        {"##$SI= 99999999999\n", 0},  // does not fit 32 bits: unchanged
        {"##$SI= 12abc\n", 12},
        {"##$SI= -\n", 0},
        {"##$SI= 5\n##$SI= 6\n", 5},  // the first record wins
        {"junk ##$SI= 9\n", 9},
        {"##$SI=", 0},  // the file ends inside the record
        {"######", 0},
        {"##", 0},
        {"", 0},
    };
    for (const Case& c : cases) {
        spectrum.acquiredPoints = 0;
        EXPECT_EQ(readText(c.text).size, c.size) << c.text;
    }
}

TEST_F(ParamReadersTest, DerivesStepAndOffsetFromWidthSizeAndOffsetPpm) {
    // The step is 1000 / (1001 - 1) = 1 Hz, and the offset is the right end: 10 x 400 - 1000 =
    // 3000 Hz. These come out exact in doubles, so they are compared with EXPECT_EQ.
    const SpectrumHeader h = readText(test::jcampText(
        {.widthHz = 1000.0, .td = 2048, .si = 1001, .freq = 400.0, .offsetPpm = 10.0}));
    EXPECT_EQ(spectrum.acquiredPoints, 2048);
    EXPECT_EQ(h.size, 1001);
    EXPECT_EQ(h.hzPerPoint, 1.0);
    EXPECT_EQ(h.specFreq, 400.0);
    EXPECT_EQ(h.offsetHz, 10.0 * 400.0 - 1000.0);
    EXPECT_EQ(h.ftDone, 1);
    EXPECT_EQ(h.dataType, 1);
}

TEST_F(ParamReadersTest, SizeFallsBackToTdAndSizeOneKeepsTheStep) {
    // Without SI, TD gives the size: 100 / (51 - 1) = 2 Hz. A single point has no interval to
    // divide by, so its step stays at 0.
    SpectrumHeader h = readText(test::jcampText({.widthHz = 100.0, .td = 51}));
    EXPECT_EQ(h.size, 51);
    EXPECT_EQ(h.hzPerPoint, 2.0);
    h = readText(test::jcampText({.widthHz = 100.0, .si = 1}));
    EXPECT_EQ(h.hzPerPoint, 0.0);
}

TEST_F(ParamReadersTest, DataTagDecidesBetweenFidAndSpectrum) {
    const std::string path = dir.write("acqus", test::jcampText({.td = 4}));
    for (const char* tag : {".FID", ".fid", ".FIDX", ".FI"}) {
        SpectrumHeader h = SpectrumHeader::zero();
        ASSERT_EQ(readParamText(spectrum, path, tag, h), ReadStatus::Success);
        // The tags of four characters or more begin with FID in either case and mean a decay;
        // ".FI" is too short to match and counts as a spectrum.
        EXPECT_EQ(h.ftDone, std::string(tag).size() >= 4 ? 0 : 1) << tag;
    }
}

TEST_F(ParamReadersTest, RecordsMatchPaddedKeysWithinTheFile) {
    std::vector<std::uint8_t> bytes = test::recordI32("SIGF1", 3);
    auto si = test::recordI32("SI", 640);
    bytes.insert(bytes.end(), si.begin(), si.end());
    auto second = test::recordI32("SI", 999);
    bytes.insert(bytes.end(), second.begin(), second.end());
    auto cut = test::recordF64("SW_h", 5.0);
    // One byte short of a 28-byte record, so the width set beforehand must stay at 12.
    bytes.insert(bytes.end(), cut.begin(), cut.begin() + 27);  // not wholly inside: ignored
    SpectrumHeader h = SpectrumHeader::zero();
    h.widthHz = 12.0;
    ASSERT_EQ(readParamRecords(spectrum, dir.write("acqu", bytes), ".1R", h), ReadStatus::Success);
    EXPECT_EQ(h.size, 640);
    EXPECT_EQ(h.widthHz, 12.0);
}

TEST_F(ParamReadersTest, MissingFileIsAnIoErrorAndLeavesTheHeader) {
    SpectrumHeader h = SpectrumHeader::zero();
    h.size = 42;
    EXPECT_EQ(readParamText(spectrum, dir.file("none"), ".1R", h), ReadStatus::IoError);
    EXPECT_EQ(readParamRecords(spectrum, dir.file("none"), ".1R", h), ReadStatus::IoError);
    EXPECT_EQ(h.size, 42);
    EXPECT_EQ(h.ftDone, 0);
}

TEST_F(ParamReadersTest, AFileLargerThanTheHeapCanHoldIsRefused) {
    const std::string path = dir.write("acqus", std::string(200000, ' '));
    // The budget leaves 100000 bytes above the reserve for a file of 200000. The refusal must also
    // leave nothing held.
    heap.setBudget(kMemoryReserve + 100000);
    SpectrumHeader h = SpectrumHeader::zero();
    EXPECT_EQ(readParamText(spectrum, path, ".1R", h), ReadStatus::NoMemory);
    EXPECT_EQ(heap.held(), 0u);
}

}  // namespace
}  // namespace qolmar
