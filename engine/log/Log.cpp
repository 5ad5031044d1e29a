#include "engine/log/Log.h"

#include "engine/log/LogFile.h"

#include <spdlog/sinks/stdout_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <atomic>
#include <chrono>

namespace mr {

namespace {
spdlog::level::level_enum toSpd(LogLevel level) {
    switch (level) {
    case LogLevel::Info: return spdlog::level::info;
    case LogLevel::Warning: return spdlog::level::warn;
    case LogLevel::Error: return spdlog::level::err;
    }
    return spdlog::level::info;
}

std::string uniqueLoggerName(const char* kind) {
    static std::atomic<int> counter{0};
    return std::string("log-") + kind + "-" + std::to_string(counter.fetch_add(1));
}
}  // namespace

std::string_view toString(LogLevel level) {
    switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
    }
    return "info";
}

namespace {
// Lines reserved up front: a level of play logs a few thousand.
constexpr std::size_t kInitialCapture = 8192;
}  // namespace

Log::Log(bool console, std::size_t captureLimit, std::size_t captureBytes)
    : consoleOn_(console), captureLimit_(std::max<std::size_t>(captureLimit, 1)), captureBytes_(std::max<std::size_t>(captureBytes, 1)) {
    capture_.reserve(std::min(kInitialCapture, captureLimit_));
    auto sink = std::make_shared<spdlog::sinks::stderr_sink_mt>();
    console_ = std::make_shared<spdlog::logger>(uniqueLoggerName("console"), sink);
    console_->set_pattern("[%l] %v");
    console_->set_level(spdlog::level::info);
}

Log::~Log() = default;

void Log::info(std::string_view text) { write(LogLevel::Info, text); }
void Log::warning(std::string_view text) { write(LogLevel::Warning, text); }
void Log::error(std::string_view text) { write(LogLevel::Error, text); }

void Log::write(LogLevel level, std::string_view text) {
    bool console = false;
    {
        std::lock_guard lock(mutex_);
        if (text.size() > kCaptureLineBytes) {
            std::string cut(text.substr(0, kCaptureLineBytes));
            cut += " [" + std::to_string(text.size() - kCaptureLineBytes) + " more bytes not kept]";
            store(level, cut);
        } else {
            store(level, text);
        }
        if (file_) {
            // Under the lock: lines from several threads reach the file whole and in order.
            file_->write(toString(level), text, std::chrono::system_clock::now());
            if (level != LogLevel::Info) file_->flush();  // warnings and errors are on disk at once
        }
        console = consoleOn_;
    }
    if (console) console_->log(toSpd(level), "{}", text);
}

void Log::store(LogLevel level, std::string_view text) {
    if (capture_.size() < captureLimit_) {
        // Made in place: a short text goes straight into the new line's own buffer, with no
        // string made first and moved in.
        LogLine& line = capture_.emplace_back();
        line.n = next_++;
        line.level = level;
        line.text.assign(text);
        textBytes_ += text.size();
        dropOldestBeyondBudget();
        return;
    }
    LogLine& oldest = capture_[head_];
    if (droppedOldest_ > 0) {
        --droppedOldest_;  // that slot's line had already gone for the budget
    } else {
        textBytes_ -= oldest.text.size();
    }
    oldest.n = next_++;
    oldest.level = level;
    // A slot keeps its buffer only for a text that fills at least half of it. Kept for
    // any shorter text, a slot would hold the longest line it ever took, and as the long
    // lines (the services layer's, a few per ad shown) land on other slots every lap, the
    // ring's heap would creep up for thousands of levels.
    if (text.size() * 2 < oldest.text.capacity()) {
        std::string fresh(text);
        oldest.text.swap(fresh);  // the old buffer goes with `fresh`
    } else {
        oldest.text.assign(text);
    }
    textBytes_ += text.size();
    if (++head_ == capture_.size()) head_ = 0;
    dropOldestBeyondBudget();
}

void Log::dropOldestBeyondBudget() {
    // The oldest lines go first; the newest is always kept, however long.
    while (textBytes_ > captureBytes_ && droppedOldest_ + 1 < capture_.size()) {
        std::string& text = capture_[(head_ + droppedOldest_) % capture_.size()].text;
        textBytes_ -= text.size();
        std::string().swap(text);
        ++droppedOldest_;
    }
}

bool Log::attachFile(const std::filesystem::path& path) {
    // Appends across runs; at the cap the file moves to <name>.1 (the older one to .2) and a
    // new one starts, so the newest lines are always kept and the log never fills the disk.
    auto file = std::make_unique<LogFile>(path, kFileSizeLimit, kFileBackups);
    std::string why;
    if (!file->open(why)) {
        error("Log: cannot open log file " + path.string() + ": " + why);
        return false;
    }
    std::lock_guard lock(mutex_);
    file_ = std::move(file);
    return true;
}

void Log::setConsole(bool on) {
    std::lock_guard lock(mutex_);
    consoleOn_ = on;
}

void Log::setConsoleLevel(LogLevel level) { console_->set_level(toSpd(level)); }

std::vector<LogLine> Log::since(std::size_t from) const {
    std::lock_guard lock(mutex_);
    std::vector<LogLine> out;
    for (std::size_t i = droppedOldest_; i < capture_.size(); ++i) {
        const LogLine& line = captured(i);
        if (line.n >= from) out.push_back(line);
    }
    return out;
}

std::size_t Log::next() const {
    std::lock_guard lock(mutex_);
    return next_;
}

bool Log::contains(std::string_view text, std::size_t from) const {
    std::lock_guard lock(mutex_);
    for (std::size_t i = capture_.size(); i-- > droppedOldest_;) {
        const LogLine& line = captured(i);
        if (line.n < from) break;
        if (line.text.find(text) != std::string::npos) return true;
    }
    return false;
}

std::size_t Log::captureTextBytes() const {
    const std::size_t inPlace = std::string().capacity();
    std::lock_guard lock(mutex_);
    std::size_t bytes = 0;
    for (const LogLine& line : capture_) {
        if (line.text.capacity() > inPlace) bytes += line.text.capacity() + 1;
    }
    return bytes;
}

}  // namespace mr
