#pragma once
// Runs a program as a child process with the given standard input, and collects its standard
// output, standard error and exit status. Files, not pipes, carry the streams, so a large reply
// can never deadlock the test.
#include <nlohmann/json.hpp>

#include <string>
#include <utility>
#include <vector>

namespace mr::test {

struct ProcessResult {
    int status = -1;  // exit status, or -1 if it did not exit normally
    std::string out;
    std::string err;
    bool exitedZero() const { return status == 0; }
    // The executable was built without the window front end and refused a command that draws.
    bool lacksFrontEnd() const { return status != 0 && err.find("has no window front end") != std::string::npos; }
    // The output's lines, each parsed as JSON (a line that is not JSON fails the test).
    std::vector<nlohmann::json> replies() const;
};

// Conditions the child runs under, to stand for a full disk or another user.
struct ChildConditions {
    // Largest file the child may write, in bytes (RLIMIT_FSIZE; writes beyond it fail with
    // EFBIG as on a full disk). Unset: no limit.
    long long fileSizeLimit = -1;
    // Run as the unprivileged user "nobody" (only when the tests run as root): folders owned by
    // root with mode 0755 are then read-only for the child.
    bool asNobody = false;
    // Environment variables set for the child (an empty value unsets the variable).
    std::vector<std::pair<std::string, std::string>> environment;
};

ProcessResult runProgram(const std::string& program, const std::vector<std::string>& args, const std::string& input,
                         const ChildConditions& conditions = {});

// Whether the user "nobody" may open `path` for `mode` (access(2)'s R_OK, W_OK, X_OK): false in a
// checkout under a folder that other users cannot enter, or when the tests do not run as root.
bool nobodyCanAccess(const std::string& path, int mode);

// A program running beside the test, its standard input a pipe the test holds open (so a
// `morphrace drive` waits for requests) and its output discarded, or written to `outputFile`
// for the test to read while it runs.
class RunningProgram {
public:
    RunningProgram(const std::string& program, const std::vector<std::string>& args, const std::string& outputFile = "");
    ~RunningProgram();  // ends the input and waits for the exit
    RunningProgram(const RunningProgram&) = delete;
    RunningProgram& operator=(const RunningProgram&) = delete;
    int pid() const { return pid_; }
    void send(const std::string& line);
    // Ends the input; the exit status (-1 if it did not exit normally).
    int finish();

private:
    int pid_ = -1;
    int input_ = -1;
    int status_ = -1;
};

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
