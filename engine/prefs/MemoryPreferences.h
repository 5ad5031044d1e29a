#pragma once
// Preferences kept in memory only: for unit tests, and the fallback when no data directory
// can be written.
#include "engine/prefs/Preferences.h"

#include <functional>
#include <map>
#include <string>
#include <variant>

namespace mr {

class MemoryPreferences final : public Preferences {
public:
    int GetInt(std::string_view key, int defaultValue = 0) override;
    std::string GetString(std::string_view key, std::string_view defaultValue = "") override;
    MemoryPreferences() = default;
    // A store that stands in for one that could not be opened: it keeps values for this run
    // and reports `unsavedBecause` as its save problem.
    explicit MemoryPreferences(std::string unsavedBecause) : unsaved_(std::move(unsavedBecause)) {}

    bool SetInt(std::string_view key, int value) override;
    bool SetString(std::string_view key, std::string_view value) override;
    bool HasKey(std::string_view key) override;
    bool DeleteKey(std::string_view key) override;
    bool DeleteAll() override;
    bool Transaction(const std::function<bool()>& change) override;
    std::string saveProblem() const override { return unsaved_; }
    void Save() override;
    std::vector<std::string> Keys() override;

private:
    using Values = std::map<std::string, std::variant<int, std::string>, std::less<>>;
    Values values_;
    std::string unsaved_;
    bool inTransaction_ = false;
};

}  // namespace mr
