/*
 * Reads single pixels and writes whole images as PNG, both over rgba as packed rows of four bytes
 * per pixel. A failed write returns false with the reason in error; success leaves error as it
 * was.
 */
#include "render/PixelImage.h"

#include <stb_image_write.h>

namespace mr {

Rgba8 PixelImage::at(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return {};
    // In an image 10 wide, pixel (3, 2) starts at (2 * 10 + 3) * 4 = 92. Casting before
    // multiplying avoids int overflow.
    const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
    return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
}

bool writePng(const PixelImage& image, const std::filesystem::path& file, std::string& error) {
    // The exact size match keeps the encoder from reading past the end of the buffer.
    if (image.empty() || image.rgba.size() != static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4) {
        error = "no image to write";
        return false;
    }
    if (file.has_parent_path()) {
        std::error_code ec;
        std::filesystem::create_directories(file.parent_path(), ec);
        if (ec) {
            error = "cannot create directory " + file.parent_path().string() + ": " + ec.message();
            return false;
        }
    }
    if (stbi_write_png(file.string().c_str(), image.width, image.height, 4, image.rgba.data(), image.width * 4) == 0) {
        error = "cannot write " + file.string();
        return false;
    }
    return true;
}

}  // namespace mr
