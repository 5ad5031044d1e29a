#pragma once
// Runs `morphrace <args>` as a child process with the given standard input, and collects its
// standard output, standard error and exit status. Files, not pipes, carry the streams, so a
// large reply can never deadlock the test.
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace mr::app_test {

struct ProcessResult {
    int status = -1;  // exit status, or -1 if it did not exit normally
    std::string out;
    std::string err;
    // The output's lines, each parsed as JSON (a line that is not JSON fails the test).
    std::vector<nlohmann::json> replies() const;
};

ProcessResult runMorphrace(const std::vector<std::string>& args, const std::string& input);

// A fresh, empty folder under the system's temporary folder, removed with the object.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

std::string fixtureAssets();

}  // namespace mr::app_test
