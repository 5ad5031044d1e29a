#pragma once
// Preferences stored in an SQLite file "prefs.sqlite3" in the data directory.
// Every Set/Delete is its own committed transaction in WAL mode with synchronous=FULL, so a
// write is durable once it returns, even if the process is killed or power is lost.
// Problems never stop the game: a database locked by another running instance makes the
// operation log one error line and return (reads give the default); a file that is not a
// usable preferences database is moved aside and replaced by a fresh one.
#include "engine/prefs/Preferences.h"

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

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
    void SetInt(std::string_view key, int value) override;
    void SetString(std::string_view key, std::string_view value) override;
    bool HasKey(std::string_view key) override;
    void DeleteKey(std::string_view key) override;
    void DeleteAll() override;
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
    Attempt connectOrRecover();
    // The live connection, (re)opened if needed; null after logging why `action` can't run.
    Connection* live(const Action& action);
    // Logs why a statement of `action` failed with result code `rc`.
    void reportFailure(const Action& action, int rc);
    std::string describe(const Action& action) const;

    std::filesystem::path file_;
    Log& log_;
    std::chrono::milliseconds busyTimeout_;
    std::unique_ptr<Connection> connection_;
    // Set when the file turned out damaged mid-run; the next access reopens and recovers it.
    bool reopen_ = false;
};

}  // namespace mr
