#pragma once
// `morphrace <args>` as a child process (see tests/support/ChildProcess.h), and the driver
// tests' fixture assets.
#include "tests/support/ChildProcess.h"

#include <string>
#include <vector>

namespace mr::app_test {

using test::ProcessResult;
using test::TempDir;

inline ProcessResult runMorphrace(const std::vector<std::string>& args, const std::string& input) {
    return test::runProgram(MORPHRACE_EXE, args, input);
}

inline std::string fixtureAssets() { return std::string(MORPHRACE_SOURCE_DIR) + "/tests/fixtures/drive"; }

}  // namespace mr::app_test
