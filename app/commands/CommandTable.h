#pragma once
// The executable's subcommands. Each lives in its own file under app/commands/ and adds itself
// to the table with one line in main.cpp; the default one runs when no subcommand is named.
#include <CLI/CLI.hpp>

#include <functional>
#include <string>
#include <vector>

namespace mr::app {

class CommandTable {
public:
    explicit CommandTable(CLI::App& cli) : cli_(cli) {}

    // `run` gives the exit status. Options are added to the returned subcommand.
    CLI::App& add(const std::string& name, const std::string& description, std::function<int()> run);
    // The command that runs when none is named on the command line.
    void setDefault(const std::string& name) { default_ = name; }

    // After parsing: runs the chosen (or the default) command.
    int run() const;

private:
    struct Entry {
        CLI::App* app;
        std::string name;
        std::function<int()> run;
    };
    CLI::App& cli_;
    std::vector<Entry> entries_;
    std::string default_;
};

}  // namespace mr::app
