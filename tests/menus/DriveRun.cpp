#include "tests/menus/DriveRun.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace mr::menus::test {

namespace {

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace

TempFolder::TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "mr-menus-test-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

TempFolder::~TempFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

int DriveRun::request(nlohmann::json r) {
    const int n = static_cast<int>(requests_.size()) + 1;
    r["id"] = n;
    requests_.push_back(std::move(r));
    return n;
}

ProcessOutput runMorphrace(const std::vector<std::string>& args, const std::string& input) {
    TempFolder io;
    const std::string in = io.path() + "/in", out = io.path() + "/out", err = io.path() + "/err";
    std::ofstream(in, std::ios::binary) << input;
    std::vector<std::string> argv{MORPHRACE_EXE};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> cargs;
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
        execv(cargs[0], cargs.data());
        _exit(127);
    }
    int status = 0;
    ProcessOutput r;
    r.exitedZero = pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    r.out = readFile(out);
    r.err = readFile(err);
    return r;
}

bool DriveRun::run(const std::string& dataDir) {
    std::string input;
    for (const auto& r : requests_) input += r.dump() + "\n";
    const ProcessOutput p = runMorphrace({"drive", "--data-dir", dataDir}, input);
    err_ = p.err;
    replies_.clear();
    std::istringstream lines(p.out);
    std::string line;
    while (std::getline(lines, line)) {
        auto parsed = nlohmann::json::parse(line, nullptr, false);
        EXPECT_FALSE(parsed.is_discarded()) << "not JSON: " << line;
        replies_.push_back(parsed);
    }
    return p.exitedZero;
}

nlohmann::json DriveRun::result(int n) const {
    for (const auto& r : replies_) {
        if (r.is_object() && r.value("id", 0) == n) {
            EXPECT_TRUE(r.value("ok", false)) << requests_[static_cast<std::size_t>(n - 1)].dump() << " -> " << r.dump();
            return r.contains("result") ? r.at("result") : nlohmann::json();
        }
    }
    ADD_FAILURE() << "no reply to " << requests_[static_cast<std::size_t>(n - 1)].dump();
    return nullptr;
}

}  // namespace mr::menus::test
