/*
 * Checks the replacing of a file by way of a temporary: create prepares a temporary for a target,
 * writes reach it through file(), finish ends the writing and commit puts it in the target's
 * place. Until the commit the target's path shows the old contents or nothing, and an object
 * destroyed before that leaves no temporary. A commit without a finish before it works too. The
 * tests read the target back as text and count what else is left in the directory.
 */
#include "platform/ReplacementFile.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "support/TempDir.h"

namespace qolmar {
namespace {

namespace fs = std::filesystem;
using test::readAll;
using test::TempDir;

std::string text(const std::string& path) {
    const auto bytes = readAll(path);
    return std::string(bytes.begin(), bytes.end());
}

bool write(ReplacementFile& out, std::string_view s) {
    return out.file().write(s.data(), s.size());
}

// Every entry of the directory besides the names given: what a replacement left behind.
int strayEntries(const TempDir& dir, std::initializer_list<std::string> keep) {
    int n = 0;
    for (const auto& e : fs::directory_iterator(dir.path())) {
        bool kept = false;
        for (const auto& k : keep)
            kept = kept || e.path().filename() == k;
        n += kept ? 0 : 1;
    }
    return n;
}

TEST(ReplacementFile, TheTargetKeepsItsOldContentsUntilTheCommit) {
    TempDir dir;
    const std::string target = dir.write("spec.dat", "old");
    ReplacementFile out;
    ASSERT_TRUE(out.create(target));
    // The temporary has to stand beside the target, because a rename cannot cross file systems.
    EXPECT_EQ(splitPath(out.temporaryPath()).dir, dir.path().string() + "/");
    ASSERT_TRUE(write(out, "new contents"));
    ASSERT_TRUE(out.finish());
    EXPECT_EQ(text(target), "old");
    ASSERT_TRUE(out.commit());
    EXPECT_EQ(text(target), "new contents");
    EXPECT_EQ(strayEntries(dir, {"spec.dat"}), 0);
}

TEST(ReplacementFile, DroppedWithoutCommitLeavesNothingBehind) {
    TempDir dir;
    const std::string target = dir.write("spec.dat", "old");
    {
        // The inner block ends the object's life, so its destructor has run before the checks.
        ReplacementFile out;
        ASSERT_TRUE(out.create(target));
        ASSERT_TRUE(write(out, "half"));
    }
    EXPECT_EQ(text(target), "old");
    EXPECT_EQ(strayEntries(dir, {"spec.dat"}), 0);

    // A new target that was never committed does not appear at all.
    {
        ReplacementFile out;
        ASSERT_TRUE(out.create(dir.file("new.dat")));
        // Even finished contents stay out of the target's path without a commit.
        ASSERT_TRUE(out.finish());
    }
    EXPECT_FALSE(fs::exists(dir.file("new.dat")));
    EXPECT_EQ(strayEntries(dir, {"spec.dat"}), 0);
}

TEST(ReplacementFile, TwoReplacementsOfOneTargetNeverShareATemporary) {
    TempDir dir;
    const std::string target = dir.file("spec.dat");
    ReplacementFile a, b;
    ASSERT_TRUE(a.create(target));
    ASSERT_TRUE(b.create(target));
    EXPECT_NE(a.temporaryPath(), b.temporaryPath());
    ASSERT_TRUE(write(a, "a"));
    ASSERT_TRUE(write(b, "b"));
    ASSERT_TRUE(a.commit());
    ASSERT_TRUE(b.commit());
    // Each commit replaces the whole file, so the later one wins.
    EXPECT_EQ(text(target), "b");
}

TEST(ReplacementFile, AnExistingTargetIsFoundInAnyLetterCaseAndThroughALink) {
    TempDir dir;
    dir.write("ACQUS", "old");
    ReplacementFile out;
    ASSERT_TRUE(out.create(dir.file("acqus")));
    ASSERT_TRUE(write(out, "new"));
    ASSERT_TRUE(out.commit());
    // The existing spelling is kept, and no second file appears under the requested one.
    EXPECT_EQ(text(dir.file("ACQUS")), "new");
    EXPECT_FALSE(fs::exists(dir.file("acqus")));

    dir.write("real/1r", "old data");
    fs::create_symlink(dir.file("real/1r"), dir.file("link"));
    ASSERT_TRUE(out.create(dir.file("link")));
    ASSERT_TRUE(write(out, "new data"));
    ASSERT_TRUE(out.commit());
    // Replacing the link itself would leave real/1r with the old data, so the link has to be
    // followed.
    EXPECT_TRUE(fs::is_symlink(dir.file("link")));
    EXPECT_EQ(text(dir.file("real/1r")), "new data");
}

TEST(ReplacementFile, ATargetOfTheLongestPathHasRoomForItsTemporary) {
    TempDir dir;
    std::string deep = dir.path().string();
    // Adds folders of at most 60 characters until the path has 230: from 20 it grows to 81, 142
    // and 203, then a slash and 26 characters end it. The loop condition keeps 229 - size from
    // wrapping below zero.
    while (deep.size() < 230)
        deep += "/" + std::string(std::min<std::size_t>(60, 229 - deep.size()), 'd');
    fs::create_directories(deep);
    const std::string target = deep + "/" + std::string(kMaxPathLength - deep.size() - 1, 's');
    ASSERT_EQ(target.size(), kMaxPathLength);
    ReplacementFile out;
    ASSERT_TRUE(out.create(target));
    ASSERT_TRUE(write(out, "deep"));
    ASSERT_TRUE(out.commit());
    EXPECT_EQ(text(target), "deep");
}

TEST(ReplacementFile, TheReplacedFileKeepsItsPermissions) {
    TempDir dir;
    const std::string target = dir.write("spec.dat", "old");
    fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    ReplacementFile out;
    ASSERT_TRUE(out.create(target));
    // Nothing was written, so an empty file takes the target's place, still with the old mode
    // 0640.
    ASSERT_TRUE(out.commit());
    EXPECT_EQ(fs::status(target).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST(ReplacementFile, RefusesWhatItCannotReplace) {
    TempDir dir;
    fs::create_directory(dir.file("sub"));
    ReplacementFile out;
    EXPECT_FALSE(out.create(""));
    EXPECT_FALSE(out.create(dir.file("sub")));
    EXPECT_FALSE(out.create(dir.file("missing/spec.dat")));
    // One name of 300 characters exceeds the 255 bytes that common file systems allow.
    EXPECT_FALSE(out.create(dir.file(std::string(300, 'x'))));
    // A directory the user cannot write into (root writes everywhere, so only as a user).
    if (geteuid() != 0) {
        fs::permissions(dir.file("sub"), fs::perms::owner_read | fs::perms::owner_exec);
        EXPECT_FALSE(out.create(dir.file("sub/spec.dat")));
        fs::permissions(dir.file("sub"), fs::perms::owner_all);
    }
    // After a failed create there is nothing to commit.
    EXPECT_FALSE(out.commit());
    EXPECT_EQ(strayEntries(dir, {"sub"}), 0);
}

}  // namespace
}  // namespace qolmar
