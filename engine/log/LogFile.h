#pragma once
// The log file: lines "YYYY-mm-dd HH:MM:SS.mmm [level] text" (local time), appended across runs
// and rotated at a size cap: at the cap the file moves to <name>.1.<ext> (the older one to .2,
// and so on up to the number of backups) and a new one starts, so the newest lines are always
// kept and the log never fills the disk.
//
// A line is put together in a reused buffer (the date and time up to the second are made once a
// second) and handed to the C library's buffered file; flush() puts it on disk. Not thread-safe:
// the owner serialises calls.
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <string>
#include <string_view>

namespace mr {

class LogFile {
public:
    LogFile(std::filesystem::path path, std::size_t sizeLimit, std::size_t backups);
    ~LogFile();
    LogFile(const LogFile&) = delete;
    LogFile& operator=(const LogFile&) = delete;

    // Opens the file for appending (making its folder if needed). False, with `error` set, if
    // it cannot be opened.
    bool open(std::string& error);
    // `level` is the level's name as it appears between the brackets.
    void write(std::string_view level, std::string_view text, std::chrono::system_clock::time_point when);
    void flush();

    // The line as write() puts it into the file, end of line included.
    void formatLine(std::string& out, std::string_view level, std::string_view text,
                    std::chrono::system_clock::time_point when);

    // <name>.<index>.<ext> (index 0: the file itself), as the rotation names the backups.
    static std::filesystem::path backupName(const std::filesystem::path& path, std::size_t index);

private:
    void rotate();

    std::filesystem::path path_;
    std::size_t sizeLimit_;
    std::size_t backups_;
    std::FILE* file_ = nullptr;
    std::size_t size_ = 0;  // bytes in the current file
    std::string line_;      // reused for every line
    std::time_t second_ = -1;
    char stamp_[20] = {};   // "YYYY-mm-dd HH:MM:SS" of second_
};

}  // namespace mr
