// Where the settings file is: the variable of the user's choice, the XDG folder, the home
// folder, and the site default in the program directory while the user has none.
#include "platform/SettingsLocation.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "platform/HostDirectory.h"
#include "support/ScopedVariable.h"
#include "support/TempDir.h"

namespace qolmar {
namespace {

using test::ScopedVariable;
using test::TempDir;

TEST(SettingsLocation, TheUsersFileFollowsTheFirstVariableThatIsSet) {
    TempDir here;
    const std::string home = currentDirectory();
    ASSERT_TRUE(changeDirectory(here.path().string()));
    // Read back after the change because the system may spell the path differently from TempDir,
    // for example with links resolved. The relative case is compared with this spelling.
    const std::string cwd = currentDirectory();
    struct Case {
        const char* what;
        // nullopt is a variable that is not set at all; an empty string is one that is set but has
        // no text.
        std::optional<std::string> qolmarSettings, xdgConfigHome, homeDir;
        std::string expected;
    };
    // The XDG folder gets qolmar/qolmar.sta appended, the home folder .config/qolmar/qolmar.sta.
    // With "rel" and /h the relative folder is skipped, so the answer is
    // /h/.config/qolmar/qolmar.sta. With no variable set the user's path is empty.
    const Case cases[] = {
        {"QOLMAR_SETTINGS first", "/a/b.sta", "/x", "/h", "/a/b.sta"},
        {"QOLMAR_SETTINGS relative to the current directory", "mine.sta", "/x", "/h",
         cwd + "/mine.sta"},
        {"empty QOLMAR_SETTINGS is unset", "", "/x", "/h", "/x/qolmar/qolmar.sta"},
        {"XDG_CONFIG_HOME", std::nullopt, "/x", "/h", "/x/qolmar/qolmar.sta"},
        {"a relative XDG_CONFIG_HOME is passed over", std::nullopt, "rel", "/h",
         "/h/.config/qolmar/qolmar.sta"},
        {"HOME", std::nullopt, std::nullopt, "/h", "/h/.config/qolmar/qolmar.sta"},
        {"nothing set", std::nullopt, std::nullopt, std::nullopt, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ScopedVariable a("QOLMAR_SETTINGS", c.qolmarSettings);
        const ScopedVariable b("XDG_CONFIG_HOME", c.xdgConfigHome);
        const ScopedVariable d("HOME", c.homeDir);
        const SettingsLocation at = settingsLocation("/opt/qolmar/bin/");
        EXPECT_EQ(at.userFile, c.expected);
        // The site default comes from the program directory, whatever the variables hold.
        EXPECT_EQ(at.siteDefault, "/opt/qolmar/bin/qolmar.sta");
    }
    // The current directory belongs to the whole process, so later tests would otherwise start in
    // the temporary one.
    changeDirectory(home);
}

TEST(SettingsLocation, TheSiteDefaultIsReadWhileNothingStandsAtTheUsersPath) {
    TempDir user, program;
    const ScopedVariable v("QOLMAR_SETTINGS", user.file("qolmar.sta"));
    const SettingsLocation at = settingsLocation(program.path().string() + "/");
    // The choice is made when fileToRead is called, not when the location is built: the same
    // object answers differently below once something stands at the user's path.
    EXPECT_EQ(at.fileToRead(), program.file("qolmar.sta"));
    // Anything at the user's path is the user's: a directory there is not passed over.
    std::filesystem::create_directory(user.file("qolmar.sta"));
    EXPECT_EQ(at.fileToRead(), user.file("qolmar.sta"));
    std::filesystem::remove(user.file("qolmar.sta"));
    user.write("qolmar.sta", "x");
    EXPECT_EQ(at.fileToRead(), user.file("qolmar.sta"));
}

TEST(HostDirectory, CreateDirectoriesMakesTheMissingFoldersOnly) {
    TempDir dir;
    EXPECT_TRUE(createDirectories((dir.path() / "a" / "b" / "c").string()));
    EXPECT_TRUE(std::filesystem::is_directory(dir.path() / "a" / "b" / "c"));
    EXPECT_TRUE(createDirectories((dir.path() / "a").string()));  // there already
    dir.write("file", "x");
    // A plain file in the middle of a path cannot hold a folder.
    EXPECT_FALSE(createDirectories((dir.path() / "file" / "sub").string()));
    EXPECT_FALSE(createDirectories(""));
    EXPECT_FALSE(createDirectories(std::string(300, 'a')));
}

}  // namespace
}  // namespace qolmar
