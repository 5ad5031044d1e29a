#pragma once
// RGBA8 pixels read back from a frame, top row first, and the PNG file writer.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace mr {

struct Rgba8 {
    std::uint8_t r = 0, g = 0, b = 0, a = 0;
    bool operator==(const Rgba8&) const = default;
};

struct PixelImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // width * height * 4 bytes, top row first

    bool empty() const { return width <= 0 || height <= 0; }
    // The pixel at (x, y), y counted down from the top; transparent black outside the image.
    Rgba8 at(int x, int y) const;
};

// Writes the image as PNG. False, with the reason in `error`, if it could not.
bool writePng(const PixelImage& image, const std::filesystem::path& file, std::string& error);

}  // namespace mr
