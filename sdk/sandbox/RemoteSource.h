#pragma once
// Where the sandbox's remote-configuration client gets its values: a JSON file or an HTTP(S)
// endpoint answering with a JSON object of keys to booleans, numbers or texts. Every failure
// (unreachable, timeout, a status other than 200, a body too large or not such an object) is an
// answer with `ok` false and the reason; nothing here throws.
#include <nlohmann/json.hpp>

#include <chrono>
#include <cstddef>
#include <functional>
#include <mutex>
#include <optional>
#include <string>

namespace mr::sdk {

struct RemoteAnswer {
    bool ok = false;
    nlohmann::json values = nlohmann::json::object();
    std::string reason;  // why it failed
};

struct HttpLimits {
    std::chrono::milliseconds connectTimeout{3000};
    std::chrono::milliseconds readTimeout{5000};  // for each read
    // For the whole fetch: a server that drips its answer a byte at a time passes every read
    // timeout and would otherwise never end.
    std::chrono::milliseconds deadline{10000};
    std::size_t maxBodyBytes = 256 * 1024;
};

// A fetch that runs on a thread of its own and that its owner can give up at any time: the
// connection is shut at once, so neither a frame nor the exit ever waits on the network. The
// thread holds the fetch by a shared pointer and nothing else of its owner.
class HttpFetch {
public:
    // Runs the fetch on the calling thread (the fetch's own).
    void run(const std::string& url, const HttpLimits& limits);
    // The answer once the fetch has ended, else nullopt.
    std::optional<RemoteAnswer> answer() const;
    // Gives the fetch up: its answer is dropped and its connection shut.
    void abandon();
    bool abandoned() const;

private:
    friend RemoteAnswer fetchRemoteUrl(const std::string&, const HttpLimits&, HttpFetch*);
    // Called by the fetch with the way to shut its connection (empty once it is gone); false
    // when the fetch was already given up.
    bool attach(std::function<void()> shut);

    mutable std::mutex mutex_;
    bool abandoned_ = false;
    std::optional<RemoteAnswer> answer_;
    std::function<void()> shut_;
};

bool isUrl(const std::string& source);
RemoteAnswer readRemoteFile(const std::string& path, std::size_t maxBytes = 256 * 1024);
// Blocks for at most about the deadline plus one read timeout; run it off the frame loop.
// `owner` (optional) can shut the connection from another thread.
RemoteAnswer fetchRemoteUrl(const std::string& url, const HttpLimits& limits = {}, HttpFetch* owner = nullptr);
// The values of a body, or the reason it is not usable.
RemoteAnswer parseRemoteBody(const std::string& body);

}  // namespace mr::sdk
