// "qolmar-cli render": the picture is the main screen as the viewer shows it after start-up (the
// golden image), with or without a file argument, and a picture that cannot be written is a
// failure with a message.
#include "RenderCommand.h"

#include <gtest/gtest.h>

#include <sstream>

#include "platform/HostDirectory.h"
#include "platform/PngFile.h"
#include "shell/GoldenImage.h"
#include "support/TempDir.h"

namespace qolmar {
namespace {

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
    const auto render = [this](const std::string& file) {
        std::ostringstream err;
        EXPECT_EQ(runRender(err, {file, outDir.file("screen.png"), 1, QOLMAR_PROGRAM_DIR}), 0);
        EXPECT_EQ(err.str(), "");
        Framebuffer picture;
        EXPECT_TRUE(readPng(outDir.file("screen.png"), picture));
        return picture;
    };
    Framebuffer plain = render("");
    EXPECT_TRUE(test::matchesGolden(plain, "main-screen"));

    // With a file argument the parameter boxes (rows 310 .. 323) show their values; the file
    // does not exist, so they are those of the empty spectrum. The rest is the same.
    Framebuffer withFile = render("spectrum.1r");
    const auto boxes = [](const Framebuffer& f) { return test::pixelsOf(f, 0, 310, 640, 14); };
    EXPECT_NE(boxes(withFile), boxes(plain));
    for (int y = 310; y <= 323; ++y) {
        withFile.putRow(0, y, 640, 0);
        plain.putRow(0, y, 640, 0);
    }
    EXPECT_TRUE(test::sameScreen(withFile, plain));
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
