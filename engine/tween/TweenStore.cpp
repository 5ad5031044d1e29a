/*
 * Routes kills and updates to the lanes that hold the tweens; the slot table checks an id and
 * tells which lane has it.
 */
#include "engine/tween/TweenStore.h"

namespace mr {

TweenStore::TweenStore() = default;
TweenStore::~TweenStore() = default;

bool TweenStore::kill(TweenId id) noexcept {
    if (!slots_.isLive(id)) return false;
    return lanes_[slots_.lane(id.slot)]->kill(id.slot);
}

std::size_t TweenStore::killOwnerInLanes(const void* owner) noexcept {
    std::size_t killed = 0;
    for (const auto& lane : lanes_) killed += lane->killOwner(owner);
    return killed;
}

void TweenStore::killAll() noexcept {
    for (const auto& lane : lanes_) lane->killAll();
}

void TweenStore::update(float scaledDeltaTime) {
    if (updating_) return;
    updating_ = true;
    // Resets the flag even if the pass exits by an exception; otherwise every later update would
    // return early.
    struct ClearFlag {
        bool& flag;
        ~ClearFlag() { flag = false; }
    } clear{updating_};
    // Callbacks may open new lanes; those first run on the next update.
    const std::size_t laneCount = lanes_.size();
    if (scaledDeltaTime > 0.0f) {
        // Indexed, because a callback that opens a lane may reallocate lanes_ and invalidate
        // iterators.
        for (std::size_t i = 0; i < laneCount; ++i) lanes_[i]->step(scaledDeltaTime);
    } else {
        for (std::size_t i = 0; i < laneCount; ++i) lanes_[i]->dropKilled();
    }
}

}  // namespace mr
