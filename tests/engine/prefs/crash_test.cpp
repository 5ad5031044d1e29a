// A game killed at any moment keeps every preference write that had returned.
//
// A child process counts up in the store and reports each value after its write returned;
// the parent kills it with SIGKILL at a random moment, reopens the store and checks that the
// file is intact and holds at least the last reported value (and at most one more: a write
// can have committed just before the kill, before it was reported).
//
// The child is forked from this single-threaded test, opens its own connection after the
// fork (an SQLite connection must never cross a fork) and only ever ends by _exit or by the
// kill, so neither the sanitizers' exit handlers nor the test framework run in it.
#include "tests/engine/prefs/prefs_support.h"

#include "engine/log/Log.h"
#include "engine/prefs/SqlitePreferences.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <random>

namespace mr::test {
namespace {

constexpr int kIterations = 200;
constexpr int kMaxLifeMs = 25;
constexpr const char* kCounter = "counter";

[[noreturn]] void countUntilKilled(const std::filesystem::path& dir, int reportFd) {
    Log log(false);
    auto prefs = SqlitePreferences::open(dir, log);
    if (!prefs) _exit(2);
    int value = prefs->GetInt(kCounter, 0);
    for (int i = 0; i < 1000000; ++i) {
        const std::size_t linesBefore = log.next();
        prefs->SetInt(kCounter, ++value);
        // A write that logged a problem did not commit; reporting it would be a lie.
        if (log.next() != linesBefore) _exit(3);
        if (write(reportFd, &value, sizeof value) != static_cast<ssize_t>(sizeof value)) _exit(4);
    }
    _exit(0);
}

// Reads whole reported values from the pipe into `last`; false once the writer has gone.
bool readReports(int fd, std::string& pending, int& last, int& reports) {
    char buffer[4096];
    ssize_t n = read(fd, buffer, sizeof buffer);
    if (n <= 0) return n < 0 && errno == EAGAIN;
    pending.append(buffer, static_cast<std::size_t>(n));
    std::size_t whole = pending.size() - pending.size() % sizeof(int);
    for (std::size_t at = 0; at < whole; at += sizeof(int)) {
        std::memcpy(&last, pending.data() + at, sizeof(int));
        ++reports;
    }
    pending.erase(0, whole);
    return true;
}

TEST(PreferencesCrashTest, KilledWriterNeverLosesACommittedValueOrDamagesTheFile) {
    ScratchDir dir;
    std::random_device seedSource;
    const unsigned seed = seedSource();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> lifeUs(0, kMaxLifeMs * 1000);

    int stored = 0;
    int killsAfterCommits = 0;
    for (int iteration = 0; iteration < kIterations; ++iteration) {
        SCOPED_TRACE("iteration " + std::to_string(iteration));
        int fds[2];
        ASSERT_EQ(pipe2(fds, O_CLOEXEC), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            countUntilKilled(dir.path(), fds[1]);
        }
        close(fds[1]);
        ASSERT_EQ(fcntl(fds[0], F_SETFL, O_NONBLOCK), 0);

        int last = stored;
        int reports = 0;
        std::string pending;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::microseconds(lifeUs(random));
        bool open = true;
        while (open) {
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            if (left.count() < 0) break;
            pollfd p{fds[0], POLLIN, 0};
            poll(&p, 1, static_cast<int>(left.count()));
            open = readReports(fds[0], pending, last, reports);
        }
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        // The writer is gone, so the pipe ends once its last reports are read.
        while (readReports(fds[0], pending, last, reports)) {
        }
        close(fds[0]);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the writer stopped on its own with status " << status;
        if (reports > 0) ++killsAfterCommits;

        Log log(false);
        auto prefs = SqlitePreferences::open(dir.path(), log);
        ASSERT_NE(prefs, nullptr);
        ASSERT_TRUE(prefs->integrityOk());
        const int now = prefs->GetInt(kCounter, 0);
        ASSERT_GE(now, last);
        ASSERT_LE(now, last + 1);
        ASSERT_FALSE(log.contains("Preferences:")) << log.since(0).front().text;
        stored = now;
    }
    // The kills must have landed among commits, not only during start-up.
    EXPECT_GT(killsAfterCommits, 0);
    RecordProperty("kills_after_commits", killsAfterCommits);
    RecordProperty("final_counter", stored);
}

}  // namespace
}  // namespace mr::test
