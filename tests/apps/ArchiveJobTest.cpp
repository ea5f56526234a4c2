// "qolmar-cli convert --recursive": the walk over a tree of every family, what it records of
// each input, the refusals, and that an interrupted, resumed or sharded run leaves what one
// whole run leaves.
#include "ArchiveJob.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>

#include "ArchiveManifest.h"
#include "ConvertCommand.h"
#include "support/ChildProcess.h"
#include "support/SpectrumSets.h"
#include "support/TempDir.h"

namespace qolmar {
namespace {

namespace fs = std::filesystem;

// The job runs inside the test process with string streams, so its exit code and both texts can be
// checked together.
struct JobRun {
    int code;
    std::string out, err;
};

JobRun archive(ArchiveRequest request) {
    std::ostringstream out, err;
    const int code = runArchive(out, err, request);
    return {code, out.str(), err.str()};
}

// Resume and shard keep their defaults, and tests that need them set them on the result. With 3
// jobs the order of the manifest lines is not something a test may rely on.
ArchiveRequest request(const fs::path& src, const fs::path& dst, std::string family = "pcnmr") {
    ArchiveRequest r;
    r.source = src.string();
    r.destination = dst.string();
    r.family = std::move(family);
    r.jobs = 3;
    return r;
}

// A file that does not exist gives no lines, which lets the kill test poll for a manifest before
// it has been created.
std::vector<std::string> lines(const fs::path& file) {
    std::ifstream in(file);
    std::vector<std::string> out;
    for (std::string line; std::getline(in, line);)
        out.push_back(line);
    return out;
}

// The last manifest line of each input, by input.
std::map<std::string, ManifestLine> manifest(const fs::path& file) {
    std::map<std::string, ManifestLine> out;
    for (const std::string& text : lines(file)) {
        auto line = parseManifestLine(text);
        // A line that does not parse fails the test but does not end it, so the remaining lines
        // are still collected.
        EXPECT_TRUE(line) << text;
        if (line)
            out[line->input] = *line;
    }
    return out;
}

// Every file below dir that is not hidden and not a manifest, with its contents.
std::map<std::string, std::vector<std::uint8_t>> outputs(const fs::path& dir) {
    std::map<std::string, std::vector<std::uint8_t>> out;
    for (const auto& e : fs::recursive_directory_iterator(dir)) {
        // The rfind from position 0 is a prefix test, which also leaves out shard manifests such
        // as manifest.1-of-2.jsonl. Dot files are passed over, so one left behind by a killed run
        // does not disturb a comparison.
        const std::string name = e.path().filename().string();
        if (e.is_regular_file() && name[0] != '.' && name.rfind("manifest", 0) != 0)
            out[fs::relative(e.path(), dir).string()] = test::readAll(e.path().string());
    }
    return out;
}

// Makes an input by converting another spectrum with the single-file command, and returns the path
// it wrote. A failed conversion shows its error text in the test's output.
std::string convertOne(const std::string& input, const fs::path& output, const char* family) {
    std::ostringstream out, err;
    HeapBudget heap;
    ConvertRequest r;
    r.paths = {input, output.string()};
    r.family = family;
    EXPECT_EQ(runConvert(out, err, r, heap), 0) << err.str();
    return output.string();
}

// A tree with a spectrum of every family read: nested folders, an experiment (a decay and
// pdata/1/1r), a TopSpin folder, two names that differ only in letter case, a link back up.
class ArchiveTree : public ::testing::Test {
  protected:
    // One generated set, ux, is the source of the inputs made by convertOne, so those files hold
    // the same spectrum in different formats.
    void SetUp() override {
        using test::SetSpec;
        const std::string ux = test::writeSpectrumSet(
            dir, "src/ux", {.format = FileFormat::UxnmrBinary, .points = 256});
        // Without processed data the experiment offers only its decay, which is why its entry in
        // kInputs is ds/10/fid.
        test::writeSpectrumSet(dir, "src/ds/10",
                               {.format = FileFormat::UxnmrAscii, .processed = false, .td = 512});
        test::writeSpectrumSet(dir, "src/five", {.format = FileFormat::WinnmrAscii, .points = 256});
        fs::create_directories(src / "a" / "b");
        test::writeSpectrumSet(dir, "src/a/b/four", {.format = FileFormat::Winnmr, .points = 256});
        convertOne(ux, src / "a" / "one.cal", "calm");
        convertOne(ux, src / "a" / "b" / "two.pcn", "pcnmr");
        convertOne(ux, src / "a" / "three.dis", "disnmr");
        convertOne(ux, src / "a" / "six.jdx", "jcamp");
        fs::create_directories(src / "exp" / "ds");
        convertOne(ux, src / "exp" / "ds" / "20", "topspin");
        fs::create_directories(src / "case");
        fs::copy_file(src / "a" / "one.cal", src / "case" / "Spec.cal");
        // Needs a file system that tells letter case apart; elsewhere copy_file would find the
        // first copy under this name and throw.
        fs::copy_file(src / "a" / "one.cal", src / "case" / "spec.cal");
        // The target is relative to the link's own folder, so a/loop leads back to src and
        // following it would go round without end.
        fs::create_directory_symlink("..", src / "a" / "loop");
        // Has no entry in kInputs: a file that is not a spectrum is to be passed over without a
        // manifest line.
        dir.write("src/a/notes.txt", "not a spectrum");
    }

    // Declared before src and dst, whose initializers call dir.path().
    test::TempDir dir;
    fs::path src = dir.path() / "src";
    fs::path dst = dir.path() / "dst";
};

// In the order of the manifest map's keys, by character code, so that the two can be compared
// directly; "Spec.cal" comes before "spec.cal" because capitals have the lower codes.
const std::vector<std::string> kInputs = {"a/b/four.1r",   "a/b/two.pcn", "a/one.cal",
                                          "a/six.jdx",     "a/three.dis", "case/Spec.cal",
                                          "case/spec.cal", "ds/10/fid",   "exp/ds/20/pdata/1/1r",
                                          "five.1r",       "ux/1r"};

TEST_F(ArchiveTree, EverySpectrumIsConvertedAndEveryFailureRecorded) {
    const JobRun run = archive(request(src, dst));
    EXPECT_EQ(run.code, 2) << run.err;  // the two names that meet fail
    // The 11 entries of kInputs split into 9 converted and the 2 under case/.
    EXPECT_NE(run.out.find("done 9, failed 2, skipped 0"), std::string::npos) << run.out;

    const auto m = manifest(dst / "manifest.jsonl");
    std::vector<std::string> inputs;
    for (const auto& [input, line] : m)
        inputs.push_back(input);
    EXPECT_EQ(inputs, kInputs);  // once each: the link back up is not followed
    // The map folds repeated lines of an input into one, so the raw line count is needed to show
    // that a first run writes one line per input.
    EXPECT_EQ(lines(dst / "manifest.jsonl").size(), kInputs.size());

    for (const auto& [input, line] : m) {
        if (input.rfind("case/", 0) == 0) {
            EXPECT_EQ(line.status, ArchiveStatus::Failed) << input;
            // Both names fail, not just the later one, so the result does not depend on which of
            // them a worker reaches first.
            EXPECT_NE(line.message.find("neither is written"), std::string::npos) << line.message;
            continue;
        }
        EXPECT_EQ(line.status, ArchiveStatus::Done) << input << ": " << line.message;
        EXPECT_GT(line.points, 0) << input;
        EXPECT_EQ(line.size, static_cast<std::int64_t>(fs::file_size(src / input))) << input;
        // The checksum is worked out again from what is on disk, which ties the manifest line to
        // the output really written.
        EXPECT_EQ(outputChecksum((dst / line.output).string()), line.checksum) << input;
        // Into the input's own folder, under the --out-dir name.
        EXPECT_EQ(fs::path(line.output).parent_path(), fs::path(input).parent_path()) << input;
    }
    EXPECT_EQ(m.at("a/b/four.1r").family, "WINNMR");
    // Named as --out-dir names them (its extension is the target's).
    const auto stem = [&](const char* input) { return fs::path(m.at(input).output).stem(); };
    EXPECT_EQ(stem("a/b/four.1r"), "four");
    // A decay is named from its folder and experiment number, and processed data adds the number
    // of its pdata folder, here 1.
    EXPECT_EQ(stem("exp/ds/20/pdata/1/1r"), "ds-20-1");
    EXPECT_EQ(stem("ds/10/fid"), "ds-10");
    EXPECT_FALSE(fs::exists(dst / "case" / "Spec"));
    EXPECT_FALSE(fs::exists(dst / "case" / "spec"));
}

TEST_F(ArchiveTree, AResumedRunSkipsWhatIsDoneAndRedoesWhatChanged) {
    ASSERT_EQ(archive(request(src, dst)).code, 2);
    // Holds the contents as well as the names, so later comparisons would notice an output that
    // was rewritten differently.
    const auto first = outputs(dst);
    ArchiveRequest again = request(src, dst);
    again.resume = true;
    JobRun run = archive(again);
    // The failed inputs are tried again on a resume and fail again; only the finished ones are
    // skipped.
    EXPECT_NE(run.out.find("done 0, failed 2, skipped 9"), std::string::npos) << run.out;
    EXPECT_EQ(outputs(dst), first);

    // A changed input and a lost output are converted again; a second resume skips both.
    fs::remove(dst / manifest(dst / "manifest.jsonl").at("a/one.cal").output);
    std::filesystem::resize_file(src / "a" / "b" / "two.pcn",
                                 fs::file_size(src / "a" / "b" / "two.pcn"));
    // The size stays as it was and the time moves by 5 seconds, so the modification time alone has
    // to reveal the change. The content is the same, which is why the outputs must still equal the
    // first run's.
    fs::last_write_time(src / "a" / "b" / "two.pcn",
                        fs::last_write_time(src / "a" / "b" / "two.pcn") + std::chrono::seconds(5));
    run = archive(again);
    // Two are converted again, one for its lost output and one for its new time, leaving 7 of the
    // 9 to skip.
    EXPECT_NE(run.out.find("done 2, failed 2, skipped 7"), std::string::npos) << run.out;
    EXPECT_EQ(outputs(dst), first);
    run = archive(again);
    EXPECT_NE(run.out.find("done 0, failed 2, skipped 9"), std::string::npos) << run.out;
    // The last line of an input is its state.
    EXPECT_EQ(manifest(dst / "manifest.jsonl").at("a/one.cal").status, ArchiveStatus::Skipped);
}

TEST_F(ArchiveTree, TwoShardsTogetherAreOneRun) {
    archive(request(src, dst));
    const fs::path shared = dir.path() / "shards";
    // The shards run one after the other into the same destination, each with a manifest of its
    // own.
    for (const char* shard : {"1/2", "2/2"}) {
        ArchiveRequest r = request(src, shared);
        r.shard = shard;
        archive(r);
    }
    EXPECT_EQ(outputs(shared), outputs(dst));
    auto joined = lines(shared / "manifest.1-of-2.jsonl");
    const auto second = lines(shared / "manifest.2-of-2.jsonl");
    // Checked before the two are joined: if one shard held everything, the comparison below would
    // pass without any division of the work.
    EXPECT_FALSE(joined.empty());
    EXPECT_FALSE(second.empty());
    joined.insert(joined.end(), second.begin(), second.end());
    auto whole = lines(dst / "manifest.jsonl");
    std::sort(joined.begin(), joined.end());
    std::sort(whole.begin(), whole.end());
    // Whole lines are compared, so a line may hold nothing that differs between runs. It also
    // means the clash under case/ must be reported the same way whichever shard each name falls
    // into.
    EXPECT_EQ(joined, whole);
}

// The job is killed with every worker at once, part-way, and resumed.
TEST_F(ArchiveTree, AKilledRunResumedLeavesWhatAWholeRunLeaves) {
    // The extra copies bring the tree to 51 inputs, giving the job enough work to be caught in the
    // middle.
    for (int i = 0; i < 40; ++i)
        fs::copy_file(src / "a" / "one.cal", src / "a" / ("copy" + std::to_string(i) + ".cal"));
    const JobRun wholeRun = archive(request(src, dir.path() / "whole"));
    const auto whole = outputs(dir.path() / "whole");

    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // Parent and child both set the process group, so it exists before the kill whichever of
        // them runs first.
        setpgid(0, 0);
        ArchiveRequest r = request(src, dst);
        r.jobs = 2;
        archive(r);
        // Leaves at once; returning from here would carry on with the test program in the child
        // and remove the temporary tree the parent still uses.
        _exit(0);
    }
    setpgid(pid, pid);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Waits for 8 lines, so that some work is finished and there is something to resume. The
    // deadline ends the wait if the job never gets that far.
    while (std::chrono::steady_clock::now() < deadline &&
           lines(dst / "manifest.jsonl").size() < 8) {
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    // The negative number addresses the whole group, so workers started as processes die along
    // with the job.
    kill(-pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    const std::size_t before = lines(dst / "manifest.jsonl").size();
    // If the job had finished all 51 inputs, the resumed run would have nothing left to prove.
    EXPECT_LT(before, kInputs.size() + 40);  // it was killed part-way

    ArchiveRequest again = request(src, dst);
    again.resume = true;
    const JobRun run = archive(again);
    EXPECT_EQ(run.code, 2) << run.err;
    EXPECT_EQ(outputs(dst), whole) << "the whole run said: " << wholeRun.err
                                   << "the resumed run said: " << run.err;
    // The helper expects every line to parse, so a line cut short by the kill must not remain in
    // the manifest after the resume.
    const auto m = manifest(dst / "manifest.jsonl");
    EXPECT_EQ(m.size(), kInputs.size() + 40);
    for (const auto& [input, line] : m) {
        // Skipped lines are checked like done ones and therefore have to carry the output name and
        // checksum too.
        if (line.status != ArchiveStatus::Failed) {
            EXPECT_EQ(outputChecksum((dst / line.output).string()), line.checksum) << input;
        }
    }
}

// A folder the user may not read is one failed line; the rest of the tree goes on. The
// superuser reads everything, so this runs as an ordinary user.
TEST(ArchiveJob, AFolderThatCannotBeReadIsRecorded) {
    test::TempDir dir;
    const fs::path src = dir.path() / "src";
    const std::string data =
        test::writeSpectrumSet(dir, "src/ok", {.format = FileFormat::UxnmrBinary, .points = 256});
    fs::create_directory(src / "locked");
    // Opens the tree to the ordinary user the child runs as, who must also create dst in it. The
    // locked folder is included here, so its own permissions have to be set afterwards.
    for (const auto& e : fs::recursive_directory_iterator(dir.path()))
        fs::permissions(e.path(), fs::perms::all);
    fs::permissions(dir.path(), fs::perms::all);
    // Execute without read: the folder can be passed through but not listed.
    fs::permissions(src / "locked", fs::perms::owner_exec | fs::perms::others_exec);
    // Returns one bool because the check runs in a child process and its answer comes back as the
    // child's outcome.
    const auto check = [&]() -> bool {
        const JobRun run = archive(request(src, dir.path() / "dst"));
        const auto m = manifest(dir.path() / "dst" / "manifest.jsonl");
        // The count is tested before at("locked"), so a missing entry gives false instead of an
        // exception.
        return run.code == 2 && m.size() == 2 && m.count("locked") == 1 &&
               m.at("locked").status == ArchiveStatus::Failed &&
               m.at("locked").message == "the folder cannot be read" &&
               m.at("ok/1r").status == ArchiveStatus::Done;
    };
    EXPECT_EQ(test::runInChild(check, {.asOrdinaryUser = true}), test::ChildOutcome::Passed);
}

TEST(ArchiveJob, RefusesBeforeWritingAnything) {
    test::TempDir dir;
    const fs::path src = dir.path() / "src";
    test::writeSpectrumSet(dir, "src/ok", {.format = FileFormat::UxnmrBinary, .points = 256});
    // A second way into the source: link/out is really src/out, which comparing the path texts
    // alone would not show.
    fs::create_directory_symlink(src, dir.path() / "link");
    struct Case {
        fs::path source, destination;
        std::string shard, family;
        std::string says;
    };
    // Shards count from 1, so 0/2 and 3/2 lie outside the range, and "1" lacks its total.
    const Case cases[] = {
        {src, src / "out", "", "pcnmr", "lies inside"},
        {src, src, "", "pcnmr", "lies inside"},
        {src, dir.path() / "link" / "out", "", "pcnmr", "lies inside"},
        {dir.path() / "missing", dir.path() / "dst", "", "pcnmr", "is no directory"},
        {src / "ok" / "1r", dir.path() / "dst", "", "pcnmr", "is no directory"},
        {src, dir.path() / "dst", "0/2", "pcnmr", "--shard"},
        {src, dir.path() / "dst", "3/2", "pcnmr", "--shard"},
        {src, dir.path() / "dst", "1", "pcnmr", "--shard"},
        {src, dir.path() / "dst", "", "xl100", "no writer"},
    };
    for (const Case& c : cases) {
        ArchiveRequest r = request(c.source, c.destination, c.family);
        r.shard = c.shard;
        const JobRun run = archive(r);
        EXPECT_EQ(run.code, 2) << c.destination;
        EXPECT_NE(run.err.find(c.says), std::string::npos) << c.destination << ": " << run.err;
        EXPECT_FALSE(fs::exists(c.destination / "manifest.jsonl")) << c.destination;
        // Tested for every case, which also covers the destination reached through the link.
        EXPECT_FALSE(fs::exists(src / "out"));
    }
}

// SRC may lie inside DST, but no output may land in SRC: with SRC = DST/src, the outputs of
// SRC/src/ would go into SRC itself.
TEST(ArchiveJob, NothingIsWrittenIntoTheSourceTree) {
    test::TempDir dir;
    const fs::path src = dir.path() / "src";
    const std::string data =
        test::writeSpectrumSet(dir, "src/ok", {.format = FileFormat::UxnmrBinary, .points = 256});
    fs::create_directories(src / "src");
    convertOne(data, src / "src" / "x.cal", "calm");
    const auto before = outputs(src);
    // The destination is the source's parent. The output of ok/1r goes to ok/ beside the source,
    // but that of src/x.cal would go to src/, which is the source itself.
    const JobRun run = archive(request(src, dir.path()));
    EXPECT_EQ(run.code, 2);
    const auto m = manifest(dir.path() / "manifest.jsonl");
    // An ASSERT, as the lookups below would throw on a missing entry.
    ASSERT_EQ(m.size(), 2u);
    EXPECT_EQ(m.at("ok/1r").status, ArchiveStatus::Done);
    EXPECT_EQ(m.at("src/x.cal").status, ArchiveStatus::Failed);
    EXPECT_NE(m.at("src/x.cal").message.find("inside the source"), std::string::npos);
    // Compares contents too, so an input overwritten in place would be noticed.
    EXPECT_EQ(outputs(src), before);
}

TEST(ArchiveManifest, LinesReadBackAndDamagedOnesAreNone) {
    ManifestLine line;
    // A quote, a backslash and a tab, which have to be escaped in the text and come back
    // unchanged.
    line.input = "a \"b\"\\c\td/1r";
    line.family = "UXNMR BINARY";
    line.output = "a/x-y-1/";
    line.points = 16384;
    line.status = ArchiveStatus::Skipped;
    line.message = "two\nlines";
    line.size = 65536;
    // Odd and far above 2^53, so a reader that went through a double would lose the last digits,
    // and the comparison of the two texts would show it.
    line.modifiedNs = 1700000000123456789;
    line.checksum = "fnv1a64:0123456789abcdef";
    const std::string text = formatManifestLine(line);
    // One record is one line: a newline inside a message must be escaped, or reading by lines
    // would split the record.
    EXPECT_EQ(text.find('\n'), std::string::npos);
    const auto back = parseManifestLine(text);
    ASSERT_TRUE(back);
    // Formatting the parsed line again compares all the written fields at once, including those
    // not checked one by one below.
    EXPECT_EQ(formatManifestLine(*back), text);
    EXPECT_EQ(back->input, line.input);
    EXPECT_EQ(back->message, line.message);

    // Text cut at the end or in the middle, nothing at all, missing fields, a character too many
    // and an unknown status must each be refused, not read in part.
    for (const std::string& damaged :
         {text.substr(0, text.size() - 1), text.substr(0, text.size() / 2), std::string(),
          std::string("{\"input\":\"x\"}"), text + "x",
          std::string("{\"input\":\"x\",\"status\":\"gone\"}")}) {
        EXPECT_FALSE(parseManifestLine(damaged)) << damaged;
    }
}

// The shard of an input must be the same on every host and in every later version.
TEST(ArchiveManifest, TheShardHashIsFnv1a64) {
    // With no bytes to fold in, the result is the hash's starting value; "a" takes one round of
    // xor and multiply and "foobar" takes six.
    EXPECT_EQ(fnv1a64(""), 0xcbf29ce484222325ull);
    EXPECT_EQ(fnv1a64("a"), 0xaf63dc4c8601ec8cull);
    EXPECT_EQ(fnv1a64("foobar"), 0x85944171f73967e8ull);
}

}  // namespace
}  // namespace qolmar
