/*
 * Makes a uniquely named temporary folder and deletes it with its contents on destruction; an
 * empty path marks failure.
 */
#include "app/ScratchDataDir.h"

#include <stdlib.h>

#include <system_error>

namespace mr::app {

ScratchDataDir::ScratchDataDir(const std::string& tool) {
    std::error_code ec;
    const auto temp = std::filesystem::temp_directory_path(ec);
    if (ec) return;
    std::string pattern = (temp / ("morphrace-" + tool + "-XXXXXX")).string();
    // mkdtemp writes the final name into `pattern` itself.
    if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
}

ScratchDataDir::~ScratchDataDir() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
}

}  // namespace mr::app
