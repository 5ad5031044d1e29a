#include "engine/prefs/DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace mr {

namespace {

std::string holderOf(int fd, std::string_view product) {
    char buffer[32] = {};
    const ssize_t n = ::pread(fd, buffer, sizeof buffer - 1, 0);
    std::string pid = n > 0 ? std::string(buffer, static_cast<std::size_t>(n)) : std::string();
    while (!pid.empty() && (pid.back() == '\n' || pid.back() == ' ')) pid.pop_back();
    const std::string holder = "another " + std::string(product) + " process";
    if (pid.empty() || pid.find_first_not_of("0123456789") != std::string::npos) return holder;
    return holder + " (pid " + pid + ")";
}

// Whether a file can be made in `dir`: the one sure test of a folder that cannot be written
// (permissions, a read-only mount, another user's folder), asked of the system itself.
bool folderTakesFiles(const std::filesystem::path& dir) {
    std::string probe = (dir / ".write-probe-XXXXXX").string();
    const int fd = ::mkstemp(probe.data());
    if (fd < 0) return false;
    ::close(fd);
    ::unlink(probe.c_str());
    return true;
}

// What the player can do about a refused lock depends on why it was refused: only a lock held
// by another process is cured by closing a game.
enum class Cure { CloseTheOther, RemoveOrRename, FixPermissions, OtherFolder };

std::string advice(Cure cure, const std::filesystem::path& file) {
    switch (cure) {
    case Cure::CloseTheOther: return "one game runs on a data folder at a time (close the other one, or give another --data-dir)";
    case Cure::RemoveOrRename: return "remove or rename " + file.string() + ", or give another --data-dir";
    case Cure::FixPermissions:
        return "fix the permissions of " + file.string() + " so that this user can read and write it, or give another --data-dir";
    case Cure::OtherFolder: break;
    }
    return "give another --data-dir";
}

std::string refusal(const std::filesystem::path& dir, const std::string& what, Cure cure, const std::filesystem::path& file) {
    return "the data folder " + dir.string() + " cannot be locked (" + what + "); " + advice(cure, file);
}

}  // namespace

std::unique_ptr<DataFolderLock> DataFolderLock::acquire(const std::filesystem::path& dir, std::string_view product, std::string& why) {
    const std::string name = std::string(product) + ".lock";
    const std::filesystem::path file = dir / name;
    // No links followed (a link would have us truncate its target), and no wait on a FIFO.
    int fd;
    do {
        fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        const int error = errno;
        // Only a folder where nothing can be stored runs without the lock: there is nothing to race over.
        if ((error == EACCES || error == EROFS || error == EPERM) && !folderTakesFiles(dir)) {
            return std::unique_ptr<DataFolderLock>(new DataFolderLock(-1));
        }
        if (error == ELOOP) {
            why = refusal(dir, name + " is a symbolic link", Cure::RemoveOrRename, file);
        } else if (error == EISDIR) {
            why = refusal(dir, name + " is a folder", Cure::RemoveOrRename, file);
        } else {
            const Cure cure = error == EACCES || error == EPERM ? Cure::FixPermissions : Cure::OtherFolder;
            why = refusal(dir, name + " cannot be opened: " + std::strerror(error), cure, file);
        }
        return nullptr;
    }
    struct stat info{};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        why = refusal(dir, name + " is not a regular file", Cure::RemoveOrRename, file);
        return nullptr;
    }
    int rc;
    do {
        rc = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        const int error = errno;
        if (error == EWOULDBLOCK) {
            why = "the data folder " + dir.string() + " is in use by " + holderOf(fd, product) + "; " + advice(Cure::CloseTheOther, file);
        } else {
            why = refusal(dir, std::strerror(error), Cure::OtherFolder, file);
        }
        ::close(fd);
        return nullptr;
    }
    const std::string pid = std::to_string(::getpid()) + "\n";
    if (::ftruncate(fd, 0) == 0) {
        // The id is for the message of a second process; a failed write only makes that vaguer.
        [[maybe_unused]] const ssize_t written = ::pwrite(fd, pid.data(), pid.size(), 0);
    }
    return std::unique_ptr<DataFolderLock>(new DataFolderLock(fd));
}

DataFolderLock::~DataFolderLock() {
    if (fd_ >= 0) ::close(fd_);  // releases the lock
}

}  // namespace mr
