/*
 * Takes the source tree from the environment, where an empty variable counts as unset, else from
 * the compiled-in path.
 */
#include "tests/support/Assets.h"

#include <cstdlib>

namespace mr::test {

std::filesystem::path sourceDir() {
    const char* root = std::getenv("MORPHRACE_SOURCE_DIR");
    return std::filesystem::path(root && *root ? root : MORPHRACE_SOURCE_DIR);
}

std::filesystem::path assetsDir() { return sourceDir() / "assets"; }

}  // namespace mr::test
