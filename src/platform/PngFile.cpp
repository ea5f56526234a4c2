// PNG reading and writing through libpng's simplified API, which reports failures in its image
// record instead of jumping out of the call. libpng (and zlib with it) is opened at the first
// picture, not linked: most runs of qolmar-cli write none, and every library linked at start-up
// is loaded and bound by every run.
#include "platform/PngFile.h"

#include <png.h>

#include <cstring>
#include <type_traits>
#include <vector>

#include "platform/Palette.h"
#include "platform/SharedLibrary.h"

namespace qolmar {

namespace {

// The file name libpng 1.6 has had since its release (its ABI version).
constexpr const char* kPngFile = "libpng16.so.16";

// The functions of the simplified API this file calls; all null when the library or one of them
// cannot be found, so that every picture then fails as a file that cannot be written or read.
struct PngLibrary {
    decltype(&png_image_write_to_file) writeToFile = nullptr;
    decltype(&png_image_begin_read_from_file) beginRead = nullptr;
    decltype(&png_image_finish_read) finishRead = nullptr;
    decltype(&png_image_free) free = nullptr;

    explicit operator bool() const { return free != nullptr; }
};

PngLibrary openPng() {
    void* library = openSharedLibrary(kPngFile);
    PngLibrary found;
    const auto find = [library](auto& f, const char* name) {
        f = reinterpret_cast<std::remove_reference_t<decltype(f)>>(
            sharedLibrarySymbol(library, name));
        return f != nullptr;
    };
    const bool all = find(found.writeToFile, "png_image_write_to_file") &&
                     find(found.beginRead, "png_image_begin_read_from_file") &&
                     find(found.finishRead, "png_image_finish_read") &&
                     find(found.free, "png_image_free");
    return all ? found : PngLibrary{};
}

const PngLibrary& png() {
    static const PngLibrary opened = openPng();
    return opened;
}

}  // namespace

bool writePng(const Framebuffer& screen, const std::string& path, int scale) {
    if (scale < 1 || scale > kMaxPngScale || !png())
        return false;
    const auto s = static_cast<std::size_t>(scale);
    const std::size_t width = Framebuffer::kWidth * s;
    const std::size_t height = Framebuffer::kHeight * s;
    std::vector<std::uint8_t> indices(width * height);
    const auto pixels = screen.pixels();
    for (std::size_t y = 0; y < height; ++y) {
        const std::uint8_t* src = pixels.data() + (y / s) * Framebuffer::kWidth;
        std::uint8_t* dst = indices.data() + y * width;
        for (std::size_t x = 0; x < width; ++x)
            dst[x] = src[x / s] & 0x0F;
    }
    std::uint8_t colormap[kPaletteSize * 3];
    for (int i = 0; i < kPaletteSize; ++i) {
        const Rgb c = kEgaPalette[static_cast<std::size_t>(i)];
        colormap[3 * i] = c.r;
        colormap[3 * i + 1] = c.g;
        colormap[3 * i + 2] = c.b;
    }
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGB_COLORMAP;
    image.colormap_entries = kPaletteSize;
    const int ok = png().writeToFile(&image, path.c_str(), 0, indices.data(), 0, colormap);
    png().free(&image);
    return ok != 0;
}

bool readPng(const std::string& path, Framebuffer& screen) {
    if (!png())
        return false;
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (png().beginRead(&image, path.c_str()) == 0)
        return false;
    if (image.width != Framebuffer::kWidth || image.height != Framebuffer::kHeight) {
        png().free(&image);
        return false;
    }
    image.format = PNG_FORMAT_RGBA;
    std::vector<std::uint8_t> rgba(PNG_IMAGE_SIZE(image));
    if (png().finishRead(&image, nullptr, rgba.data(), 0, nullptr) == 0) {
        png().free(&image);
        return false;
    }
    std::vector<std::uint8_t> indices(Framebuffer::kPixelCount);
    for (std::size_t i = 0; i < indices.size(); ++i) {
        const std::uint8_t* p = rgba.data() + 4 * i;
        const auto index = paletteIndexOf({p[0], p[1], p[2]});
        if (p[3] != 255 || !index)
            return false;
        indices[i] = *index;
    }
    const auto out = screen.pixels();
    std::memcpy(out.data(), indices.data(), indices.size());
    return true;
}

}  // namespace qolmar
