/*
 * Posts one body to the collector while a second thread watches the clock. post() blocks in
 * httplib on the caller's thread; the watch sleeps on changed_ and stops the client when the
 * deadline passes or abort() sets aborted_. mutex_ guards aborted_ and done, and stopped tells
 * post() afterwards that the watch cut the request off.
 */
#include "sdk/analytics/CollectorClient.h"

#include <httplib.h>

#include <thread>

namespace mr::sdk {

namespace {

// The start of an answer's body, on one line and readable, for a warning.
std::string excerpt(const std::string& body) {
    std::string out;
    for (unsigned char c : body.substr(0, 160)) out += c < 0x20 || c == 0x7f ? ' ' : static_cast<char>(c);
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

}  // namespace

CollectorClient::CollectorClient(CollectorTarget target) : target_(std::move(target)) {}

CollectorClient::~CollectorClient() { abort(); }

void CollectorClient::abort() {
    std::lock_guard lock(mutex_);
    aborted_ = true;
    changed_.notify_all();
}

void CollectorClient::resume() {
    std::lock_guard lock(mutex_);
    aborted_ = false;
}

PostResult CollectorClient::post(const std::string& body, std::chrono::milliseconds deadline) {
    httplib::Client client(target_.origin);
    // httplib gets whole seconds: 800 ms truncates to 0 and is raised to 1, while 10000 ms gives
    // 10 with connecting capped at 2.
    const auto seconds = std::max<long long>(1, std::chrono::duration_cast<std::chrono::seconds>(deadline).count());
    client.set_connection_timeout(std::min<long long>(seconds, 2), 0);
    client.set_read_timeout(seconds, 0);
    client.set_write_timeout(seconds, 0);
    client.set_keep_alive(false);
    bool done = false;
    bool stopped = false;
    {
        std::lock_guard lock(mutex_);
        if (aborted_) return {false, "the upload was stopped", true};
    }
    const auto aborted = [&] { return aborted_; };
    // Each read has its own timeout; this watch ends the whole request at the deadline.
    std::thread watch([&] {
        std::unique_lock lock(mutex_);
        // wait_for returns false when the deadline passes with neither flag set. An answer that is
        // already done is kept even if an abort arrives with it.
        if (!changed_.wait_for(lock, deadline, [&] { return done || aborted(); }) || aborted()) {
            stopped = !done;
            if (stopped) client.stop();
        }
    });
    const httplib::Result result = client.Post(target_.insertTarget().c_str(), body, "text/plain; charset=utf-8");
    {
        std::lock_guard lock(mutex_);
        done = true;
        changed_.notify_all();
    }
    // Joined before stopped is read and before the locals the watch refers to go away.
    watch.join();
    if (stopped) {
        std::lock_guard lock(mutex_);
        if (aborted()) return {false, "the upload was stopped", true};
        return {false, "no whole answer within " + std::to_string(deadline.count()) + " ms"};
    }
    if (!result) return {false, "no answer: " + httplib::to_string(result.error())};
    if (result->status != 200) {
        const std::string text = excerpt(result->body);
        return {false, "HTTP " + std::to_string(result->status) + (text.empty() ? "" : ": " + text)};
    }
    return {true, {}};
}

}  // namespace mr::sdk
