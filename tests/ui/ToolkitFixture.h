// A toolkit on a fresh headless platform with the graphics mode open, and small helpers to build
// the windows of the main screen's tables and to look at the screen.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/Framebuffer.h"
#include "platform/HeadlessPlatform.h"
#include "platform/PngFile.h"
#include "ui/Toolkit.h"

namespace qolmar::test {

// The pixels of an absolute rectangle of a screen, row by row.
inline std::vector<std::uint8_t> pixelsOf(const Framebuffer& fb, int left, int top, int w, int h) {
    std::vector<std::uint8_t> out;
    for (int y = top; y < top + h; ++y) {
        for (int x = left; x < left + w; ++x)
            out.push_back(fb.pixel(x, y));
    }
    return out;
}

class ToolkitTest : public ::testing::Test {
  protected:
    ToolkitTest() : toolkit(opened(platform)) {}

    HeadlessBackend& script() { return platform.headless(); }
    Framebuffer& screen() { return platform.screen(); }
    Graphics& graphics() { return platform.graphics(); }

    // A screen where every pixel differs from its neighbours, so a restore that is off by a
    // pixel or a colour shows.
    void paintBackground() {
        for (int y = 0; y < Framebuffer::kHeight; ++y) {
            for (int x = 0; x < Framebuffer::kWidth; ++x)
                screen().putPixel(x, y, static_cast<std::uint8_t>((x * 7 + y * 3 + x / 5) % 16));
        }
    }

    std::vector<std::uint8_t> pixels(int left, int top, int w, int h) {
        return pixelsOf(platform.screen(), left, top, w, h);
    }

    // How many pixels of the rectangle have the colour.
    int countColour(int left, int top, int w, int h, int colour) {
        int n = 0;
        for (const std::uint8_t p : pixels(left, top, w, h))
            n += p == colour ? 1 : 0;
        return n;
    }

    // A region over the whole screen where the pointer is the driver's arrow, live as region 1
    // (the modal region) after an empty region 0, as on the main screen.
    void addScreenRegions() {
        toolkit.input().AddRegion(noRegion_, 0, NoPointerProc, NoPointerProc, NoPointerProc);
        toolkit.input().AddDriverRegion(wholeScreen_, 0);
        toolkit.input().SetLiveRegions(toolkit.mainRegions);
    }

    // Runs each step once, one at each time the input script runs dry, in order; afterwards the
    // script stays dry (a hook that always gave more input would feed a key-draining loop for
    // ever).
    void whenIdle(std::vector<std::function<void(HeadlessBackend&)>> steps) {
        script().setIdleHook(
            [steps = std::move(steps), next = std::size_t{0}](HeadlessBackend& s) mutable {
                if (next < steps.size())
                    steps[next++](s);
            });
    }

    // Writes the screen as <name>.png into the review folder, for a person to look at.
    void saveReview(const std::string& name) {
        const char* dir = std::getenv("QOLMAR_REVIEW_DIR");
        const std::filesystem::path folder =
            dir != nullptr ? std::filesystem::path(dir)
                           : std::filesystem::temp_directory_path() / "qolmar-review";
        std::filesystem::create_directories(folder);
        EXPECT_TRUE(writePng(screen(), (folder / (name + ".png")).string(), 2));
    }

    HeadlessPlatform platform;
    Toolkit toolkit;

  private:
    static Platform& opened(HeadlessPlatform& p) {
        p.graphics().initGraph();
        return p;
    }
    View noRegion_{toolkit, {0, 0, 0, 0}, nullptr};
    View wholeScreen_{toolkit, {0, 0, Graphics::getMaxX(), Graphics::getMaxY()}, nullptr};
};

// Compares two screens and names the first pixel that differs.
inline ::testing::AssertionResult sameScreen(const Framebuffer& actual,
                                             const Framebuffer& expected) {
    for (int y = 0; y < Framebuffer::kHeight; ++y) {
        for (int x = 0; x < Framebuffer::kWidth; ++x) {
            if (actual.pixel(x, y) != expected.pixel(x, y)) {
                return ::testing::AssertionFailure()
                       << "pixel (" << x << ", " << y << ") is " << int{actual.pixel(x, y)}
                       << ", expected " << int{expected.pixel(x, y)};
            }
        }
    }
    return ::testing::AssertionSuccess();
}

}  // namespace qolmar::test
