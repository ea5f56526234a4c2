// "qolmar-cli render": the picture is the main screen as the viewer shows it after start-up (the
// golden image), with or without a file argument, and a picture that cannot be written is a
// failure with a message.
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
#include "support/TempDir.h"

namespace qolmar {
namespace {

namespace fs = std::filesystem;

class RenderCommand : public ::testing::Test {
  protected:
    RenderCommand() : home_(currentDirectory()) { changeDirectory(dir.path().string()); }
    ~RenderCommand() override { changeDirectory(home_); }

    test::TempDir dir;
    test::TempDir outDir;  // apart, so the picture does not show up in the Files List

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

TEST_F(RenderCommand, APictureThatCannotBeWrittenFails) {
    struct Case {
        RenderRequest request;
        std::string message;
    };
    const Case cases[] = {
        {{"", (dir.path() / "no" / "such" / "x.png").string(), 1, QOLMAR_PROGRAM_DIR},
         "qolmar-cli render: cannot write "},
        {{"", (dir.path() / "x.png").string(), 9, QOLMAR_PROGRAM_DIR},
         "qolmar-cli render: the scale must be 1 to 8"},
    };
    for (const Case& c : cases) {
        std::ostringstream err;
        EXPECT_EQ(runRender(err, c.request), 1);
        EXPECT_EQ(err.str().rfind(c.message, 0), 0u) << err.str();
    }
}

}  // namespace
}  // namespace qolmar
