#pragma once
// The engine log: info, warning and error lines, written exactly as given, to the console
// (standard error, so standard output stays free for the automation protocol), to an optional
// file and to an in-memory capture that tests and the automation driver read line by line.
#include <cstddef>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace spdlog { class logger; }

namespace mr {

class LogFile;

enum class LogLevel { Info, Warning, Error };

std::string_view toString(LogLevel level);

struct LogLine {
    std::size_t n = 0;  // line number since the log was created, from 0
    LogLevel level = LogLevel::Info;
    std::string text;
};

class Log {
public:
    // Lines kept in the capture; older ones are dropped (their numbers are not reused).
    static constexpr std::size_t kCaptureLimit = 200000;
    // Text bytes the capture holds at most: past it the oldest lines are dropped too, so a flood
    // of long lines (a failure message from outside data, repeated) cannot eat the memory.
    static constexpr std::size_t kCaptureBytes = 32u * 1024u * 1024u;
    // A longer line is kept in the capture cut to this, with a note of what was cut; the
    // console and the file get it whole.
    static constexpr std::size_t kCaptureLineBytes = 64u * 1024u;

    // The log file rotates at this size, keeping this many older files beside it.
    static constexpr std::size_t kFileSizeLimit = 4u * 1024u * 1024u;
    static constexpr std::size_t kFileBackups = 2;

    // `captureLimit`: lines the capture keeps (at least 1); `captureBytes`: text bytes it keeps.
    explicit Log(bool console = true, std::size_t captureLimit = kCaptureLimit, std::size_t captureBytes = kCaptureBytes);
    ~Log();
    Log(const Log&) = delete;
    Log& operator=(const Log&) = delete;

    void info(std::string_view text);
    void warning(std::string_view text);
    void error(std::string_view text);
    void write(LogLevel level, std::string_view text);

    // Adds a file sink (appending, rotated at kFileSizeLimit). Returns false, with an error line,
    // if the file can't be opened.
    bool attachFile(const std::filesystem::path& file);
    void setConsole(bool on);
    // The least level the console shows (Info: every line); the file and the capture keep all.
    void setConsoleLevel(LogLevel level);

    // Captured lines numbered `from` and later (lines already dropped are skipped).
    std::vector<LogLine> since(std::size_t from) const;
    // Number that the next line will get.
    std::size_t next() const;
    // True if a captured line numbered `from` or later contains `text`.
    bool contains(std::string_view text, std::size_t from = 0) const;
    // Heap bytes the captured lines' texts hold (buffers beyond a string's own in-place storage).
    std::size_t captureTextBytes() const;

private:
    std::shared_ptr<spdlog::logger> console_;
    std::unique_ptr<LogFile> file_;  // written under mutex_
    bool consoleOn_;
    std::size_t captureLimit_;
    std::size_t captureBytes_;
    // The line numbered `n` in the capture (oldest first); `n` < captured count.
    const LogLine& captured(std::size_t n) const { return capture_[(head_ + n) % capture_.size()]; }

    mutable std::mutex mutex_;  // SDK threads may log too
    // A ring once full: a game logs lines every physics step, and overwriting the oldest line in
    // place (a short text fits the string's own buffer) keeps steady logging off the heap. What
    // the lines hold on the heap follows the lines kept (at most twice their length each).
    std::vector<LogLine> capture_;
    std::size_t head_ = 0;  // index of the oldest line once the ring is full
    std::size_t next_ = 0;
    std::size_t textBytes_ = 0;      // text bytes of the lines kept
    std::size_t droppedOldest_ = 0;  // the oldest lines that went for the byte budget (emptied)

    void store(LogLevel level, std::string_view text);
    void dropOldestBeyondBudget();
};

}  // namespace mr
