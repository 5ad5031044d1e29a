/*
 * Appends formatted lines to one file and counts its bytes in memory, so checking the cap needs no
 * file system query per line. open() takes over the size left by earlier runs. write() builds the
 * line first, because its length decides whether rotate() must run before the line is appended.
 * Without an open file, write() and flush() do nothing.
 */
#include "engine/log/LogFile.h"

#include <cerrno>
#include <cstring>
#include <system_error>

namespace mr {

namespace {

// `count` decimal digits of `value`, zero-padded; returns the end.
char* digits(char* at, int value, int count) {
    // Fills from the right, since the remainder yields the lowest digit first: 7 with a count of 3
    // becomes "007". Digits beyond `count` are dropped.
    for (int i = count - 1; i >= 0; --i) {
        at[i] = static_cast<char>('0' + value % 10);
        value /= 10;
    }
    return at + count;
}

}  // namespace

LogFile::LogFile(std::filesystem::path path, std::size_t sizeLimit, std::size_t backups)
    : path_(std::move(path)), sizeLimit_(sizeLimit), backups_(backups) {
    line_.reserve(256);
}

LogFile::~LogFile() {
    if (file_) std::fclose(file_);
}

bool LogFile::open(std::string& error) {
    std::error_code ec;
    // A failure here is not reported by itself: if the folder is still missing, fopen fails and
    // supplies the error.
    if (path_.has_parent_path()) std::filesystem::create_directories(path_.parent_path(), ec);
    file_ = std::fopen(path_.c_str(), "ab");
    if (!file_) {
        error = std::strerror(errno);
        return false;
    }
    const auto size = std::filesystem::file_size(path_, ec);
    size_ = ec ? 0 : static_cast<std::size_t>(size);
    return true;
}

std::filesystem::path LogFile::backupName(const std::filesystem::path& path, std::size_t index) {
    if (index == 0) return path;
    // "name.ext" -> "name.1.ext"; a name without an extension, or a hidden file, gets ".1".
    const std::string name = path.filename().string();
    const std::size_t dot = name.rfind('.');
    const std::string number = std::to_string(index);
    if (dot == std::string::npos || dot == 0 || dot + 1 == name.size()) {
        return path.parent_path() / (name + "." + number);
    }
    return path.parent_path() / (name.substr(0, dot) + "." + number + name.substr(dot));
}

void LogFile::formatLine(std::string& out, std::string_view level, std::string_view text,
                         std::chrono::system_clock::time_point when) {
    using namespace std::chrono;
    const auto sinceEpoch = when.time_since_epoch();
    const std::time_t second = static_cast<std::time_t>(duration_cast<seconds>(sinceEpoch).count());
    if (second != second_) {
        std::tm t{};
        localtime_r(&second, &t);
        char* p = stamp_;
        p = digits(p, t.tm_year + 1900, 4);
        *p++ = '-';
        p = digits(p, t.tm_mon + 1, 2);
        *p++ = '-';
        p = digits(p, t.tm_mday, 2);
        *p++ = ' ';
        p = digits(p, t.tm_hour, 2);
        *p++ = ':';
        p = digits(p, t.tm_min, 2);
        *p++ = ':';
        digits(p, t.tm_sec, 2);
        second_ = second;
    }
    const auto ms = static_cast<int>(duration_cast<milliseconds>(sinceEpoch).count() % 1000);
    char millis[6] = {'.', '0', '0', '0', ' ', '['};
    digits(millis + 1, ms, 3);
    out.clear();
    // The last char of stamp_ is its terminating zero, which must stay out of the line.
    out.append(stamp_, sizeof stamp_ - 1);
    out.append(millis, sizeof millis);
    out.append(level);
    out.append("] ", 2);
    out.append(text);
    out.push_back('\n');
}

void LogFile::write(std::string_view level, std::string_view text, std::chrono::system_clock::time_point when) {
    if (!file_) return;
    formatLine(line_, level, text, when);
    // A line that exactly reaches the cap still fits: with a cap of 1000, 980 + 20 stays and 981 +
    // 20 rotates. An empty file is not rotated, so a line longer than the whole cap is written
    // anyway.
    if (size_ + line_.size() > sizeLimit_ && size_ > 0) rotate();
    // rotate() leaves file_ null when it cannot reopen the file; this line is then dropped.
    if (!file_) return;
    std::fwrite(line_.data(), 1, line_.size(), file_);
    size_ += line_.size();
}

void LogFile::flush() {
    if (file_) std::fflush(file_);
}

void LogFile::rotate() {
    std::fclose(file_);
    file_ = nullptr;
    std::error_code ec;
    // Goes from the oldest name down, so each name is free before the next file moves into it.
    // With 2 backups, .1 replaces .2, then the file itself becomes .1. With 0 backups nothing
    // moves, and the "wb" below empties the file.
    for (std::size_t i = backups_; i > 0; --i) {
        const std::filesystem::path from = backupName(path_, i - 1);
        if (!std::filesystem::exists(from, ec)) continue;
        const std::filesystem::path to = backupName(path_, i);
        std::filesystem::remove(to, ec);
        std::filesystem::rename(from, to, ec);
    }
    // Whether or not the moves worked, the file starts again: it never grows past its cap.
    file_ = std::fopen(path_.c_str(), "wb");
    size_ = 0;
}

}  // namespace mr
