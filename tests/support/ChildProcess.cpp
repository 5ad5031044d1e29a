/*
 * Starts programs with fork and execv and turns the way they end into a plain status. The one-shot
 * run writes the input to a temporary folder, points the child's standard streams at files there,
 * waits, and reads the results back before the folder is removed. The long-running form keeps the
 * write end of a pipe instead, and closing that end is what tells the child its input is over. A
 * child that fails before its program starts leaves with 125 for its conditions, 126 for its files
 * or 127 for execv.
 */
#include "tests/support/ChildProcess.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/resource.h>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace mr::test {

namespace {

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace

std::vector<nlohmann::json> ProcessResult::replies() const {
    std::vector<nlohmann::json> parsedLines;
    std::istringstream lines(out);
    std::string line;
    while (std::getline(lines, line)) {
        auto parsed = nlohmann::json::parse(line, nullptr, false);
        EXPECT_FALSE(parsed.is_discarded()) << "not JSON: " << line;
        // A line that does not parse is still added, as a discarded value, so that indexes keep
        // matching the output's lines.
        parsedLines.push_back(parsed);
    }
    return parsedLines;
}

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "mr-test-XXXXXX").string();
    // mkdtemp writes the chosen name over the X characters in place, so it needs a writable
    // string.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

TempDir::~TempDir() {
    // With an error code remove_all reports failure without throwing, which a destructor must not
    // do.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

namespace {

// Runs in the child after fork. It leaves through _exit, so that the parent's exit handlers and
// copied stream buffers are not run or flushed a second time.
void applyConditions(const ChildConditions& c) {
    for (const auto& [name, value] : c.environment) {
        if (value.empty() ? unsetenv(name.c_str()) != 0 : setenv(name.c_str(), value.c_str(), 1) != 0) _exit(125);
    }
    if (c.fileSizeLimit >= 0) {
        signal(SIGXFSZ, SIG_IGN);  // a write past the limit then fails instead of killing
        const rlimit limit{static_cast<rlim_t>(c.fileSizeLimit), static_cast<rlim_t>(c.fileSizeLimit)};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(125);
    }
    if (c.asNobody && geteuid() == 0) {
        const passwd* nobody = getpwnam("nobody");
        // The order matters: once setuid has given up root, the process may no longer change its
        // groups.
        if (!nobody || setgroups(0, nullptr) != 0 || setgid(nobody->pw_gid) != 0 || setuid(nobody->pw_uid) != 0) _exit(125);
    }
}

}  // namespace

bool nobodyCanAccess(const std::string& path, int mode) {
    if (geteuid() != 0) return false;
    // Giving up root cannot be undone in this process, so a child does it and reports the answer
    // as its exit status.
    const pid_t pid = fork();
    if (pid == 0) {
        ChildConditions asNobody;
        asNobody.asNobody = true;
        applyConditions(asNobody);
        _exit(access(path.c_str(), mode) == 0 ? 0 : 1);
    }
    int status = 0;
    return pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

ProcessResult runProgram(const std::string& program, const std::vector<std::string>& args, const std::string& input,
                         const ChildConditions& conditions) {
    TempDir io;
    const std::string in = io.path() + "/in", out = io.path() + "/out", err = io.path() + "/err";
    // The unnamed stream is closed at the end of this statement, so the whole input is on disk
    // before the fork.
    std::ofstream(in, std::ios::binary) << input;

    std::vector<std::string> argv{program};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> cargs;
    // These pointers refer to the strings in argv, which must not change or go away before execv.
    for (auto& a : argv) cargs.push_back(a.data());
    cargs.push_back(nullptr);

    const pid_t pid = fork();
    if (pid == 0) {
        const int fin = open(in.c_str(), O_RDONLY);
        const int fout = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int ferr = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (fin < 0 || fout < 0 || ferr < 0) _exit(126);
        dup2(fin, 0);
        dup2(fout, 1);
        dup2(ferr, 2);
        // Comes after the files are opened, since mkdtemp makes a folder only its owner can enter
        // and "nobody" could not open them.
        applyConditions(conditions);
        execv(cargs[0], cargs.data());
        _exit(127);
    }
    ProcessResult r;
    int status = 0;
    // A child ended by a signal leaves the status at -1.
    if (pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status)) r.status = WEXITSTATUS(status);
    r.out = readFile(out);
    r.err = readFile(err);
    return r;
}

RunningProgram::RunningProgram(const std::string& program, const std::vector<std::string>& args, const std::string& outputFile) {
    int fds[2];
    if (pipe(fds) != 0) throw std::runtime_error("pipe failed");
    std::vector<std::string> argv{program};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> cargs;
    for (auto& a : argv) cargs.push_back(a.data());
    cargs.push_back(nullptr);
    pid_ = fork();
    if (pid_ == 0) {
        dup2(fds[0], 0);
        close(fds[0]);
        // The child must drop its copy of the write end, or its own input would never reach an
        // end.
        close(fds[1]);
        const int devnull = open("/dev/null", O_WRONLY);
        const int output = outputFile.empty() ? devnull : open(outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(output < 0 ? devnull : output, 1);
        dup2(devnull, 2);
        execv(cargs[0], cargs.data());
        _exit(127);
    }
    close(fds[0]);
    input_ = fds[1];
}

RunningProgram::~RunningProgram() { finish(); }

void RunningProgram::send(const std::string& line) {
    const std::string text = line + "\n";
    if (input_ < 0) return;
    EXPECT_EQ(write(input_, text.data(), text.size()), static_cast<ssize_t>(text.size()));
}

int RunningProgram::finish() {
    if (input_ >= 0) {
        close(input_);
        input_ = -1;
    }
    if (pid_ > 0) {
        int status = 0;
        if (waitpid(pid_, &status, 0) == pid_ && WIFEXITED(status)) status_ = WEXITSTATUS(status);
        // Forgetting the process makes a second call, such as the destructor's, return the stored
        // status without waiting again.
        pid_ = -1;
    }
    return status_;
}

}  // namespace mr::test
