#pragma once
// One HTTP POST to the collector at a time, with a deadline on the whole request (a server that
// answers one byte at a time cannot hold it longer) and an abort that another thread may call
// (the game's exit).
#include "sdk/analytics/CollectorTarget.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

namespace httplib {
class Client;
}

namespace mr::sdk {

struct PostResult {
    bool ok = false;
    std::string problem;  // why not, for a log line: "HTTP 500: ...", "no answer within 10 s"...
    bool aborted = false; // ended by abort()
};

class CollectorClient {
public:
    explicit CollectorClient(CollectorTarget target);
    ~CollectorClient();
    CollectorClient(const CollectorClient&) = delete;
    CollectorClient& operator=(const CollectorClient&) = delete;

    PostResult post(const std::string& body, std::chrono::milliseconds deadline);
    // Ends the request under way, if any, and refuses later ones until resume(); safe from any
    // thread.
    void abort();
    void resume();
    const CollectorTarget& target() const { return target_; }

private:
    CollectorTarget target_;
    std::mutex mutex_;
    std::condition_variable changed_;
    bool aborted_ = false;
};

}  // namespace mr::sdk
