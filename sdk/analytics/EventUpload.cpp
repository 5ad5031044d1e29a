/*
 * Turns stored events into lines of JSON and sends them in batches. Each round of a pass reads
 * from the source store, posts the rows, and only after a good answer moves the cursor and tells
 * the outbox. A failed post leaves both where they were, so a later pass can read the same events
 * again.
 */
#include "sdk/analytics/EventUpload.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace mr::sdk {

namespace {

nlohmann::json optionalText(const std::optional<std::string>& s) { return s ? nlohmann::json(*s) : nlohmann::json(nullptr); }

}  // namespace

std::string jsonEachRow(const std::vector<StoredEvent>& events) {
    std::string out;
    for (const StoredEvent& e : events) {
        const std::string iso = toIso8601(e.time);  // "2025-01-01T00:00:30.001Z"
        const nlohmann::json row = {{"install_id", e.installId},
                                    {"n", e.n},
                                    {"time", iso.substr(0, 10) + " " + iso.substr(11, 8)},
                                    {"ms", std::stoi(iso.substr(20, 3))},
                                    {"name", e.name},
                                    {"param", optionalText(e.param)},
                                    {"value", optionalText(e.value)},
                                    {"launch", e.launch},
                                    {"app_version", e.context.appVersion},
                                    {"scene", e.context.scene},
                                    {"level", e.context.level}};
        // Text that is not valid UTF-8 gets replacement characters; by default dump would throw,
        // and one bad event would stop its whole batch.
        out += row.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        out += '\n';
    }
    return out;
}

UploadProgress uploadPass(EventStore& store, CollectorClient& client, std::int64_t cursor, std::size_t batch, int maxBatches,
                          std::chrono::milliseconds deadline) {
    return uploadPass(store, store, client, cursor, batch, maxBatches, deadline);
}

UploadProgress uploadPass(EventStore& store, EventStore& outbox, CollectorClient& client, std::int64_t cursor, std::size_t batch,
                          int maxBatches, std::chrono::milliseconds deadline) {
    UploadProgress p;
    p.cursor = std::max(cursor, outbox.acknowledged());
    // A limit of 0 would read no events and pass for a finished upload.
    batch = std::max<std::size_t>(1, batch);
    for (int i = 0; i < maxBatches; ++i) {
        const std::vector<StoredEvent> events = store.since(p.cursor, batch);
        if (events.empty()) {
            p.complete = true;
            return p;
        }
        const PostResult r = client.post(jsonEachRow(events), deadline);
        if (!r.ok) {
            p.problem = r.problem;
            p.aborted = r.aborted;
            return p;
        }
        // Events come oldest first, so the last one has the highest number.
        p.cursor = events.back().n;
        p.sent += static_cast<std::int64_t>(events.size());
        ++p.batches;
        outbox.acknowledge(p.cursor);
        // A short batch emptied the store: 1200 events at 500 go as 500, 500 and 200, with no
        // fourth read.
        if (events.size() < batch) {
            p.complete = true;
            return p;
        }
    }
    // The batches ran out on a full one, which may still have been exactly the last.
    p.complete = store.since(p.cursor, 1).empty();
    return p;
}

}  // namespace mr::sdk
