/*
 * Looks up single pixels and writes an image as a PNG file. Writing goes in stages: check the
 * buffer, create the parent directory, encode into memory, then write the bytes out with POSIX
 * calls. The first stage that fails fills `error` and ends the work; on success `error` is left as
 * it was.
 */
#include "frontend/PixelImage.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include <stb_image_write.h>

namespace mr {

Rgba8 PixelImage::at(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return {};
    // Computed in size_t so that a large image does not overflow int. In an image 10 wide, pixel
    // (3, 2) starts at byte (2 * 10 + 3) * 4 = 92.
    const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
    return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
}

bool writePng(const PixelImage& image, const std::filesystem::path& file, std::string& error) {
    // The encoder reads width * height * 4 bytes without knowing the vector's size, so a mismatch
    // has to be caught here.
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
    // Encoded in memory and written with every call checked: a full disk or a device that takes
    // nothing (/dev/full) must be an error, not a cut file reported as written.
    std::vector<unsigned char> png;
    // The encoder takes a plain function pointer, so the lambda captures nothing and gets the
    // vector through `context`.
    auto append = [](void* context, void* data, int size) {
        auto* out = static_cast<std::vector<unsigned char>*>(context);
        const auto* bytes = static_cast<const unsigned char*>(data);
        out->insert(out->end(), bytes, bytes + size);
    };
    if (stbi_write_png_to_func(append, &png, image.width, image.height, 4, image.rgba.data(), image.width * 4) == 0) {
        error = "cannot encode the picture as PNG";
        return false;
    }
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = "cannot write " + file.string() + ": " + std::strerror(errno);
        return false;
    }
    std::size_t done = 0;
    while (done < png.size()) {
        // A write may take only part of the bytes; the next round goes on from `done`.
        const ssize_t n = ::write(fd, png.data() + done, png.size() - done);
        if (n < 0 && errno == EINTR) continue;
        // Zero counts as a failure too, otherwise the loop could spin without progress. The
        // message is built first because the calls after it may change errno.
        if (n <= 0) {
            error = "cannot write " + file.string() + " (" + std::to_string(done) + " of " + std::to_string(png.size()) +
                    " bytes written): " + (n < 0 ? std::strerror(errno) : "no space taken");
            // A cut picture is no picture: a file of our own goes again (a device stays).
            struct stat st {};
            if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) ::unlink(file.c_str());
            ::close(fd);
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    // Some file systems report a failed write only at close.
    if (::close(fd) != 0) {
        error = "cannot write " + file.string() + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

}  // namespace mr
