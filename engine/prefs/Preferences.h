#pragma once
// Stored preferences: a key-value store of integers and texts that survives restarts.
// Integers and texts are separate kinds: reading a key as the other kind gives the default,
// and writing a key replaces whatever kind it held. Keys are arbitrary UTF-8 text.
// Used from the main thread only.
//
// Writes say whether they were stored: false means the change is not kept (a full disk, a
// folder that cannot be written, a store locked by another program), and the reason stays
// readable through saveProblem() until a later write succeeds. Several changes that belong
// together go through Transaction, so they are stored all together or not at all.
#include <functional>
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
    virtual bool SetInt(std::string_view key, int value) = 0;
    virtual bool SetString(std::string_view key, std::string_view value) = 0;
    virtual bool HasKey(std::string_view key) = 0;
    virtual bool DeleteKey(std::string_view key) = 0;
    virtual bool DeleteAll() = 0;
    // Runs `change`, whose reads and writes through this store form one transaction: no other
    // process writes between them, and they are kept together only if `change` returns true
    // and every write in it succeeded; otherwise none is kept. True when the changes were
    // committed. Transactions do not nest (an inner one runs as part of the outer).
    virtual bool Transaction(const std::function<bool()>& change) = 0;
    // Why changes are not being stored, e.g. "database or disk is full"; empty while they are.
    virtual std::string saveProblem() const = 0;
    // Writes are durable when they return; Save exists for callers that ask for it anyway.
    virtual void Save() = 0;
    // Every key, sorted by byte value.
    virtual std::vector<std::string> Keys() = 0;
};

}  // namespace mr
