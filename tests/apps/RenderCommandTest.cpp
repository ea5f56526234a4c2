// "qolmar-cli render": the picture is the main screen as the viewer shows it after start-up (the
// golden image), with or without a file argument, with the viewer's settings file; a picture
// that cannot be written is a failure with a message.
#include "RenderCommand.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <sstream>

#include "platform/HostDirectory.h"
#include "platform/PngFile.h"
#include "shell/GoldenImage.h"
#include "support/FamilyFixtures.h"
#include "support/HangGuard.h"
#include "support/ScopedVariable.h"
#include "support/SettingsFixture.h"
#include "support/TempDir.h"

namespace qolmar {
namespace {

namespace fs = std::filesystem;

class RenderCommand : public ::testing::Test {
  protected:
    RenderCommand() : home_(currentDirectory()) { changeDirectory(dir.path().string()); }
    ~RenderCommand() override { changeDirectory(home_); }

    // The picture with a file argument (or none), and what the command said.
    Framebuffer render(const std::string& file, std::string& said) {
        std::ostringstream err;
        EXPECT_EQ(runRender(err, {file, outDir.file("screen.png"), 1, QOLMAR_PROGRAM_DIR}), 0);
        said = err.str();
        Framebuffer picture;
        EXPECT_TRUE(readPng(outDir.file("screen.png"), picture));
        return picture;
    }

    test::TempDir dir;
    test::TempDir outDir;  // apart, so the picture does not show up in the Files List
    test::TempDir settingsDir;
    test::ScopedVariable settings{"QOLMAR_SETTINGS", settingsDir.file("qolmar.sta")};

  private:
    std::string home_;
};

TEST_F(RenderCommand, DrawsTheMainScreenOfTheCurrentDirectory) {
    std::ostringstream err;
    EXPECT_EQ(runRender(err, {"", outDir.file("screen.png"), 1, QOLMAR_PROGRAM_DIR}), 0);
    EXPECT_EQ(err.str(), "");
    Framebuffer picture;
    ASSERT_TRUE(readPng(outDir.file("screen.png"), picture));
    EXPECT_TRUE(test::matchesGolden(picture, "main-screen"));
}

// FILE is loaded as the viewer's argument: one that loads is drawn; one that does not is
// reported (one line, exit code 2) and the picture is still written, showing what the viewer
// shows then: the main screen without a spectrum.
TEST_F(RenderCommand, AFileThatDoesNotLoadIsReportedAndThePictureStillWritten) {
    dir.write("spectrum.clm", test::calmFile({.size = 100, .widthHz = 99.0, .hzPerPoint = 1.0},
                                             std::vector<std::int16_t>(100, 500)));
    ASSERT_EQ(mkfifo(dir.file("pipe.clm").c_str(), 0600), 0);
    struct Case {
        const char* file;
        int exitCode;
        const char* message;  // the start of the one line on err
    };
    const Case cases[] = {
        {"spectrum.clm", 0, ""},
        {"missing.1r", 2, "qolmar-cli render: missing.1r: no format"},
        {"pipe.clm", 2, "qolmar-cli render: pipe.clm: input/output error"},
    };
    const auto render = [this](const std::string& file, std::ostream& err) {
        fs::remove(outDir.file("screen.png"));
        const int code = runRender(err, {file, outDir.file("screen.png"), 1, QOLMAR_PROGRAM_DIR});
        Framebuffer picture;
        EXPECT_TRUE(readPng(outDir.file("screen.png"), picture)) << file;
        return std::pair{code, picture};
    };
    std::ostringstream none;
    const Framebuffer plain = render("", none).second;
    const test::HangGuard guard("render of a named pipe");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        std::ostringstream err;
        const auto [code, picture] = render(c.file, err);
        EXPECT_EQ(code, c.exitCode);
        const std::string said = err.str();
        EXPECT_EQ(said.rfind(c.message, 0), 0u) << said;
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), c.exitCode == 0 ? 0 : 1);
        EXPECT_EQ(picture == plain, c.exitCode != 0);
    }
}

TEST_F(RenderCommand, TheSettingsFileIsTheViewers) {
    std::vector<std::int16_t> samples(256);
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<std::int16_t>(i % 32 == 0 ? 20000 : 0);
    const test::CalmHeader h{.size = 256, .widthHz = 255.0, .hzPerPoint = 1.0};
    dir.write("s.cal", test::calmFile(h, samples));
    std::filesystem::create_directory(dir.path() / "saved");
    std::string said;
    const Framebuffer here = render("", said);  // no settings file: the list of this directory
    settingsDir.write(
        "qolmar.sta",
        test::settingsBytes(
            {.spectrumColor = 12, .scaleColor = 14, .directory = (dir.path() / "saved").string()}));
    // The Files List's rows below the path lines.
    const auto rows = [](const Framebuffer& f) { return test::pixelsOf(f, 0, 45, 118, 36); };
    const auto count = [](const Framebuffer& f, int colour) {
        int n = 0;
        for (const std::uint8_t p : test::pixelsOf(f, 138, 15, 500, 292))
            n += p == colour ? 1 : 0;
        return n;
    };
    // Without FILE the list is in the saved directory, which holds nothing but "..".
    const Framebuffer saved = render("", said);
    EXPECT_EQ(said, "");
    EXPECT_NE(rows(saved), rows(here));
    // With FILE the list stays here, and the spectrum is drawn in the saved colours.
    const Framebuffer drawn = render("s.cal", said);
    EXPECT_EQ(said, "");
    EXPECT_EQ(rows(drawn), rows(here));
    EXPECT_GT(count(drawn, 12), 50);
    EXPECT_EQ(count(drawn, 3), 0);
    EXPECT_GT(count(drawn, 14), 50);  // the axis

    // A file it refuses is said on one line, and the built-in settings draw the picture.
    settingsDir.write("qolmar.sta", std::string_view("x"));
    EXPECT_TRUE(test::sameScreen(render("", said), here));
    EXPECT_EQ(said.rfind("qolmar-cli render: the settings file ", 0), 0u) << said;
    EXPECT_EQ(said.find('\n'), said.size() - 1) << said;
}

// Every refusal comes before a picture is written, and a failed write names the file and the
// host's reason. A name that promises another kind of picture is refused: the file would be a
// PNG whatever it is called.
TEST_F(RenderCommand, APictureThatCannotBeWrittenOrIsNoPngFails) {
    struct Case {
        RenderRequest request;
        std::string message;
    };
    const std::string missing = (dir.path() / "no" / "such" / "x.png").string();
    const Case cases[] = {
        {{"", missing, 1, QOLMAR_PROGRAM_DIR},
         "qolmar-cli render: " + missing + ": cannot be written: No such file or directory\n"},
        {{"", outDir.file("x.png"), 9, QOLMAR_PROGRAM_DIR},
         "qolmar-cli render: the scale must be 1 to 8\n"},
        {{"", outDir.file("x.jpg"), 1, QOLMAR_PROGRAM_DIR},
         "qolmar-cli render: " + outDir.file("x.jpg") +
             ": the picture is written as PNG; name it *.png\n"},
        {{"", outDir.file("x"), 1, QOLMAR_PROGRAM_DIR},
         "qolmar-cli render: " + outDir.file("x") +
             ": the picture is written as PNG; name it *.png\n"},
    };
    for (const Case& c : cases) {
        std::ostringstream err;
        EXPECT_EQ(runRender(err, c.request), 2) << c.request.output;
        EXPECT_EQ(err.str(), c.message);
        EXPECT_TRUE(fs::is_empty(outDir.path())) << c.request.output;
    }
    // The extension in any letter case.
    std::ostringstream err;
    EXPECT_EQ(runRender(err, {"", outDir.file("x.PNG"), 1, QOLMAR_PROGRAM_DIR}), 0) << err.str();
}

}  // namespace
}  // namespace qolmar
