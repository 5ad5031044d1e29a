#pragma once
// Reading one asset file (a scene, a prefab, the build list) as outside input: it must be a
// regular file that lies inside the assets folder once links are followed, and no larger than
// the cap. A link to /dev/zero, a FIFO, a huge file or a link out of the folder is refused with
// a reason instead of eating memory, hanging or reading what the assets do not hold.
#include <cstdint>
#include <filesystem>
#include <string>

namespace mr {

// Asset files are hand-edited data, not bulk storage.
constexpr std::uintmax_t kMaxAssetFileBytes = 64u * 1024u * 1024u;

// The whole of `file` in `text`, or false with `why` such as "it is not a regular file (a
// FIFO)" or "it lies outside the assets folder /a/assets". `assetsRoot` empty: only the file's
// kind and size are checked.
// `maxBytes` lowers the cap for files that are smaller by nature (a cache of remote values).
bool readAssetFile(const std::filesystem::path& assetsRoot, const std::filesystem::path& file, std::string& text,
                   std::string& why, std::uintmax_t maxBytes = kMaxAssetFileBytes);

}  // namespace mr
