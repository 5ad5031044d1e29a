#pragma once
// An RGBA colour, each channel 0..1.
namespace mr {

struct Color {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;
    bool operator==(const Color&) const = default;
};

}  // namespace mr
