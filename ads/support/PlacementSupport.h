#pragma once
// What the placement managers share: the ads SDK of the engine, the facade, the facade's log,
// "True"/"False" for log lines, and the hand-over of SDK callbacks to the frame loop.
#include "engine/core/Engine.h"
#include "engine/core/WeakRef.h"
#include "sdk/ads/Ads.h"
#include "services/SdkTypes.h"
#include "services/VornUtility.h"

#include <functional>
#include <string_view>
#include <thread>
#include <tuple>
#include <utility>

namespace mr::ads {

// The engine's ads SDK, or null when no SDK back end is installed (nothing loads then).
sdk::Ads* adsSdk(const Engine& engine);

// The facade, or null when the scene has none.
services::VornUtility* facade(Engine& engine);

// "Vorn: " + msg through the facade's log switch; nothing without a facade.
void placementLog(Engine& engine, std::string_view msg);

// An analytics event through the facade's simple-event call; nothing without a facade.
void placementEvent(Engine& engine, const std::string& eventName);

// How booleans appear in the layer's log lines.
inline const char* boolText(bool value) { return value ? "True" : "False"; }

// Wraps an SDK callback of `owner` so that `handler(owner, args...)` runs on the frame loop.
// Called on the main thread (the main-thread delivery, or the SDK calling back at once) it runs
// straight away; called on an SDK thread it is handed to the engine's main-thread queue and runs
// at the start of the next frame, which is when the main-thread delivery would have run it. It is
// dropped when the owner is gone by then. The SDK thread touches nothing but the queue. `what`
// ("VornBanners::SimpleHandleOnAdLoaded") names the job in the queue's log if the handler throws.
template <class Owner, class... Args, class Handler>
std::function<void(Args...)> onFrameLoop(Owner& owner, const char* what, Handler handler) {
    MainThreadQueue* queue = &owner.engine().mainThread();
    const std::thread::id mainThread = std::this_thread::get_id();
    WeakRef<Owner> self(&owner);
    return [queue, mainThread, self, what, handler](Args... args) {
        if (std::this_thread::get_id() == mainThread) {
            if (Owner* o = self.get()) handler(*o, args...);
            return;
        }
        queue->post([self, handler, copied = std::make_tuple(std::decay_t<Args>(args)...)] {
            if (Owner* o = self.get()) std::apply([&](const auto&... a) { handler(*o, a...); }, copied);
        }, what);
    };
}

}  // namespace mr::ads
