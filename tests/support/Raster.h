// Pictures for the figure tests: a PNG (the figure's own, or one rsvg-convert or pdftoppm made of
// it) decoded into RGB pixels, and the comparison with a golden picture that allows for what
// another version of the font rasteriser or antialiasing changes. Tests that include this link
// cairo, which decodes the PNG.
#pragma once

#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace qolmar::test {

struct Rgb8 {
    int r = 0, g = 0, b = 0;
};

struct Raster {
    int width = 0, height = 0;
    std::vector<Rgb8> pixels;  // row by row

    const Rgb8& at(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
    // A pixel that is not (almost) white: ink of the curve, the axis or text.
    bool inked(int x, int y) const {
        const Rgb8& p = at(x, y);
        return p.r + p.g + p.b < 3 * 200;
    }
};

// The PNG file decoded; an empty raster when it cannot be read.
inline Raster readRaster(const std::string& path) {
    Raster raster;
    cairo_surface_t* s = cairo_image_surface_create_from_png(path.c_str());
    if (cairo_surface_status(s) == CAIRO_STATUS_SUCCESS) {
        // Drawn onto white, so that a transparent background compares as the paper it stands on.
        const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
        cairo_surface_t* flat = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
        cairo_t* cr = cairo_create(flat);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
        cairo_set_source_surface(cr, s, 0, 0);
        cairo_paint(cr);
        cairo_destroy(cr);
        cairo_surface_flush(flat);
        const unsigned char* data = cairo_image_surface_get_data(flat);
        const int stride = cairo_image_surface_get_stride(flat);
        raster.width = w;
        raster.height = h;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                std::uint32_t v;
                std::memcpy(&v, data + y * stride + 4 * x, 4);
                raster.pixels.push_back({static_cast<int>((v >> 16) & 0xff),
                                         static_cast<int>((v >> 8) & 0xff),
                                         static_cast<int>(v & 0xff)});
            }
        }
        cairo_surface_destroy(flat);
    }
    cairo_surface_destroy(s);
    return raster;
}

// A pixel differs when no pixel of the other picture at most one pixel away matches it within
// kChannelTolerance (of 255) in every channel, looked at from both pictures; they match when at
// most kDifferingFraction of the pixels differ. Antialiasing and hinting of another library
// version change edge pixels and move an edge by a pixel; a lost peak (a line of some hundred
// pixels), a moved label or tick breaks many times that fraction.
inline constexpr int kChannelTolerance = 64;
inline constexpr double kDifferingFraction = 0.001;

inline bool matchedNearby(const Raster& in, int x, int y, const Rgb8& p) {
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            const int nx = x + dx, ny = y + dy;
            if (nx < 0 || ny < 0 || nx >= in.width || ny >= in.height)
                continue;
            const Rgb8& q = in.at(nx, ny);
            if (std::abs(p.r - q.r) <= kChannelTolerance &&
                std::abs(p.g - q.g) <= kChannelTolerance &&
                std::abs(p.b - q.b) <= kChannelTolerance)
                return true;
        }
    }
    return false;
}

// Compares the PNG at path with tests/golden/NAME.png; with QOLMAR_UPDATE_GOLDEN=1 it becomes
// that golden picture instead.
inline ::testing::AssertionResult matchesGoldenRaster(const std::string& path,
                                                      const std::string& name) {
    const std::filesystem::path golden = std::filesystem::path(QOLMAR_GOLDEN_DIR) / (name + ".png");
    const char* update = std::getenv("QOLMAR_UPDATE_GOLDEN");
    if (update != nullptr && std::string(update) == "1") {
        std::filesystem::copy_file(path, golden, std::filesystem::copy_options::overwrite_existing);
        return ::testing::AssertionSuccess() << "wrote " << golden;
    }
    const Raster want = readRaster(golden.string());
    const Raster got = readRaster(path);
    if (want.width == 0)
        return ::testing::AssertionFailure() << "cannot read " << golden;
    if (got.width != want.width || got.height != want.height)
        return ::testing::AssertionFailure() << path << " is " << got.width << "x" << got.height
                                             << ", the golden " << want.width << "x" << want.height;
    std::size_t differing = 0;
    for (int y = 0; y < got.height; ++y) {
        for (int x = 0; x < got.width; ++x) {
            if (!matchedNearby(want, x, y, got.at(x, y)) ||
                !matchedNearby(got, x, y, want.at(x, y)))
                ++differing;
        }
    }
    const double fraction = static_cast<double>(differing) / static_cast<double>(got.pixels.size());
    if (fraction > kDifferingFraction)
        return ::testing::AssertionFailure() << path << ": " << differing << " pixels ("
                                             << fraction * 100 << " %) differ from " << golden;
    return ::testing::AssertionSuccess();
}

}  // namespace qolmar::test
