#include "platform/FileAccess.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "support/ChildProcess.h"
#include "support/TempDir.h"

namespace qolmar {
namespace {

namespace fs = std::filesystem;

TEST(FileAccess, TellsWhyAFileCannotBeRead) {
    test::TempDir dir;
    dir.write("ACQUS", "##TITLE= x\n");
    ASSERT_EQ(mkfifo(dir.file("pipe").c_str(), 0600), 0);
    struct Case {
        std::string path;
        FileAccess expected;
    };
    const Case cases[] = {
        {dir.file("acqus"), FileAccess::Readable},  // found whatever its letter case
        {dir.file("missing"), FileAccess::Missing},
        {dir.file("ACQUS/inside"), FileAccess::Missing},
        {"", FileAccess::Missing},
        {dir.path().string(), FileAccess::Directory},
        {dir.file("pipe"), FileAccess::NotRegular},  // answered at once, never opened
        {dir.file(std::string(300, 'x')), FileAccess::PathTooLong},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fileAccess(c.path), c.expected) << c.path;
    EXPECT_EQ(fileAccessText(FileAccess::Missing), "the file does not exist");
}

// The superuser reads every file, so under it the check runs as an ordinary user in a child.
TEST(FileAccess, AFileTheUserMayNotReadIsNoPermission) {
    test::TempDir dir;
    const std::string file = dir.write("locked", "x");
    fs::permissions(dir.path(), fs::perms::all);
    fs::permissions(file, fs::perms::owner_write);
    const auto check = [&] { return fileAccess(file) == FileAccess::NoPermission; };
    EXPECT_EQ(test::runInChild(check, {.asOrdinaryUser = true}), test::ChildOutcome::Passed);
}

}  // namespace
}  // namespace qolmar
