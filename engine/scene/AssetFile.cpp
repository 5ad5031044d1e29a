/*
 * Reads a file in two stages: with a root given, both paths are resolved through their links and
 * compared, then the file is opened and its kind and size are checked before any of it is read.
 * Each refusal puts its reason in `why` and returns false. `text` is left alone until the checks
 * have passed.
 */
#include "engine/scene/AssetFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace mr {

namespace {

const char* kindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a plain file";
}

// Compares whole path parts, so "/a/assets2" is not inside "/a/assets" though the text begins the
// same. Both paths must already be canonical, since ".." gets no special treatment here.
bool inside(const std::filesystem::path& root, const std::filesystem::path& p) {
    auto r = root.begin();
    auto i = p.begin();
    for (; r != root.end(); ++r, ++i) {
        if (r->empty()) continue;  // a trailing separator
        if (i == p.end() || *i != *r) return false;
    }
    return true;
}

// Closes the file on every way out of the reader; a failed open leaves -1, which is skipped. Don't
// copy one, or the same descriptor is closed twice.
struct FileDescriptor {
    int fd;
    ~FileDescriptor() {
        if (fd >= 0) ::close(fd);
    }
};

}  // namespace

bool readAssetFile(const std::filesystem::path& assetsRoot, const std::filesystem::path& file, std::string& text,
                   std::string& why, std::uintmax_t maxBytes) {
    std::error_code ec;
    if (!assetsRoot.empty()) {
        const auto root = std::filesystem::canonical(assetsRoot, ec);
        if (ec) {
            why = "the assets folder " + assetsRoot.string() + " cannot be resolved (" + ec.message() + ")";
            return false;
        }
        const auto real = std::filesystem::canonical(file, ec);
        if (ec) {
            why = "it cannot be opened (" + ec.message() + ")";
            return false;
        }
        if (!inside(root, real)) {
            why = "it leads outside the assets folder " + root.string() + " (to " + real.string() + ")";
            return false;
        }
    }
    // Non-blocking, so opening a FIFO returns at once instead of waiting for a writer.
    FileDescriptor f{::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)};
    if (f.fd < 0) {
        why = std::string("it cannot be opened (") + std::strerror(errno) + ")";
        return false;
    }
    struct stat st {};
    // Asks the open descriptor, not the path, so kind and size belong to the very file read below.
    if (::fstat(f.fd, &st) != 0) {
        why = std::string("it cannot be inspected (") + std::strerror(errno) + ")";
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        why = std::string("it is not a regular file (") + kindOf(st.st_mode) + ")";
        return false;
    }
    const auto size = static_cast<std::uintmax_t>(st.st_size);
    // A file of exactly maxBytes passes.
    if (size > maxBytes) {
        why = "it holds " + std::to_string(size) + " bytes, more than the " + std::to_string(maxBytes) + " allowed";
        return false;
    }
    text.assign(static_cast<std::size_t>(size), '\0');
    std::size_t done = 0;
    // One read may return less than asked: for 10 bytes, a first read of 6 leaves done at 6 and
    // the next asks for 4. A call interrupted by a signal is repeated. Bytes added after the size
    // was taken are not read.
    while (done < text.size()) {
        const ssize_t n = ::read(f.fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            why = std::string("it cannot be read (") + std::strerror(errno) + ")";
            return false;
        }
        if (n == 0) break;  // shrank while we read: keep what is there
        done += static_cast<std::size_t>(n);
    }
    text.resize(done);
    return true;
}

}  // namespace mr
