// The export driver: the range and the block transfer, the failures and what they leave, the
// replacement of a set that is its own input, the heap it needs, the parameter normalisation
// and the parameter load.
#include "convert/Converter.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <thread>

#include "formats/ExportFixture.h"
#include "formats/FormatRegistry.h"
#include "formats/SpectrumExport.h"
#include "support/UxnmrFixture.h"

namespace qolmar {
namespace {

namespace fs = std::filesystem;
using test::SetSpec;

using ConverterTest = test::ExportTest;

TEST_F(ConverterTest, StartAndCountAreRoundedDownToEven) {
    const std::string in = test::writeSpectrumSet(
        dir, "in", {.format = FileFormat::Winnmr, .processed = false, .points = 100, .td = 100});
    const auto values = test::floatValues(in);
    // Start 7 becomes 6 and count 71 becomes 70, each rounded by itself, so the output holds input
    // values 6 to 75. An odd start would otherwise split a pair of values.
    ASSERT_EQ(converter.RunExport(request(in, FileFormat::Winnmr, dir.file("out"),
                                          FileFormat::Winnmr, 7, 71, false)),
              ExportStatus::Success);
    const auto out = test::floatValues(dir.file("out.fid"));
    ASSERT_EQ(out.size(), 70u);
    for (std::size_t i = 0; i < out.size(); ++i)
        EXPECT_EQ(out[i], values[6 + i]) << i;
}

TEST_F(ConverterTest, ACountBeyondTheInputIsPaddedWithZeros) {
    const std::string in = test::writeSpectrumSet(
        dir, "in", {.format = FileFormat::Winnmr, .processed = true, .points = 100});
    // For a processed spectrum the count covers both parts: 600 values are 300 real and 300
    // imaginary points. The input has 100 of each, so points 100 to 299 must be zero in both
    // files.
    ASSERT_EQ(converter.RunExport(request(in, FileFormat::Winnmr, dir.file("out"),
                                          FileFormat::Winnmr, 0, 600, true)),
              ExportStatus::Success);
    const auto real = test::floatValues(dir.file("out.1r"));
    const auto imaginary = test::floatValues(dir.file("out.1i"));
    const auto realIn = test::floatValues(in);
    const auto imaginaryIn = test::floatValues(dir.file("in.1i"));
    ASSERT_EQ(real.size(), 300u);
    ASSERT_EQ(imaginary.size(), 300u);
    for (std::size_t i = 0; i < 300; ++i) {
        EXPECT_EQ(real[i], i < 100 ? realIn[i] : 0.0) << i;
        EXPECT_EQ(imaginary[i], i < 100 ? imaginaryIn[i] : 0.0) << i;
    }
    // A decay whose file ends before count: the rest of the count is zero.
    const std::string decay = test::writeSpectrumSet(
        dir, "decay",
        {.format = FileFormat::Winnmr, .processed = false, .points = 100, .td = 1000});
    ASSERT_EQ(converter.RunExport(request(decay, FileFormat::Winnmr, dir.file("padded"),
                                          FileFormat::Winnmr, 0, 300, false)),
              ExportStatus::Success);
    const auto padded = test::floatValues(dir.file("padded.fid"));
    ASSERT_EQ(padded.size(), 300u);
    // The last stored value must arrive as it was; without this check an output made of zeros
    // alone would pass.
    EXPECT_NE(padded[99], 0.0);
    for (std::size_t i = 100; i < 300; ++i)
        EXPECT_EQ(padded[i], 0.0) << i;
}

TEST_F(ConverterTest, ADecayReadsZeroBeyondItsTimeDomain) {
    struct Case {
        int values, td;
    };
    // The second decay has blocks that start past the time domain, which are zero throughout.
    for (const Case c : {Case{2048, 1000}, Case{20000, 5000}}) {
        const std::string name = "decay" + std::to_string(c.values);
        const std::string in = test::writeSpectrumSet(
            dir, name,
            {.format = FileFormat::Winnmr, .processed = false, .points = c.values, .td = c.td});
        const auto values = test::floatValues(in);
        ASSERT_EQ(converter.RunExport(request(in, FileFormat::Winnmr, dir.file(name + "-out"),
                                              FileFormat::Winnmr, 0, c.values, false)),
                  ExportStatus::Success);
        const auto out = test::floatValues(dir.file(name + "-out.fid"));
        ASSERT_EQ(out.size(), static_cast<std::size_t>(c.values));
        // A fatal assertion stops at the first wrong value, where a plain expectation could report
        // up to 20000 of them.
        for (int i = 0; i < c.values; ++i)
            ASSERT_EQ(out[i], i < c.td ? values[i] : 0.0) << name << " value " << i;
    }
}

TEST_F(ConverterTest, AMissingImaginaryPartReadsAsZeros) {
    const std::string in = test::writeSpectrumSet(
        dir, "in",
        {.format = FileFormat::UxnmrAscii, .processed = true, .points = 64, .imaginary = false});
    // The count of 128 asks for 64 points in each part. The missing part is no error: the run
    // succeeds and still writes a full-length imaginary file.
    ASSERT_EQ(converter.RunExport(request(in, FileFormat::UxnmrAscii, dir.file("out"),
                                          FileFormat::Winnmr, 0, 128, true)),
              ExportStatus::Success);
    EXPECT_EQ(test::floatValues(dir.file("out.1i")), std::vector<double>(64, 0.0));
    // The integers of the input are compared directly with the floats of the output, so the
    // conversion must not scale them.
    EXPECT_EQ(test::floatValues(dir.file("out.1r")), test::int32Values(in));
}

// Each row damages the input or the request in one way and names the status expected for it.
// Besides the status, a failed run must leave the directory listing as it was, report no written
// files and give back all the heap it took.
TEST_F(ConverterTest, EveryFailureIsReportedAndLeavesNothingUnderAFinalName) {
    const SetSpec spec{.format = FileFormat::UxnmrAscii, .points = 64};
    const std::string in = test::writeSpectrumSet(dir, "in", spec);
    dir.write("old.aqs", "old parameters");
    // A name of 260 characters has to be refused for its length, with a status of its own rather
    // than the one for an output that cannot be created.
    const std::string longName = dir.file(std::string(260, 'x'));
    struct Case {
        const char* what;
        std::function<void()> before;
        ExportRequest request;
        ExportStatus status;
    };
    // Builds a request that would succeed, apart from its output; 128 values are the whole of the
    // 64-point set. The variants below each change one field of such a request.
    const auto base = [&](FileFormat to, const std::string& out) {
        return request(in, FileFormat::UxnmrAscii, out, to, 0, 128, true);
    };
    // The existing old.aqs is the parameter file a WIN-NMR export to this name would write, which
    // is enough to refuse the run when replacing is not allowed.
    auto noReplace = base(FileFormat::Winnmr, dir.file("old"));
    noReplace.replaceExisting = false;
    auto wrongInput = base(FileFormat::Winnmr, dir.file("x"));
    wrongInput.inputFormat = FileFormat::Default;
    auto noWriter = base(FileFormat::Pcnmr, dir.file("x.xl"));
    noWriter.outputFormat = FileFormat::Xl100;
    auto negative = base(FileFormat::Winnmr, dir.file("x"));
    negative.start = -2;
    const auto remove = [&](const char* name) {
        // The returned closure runs after this lambda has ended, so it copies the name pointer,
        // which refers to a string literal, and refers to the fixture's directory, which outlives
        // the table.
        return [&dir = dir, name] { fs::remove(dir.path() / "in" / name); };
    };
    const Case cases[] = {
        {"no acquisition file", remove("acqus"), base(FileFormat::Winnmr, dir.file("x")),
         ExportStatus::InputParametersUnreadable},
        {"no processing file", remove("procs"), base(FileFormat::Winnmr, dir.file("x")),
         ExportStatus::InputParametersUnreadable},
        {"no real part", remove("1r"), base(FileFormat::Winnmr, dir.file("x")),
         ExportStatus::InputDataUnreadable},
        {"no output directory",
         {},
         base(FileFormat::UxnmrBinary, dir.file("none/sub/")),
         ExportStatus::OutputNotCreatable},
        {"a path too long", {}, base(FileFormat::Winnmr, longName), ExportStatus::PathTooLong},
        {"an existing output", {}, noReplace, ExportStatus::OutputExists},
        {"no writer", {}, noWriter, ExportStatus::NoOperations},
        {"CALM, which the CALM writer writes",
         {},
         base(FileFormat::Calm, dir.file("x.cal")),
         ExportStatus::NoOperations},
        {"no reader", {}, wrongInput, ExportStatus::NoOperations},
        {"a negative start", {}, negative, ExportStatus::InvalidRange},
    };
    for (const Case& c : cases) {
        // The set is rebuilt for each row because an earlier row may have deleted one of its
        // files; a leftover gap would make a later row fail for the wrong reason.
        fs::remove_all(dir.path() / "in");
        test::writeSpectrumSet(dir, "in", spec);
        if (c.before)
            c.before();
        // Taken after the row's own deletion, so the comparison shows only what the run itself
        // added or removed.
        const auto before = entries();
        EXPECT_EQ(converter.RunExport(c.request), c.status) << c.what;
        EXPECT_EQ(entries(), before) << c.what;
        EXPECT_TRUE(converter.writtenFiles().empty()) << c.what;
    }
    // The refused export must also leave the content alone, which the comparison of directory
    // entries above would not necessarily show.
    EXPECT_EQ(test::text(dir.file("old.aqs")), "old parameters");
    EXPECT_EQ(heap.held(), 0u);
}

// Runs body in a child process as an ordinary user when the tests run as root (a root process
// may write into any directory); the child's exit code is body's.
int asOrdinaryUser(const std::function<int()>& body) {
    if (geteuid() != 0)
        return body();
    const pid_t child = fork();
    if (child == 0) {
        const gid_t nobody = 65534;
        // The group has to be changed first: once the user id is given up, the process no longer
        // has the right to change its group. Exit code 100 marks a failure of either call.
        if (setgid(nobody) != 0 || setuid(nobody) != 0)
            _exit(100);
        // _exit skips the exit handlers and stream buffers inherited from the parent, so the child
        // does not print test output a second time.
        _exit(body());
    }
    int status = 0;
    waitpid(child, &status, 0);
    // 101 stands for a child that ended through a signal and therefore has no exit code of its
    // own.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 101;
}

// Replacing a file through a rename needs write permission on its directory, not on the file. With
// that permission gone the run must fail before it touches either old file.
TEST_F(ConverterTest, AReadOnlyDirectoryKeepsItsFiles) {
    const std::string in = test::writeSpectrumSet(dir, "in", {.points = 64});
    fs::create_directory(dir.path() / "locked");
    dir.write("locked/old.aqs", "old parameters");
    dir.write("locked/old.1r", "old data");
    // The child may run under another user id, so it needs to pass through the test directory and
    // read the input set. Otherwise the run would fail on its input and never reach the locked
    // output.
    fs::permissions(dir.path(), fs::perms::all);
    fs::permissions(dir.path() / "in", fs::perms::all);
    for (const auto& e : fs::directory_iterator(dir.path() / "in"))
        fs::permissions(e.path(), fs::perms::all);
    // Read and execute without write: the files in the directory can be listed and opened, but no
    // entry can be created, renamed or removed.
    fs::permissions(dir.path() / "locked", fs::perms::owner_read | fs::perms::owner_exec |
                                               fs::perms::group_read | fs::perms::group_exec |
                                               fs::perms::others_read | fs::perms::others_exec);
    const auto r = request(in, FileFormat::UxnmrAscii, dir.file("locked/old"), FileFormat::Winnmr,
                           0, 128, true);
    // The converter and its heap budget are created inside the body, so they belong to the process
    // that runs the export.
    const int result = asOrdinaryUser([&] {
        HeapBudget h;
        Converter c(h, registeredFormats());
        return static_cast<int>(c.RunExport(r));
    });
    EXPECT_EQ(result, static_cast<int>(ExportStatus::OutputNotCreatable));
    EXPECT_EQ(test::text(dir.file("locked/old.aqs")), "old parameters");
    EXPECT_EQ(test::text(dir.file("locked/old.1r")), "old data");
    // Two entries mean that no partly written file stayed behind next to the old ones.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path() / "locked"), {}), 2);
    // Write permission is given back because the files in the directory could not be deleted
    // without it.
    fs::permissions(dir.path() / "locked", fs::perms::all);
}

TEST_F(ConverterTest, AFullDiskFailsTheRunAndKeepsTheOldFiles) {
    const std::string in = test::writeSpectrumSet(dir, "in", {.points = 8192});
    fs::create_directory(dir.path() / "out");
    // These are names the UXNMR export writes, each filled with a text of its own, so a file that
    // was replaced, cut short or swapped with another is noticed.
    for (const char* name : {"acqu", "proc", "1r", "1i"})
        dir.write(std::string("out/") + name, std::string("old ") + name);
    const auto r = request(in, FileFormat::UxnmrAscii, dir.file("out/"), FileFormat::UxnmrBinary, 0,
                           16384, true);
    // The limit on file size holds for a whole process, so it is set in a child and the tests that
    // follow are not affected.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // A file may not grow past 4 KB: every write beyond fails as on a full disk.
        signal(SIGXFSZ, SIG_IGN);
        // 8192 points of four bytes make 32768 bytes for each part, far more than 4096, so the
        // failure comes while data is being written.
        const rlimit limit{4096, 4096};
        setrlimit(RLIMIT_FSIZE, &limit);
        HeapBudget h;
        Converter c(h, registeredFormats());
        _exit(static_cast<int>(c.RunExport(r)));
    }
    int status = 0;
    waitpid(child, &status, 0);
    // A child ended by a signal has no exit status to compare, so this has to hold before the
    // status is read.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), static_cast<int>(ExportStatus::OutputNotWritable));
    for (const char* name : {"acqu", "proc", "1r", "1i"})
        EXPECT_EQ(test::text(dir.file(std::string("out/") + name)), std::string("old ") + name);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path() / "out"), {}), 4);
}

// Input and output are the same files here, under different spellings of the path. The export
// still has to read the old data to its end, so the new files may take over the names only after
// that.
TEST_F(ConverterTest, ConvertingOntoItselfGivesTheCompleteNewSet) {
    const SetSpec spec{.format = FileFormat::UxnmrAscii, .points = 20000};
    struct Case {
        const char* what;
        std::string target;
    };
    const Case cases[] = {
        {"the same name", dir.file("set") + "/"},
        {"another letter case", dir.file("SET") + "/"},
        {"another spelling", dir.file("set") + "/./"},
        {"a symbolic link", dir.file("link") + "/"},
    };
    for (const Case& c : cases) {
        // The previous row left a binary set behind, so the ASCII set is written anew. The link is
        // removed too, since creating it fails when the name already exists.
        fs::remove_all(dir.path() / "set");
        fs::remove(dir.path() / "link");
        const std::string data = test::writeSpectrumSet(dir, "set", spec);
        fs::create_directory_symlink(dir.path() / "set", dir.path() / "link");
        // Loaded before the export, this keeps the original spectrum for the comparison with what
        // is read back.
        const auto original = load(data);
        const ExportResult result =
            exportTo(*original->spectrum, c.target, FileFormat::UxnmrBinary);
        // For the row with SET the result must land in the existing set, since the checks below
        // read only from there.
        ASSERT_EQ(result.status, ExportStatus::Success) << c.what;
        // The parameter files under the written names and, since the readers would take the
        // status files the set held, under those too.
        EXPECT_EQ(result.written.size(), 6u) << c.what;
        const auto back = load(data);
        EXPECT_EQ(back->format, FileFormat::UxnmrBinary) << c.what;
        test::expectSameSpectrum(*original->spectrum, *back->spectrum, c.what);
        // Four bytes for each of the 20000 real points: 80000 bytes, with nothing left over from
        // the ASCII file.
        EXPECT_EQ(fs::file_size(data), 20000u * 4) << c.what;
        EXPECT_EQ(fs::file_size(dir.path() / "set" / "acqus"), 560u) << c.what;
        EXPECT_EQ(fs::file_size(dir.path() / "set" / "procs"), 1568u) << c.what;
        // Nothing but the new set.
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir.path() / "set"))
            names.push_back(e.path().filename().string());
        // Directory iteration has no defined order, so the names are sorted before they are
        // compared.
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, (std::vector<std::string>{"1i", "1r", "acqu", "acqus", "proc", "procs"}))
            << c.what;
    }
    // A WIN-NMR set named in another letter case.
    const std::string data =
        test::writeSpectrumSet(dir, "exp", {.format = FileFormat::WinnmrAscii, .points = 20000});
    const auto original = load(data);
    ASSERT_EQ(exportTo(*original->spectrum, dir.file("EXP"), FileFormat::Winnmr).status,
              ExportStatus::Success);
    const auto back = load(data);
    EXPECT_EQ(back->format, FileFormat::Winnmr);
    test::expectSameSpectrum(*original->spectrum, *back->spectrum, "WIN-NMR");
    // The output must have gone to the existing lower-case name; a second set beside it would
    // leave the original unconverted.
    EXPECT_FALSE(fs::exists(dir.path() / "EXP.1r"));
}

// The promise is made for each name by itself: a kill between two renames may leave new files next
// to old ones, but no file may be cut short or missing. The test compares whole files, byte by
// byte, with a set before conversion and one after.
TEST_F(ConverterTest, AConversionKilledPartWayLeavesEveryNameOldOrCompleteNew) {
    const SetSpec spec{.format = FileFormat::UxnmrAscii, .points = 262144};
    const char* const kNames[] = {"acqu", "acqus", "proc", "procs", "1r", "1i"};
    // Loads the set and exports it over itself, as the test above does, but with a heap budget and
    // converter of its own so that it can run in a forked child.
    const auto convertInPlace = [](const std::string& setDir) {
        HeapBudget h;
        auto loaded = test::loadSpectrum(h, setDir + "1r");
        Converter c(h, registeredFormats());
        return ExportSpectrum(c, *loaded->spectrum, setDir, FileFormat::UxnmrBinary, true).status;
    };
    // The complete new set, from a run that is left to finish, and how long such a run takes
    // once the files are in the cache.
    test::writeSpectrumSet(dir, "warm-up", spec);
    // This first run is not timed; it brings code and files into the cache so that the measured
    // run below resembles the runs that are killed.
    ASSERT_EQ(convertInPlace(dir.file("warm-up/")), ExportStatus::Success);
    test::writeSpectrumSet(dir, "reference", spec);
    const auto t0 = std::chrono::steady_clock::now();
    ASSERT_EQ(convertInPlace(dir.file("reference/")), ExportStatus::Success);
    const auto whole = std::chrono::duration_cast<std::chrono::microseconds>(
        std::chrono::steady_clock::now() - t0);
    std::map<std::string, std::vector<std::uint8_t>> complete, old;
    for (const char* name : kNames)
        complete[name] = test::readAll(dir.file(std::string("reference/") + name));
    test::writeSpectrumSet(dir, "pristine", spec);
    for (const char* name : kNames) {
        // Names the source set does not have get no entry, and that absence later tells a file
        // that was never there from one that vanished.
        if (fs::exists(dir.path() / "pristine" / name))
            old[name] = test::readAll(dir.file(std::string("pristine/") + name));
    }

    // Kills at moments spread over that time, so that runs end before, during and after the
    // writing and the renames.
    for (int step = 0; step <= 24; ++step) {
        const double share = step / 16.0;
        fs::remove_all(dir.path() / "set");
        // Each run starts from a fresh copy of the unconverted set, because the run before may
        // have replaced some of its files.
        fs::copy(dir.path() / "pristine", dir.path() / "set");
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0)
            _exit(static_cast<int>(convertInPlace(dir.file("set/"))));
        const auto micros = static_cast<long>(share * static_cast<double>(whole.count()));
        std::this_thread::sleep_for(std::chrono::microseconds(micros));
        // SIGKILL cannot be caught, so the child gets no chance to tidy up. If it has already
        // finished, it still waits to be collected, so its process id cannot belong to another
        // process and the signal does nothing.
        kill(child, SIGKILL);
        int status = 0;
        // Besides collecting the child this makes sure it has ended, so the files no longer change
        // while they are compared.
        waitpid(child, &status, 0);
        for (const char* name : kNames) {
            const fs::path p = dir.path() / "set" / name;
            if (!fs::exists(p)) {
                EXPECT_EQ(old.count(name), 0u) << name << " vanished after " << micros << " us";
                continue;
            }
            const auto bytes = test::readAll(p.string());
            // The count is tested first because old[name] would insert an empty entry for an
            // unknown name, and later rounds would then take that name for an old file.
            const bool isOld = old.count(name) != 0 && bytes == old[name];
            const bool isNew = bytes == complete[name];
            EXPECT_TRUE(isOld || isNew) << name << " is neither after " << micros << " us";
        }
    }
}

TEST_F(ConverterTest, TheRunHoldsTwoBlocksAndTheHeaderNeverTheSpectrum) {
    const std::string in = test::writeSpectrumSet(dir, "in", {.points = 200000});
    const auto loaded = load(in);
    // The 32 KB raw buffer, the value buffer of as many doubles and the text header of the
    // output: far below the 1.6 MB of data.
    heap.setBudget(heap.held() + Converter::kBufferBytes +
                   Converter::kBufferValues * sizeof(double) + 26000);
    // A UXNMR export writes into a directory and does not create it; without this the run would
    // end with OutputNotCreatable.
    fs::create_directory(dir.path() / "out");
    EXPECT_EQ(exportTo(*loaded->spectrum, dir.file("out/"), FileFormat::UxnmrAscii).status,
              ExportStatus::Success);
    // 60000 bytes are more than the raw buffer needs but not enough for the whole run. The
    // shortage has to show before any output appears, hence the check that no parameter file
    // exists.
    heap.setBudget(heap.held() + 60000);
    EXPECT_EQ(exportTo(*loaded->spectrum, dir.file("out2"), FileFormat::Winnmr).status,
              ExportStatus::NoMemory);
    EXPECT_FALSE(fs::exists(dir.path() / "out2.aqs"));
}

// The search looks only at offsets that are multiples of the record length, starting at zero, and
// returns the offset of the match or -1. The comparison is exact, including letter case and any
// zero bytes in the key.
TEST_F(ConverterTest, TheKeywordSearchStepsByRecordsAndTriesTheLastOffsetOnce) {
    std::vector<std::uint8_t> bytes(84, 0);
    std::memcpy(&bytes[28], "SW_h", 4);
    std::memcpy(&bytes[76], "TD", 2);  // beyond size - 8, reached by the last try
    const ByteView view(bytes.data(), bytes.size());
    struct Case {
        std::string_view key;
        std::size_t record;
        std::ptrdiff_t found;
    };
    using namespace std::string_view_literals;
    // SW_h at 28 is found with records of 28 but not of 8, since 28 is no multiple of 8. TD at 76
    // is the nineteenth step of 4; steps of 28 go 0, 28, 56 and then 84, the end of the bytes. SW
    // followed by zeros does not match, because the bytes after SW are not zero.
    const Case cases[] = {
        {"SW_h\0\0\0\0"sv, 28, 28}, {"SW_h"sv, 28, 28}, {"sw_h"sv, 28, -1},
        {"SW\0\0\0\0"sv, 28, -1},   {"SW_h"sv, 8, -1},  {"TD"sv, 4, 76},
        {"TD"sv, 28, -1},           {""sv, 28, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ConversionState::findKeyword(view, c.key, c.record), c.found) << c.key;
}

// Each row sets up the converter's state by hand, runs the normalisation alone and compares single
// parameters, so the rules can be tested without files.
TEST_F(ConverterTest, NormalizeParametersDerivesAndReconciles) {
    const FormatOperations& uxnmrAscii = *formatOperations(FileFormat::UxnmrAscii);
    const FormatOperations& calm = *formatOperations(FileFormat::Calm);
    struct Value {
        const char* name;
        double value;
    };
    struct Case {
        const char* what;
        const FormatOperations* format;
        // The format matters because it decides how a size is counted: the CALM row reads 4096 as
        // pairs and gets 8192 values.
        std::uint8_t processed;
        // A count of 0 stands for a load without a range, where the size comes from the
        // parameters; any other count is an export of that many values from start on.
        std::int32_t start, count;
        std::vector<Value> given, expected;
        std::vector<const char*> absent;
    };
    // The offset belongs to the low end of the range. In the decay, values 100 to 299 leave 500 -
    // 299 = 201 steps of 2 Hz below them, so it moves from 10 to 412. For the processed spectrum,
    // points 50 to 149 leave 101 steps of 4 Hz, which gives 414. A range over the whole spectrum
    // leaves no steps and changes neither edge.
    const Case cases[] = {
        {"data status overrides FT done",
         &uxnmrAscii,
         0,
         0,
         0,
         {{"data status", 17}},
         {{"FT done", 1}, {"BC done", 0}, {"PK done", 0}, {"data status", 17}},
         {}},
        {"FT done gives data status", &uxnmrAscii, 1, 0, 0, {}, {{"data status", 17}}, {}},
        {"a low frequency gives no width PPM",
         &uxnmrAscii,
         1,
         0,
         0,
         {{"width Hz", 100}, {"spectrometer freq", 0.5}},
         {},
         {"width PPM"}},
        {"width PPM",
         &uxnmrAscii,
         1,
         0,
         0,
         {{"width Hz", 4000}, {"spectrometer freq", 400}},
         {{"width PPM", 10}},
         {}},
        {"one point has no step",
         &uxnmrAscii,
         0,
         0,
         0,
         {{"size", 1}, {"width Hz", 10}},
         {{"size", 1}},
         {"Hz per point"}},
        {"a CALM size counts pairs",
         &calm,
         1,
         0,
         0,
         {{"size", 4096}, {"width Hz", 8191}},
         {{"size", 8192}, {"Hz per point", 1}},
         {}},
        {"a decay's size counts values",
         &uxnmrAscii,
         0,
         0,
         0,
         {{"size", 4096}},
         {{"size", 4096}},
         {}},
        // 501 values of a decay, 500 steps of 2 Hz: 200 of them span 199 steps.
        {"the range",
         &uxnmrAscii,
         0,
         100,
         200,
         {{"size", 501}, {"width Hz", 1000}, {"offset Hz", 10}},
         {{"size", 200}, {"width Hz", 398}, {"offset Hz", 412}},
         {}},
        // 251 complex points (502 values) 4 Hz apart: 100 points from point 50 span 99 steps.
        {"the range of a processed spectrum",
         &uxnmrAscii,
         1,
         100,
         200,
         {{"size", 251}, {"width Hz", 1000}, {"offset Hz", 10}},
         {{"size", 200}, {"width Hz", 396}, {"offset Hz", 414}},
         {}},
        {"the whole of a processed spectrum keeps its edges",
         &uxnmrAscii,
         1,
         0,
         502,
         {{"size", 251}, {"width Hz", 1000}, {"offset Hz", 10}},
         {{"size", 502}, {"width Hz", 1000}, {"offset Hz", 10}},
         {}},
        {"spectrum reference",
         &uxnmrAscii,
         1,
         0,
         0,
         {{"offset Hz", -1000}, {"transmitter offset", 500}, {"width Hz", 4000}},
         {{"spectrum reference", -500}},
         {}},
        {"a size below the time domain takes it in a load",
         &uxnmrAscii,
         0,
         0,
         0,
         {{"size", 1}, {"time domain", 1000}},
         {{"size", 1000}, {"time domain", 1000}},
         {}},
        {"an export keeps the size of its range",
         &uxnmrAscii,
         0,
         0,
         600,
         {{"size", 600}, {"width Hz", 599}, {"time domain", 1000}},
         {{"size", 600}, {"time domain", 600}},
         {}},
        {"a missing time domain takes the size",
         &uxnmrAscii,
         1,
         0,
         0,
         {{"size", 512}},
         {{"size", 1024}, {"time domain", 1024}},
         {}},
    };
    for (const Case& c : cases) {
        // All state the normalisation depends on is set again for each row, including the
        // time-domain limit, so that nothing derived for one row reaches the next.
        converter.state().params = ParamList();
        converter.state().processed = c.processed;
        converter.state().start = c.start;
        converter.state().count = c.count;
        converter.state().maximumAmplitude = 250.0f;
        converter.state().timeDomainLimit = 0.0;
        for (const Value& v : c.given)
            converter.state().params.SetNumber(v.name, v.value);
        converter.NormalizeParameters(*c.format);
        for (const Value& v : c.expected)
            EXPECT_EQ(converter.state().params.Number(v.name), v.value) << c.what << ": " << v.name;
        // Absent means that the parameter has no value at all; a stored zero would count as
        // present and fail here.
        for (const char* name : c.absent)
            EXPECT_FALSE(converter.state().params.Number(name)) << c.what << ": " << name;
        // The amplitude limit of 250 set above must come out in every row with both signs,
        // whatever the format or range.
        EXPECT_EQ(converter.state().params.Number("maximum point"), 250.0) << c.what;
        EXPECT_EQ(converter.state().params.Number("minimum amplitude"), -250.0) << c.what;
    }
}

TEST_F(ConverterTest, ARunIsNotInfluencedByThePreviousOne) {
    // A window of 512 values of a decay of 1024, before and after a run with a larger time
    // domain: the time-domain limit the earlier run left must not change the size.
    const std::string big = test::writeSpectrumSet(
        dir, "big", {.format = FileFormat::Winnmr, .processed = false, .points = 4096, .td = 4096});
    const std::string small = test::writeSpectrumSet(
        dir, "small",
        {.format = FileFormat::Winnmr, .processed = false, .points = 1024, .td = 1024});
    // Returns both parameter files as one text, so that two runs can be compared in full. The
    // output name differs from run to run and therefore must not appear in either file.
    const auto run = [&](const std::string& in, const std::string& out, std::int32_t count) {
        EXPECT_EQ(converter.RunExport(request(in, FileFormat::Winnmr, out, FileFormat::WinnmrAscii,
                                              0, count, false)),
                  ExportStatus::Success);
        return test::text(out + ".aqs") + test::text(out + ".fqs");
    };
    const std::string first = run(small, dir.file("first"), 512);
    run(big, dir.file("between"), 4096);
    EXPECT_EQ(run(small, dir.file("again"), 512), first);
    // The time domain shrinks from 1024 to the 512 exported values, and the size counts pairs: 512
    // / 2 = 256. These checks also rule out that both small runs agree on the same wrong text.
    EXPECT_NE(first.find("##$TD= 512\r\n"), std::string::npos) << first;
    EXPECT_NE(first.find("##$SI= 256\r\n"), std::string::npos) << first;
}

TEST_F(ConverterTest, AParameterLoadHandsOverEveryParameterReadAndDerived) {
    test::writeSpectrumSet(dir, "set", {.format = FileFormat::UxnmrAscii, .points = 1024});
    ParamList target;
    // The caller's list is replaced, not added to: an entry from before the load must be gone
    // afterwards.
    target.SetNumber("stale", 1.0);
    EXPECT_EQ(converter.LoadParameterList(dir.file("set/"), FileFormat::UxnmrAscii, target),
              ExportStatus::Success);
    // The parameters are handed over, so the converter's own list is empty once the load has
    // returned.
    EXPECT_EQ(converter.state().params.count(), 0);
    EXPECT_FALSE(target.Number("stale"));
    // This asks only whether a value is present, so a parameter that is zero passes as well.
    for (const char* name : {"FT done", "width PPM", "Hz per point", "spectrum reference",
                             "maximum point", "minimum point", "data status", "ABSF1", "TDeff"})
        EXPECT_TRUE(target.Number(name)) << name;
    EXPECT_EQ(target.Number("size"), 1024.0);  // the points the 1r holds, as $SI says
    EXPECT_EQ(target.Number("spectrometer freq"), 400.0);
    EXPECT_EQ(target.Number("time domain"), 2048.0);
    // 10 * 400 is 4000, less 5000 leaves -1000 Hz. The value is derived in floating point, hence
    // the tolerance.
    EXPECT_NEAR(*target.Number("offset Hz"), 10.0 * 400.0 - 5000.0, 1e-9);

    // A file that cannot be read lists the defaults, and says so.
    EXPECT_EQ(converter.LoadParameterList(dir.file("none/"), FileFormat::UxnmrAscii, target),
              ExportStatus::InputParametersUnreadable);
    EXPECT_EQ(target.Number("acquisition mode"), 194.0);
    EXPECT_EQ(target.Number("FT mode"), 7.0);
    EXPECT_EQ(heap.held(), 0u);
}

TEST_F(ConverterTest, AParameterLoadOfADecayListsItsAcquisitionParameters) {
    // A decay has no processing parameter file: what its acquisition file holds is listed, not
    // the defaults of a file that could not be read.
    const FileFormat formats[] = {FileFormat::Winnmr, FileFormat::UxnmrBinary,
                                  FileFormat::UxnmrAscii, FileFormat::WinnmrAscii};
    for (const FileFormat format : formats) {
        SCOPED_TRACE(static_cast<int>(format));
        // Each format gets a directory of its own, so that the file removal further down cannot
        // reach the files of another format.
        const std::string sub = "fid" + std::to_string(static_cast<int>(format));
        const std::string data = test::writeSpectrumSet(
            dir, sub, {.format = format, .processed = false, .freq = 300.0, .td = 1024});
        // The load takes the parameter name, not the data file, so it is derived from the data
        // path in the way the format prescribes.
        const std::string name = namePair(format, data)->parameter;
        ParamList list;
        EXPECT_EQ(converter.LoadParameterList(name, format, list), ExportStatus::Success);
        // The frequency is set to 300 when the set is written, so finding it here shows that the
        // acquisition file was read and not replaced by defaults.
        EXPECT_EQ(list.Number("spectrometer freq"), 300.0);
        EXPECT_EQ(list.Number("time domain"), 1024.0);
        EXPECT_EQ(list.Number("FT done"), 0.0);

        // Without its acquisition file either, nothing is read.
        for (const auto& entry : fs::directory_iterator(fs::path(data).parent_path())) {
            // Removes whatever belongs to the set except the data itself. The data file stays, so
            // its mere presence must not make the load succeed.
            if (entry.path() != data && entry.path().string().starts_with(name))
                fs::remove(entry.path());
        }
        EXPECT_EQ(converter.LoadParameterList(name, format, list),
                  ExportStatus::InputParametersUnreadable);
        // The same list is used again, so a value of 300 here would be a leftover from the first
        // load. Having no value at all also passes.
        EXPECT_NE(list.Number("spectrometer freq"), 300.0);
    }
    // Neither the successful nor the failed loads may keep any heap.
    EXPECT_EQ(heap.held(), 0u);
}

}  // namespace
}  // namespace qolmar
