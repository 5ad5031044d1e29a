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
    void SetInt(std::string_view key, int value) override;
    void SetString(std::string_view key, std::string_view value) override;
    bool HasKey(std::string_view key) override;
    void DeleteKey(std::string_view key) override;
    void DeleteAll() override;
    void Save() override;
    std::vector<std::string> Keys() override;

private:
    std::map<std::string, std::variant<int, std::string>, std::less<>> values_;
};

}  // namespace mr
