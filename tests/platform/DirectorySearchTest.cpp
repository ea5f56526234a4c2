// Find first and find next on real temporary directories: the attribute of each kind of host
// entry, the masks as the file list uses them, name patterns, "." and "..", and the errors.
#include "platform/DirectorySearch.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>

#include "platform/HostFile.h"
#include "support/TempDir.h"

namespace qolmar {
namespace {

namespace fs = std::filesystem;
using test::TempDir;

using Listing = std::map<std::string, int>;  // name -> attribute

// Gathers a whole search in a map, so the order in which the host lists its entries does not
// matter. Any status but Ok ends it, so an error looks the same as an empty result; the tests of
// errors call findFirst themselves.
Listing searchAll(const std::string& pattern, std::uint8_t mask) {
    Listing found;
    DirectorySearch search;
    SearchRecord r;
    for (SearchStatus s = search.findFirst(pattern, mask, r); s == SearchStatus::Ok;
         s = search.findNext(r))
        found[r.name] = r.attribute;
    return found;
}

// One of every kind of entry the host has.
struct Tree {
    Tree() {
        dir.write("fid", "12345");
        dir.write("Data.1R", "x");
        dir.write(".hidden", "x");
        fs::create_directory(dir.path() / "sub");
        fs::create_directory(dir.path() / ".git");
        fs::create_directory_symlink(dir.path() / "sub", dir.path() / "linkdir");
        // The target is never created, which makes this the link to nothing that no mask reports.
        fs::create_symlink(dir.path() / "nothing", dir.path() / "dangling");
        mkfifo(dir.file("pipe").c_str(), 0644);
        all = dir.file("*.*");
    }
    TempDir dir;
    std::string all;
};

// A directory, hidden or system entry is reported only when the mask holds each of those bits that
// it has. The archive bit keeps nothing out: plain files appear even under the directory mask.
TEST(DirectorySearch, EachKindOfEntryHasItsAttributeAndTheMaskChoosesWhatIsReported) {
    Tree t;
    struct Case {
        std::uint8_t mask;
        Listing expected;
    };
    // The values are sums of DOS attribute bits: 0x02 hidden, 0x04 system, 0x10 directory, 0x20
    // archive. So .hidden is 0x20 + 0x02 = 0x22 and .git is 0x10 + 0x02 = 0x12. That is why the
    // hidden mask alone finds .hidden but not .git, which needs the directory bit too.
    const Case cases[] = {
        // The file list's directory scan: directories and plain files, no hidden entry.
        {kAttrDirectory,
         {{".", 0x10},
          {"..", 0x10},
          {"sub", 0x10},
          {"linkdir", 0x10},
          {"fid", 0x20},
          {"Data.1R", 0x20}}},
        // Its file scan: plain files only.
        {kAttrReadOnly | kAttrArchive, {{"fid", 0x20}, {"Data.1R", 0x20}}},
        // Everything but the link to nothing; hidden and system entries only when asked for.
        {kAttrAnyFile,
         {{".", 0x10},
          {"..", 0x10},
          {"sub", 0x10},
          {"linkdir", 0x10},
          {"fid", 0x20},
          {"Data.1R", 0x20},
          {".hidden", 0x22},
          {".git", 0x12},
          {"pipe", 0x04}}},
        {kAttrHidden, {{"fid", 0x20}, {"Data.1R", 0x20}, {".hidden", 0x22}}},
    };
    // Converted to int, since a std::uint8_t would be printed as a character.
    for (const Case& c : cases)
        EXPECT_EQ(searchAll(t.all, c.mask), c.expected) << "mask " << int{c.mask};
}

TEST(DirectorySearch, DotsComeFirstOutsideTheRootOnly) {
    Tree t;
    DirectorySearch search;
    SearchRecord r;
    ASSERT_EQ(search.findFirst(t.all, kAttrDirectory, r), SearchStatus::Ok);
    EXPECT_EQ(r.name, ".");
    ASSERT_EQ(search.findNext(r), SearchStatus::Ok);
    EXPECT_EQ(r.name, "..");

    // Searches the real root of the host, which is expected to hold a tmp directory.
    const Listing root = searchAll("/*.*", kAttrDirectory);
    EXPECT_EQ(root.count("."), 0u);
    EXPECT_EQ(root.count(".."), 0u);
    EXPECT_EQ(root.count("tmp"), 1u);
}

TEST(DirectorySearch, PatternsIgnoreLetterCaseAndSizesAndLongNamesComeWhole) {
    Tree t;
    // 124 characters in all, far beyond the 8.3 names of DOS, and it must come back uncut.
    const std::string longName = std::string(120, 'n') + ".fid";
    t.dir.write(longName, "");
    struct Case {
        const char* pattern;
        std::vector<std::string> names;
    };
    // "*.FID" finds the long name only: the file called fid has no dot, so it has no extension to
    // match.
    const Case cases[] = {
        {"*.1r", {"Data.1R"}}, {"F?D", {"fid"}},
        {"f*.*", {"fid"}},  // ".*" also takes a name without an extension
        {"*.FID", {longName}}, {"*.xyz", {}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> got;
        // The archive mask leaves out directories and hidden entries, so the expected names are
        // plain files only.
        for (const auto& [name, attribute] : searchAll(t.dir.file(c.pattern), kAttrArchive))
            got.push_back(name);
        EXPECT_EQ(got, c.names) << c.pattern;
    }

    // The directory part goes through the letter-case rule; the size is the file's.
    t.dir.write("sub/acqus", "abcdefgh");
    DirectorySearch search;
    SearchRecord r;
    ASSERT_EQ(search.findFirst(t.dir.file("SUB/ACQUS"), kAttrArchive, r), SearchStatus::Ok);
    EXPECT_EQ(r.name, "acqus");
    EXPECT_EQ(r.size, 8);
    // Asked twice, because a finished search must go on giving the same answer.
    EXPECT_EQ(search.findNext(r), SearchStatus::NoMoreFiles);
    EXPECT_EQ(search.findNext(r), SearchStatus::NoMoreFiles);
}

TEST(DirectorySearch, ErrorsAreDosErrors) {
    TempDir dir;
    DirectorySearch search;
    SearchRecord r;
    EXPECT_EQ(search.findNext(r), SearchStatus::NoMoreFiles);  // no search begun
    // The directory exists but is empty, which means no files. In the next check the directory
    // itself is missing, and that is a path error.
    EXPECT_EQ(search.findFirst(dir.file("*.*"), kAttrArchive, r), SearchStatus::NoMoreFiles);
    EXPECT_EQ(search.findFirst(dir.file("missing/*.*"), kAttrAnyFile, r),
              SearchStatus::PathNotFound);
    // The directory name alone is as long as the longest path allowed, so the complete path is
    // over the limit.
    const std::string deep = dir.file(std::string(kMaxPathLength, 'd') + "/*.*");
    EXPECT_EQ(search.findFirst(deep, kAttrAnyFile, r), SearchStatus::PathNotFound);
    EXPECT_EQ(search.findFirst("", kAttrAnyFile, r), SearchStatus::PathNotFound);
}

// The read-only bit says whether the user running the program can write the entry. The
// superuser can write anything, so under it the check runs again as an ordinary user.
TEST(DirectorySearch, ReadOnlyMeansTheUserCannotWriteIt) {
    TempDir dir;
    dir.write("locked", "x");
    dir.write("open", "x");
    // Others must be able to list and enter the directory, or the child below, which runs as
    // another user, would find nothing in it.
    fs::permissions(dir.path(), fs::perms::owner_all | fs::perms::group_read |
                                    fs::perms::group_exec | fs::perms::others_read |
                                    fs::perms::others_exec);
    fs::permissions(dir.file("locked"),
                    fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    fs::permissions(dir.file("open"), fs::perms::all);
    // 0x21 is the archive bit 0x20 plus the read-only bit 0x01.
    const Listing expected = {{"locked", 0x21}, {"open", 0x20}};

    if (geteuid() != 0) {
        EXPECT_EQ(searchAll(dir.file("*.*"), kAttrArchive), expected);
        return;
    }
    // The superuser can write the locked file despite its permissions, so the read-only bit is
    // absent for both.
    EXPECT_EQ(searchAll(dir.file("*.*"), kAttrArchive),
              (Listing{{"locked", 0x20}, {"open", 0x20}}));
    // The child cannot report through the test framework of the parent, so it sends its listing
    // back as text.
    int channel[2];
    ASSERT_EQ(pipe(channel), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(channel[0]);
        const gid_t nobody = 65534;
        // The group is changed first: once the user id is given up, the process no longer has the
        // right to change its group.
        if (setgid(nobody) != 0 || setuid(nobody) != 0)
            _exit(2);
        std::string text;
        for (const auto& [name, attribute] : searchAll(dir.file("*.*"), kAttrArchive))
            text += name + "=" + std::to_string(attribute) + ";";
        // _exit leaves without running destructors or exit handlers, which belong to the parent,
        // whose temporary directory is still in use. Status 2 means the change of user failed, 3
        // that the text was not written in full.
        _exit(write(channel[1], text.data(), text.size()) == static_cast<ssize_t>(text.size()) ? 0
                                                                                               : 3);
    }
    // While the parent keeps its own write end open, the read loop below would never see the end
    // of the data.
    close(channel[1]);
    std::string text;
    char buffer[256];
    for (ssize_t n; (n = read(channel[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<std::size_t>(n));
    close(channel[0]);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    // In decimal, 33 is 0x21 and 32 is 0x20. The map sorts by name, so locked comes before open.
    EXPECT_EQ(text, "locked=33;open=32;");
}

TEST(MatchesPattern, WildcardsAsDosUsesThem) {
    struct Case {
        const char* name;
        const char* pattern;
        bool matches;
    };
    // "*." takes only names without an extension, so fid matches and a.b does not. "?" stands for
    // exactly one character, which is why sample.fd fails against f?d. "*" may stand for nothing,
    // as at the end of "a*b*" or for an empty name, while an empty pattern does not match x.
    const Case cases[] = {
        {"anything", "*.*", true},
        {"a.b.c", "*", true},
        {"fid", "*.", true},
        {"SAMPLE.FID", "s*.f?d", true},
        {"sample.fd", "s*.f?d", false},
        {"ab", "a*b*", true},
        {"abc", "a*c", true},
        {"a.b", "*.", false},
        {"abd", "a*c", false},
        {"1r", "1R", true},
        {"", "*", true},
        {"x", "", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(matchesPattern(c.name, c.pattern), c.matches) << c.name << " ~ " << c.pattern;
}

}  // namespace
}  // namespace qolmar
