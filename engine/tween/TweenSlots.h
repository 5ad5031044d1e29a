#pragma once
// The id side of the tween store: one slot per running tween, reused through a free list, with a
// generation that changes on every acquire and release so stale ids stop matching.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/tween/TweenId.h"

namespace mr {

class TweenSlots {
public:
    // Takes a free slot (or grows the table) for a new tween kept in `lane`.
    TweenId acquire(std::uint32_t lane, const void* owner) {
        if (freeHead_ == kNone) grow();
        const std::uint32_t index = freeHead_;
        Slot& s = slots_[index];
        freeHead_ = s.link;
        ++s.generation;
        s.link = lane;
        s.owner = owner;
        ++live_;
        ownerBits_ |= ownerBit(owner);
        return TweenId{index, s.generation};
    }

    // Ends the tween held by `slot`; `slot` must be live. Never allocates: it runs inside the
    // update pass.
    void release(std::uint32_t slot) noexcept {
        Slot& s = slots_[slot];
        ++s.generation;
        s.link = freeHead_;
        freeHead_ = slot;
        if (--live_ == 0) ownerBits_ = 0;
    }

    bool isLive(TweenId id) const noexcept {
        return id.slot < slots_.size() && (id.generation & 1u) != 0 && slots_[id.slot].generation == id.generation;
    }
    std::uint32_t lane(std::uint32_t slot) const noexcept { return slots_[slot].link; }
    const void* owner(std::uint32_t slot) const noexcept { return slots_[slot].owner; }
    std::size_t liveCount() const noexcept { return live_; }
    // False when no live tween has `owner`; true when one may have (a destroyed component asks
    // first, and nearly none ever owned a tween).
    bool mayOwn(const void* owner) const noexcept { return (ownerBits_ & ownerBit(owner)) != 0; }

private:
    static constexpr std::uint32_t kNone = UINT32_MAX;

    struct Slot {
        const void* owner = nullptr;
        std::uint32_t generation = 0;  // odd while a tween holds the slot, so ids are never 0
        std::uint32_t link = kNone;    // the tween's lane while live, the next free slot while free
    };
    [[gnu::noinline]] void grow();
    // One of 64 bits, by the owner's address: the owners of the live tweens set theirs, and the
    // bits clear when the last tween ends.
    static std::uint64_t ownerBit(const void* owner) noexcept {
        return std::uint64_t{1} << ((reinterpret_cast<std::uintptr_t>(owner) * 0x9E3779B97F4A7C15u) >> 58);
    }

    std::vector<Slot> slots_;
    std::uint32_t freeHead_ = kNone;
    std::size_t live_ = 0;
    std::uint64_t ownerBits_ = 0;
};

}  // namespace mr
