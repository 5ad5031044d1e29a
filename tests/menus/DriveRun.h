#pragma once
// One launch of `morphrace drive` as a child process: the requests go in as lines on standard
// input (through a file, so nothing can deadlock), the replies come back by request number.
#include "tests/support/ChildProcess.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace mr::menus::test {

using ProcessOutput = mr::test::ProcessResult;
using TempFolder = mr::test::TempDir;

// Runs `morphrace <args>` with `input` on its standard input.
inline ProcessOutput runMorphrace(const std::vector<std::string>& args, const std::string& input) {
    return mr::test::runProgram(MORPHRACE_EXE, args, input);
}

class DriveRun {
public:
    // Adds a request; returns its number for reply().
    int request(nlohmann::json r);
    // Runs `morphrace drive --data-dir <dataDir>` with the requests so far; false if it did not
    // exit normally with status 0.
    bool run(const std::string& dataDir);

    // The reply's "result" (null, with a test failure, if the request failed).
    nlohmann::json result(int n) const;
    const std::string& err() const { return err_; }

private:
    std::vector<nlohmann::json> requests_;
    std::vector<nlohmann::json> replies_;
    std::string err_;
};


}  // namespace mr::menus::test
