// Placeholder of the sandbox back end while its behaviour is written: answers as the null back end.
#include "engine/core/Engine.h"
#include "sdk/null/NullPlatform.h"
#include "sdk/sandbox/Sandbox.h"
#include "sdk/sandbox/SandboxPlatform.h"

namespace mr::sdk {

// Pairs the null platform, which supplies the service objects, with the sandbox's own copy of the
// scenario. The null services are never handed the scenario: it can be merged and read back, but
// of the answers given here only callbackThread() depends on it.
struct Sandbox::Impl {
    std::unique_ptr<Platform> null;
    Scenario scenario;
};

// Options come by value, so the scenario is moved out of them; later merges change this copy and
// not one the caller kept.
Sandbox::Sandbox(Engine& engine, SandboxOptions options) : impl_(std::make_unique<Impl>()) {
    impl_->null = makeNullPlatform(engine);
    impl_->scenario = std::move(options.scenario);
}
// Defined here, after Impl is complete, because destroying the owned Impl needs its full type.
Sandbox::~Sandbox() = default;
Ads& Sandbox::ads() { return impl_->null->ads(); }
Consent& Sandbox::consent() { return impl_->null->consent(); }
RemoteConfig& Sandbox::remoteConfig() { return impl_->null->remoteConfig(); }
Analytics& Sandbox::analytics() { return impl_->null->analytics(); }
StoreReview& Sandbox::storeReview() { return impl_->null->storeReview(); }
NativeBridge& Sandbox::nativeBridge() { return impl_->null->nativeBridge(); }
// Read from the scenario at each call, so a merge that changes "thread" shows at the next one.
CallbackThread Sandbox::callbackThread() const { return impl_->scenario.thread; }
void Sandbox::frameEnded() {}
Scenario Sandbox::scenario() const { return impl_->scenario; }
// The sdk:: prefix is needed: inside the class the plain name finds this two-parameter member,
// which hides the free function.
bool Sandbox::mergeScenario(const nlohmann::json& patch, std::string& error) { return sdk::mergeScenario(impl_->scenario, patch, error); }
// No ad is ever on screen here, so both arguments are ignored and the driver gets an ordinary
// "not_found" reply.
SandboxReply Sandbox::act(AdFormat, AdAction) { return SandboxReply::failure("not_found", "no ad on screen"); }
SandboxReply Sandbox::completeLoad(AdFormat, const std::string&, const std::string&) { return SandboxReply::failure("not_found", "no pending load"); }
SandboxReply Sandbox::completeBannerLoad(const std::string&, const std::string&) { return SandboxReply::failure("not_found", "no pending load"); }
SandboxReply Sandbox::completeConsent(const std::string&, const std::string&) { return SandboxReply::failure("not_found", "no pending consent step"); }
SandboxReply Sandbox::completeRemote(const std::string&, const std::string&) { return SandboxReply::failure("not_found", "no pending fetch"); }
SandboxReply Sandbox::closeReviewSheet() { return SandboxReply::failure("not_found", "no review sheet"); }
nlohmann::json Sandbox::state() const { return nlohmann::json::object(); }
std::optional<ShownAd> Sandbox::shownAd() const { return std::nullopt; }
std::vector<ShownBanner> Sandbox::shownBanners() const { return {}; }
bool Sandbox::consentFormShown() const { return false; }
bool Sandbox::reviewSheetShown() const { return false; }
bool Sandbox::closeTopOverlay() { return false; }
// Writes 0 to `next` when it is given, so a caller that continues from it asks from 0 again.
std::vector<Sandbox::StoredEvent> Sandbox::analyticsSince(std::int64_t, std::int64_t* next) const {
    if (next) *next = 0;
    return {};
}
std::optional<AdAction> adActionFromName(const std::string&) { return std::nullopt; }

SandboxPlatform::SandboxPlatform(Engine& engine, SandboxOptions options)
    : sandbox_(std::make_unique<Sandbox>(engine, std::move(options))) {}
SandboxPlatform::~SandboxPlatform() = default;
CallbackThread SandboxPlatform::callbackThread() const { return sandbox_->callbackThread(); }
Ads& SandboxPlatform::ads() { return sandbox_->ads(); }
Consent& SandboxPlatform::consent() { return sandbox_->consent(); }
RemoteConfig& SandboxPlatform::remoteConfig() { return sandbox_->remoteConfig(); }
Analytics& SandboxPlatform::analytics() { return sandbox_->analytics(); }
StoreReview& SandboxPlatform::storeReview() { return sandbox_->storeReview(); }
NativeBridge& SandboxPlatform::nativeBridge() { return sandbox_->nativeBridge(); }
void SandboxPlatform::frameEnded() { sandbox_->frameEnded(); }

// The reference is taken before the move, which leaves `platform` null; the object itself stays at
// the same address, so `ref` holds for as long as the platform stays installed.
SandboxPlatform& installSandboxPlatform(Engine& engine, SandboxOptions options) {
    auto platform = std::make_unique<SandboxPlatform>(engine, std::move(options));
    SandboxPlatform& ref = *platform;
    installPlatform(engine, std::move(platform));
    return ref;
}

// Null both when no platform is installed and when the installed one is not a sandbox, since
// dynamic_cast of a null pointer is null too.
Sandbox* sandboxOf(const Engine& engine) {
    auto* p = dynamic_cast<SandboxPlatform*>(platformOf(engine));
    return p ? &p->sandbox() : nullptr;
}

}  // namespace mr::sdk
