// PNG reading and writing through libpng's simplified API, which reports failures in its image
// record instead of jumping out of the call.
#include "platform/PngFile.h"

#include <png.h>

#include <cstring>
#include <vector>

#include "platform/Palette.h"

namespace qolmar {

bool writePng(const Framebuffer& screen, const std::string& path, int scale) {
    if (scale < 1 || scale > kMaxPngScale)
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
    const int ok = png_image_write_to_file(&image, path.c_str(), 0, indices.data(), 0, colormap);
    png_image_free(&image);
    return ok != 0;
}

bool readPng(const std::string& path, Framebuffer& screen) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&image, path.c_str()) == 0)
        return false;
    if (image.width != Framebuffer::kWidth || image.height != Framebuffer::kHeight) {
        png_image_free(&image);
        return false;
    }
    image.format = PNG_FORMAT_RGBA;
    std::vector<std::uint8_t> rgba(PNG_IMAGE_SIZE(image));
    if (png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr) == 0) {
        png_image_free(&image);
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
