/*
 * Keeps preferences in a sorted map whose values hold either an int or a string. Writes replace
 * the entry whatever its kind, and reads of the other kind fall back to the default. Transaction
 * copies the whole map beforehand and puts the copy back when the change is refused or throws.
 */
#include "engine/prefs/MemoryPreferences.h"

namespace mr {

int MemoryPreferences::GetInt(std::string_view key, int defaultValue) {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    // get_if gives null when the key holds a string, so a text "12" reads as the default, not as
    // 12.
    const int* value = std::get_if<int>(&it->second);
    return value ? *value : defaultValue;
}

std::string MemoryPreferences::GetString(std::string_view key, std::string_view defaultValue) {
    auto it = values_.find(key);
    if (it == values_.end()) return std::string(defaultValue);
    const std::string* value = std::get_if<std::string>(&it->second);
    return value ? *value : std::string(defaultValue);
}

bool MemoryPreferences::SetInt(std::string_view key, int value) {
    values_.insert_or_assign(std::string(key), value);
    return true;
}

bool MemoryPreferences::SetString(std::string_view key, std::string_view value) {
    values_.insert_or_assign(std::string(key), std::string(value));
    return true;
}

bool MemoryPreferences::HasKey(std::string_view key) { return values_.find(key) != values_.end(); }

bool MemoryPreferences::DeleteKey(std::string_view key) {
    auto it = values_.find(key);
    // Deleting an absent key also counts as success.
    if (it != values_.end()) values_.erase(it);
    return true;
}

bool MemoryPreferences::DeleteAll() {
    values_.clear();
    return true;
}

bool MemoryPreferences::Transaction(const std::function<bool()>& change) {
    // An inner call takes no snapshot of its own; its writes stand or fall with the outer one.
    if (inTransaction_) return change();
    Values before = values_;
    inTransaction_ = true;
    bool keep = false;
    try {
        keep = change();
    } catch (...) {
        // The flag is cleared before rethrowing, or later transactions would run as inner ones
        // without a rollback.
        inTransaction_ = false;
        values_ = std::move(before);
        throw;
    }
    inTransaction_ = false;
    if (!keep) values_ = std::move(before);
    return keep;
}

void MemoryPreferences::Save() {}

std::vector<std::string> MemoryPreferences::Keys() {
    std::vector<std::string> keys;
    keys.reserve(values_.size());
    for (const auto& entry : values_) keys.push_back(entry.first);
    return keys;
}

}  // namespace mr
