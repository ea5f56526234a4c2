// The CALM writer: the header of the window, the common shift of the values, the real words of
// an interleaved spectrum, a single point, every sample, and the old file kept whole through
// every failure.
#include "formats/calm/CalmWriter.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>

#include "formats/ExportFixture.h"
#include "support/ChildProcess.h"
#include "support/FamilyFixtures.h"

namespace qolmar {
namespace {

namespace fs = std::filesystem;

// Sources are built by writeCalm and loaded like any other file, while the output is examined by
// headerOf and valuesOf straight from its bytes. The values are thus checked without the CALM
// reader, whose own mistakes could otherwise cancel those of the writer.
class CalmWriterTest : public test::ExportTest {
  protected:
    // A CALM file of n samples 4 Hz apart from 0 Hz at the right end, at 400 MHz: a line of
    // height peak at sample n / 4 on a zero line.
    std::string writeCalm(const std::string& name, std::int32_t n, double peak) {
        std::vector<std::int16_t> samples(static_cast<std::size_t>(n));
        for (std::size_t i = 0; i < samples.size(); ++i) {
            // The line falls to half its height 6 samples from the centre: with n = 1024 and a
            // peak of 20000, sample 256 is 20000 and sample 262 is 10000. Dividing by 4.0 keeps
            // the centre exact when n is no multiple of 4.
            const double d = (static_cast<double>(i) - n / 4.0) / 6.0;
            samples[i] = static_cast<std::int16_t>(std::lround(peak / (1.0 + d * d)));
        }
        return dir.write(name, test::calmFile({.size = n,
                                               .specFreq = 400.0,
                                               .widthHz = 4.0 * (n - 1),
                                               .offsetHz = 0.0,
                                               .hzPerPoint = 4.0},
                                              samples));
    }
    SpectrumHeader headerOf(const std::string& path) {
        const auto bytes = test::readAll(path);
        SpectrumHeader h;
        // EXPECT and not ASSERT, because a fatal assertion can only stand in a function that
        // returns void.
        EXPECT_TRUE(SpectrumHeader::read(ByteView(bytes.data(), bytes.size()), h));
        return h;
    }
    std::vector<std::int16_t> valuesOf(const std::string& path) {
        const auto bytes = test::readAll(path);
        std::vector<std::int16_t> v;
        // Starting at 512 skips the header area. The bound at + 1 drops an odd last byte and
        // yields no values for a file that is shorter than 512 bytes.
        for (std::size_t at = 512; at + 1 < bytes.size(); at += 2)
            v.push_back(static_cast<std::int16_t>(loadLe16(&bytes[at])));
        return v;
    }
};

TEST_F(CalmWriterTest, TheWindowIsWrittenWithItsOwnHeader) {
    const auto source = load(writeCalm("in.cal", 1024, 20000.0));
    Spectrum& s = *source->spectrum;
    // Both ends of the window belong to it, so 100 to 299 are 200 points and the file has 912
    // bytes.
    s.firstShown = 100;
    s.lastShown = 299;
    const std::string out = dir.file("out.cal");
    ASSERT_EQ(WriteCalmFile(s, out, CalmRange::Shown), ExportStatus::Success);
    const auto bytes = test::readAll(out);
    ASSERT_EQ(bytes.size(), 512u + 2u * 200u);
    for (std::size_t i = 38; i < 512; ++i)
        ASSERT_EQ(bytes[i], 0) << i;
    const SpectrumHeader h = headerOf(out);
    EXPECT_EQ(h.ftDone, s.header.ftDone);
    EXPECT_EQ(h.size, 200);
    EXPECT_EQ(h.specFreq, 400.0);
    // Samples 100 .. 299 of 1024, 4 Hz apart, the last at 0 Hz.
    EXPECT_EQ(h.offsetHz, 724.0 * 4.0);
    // 200 points have 199 steps between them, hence 796 Hz and not 800.
    EXPECT_EQ(h.widthHz, 199.0 * 4.0);
    EXPECT_EQ(h.hzPerPoint, 4.0);
    const auto values = valuesOf(out);
    // The peak of 20000 lies inside the window and already in the range that needs no shift, so
    // the values can be compared directly.
    for (std::size_t i = 0; i < values.size(); ++i)
        ASSERT_EQ(values[i], s.sample(100 + i)) << i;
    const auto back = load(out);
    EXPECT_EQ(back->spectrum->header.size, 200);
    EXPECT_EQ(back->spectrum->sample(56), s.sample(156));
}

TEST_F(CalmWriterTest, TheValuesShareOneShiftThatBringsTheLargestNearTheTop) {
    struct Case {
        double peak;
        int factorNumerator, factorDenominator;  // value = sample x n / d
    };
    const Case cases[] = {
        {20000.0, 1, 1},  // 8192 .. 32766: as they are
        {5000.0, 2, 1},   // 4096 .. 8191: doubled
        {32767.0, 1, 2},  // the top itself: halved
        {100.0, 128, 1},  // far below: shifted up seven times
    };
    for (const Case& c : cases) {
        const auto source = load(writeCalm("in.cal", 600, c.peak));
        const Spectrum& s = *source->spectrum;
        const std::string out = dir.file("out.cal");
        ASSERT_EQ(WriteCalmFile(s, out, CalmRange::Shown), ExportStatus::Success) << c.peak;
        // By the factors above, the tops become 20000, 10000, 16383 and 12800 in turn. The 16383
        // is 32767 / 2 rounded down.
        const auto values = valuesOf(out);
        ASSERT_EQ(values.size(), 600u) << c.peak;
        for (std::size_t i = 0; i < values.size(); ++i) {
            // A right shift rounds toward minus infinity, as the reduction does.
            const int expected = static_cast<int>(
                std::floor(s.sample(i) * double(c.factorNumerator) / c.factorDenominator));
            ASSERT_EQ(values[i], expected) << c.peak << " at " << i;
        }
    }
}

TEST_F(CalmWriterTest, AnInterleavedSpectrumWritesItsRealWords) {
    std::vector<std::int32_t> words(1024);
    // Even words grow by 20 and odd ones are negative, so an odd word in the output is noticed at
    // once. The two branches meet in an unsigned type, where -i wraps round; the cast to 32 bits
    // brings the negative number back.
    for (std::size_t i = 0; i < words.size(); ++i)
        words[i] = static_cast<std::int32_t>(i % 2 == 0 ? i * 10 : -static_cast<int>(i));
    dir.write(
        "in.pcn",
        test::pcnmrBytes({.keys = {test::pcnmrInt("SI L", 1024), test::pcnmrFloat("SW R", 1023.0f),
                                   test::pcnmrFloat("SF R", 400.0f), test::pcnmrInt("DSTL", 17)},
                          .samples = words}));
    const auto source = load(dir.file("in.pcn"));
    const Spectrum& s = *source->spectrum;
    ASSERT_EQ(s.layout, InterleavedPairs);
    const std::string out = dir.file("out.cal");
    ASSERT_EQ(WriteCalmFile(s, out, CalmRange::Shown), ExportStatus::Success);
    // 1024 words are 512 pairs, and one value is written for each pair.
    EXPECT_EQ(headerOf(out).size, 512);
    const auto values = valuesOf(out);
    ASSERT_EQ(values.size(), 512u);
    const std::uint16_t m = s.maxAbsOf(false);
    // A positive shift halves and a negative one doubles. For m = 10220 the logarithm to base 2 of
    // m / 32767 is about -1.68, plus one gives -0.68, and truncation toward zero makes it 0, so
    // the values stay as they are. With m = 5000 it would be -1, a doubling.
    const int shift = static_cast<int>(std::trunc(std::log(m / 32767.0) / std::log(2.0) + 1.0));
    // Index 2 * i steps over the second word of each pair. The floor matches a right shift of a
    // negative value, which rounds down and not toward zero.
    for (std::size_t i = 0; i < values.size(); ++i)
        ASSERT_EQ(values[i], static_cast<int>(std::floor(std::ldexp(s.sample(2 * i), -shift))))
            << i;
}

TEST_F(CalmWriterTest, OnePointAtTheStartOfABlockKeepsTheStepOfAShownPoint) {
    const auto source = load(writeCalm("in.cal", 9000, 20000.0));
    Spectrum& s = *source->spectrum;
    // Sample 8192 is the first one of the second block, and first and last being equal makes a
    // window of one point.
    s.firstShown = 8192;
    s.lastShown = 8192;
    const std::string out = dir.file("one.cal");
    ASSERT_EQ(WriteCalmFile(s, out, CalmRange::Shown), ExportStatus::Success);
    const SpectrumHeader h = headerOf(out);
    EXPECT_EQ(h.size, 1);
    EXPECT_EQ(h.widthHz, 0.0);
    EXPECT_EQ(h.hzPerPoint, 4.0);  // not 0 / 0
    // 807 points lie to the right of sample 8192 in a spectrum of 9000, which puts it at 3228 Hz.
    EXPECT_EQ(h.offsetHz, (9000.0 - 8192.0 - 1.0) * 4.0);
    EXPECT_EQ(valuesOf(out), std::vector<std::int16_t>{s.sample(8192)});
    // A file the reader takes.
    EXPECT_EQ(load(out)->spectrum->header.size, 1);
}

TEST_F(CalmWriterTest, EverySampleWhateverTheWindow) {
    const auto source = load(writeCalm("in.cal", 9000, 5000.0));
    Spectrum& s = *source->spectrum;
    s.firstShown = 4000;
    s.lastShown = 4999;  // the line at 2250 is outside: the shift is that of all samples
    const std::string out = dir.file("all.cal");
    ASSERT_EQ(WriteCalmFile(s, out, CalmRange::Whole), ExportStatus::Success);
    const SpectrumHeader h = headerOf(out);
    EXPECT_EQ(h.size, 9000);
    EXPECT_EQ(h.offsetHz, 0.0);
    EXPECT_EQ(h.widthHz, 8999.0 * 4.0);
    const auto values = valuesOf(out);
    ASSERT_EQ(values.size(), 9000u);
    // The line of height 5000 is centred at 9000 / 4 = 2250 and comes out doubled. Inside the
    // window it has faded to about 0.06 and is rounded to 0, so a shift taken from the window
    // could not give this factor.
    EXPECT_EQ(values[2250], 2 * s.sample(2250));
}

TEST_F(CalmWriterTest, AFailureLeavesTheOldFileAsItWas) {
    const auto source = load(writeCalm("in.cal", 9000, 20000.0));
    Spectrum& s = *source->spectrum;
    // The old file gets a directory of its own, so that a count of its entries reveals any
    // leftover and its permissions can be changed without touching the source file.
    fs::create_directory(dir.path() / "out");
    const std::string old = dir.write("out/old.cal", "the old file");
    // The ordinary user of the permission case has to be able to pass through this directory to
    // reach the one below.
    fs::permissions(dir.path(), fs::perms::all);
    // Taken after the source is loaded, so the comparison at the end counts only what the exports
    // themselves failed to give back.
    const std::size_t held = heap.held();
    struct Case {
        const char* what;
        std::function<ExportStatus()> run;
        ExportStatus status;
    };
    const Case cases[] = {
        {"no memory for a block",
         [&] {
             const std::size_t budget = heap.budget();
             // The source stays in memory, so the budget is set relative to what is held now. The
             // 1000 bytes left above the reserve are less than the 16384 of one block of samples.
             heap.setBudget(heap.held() + kMemoryReserve + 1000);
             const ExportStatus st = WriteCalmFile(s, old, CalmRange::Shown);
             // Put back before returning, as the remaining cases run on the same heap.
             heap.setBudget(budget);
             return st;
         },
         ExportStatus::NoMemory},
        {"a full disk",
         [&] {
             // A file may not grow past 4 KB: the writes beyond fail as on a full disk.
             const pid_t child = fork();
             if (child == 0) {
                 // The default action of SIGXFSZ ends the process. With the signal ignored, a
                 // write beyond the limit returns an error instead, which the writer can report.
                 signal(SIGXFSZ, SIG_IGN);
                 // The limit holds for the whole process, which is why this runs in a child. The
                 // complete output would be 512 + 18000 bytes, so 4096 is reached partway through
                 // the samples.
                 const rlimit limit{4096, 4096};
                 setrlimit(RLIMIT_FSIZE, &limit);
                 // The status travels back as the exit code. _exit leaves out the exit handlers
                 // and buffered output that the child inherited from the test program.
                 _exit(static_cast<int>(WriteCalmFile(s, old, CalmRange::Shown)));
             }
             int status = 0;
             waitpid(child, &status, 0);
             // WEXITSTATUS has a meaning only after a normal exit; 255 stands for a child that
             // ended in another way.
             return static_cast<ExportStatus>(WIFEXITED(status) ? WEXITSTATUS(status) : 255);
         },
         ExportStatus::OutputNotWritable},
        {"a directory without write permission",
         [&] {
             // Reading and entering the directory stay possible, so it is the creation of a new
             // file in it that is refused.
             fs::permissions(dir.path() / "out", fs::perms::owner_read | fs::perms::owner_exec |
                                                     fs::perms::others_read |
                                                     fs::perms::others_exec);
             // The superuser is not bound by permission bits, so the export runs as an ordinary
             // user. The child reports only whether the comparison held, and the outcome is turned
             // back into a status for the table.
             const auto outcome = test::runInChild(
                 [&] {
                     return WriteCalmFile(s, old, CalmRange::Shown) ==
                            ExportStatus::OutputNotCreatable;
                 },
                 {.asOrdinaryUser = true});
             // Write permission returns before the later cases, which would otherwise meet this
             // obstacle and not their own.
             fs::permissions(dir.path() / "out", fs::perms::all);
             return outcome == test::ChildOutcome::Passed ? ExportStatus::OutputNotCreatable
                                                          : ExportStatus::Success;
         },
         ExportStatus::OutputNotCreatable},
        {"a window without a whole point",
         [&] {
             // Read as pairs, the single word 10 is only half a point, so the window holds nothing
             // that could be written.
             s.layout = InterleavedPairs;
             s.firstShown = s.lastShown = 10;
             const ExportStatus st = WriteCalmFile(s, old, CalmRange::Shown);
             // The spectrum is shared by all cases, so both the layout and the window are restored
             // here.
             s.layout = OneWordPerPoint;
             s.resetWindow();
             return st;
         },
         ExportStatus::InvalidRange},
        {"an existing file not to be replaced",
         [&] { return WriteCalmFile(s, old, CalmRange::Shown, false); },
         ExportStatus::OutputExists},
        {"a directory of that name",
         [&] { return WriteCalmFile(s, dir.file("out"), CalmRange::Shown, true); },
         ExportStatus::OutputNotRegular},
        {"a path over the limit",
         [&] { return WriteCalmFile(s, dir.file(std::string(260, 'x')), CalmRange::Shown); },
         ExportStatus::PathTooLong},
    };
    // The checks run after each case and not once at the end, so a damaged old file is blamed on
    // the case that did it.
    for (const Case& c : cases) {
        EXPECT_EQ(c.run(), c.status) << c.what;
        EXPECT_EQ(test::text(old), "the old file") << c.what;
        // A single entry means that no partly written file was left beside the old one.
        EXPECT_EQ(std::distance(fs::directory_iterator(dir.path() / "out"), {}), 1) << c.what;
    }
    EXPECT_EQ(heap.held(), held);
}

}  // namespace
}  // namespace qolmar
