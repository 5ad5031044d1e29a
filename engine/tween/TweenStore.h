#pragma once
// Value tweens: a float, or a rotation by the shortest way, moved from its current value to an
// end value over a duration, written through a setter on every update.
//
// Built for many short tweens (a zone starts one every physics step and nothing cancels them):
// tweens live in dense arrays grouped by callable type, with no heap allocation per tween once
// the arrays have grown. Setters and callbacks are stored inline, so they must be trivially
// copyable and capture at most 32 bytes; a setter that writes into an object must be given that
// object as owner, and whoever destroys the object calls killOwner() first.
//
// Main thread only. Default settings: ease-out quadratic, advanced by the scaled frame time that
// update() receives, removed when complete, the last write being exactly the end value.
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "engine/tween/Ease.h"
#include "engine/tween/TweenId.h"
#include "engine/tween/TweenLane.h"
#include "engine/tween/TweenSlots.h"

namespace mr {

template <class Getter>
using TweenValueOf = std::remove_cvref_t<std::invoke_result_t<Getter&>>;

class TweenStore {
public:
    TweenStore();
    ~TweenStore();
    TweenStore(const TweenStore&) = delete;
    TweenStore& operator=(const TweenStore&) = delete;

    // Tweens the value that `getter` returns (float or glm::quat) to `end` over `duration`
    // seconds. The getter is read once, now; from the next update on, `setter(value)` is called
    // on every update, then `onUpdate(value)` or `onUpdate()`. A rotation goes the shortest way.
    // Duration <= 0 writes `end` on the next update that advances time. Tweens never replace
    // one another: several on the same target all write it, each until it ends; among those of
    // one setter type the newest writes last. For a setter that declares kLastWriteWins (see
    // TweenLane.h) and no update callback, an older tween that the new one outlasts is stopped
    // now (its id reads inactive), as none of its writes could be seen.
    template <class Getter, class Setter, class OnUpdate = NoUpdate>
        requires std::invocable<Getter&>
    TweenId to(Getter&& getter, const Setter& setter, const TweenValueOf<Getter>& end, float duration,
               const TweenOptions& options = {}, const OnUpdate& onUpdate = {});

    // Tweens a float in place: reads `target` now, writes it on every update.
    TweenId to(float& target, float end, float duration, const TweenOptions& options = {});

    // Stops a tween where it is: no further writes, no final write. False if it was not active.
    bool kill(TweenId id) noexcept;
    // Stops every tween given `owner` (see TweenOptions::owner); returns how many. nullptr: none.
    std::size_t killOwner(const void* owner) noexcept {
        // Every destroyed component asks, and nearly none owns a tween: answer those here.
        if (owner == nullptr || !slots_.mayOwn(owner)) return 0;
        return killOwnerInLanes(owner);
    }
    void killAll() noexcept;

    bool isActive(TweenId id) const noexcept { return slots_.isLive(id); }
    std::size_t count() const noexcept { return slots_.liveCount(); }

    // Advances every tween by the scaled frame time. dt <= 0 (time scale 0) moves nothing.
    // Tweens started by setters or callbacks during the pass first move on the next update;
    // a call from inside the pass itself is ignored.
    void update(float scaledDeltaTime);

private:
    std::size_t killOwnerInLanes(const void* owner) noexcept;
    template <class Lane>
    Lane& laneFor(std::uint32_t& index);
    // Out of line: the miss path would otherwise weigh on every start.
    template <class Lane>
    [[gnu::noinline]] Lane& findOrAddLane(std::uint32_t& index);

    TweenSlots slots_;
    std::vector<std::unique_ptr<detail::TweenLaneBase>> lanes_;
    std::vector<const void*> laneKeys_;
    const void* lastKey_ = nullptr;
    std::uint32_t lastIndex_ = 0;
    detail::TweenLaneBase* lastLane_ = nullptr;
    bool updating_ = false;
};

template <class Getter, class Setter, class OnUpdate>
    requires std::invocable<Getter&>
inline TweenId TweenStore::to(Getter&& getter, const Setter& setter, const TweenValueOf<Getter>& end,
                              float duration, const TweenOptions& options, const OnUpdate& onUpdate) {
    using Value = TweenValueOf<Getter>;
    static_assert(std::is_same_v<Value, float> || std::is_same_v<Value, glm::quat>,
                  "a tween getter returns float or glm::quat");
    static_assert(std::is_invocable_v<Setter&, const Value&>, "a tween setter takes the tweened value");
    static_assert(std::is_invocable_v<OnUpdate&, const Value&> || std::is_invocable_v<OnUpdate&>,
                  "an update callback takes the tweened value or nothing");
    detail::checkTweenCallable<Setter>();
    detail::checkTweenCallable<OnUpdate>();
    using Lane = detail::TweenLane<Value, Setter, OnUpdate>;

    const Value from = std::invoke(getter);
    std::uint32_t laneIndex = 0;
    Lane& lane = laneFor<Lane>(laneIndex);
    lane.makeRoom();
    const TweenId id = slots_.acquire(laneIndex, options.owner);
    const float safeDuration = duration > 0.0f ? duration : 0.0f;  // also maps NaN to 0
    lane.add(from, end, safeDuration, options.ease, id.slot, setter, onUpdate);
    return id;
}

inline TweenId TweenStore::to(float& target, float end, float duration, const TweenOptions& options) {
    float* const p = &target;
    return to([p] { return *p; }, [p](float v) { *p = v; }, end, duration, options);
}

template <class Lane>
Lane& TweenStore::laneFor(std::uint32_t& index) {
    // Tweens tend to be started in runs of one kind.
    if (&detail::kLaneKey<Lane> == lastKey_) [[likely]] {
        index = lastIndex_;
        return static_cast<Lane&>(*lastLane_);
    }
    return findOrAddLane<Lane>(index);
}

template <class Lane>
Lane& TweenStore::findOrAddLane(std::uint32_t& index) {
    const void* const key = &detail::kLaneKey<Lane>;
    std::size_t i = 0;
    while (i < laneKeys_.size() && laneKeys_[i] != key) ++i;
    if (i == laneKeys_.size()) {
        laneKeys_.reserve(laneKeys_.size() + 1);
        lanes_.push_back(std::make_unique<Lane>(slots_));
        laneKeys_.push_back(key);
    }
    index = static_cast<std::uint32_t>(i);
    lastKey_ = key;
    lastIndex_ = index;
    lastLane_ = lanes_[i].get();
    return static_cast<Lane&>(*lastLane_);
}

}  // namespace mr
