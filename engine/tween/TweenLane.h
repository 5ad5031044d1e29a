#pragma once
// One lane of the tween store: every running tween whose value type, setter type and update
// callback type are the same, in one dense array in the order they were started. Knowing the
// callable types lets the step loop call setters directly (inlined) instead of through a pointer.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include <glm/gtc/quaternion.hpp>

#include "engine/tween/Ease.h"
#include "engine/tween/RecordBuffer.h"
#include "engine/tween/ShortestRotation.h"
#include "engine/tween/TweenSlots.h"

namespace mr::detail {

inline constexpr std::size_t kMaxTweenCallableBytes = 32;

template <class F>
constexpr void checkTweenCallable() {
    static_assert(std::is_trivially_copyable_v<F> && std::is_trivially_destructible_v<F>,
                  "tween setters and callbacks are stored by value and copied as bytes: capture "
                  "pointers and plain values, not std::function, strings or smart pointers");
    static_assert(sizeof(F) <= kMaxTweenCallableBytes,
                  "tween setters and callbacks may capture at most 32 bytes (a few pointers)");
}

// Holds a trivially copyable callable as raw bytes. Lambdas have no copy assignment, which the
// records need when gaps are closed; the box has one. get() hands out a copy, which can live in
// registers and stays valid while user code moves the records.
template <class F, bool Stateless = std::is_empty_v<F> && std::is_default_constructible_v<F>>
class CallableBox {
public:
    explicit CallableBox(const F& f) noexcept : bytes_(std::bit_cast<Bytes>(f)) {}
    F get() const noexcept { return std::bit_cast<F>(bytes_); }

private:
    struct alignas(F) Bytes {
        unsigned char b[sizeof(F)];
    };
    Bytes bytes_;
};

// A callable without state costs no bytes per tween.
template <class F>
class CallableBox<F, true> {
public:
    explicit CallableBox(const F&) noexcept {}
    F get() const noexcept { return F{}; }
};

inline float interpolate(float from, float end, float eased) noexcept { return from + (end - from) * eased; }
inline glm::quat interpolate(const glm::quat& from, const glm::quat& end, float eased) {
    return shortestRotation(from, end, eased);
}

// A setter may declare `static constexpr bool kLastWriteWins = true` when a write only stores
// the value into its target (nothing reads it in between, no side effect), so that of several
// writes in one update only the last one counts. Two such setters with the same bytes write the
// same target. Their tweens may then be dropped once a newer one of the same target, with no
// update callback, shadows them for the rest of their run (see TweenLane::dropShadowed).
template <class Setter>
concept LastWriteWinsSetter = requires {
    requires Setter::kLastWriteWins;
} && std::has_unique_object_representations_v<Setter>;

template <class F, class V>
inline void invokeUpdate(F&& onUpdate, const V& value) {
    if constexpr (std::is_invocable_v<F&, const V&>) {
        onUpdate(value);
    } else {
        onUpdate();
    }
}

class TweenLaneBase {
public:
    explicit TweenLaneBase(TweenSlots& slots) noexcept : slots_(slots) {}
    virtual ~TweenLaneBase() = default;
    TweenLaneBase(const TweenLaneBase&) = delete;
    TweenLaneBase& operator=(const TweenLaneBase&) = delete;

    // Advances every tween by dt > 0, writes the values, ends the completed ones.
    virtual void step(float dt) = 0;
    // Drops records of killed tweens without advancing anything.
    virtual void dropKilled() = 0;
    virtual bool kill(std::uint32_t slot) noexcept = 0;
    virtual std::size_t killOwner(const void* owner) noexcept = 0;
    virtual void killAll() noexcept = 0;

protected:
    TweenSlots& slots_;
    // Killing only marks a record; the next pass drops it. Set when marks may be waiting.
    bool hasKilled_ = false;
};

template <class V, class Setter, class OnUpdate>
class TweenLane final : public TweenLaneBase {
public:
    using TweenLaneBase::TweenLaneBase;

    // Called before a slot is taken, so that add() cannot fail after it.
    void makeRoom() { records_.reserveOne(); }

    void add(const V& from, const V& end, float duration, Ease ease, std::uint32_t slot, const Setter& setter,
             const OnUpdate& onUpdate) noexcept {
        if constexpr (kMayShadow) {
            if (!stepping_) dropShadowed(setter, duration);
        }
        records_.appendUnchecked(from, end, duration, ease, slot, setter, onUpdate);
    }

    // The setters and callbacks called here may start tweens in this very lane (the buffer may
    // move) or kill any tween: whatever they need is copied out before they run, and records
    // are only reached by index.
    void step(float dt) override {
        hasKilled_ = false;
        stepping_ = true;
        struct ClearFlag {
            bool& flag;
            ~ClearFlag() { flag = false; }
        } clear{stepping_};
        std::size_t startCount = records_.size();
        // The oldest records that end now (or were killed) leave from the front.
        while (startCount != 0) {
            Record& rec = records_.data()[0];
            if (rec.alive) {
                const float elapsed = rec.elapsed + dt;
                if (elapsed < rec.duration) break;
                Setter setter = rec.setter.get();
                OnUpdate onUpdate = rec.onUpdate.get();
                const V value = rec.end;
                slots_.release(rec.slot);
                records_.dropFront(1);
                --startCount;
                setter(value);
                invokeUpdate(onUpdate, value);
            } else {
                records_.dropFront(1);
                --startCount;
            }
        }
        std::size_t r = 0;
        // Until the first record that ends or was killed, every record stays where it is.
        for (; r < startCount; ++r) {
            Record& rec = records_.data()[r];
            if (!rec.alive) break;
            const float elapsed = rec.elapsed + dt;
            if (!(elapsed < rec.duration)) break;
            const V value = interpolate(rec.from, rec.end, applyEase(rec.ease, elapsed / rec.duration));
            Setter setter = rec.setter.get();
            OnUpdate onUpdate = rec.onUpdate.get();
            rec.elapsed = elapsed;
            setter(value);
            invokeUpdate(onUpdate, value);
        }
        // From there on, the records that go on running move up to close the gaps. Doing that
        // in place keeps start order, so among tweens writing the same target the newest one
        // writes last in every frame.
        std::size_t kept = r;
        for (; r < startCount; ++r) {
            Record* const records = records_.data();
            Record& rec = records[r];
            if (!rec.alive) continue;
            const float elapsed = rec.elapsed + dt;
            const bool done = !(elapsed < rec.duration);
            const V value =
                done ? rec.end : interpolate(rec.from, rec.end, applyEase(rec.ease, elapsed / rec.duration));
            Setter setter = rec.setter.get();
            OnUpdate onUpdate = rec.onUpdate.get();
            if (done) {
                rec.alive = false;
                slots_.release(rec.slot);
            } else {
                // Copy first, then write `elapsed`: a wide load right after a narrow store to
                // the same record stalls.
                if (kept != r) {
                    records[kept] = rec;
                    records[kept].elapsed = elapsed;
                    rec.alive = false;
                } else {
                    rec.elapsed = elapsed;
                }
                ++kept;
            }
            setter(value);
            invokeUpdate(onUpdate, value);
        }
        // Tweens started during the pass were appended behind startCount: move them up.
        if (kept != startCount) records_.moveDownAndTruncate(startCount, kept, records_.size() - startCount);
    }

    void dropKilled() override {
        if (!hasKilled_) return;
        records_.eraseIf([](const Record& rec) { return !rec.alive; });
        hasKilled_ = false;
    }

    bool kill(std::uint32_t slot) noexcept override {
        for (Record& rec : records_) {
            if (rec.alive && rec.slot == slot) {
                markEnded(rec);
                return true;
            }
        }
        return false;
    }

    std::size_t killOwner(const void* owner) noexcept override {
        std::size_t killed = 0;
        for (Record& rec : records_) {
            if (rec.alive && slots_.owner(rec.slot) == owner) {
                markEnded(rec);
                ++killed;
            }
        }
        return killed;
    }

    void killAll() noexcept override {
        for (Record& rec : records_) {
            if (rec.alive) markEnded(rec);
        }
    }

private:
    static constexpr bool kMayShadow = LastWriteWinsSetter<Setter> && std::is_same_v<OnUpdate, NoUpdate>;

    // A tween about to start writes its target after every older tween of that target, in every
    // update until it ends. An older one of no longer duration has run at least as long, so it
    // ends in the same update or earlier (its elapsed time is the newer one's plus the updates
    // before, and adding the same step to the larger sum never gives the smaller result): none of
    // its writes can be seen any more. Dropping it changes no value the target ever holds.
    void dropShadowed(const Setter& setter, float duration) noexcept {
        const CallableBox<Setter> box(setter);
        for (Record& rec : records_) {
            if (rec.alive && rec.duration <= duration && std::memcmp(&rec.setter, &box, sizeof box) == 0) markEnded(rec);
        }
    }

    struct Record {
        Record(const V& from_, const V& end_, float duration_, Ease ease_, std::uint32_t slot_,
               const Setter& setter_, const OnUpdate& onUpdate_) noexcept
            : from(from_), end(end_), duration(duration_), setter(setter_), onUpdate(onUpdate_), slot(slot_),
              ease(ease_) {}

        V from;
        V end;
        float elapsed = 0.0f;
        float duration;  // >= 0; 0 completes on the next step
        CallableBox<Setter> setter;
        [[no_unique_address]] CallableBox<OnUpdate> onUpdate;
        std::uint32_t slot;
        Ease ease;
        bool alive = true;  // false: killed, completed, or a stale copy left behind while closing gaps
    };

    void markEnded(Record& rec) noexcept {
        rec.alive = false;
        slots_.release(rec.slot);
        hasKilled_ = true;
    }

    RecordBuffer<Record> records_;
    bool stepping_ = false;  // a setter started a tween from inside this lane's step
};

// One distinct address per lane type, used to find a type's lane without RTTI.
template <class Lane>
inline constexpr char kLaneKey = 0;

}  // namespace mr::detail
