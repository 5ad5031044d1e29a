/*
 * Keeps the command table: a map from name to keys and handler, filled group by group and searched
 * by the session for each request.
 */
#include "app/drive/DriveProtocol.h"

namespace mr::drive {

void DriveCommands::add(std::string name, std::vector<std::string> keys, DriveHandler run) {
    // The name is copied here because the next line still needs it as the map key.
    DriveCommand c{name, std::move(keys), std::move(run)};
    commands_[std::move(name)] = std::move(c);
}

const DriveCommand* DriveCommands::find(const std::string& name) const {
    auto it = commands_.find(name);
    return it == commands_.end() ? nullptr : &it->second;
}

std::vector<std::string> DriveCommands::names() const {
    std::vector<std::string> out;
    for (const auto& [name, c] : commands_) out.push_back(name);
    return out;
}

void addCoreCommands(DriveCommands& commands) {
    addClockCommands(commands);
    addInspectCommands(commands);
    addStateCommands(commands);
    addSandboxCommands(commands);
}

}  // namespace mr::drive
