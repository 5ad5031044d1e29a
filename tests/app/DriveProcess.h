#pragma once
// `morphrace <args>` as a child process (see tests/support/ChildProcess.h), and the driver
// tests' fixture assets.
#include "tests/support/ChildProcess.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace mr::app_test {

using test::ProcessResult;
using test::TempDir;

inline ProcessResult runMorphrace(const std::vector<std::string>& args, const std::string& input) {
    return test::runProgram(MORPHRACE_EXE, args, input);
}

// A file's whole text; empty if it cannot be read.
inline std::string slurp(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

inline std::string fixtureAssets() { return std::string(MORPHRACE_SOURCE_DIR) + "/tests/fixtures/drive"; }

}  // namespace mr::app_test
