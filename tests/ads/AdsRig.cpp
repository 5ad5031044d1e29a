/*
 * Builds a small two-scene game around the ads services and gives tests typed access to its parts.
 * The constructor registers the component types, sets the clock, installs an SDK platform and
 * lists the scenes before it loads the first one, which runs build. A test then starts the SDK,
 * steps frames and reads back events, log lines and menu loads. The accessors throw when a part is
 * missing, so a wrong set-up fails at the lookup and not later on a null pointer.
 */
#include "tests/ads/AdsRig.h"

#include "ads/AdsComponents.h"
#include "engine/ui/Image.h"
#include "game/GameComponents.h"
#include "menus/MenuComponents.h"
#include "screens/loading/Loading.h"
#include "sdk/core/Platform.h"
#include "services/ServicesComponents.h"
#include "services/VornFirebase.h"
#include "tests/support/SceneRig.h"

#include <algorithm>
#include <stdexcept>

namespace mr::ads::test {

namespace {

// Turns a search that may give null into a reference, so callers need no check of their own.
template <class T>
T& only(Engine& engine) {
    T* t = engine.FindObjectOfType<T>(true);
    if (!t) throw std::runtime_error("the rig has no such component");
    return *t;
}

}  // namespace

// The text becomes part of a GoogleTest parameter name, which may hold only letters, digits and
// underscores.
std::string threadName(sdk::CallbackThread thread) { return thread == sdk::CallbackThread::Worker ? "worker" : "main"; }

// Members are built in declaration order, and the runner needs the engine to exist. Destruction
// goes the other way, so the runner goes before the engine it refers to.
AdsRig::AdsRig(AdsRigOptions options)
    : options_(std::move(options)),
      engine_(std::make_unique<Engine>(mr::test::SceneRig::quietOptions())),
      runner_(std::make_unique<HeadlessRunner>(*engine_)) {
    services::registerServicesComponents(*engine_);
    registerAdsComponents(*engine_);
    game::registerGameComponents(*engine_);
    menus::registerMenuComponents(*engine_);
    engine_->time().setSimulatedUtc(*parseUtcTimestamp("2025-01-01T12:00:00Z"), 0);

    // A copy, so options_ keeps the scenario as the caller gave it. The thread option replaces
    // whatever thread that scenario carried.
    sdk::Scenario scenario = options_.scenario;
    scenario.thread = options_.thread;
    if (options_.adsOnSandbox) {
        sandbox_ = &services::test::installSandbox(*engine_, std::move(scenario), options_.failingEvent);
    } else {
        auto net = std::make_unique<FakeAdNetwork>(*engine_, std::move(scenario), options_.failingEvent);
        // Both raw pointers are taken before the move below gives the network away. In the sandbox
        // branch net_ stays null, which is what net() tests.
        net_ = net.get();
        sandbox_ = &net_->services();
        sdk::installPlatform(*engine_, std::move(net));
    }

    // The callbacks hold this. That stays valid because the engine is a member and the rig, with
    // its unique_ptr members and declared destructor, can be neither copied nor moved.
    engine_->scenes().setBuildList({{"Splash",
                                     [this](Engine& e) {
                                         build(e);
                                         return true;
                                     }},
                                    {"Menu", [](Engine& e) {
                                         e.createObject("MenuRoot");
                                         return true;
                                     }}});
    // Added before the first load, so no menu load is missed. Loading "Splash" does not count.
    engine_->scenes().addSceneLoaded([this](const Scene& s) {
        if (s.name == "Menu") ++menuLoads_;
    });
    if (!engine_->loadSceneNow(0)) throw std::runtime_error("rig scene did not load");
}

AdsRig::~AdsRig() = default;

void AdsRig::build(Engine& e) {
    GameObject& services = e.createObject("Services");
    auto* f = services.AddComponent<services::VornUtility>();
    // These two names must match the build list in the constructor.
    f->SplashSceneName = "Splash";
    f->MainMenuSceneName = "Menu";
    f->GetValuesFromFirebase = options_.remoteValues;
    f->EnableLogs.store(true);
    f->EnableOpenAds = true;
    f->OpenAdID = "open-unit";
    f->SimpleBannerId = "banner-unit";
    f->BigBanner_Id = "big-unit";
    f->Interestitial_Id = "inter-unit";
    f->RewardedVideo_Id = "rewarded-unit";
    f->RewardedInterestitial_Id = "rewarded-inter-unit";
    services.AddComponent<VornInterestitials>();
    services.AddComponent<VornBanners>();
    services.AddComponent<VornOpenAds>();
    services.AddComponent<VornRewardedVideo>();
    services.AddComponent<VornRewardedInterestitial>();
    GameObject& cover = e.createObject("OpenAdBG", &services);
    cover.AddComponent<Image>();
    // The cover starts hidden, so a test that finds it active knows that something showed it.
    cover.SetActive(false);
    f->OpenAdBG.reset(&cover);
    if (options_.loader) {
        GameObject& canvas = e.createObject("SplashCanvas");
        GameObject& bar = e.createObject("Bar", &canvas);
        auto* image = bar.AddComponent<Image>();
        image->setFillAmount(0.0f);
        auto* loading = canvas.AddComponent<screens::Loading>();
        // Position 1 in the build list is "Menu"; "Splash" is 0.
        loading->SceneIndex = 1;
        loading->speed = 2.0f;
        loading->isInilizationofads = true;
        loading->fillbar.reset(image);
    }
    // Runs last, so a test's values replace the defaults set above.
    if (options_.configure) options_.configure(*f);
}

FakeAdNetwork& AdsRig::net() {
    if (!net_) throw std::runtime_error("the rig's ad formats are the sandbox's");
    return *net_;
}

services::VornUtility& AdsRig::facade() { return only<services::VornUtility>(*engine_); }
VornInterestitials& AdsRig::inter() { return only<VornInterestitials>(*engine_); }
VornBanners& AdsRig::banners() { return only<VornBanners>(*engine_); }
VornOpenAds& AdsRig::openAds() { return only<VornOpenAds>(*engine_); }
VornRewardedVideo& AdsRig::rewarded() { return only<VornRewardedVideo>(*engine_); }
VornRewardedInterestitial& AdsRig::rewardedInter() { return only<VornRewardedInterestitial>(*engine_); }
GameObject& AdsRig::cover() {
    // The path repeats the object names used in build; renaming either there means changing it
    // here.
    GameObject* c = engine_->findByPath("Services/OpenAdBG");
    if (!c) throw std::runtime_error("the rig has no cover");
    return *c;
}

void AdsRig::startAdsSdk() {
    facade().initVornUtility(services::standardBannerSize(), services::kBottomPosition, false);
    // Analytics is ready a few frames after start-up, through the consent and remote chain.
    auto ready = [this] {
        return facade().AdsSDKInitialized.load() && services::VornFirebase::Instance(*engine_).canUseFirebase();
    };
    // Readiness is tested before each frame, so this stops as soon as both are up: ready after
    // three frames means three frames run, not 20. The test after the loop tells success from
    // running out of frames.
    for (int i = 0; i < 20 && !ready(); ++i) frames();
    if (!ready()) throw std::runtime_error("the ads SDK or analytics did not start");
}

// Moves the last ad time 600 seconds, ten minutes, into the past: with the clock at 12:00:00 it
// stores 11:50:00. The clock itself does not move.
void AdsRig::openTimeGate() { facade().lastAdShownTime.store(now().plusSeconds(-600)); }

// Reads the facade's clock, so times worked out in a test agree with those the facade compares.
UtcTime AdsRig::now() { return facade().utcNow(); }

int AdsRig::events(const std::string& name) const {
    // Kept in a local so that begin and end below come from the same list; each sdks() call makes
    // a new record.
    const auto sent = sdks().events;
    return static_cast<int>(std::count(sent.begin(), sent.end(), name));
}

}  // namespace mr::ads::test
