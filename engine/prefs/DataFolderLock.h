#pragma once
// One game process per data folder. Two processes on one folder would each read the coin
// balance, subtract their own purchase and write back, and one deduction would be lost; the
// second process is therefore refused at start. The lock is an advisory lock on the file
// "<product>.lock" in the folder, which also names the holder's process id; the system drops
// it when the holder ends, killed or not, so a stale file never locks anyone out.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace mr {

class DataFolderLock {
public:
    // The lock of the product `product` on `dir` (an existing folder), or null with `why` naming
    // the folder and the process that holds it, or what is wrong with the lock file (a folder, a
    // link, a FIFO, a file this user cannot open in a folder it can write), and ending with what
    // to do about that cause (close the other game; remove or rename the lock file; fix its
    // permissions; another --data-dir), ready to be shown as it is. A folder in which no file can
    // be made at all (read-only) gives a lock that holds nothing: nothing can be stored there to
    // race over.
    static std::unique_ptr<DataFolderLock> acquire(const std::filesystem::path& dir, std::string_view product, std::string& why);
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

private:
    explicit DataFolderLock(int fd) : fd_(fd) {}
    int fd_;
};

}  // namespace mr
