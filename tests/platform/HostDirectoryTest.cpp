// The current directory, the root test, the program directory and file identity on real
// temporary directories.
#include "platform/HostDirectory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/HostFile.h"
#include "support/TempDir.h"

namespace qolmar {
namespace {

namespace fs = std::filesystem;
using test::TempDir;

// Puts the current directory back however the test ends.
struct KeepCurrentDirectory {
    ~KeepCurrentDirectory() { changeDirectory(start); }
    // The start is recorded when the object is built, so it has to be declared before the first
    // change of directory in a test.
    std::string start = currentDirectory();
};

TEST(HostDirectory, ChangeAndRestoreTheCurrentDirectory) {
    KeepCurrentDirectory keep;
    TempDir dir;
    fs::create_directories(dir.path() / "exp" / "pdata");
    // The checks below compare path text. Resolving symbolic links first keeps them valid where
    // the temporary directory is itself reached through a link.
    const std::string base = fs::canonical(dir.path()).string();

    ASSERT_TRUE(changeDirectory(dir.file("EXP")));  // through the letter-case rule
    EXPECT_EQ(currentDirectory(), base + "/exp");
    ASSERT_TRUE(changeDirectory("pdata"));  // relative to the current directory
    EXPECT_EQ(currentDirectory(), base + "/exp/pdata");
    ASSERT_TRUE(changeDirectory(".."));
    EXPECT_EQ(currentDirectory(), base + "/exp");

    // A failed change leaves the current directory where it was.
    dir.write("exp/file", "x");
    // One character past the limit, so the length alone is enough to refuse it.
    const std::string tooLong(kMaxPathLength + 1, 'x');
    // Four ways to fail: a name that does not exist, a regular file, a path over the limit and an
    // empty path. The directory is checked after each one, so a partial change by one case cannot
    // hide behind the next.
    for (const std::string& bad :
         {dir.file("missing"), dir.file("exp/file"), tooLong, std::string()}) {
        EXPECT_FALSE(changeDirectory(bad)) << bad;
        EXPECT_EQ(currentDirectory(), base + "/exp") << bad;
    }

    ASSERT_TRUE(changeDirectory(keep.start));
    EXPECT_EQ(currentDirectory(), keep.start);
}

TEST(HostDirectory, TheRootIsTheTopOfTheFileSystem) {
    struct Case {
        const char* path;
        bool root;
    };
    // A trailing separator does not make a root, and neither an empty path nor a drive-letter path
    // counts as one here.
    const Case cases[] = {
        {"/", true}, {"/tmp", false}, {"/tmp/", false}, {"", false}, {"C:\\", false}};
    for (const Case& c : cases)
        EXPECT_EQ(isRootDirectory(c.path), c.root) << c.path;
}

TEST(HostDirectory, TheProgramDirectoryIsTheExecutablesWhereverTheProgramRuns) {
    KeepCurrentDirectory keep;
    const std::string dir = programDirectory();
    ASSERT_FALSE(dir.empty());
    EXPECT_TRUE(fs::path(dir).is_absolute());
    // The result ends in a separator, so callers append a file name directly, as the next check
    // does.
    EXPECT_EQ(dir.back(), kPathSeparator);
    // The name is that of the test executable itself, so this line must change along with the name
    // of the program.
    EXPECT_TRUE(fileExists(dir + "platform_file_tests"));

    TempDir elsewhere;
    ASSERT_TRUE(changeDirectory(elsewhere.path().string()));
    // Asked again from another directory, the answer must be the same, so it cannot depend on the
    // current directory.
    EXPECT_EQ(programDirectory(), dir);
}

TEST(HostFile, SameFileComparesTheFileOnDiskNotTheSpelling) {
    TempDir dir;
    dir.write("exp/1r", "data");
    dir.write("exp/twin", "data");
    fs::create_hard_link(dir.path() / "exp/1r", dir.path() / "hard");
    fs::create_symlink(dir.path() / "exp/1r", dir.path() / "soft");
    const std::string one = dir.file("exp/1r");
    struct Case {
        std::string other;
        bool same;
    };
    // The last entry is a name of the full permitted length; with the directory in front the path
    // is over the limit, and the answer is false rather than an error.
    const Case cases[] = {
        {one, true},
        {dir.file("exp/../exp/./1r"), true},
        {dir.file("EXP/1R"), true},  // the letter-case rule finds the same file
        {dir.file("hard"), true},
        {dir.file("soft"), true},
        {dir.file("exp/twin"), false},  // equal contents, another file
        {dir.file("exp/missing"), false},
        {dir.file(std::string(kMaxPathLength, 'x')), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(sameFile(one, c.other), c.same) << c.other;
    // A missing file is not even the same as itself, so equal spelling alone must not give true.
    EXPECT_FALSE(sameFile(dir.file("gone"), dir.file("gone")));
}

}  // namespace
}  // namespace qolmar
