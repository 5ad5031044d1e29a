#pragma once
// The upload while the game plays: a thread of its own sends a bounded batch of new events now
// and then, so the frame loop never waits on the network. A failed batch (server down, slow,
// an error status, a dropped connection) costs a warning and a retry after a growing pause; the
// events stay in the store's outbox. Stopping ends the request under way and returns within a
// second, after one last short try to send what is left.
#include "sdk/analytics/CollectorClient.h"
#include "sdk/analytics/EventStore.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace mr::sdk {

struct BackgroundUploadOptions {
    std::size_t batch = 500;
    std::chrono::milliseconds idle{1000};          // pause between passes while all is sent
    std::chrono::milliseconds deadline{10000};     // the whole of one request
    std::chrono::milliseconds firstRetry{1000};    // doubled after each failure in a row...
    std::chrono::milliseconds longestRetry{30000}; // ...up to this
    std::chrono::milliseconds lastTry{800};        // the request at stop
};

struct BackgroundUploadStats {
    std::int64_t sent = 0;
    std::int64_t cursor = 0;
    int failures = 0;
};

class BackgroundUpload {
public:
    using Warn = std::function<void(const std::string&)>;
    // The stores must outlive this object. Events are read from `source` and acknowledgements
    // recorded in `outbox`: the game's own store as the outbox and a connection opened for
    // reading as the source keep the frame loop's appends from waiting on the upload.
    BackgroundUpload(EventStore& source, EventStore& outbox, CollectorTarget target, BackgroundUploadOptions options, Warn warn);
    BackgroundUpload(EventStore& store, CollectorTarget target, BackgroundUploadOptions options, Warn warn)
        : BackgroundUpload(store, store, std::move(target), options, std::move(warn)) {}
    ~BackgroundUpload();  // stop()
    BackgroundUpload(const BackgroundUpload&) = delete;
    BackgroundUpload& operator=(const BackgroundUpload&) = delete;

    void stop();
    BackgroundUploadStats stats() const;

private:
    void run();

    EventStore& source_;
    EventStore& outbox_;
    CollectorClient client_;
    BackgroundUploadOptions options_;
    Warn warn_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
    BackgroundUploadStats stats_;
    std::thread thread_;
};

}  // namespace mr::sdk
