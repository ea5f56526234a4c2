// The settings file on its own: its bytes for the built-in settings, the files it refuses whole
// (leaving every value as it was), reading at most the longest file there can be, and writing
// through a replacement that keeps the old file when the new one cannot be written.
#include "shell/SettingsFile.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/HeadlessPlatform.h"
#include "shell/Settings.h"
#include "spectrum/Spectrum.h"
#include "support/ChildProcess.h"
#include "support/SettingsFixture.h"
#include "support/TempDir.h"

namespace qolmar {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;
using test::readAll;
using test::TempDir;

// The built-in settings with the directory path: 19 bytes and the path.
Bytes defaultsWith(const std::string& path) {
    // The fields not named here keep the fixture's defaults, so the directory alone sets the
    // length: "/h/DATA" has 7 characters and gives 19 + 7 = 26 bytes.
    return test::settingsBytes({.directory = path});
}

class SettingsFileTest : public ::testing::Test {
  protected:
    // Seven characters, the directory that ends the expected bytes of the first test and sets
    // their length byte to 7.
    SettingsFileTest() { file.directory = "/h/DATA"; }

    // Declared in order of need: the spectrum is built on the heap budget, and the file on the
    // spectrum and the settings. The tests change the settings directly and see the change in what
    // the file serialises.
    HeapBudget heap;
    Spectrum spectrum{heap};
    Settings settings;
    SettingsFile file{spectrum, settings};
    TempDir dir;
};

TEST_F(SettingsFileTest, TheBuiltInSettingsAreTheTwentySixBytesOfTheWorkedExample) {
    // Offsets used by the tests below: 0 to 3 the spectrum, cursor, scale and mark colours; 4 and
    // 6 the mouse and beep delays, low byte first (C8 00 is 200); 8 the name's length, then
    // "Name"; 13 the export standard; 14 the sort order code; 15 the axis row (24 01 is 292); 17
    // the axis unit; 18 the directory's length, then its characters.
    const Bytes expected = {0x03, 0x05, 0x02, 0x0E, 0xC8, 0x00, 0x2C, 0x01, 0x04,
                            0x4E, 0x61, 0x6D, 0x65, 0x01, 0x01, 0x24, 0x01, 0x01,
                            0x07, 0x2F, 0x68, 0x2F, 0x44, 0x41, 0x54, 0x41};
    EXPECT_EQ(file.Serialise(), expected);
    // The window's snapshot is the same form of the first nine values.
    const Bytes snapshot = file.Snapshot();
    // The nine values end with the sort order code at offset 14, so the axis row, axis unit and
    // directory stay out of the snapshot.
    EXPECT_EQ(snapshot, Bytes(expected.begin(), expected.begin() + 15));
}

TEST_F(SettingsFileTest, AFileIsTakenWholeOrNotAtAll) {
    const Bytes good = defaultsWith("/h/DATA");
    // Changes one byte of a good file, so a refusal can only come from that value. The offset must
    // lie within the 26 bytes, as nothing checks it.
    const auto with = [&](std::size_t at, std::uint8_t v) {
        Bytes b = good;
        b[at] = v;
        return b;
    };
    // Two-byte values go low byte first: 510 is 0x01FE and is stored as FE 01.
    const auto with16 = [&](std::size_t at, std::uint16_t v) {
        Bytes b = good;
        b[at] = static_cast<std::uint8_t>(v & 0xFF);
        b[at + 1] = static_cast<std::uint8_t>(v >> 8);
        return b;
    };
    // The first n bytes: 10 leaves one letter of the four announced, 18 ends just before the
    // directory's length byte.
    const auto cut = [&](std::size_t n) { return Bytes(good.begin(), good.begin() + n); };
    Bytes longName = good;  // "Name" announced as 10 characters, one more than its field
    longName[8] = 10;
    // The six added letters make the announced length true and keep the later fields readable, so
    // only the limit on the name can refuse this file.
    longName.insert(longName.begin() + 13, {'x', 'x', 'x', 'x', 'x', 'x'});
    Bytes extra = good;
    extra.push_back(0);
    struct Case {
        const char* what;
        Bytes bytes;
        bool taken;
    };
    // Limits are tried from both sides where they matter: rows 15 and 306 are taken, 14 and 307
    // refused. The directory's length byte is set to 8 with 7 characters left, one past the end.
    const Case cases[] = {
        {"empty", {}, false},
        {"one byte", {3}, false},
        {"cut inside the sort order name", cut(10), false},
        {"cut before the directory", cut(18), false},
        {"a sort order name that runs past the end", with(8, 200), false},
        {"a directory that runs past the end", with(18, 8), false},
        {"a sort order name over its field", longName, false},
        {"a byte after the directory", extra, false},
        {"spectrum colour 16", with(0, 16), false},
        {"cursor colour 16", with(1, 16), false},
        {"scale colour 255", with(2, 255), false},
        {"mark colour 16", with(3, 16), false},
        {"mouse delay 510", with16(4, 510), false},
        {"beep delay 65535", with16(6, 65535), false},
        {"export standard 10, JCAMP-DX", with(13, 10), true},
        {"export standard 11", with(13, 11), false},
        {"sort order code 3", with(14, 3), false},
        {"axis row 14, above the plot", with16(15, 14), false},
        {"axis row 307, below the plot", with16(15, 307), false},
        {"axis row -1", with16(15, 0xFFFF), false},
        {"axis unit 2", with(17, 2), false},
        {"the built-in settings", good, true},
        {"export standard 0, refused only when exporting", with(13, 0), true},
        {"export standard 2, refused only when exporting", with(13, 2), true},
        {"mouse delay 500", with16(4, 500), true},
        {"axis row 15, the plot's top", with16(15, 15), true},
        {"axis row 306, the plot's bottom", with16(15, 306), true},
        {"an empty directory", defaultsWith(""), true},
        {"a directory of 255 characters", defaultsWith("/" + std::string(254, 'd')), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Values apart from the file's, so that taking or keeping them shows.
        settings = Settings{};
        settings.cursorColor = 9;
        settings.axisUnit = kAxisHz;
        file.directory = "before";
        // Taken after the values are set apart, so a refused file that had changed even one of
        // them would no longer match.
        const Bytes before = file.Serialise();
        // A taken file must serialise to the very bytes it was read from, which also shows that no
        // field was dropped or adjusted.
        EXPECT_EQ(file.Deserialise(ByteView(c.bytes.data(), c.bytes.size())), c.taken);
        if (c.taken)
            EXPECT_EQ(file.Serialise(), c.bytes);
        else
            EXPECT_EQ(file.Serialise(), before);
    }
}

TEST_F(SettingsFileTest, ReadingTellsAMissingFileFromOneThatCannotBeTaken) {
    struct Case {
        const char* what;
        // Called only when its case runs, so each file is made just before it is read.
        std::function<std::string()> make;
        SettingsFile::ReadResult expected;
    };
    const Case cases[] = {
        {"no file", [&] { return dir.file("none.sta"); }, SettingsFile::ReadResult::NoFile},
        {"a directory in its place",
         [&] {
             fs::create_directory(dir.file("d.sta"));
             return dir.file("d.sta");
         },
         SettingsFile::ReadResult::Unreadable},
        {"a good file followed by 10 MB",
         [&] {
             Bytes b = defaultsWith("/elsewhere");
             // The valid settings stay at the front and the rest is filled up to 10 MiB, so a
             // reader that stopped after the directory would wrongly take the file.
             b.resize(10u << 20, 0x41);
             return dir.write("big.sta", b);
         },
         SettingsFile::ReadResult::Rejected},
        {"a good file", [&] { return dir.write("good.sta", defaultsWith("/elsewhere")); },
         SettingsFile::ReadResult::Taken},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Set anew for each case; otherwise a directory taken earlier could pass for one taken
        // now.
        file.directory = "before";
        EXPECT_EQ(file.Read(c.make()), c.expected);
        EXPECT_EQ(file.directory,
                  c.expected == SettingsFile::ReadResult::Taken ? "/elsewhere" : "before");
    }
}

TEST_F(SettingsFileTest, WritingMakesTheFolderAndReplacesTheFileInOneStep) {
    // Neither "config" nor "qolmar" exists yet, so the first write has to make both folders.
    const std::string path = (dir.path() / "config" / "qolmar" / "qolmar.sta").string();
    ASSERT_TRUE(file.Write(path));
    EXPECT_EQ(readAll(path), defaultsWith("/h/DATA"));
    settings.markColor = 1;
    ASSERT_TRUE(file.Write(path));
    // Offset 3 is the mark colour, which was 14 in the first write: the second write replaced the
    // contents.
    EXPECT_EQ(readAll(path)[3], 1);
    // Nothing but the file is left in its folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(fs::path(path).parent_path()), {}), 1);

    // A folder that cannot be made, a directory too long for its field.
    dir.write("plain", "x");
    // "plain" is an ordinary file, so no folder of that name can be made.
    EXPECT_FALSE(file.Write(dir.file("plain") + "/qolmar.sta"));
    // 256 characters with the slash, one more than the single length byte can hold.
    file.directory = "/" + std::string(255, 'd');
    EXPECT_FALSE(file.Write(path));
    EXPECT_EQ(readAll(path)[3], 1);
}

TEST_F(SettingsFileTest, AFileThatCannotBeReplacedKeepsItsOldContents) {
    const std::string path = dir.write("qolmar.sta", defaultsWith("/old"));
    // Without write permission on the folder no file can be created or renamed in it, which stops
    // a replacement before it touches the old file.
    fs::permissions(dir.path(), fs::perms::owner_read | fs::perms::owner_exec |
                                    fs::perms::group_read | fs::perms::group_exec |
                                    fs::perms::others_read | fs::perms::others_exec);
    const auto check = [&] {
        settings.markColor = 1;
        // The write comes first and must fail; only then is the file read back and compared.
        return !file.Write(path) && readAll(path) == defaultsWith("/old");
    };
    // As root every directory is writable: the check runs as an ordinary user.
    EXPECT_EQ(test::runInChild(check, {.asOrdinaryUser = true}), test::ChildOutcome::Passed);
}

}  // namespace
}  // namespace qolmar
