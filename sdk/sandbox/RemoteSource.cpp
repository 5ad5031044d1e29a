/*
 * Obtains remote values from a file or a URL. Both readers limit the size before parsing, then
 * hand the text to parseRemoteBody, which accepts only JSON that passes checkRemoteValues. They
 * put the path or URL in front of its reason, so a message tells which source failed.
 */
#include "sdk/sandbox/RemoteSource.h"

#include "engine/reflect/JsonLimits.h"
#include "sdk/sandbox/Scenario.h"

#include <httplib.h>

#include <fstream>

namespace mr::sdk {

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
        // A leading ": " in the checker's message is cut, because the sentence before it already
        // ends with one.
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
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        answer.reason = "cannot read '" + path + "'";
        return answer;
    }
    // One byte more than allowed is requested, to tell a full file from one that is too large.
    // With a limit of 4, a 4-byte file reads 4 and passes, while a longer one reads 5 and is
    // refused.
    std::string body(maxBytes + 1, '\0');
    in.read(body.data(), static_cast<std::streamsize>(body.size()));
    body.resize(static_cast<std::size_t>(in.gcount()));
    if (body.size() > maxBytes) {
        answer.reason = "'" + path + "' is larger than " + std::to_string(maxBytes) + " bytes";
        return answer;
    }
    answer = parseRemoteBody(body);
    if (!answer.ok) answer.reason = "'" + path + "': " + answer.reason;
    return answer;
}

RemoteAnswer fetchRemoteUrl(const std::string& url, const HttpLimits& limits) {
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
        // httplib takes a timeout as seconds plus microseconds: 3500 ms becomes 3 and 500000.
        const auto seconds = [](std::chrono::milliseconds ms) { return static_cast<time_t>(ms.count() / 1000); };
        const auto micros = [](std::chrono::milliseconds ms) { return static_cast<time_t>((ms.count() % 1000) * 1000); };
        client.set_connection_timeout(seconds(limits.connectTimeout), micros(limits.connectTimeout));
        client.set_read_timeout(seconds(limits.readTimeout), micros(limits.readTimeout));
        client.set_write_timeout(seconds(limits.readTimeout), micros(limits.readTimeout));
        // A redirect is not followed, so it ends as a status other than 200 below.
        client.set_follow_location(false);
        std::string body;
        bool tooLarge = false;
        auto result = client.Get(path.c_str(), [&](const char* data, size_t length) {
            // Checked before appending, so the body never grows past the limit. Returning false
            // makes httplib abort the transfer.
            if (body.size() + length > limits.maxBodyBytes) {
                tooLarge = true;
                return false;
            }
            body.append(data, length);
            return true;
        });
        // Must come before the test of `result`: the abort also makes the request fail, and the
        // message would then blame the connection instead of the size.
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
        // Starts from a fresh answer, so `ok` is false and no values remain from before the
        // exception.
        answer = RemoteAnswer{};
        answer.reason = "'" + url + "' failed: " + e.what();
    }
    return answer;
}

}  // namespace mr::sdk
