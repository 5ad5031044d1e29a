#pragma once
// The local store of analytics events: an SQLite file of its own in the data directory (or in
// memory). Every event is appended with a number, the UTC time and its one optional text
// parameter. This is the seam where an exporter to a real analytics pipeline would read from
// (see docs/services.md). Safe to use from several threads.
#include "engine/core/UtcTime.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

struct sqlite3;

namespace mr::sdk {

struct StoredEvent {
    std::int64_t n = 0;  // 1, 2, 3... in the order stored
    UtcTime time;
    std::string name;
    std::optional<std::string> param;
    std::optional<std::string> value;
};

inline constexpr const char* kAnalyticsFile = "analytics.sqlite";

// Events a store in memory keeps: the newest ones, the oldest dropped first. A run without a
// data directory (tests, the driver, a soak) may play for hours; a level logs a handful of events
// (ads shown, impressions, ratings), so this holds far more than a driver reads back between two
// looks, in about a megabyte. The file store keeps everything.
inline constexpr std::size_t kInMemoryEventLimit = 10000;

class EventStore {
public:
    // Opens (or creates) `file`; an empty path keeps the events in memory. When the file cannot
    // be used the store keeps them in memory too and `problem()` says why.
    // A store in memory keeps the newest `memoryLimit` events (at least one).
    explicit EventStore(const std::filesystem::path& file, std::size_t memoryLimit = kInMemoryEventLimit);
    ~EventStore();
    EventStore(const EventStore&) = delete;
    EventStore& operator=(const EventStore&) = delete;

    // False (with `problem()`) when the event could not be written.
    bool append(UtcTime time, const std::string& name, const std::optional<std::string>& param,
                const std::optional<std::string>& value);
    // Events numbered above `since`, oldest first, at most `limit`.
    std::vector<StoredEvent> since(std::int64_t since, std::size_t limit = 100000) const;
    // The number the next event gets minus one (0 when empty).
    std::int64_t last() const;
    std::string problem() const;
    // Once, after the first append that dropped old events from memory: a line saying so;
    // nothing before and after.
    std::optional<std::string> takeDropNotice();

private:
    bool open(const std::string& name);
    void dropBeyondLimit();  // lock held

    mutable std::mutex mutex_;
    sqlite3* db_ = nullptr;
    std::string problem_;
    bool inMemory_ = false;
    std::size_t memoryLimit_;
    bool dropped_ = false;
    std::optional<std::string> dropNotice_;
};

}  // namespace mr::sdk
