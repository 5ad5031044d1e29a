#include "tests/services/FacadeRig.h"

#include "engine/prefs/Preferences.h"
#include "engine/reflect/TypeRegistry.h"
#include "sdk/sandbox/SandboxPlatform.h"
#include "services/ServicesComponents.h"

#include <stdexcept>

namespace mr::services::test {

void FakeBanners::ShowBanner(AdSize size, AdPosition position, bool overRide) {
    // A 320x50 banner at position 1 without the override is recorded as
    // ShowBanner(320x50,1,false).
    calls->push_back("ShowBanner(" + std::to_string(size.width) + "x" + std::to_string(size.height) + "," +
                     std::to_string(static_cast<int>(position)) + "," + (overRide ? "true" : "false") + ")");
}

void FakeBanners::showBigBanner(AdPosition position) {
    calls->push_back("showBigBanner(" + std::to_string(static_cast<int>(position)) + ")");
}

bool FakeInterestitials::ShowInterestitial(std::function<void()> closed) {
    // Only whether a callback was given is recorded; the callback itself is dropped and never run.
    calls->push_back(closed ? "ShowInterestitial(callback)" : "ShowInterestitial()");
    return answer;
}

namespace {

EngineOptions quiet() {
    EngineOptions options;
    options.consoleLog = false;
    return options;
}

template <class T>
T* add(GameObject& object, Calls& calls) {
    T* t = object.AddComponent<T>();
    // The list pointer is null until this line, and the recording methods dereference it without a
    // check.
    t->calls = &calls;
    return t;
}

}  // namespace

FacadeRig::FacadeRig(RigOptions options)
    : options_(std::move(options)), engine_(std::make_unique<Engine>(quiet())), runner_(std::make_unique<HeadlessRunner>(*engine_)) {
    registerServicesComponents(*engine_);
    TypeRegistry& types = engine_->types();
    types.add<FakeBanners>("FakeBanners");
    types.add<FakeInterestitials>("FakeInterestitials");
    types.add<FakeRewardedVideo>("FakeRewardedVideo");
    types.add<FakeRewardedInterestitial>("FakeRewardedInterestitial");
    types.add<FakeOpenAds>("FakeOpenAds");
    types.add<FakeReview>("FakeReview");
    types.add<FakePanel>("FakePanel");

    const auto utc = parseUtcTimestamp(options_.utc.c_str());
    if (!utc) throw std::runtime_error("bad rig clock " + options_.utc);
    engine_->time().setSimulatedUtc(*utc, options_.tzOffsetMinutes);
    // Seeded before the scene loads below, so code run by that load already sees these values.
    for (const auto& [key, text] : options_.storedTexts) engine_->prefs().SetString(key, text);
    for (const auto& [key, value] : options_.storedInts) engine_->prefs().SetInt(key, value);

    sdk::Scenario scenario = options_.scenario;
    // A JSON scenario replaces options_.scenario altogether, and a failed merge ends construction
    // with the merge's own error text.
    if (options_.sandboxScenario) {
        scenario = sdk::Scenario::defaults();
        std::string error;
        if (!sdk::mergeScenario(scenario, *options_.sandboxScenario, error)) throw std::runtime_error(error);
    }
    sandbox_ = &installSandbox(*engine_, std::move(scenario), options_.failingEvent);

    // The order fixes the indexes: 0 is Splash, loaded below, and 1 is Menu. The first builder
    // captures this, which stays valid because the rig can be neither copied nor moved.
    engine_->scenes().setBuildList({{"Splash",
                                     [this](Engine& e) {
                                         build(e);
                                         return true;
                                     }},
                                    {"Menu", [](Engine& e) {
                                         e.createObject("MenuCanvas");
                                         return true;
                                     }}});
    if (!engine_->loadSceneNow(0)) throw std::runtime_error("rig scene did not load");
}

FacadeRig::~FacadeRig() = default;

void FacadeRig::build(Engine& e) {
    GameObject& services = e.createObject("Services");
    auto* facade = services.AddComponent<VornUtility>();
    facade->SplashSceneName = "Splash";
    facade->MainMenuSceneName = "Menu";
    // Without managers, accessors such as banners() and panel() keep returning null.
    if (options_.managers) {
        banners_ = add<FakeBanners>(services, managerCalls_);
        inter_ = add<FakeInterestitials>(services, managerCalls_);
        add<FakeRewardedVideo>(services, managerCalls_);
        rewardedInter_ = add<FakeRewardedInterestitial>(services, managerCalls_);
        openAds_ = add<FakeOpenAds>(services, managerCalls_);
        review_ = add<FakeReview>(services, managerCalls_);
        GameObject& panelObject = e.createObject("RewardPanel", &services);
        panel_ = panelObject.AddComponent<FakePanel>();
        panelObject.SetActive(false);
        rateUs_ = &e.createObject("RateUsDialog", &services);
        rateUs_->SetActive(false);
        facade->RewardPanel.reset(panel_);
        facade->RateUsDialog.reset(rateUs_);
    }
    // Runs last, so it can replace the scene names and references set above.
    if (options_.configure) options_.configure(*facade);
}

VornUtility& FacadeRig::facade() {
    VornUtility* f = VornUtility::Instance(*engine_);
    if (!f) throw std::runtime_error("no facade");
    return *f;
}

}  // namespace mr::services::test
