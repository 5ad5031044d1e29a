#pragma once
// The local store of analytics events: an SQLite file of its own in the data directory (or in
// memory). Every event is appended with a number, the UTC time, its one optional text parameter
// and its context (install, launch, app version, scene, level). It is also the outbox of the
// upload to a collector: the highest number the collector acknowledged is kept beside the events,
// and nothing is deleted. See docs/analytics.md. Safe to use from several threads.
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

// Where and when in the game an event was raised.
struct EventContext {
    std::string appVersion;
    std::string scene;
    std::int32_t level = 0;
};

struct StoredEvent {
    std::int64_t n = 0;  // 1, 2, 3... in the order stored; never given to another event
    UtcTime time;
    std::string name;
    std::optional<std::string> param;
    std::optional<std::string> value;
    std::string installId;  // empty for events stored before installs were told apart
    std::int64_t launch = 0;  // 1 for the first launch on this store; 0: before launches were counted
    EventContext context;
};

inline constexpr const char* kAnalyticsFile = "analytics.sqlite";

// Events a store in memory keeps: the newest ones, the oldest dropped first. A run without a
// data directory (tests, the driver, a soak) may play for hours; a level logs a handful of events
// (ads shown, impressions, ratings), so this holds far more than a driver reads back between two
// looks, in about a megabyte. The file store keeps everything.
inline constexpr std::size_t kInMemoryEventLimit = 10000;

class EventStore {
public:
    // The game's store: opens (or creates) `file` and counts a launch; an empty path keeps the
    // events in memory. When the file cannot be written (a full disk, a folder that cannot be
    // written) events wait in memory, numbered on from the file's, and every later append tries
    // the file again, so they reach it once writes can succeed. `takeNotice()` says when either
    // happens. A store in memory keeps the newest `memoryLimit` events (at least one). A file
    // without an install id yet gets `newInstallId` (made from the system's entropy when empty).
    explicit EventStore(const std::filesystem::path& file, std::size_t memoryLimit = kInMemoryEventLimit, std::string newInstallId = {});
    // A store that only reads `file` (and records acknowledgements when the folder can be
    // written): `morphrace analytics`, the uploader. Counts no launch, creates nothing; opens the
    // file read-only when the folder cannot be written. Null with `why` when it cannot be read.
    static std::unique_ptr<EventStore> openForReading(const std::filesystem::path& file, std::string& why);
    ~EventStore();
    EventStore(const EventStore&) = delete;
    EventStore& operator=(const EventStore&) = delete;

    // False (with `problem()`) when the event is not in the file (yet): it waits in memory.
    bool append(UtcTime time, const std::string& name, const std::optional<std::string>& param,
                const std::optional<std::string>& value, const EventContext& context = {});
    // Events numbered above `since`, oldest first, at most `limit`.
    std::vector<StoredEvent> since(std::int64_t since, std::size_t limit) const;
    // The highest number given to an event so far (0 when none).
    std::int64_t last() const;
    std::string problem() const;
    // Once per change: a line saying that old events were dropped from memory, that events now
    // wait in memory, or that they reached the file again; nothing in between.
    std::optional<std::string> takeNotice();

    // This install's id (made once, stored in the file) and this launch's number; for a reading
    // store, the id stored and the last launch counted.
    std::string installId() const;
    std::int64_t launch() const;
    bool readOnly() const;

    // The outbox: the highest number the collector acknowledged (events up to it were taken),
    // and a record of a new acknowledgement. A lower number than the one stored changes nothing.
    std::int64_t acknowledged() const;
    bool acknowledge(std::int64_t upTo);

private:
    enum class Access { Game, Read };
    EventStore(Access access, std::size_t memoryLimit);
    bool openFile(bool create);                // lock held
    bool openFileReadOnly();                   // lock held
    void closeFile();                          // lock held
    bool prepareSchema();                      // lock held
    void loadMeta(bool countLaunch);           // lock held
    bool moveWaitingToFile();                  // lock held
    bool insert(sqlite3* db, const StoredEvent& e);  // lock held
    void ensureMemory();                       // lock held
    void dropBeyondLimit();                    // lock held
    std::int64_t maxNumber(sqlite3* db) const;       // lock held
    void fail(std::string why);                // lock held

    Access access_;
    mutable std::mutex mutex_;
    std::filesystem::path path_;
    sqlite3* file_ = nullptr;    // the file, when it is open
    sqlite3* memory_ = nullptr;  // events not in the file (all of them when there is no file)
    std::string problem_;
    bool readOnly_ = false;
    bool waiting_ = false;       // events wait in memory for the file
    std::size_t memoryLimit_;
    bool dropped_ = false;
    std::optional<std::string> notice_;
    std::int64_t next_ = 1;
    std::string installId_;
    // The id a file that has none yet is given (drawn once, on the thread that made the store).
    std::string newInstallId_;
    std::int64_t launch_ = 0;
    bool launchCounted_ = false;
    std::int64_t memoryAcknowledged_ = 0;  // the outbox of a store without a file
};

}  // namespace mr::sdk
