/*
 * Turns a source of remote values, a local file or an HTTP(S) address, into one RemoteAnswer: both
 * ways read a body of limited size and hand it to the same parser, and a failure becomes a reason
 * that names the source. A fetch may have an owner, through which another thread can give it up:
 * the fetch registers with it how to stop its connection and looks at its abandoned flag while
 * data arrives. The owner's mutex guards the flag, the answer and that stop function, and is not
 * held during the transfer.
 */
#include "sdk/sandbox/RemoteSource.h"

#include "engine/reflect/JsonLimits.h"
#include "engine/scene/AssetFile.h"
#include "sdk/sandbox/Scenario.h"

#include <httplib.h>

#include <cstdint>

namespace mr::sdk {

namespace {

// Drops the fraction when it is zero and its trailing zeros otherwise: 10000 gives "10 s" and 1500
// gives "1.5 s".
std::string secondsText(std::chrono::milliseconds ms) {
    const auto count = ms.count();
    std::string text = std::to_string(count / 1000);
    if (count % 1000 != 0) {
        // Adding 1000 keeps the leading zeros of the fraction: 50 ms becomes 1050, then "050",
        // then "05", so the text is "0.05 s" and not "0.5 s". The remainder is not zero here, so
        // the trimming loop stops at a digit.
        std::string fraction = std::to_string(1000 + count % 1000).substr(1);
        while (fraction.back() == '0') fraction.pop_back();
        text += "." + fraction;
    }
    return text + " s";
}

}  // namespace

bool isUrl(const std::string& source) { return source.rfind("http://", 0) == 0 || source.rfind("https://", 0) == 0; }

RemoteAnswer parseRemoteBody(const std::string& body) {
    RemoteAnswer answer;
    std::string error;
    auto parsed = parseJsonText(body, error);
    if (!parsed) {
        answer.reason = "the answer is not usable JSON: " + error;
        return answer;
    }
    if (!checkRemoteValues(*parsed, error)) {
        answer.reason = "the answer is not an object of keys to booleans, numbers or texts: " +
                        (error.rfind(": ", 0) == 0 ? error.substr(2) : error);
        return answer;
    }
    answer.ok = true;
    answer.values = std::move(*parsed);
    return answer;
}

RemoteAnswer readRemoteFile(const std::string& path, std::size_t maxBytes) {
    RemoteAnswer answer;
    std::string body;
    std::string why;
    // The guarded reader: a FIFO or a device is refused at once, a huge file by its size.
    if (!readAssetFile({}, path, body, why, maxBytes)) {
        // The size case is told apart by the words "more than" in the reader's message; with
        // another wording there, the general message would be given instead.
        answer.reason = why.find("more than") != std::string::npos ? "'" + path + "' is larger than " + std::to_string(maxBytes) + " bytes"
                                                                    : "cannot read '" + path + "': " + why;
        return answer;
    }
    answer = parseRemoteBody(body);
    if (!answer.ok) answer.reason = "'" + path + "': " + answer.reason;
    return answer;
}

void HttpFetch::run(const std::string& url, const HttpLimits& limits) {
    RemoteAnswer result = fetchRemoteUrl(url, limits, this);
    // Locked only once the fetch has returned: the fetch itself calls attach() and abandoned(),
    // which take this mutex, and would block on it for good.
    std::lock_guard lock(mutex_);
    answer_ = std::move(result);
}

std::optional<RemoteAnswer> HttpFetch::answer() const {
    std::lock_guard lock(mutex_);
    return answer_;
}

void HttpFetch::abandon() {
    std::lock_guard lock(mutex_);
    abandoned_ = true;
    // Called under the lock that attach() needs to clear the function, so the client cannot be
    // destroyed in the middle of this call.
    if (shut_) shut_();
}

bool HttpFetch::abandoned() const {
    std::lock_guard lock(mutex_);
    return abandoned_;
}

bool HttpFetch::attach(std::function<void()> shut) {
    std::lock_guard lock(mutex_);
    shut_ = std::move(shut);
    // False when abandon() came first: it found no function to run then, so the fetch has to stop
    // by itself.
    return !abandoned_;
}

RemoteAnswer fetchRemoteUrl(const std::string& url, const HttpLimits& limits, HttpFetch* owner) {
    RemoteAnswer answer;
    // scheme://host[:port] and the path after it.
    const auto schemeEnd = url.find("://");
    const auto pathStart = url.find('/', schemeEnd + 3);
    const std::string origin = pathStart == std::string::npos ? url : url.substr(0, pathStart);
    const std::string path = pathStart == std::string::npos ? "/" : url.substr(pathStart);
    if (schemeEnd == std::string::npos || origin.size() <= schemeEnd + 3) {
        answer.reason = "'" + url + "' is not a URL with a host";
        return answer;
    }
    try {
        httplib::Client client(origin);
        if (!client.is_valid()) {
            answer.reason = "'" + url + "' cannot be reached (unsupported scheme or host)";
            return answer;
        }
        const auto seconds = [](std::chrono::milliseconds ms) { return static_cast<time_t>(ms.count() / 1000); };
        // What the whole seconds leave over: 1500 ms is passed as 1 second and 500000
        // microseconds.
        const auto micros = [](std::chrono::milliseconds ms) { return static_cast<time_t>((ms.count() % 1000) * 1000); };
        client.set_connection_timeout(seconds(limits.connectTimeout), micros(limits.connectTimeout));
        client.set_read_timeout(seconds(limits.readTimeout), micros(limits.readTimeout));
        client.set_write_timeout(seconds(limits.readTimeout), micros(limits.readTimeout));
        // A redirect is not followed, so it ends below as a status other than 200.
        client.set_follow_location(false);
        // Detached again however this scope ends: the owner must never reach a gone client.
        struct Detach {
            HttpFetch* owner;
            ~Detach() {
                if (owner) owner->attach(nullptr);
            }
        } detach{owner};
        // Registered before the request starts, so that giving up during the connect has something
        // to stop. The guard is declared after the client and is therefore destroyed before it on
        // each way out.
        if (owner && !owner->attach([&client] { client.stop(); })) {
            answer.reason = "'" + url + "' was given up";
            return answer;
        }
        const auto endBy = std::chrono::steady_clock::now() + limits.deadline;
        std::string body;
        bool tooLarge = false;
        bool late = false;
        const auto inTime = [&] {
            late = late || std::chrono::steady_clock::now() > endBy || (owner && owner->abandoned());
            return !late;
        };
        auto result = client.Get(
            path.c_str(),
            [&](const char* data, size_t length) {
                // Tested before the append, so the body never grows past the limit; a body of
                // exactly the limit is accepted.
                if (body.size() + length > limits.maxBodyBytes) {
                    tooLarge = true;
                    return false;
                }
                body.append(data, length);
                return inTime();
            },
            [&](std::uint64_t, std::uint64_t) { return inTime(); });
        // A callback that returns false also turns the result into an error, so the flags are read
        // first to report the real cause.
        if (late) {
            answer.reason = "'" + url + "' gave no complete answer within " + secondsText(limits.deadline);
            return answer;
        }
        if (tooLarge) {
            answer.reason = "the answer of '" + url + "' is larger than " + std::to_string(limits.maxBodyBytes) + " bytes";
            return answer;
        }
        if (!result) {
            answer.reason = "'" + url + "' did not answer: " + httplib::to_string(result.error());
            return answer;
        }
        if (result->status != 200) {
            answer.reason = "'" + url + "' answered with status " + std::to_string(result->status);
            return answer;
        }
        answer = parseRemoteBody(body);
        if (!answer.ok) answer.reason = "'" + url + "': " + answer.reason;
    } catch (const std::exception& e) {
        answer = RemoteAnswer{};
        answer.reason = "'" + url + "' failed: " + e.what();
    }
    return answer;
}

}  // namespace mr::sdk
