#pragma once
// The remote-configuration client: dependency check, defaults, fetch with a cache expiry,
// activation and typed reads. Completions may arrive on another thread (CallbackDelivery.h).
//
// Reading values: a key reads its activated value, else its registered default, else nothing
// (source Static: false, 0, 0.0 and ""). Values are kept as text: a boolean reads true for
// "true", "1", "yes" and "on" (any case) and false for anything else; an integer read takes a
// whole decimal number ("42", "-7"), truncates one with a fraction ("12.9" -> 12) and gives 0 for
// any other text (out of range: the nearest 64-bit value); a double read gives the number, or 0
// for text that is not one; booleans read as numbers give 1 and 0.
#include "sdk/remote/RemoteDefaults.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace mr::sdk {

enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdateRequired,
    UnavailableUpdating,
    UnavailableOther,
};
// "Available", "UnavailableDisabled", ... (the names the layer prints).
const char* toString(DependencyStatus status);
// The scenario's names: "available", "unavailable_disabled", ..., "unavailable_other".
const char* scenarioName(DependencyStatus status);

enum class FetchStatus { Succeeded, Failed, Cancelled };
const char* toString(FetchStatus status);  // "succeeded", "failed", "cancelled"

struct FetchResult {
    FetchStatus status = FetchStatus::Succeeded;
    bool fromCache = false;  // served from values fetched within the cache expiry
    std::string reason;      // why a fetch failed or was cancelled
};

struct ActivateError {
    std::string message;
};

enum class ValueSource { Static, Default, Remote };

class RemoteValue {
public:
    RemoteValue() = default;
    RemoteValue(std::string text, ValueSource source) : text_(std::move(text)), source_(source) {}

    bool booleanValue() const;
    std::int64_t longValue() const;
    double doubleValue() const;
    const std::string& stringValue() const { return text_; }
    ValueSource source() const { return source_; }

private:
    std::string text_;
    ValueSource source_ = ValueSource::Static;
};

class RemoteConfig {
public:
    static constexpr std::chrono::hours kDefaultCacheExpiration{12};

    virtual ~RemoteConfig() = default;

    virtual void checkAndFixDependencies(std::function<void(DependencyStatus)> onChecked) = 0;
    virtual void setDefaults(const RemoteDefaults& defaults, std::function<void()> onDone) = 0;
    // Values fetched less than `cacheExpiration` ago are served again without asking the source.
    virtual void fetch(std::chrono::seconds cacheExpiration, std::function<void(const FetchResult&)> onDone) = 0;
    // Makes the last fetched values the active ones. `activated` is false when there was nothing
    // new to activate; an error means nothing changed.
    virtual void activate(std::function<void(bool activated, std::optional<ActivateError> error)> onDone) = 0;
    virtual RemoteValue getValue(const std::string& key) const = 0;
};

}  // namespace mr::sdk
