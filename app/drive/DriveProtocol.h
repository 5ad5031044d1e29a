#pragma once
// The automation driver's command table: a command is a name, the request keys it accepts and a
// handler that returns the result as JSON or throws DriveFailure with an error code. Later layers
// add their own commands (e.g. `sandbox`) with DriveCommands::add.
#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

namespace mr {
class Engine;
}

namespace mr::drive {

// Error codes of replies.
inline constexpr const char* kBadJson = "bad_json";
inline constexpr const char* kUnknownCommand = "unknown_command";
inline constexpr const char* kBadArgs = "bad_args";
inline constexpr const char* kNotFound = "not_found";
inline constexpr const char* kNotActive = "not_active";
inline constexpr const char* kNotInteractable = "not_interactable";
inline constexpr const char* kIoError = "io_error";  // a write that could not be stored
inline constexpr const char* kInternal = "internal";

class DriveFailure : public std::runtime_error {
public:
    DriveFailure(std::string code, const std::string& message) : std::runtime_error(message), code_(std::move(code)) {}
    const std::string& code() const { return code_; }

private:
    std::string code_;
};

// Counts of the probe callbacks that `call` hands to operations ({"probe": "NAME"}). The layer
// may invoke them on an SDK thread, so they count under a lock; they outlive the session.
struct ProbeCounts {
    mutable std::mutex mutex;
    std::map<std::string, std::int64_t> counts;
};

// What handlers work on.
struct DriveContext {
    Engine& engine;
    bool quit = false;  // set by `quit`: the session ends after this reply
    std::shared_ptr<ProbeCounts> probes = std::make_shared<ProbeCounts>();
};

using DriveHandler = std::function<nlohmann::json(DriveContext&, const nlohmann::json& request)>;

struct DriveCommand {
    std::string name;
    std::vector<std::string> keys;  // accepted request keys besides "cmd" and "id"
    DriveHandler run;
};

class DriveCommands {
public:
    // Replaces a command of the same name.
    void add(std::string name, std::vector<std::string> keys, DriveHandler run);
    const DriveCommand* find(const std::string& name) const;
    std::vector<std::string> names() const;

private:
    std::map<std::string, DriveCommand> commands_;
};

// The built-in commands, by group.
void addClockCommands(DriveCommands& commands);    // step, advance, until
void addInspectCommands(DriveCommands& commands);  // scene, find, tree, get, set, call, click
void addStateCommands(DriveCommands& commands);    // static, prefs, log, focus, input, quit
void addSandboxCommands(DriveCommands& commands);  // sandbox, analytics, probes
void addCoreCommands(DriveCommands& commands);     // all of the above

}  // namespace mr::drive
