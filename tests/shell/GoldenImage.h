// Golden images: a screen compared pixel for pixel with a checked-in PNG of tests/golden. With
// QOLMAR_UPDATE_GOLDEN=1 in the environment the screen is written as the new golden image
// instead (scripts/update-golden does this); look at the picture before committing it.
//
// Sessions run in a temporary directory, whose name shows in the Files List's path line: that
// value box is painted white in the picture before it is compared or written.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/Framebuffer.h"
#include "platform/PngFile.h"
#include "ui/ToolkitFixture.h"

namespace qolmar::test {

// The path line's value box: the Files List body at (0, 12), the line at (3, 2) in it, its box
// at (1, 1), 127 x 12. With a spectrum loaded from the temporary directory the file-name line
// below it (at (3, 17)) shows that directory too.
inline Framebuffer maskedPathLine(Framebuffer screen, bool fileNameToo = false) {
    for (int y = 15; y < 15 + 12; ++y)
        screen.putRow(4, y, 127, 15);
    for (int y = 30; fileNameToo && y < 30 + 12; ++y)
        screen.putRow(4, y, 127, 15);
    return screen;
}

inline ::testing::AssertionResult matchesGolden(const Framebuffer& screen, const std::string& name,
                                                bool maskFileName = false) {
    const Framebuffer picture = maskedPathLine(screen, maskFileName);
    const std::filesystem::path golden = std::filesystem::path(QOLMAR_GOLDEN_DIR) / (name + ".png");
    const char* update = std::getenv("QOLMAR_UPDATE_GOLDEN");
    if (update != nullptr && std::string(update) == "1") {
        if (!writePng(picture, golden.string()))
            return ::testing::AssertionFailure() << "cannot write " << golden;
        std::printf("wrote %s\n", golden.string().c_str());
        return ::testing::AssertionSuccess();
    }
    Framebuffer expected;
    if (!readPng(golden.string(), expected))
        return ::testing::AssertionFailure()
               << "cannot read the golden image " << golden << " (scripts/update-golden makes it)";
    ::testing::AssertionResult same = sameScreen(picture, expected);
    if (!same) {
        const std::filesystem::path review =
            std::filesystem::path(QOLMAR_REVIEW_DIR) / (name + "-actual.png");
        std::filesystem::create_directories(review.parent_path());
        writePng(picture, review.string());
        same << "; the screen drawn is in " << review;
    }
    return same;
}

}  // namespace qolmar::test
