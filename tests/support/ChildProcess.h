#pragma once
// Runs a program as a child process with the given standard input, and collects its standard
// output, standard error and exit status. Files, not pipes, carry the streams, so a large reply
// can never deadlock the test.
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace mr::test {

struct ProcessResult {
    int status = -1;  // exit status, or -1 if it did not exit normally
    std::string out;
    std::string err;
    bool exitedZero() const { return status == 0; }
    // The output's lines, each parsed as JSON (a line that is not JSON fails the test).
    std::vector<nlohmann::json> replies() const;
};

ProcessResult runProgram(const std::string& program, const std::vector<std::string>& args, const std::string& input);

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

}  // namespace mr::test
