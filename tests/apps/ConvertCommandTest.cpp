// "qolmar-cli convert": the families it takes, what it refuses before writing anything, the
// single and the batch form, and the names --out-dir derives.
#include "ConvertCommand.h"

#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <sstream>

#include "InputLoad.h"

#include "formats/ExportFixture.h"
#include "shell/ViewSession.h"
#include "support/ChildProcess.h"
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
    // A CALM header announcing more points than a spectrum holds, over 100 values.
    const std::string huge = dir.write(
        "huge.cal", test::calmFile({.size = 2000000, .widthHz = 5000.0, .hzPerPoint = 0.0025},
                                   std::vector<std::int16_t>(100, 7)));
    // A negative spectral width, which loading raises to its least, 0.1 Hz over 32768 points.
    const std::string negative =
        test::writeUxnmrText(dir, std::vector<std::int32_t>(32768, 1),
                             {.widthHz = 9000.0, .td = 32768}, {.si = 32768, .swP = -9014.42});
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
        {{{in, dir.file("taken")}, "winnmr"},
         "taken.aqs: the output file exists (--force replaces it)"},
        {{{in, dir.file("none/deeper")}, "uxnmr-ascii"}, "the directory cannot be created"},
        {{{in, dir.file("none/deeper")}, "topspin"}, "the directory cannot be created"},
        {{{in, dir.file("taken.aqs")}, "topspin"}, "is a file, not a directory"},
        {{{dir.file("nothing.1r"), out}, "winnmr"}, "cannot be loaded: the file does not exist"},
        {{{in}, "winnmr", "1:2", dir.path().string()}, "--points takes one input"},
        {{{in}, "winnmr", "", dir.file("taken.aqs")}, "is not a directory and cannot be created"},
        // Sets qolmar would not recognise again: a headerless data file under 128 bytes, or more
        // values than a spectrum holds.
        {{{in, out}, "winnmr", "0:15"}, "too few points for this family"},
        {{{in, out}, "uxnmr-binary", "0:15"}, "too few points for this family"},
        {{{in, out}, "topspin", "100:115"}, "too few points for this family"},
        {{{huge, out}, "uxnmr-binary"}, "more than 1048576 values in a data file"},
        {{{huge, out}, "pcnmr"}, "more than 1048576 values in a data file"},
        {{{negative, out}, "uxnmr-ascii"}, "the step between points is not above 0.0001 Hz"},
        {{{negative, dir.file("n.cal")}, "calm"}, "the step between points is not above 0.0001 Hz"},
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

// A write that fails names the output file (not the input) and the host's reason, for every way
// of writing: CALM from memory, a file set, a folder. A full disk ("No space left on device") is
// reported by the same path as these.
TEST_F(ConvertCommand, AFailedWriteNamesTheOutputAndTheReason) {
    const std::string in = processedSet("in");
    dir.write("plain", "a file");
    struct Case {
        const char* family;
        std::string output;
        std::string message;
    };
    const std::string through = dir.file("plain") + "/x";
    const Case cases[] = {
        {"calm", through + ".cal",
         through + ".cal: output file cannot be created: Not a directory"},
        {"winnmr", through, through + ".aqs: output file cannot be created: Not a directory"},
        {"uxnmr-ascii", through, through + ": the directory cannot be created: Not a directory"},
    };
    for (const Case& c : cases) {
        const Run r = run({{in, c.output}, c.family});
        EXPECT_EQ(r.code, 2) << c.family;
        EXPECT_EQ(r.err, "qolmar-cli: " + c.message + "\n") << c.family;
    }

    // A folder the user may not write in (a read-only mount answers alike); the superuser writes
    // everywhere, so the check runs as an ordinary user.
    const std::string locked = dir.file("locked");
    fs::create_directory(locked);
    fs::permissions(dir.path(), fs::perms::all);
    fs::permissions(dir.file("in"), fs::perms::all);
    fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read |
                                fs::perms::others_exec);
    const auto check = [&]() -> bool {
        const Run r = run({{in, locked + "/s.pcn"}, "pcnmr"});
        return r.code == 2 &&
               r.err == "qolmar-cli: " + locked +
                            "/s.pcn: output file cannot be created: Permission denied\n";
    };
    EXPECT_EQ(test::runInChild(check, {.asOrdinaryUser = true}), test::ChildOutcome::Passed);
}

// A CALM file whose header announces 1000 points and holds 100: the set written holds 1000
// points in 1r and in 1i alike, as its parameters say, and reads back.
TEST_F(ConvertCommand, AShortInputIsPaddedInEveryDataFileOfTheSet) {
    std::vector<std::int16_t> samples(100);
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<std::int16_t>(i * 50);
    const std::string in = dir.write(
        "short.cal", test::calmFile({.size = 1000, .widthHz = 999.0, .offsetHz = 10.0}, samples));
    for (const char* family : {"uxnmr-binary", "winnmr", "topspin"}) {
        const std::string out = dir.file(std::string("out-") + family);
        ConvertRequest request{{in, out}, family};
        request.nucleus = "1H";
        const Run r = run(request);
        ASSERT_EQ(r.code, 0) << family << ": " << r.err;
        EXPECT_EQ(r.err, "qolmar-cli: warning: " + in +
                             " holds 100 samples of the 1000 its parameters announce; the rest of "
                             "the spectrum is zero\n");
        std::vector<std::string> data;
        std::istringstream lines(r.out);
        for (std::string line; std::getline(lines, line);) {
            const std::string name = fs::path(line).filename().string();
            if (name == "1r" || name == "1i" || name.ends_with(".1r") || name.ends_with(".1i")) {
                data.push_back(line);
                EXPECT_EQ(fs::file_size(line), 4000u) << line;
            }
        }
        EXPECT_EQ(data.size(), std::string(family) == "topspin" ? 1u : 2u) << r.out;
        HeapBudget heap;
        Spectrum back(heap);
        const InputLoad load = loadInput(back, data.front());
        ASSERT_EQ(load.status, ReadStatus::Success) << family;
        EXPECT_EQ(back.header.size, 1000) << family;
        EXPECT_FALSE(load.report.problem) << family << ": " << describe(load.report.problem);
    }
}

// An experiment as a spectrometer keeps it: its status files hold parameters that no writer of
// these families sets (the pulse program, the intensity scale NC_proc). Converting it onto its
// own folders would lose them and change how the data beside them read, so it is refused before
// anything is written, naming the file; a set whose files hold only what the writer sets is
// replaced as before.
TEST_F(ConvertCommand, ConvertingOntoItsOwnExperimentKeepsEveryParameterOrIsRefused) {
    const auto withExtra = [](std::string text, const std::string& lines) {
        text.insert(text.find("##END="), lines);
        return text;
    };
    dir.write("e/acqus", withExtra(test::jcampText({.widthHz = 5000.0, .td = 800, .freq = 400.0}),
                                   "##$PULPROG= <zg30>\r\n##$D= (0..1)\r\n0 2\r\n"));
    dir.write("e/pdata/1/procs",
              withExtra(test::jcampText({.si = 400, .offsetPpm = 10.0, .sf = 400.0, .swP = 5000.0}),
                        "##$NC_proc= -6\r\n"));
    dir.write("e/pdata/1/1r", test::int32Bytes(std::vector<std::int32_t>(400, 1000)));
    dir.write("e/fid", test::int32Bytes(std::vector<std::int32_t>(800, 7)));
    const std::string e = dir.file("e");
    const auto before = entries();
    const auto bytes = [&] {
        std::vector<std::string> all;
        for (const std::string& name : entries()) {
            if (!fs::is_regular_file(dir.path() / name))
                continue;
            all.push_back(name);
            const auto content = test::readAll(dir.file(name));
            all.emplace_back(content.begin(), content.end());
        }
        return all;
    };
    const auto contents = bytes();
    const std::string own = ": the input's own parameter file, holding parameters this family";
    struct Case {
        const char* family;
        std::string output;
        std::string message;  // the start of the line
    };
    const Case cases[] = {
        {"uxnmr-ascii", e, e + "/acqus" + own},
        {"uxnmr-binary", e, e + "/acqus" + own},
        {"uxnmr-ascii", e + "/pdata/1", e + "/pdata/1/procs" + own},
        // The fid would stay beside a new processed spectrum.
        {"topspin", e, e + ": the output folder holds data of another spectrum"},
    };
    for (const Case& c : cases) {
        const Run r = run({{e, c.output}, c.family, "", "", true});
        EXPECT_EQ(r.code, 2) << c.family << " into " << c.output;
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err.rfind("qolmar-cli: " + c.message, 0), 0u) << r.err;
        EXPECT_EQ(entries(), before) << c.family;
        EXPECT_EQ(bytes(), contents) << c.family;
    }
}

// A full disk: a small file system of its own, where the host lets the test mount one (as root);
// the reason is the host's whether the write or the final flush finds the disk full.
TEST_F(ConvertCommand, AFullDiskIsNamedAsSuch) {
    const std::string full = dir.file("full");
    fs::create_directory(full);
    if (mount("tmpfs", full.c_str(), "tmpfs", 0, "size=64k") != 0)
        GTEST_SKIP() << "no small file system can be mounted here";
    struct Unmount {
        std::string path;
        ~Unmount() { umount2(path.c_str(), MNT_DETACH); }
    } unmount{full};
    const std::string in = test::writeSpectrumSet(dir, "in", {.points = 40000});
    for (const char* family : {"calm", "pcnmr", "winnmr", "uxnmr-binary"}) {
        const Run r = run({{in, full + "/" + family}, family});
        EXPECT_EQ(r.code, 2) << family;
        EXPECT_NE(r.err.find(": output file cannot be written: No space left on device\n"),
                  std::string::npos)
            << r.err;
        EXPECT_EQ(r.err.rfind("qolmar-cli: " + full + "/" + family, 0), 0u) << r.err;
    }
    EXPECT_TRUE(fs::is_empty(full));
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

    // --out-dir: a folder DIR/NAME/ for topspin, DIR/NAME.jdx for jcamp, a decay's too.
    fs::create_directory(dir.path() / "out");
    const std::string outDir = dir.file("out");
    const Run folders = run({{a, b, decay}, "topspin", "", outDir});
    EXPECT_EQ(folders.code, 0) << folders.err;
    EXPECT_EQ(folders.out, a + "\t" + outDir + "/menthol-10-1/\n" + b + "\t" + outDir + "/exp/\n" +
                               decay + "\t" + outDir + "/run-5/\n");
    EXPECT_TRUE(fs::exists(dir.path() / "out" / "menthol-10-1" / "pdata" / "1" / "1r"));
    EXPECT_TRUE(fs::exists(dir.path() / "out" / "run-5" / "fid"));
    const Run files = run({{a, decay, b}, "jcamp", "", outDir});
    EXPECT_EQ(files.code, 0) << files.err;
    EXPECT_EQ(files.out, a + "\t" + outDir + "/menthol-10-1.jdx\n" + decay + "\t" + outDir +
                             "/run-5.jdx\n" + b + "\t" + outDir + "/exp.jdx\n");
}

// A spectrum of a family that names no nucleus: 1H and a warning, or the one --nucleus names;
// a name that is no nucleus is refused.
TEST_F(ConvertCommand, TodaysTargetsAlwaysNameANucleus) {
    const std::string in = processedSet("exp", FileFormat::Winnmr);
    struct Case {
        std::string nucleus, written;
        bool warned;
    };
    const Case cases[] = {{"", "<1H>", true}, {"13C", "<13C>", false}};
    int n = 0;
    for (const Case& c : cases) {
        const std::string folder = dir.file("n" + std::to_string(n++));
        ConvertRequest request{{in, folder}, "topspin"};
        request.nucleus = c.nucleus;
        const Run r = run(request);
        ASSERT_EQ(r.code, 0) << r.err;
        EXPECT_EQ(
            r.err == "qolmar-cli: warning: " + in +
                         ": no parameter names the nucleus; 1H written (--nucleus names it)\n",
            c.warned)
            << r.err;
        EXPECT_EQ(r.err.empty(), !c.warned) << r.err;
        EXPECT_NE(test::text(folder + "/acqus").find("##$NUC1= " + c.written + "\n"),
                  std::string::npos)
            << c.nucleus;
        EXPECT_NE(test::text(folder + "/pdata/1/procs").find("##$AXNUC= " + c.written + "\n"),
                  std::string::npos)
            << c.nucleus;
    }
    ConvertRequest bad{{in, dir.file("bad")}, "topspin"};
    bad.nucleus = "carbon";
    const Run r = run(bad);
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find("--nucleus takes a nucleus"), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(dir.path() / "bad"));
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

// A folder the UXNMR writers wrote (a 1r beside its parameters, no fid) stands for its 1r; a 2D
// experiment, or a file of it, is refused naming the reason.
TEST_F(ConvertCommand, AFolderOfAFamilyStandsForIts1rAnd2DDataAreRefused) {
    const std::string in = processedSet("exp", FileFormat::Winnmr);
    const std::string folder = dir.file("ux");
    ASSERT_EQ(run({{in, folder}, "uxnmr-ascii"}).code, 0);
    const Run again = run({{folder, dir.file("again")}, "topspin"});
    EXPECT_EQ(again.code, 0) << again.err;
    EXPECT_TRUE(fs::exists(dir.path() / "again" / "pdata" / "1" / "1r"));

    fs::create_directories(dir.path() / "2d" / "pdata" / "1");
    for (const char* file : {"2d/acqus", "2d/acqu2s", "2d/ser", "2d/pdata/1/2rr"})
        dir.write(file, std::string(256, '\0'));
    for (const std::string& input :
         {dir.file("2d"), dir.file("2d/ser"), dir.file("2d/pdata/1/2rr")}) {
        const Run r = run({{input, dir.file("out2d")}, "topspin"});
        EXPECT_EQ(r.code, 2) << input;
        EXPECT_NE(
            r.err.find(input + ": cannot be loaded: a 2D experiment: 2D data are not supported"),
            std::string::npos)
            << r.err;
        EXPECT_FALSE(fs::exists(dir.path() / "out2d")) << input;
    }
    // A file that is a whole set by itself is no part of the experiment it lies in.
    for (const std::string& own : {dir.file("2d/pdata/1/projection.jdx"), dir.file("2d/own.clm")}) {
        ASSERT_EQ(run({{in, own}, own.ends_with(".jdx") ? "jcamp" : "calm"}).code, 0) << own;
        const Run r = run({{own, dir.file("out-own")}, "topspin"});
        EXPECT_EQ(r.code, 0) << own << ": " << r.err;
        fs::remove_all(dir.path() / "out-own");
    }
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
