#pragma once
// Stored preferences: a key-value store of integers and texts that survives restarts.
// Integers and texts are separate kinds: reading a key as the other kind gives the default,
// and writing a key replaces whatever kind it held. Keys are arbitrary UTF-8 text.
// Used from the main thread only.
#include <string>
#include <string_view>
#include <vector>

namespace mr {

class Preferences {
public:
    virtual ~Preferences() = default;
    Preferences() = default;
    Preferences(const Preferences&) = delete;
    Preferences& operator=(const Preferences&) = delete;

    virtual int GetInt(std::string_view key, int defaultValue = 0) = 0;
    virtual std::string GetString(std::string_view key, std::string_view defaultValue = "") = 0;
    virtual void SetInt(std::string_view key, int value) = 0;
    virtual void SetString(std::string_view key, std::string_view value) = 0;
    virtual bool HasKey(std::string_view key) = 0;
    virtual void DeleteKey(std::string_view key) = 0;
    virtual void DeleteAll() = 0;
    // Writes are durable when they return; Save exists for callers that ask for it anyway.
    virtual void Save() = 0;
    // Every key, sorted by byte value.
    virtual std::vector<std::string> Keys() = 0;
};

}  // namespace mr
