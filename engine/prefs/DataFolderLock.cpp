/*
 * Guards a data folder with a non-blocking exclusive flock on a file inside it. acquire opens the
 * file, tries the lock and then writes its own process id there, which holderOf reads when a later
 * process is refused. The descriptor carries the lock, so the object must live as long as the
 * folder is in use.
 */
#include "engine/prefs/DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace mr {

namespace {

// Anything but plain digits, such as an empty file, gives the wording without an id.
std::string holderOf(int fd) {
    char buffer[32] = {};
    const ssize_t n = ::pread(fd, buffer, sizeof buffer - 1, 0);
    std::string pid = n > 0 ? std::string(buffer, static_cast<std::size_t>(n)) : std::string();
    while (!pid.empty() && (pid.back() == '\n' || pid.back() == ' ')) pid.pop_back();
    if (pid.empty() || pid.find_first_not_of("0123456789") != std::string::npos) return "another morphrace process";
    return "another morphrace process (pid " + pid + ")";
}

}  // namespace

std::unique_ptr<DataFolderLock> DataFolderLock::acquire(const std::filesystem::path& dir, std::string& why) {
    const std::filesystem::path file = dir / kFileName;
    // No O_TRUNC: that would erase the holder's id before the lock is tested. O_CLOEXEC keeps an
    // executed child from inheriting the descriptor and, with it, the lock.
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        // Read-only folder: nothing can be written there, so there is nothing to guard.
        return std::unique_ptr<DataFolderLock>(new DataFolderLock(-1));
    }
    int rc;
    do {
        rc = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        // Saved first, because building the message makes calls that may change errno.
        const int error = errno;
        if (error == EWOULDBLOCK) {
            why = "the data folder " + dir.string() + " is in use by " + holderOf(fd);
        } else {
            why = "the data folder " + dir.string() + " cannot be locked (" + std::strerror(error) + ")";
        }
        ::close(fd);
        return nullptr;
    }
    const std::string pid = std::to_string(::getpid()) + "\n";
    // Emptied first: "789\n" written over "123456\n" would otherwise leave "56\n" behind it.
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
