/*
 * Sends stored events from a thread that loops over uploadPass(), carrying the cursor from one
 * pass to the next and choosing each pause from the pass's outcome. mutex_ guards stopping_ and
 * stats_, while the cursor, the retry pause and the failing flag are locals of the loop. stop()
 * aborts the client, sets stopping_, wakes the thread and joins it; the destructor does the same.
 */
#include "sdk/analytics/BackgroundUpload.h"

#include "sdk/analytics/EventUpload.h"

#include <algorithm>

namespace mr::sdk {

BackgroundUpload::BackgroundUpload(EventStore& source, EventStore& outbox, CollectorTarget target, BackgroundUploadOptions options, Warn warn)
    : source_(source), outbox_(outbox), client_(std::move(target)), options_(options), warn_(std::move(warn)) {
    // Started in the body, when the members run() uses are already built.
    thread_ = std::thread([this] { run(); });
}

BackgroundUpload::~BackgroundUpload() { stop(); }

void BackgroundUpload::stop() {
    // Aborted before stopping_ is set: a pass that sees stopping_ knows no abort is still to come.
    client_.abort();
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        wake_.notify_all();
    }
    if (thread_.joinable()) thread_.join();
}

BackgroundUploadStats BackgroundUpload::stats() const {
    std::lock_guard lock(mutex_);
    return stats_;
}

void BackgroundUpload::run() {
    std::int64_t cursor = 0;
    std::chrono::milliseconds retry = options_.firstRetry;
    bool failing = false;
    for (;;) {
        bool stopping = false;
        {
            std::lock_guard lock(mutex_);
            stopping = stopping_;
        }
        // At stop: one short try, unless the collector is failing anyway.
        if (stopping && failing) return;
        // stop() left the client refusing requests, so the last try needs that lifted first.
        if (stopping) client_.resume();
        const UploadProgress p =
            uploadPass(source_, outbox_, client_, cursor, options_.batch, 1, stopping ? options_.lastTry : options_.deadline);
        cursor = p.cursor;
        if (p.aborted) continue;  // stopped under way: the short last try follows
        {
            std::lock_guard lock(mutex_);
            stats_.sent += p.sent;
            stats_.cursor = cursor;
            if (!p.problem.empty()) ++stats_.failures;
        }
        if (stopping) return;
        std::chrono::milliseconds pause = options_.idle;
        if (!p.problem.empty()) {
            pause = retry;
            warn_("Analytics upload to " + client_.target().describe() + " failed (" + p.problem + "); " +
                  "the events stay stored, next try in " + std::to_string(pause.count()) + " ms");
            // pause took the old value, so a first failure waits firstRetry; with the defaults the
            // waits run 1000, 2000, 4000, 8000, 16000, then 30000 ms.
            retry = std::min(retry * 2, options_.longestRetry);
            failing = true;
        } else {
            retry = options_.firstRetry;
            failing = false;
            if (!p.complete) pause = std::chrono::milliseconds(0);  // more than a batch waits
        }
        std::unique_lock lock(mutex_);
        // The predicate ends a long pause at once on stop() and catches a stopping_ set before the
        // wait began.
        wake_.wait_for(lock, pause, [&] { return stopping_; });
    }
}

}  // namespace mr::sdk
