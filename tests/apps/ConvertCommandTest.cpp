// "qolmar-cli convert": the families it takes, what it refuses before writing anything, the
// single and the batch form, and the names --out-dir derives.
#include "ConvertCommand.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>

#include <sys/stat.h>

#include "export/ExportFixture.h"
#include "shell/ViewSession.h"
#include "support/FamilyFixtures.h"
#include "support/SpectrumSets.h"
#include "support/TempDir.h"
#include "support/UxnmrFixture.h"

namespace qolmar {
namespace {

namespace fs = std::filesystem;

class ConvertCommand : public ::testing::Test {
  protected:
    struct Run {
        int code;
        std::string out, err;
    };
    Run run(ConvertRequest request) {
        std::ostringstream out, err;
        HeapBudget heap;
        const int code = runConvert(out, err, request, heap);
        return {code, out.str(), err.str()};
    }
    // Every entry below the directory, sorted.
    std::vector<std::string> entries() const {
        std::vector<std::string> out;
        for (const auto& e : fs::recursive_directory_iterator(dir.path()))
            out.push_back(fs::relative(e.path(), dir.path()).string());
        std::sort(out.begin(), out.end());
        return out;
    }
    std::string processedSet(const std::string& sub, FileFormat format = FileFormat::UxnmrAscii) {
        return test::writeSpectrumSet(dir, sub, {.format = format, .points = 400});
    }

    test::TempDir dir;
};

TEST(ConvertFamilies, NamesInAnyCaseAndCodes) {
    struct Case {
        const char* text;
        std::optional<ExportTarget> format;
    };
    const Case cases[] = {
        {"uxnmr-ascii", FileFormat::UxnmrAscii},
        {"TopSpin", ModernTarget::Topspin},
        {"jcamp", ModernTarget::Jcamp},
        {"10", std::nullopt},
        {"UXNMR-Binary", FileFormat::UxnmrBinary},
        {"WinNMR", FileFormat::Winnmr},
        {"winnmr-ascii", FileFormat::WinnmrAscii},
        {"CALM", FileFormat::Calm},
        {"pcnmr", FileFormat::Pcnmr},
        {"DisNmr", FileFormat::Disnmr},
        {"default", FileFormat::Default},
        {"xl100", FileFormat::Xl100},
        {"7", FileFormat::UxnmrAscii},
        {"0", FileFormat::Default},
        {"9", std::nullopt},
        {"uxnmr", std::nullopt},
        {"", std::nullopt},
        {"17", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(parseFamily(c.text), c.format) << c.text;
}

TEST_F(ConvertCommand, RefusalsComeBeforeAnythingIsWritten) {
    const std::string in = processedSet("in");
    const std::string decay =
        test::writeSpectrumSet(dir, "decay", {.processed = false, .points = 400});
    dir.write("taken.aqs", "old");
    struct Case {
        ConvertRequest request;
        const char* message;
    };
    const std::string out = dir.file("out");
    const Case cases[] = {
        {{{in, out}, "default"}, "the family default has no writer"},
        {{{in, out}, "2"}, "the family XL100 has no writer"},
        {{{in, out}, "bruker"}, "unknown family bruker"},
        {{{in}, "winnmr"}, "give INPUT and OUTPUT"},
        {{{in, out}, "winnmr", "5"}, "--points takes FIRST:LAST"},
        {{{in, out}, "winnmr", "9:3"}, "--points takes FIRST:LAST"},
        {{{in, out}, "winnmr", "0:400"}, "points 0:400 outside the spectrum (0:399)"},
        {{{in, dir.file("taken")}, "winnmr"}, "an output file exists (--force replaces it)"},
        {{{in, dir.file("none/deeper")}, "uxnmr-ascii"}, "the directory cannot be created"},
        {{{in, dir.file("none/deeper")}, "topspin"}, "the directory cannot be created"},
        {{{in, dir.file("taken.aqs")}, "topspin"}, "is a file, not a directory"},
        {{{decay, dir.file("fid.jdx")}, "jcamp"},
         "a free induction decay: this target writes processed spectra only"},
        {{{dir.file("nothing.1r"), out}, "winnmr"}, "cannot be loaded: the file does not exist"},
        {{{in}, "winnmr", "1:2", dir.path().string()}, "--points takes one input"},
        {{{in}, "winnmr", "", dir.file("taken.aqs")}, "is not a directory and cannot be created"},
    };
    const auto before = entries();
    for (const Case& c : cases) {
        const Run r = run(c.request);
        EXPECT_EQ(r.code, 2) << c.message;
        EXPECT_EQ(r.out, "") << c.message;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        EXPECT_EQ(entries(), before) << c.message;
    }
}

TEST_F(ConvertCommand, ConvertsAndPrintsThePathsWritten) {
    const std::string in = processedSet("in");
    const std::string out = dir.file("converted");
    const Run r = run({{in, out}, "uxnmr-binary"});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, out + "/acqu\n" + out + "/proc\n" + out + "/1r\n" + out + "/1i\n");
    EXPECT_EQ(fs::file_size(out + "/1r"), 1600u);

    // Again: refused without --force, replaced with it.
    EXPECT_EQ(run({{in, out}, "uxnmr-binary"}).code, 2);
    const Run forced = run({{in, out}, "6", "100:199", "", true});
    EXPECT_EQ(forced.code, 0) << forced.err;
    EXPECT_EQ(fs::file_size(out + "/1r"), 400u);

    // WIN-NMR: the extension of OUTPUT is dropped.
    const Run w = run({{in, dir.file("spec.1r")}, "WINNMR-ASCII"});
    EXPECT_EQ(w.code, 0) << w.err;
    const std::string base = dir.file("spec");
    EXPECT_EQ(w.out, base + ".aqs\n" + base + ".fqs\n" + base + ".1r\n" + base + ".1i\n");
}

TEST_F(ConvertCommand, TodaysTargetsInTheSingleAndTheBatchForm) {
    fs::create_directories(dir.path() / "menthol" / "10" / "pdata");
    const std::string a = processedSet("menthol/10/pdata/1");
    const std::string b = processedSet("exp", FileFormat::Winnmr);
    const std::string decay =
        test::writeSpectrumSet(dir, "run/5", {.processed = false, .points = 400});

    const std::string folder = dir.file("folder");
    const Run t = run({{b, folder}, "topspin"});
    EXPECT_EQ(t.code, 0) << t.err;
    EXPECT_EQ(t.out, folder + "/acqus\n" + folder + "/acqu\n" + folder + "/pdata/1/procs\n" +
                         folder + "/pdata/1/proc\n" + folder + "/pdata/1/1r\n" + folder +
                         "/pdata/1/1i\n");
    const Run j = run({{b, dir.file("exp.jdx")}, "jcamp", "100:199"});
    EXPECT_EQ(j.code, 0) << j.err;
    EXPECT_EQ(j.out, dir.file("exp.jdx") + "\n");
    EXPECT_EQ(run({{b, dir.file("exp.jdx")}, "jcamp"}).code, 2);

    // --out-dir: a folder DIR/NAME/ for topspin, DIR/NAME.jdx for jcamp; a decay fails the
    // jcamp batch and the others are written.
    fs::create_directory(dir.path() / "out");
    const std::string outDir = dir.file("out");
    const Run folders = run({{a, b, decay}, "topspin", "", outDir});
    EXPECT_EQ(folders.code, 0) << folders.err;
    EXPECT_EQ(folders.out, a + "\t" + outDir + "/menthol-10-1/\n" + b + "\t" + outDir + "/exp/\n" +
                               decay + "\t" + outDir + "/run-5/\n");
    EXPECT_TRUE(fs::exists(dir.path() / "out" / "menthol-10-1" / "pdata" / "1" / "1r"));
    EXPECT_TRUE(fs::exists(dir.path() / "out" / "run-5" / "fid"));
    const Run files = run({{a, decay, b}, "jcamp", "", outDir});
    EXPECT_EQ(files.code, 2);
    EXPECT_EQ(files.out,
              a + "\t" + outDir + "/menthol-10-1.jdx\n" + b + "\t" + outDir + "/exp.jdx\n");
    EXPECT_NE(files.err.find(decay + ": a free induction decay"), std::string::npos) << files.err;
    EXPECT_FALSE(fs::exists(dir.path() / "out" / "run-5.jdx"));
}

TEST_F(ConvertCommand, AFailedConversionRemovesTheDirectoryItCreated) {
    const std::string in = processedSet("in");
    // A directory name that fits the path limit, whose files would not: created, then refused.
    const std::size_t room = 252 - dir.path().string().size() - 1;
    const std::string made = dir.file(std::string(room, 'd'));
    const Run r = run({{in, made}, "uxnmr-ascii"});
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find("path longer than 255 characters"), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(made));
}

TEST_F(ConvertCommand, TheBatchFormNamesEachOutputAfterItsInput) {
    fs::create_directories(dir.path() / "menthol" / "10" / "pdata");
    const std::string a = processedSet("menthol/10/pdata/1");
    const std::string b = processedSet("exp", FileFormat::Winnmr);
    const std::string broken = dir.write("broken.1r", "not a spectrum");
    fs::create_directory(dir.path() / "out");
    const std::string outDir = dir.file("out");

    ConvertRequest request{{a, broken, b}, "uxnmr-ascii", "", outDir};
    request.progress = true;
    const Run r = run(request);
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.out, a + "\t" + outDir + "/menthol-10-1/\n" + b + "\t" + outDir + "/exp/\n");
    EXPECT_NE(r.err.find("[2/3] " + broken + "\n"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(broken + ": cannot be loaded"), std::string::npos) << r.err;
    EXPECT_TRUE(fs::exists(dir.path() / "out" / "menthol-10-1" / "1r"));
    EXPECT_TRUE(fs::exists(dir.path() / "out" / "exp" / "acqu"));
    EXPECT_FALSE(fs::exists(dir.path() / "out" / "broken"));

    // Without a terminal no progress, and a batch that all succeeds exits 0.
    const Run quiet = run({{b}, "winnmr", "", outDir});
    EXPECT_EQ(quiet.code, 0);
    EXPECT_EQ(quiet.err, "");
    EXPECT_EQ(quiet.out, b + "\t" + outDir + "/exp\n");
}

TEST_F(ConvertCommand, AnExperimentDirectoryStandsForItsProcessedSpectrum) {
    const std::string processed = test::writeUxnmrExperiment(
        dir, test::int32Bytes(std::vector<std::int32_t>(400, 1000)),
        {.widthHz = 5000.0, .td = 800, .freq = 400.0},
        {.si = 400, .freq = 400.0, .offsetPpm = 10.0}, {}, "menthol/10/");
    const std::string experiment = dir.file("menthol/10");
    const Run single = run({{experiment, dir.file("single")}, "uxnmr-binary"});
    EXPECT_EQ(single.code, 0) << single.err;
    EXPECT_EQ(fs::file_size(dir.path() / "single" / "1r"), 1600u);

    // In a batch it is named as the file it stands for, and with that file it is one output.
    fs::create_directory(dir.path() / "out");
    const std::string outDir = dir.file("out");
    const Run batch = run({{experiment}, "winnmr", "", outDir});
    EXPECT_EQ(batch.code, 0) << batch.err;
    EXPECT_EQ(batch.out, experiment + "\t" + outDir + "/menthol-10-1\n");
    const auto before = entries();
    const Run both = run({{experiment, processed}, "uxnmr-ascii", "", outDir});
    EXPECT_EQ(both.code, 2);
    EXPECT_NE(both.err.find("would both be written to " + outDir + "/menthol-10-1/"),
              std::string::npos)
        << both.err;
    EXPECT_EQ(entries(), before);
}

TEST_F(ConvertCommand, TwoInputsLandingOnOneOutputAreRefused) {
    const std::string a = processedSet("one/exp", FileFormat::Winnmr);
    const std::string b = processedSet("two/EXP", FileFormat::WinnmrAscii);
    fs::create_directory(dir.path() / "out");
    const auto before = entries();
    const Run r = run({{a, b}, "winnmr", "", dir.file("out")});
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find("would both be written to " + dir.file("out") + "/EXP"), std::string::npos)
        << r.err;
    EXPECT_EQ(entries(), before);

    // Two names of one existing set: out/other.aqs is a link to out/exp.aqs.
    const std::string c = processedSet("three/other", FileFormat::Winnmr);
    dir.write("out/exp.aqs", "existing");
    fs::create_symlink(dir.path() / "out" / "exp.aqs", dir.path() / "out" / "other.aqs");
    const auto linked = entries();
    const Run l = run({{a, c}, "winnmr", "", dir.file("out"), true});
    EXPECT_EQ(l.code, 2);
    EXPECT_NE(l.err.find("would both be written to " + dir.file("out") + "/other"),
              std::string::npos)
        << l.err;
    EXPECT_EQ(entries(), linked);
}

TEST(ConvertNames, TheOutDirNameOfAnInput) {
    struct Case {
        std::string input;
        FileFormat format;
        std::string name;
    };
    const Case cases[] = {
        {"/data/menthol/10/pdata/1/1r", FileFormat::UxnmrAscii, "menthol-10-1"},
        {"/data/menthol/10/pdata/1/1i", FileFormat::UxnmrBinary, "menthol-10-1"},
        {"/data/menthol/10/fid", FileFormat::UxnmrBinary, "menthol-10"},
        {"/data/set/../menthol/./10/FID", FileFormat::UxnmrAscii, "menthol-10"},
        {"/x/pdata/1/1r", FileFormat::UxnmrAscii, "x-1"},
        {"/spectra/run/1r", FileFormat::UxnmrAscii, "spectra-run"},
        {"/1r", FileFormat::UxnmrAscii, "spectrum"},
        {"/data/exp.1r", FileFormat::Winnmr, "exp"},
        {"/data/my.long.name.fid", FileFormat::WinnmrAscii, "my.long.name"},
        {"/data/spectrum.clm", FileFormat::Calm, "spectrum"},
        {"/data/1r", FileFormat::Default, "1r"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(derivedName(c.input, c.format), c.name) << c.input;
}

// Every family into every family and back, processed spectra and decays, through the command:
// the same number of points, the axis within one point (a decay: its width), the real values
// within the scaling precision of the 16-bit samples they are loaded into.
class ConvertTable : public ConvertCommand {
  protected:
    static constexpr std::int32_t kPoints = 500;

    static bool isUxnmr(FileFormat f) {
        return f == FileFormat::UxnmrBinary || f == FileFormat::UxnmrAscii;
    }
    static bool isWinnmr(FileFormat f) {
        return f == FileFormat::Winnmr || f == FileFormat::WinnmrAscii;
    }
    // The OUTPUT argument for a set of family f named name, and the data file that loads it.
    struct Target {
        std::string output, data;
    };
    Target targetOf(const std::string& name, FileFormat f, bool processed) const {
        const std::string base = dir.file(name);
        if (isUxnmr(f))
            return {base, base + (processed ? "/1r" : "/fid")};
        if (isWinnmr(f))
            return {base, base + (processed ? ".1r" : ".fid")};
        return {base + ".dat", base + ".dat"};
    }
    // A source of family f: the set writers for the UXNMR group, the field-by-field fixtures for
    // the single-file families. kPoints points (a decay: kPoints values), a strong and a weak
    // line or a decaying cosine. Returns the data file.
    std::string writeSource(const std::string& name, FileFormat f, bool processed) {
        if (isUxnmr(f) || isWinnmr(f)) {
            return test::writeSpectrumSet(dir, name,
                                          {.format = f,
                                           .processed = processed,
                                           .points = kPoints,
                                           .td = processed ? 2 * kPoints : kPoints});
        }
        // Interleaved pairs for a processed spectrum of the 24- and 32-bit families.
        const int words = processed && f != FileFormat::Calm ? 2 * kPoints : kPoints;
        const std::vector<double> real = test::realValues(kPoints, processed);
        const std::vector<double> imaginary = test::imaginaryValues(kPoints);
        std::vector<std::int32_t> values(static_cast<std::size_t>(words));
        for (std::size_t i = 0; i < values.size(); ++i) {
            const double v =
                words == kPoints ? real[i] : (i % 2 == 0 ? real[i / 2] : imaginary[i / 2]);
            values[i] = static_cast<std::int32_t>(std::lround(v));
        }
        const double width = 5000.0;
        if (f == FileFormat::Calm) {
            std::vector<std::int16_t> samples(values.size());
            for (std::size_t i = 0; i < values.size(); ++i)
                samples[i] = static_cast<std::int16_t>(values[i] / 40);
            dir.write(name + ".dat", test::calmFile({.ftDone = static_cast<std::uint8_t>(processed),
                                                     .size = words,
                                                     .specFreq = 400.0,
                                                     .widthHz = width,
                                                     .offsetHz = -1000.0,
                                                     .hzPerPoint = width / (words - 1)},
                                                    samples));
        } else if (f == FileFormat::Pcnmr) {
            dir.write(
                name + ".dat",
                test::pcnmrBytes(
                    {.keys = {test::pcnmrInt("SI L", words), test::pcnmrInt("TD L", words),
                              test::pcnmrFloat("SW R", width), test::pcnmrFloat("SF R", 400.0f),
                              test::pcnmrFloat("O1 R", 1500.0f), test::pcnmrFloat("SR R", 0.0f),
                              test::pcnmrInt("DSTL", processed ? 17 : 1)},
                     .samples = values}));
        } else {
            dir.write(name + ".dat", test::disnmrFile({.size = words,
                                                       .td = words,
                                                       .widthHz = width,
                                                       .o1 = 1500.0,
                                                       .specFreq = 400.0,
                                                       .sr = 0.0,
                                                       .dataStatus = processed ? 17 : 1},
                                                      values));
        }
        return targetOf(name, f, processed).data;
    }

    // Converts input into the family to under name; the loaded result, or null (and a failure).
    std::unique_ptr<test::Loaded> convert(const std::string& input, const std::string& name,
                                          FileFormat to, bool processed) {
        const Target t = targetOf(name, to, processed);
        const Run r = run({{input, t.output}, std::to_string(static_cast<int>(to))});
        EXPECT_EQ(r.code, 0) << input << " to " << name << ": " << r.err;
        if (r.code != 0)
            return nullptr;
        auto loaded = test::loadSpectrum(heap, t.data);
        EXPECT_EQ(loaded->status, ReadStatus::Success) << t.data;
        EXPECT_EQ(loaded->format, to) << t.data;
        return loaded->status == ReadStatus::Success ? std::move(loaded) : nullptr;
    }

    HeapBudget heap;
};

// The viewer's Export of a zoomed spectrum as CALM and "convert --to calm" of the same window
// write the same bytes: both reach the CALM writer from the samples the spectrum is loaded into.
class ViewerAndCommandLine : public test::ViewSession {};

TEST_F(ViewerAndCommandLine, WriteTheSameCalmFile) {
    std::vector<std::int32_t> words(4000);
    for (std::size_t i = 0; i < words.size(); ++i) {
        const double d = (static_cast<double>(i) - 1000.0) / 9.0;
        words[i] = static_cast<std::int32_t>(std::lround(2.0e6 / (1.0 + d * d))) - 5000;
    }
    dir.write(
        "spec.pcn",
        test::pcnmrBytes({.keys = {test::pcnmrInt("SI L", 4000), test::pcnmrFloat("SW R", 6000.0f),
                                   test::pcnmrFloat("SF R", 400.0f),
                                   test::pcnmrFloat("OFFR", -800.0f), test::pcnmrInt("DSTL", 17)},
                          .samples = words}));
    start();
    choose("spec.pcn");
    ASSERT_TRUE(spectrum().loaded);
    pointerBack();
    clickAt(test::kZoomInButton);
    const test::Window shown = window();
    ASSERT_NE(shown, (test::Window{0, 3999}));
    // The program runs dry as the dialog closes (a nudge goes on), then at the note of what it
    // wrote (a key ends it).
    whenIdle(
        {[](HeadlessBackend& s) { test::nudge(s); }, [](HeadlessBackend& s) { s.pushChar(' '); }});
    script().pushChar('e');
    script().pushText("viewer.cal");
    script().pushChar(kKeyEnter);
    passUntilDry();
    script().setIdleHook(nullptr);
    ASSERT_TRUE(fs::exists(dir.path() / "viewer.cal"));

    std::ostringstream out, err;
    HeapBudget heap;
    const std::string points = std::to_string(shown.first) + ":" + std::to_string(shown.last);
    ASSERT_EQ(
        runConvert(out, err, {{dir.file("spec.pcn"), dir.file("cli.cal")}, "calm", points}, heap),
        0)
        << err.str();
    EXPECT_EQ(test::readAll(dir.file("cli.cal")), test::readAll(dir.file("viewer.cal")));
    finish();
}

TEST_F(ConvertTable, EveryFamilyConvertsIntoEveryFamilyAndBack) {
    constexpr FileFormat kAll[] = {
        FileFormat::Calm,        FileFormat::Pcnmr,      FileFormat::Disnmr,     FileFormat::Winnmr,
        FileFormat::UxnmrBinary, FileFormat::UxnmrAscii, FileFormat::WinnmrAscii};
    for (const bool processed : {true, false}) {
        for (const FileFormat from : kAll) {
            const std::string source =
                std::string(processed ? "p" : "d") + std::to_string(static_cast<int>(from));
            const std::string data = writeSource(source, from, processed);
            const auto original = test::loadSpectrum(heap, data);
            ASSERT_EQ(original->status, ReadStatus::Success) << data;
            ASSERT_EQ(original->format, from) << data;
            for (const FileFormat to : kAll) {
                const std::string name = source + "-" + std::to_string(static_cast<int>(to));
                const std::string what = name + (processed ? " processed" : " decay");
                const auto there = convert(data, name, to, processed);
                if (!there)
                    continue;
                test::expectSamePoints(*original->spectrum, *there->spectrum, what);
                const auto back =
                    convert(there->spectrum->fileName, name + "-back", from, processed);
                if (back)
                    test::expectSamePoints(*original->spectrum, *back->spectrum,
                                           what + " and back");
            }
        }
    }
}

TEST_F(ConvertCommand, TheBatchChecksEveryFileTheWritersWillWrite) {
    // x/s and y/s.v2 are two names: y's set keeps its second dot (out/s.v2.aqs ...) and
    // neither overwrites the other.
    const std::string x = processedSet("x/s", FileFormat::Winnmr);
    const std::string v2 = processedSet("y/s.v2", FileFormat::Winnmr);
    const std::string outDir = dir.file("made/out");
    fs::create_directory(dir.path() / "made");
    const Run two = run({{x, v2}, "winnmr", "", outDir});
    EXPECT_EQ(two.code, 0) << two.err;
    EXPECT_EQ(two.out, x + "\t" + outDir + "/s\n" + v2 + "\t" + outDir + "/s.v2\n");
    for (const char* f : {"s.aqs", "s.1r", "s.v2.aqs", "s.v2.fqs", "s.v2.1r", "s.v2.1i"})
        EXPECT_TRUE(fs::exists(dir.path() / "made" / "out" / f)) << f;

    // z/s.1r names the set s, as x/s does: refused before anything is written, naming the file.
    const std::string z = processedSet("z/s.1r", FileFormat::Winnmr);
    fs::remove_all(dir.path() / "made" / "out");
    const auto before = entries();
    const Run clash = run({{x, z}, "winnmr", "", outDir, true});
    EXPECT_EQ(clash.code, 2);
    EXPECT_NE(clash.err.find(x + " and " + z + " would both be written to " + outDir + "/s.aqs"),
              std::string::npos)
        << clash.err;
    EXPECT_EQ(entries(), before);

    // The single-file families take their extensions, so two batches of one input into one
    // directory do not collide; the directory is created when missing.
    const std::string single = dir.file("made/single");
    for (const char* family : {"calm", "pcnmr", "disnmr", "jcamp"})
        EXPECT_EQ(run({{x}, family, "", single}).code, 0) << family;
    for (const char* f : {"s.cal", "s.pcn", "s.dis", "s.jdx"})
        EXPECT_TRUE(fs::exists(dir.path() / "made" / "single" / f)) << f;
}

TEST_F(ConvertCommand, OnlyRegularFilesAreReplacedForceOrNot) {
    const std::string in = processedSet("in", FileFormat::Winnmr);
    ASSERT_EQ(::mkfifo(dir.file("pipe").c_str(), 0600), 0);
    ASSERT_EQ(::mkfifo(dir.file("w.aqs").c_str(), 0600), 0);
    fs::create_directory(dir.path() / "folder.cal");
    struct Case {
        std::string output;
        const char* family;
    };
    const Case cases[] = {
        {dir.file("pipe"), "calm"},
        {dir.file("pipe"), "pcnmr"},
        {dir.file("folder.cal"), "calm"},
        {dir.file("folder.cal"), "jcamp"},
        // One file of a set is a pipe: none of the set is written.
        {dir.file("w"), "winnmr"},
        {"/dev/null", "disnmr"},
    };
    const auto before = entries();
    for (const Case& c : cases) {
        for (const bool force : {false, true}) {
            const Run r = run({{in, c.output}, c.family, "", "", force});
            EXPECT_EQ(r.code, 2) << c.output << " " << c.family;
            EXPECT_NE(r.err.find("not a regular file"), std::string::npos) << r.err;
        }
    }
    EXPECT_EQ(entries(), before);
    EXPECT_TRUE(fs::is_fifo(dir.path() / "pipe"));
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
}

}  // namespace
}  // namespace qolmar
