/*
 * Registers subcommands with CLI11 and, once the command line is parsed, runs the first one that
 * was named, else the one matching the default name, else prints a hint and returns 2.
 */
#include "app/commands/CommandTable.h"

#include <cstdio>

namespace mr::app {

CLI::App& CommandTable::add(const std::string& name, const std::string& description, std::function<int()> run) {
    CLI::App* sub = cli_.add_subcommand(name, description);
    entries_.push_back({sub, name, std::move(run)});
    return *sub;
}

int CommandTable::run() const {
    for (const auto& e : entries_) {
        if (e.app->parsed()) return e.run();
    }
    for (const auto& e : entries_) {
        if (e.name == default_) return e.run();
    }
    std::fprintf(stderr, "morphrace: no command given (try --help)\n");
    return 2;
}

}  // namespace mr::app
