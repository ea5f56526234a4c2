/*
 * Runs readWinnmr on file sets that test::writeWinnmr puts into temporary directories, then checks
 * the returned status and the contents of the Spectrum s. The successful reads cover which
 * parameter file supplies the header and how floats become 16-bit samples in blocks of 8192. The
 * failing reads cover broken sets and tight heap budgets, after which s must hold nothing. The
 * tests reuse one Spectrum for several reads, so they also show that a read does not depend on
 * what s held before.
 */
#include "formats/uxnmr/WinnmrReader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <limits>

#include "support/FamilyFixtures.h"
#include "support/ReaderFixture.h"

namespace qolmar {
namespace {

using test::Params;

// Each width is one less than its point count, so width / (points - 1) is exactly 1 Hz: 2047 /
// 2047 for the decay, 1023 / 1023 for the spectrum. Changing one number without the other breaks
// the exact comparison of hzPerPoint.
const Params kAqs{.widthHz = 2047.0, .td = 2048, .freq = 400.0};
const Params kFqs{.widthHz = 1023.0, .si = 1024, .freq = 400.0, .offsetPpm = 5.0};

// Runs from -500 to 499 and starts again every 1000 samples, so sample 1999 is 499. The values fit
// 16 bits and load unscaled.
std::vector<float> ramp(std::size_t n) {
    std::vector<float> v(n);
    for (std::size_t i = 0; i < n; ++i)
        v[i] = static_cast<float>(i % 1000) - 500.0f;
    return v;
}

class WinnmrReaderTest : public test::ReaderFixture {};

// The decay rows write no .fqs and must still load, with their size from TD. The 1r rows take
// their size from SI. In the .FT row the disk holds exp.1r while the caller asks for exp.FT, and
// fileName keeps the name asked for.
TEST_F(WinnmrReaderTest, ReadsBothVariantsOfTheFamily) {
    struct Case {
        const char* what;
        FileFormat variant;
        const char* onDisk;
        const char* opened;
        bool withFqs;
        std::uint8_t ftDone;
        std::int32_t size;
        double offsetHz;
    };
    const Case cases[] = {
        {"text FID reads only .aqs", FileFormat::WinnmrAscii, "EXP.FID", "EXP.FID", false, 0, 2048,
         -2047.0},
        {"text 1r reads .fqs too", FileFormat::WinnmrAscii, "exp.1r", "exp.1r", true, 1, 1024,
         5.0 * 400.0 - 1023.0},
        {"records FID", FileFormat::Winnmr, "exp.fid", "exp.fid", false, 0, 2048, -2047.0},
        {"records 1r", FileFormat::Winnmr, "EXP.1R", "EXP.1R", true, 1, 1024, 5.0 * 400.0 - 1023.0},
        {"shown as .FT", FileFormat::Winnmr, "exp.1r", "exp.FT", true, 1, 1024,
         5.0 * 400.0 - 1023.0},
    };
    for (const Case& c : cases) {
        test::TempDir d;
        const bool text = c.variant == FileFormat::WinnmrAscii;
        // The explicit std::optional is needed because Params and std::nullopt have no common type
        // for the conditional operator.
        test::writeWinnmr(d, c.onDisk, ramp(2048), kAqs,
                          c.withFqs ? std::optional<Params>(kFqs) : std::nullopt, text);
        const std::string path = d.file(c.opened);
        ASSERT_EQ(readWinnmr(s, path, c.variant), ReadStatus::Success) << c.what;
        EXPECT_TRUE(s.loaded);
        EXPECT_EQ(s.sourceFormat, c.variant) << c.what;
        EXPECT_EQ(s.layout, 2) << c.what;
        EXPECT_EQ(s.fileName, path) << c.what;
        EXPECT_EQ(s.header.ftDone, c.ftDone) << c.what;
        EXPECT_EQ(s.header.size, c.size) << c.what;
        EXPECT_EQ(s.header.hzPerPoint, 1.0) << c.what;
        EXPECT_EQ(s.header.specFreq, 400.0) << c.what;
        // For a 1r this is the ppm offset in Hz less the width: 5 * 400 - 1023 = 977. A decay has
        // no ppm offset to apply and gets minus its width.
        EXPECT_EQ(s.header.offsetHz, c.offsetHz) << c.what;
        // The data file decides how many samples are stored: a 1r row keeps all 2048 although its
        // header size is 1024.
        EXPECT_EQ(s.storedSamples(), 2048u) << c.what;
        EXPECT_EQ(s.sample(0), -500) << c.what;
        EXPECT_EQ(s.sample(1999), 499) << c.what;
    }
}

// The peak among the finite values is 32767, so no divisor applies and the results show rounding
// alone: 2.5 goes to 2 but 3.5 to 4. Infinities must not count towards the peak either, or
// scaleReference would not stay 32767.
TEST_F(WinnmrReaderTest, FloatsRoundHalvesToEvenAndNonNumbersLoadAsZero) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        float in;
        std::int16_t out;
    };
    const Case cases[] = {
        {2.5f, 2},           {3.5f, 4}, {-2.5f, -2}, {0.4f, 0}, {-0.6f, -1}, {32767.0f, 32767},
        {-32767.0f, -32767}, {nan, 0},  {inf, 0},    {-inf, 0}, {-nan, 0}};
    std::vector<float> values;
    for (const Case& c : cases)
        values.push_back(c.in);
    const std::string path = test::writeWinnmr(
        dir, "v.fid", values, {.widthHz = 10.0, .td = 11, .freq = 400.0}, std::nullopt, true);
    ASSERT_EQ(readWinnmr(s, path, FileFormat::WinnmrAscii), ReadStatus::Success);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(s.sample(i), cases[i].out) << cases[i].in;
    }
    EXPECT_EQ(s.maxAbs, 32767);
    EXPECT_EQ(s.scaleReference, 32767.0f);
}

// The divisor is shared by the whole spectrum. The first block fits at 20000 and is stored as it
// is. When the second brings 100000, the divisor becomes 4 and the stored block is shifted to
// match, so 20000 ends as 5000 and 3 as 0. scaleReference keeps the unscaled peak.
TEST_F(WinnmrReaderTest, LargerChunksWidenThePowerOfTwoDivisor) {
    std::vector<float> v(2 * 8192, 1.0f);
    v[0] = 20000.0f;
    v[1] = 3.0f;
    v[8192] = 100000.0f;  // extra = trunc(log2(100000 / 32767) + 1) = 2: divide by 4
    v[8193] = 6.0f;       // 1.5: to even, 2
    v[8194] = -10.0f;     // -2.5: to even, -2
    const std::string path = test::writeWinnmr(dir, "w.1r", v, kAqs, kFqs, false);
    ASSERT_EQ(readWinnmr(s, path, FileFormat::Winnmr), ReadStatus::Success);
    EXPECT_EQ(s.sample(0), 5000);  // the first block shifted right by 2 bits
    EXPECT_EQ(s.sample(1), 0);
    EXPECT_EQ(s.sample(8192), 25000);
    EXPECT_EQ(s.sample(8193), 2);
    EXPECT_EQ(s.sample(8194), -2);
    EXPECT_EQ(s.scaleReference, 100000.0f);

    // The widest floats stay within 16 bits, and what follows them is defined.
    const float top = std::numeric_limits<float>::max();
    // The largest float is just under 2^128, so trunc(log2(top / 32767) + 1) is 114 and top /
    // 2^114 rounds to 16384. The 1.0 beside it vanishes to 0. The second block has the same peak,
    // so the divisor stays and the first block is not shifted again.
    std::vector<float> wide(8192 + 3, 1.0f);
    wide[0] = top;
    wide[1] = -top;
    wide[8192] = top;
    test::writeWinnmr(dir, "w.1r", wide, kAqs, kFqs, false);
    ASSERT_EQ(readWinnmr(s, path, FileFormat::Winnmr), ReadStatus::Success);
    EXPECT_EQ(s.sample(0), 16384);
    EXPECT_EQ(s.sample(1), -16384);
    EXPECT_EQ(s.sample(2), 0);
    EXPECT_EQ(s.sample(8192), 16384);
}

TEST_F(WinnmrReaderTest, EmptyDataFileLoadsTheHeaderAlone) {
    const std::string path = test::writeWinnmr(dir, "e.1r", {}, kAqs, kFqs, true);
    ASSERT_EQ(readWinnmr(s, path, FileFormat::WinnmrAscii), ReadStatus::Success);
    EXPECT_EQ(s.blockCount, 0);
    EXPECT_EQ(s.header.size, 1024);
}

TEST_F(WinnmrReaderTest, MalformedSetsGiveTheirStatusAndLeaveNothing) {
    struct Case {
        const char* what;
        std::function<std::string(const test::TempDir&)> make;
        ReadStatus expected;
    };
    // The inner lambda captures by value because it runs after set has returned and its parameters
    // are gone.
    auto set = [](Params aqs, std::optional<Params> fqs, std::size_t samples = 16) {
        return [aqs, fqs, samples](const test::TempDir& d) {
            return test::writeWinnmr(d, "m.1r", ramp(samples), aqs, fqs, false);
        };
    };
    // With SI = 1 there is no interval between points, so a step of width / (points - 1) would
    // divide by zero.
    Params si1 = kFqs;
    si1.si = 1;
    Params nanWidth = kFqs;
    nanWidth.widthHz = std::numeric_limits<double>::quiet_NaN();
    Params tinyStep = kFqs;
    // Gives a step of 0.05 / 1023, about 0.00005 Hz.
    tinyStep.widthHz = 0.05;
    const std::vector<Case> cases = {
        {"1r without .fqs", set(kAqs, std::nullopt), ReadStatus::IoError},
        {"no .aqs",
         [](const test::TempDir& d) {
             const std::string p = test::writeWinnmr(d, "m.1r", ramp(4), kAqs, kFqs, false);
             std::filesystem::remove(d.path() / "m.aqs");
             return p;
         },
         ReadStatus::IoError},
        {"no data file",
         [](const test::TempDir& d) {
             const std::string p = test::writeWinnmr(d, "m.1r", ramp(4), kAqs, kFqs, false);
             std::filesystem::remove(p);
             return p;
         },
         ReadStatus::IoError},
        {"SI = 1", set(kAqs, si1), ReadStatus::InvalidFile},
        {"width not a number", set(kAqs, nanWidth), ReadStatus::InvalidFile},
        {"step too small", set(kAqs, tinyStep), ReadStatus::InvalidFile},
        {"more than 128 blocks", set(kAqs, kFqs, 128 * 8192 + 1), ReadStatus::NoMemory},
    };
    for (const Case& c : cases) {
        test::TempDir d;
        // The good set loads first, so expectEmpty also proves that a failed read drops the
        // earlier spectrum. Its 16 samples against SI = 1024 show that short data is no error, so
        // the short sets in the table fail for their stated reason.
        const std::string good = test::writeWinnmr(dir, "g.1r", ramp(16), kAqs, kFqs, false);
        ASSERT_EQ(readWinnmr(s, good, FileFormat::Winnmr), ReadStatus::Success);
        EXPECT_EQ(readWinnmr(s, c.make(d), FileFormat::Winnmr), c.expected) << c.what;
        expectEmpty(c.what);
    }
}

TEST_F(WinnmrReaderTest, TooLittleMemoryGivesStatus2) {
    const std::string path = test::writeWinnmr(dir, "m.1r", ramp(3 * 8192), kAqs, kFqs, true);
    // A chunk of 8192 floats takes 32768 bytes, more than the first budget leaves above the
    // reserve. The second leaves 16384 bytes beyond that, the size of one block of 16-bit samples,
    // while the file needs three.
    for (std::size_t budget : {kMemoryReserve + 30000, kMemoryReserve + 32768 + 8192 * 2}) {
        heap.setBudget(budget);
        EXPECT_EQ(readWinnmr(s, path, FileFormat::WinnmrAscii), ReadStatus::NoMemory) << budget;
        expectEmpty("budget " + std::to_string(budget));
    }
}

}  // namespace
}  // namespace qolmar
