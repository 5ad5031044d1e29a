#pragma once
// Stand-ins for the placement managers and the review manager that record what the facade asks
// of them, so a test sees a call reach the facade's operation without the placements behind it.
// Put on an object loaded before the services object: the facade takes the first one it finds.
// They stay beside the sandbox: the sandbox sees a request only once a placement has made SDK
// calls of it, while these tests check which of the facade's operations a harness button
// reaches and with which callbacks.
#include "engine/reflect/TypeRegistry.h"
#include "services/ports/VornBannersPort.h"
#include "services/ports/VornInterestitialsPort.h"
#include "services/ports/VornReviewPort.h"
#include "services/ports/VornRewardedInterestitialPort.h"
#include "services/ports/VornRewardedVideoPort.h"

#include <functional>
#include <string>
#include <vector>

namespace mr {
class Engine;
}

namespace mr::services::test {

// What the spies were asked, in order, and the callbacks they were handed.
struct SpyRecord {
    std::vector<std::string> calls;
    std::vector<std::function<void()>> callbacks;

    void add(std::string call, std::vector<std::function<void()>> handed = {});
};

class SpyBanners : public VornBannersPort {
public:
    static void describe(TypeBuilder<SpyBanners>&) {}
    SpyRecord record;
    void ShowBanner(AdSize size, AdPosition position, bool overRide) override;
    void showBigBanner(AdPosition position) override;
    void hideBanner() override { record.add("hideBanner"); }
    void hideBigBanner() override { record.add("hideBigBanner"); }
};

class SpyInterestitials : public VornInterestitialsPort {
public:
    static void describe(TypeBuilder<SpyInterestitials>&) {}
    SpyRecord record;
    void loadInterestitials() override { record.add("loadInterestitials"); }
    bool ShowInterestitial(std::function<void()> closed) override;
};

class SpyRewardedVideo : public VornRewardedVideoPort {
public:
    static void describe(TypeBuilder<SpyRewardedVideo>&) {}
    SpyRecord record;
    void loadRewardedVideoAds() override { record.add("loadRewardedVideoAds"); }
    void showRewardedVideoAds(std::function<void()> completed, std::function<void()> failed) override;
    bool isRewardedVideoAdAvailable() override { return false; }
};

class SpyRewardedInterestitial : public VornRewardedInterestitialPort {
public:
    static void describe(TypeBuilder<SpyRewardedInterestitial>&) {}
    SpyRecord record;
    void loadRewardedInterestitial() override { record.add("loadRewardedInterestitial"); }
    void showRewardedIntertitial(std::function<void()> completed, std::function<void()> notCompleted,
                                 std::function<void()> failed) override;
    bool isRewardedIntertitialAvailable() override { return false; }
};

class SpyReview : public VornReviewPort {
public:
    static void describe(TypeBuilder<SpyReview>& t) { t.field("EnableInAppReview", &SpyReview::EnableInAppReview); }
    SpyRecord record;
    void loadData() override { record.add("loadData"); }
    void ShowRateUsDialog() override { record.add("ShowRateUsDialog"); }
};

void registerPortSpies(Engine& engine);

// A scene object carrying every spy, as JSON for a scene file's "objects" list.
const char* portSpiesObject();

}  // namespace mr::services::test
