#pragma once
// Where the sandbox's remote-configuration client gets its values: a JSON file or an HTTP(S)
// endpoint answering with a JSON object of keys to booleans, numbers or texts. Every failure
// (unreachable, timeout, a status other than 200, a body too large or not such an object) is an
// answer with `ok` false and the reason; nothing here throws.
#include <nlohmann/json.hpp>

#include <chrono>
#include <cstddef>
#include <string>

namespace mr::sdk {

struct RemoteAnswer {
    bool ok = false;
    nlohmann::json values = nlohmann::json::object();
    std::string reason;  // why it failed
};

struct HttpLimits {
    std::chrono::milliseconds connectTimeout{3000};
    std::chrono::milliseconds readTimeout{5000};
    std::size_t maxBodyBytes = 256 * 1024;
};

bool isUrl(const std::string& source);
RemoteAnswer readRemoteFile(const std::string& path, std::size_t maxBytes = 256 * 1024);
// Blocks for at most about connect + read timeout; run it off the frame loop.
RemoteAnswer fetchRemoteUrl(const std::string& url, const HttpLimits& limits = {});
// The values of a body, or the reason it is not usable.
RemoteAnswer parseRemoteBody(const std::string& body);

}  // namespace mr::sdk
