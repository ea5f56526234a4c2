/*
 * Checks that readPcnmr turns a PCNMR file into a filled spectrum, or into a status and an empty
 * spectrum. File images are built from keys and a ramp of samples, written to the temporary
 * directory and read into the spectrum that the fixture shares between cases. Because that
 * spectrum is reused, values left over from an earlier read would show up in a later case. The
 * tests cover the derived header values, malformed files and a heap budget that runs out.
 */
#include "formats/pcnmr/PcnmrReader.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>

#include "support/FamilyFixtures.h"
#include "support/ReaderFixture.h"

namespace qolmar {
namespace {

using test::PcnmrFile;
using test::pcnmrFloat;
using test::pcnmrInt;

// Gives sample i the value i % 1000 - 500, so a value tells its position: samples 0 and 3 are -500
// and -497. A start shifted by even one sample is therefore noticed.
std::vector<std::int32_t> ramp(std::size_t n) {
    std::vector<std::int32_t> v(n);
    for (std::size_t i = 0; i < n; ++i)
        v[i] = static_cast<std::int32_t>(i % 1000) - 500;
    return v;
}

class PcnmrReaderTest : public test::ReaderFixture {};

// The step is the width over size - 1. Without "OFFR" the offset is O1 - SR - width / 2, in the
// first case 500 - 100 - 3000 = -2600. With "OFFR" it is that value plus three steps, 10 + 3 * 2 =
// 16, and "O1 R" no longer matters.
TEST_F(PcnmrReaderTest, DerivesTheHeaderFromItsKeys) {
    struct Case {
        const char* what;
        PcnmrFile file;
        // 1 for a spectrum, 0 for a FID. "DSTL" decides: 0 means a FID, while 17 is 16 + 1 and has
        // bit 4 set, which means a spectrum, as does a missing "DSTL".
        std::uint8_t ftDone;
        std::uint8_t layout;
        std::int32_t size;
        double hzPerPoint;
        double offsetHz;
        // Taken from "TD L" for the FID, and 0 for the spectra.
        std::int32_t acquiredPoints;
    };
    const std::vector<Case> cases = {
        {"spectrum without DSTL, offset from O1, SR and width",
         {.keys = {pcnmrInt("SI L", 1000), pcnmrFloat("SW R", 6000.0f), pcnmrFloat("SF R", 400.0f),
                   pcnmrFloat("O1 R", 500.0f), pcnmrFloat("SR R", 100.0f)},
          .samples = ramp(1000)},
         1,
         0,
         1000,
         6000.0 / 999.0,
         -2600.0,
         0},
        {"FID with TD below SI",
         {.keys = {pcnmrInt("SI L", 1000), pcnmrInt("DSTL", 0), pcnmrInt("TD L", 600),
                   pcnmrFloat("SW R", 999.0f), pcnmrFloat("SF R", 400.0f)},
          .samples = ramp(1000)},
         0,
         2,
         1000,
         1.0,
         -499.5,
         600},
        {"DSTL with bit 4 set is a spectrum",
         {.keys = {pcnmrInt("SI L", 1000), pcnmrInt("DSTL", 17), pcnmrFloat("SW R", 999.0f),
                   pcnmrFloat("SF R", 400.0f)},
          .samples = ramp(1000)},
         1,
         0,
         1000,
         1.0,
         -499.5,
         0},
        {"OFFR lies three steps below offsetHz",
         {.keys = {pcnmrInt("SI L", 1000), pcnmrFloat("SW R", 1998.0f), pcnmrFloat("SF R", 400.0f),
                   pcnmrFloat("OFFR", 10.0f), pcnmrFloat("O1 R", 500.0f)},
          .samples = ramp(1000)},
         1,
         0,
         1000,
         2.0,
         16.0,
         0},
        {"without SI L the size is 4",
         {.keys = {pcnmrFloat("SW R", 300.0f), pcnmrFloat("SF R", 400.0f)}, .samples = ramp(4)},
         1,
         0,
         4,
         100.0,
         -150.0,
         0},
        {"SI L of 0 gives 4 too",
         {.keys = {pcnmrInt("SI L", 0), pcnmrFloat("SW R", 300.0f), pcnmrFloat("SF R", 400.0f)},
          .samples = ramp(4)},
         1,
         0,
         4,
         100.0,
         -150.0,
         0},
        {"header of one unit, words swapped",
         {.keys = {pcnmrInt("SI L", 10), pcnmrFloat("SW R", 9.0f), pcnmrFloat("SF R", 400.0f)},
          .samples = ramp(10),
          .datk = 1,
          .swappedStart = true},
         1,
         0,
         10,
         1.0,
         -4.5,
         0},
    };
    for (const Case& c : cases) {
        const std::string path = dir.write("s.pc", test::pcnmrBytes(c.file));
        ASSERT_EQ(readPcnmr(s, path), ReadStatus::Success) << c.what;
        EXPECT_TRUE(s.loaded);
        EXPECT_EQ(s.sourceFormat, FileFormat::Pcnmr);
        EXPECT_EQ(s.fileName, path);
        EXPECT_EQ(s.header.ftDone, c.ftDone) << c.what;
        EXPECT_EQ(s.layout, c.layout) << c.what;
        EXPECT_EQ(s.header.size, c.size) << c.what;
        EXPECT_DOUBLE_EQ(s.header.hzPerPoint, c.hzPerPoint) << c.what;
        EXPECT_DOUBLE_EQ(s.header.offsetHz, c.offsetHz) << c.what;
        EXPECT_EQ(s.header.specFreq, 400.0) << c.what;
        EXPECT_EQ(s.acquiredPoints, c.acquiredPoints) << c.what;
        // The samples start right after the header, whatever its length.
        ASSERT_EQ(s.storedSamples(), c.file.samples.size()) << c.what;
        EXPECT_EQ(s.sample(0), -500) << c.what;
        EXPECT_EQ(s.sample(3), -497) << c.what;
        // The FID has 600 acquired points out of 1000. The file holds 100 at index 600, so reading
        // 0 there shows that the samples past the acquired ones are cleared.
        if (c.acquiredPoints > 0) {
            EXPECT_EQ(s.sample(599), 99);
            EXPECT_EQ(s.sample(600), 0);
        }
    }
}

TEST_F(PcnmrReaderTest, MalformedFilesGiveTheirStatusAndLeaveNothing) {
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        ReadStatus expected;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Builds a file whose announced size and real sample count can differ. Without extra keys the
    // width is si - 1, which makes the step 1 Hz. With extra keys no width is added, so a case can
    // leave it out or supply a bad one.
    auto file = [](std::int32_t si, std::size_t samples, std::vector<test::PcnmrKey> more = {}) {
        PcnmrFile f{.keys = {pcnmrInt("SI L", si), pcnmrFloat("SF R", 400.0f)},
                    .samples = ramp(samples)};
        f.keys.insert(f.keys.end(), more.begin(), more.end());
        if (more.empty())
            f.keys.push_back(pcnmrFloat("SW R", static_cast<float>(si - 1)));
        return test::pcnmrBytes(f);
    };
    // The image is taken by value, so a patch stays within its own case.
    auto patched = [](std::vector<std::uint8_t> b, std::size_t at, std::string_view with) {
        std::memcpy(b.data() + at, with.data(), with.size());
        return b;
    };
    auto cut = [](std::vector<std::uint8_t> b, std::size_t n) {
        b.resize(n);
        return b;
    };
    // The first two cases sit on either side of the limit: 1000 samples satisfy an "SI L" of 1000
    // but not one of 1001. The last case announces only 1000 yet holds 128 * 8192 + 1 samples and
    // still gives NoMemory, so the samples present in the file count there, not the announced
    // size.
    const std::vector<Case> cases = {
        {"as many samples as announced", file(1000, 1000), ReadStatus::Success},
        {"fewer samples than announced", file(1001, 1000), ReadStatus::InvalidFile},
        {"SI L of 1", file(1, 10), ReadStatus::InvalidFile},
        {"negative SI L", file(-8, 10), ReadStatus::InvalidFile},
        {"no width", file(100, 100, {pcnmrFloat("SR R", 1.0f)}), ReadStatus::InvalidFile},
        {"width not a number", file(100, 100, {pcnmrFloat("SW R", nan)}), ReadStatus::InvalidFile},
        {"width infinite",
         file(100, 100, {pcnmrFloat("SW R", std::numeric_limits<float>::infinity())}),
         ReadStatus::InvalidFile},
        {"wrong identification", patched(file(10, 10), 0, "KEYZ"), ReadStatus::InvalidFile},
        {"no DATK", patched(file(10, 10), 32, "DATX"), ReadStatus::InvalidFile},
        {"DATK of 0", patched(file(10, 10), 36, std::string_view("\0", 1)),
         ReadStatus::InvalidFile},
        {"DATK of 12", patched(file(10, 10), 36, "\x0C"), ReadStatus::InvalidFile},
        // A header that could not be read keeps the read's status.
        {"fewer than 256 bytes", cut(file(10, 10), 200), ReadStatus::IoError},
        {"shorter than its header", cut(file(10, 10), 2000), ReadStatus::IoError},
        {"more than 128 blocks", file(1000, 128 * 8192 + 1), ReadStatus::NoMemory},
    };
    for (const Case& c : cases) {
        // A good file is loaded before each case, so a failing read has real contents to clear and
        // an empty spectrum afterwards proves something.
        const std::string good = dir.write("good", file(10, 10));
        ASSERT_EQ(readPcnmr(s, good), ReadStatus::Success);
        const std::string path = dir.write("bad", c.bytes);
        EXPECT_EQ(readPcnmr(s, path), c.expected) << c.what;
        // The name is that of the file just tried, even when reading it failed.
        EXPECT_EQ(s.fileName, path) << c.what;
        if (c.expected != ReadStatus::Success)
            expectEmpty(c.what);
    }
    // A file that cannot be opened gives the same status as one cut short.
    EXPECT_EQ(readPcnmr(s, dir.file("missing")), ReadStatus::IoError);
    expectEmpty("missing file");
}

TEST_F(PcnmrReaderTest, TooLittleMemoryGivesStatus2) {
    // Three blocks of 8192 samples at four bytes each make 98304 bytes of data, more than either
    // budget leaves room for.
    const std::string path = dir.write(
        "s", test::pcnmrBytes({.keys = {pcnmrInt("SI L", 3 * 8192), pcnmrFloat("SW R", 8191.0f)},
                               .samples = ramp(3 * 8192)}));
    // Below the transfer buffer, and part way through the data (the header is released by then).
    for (std::size_t budget : {kMemoryReserve + 30000, kMemoryReserve + 32768 + 8192 * 2}) {
        heap.setBudget(budget);
        EXPECT_EQ(readPcnmr(s, path), ReadStatus::NoMemory) << budget;
        // Nothing may remain after a failure, including the part of the data already stored when
        // the second budget runs out.
        expectEmpty("budget " + std::to_string(budget));
    }
}

}  // namespace
}  // namespace qolmar
