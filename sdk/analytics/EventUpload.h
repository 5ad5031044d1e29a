#pragma once
// Moving stored analytics events to the collector: a pass sends the events after the outbox's
// acknowledgement in bounded batches, each as ClickHouse JSONEachRow rows keyed by (install id,
// event number), and records each batch the server took. Delivery is at least once: a batch the
// server took whose acknowledgement was not recorded (a kill in between) is sent again, and the
// table's key folds the repeat.
#include "sdk/analytics/CollectorClient.h"
#include "sdk/analytics/EventStore.h"

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace mr::sdk {

inline constexpr std::size_t kDefaultUploadBatch = 500;

// One JSON object per line: install_id, n, time ("YYYY-MM-DD hh:mm:ss", UTC), ms, name, param,
// value, launch, app_version, scene, level.
std::string jsonEachRow(const std::vector<StoredEvent>& events);

struct UploadProgress {
    std::int64_t cursor = 0;  // the highest number the server took (this pass or before)
    std::int64_t sent = 0;    // events the server took in this pass
    int batches = 0;
    bool complete = false;    // nothing is left after the cursor
    std::string problem;      // why the pass stopped early (a failed batch), empty otherwise
    bool aborted = false;     // the client's request was ended by abort()
};

// Sends up to `maxBatches` batches of at most `batch` events numbered above `cursor` (or above
// the stored acknowledgement, if higher). A store that cannot record an acknowledgement (read-
// only) still moves the cursor, so a pass never sends a batch twice.
UploadProgress uploadPass(EventStore& store, CollectorClient& client, std::int64_t cursor, std::size_t batch, int maxBatches,
                          std::chrono::milliseconds deadline);
// The same, reading the events from `source` and recording acknowledgements in `outbox` (two
// connections to one file: the game's own takes the small writes, so they never wait on a lock
// another connection holds, and a reading one takes the reads).
UploadProgress uploadPass(EventStore& source, EventStore& outbox, CollectorClient& client, std::int64_t cursor, std::size_t batch,
                          int maxBatches, std::chrono::milliseconds deadline);

}  // namespace mr::sdk
