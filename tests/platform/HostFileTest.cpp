/*
 * Checks file access on real temporary directories: splitting paths, finding names whatever their
 * letter case, and opening, creating, renaming and erasing files. A look-up prefers the exact
 * spelling and falls back to a name that differs only in case, and most tests reach their files
 * through that rule. Opening is limited to regular files and to paths within the length limit. A
 * listing scope changes where the fallback gets its names, so the last test depends on the order
 * of its writes and look-ups.
 */
#include "platform/HostFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "platform/DirectoryListing.h"
#include "support/HangGuard.h"
#include "support/TempDir.h"

namespace qolmar {
namespace {

using test::TempDir;

TEST(SplitPath, DividesDirectoryNameAndExtension) {
    struct Case {
        const char* path;
        const char* dir;
        const char* name;
        const char* ext;
    };
    // The directory keeps its final separator and the extension keeps its dot, so the three parts
    // joined give the path again. Only the last dot divides: a.b.c gives a.b and .c. The name ..
    // is kept whole, not taken as a name with an empty extension.
    const Case cases[] = {
        {"/data/exp/1r", "/data/exp/", "1r", ""},
        {"/data/SPEC.FID", "/data/", "SPEC", ".FID"},
        {"a.b.c", "", "a.b", ".c"},
        {"/data/..", "/data/", "..", ""},
        {"dir/", "dir/", "", ""},
    };
    for (const Case& c : cases) {
        const PathParts p = splitPath(c.path);
        EXPECT_EQ(p.dir, c.dir) << c.path;
        EXPECT_EQ(p.name, c.name) << c.path;
        EXPECT_EQ(p.ext, c.ext) << c.path;
    }
}

TEST(HostFile, LetterCaseIsResolvedWithTheExactSpellingPreferred) {
    TempDir dir;
    dir.write("acqus", "lower");
    dir.write("Sub/Data.1R", "nested");
    EXPECT_TRUE(fileExists(dir.file("ACQUS")));
    EXPECT_TRUE(fileExists(dir.file("sub/DATA.1r")));
    EXPECT_FALSE(fileExists(dir.file("ACQU")));
    EXPECT_TRUE(directoryExists(dir.file("SUB")));

    // From here two names differ only in case, so each open must pick its exact match. This needs
    // a file system that tells letter case apart.
    dir.write("ACQUS", "upper");
    HostFile f;
    char text[5] = {};
    ASSERT_TRUE(f.open(dir.file("ACQUS")));
    EXPECT_EQ(f.read(text, 5), 5);
    EXPECT_EQ(std::string(text, 5), "upper");
    // The same object is opened again without a close; the read must come from the start of the
    // new file.
    ASSERT_TRUE(f.open(dir.file("acqus")));
    EXPECT_EQ(f.read(text, 5), 5);
    EXPECT_EQ(std::string(text, 5), "lower");
}

TEST(HostFile, ReadsWritesSeeksAndTellsTheSize) {
    TempDir dir;
    HostFile f;
    ASSERT_TRUE(f.create(dir.file("NewName.dat")));
    EXPECT_TRUE(f.write("abcdef", 6));
    EXPECT_EQ(f.size(), 6);
    f.close();
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "NewName.dat"));  // spelling kept

    ASSERT_TRUE(f.open(dir.file("newname.DAT")));
    // Four of the six bytes are skipped, so a request for eight returns the 2 that remain, and the
    // next returns 0 for the end of the file.
    ASSERT_TRUE(f.seek(4));
    char buf[8];
    EXPECT_EQ(f.read(buf, sizeof buf), 2);
    EXPECT_EQ(f.read(buf, sizeof buf), 0);
    EXPECT_FALSE(f.seek(-1));
}

TEST(HostFile, CreatingOverAnExistingFileReusesItsSpelling) {
    TempDir dir;
    dir.write("procs", "old");
    HostFile f;
    ASSERT_TRUE(f.create(dir.file("PROCS")));
    EXPECT_TRUE(f.write("new", 3));
    f.close();
    EXPECT_EQ(test::readAll(dir.file("procs")), std::vector<std::uint8_t>({'n', 'e', 'w'}));
    // On a file system that ignores case PROCS also exists, but as the same file. Only a second,
    // separate file fails the check.
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "PROCS") &&
                 !std::filesystem::equivalent(dir.path() / "PROCS", dir.path() / "procs"));
}

TEST(HostFile, RenameAndErase) {
    TempDir dir;
    dir.write("one", "1");
    // The source is found through the letter-case rule, while the target does not exist yet and
    // takes the spelling given.
    EXPECT_TRUE(renameFile(dir.file("ONE"), dir.file("two")));
    EXPECT_TRUE(fileExists(dir.file("two")));
    EXPECT_FALSE(fileExists(dir.file("one")));
    EXPECT_TRUE(eraseFile(dir.file("TWO")));
    EXPECT_FALSE(fileExists(dir.file("two")));
    EXPECT_FALSE(eraseFile(dir.file("two")));
}

TEST(HostFile, PathsOverTheLimitAreRefusedNotCut) {
    TempDir dir;
    const std::string name(std::size_t{300} - dir.path().string().size(), 'x');
    const std::string longPath = dir.file(name);
    // Without this the refusals below would prove nothing if the limit were raised beyond the
    // length of the path.
    ASSERT_GT(longPath.size(), kMaxPathLength);
    HostFile f;
    EXPECT_FALSE(f.create(longPath));
    EXPECT_FALSE(f.open(longPath));
    EXPECT_FALSE(fileExists(longPath));
    EXPECT_FALSE(f.open(dir.file("missing")));
    EXPECT_FALSE(f.open(dir.path().string()));  // a directory is not a file
}

// A named pipe would make an open for reading wait for a writer for ever, and a device is no
// spectrum: only regular files open, and the refusal is immediate.
TEST(HostFile, OnlyRegularFilesOpenAndNothingWaits) {
    namespace fs = std::filesystem;
    TempDir dir;
    dir.write("real", "data");
    // Nothing ever opens the other end of this pipe, so a plain blocking open for reading would
    // never return.
    ASSERT_EQ(mkfifo(dir.file("pipe").c_str(), 0600), 0);
    fs::create_symlink(dir.file("pipe"), dir.file("to-pipe"));
    fs::create_symlink("/dev/zero", dir.file("to-zero"));
    fs::create_symlink("/dev/null", dir.file("to-null"));
    fs::create_symlink(dir.file("real"), dir.file("to-real"));
    fs::create_directory(dir.path() / "folder");

    const test::HangGuard guard("opening a named pipe or a device");
    // PIPE reaches the pipe through the letter-case rule, and the links show that the type of the
    // target counts, not that of the link.
    for (const char* name : {"pipe", "PIPE", "to-pipe", "to-zero", "to-null", "folder"}) {
        HostFile f;
        EXPECT_FALSE(f.open(dir.file(name))) << name;
        // Opening for writing takes the same check. On Linux a read-write open of a pipe does not
        // wait, so it would succeed if the type were not tested.
        EXPECT_FALSE(f.open(dir.file(name), true)) << name;
        EXPECT_FALSE(f.isOpen()) << name;
        EXPECT_FALSE(fileExists(dir.file(name))) << name;
    }
    HostFile f;
    ASSERT_TRUE(f.open(dir.file("to-real")));
    char text[4];
    EXPECT_EQ(f.read(text, 4), 4);
    ASSERT_TRUE(f.open(dir.file("real"), true));
    EXPECT_TRUE(f.write("DA", 2));
}

// Within a scope a directory is listed once: letter-case look-ups answer from that listing, so
// a name that appears later is found only once the scope has ended.
TEST(HostFile, ALetterCaseLookUpInAListingScopeUsesOneListing) {
    TempDir dir;
    dir.write("exp.aqs", "a");
    {
        const ListingScope scope;
        EXPECT_TRUE(fileExists(dir.file("exp.AQS")));
        EXPECT_EQ(resolveCase(dir.file("EXP.AQS")), dir.file("exp.aqs"));
        // Written after the look-ups above have used the listing, so the scope does not know this
        // name.
        dir.write("late.fqs", "f");
        EXPECT_FALSE(fileExists(dir.file("LATE.FQS")));  // not in the listing
        EXPECT_TRUE(fileExists(dir.file("late.fqs")));   // exact spellings ask the disk
        // If a nested scope took a listing of its own, the look-up below would find the late file.
        const ListingScope inner;                        // shares the open scope
        EXPECT_FALSE(fileExists(dir.file("LATE.FQS")));
    }
    EXPECT_TRUE(fileExists(dir.file("LATE.FQS")));
}

}  // namespace
}  // namespace qolmar
