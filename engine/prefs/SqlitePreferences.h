#pragma once
// Preferences stored in an SQLite file "prefs.sqlite3" in the data directory.
// Every Set/Delete is its own committed transaction in WAL mode with synchronous=FULL, so a
// write is durable once it returns, even if the process is killed or power is lost.
// Problems never stop the game: a database locked by another running instance makes the
// operation log one error line and return (reads give the default, writes false); a file that
// is not a usable preferences database is moved aside and replaced by a fresh one; a file that
// can be read but not written (a read-only folder) is opened for reading, so stored progress
// still shows, and every write reports why it could not be stored.
#include "engine/prefs/Preferences.h"

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

struct sqlite3_stmt;

namespace mr {

class Log;

class SqlitePreferences final : public Preferences {
public:
    static constexpr const char* kFileName = "prefs.sqlite3";
    // Short, so a second instance holding the file makes us skip an access, not freeze a frame
    // for long.
    static constexpr std::chrono::milliseconds kDefaultBusyTimeout{2000};

    // Opens the store in the existing directory `dataDir`, creating the file if needed. Null,
    // after an error line, when the file can be neither opened nor replaced.
    static std::unique_ptr<SqlitePreferences> open(const std::filesystem::path& dataDir, Log& log,
                                                   std::chrono::milliseconds busyTimeout = kDefaultBusyTimeout);
    ~SqlitePreferences() override;

    int GetInt(std::string_view key, int defaultValue = 0) override;
    std::string GetString(std::string_view key, std::string_view defaultValue = "") override;
    bool SetInt(std::string_view key, int value) override;
    bool SetString(std::string_view key, std::string_view value) override;
    bool HasKey(std::string_view key) override;
    bool DeleteKey(std::string_view key) override;
    bool DeleteAll() override;
    bool Transaction(const std::function<bool()>& change) override;
    std::string saveProblem() const override { return readOnly_.empty() ? saveProblem_ : readOnly_; }
    void Save() override;
    std::vector<std::string> Keys() override;

    // Runs SQLite's full integrity check on the file; false also when it cannot be run.
    bool integrityOk();
    const std::filesystem::path& file() const { return file_; }

private:
    struct Connection;
    enum class Outcome { Ok, Locked, Unusable, Failed };
    struct Attempt {
        Outcome outcome = Outcome::Ok;
        std::string reason;
    };

    // What an operation was doing, for its error line; built only when one is written.
    struct Action {
        std::string_view verb;
        std::optional<std::string_view> key;
    };

    SqlitePreferences(std::filesystem::path file, Log& log, std::chrono::milliseconds busyTimeout);

    Attempt connect();
    // After a read-write open failed with `why`: the file opened for reading only.
    Attempt connectReadOnly(const std::string& why);
    Attempt connectOrRecover();
    // The live connection, (re)opened if needed; null after logging why `action` can't run.
    Connection* live(const Action& action);
    // The live connection for a write; null (the save problem set) when none can be made.
    Connection* writable(const Action& action);
    // Logs why a statement of `action` failed with result code `rc`; returns the reason.
    std::string reportFailure(const Action& action, int rc);
    // Steps a bound write statement; false (the reason kept as the save problem) if not stored.
    bool finishWrite(const Action& action, sqlite3_stmt* statement, int rc);
    bool run(std::string_view sql, const Action& action);
    std::string describe(const Action& action) const;

    std::filesystem::path file_;
    Log& log_;
    std::chrono::milliseconds busyTimeout_;
    std::unique_ptr<Connection> connection_;
    // Set when the file turned out damaged mid-run; the next access reopens and recovers it.
    bool reopen_ = false;
    std::string saveProblem_;  // why the last write failed; empty once one succeeds
    std::string readOnly_;     // why the file is open for reading only; empty when writable
    bool inTransaction_ = false;
    bool transactionFailed_ = false;  // a write inside the open transaction failed
};

}  // namespace mr
