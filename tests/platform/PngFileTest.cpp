/*
 * Checks that a screen written as a PNG reads back with the same colour numbers, and that a
 * refused file leaves the caller's screen as it was. The striped picture is the data for writePng,
 * while writeRgba goes to libpng directly so that a test can choose the exact RGBA values of one
 * pixel. Both tests work in a TempDir and fill the screen they read into with one colour first, so
 * that stale or partly stored pixels would show.
 */
#include "platform/PngFile.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstring>
#include <filesystem>
#include <vector>

#include "support/TempDir.h"

namespace qolmar {
namespace {

using test::TempDir;

// Blocks of 40 x 50 pixels step through all 16 colours: at (600, 100) the sum 15 + 2 = 17 wraps to
// colour 1.
Framebuffer stripes() {
    Framebuffer fb;
    for (int y = 0; y < Framebuffer::kHeight; ++y) {
        for (int x = 0; x < Framebuffer::kWidth; ++x) {
            fb.putPixel(x, y, static_cast<std::uint8_t>((x / 40 + y / 50) % 16));
        }
    }
    return fb;
}

// A 640 x 350 RGBA picture, white and opaque except one pixel.
bool writeRgba(const std::string& path, std::uint8_t r, std::uint8_t g, std::uint8_t b,
               std::uint8_t a) {
    std::vector<std::uint8_t> rgba(Framebuffer::kPixelCount * 4, 255);
    // Pixel 1000 counted row by row, four bytes each: column 360 of row 1.
    rgba[4 * 1000] = r;
    rgba[4 * 1000 + 1] = g;
    rgba[4 * 1000 + 2] = b;
    rgba[4 * 1000 + 3] = a;
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = Framebuffer::kWidth;
    image.height = Framebuffer::kHeight;
    image.format = PNG_FORMAT_RGBA;
    return png_image_write_to_file(&image, path.c_str(), 0, rgba.data(), 0, nullptr) != 0;
}

TEST(PngFile, ScreenRoundTripsThroughAFile) {
    TempDir dir;
    const Framebuffer fb = stripes();
    ASSERT_TRUE(writePng(fb, dir.file("screen.png")));
    Framebuffer back;
    back.fill(9);
    ASSERT_TRUE(readPng(dir.file("screen.png"), back));
    EXPECT_TRUE(back == fb);

    ASSERT_TRUE(writeRgba(dir.file("palette.png"), 0x55, 0xFF, 0x55, 255));  // LightGreen
    ASSERT_TRUE(readPng(dir.file("palette.png"), back));
    EXPECT_EQ(back.pixel(1000 % 640, 1000 / 640), 10);
    EXPECT_EQ(back.pixel(0, 0), 15);
}

TEST(PngFile, BadFilesAreRefusedAndLeaveTheScreenAlone) {
    TempDir dir;
    const Framebuffer fb = stripes();
    ASSERT_TRUE(writePng(fb, dir.file("big.png"), 2));  // 1280 x 700
    ASSERT_TRUE(writePng(fb, dir.file("whole.png")));
    const auto bytes = test::readAll(dir.file("whole.png"));
    // Half the bytes still begin like a PNG, so the failure can come after reading has started.
    dir.write("cut.png",
              std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + bytes.size() / 2));
    dir.write("text.png", "not a picture");
    ASSERT_TRUE(writeRgba(dir.file("colour.png"), 1, 2, 3, 255));
    ASSERT_TRUE(writeRgba(dir.file("alpha.png"), 255, 255, 255, 0));
    for (const char* name :
         {"missing.png", "big.png", "cut.png", "text.png", "colour.png", "alpha.png"}) {
        Framebuffer target;
        target.fill(4);
        const Framebuffer before = target;
        EXPECT_FALSE(readPng(dir.file(name), target)) << name;
        EXPECT_TRUE(target == before) << name;
    }
    EXPECT_FALSE(writePng(fb, dir.file("no/such/dir/x.png")));
    // Scales run from 1 to kMaxPngScale; the values just outside are refused.
    EXPECT_FALSE(writePng(fb, dir.file("x.png"), 0));
    EXPECT_FALSE(writePng(fb, dir.file("x.png"), kMaxPngScale + 1));
}

}  // namespace
}  // namespace qolmar
