#include "tests/services/FakeSdks.h"

#include <thread>

namespace mr::services::test {

int FakeSdks::count(const std::string& what) const {
    int n = 0;
    for (const auto& c : calls) n += c.what == what ? 1 : 0;
    return n;
}

long long FakeSdks::frameOf(const std::string& what) const {
    for (const auto& c : calls) {
        if (c.what == what) return c.frame;
    }
    return -1;
}

void FakeSdks::record(std::string what) {
    std::lock_guard lock(mutex_);
    calls.push_back({std::move(what), static_cast<long long>(time_.frameCount())});
}

void FakeSdks::later(std::function<void()> answer) {
    std::lock_guard lock(mutex_);
    pending_.push_back({static_cast<long long>(time_.frameCount()), std::move(answer)});
}

void FakeSdks::beforeUpdate() { deliver(); }

void FakeSdks::deliver() {
    std::vector<std::function<void()>> due;
    {
        std::lock_guard lock(mutex_);
        const auto now = static_cast<long long>(time_.frameCount());
        std::vector<Pending> later;
        for (auto& p : pending_) {
            if (p.frame < now) {
                due.push_back(std::move(p.answer));
            } else {
                later.push_back(std::move(p));
            }
        }
        pending_.swap(later);
    }
    if (due.empty()) return;
    auto run = [&due] {
        for (auto& answer : due) answer();
    };
    if (script.worker) {
        std::thread worker(run);
        worker.join();
    } else {
        run();
    }
}

void FakeSdks::requestConsentInfoUpdate(bool tagForUnderAgeOfConsent, std::function<void(std::optional<ConsentError>)> done) {
    record(tagForUnderAgeOfConsent ? "consent.update(underAge)" : "consent.update");
    std::optional<ConsentError> error;
    if (script.updateError) error = ConsentError{*script.updateError};
    later([done = std::move(done), error] { done(error); });
}

void FakeSdks::loadConsentForm(std::function<void(ConsentFormHandle, std::optional<ConsentError>)> done) {
    record("consent.load");
    if (script.formError) {
        later([done = std::move(done), message = *script.formError] { done(nullptr, ConsentError{message}); });
    } else {
        later([done = std::move(done)] { done(std::make_shared<int>(1), std::nullopt); });
    }
}

void FakeSdks::showConsentForm(const ConsentFormHandle& form, std::function<void(std::optional<ConsentError>)> dismissed) {
    record(form ? "consent.show" : "consent.show(no form)");
    std::optional<ConsentError> error;
    if (script.showError) error = ConsentError{*script.showError};
    later([dismissed = std::move(dismissed), error] { dismissed(error); });
}

void FakeSdks::initializeAds(std::function<void()> done) {
    record("ads.initialize");
    if (script.adsAnswer) later(std::move(done));
}

void FakeSdks::callNativeStatic(const std::string& className, const std::string& method) {
    record("native." + className + "." + method);
}

void FakeSdks::checkAndFixDependencies(std::function<void(bool, std::string)> done) {
    record("remote.dependencies");
    later([done = std::move(done), ok = script.dependencies, status = script.dependencyStatus] { done(ok, status); });
}

void FakeSdks::setDefaults(const RemoteDefaults& defaults, std::function<void()> done) {
    record("remote.defaults");
    registeredDefaults.clear();
    defaultsOrder.clear();
    for (const auto& [key, v] : defaults.entries()) {
        defaultsOrder.push_back(key);
        registeredDefaults[key] = std::holds_alternative<bool>(v) ? nlohmann::json(std::get<bool>(v))
                                                                  : nlohmann::json(std::get<std::int32_t>(v));
    }
    later(std::move(done));
}

void FakeSdks::fetch(std::int64_t cacheExpirySeconds, std::function<void(FetchOutcome)> done) {
    record("remote.fetch(" + std::to_string(cacheExpirySeconds) + ")");
    if (script.fetch == FetchOutcome::Succeeded) fetched_ = script.values;
    later([done = std::move(done), outcome = script.fetch] { done(outcome); });
}

void FakeSdks::activate(std::function<void(std::optional<std::string>)> done) {
    record("remote.activate");
    if (!script.activateError) {
        for (const auto& [k, v] : fetched_) active_[k] = v;
        activated = true;
    }
    later([done = std::move(done), error = script.activateError] { done(error); });
}

nlohmann::json FakeSdks::value(const std::string& key) {
    if (auto it = active_.find(key); it != active_.end()) return it->second;
    if (auto it = registeredDefaults.find(key); it != registeredDefaults.end()) return it->second;
    return nullptr;
}

bool FakeSdks::remoteBool(const std::string& key) {
    const auto v = value(key);
    return v.is_boolean() ? v.get<bool>() : false;
}

std::int64_t FakeSdks::remoteLong(const std::string& key) {
    const auto v = value(key);
    if (v.is_number_integer()) return v.get<std::int64_t>();
    if (v.is_boolean()) return v.get<bool>() ? 1 : 0;
    return 0;
}

double FakeSdks::remoteDouble(const std::string& key) {
    const auto v = value(key);
    return v.is_number() ? v.get<double>() : 0.0;
}

std::string FakeSdks::remoteString(const std::string& key) {
    const auto v = value(key);
    if (v.is_string()) return v.get<std::string>();
    if (v.is_null()) return "";
    return v.dump();
}

void FakeSdks::logEvent(const std::string& name) {
    std::lock_guard lock(mutex_);
    events.push_back(name);
}

void FakeSdks::logEvent(const std::string& name, const std::string& parameterName, const std::string& parameterValue) {
    std::lock_guard lock(mutex_);
    events.push_back(name + " " + parameterName + " " + parameterValue);
}

}  // namespace mr::services::test
