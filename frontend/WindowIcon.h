#pragma once
// The game's icon, drawn in code at any size (the same picture as packaging/morphrace.svg: a road
// to the horizon under a blue sky, the sun, and the racer as a red car on it), for the window.
#include <cstdint>
#include <vector>

struct SDL_Window;

namespace mr {

// `size` x `size` pixels, RGBA, row by row from the top.
std::vector<std::uint8_t> drawGameIcon(int size);
// Gives `window` the icon (a no-op where the window system shows none).
void setGameIcon(SDL_Window* window);

}  // namespace mr
