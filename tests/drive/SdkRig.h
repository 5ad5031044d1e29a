#pragma once
// A small component whose operations reach the SDK sandbox the way the services layer will:
// what the driver's `call` tests work on (arguments of every kind, callback probes, results).
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/reflect/TypeRegistry.h"
#include "sdk/core/Platform.h"

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace mr::drive_test {

class SdkRig : public Component {
public:
    UtcTime lastShown;
    std::int32_t offMainCallbacks = 0;

    std::int64_t add(std::int32_t a, std::int64_t b) { return a + b; }
    std::string describeBanner(const sdk::AdSize& size, sdk::AdPosition position) {
        return (size.adaptive() ? std::string("adaptive") : std::to_string(size.width) + "x" + std::to_string(size.height)) + " at " +
               std::to_string(static_cast<int>(position));
    }
    // Seconds from lastShown to the wall clock, with the fraction.
    double secondsSinceShown() const { return engine().time().utcNow().secondsSince(lastShown); }

    void startAds(std::function<void()> done) {
        platform().ads().initialize([this, done](const sdk::InitializationStatus&) {
            note();
            if (done) done();
        });
    }
    void loadInterstitial(std::function<void()> loaded, std::function<void()> failed) {
        platform().ads().loadInterstitial("rig-unit", {}, [this, loaded, failed](std::shared_ptr<sdk::InterstitialAd> ad, std::optional<sdk::AdError>) {
            note();
            ad_ = ad;
            if (ad && loaded) loaded();
            if (!ad && failed) failed();
        });
    }
    bool showInterstitial(std::function<void()> closed) {
        if (!ad_ || !ad_->canShowAd()) return false;
        ad_->onAdFullScreenContentClosed.add([this, closed] {
            note();
            if (closed) closed();
        });
        ad_->show();
        return true;
    }
    void logEvent(const std::string& name) { platform().analytics().logEvent(name); }

    static void describe(TypeBuilder<SdkRig>& t) {
        t.field("lastShown", &SdkRig::lastShown)
            .field("offMainCallbacks", &SdkRig::offMainCallbacks)
            .operation("add", &SdkRig::add)
            .operation("describeBanner", &SdkRig::describeBanner)
            .operation("secondsSinceShown", &SdkRig::secondsSinceShown)
            .operation("startAds", &SdkRig::startAds)
            .operation("loadInterstitial", &SdkRig::loadInterstitial)
            .operation("showInterstitial", &SdkRig::showInterstitial)
            .operation("logEvent", &SdkRig::logEvent);
    }

private:
    sdk::Platform& platform() { return *sdk::platformOf(engine()); }
    // Callbacks arrive while the frame loop waits for them, so a plain count is safe here.
    void note() {
        if (std::this_thread::get_id() != mainThread_) ++offMainCallbacks;
    }
    std::thread::id mainThread_ = std::this_thread::get_id();
    std::shared_ptr<sdk::InterstitialAd> ad_;
};

}  // namespace mr::drive_test
