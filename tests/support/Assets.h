#pragma once
// Where the game's assets are for a test: the source tree's assets/ folder, or the one of the
// tree MORPHRACE_SOURCE_DIR names at run time (ctest sets it; a test binary copied elsewhere
// still finds them).
#include <filesystem>

namespace mr::test {

std::filesystem::path sourceDir();
std::filesystem::path assetsDir();

}  // namespace mr::test
