// Tween stepping and starting: our TweenStore against tweeny (a general tweening library) and
// against a bare loop over flat records that does only the unavoidable work (the floor).
// All three ease out quadratically, write a float target through a pointer or setter on every
// step, and drop a tween once it has written its end value.
#include <benchmark/benchmark.h>

#include <tweeny.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "bench/AllocationCounter.h"
#include "engine/tween/TweenStore.h"

namespace {

constexpr float kFrame = 0.016f;
constexpr std::int32_t kFrameMs = 16;
constexpr float kForever = 1.0e6f;  // seconds: the stepping benchmarks never complete a tween
// tweeny keeps durations in 16 bits of milliseconds: its "forever" is rewound now and then.
constexpr std::uint32_t kForeverMs = 65'535u;
constexpr int kRewindEvery = 2000;  // steps of 16 ms, well inside 65.5 s
constexpr int kStartBatch = 1000;
// Churn: tweens last 30 frames; tweeny gets 480 ms at 16 ms, ours 0.4799 s at 0.016 s.
constexpr float kChurnDuration = 0.4799f;
constexpr std::uint32_t kChurnDurationMs = 480u;
constexpr int kChurnFrames = 30;

// The floor: the least a tween system has to do per tween.
class FloorTweens {
public:
    void start(float* target, float end, float duration) { records_.push_back({*target, end, 0.0f, duration, target}); }
    void update(float dt) {
        for (std::size_t i = 0; i < records_.size();) {
            Record& r = records_[i];
            r.elapsed += dt;
            if (r.elapsed >= r.duration) {
                *r.target = r.to;
                r = records_.back();
                records_.pop_back();
                continue;
            }
            const float t = r.elapsed / r.duration;
            *r.target = r.from + (r.to - r.from) * (t * (2.0f - t));
            ++i;
        }
    }
    std::size_t count() const { return records_.size(); }

private:
    struct Record {
        float from;
        float to;
        float elapsed;
        float duration;
        float* target;
    };
    std::vector<Record> records_;
};

class StoreTweens {
public:
    void start(float* target, float end, float duration) {
        store_.to([target] { return *target; }, [target](float v) { *target = v; }, end, duration);
    }
    void update(float dt) { store_.update(dt); }
    std::size_t count() const { return store_.count(); }

private:
    mr::TweenStore store_;
};

class TweenyTweens {
public:
    void start(float* target, float end, std::uint32_t durationMs) {
        tweens_.push_back(tweeny::from(*target)
                              .to(end)
                              .during(durationMs)
                              .via(tweeny::easing::quadraticOut)
                              .onStep([target](float v) {
                                  *target = v;
                                  return false;
                              }));
    }
    void update(std::int32_t dtMs) {
        for (std::size_t i = 0; i < tweens_.size();) {
            tweens_[i].step(dtMs);
            if (tweens_[i].progress() >= 1.0f) {
                tweens_[i] = std::move(tweens_.back());
                tweens_.pop_back();
                continue;
            }
            ++i;
        }
    }
    std::size_t count() const { return tweens_.size(); }
    void rewind() {
        for (auto& t : tweens_) t.seek(0.0f, true);
    }

private:
    std::vector<tweeny::tween<float>> tweens_;
};

// The three differ in their time unit only: tweeny counts integer milliseconds.
struct FloorKind {
    using Tweens = FloorTweens;
    static void start(Tweens& t, float* target, float end, float seconds, std::uint32_t) { t.start(target, end, seconds); }
    static void step(Tweens& t, float dt, std::int32_t) { t.update(dt); }
    static void rewind(Tweens&) {}
};
struct StoreKind {
    using Tweens = StoreTweens;
    static void start(Tweens& t, float* target, float end, float seconds, std::uint32_t) { t.start(target, end, seconds); }
    static void step(Tweens& t, float dt, std::int32_t) { t.update(dt); }
    static void rewind(Tweens&) {}
};
struct TweenyKind {
    using Tweens = TweenyTweens;
    static void start(Tweens& t, float* target, float end, float, std::uint32_t ms) { t.start(target, end, ms); }
    static void step(Tweens& t, float, std::int32_t dtMs) { t.update(dtMs); }
    static void rewind(Tweens& t) { t.rewind(); }
};

void reportAllocations(benchmark::State& state, const char* name, std::size_t allocations, double perIteration) {
    const double total = static_cast<double>(state.iterations()) * perIteration;
    state.counters[name] = benchmark::Counter(total > 0.0 ? static_cast<double>(allocations) / total : 0.0);
}

// N running tweens, one update per iteration.
template <class Kind>
void stepRunning(benchmark::State& state) {
    const auto n = static_cast<std::size_t>(state.range(0));
    std::vector<float> targets(n, 0.0f);
    typename Kind::Tweens tweens;
    for (std::size_t i = 0; i < n; ++i) Kind::start(tweens, &targets[i], 1.0f, kForever, kForeverMs);
    Kind::step(tweens, kFrame, kFrameMs);
    const std::size_t allocationsBefore = mr::bench::allocationCount();
    int sinceRewind = 0;
    for (auto _ : state) {
        Kind::step(tweens, kFrame, kFrameMs);
        benchmark::ClobberMemory();
        if (++sinceRewind == kRewindEvery) {
            // Paused for all three alike, so the pause costs weigh the same everywhere.
            state.PauseTiming();
            Kind::rewind(tweens);
            sinceRewind = 0;
            state.ResumeTiming();
        }
    }
    reportAllocations(state, "allocs_per_update", mr::bench::allocationCount() - allocationsBefore,
                      static_cast<double>(n));
    if (tweens.count() != n) state.SkipWithError("tweens completed early");
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(n));
}

// The whole life of a short tween at a high start rate: a batch is started into a warmed-up
// store, then one update writes every end value and removes them all.
template <class Kind>
void startAndFinish(benchmark::State& state) {
    std::vector<float> targets(kStartBatch, 0.0f);
    typename Kind::Tweens tweens;
    auto batch = [&] {
        for (int i = 0; i < kStartBatch; ++i) Kind::start(tweens, &targets[static_cast<std::size_t>(i)], 5.0f, 0.5f, 500u);
        Kind::step(tweens, 1.0f, 1000);
    };
    batch();  // warm-up: vectors reach their size
    const std::size_t allocationsBefore = mr::bench::allocationCount();
    for (auto _ : state) {
        batch();
        benchmark::ClobberMemory();
    }
    reportAllocations(state, "allocs_per_start", mr::bench::allocationCount() - allocationsBefore, kStartBatch);
    if (tweens.count() != 0) state.SkipWithError("tweens left running");
    state.SetItemsProcessed(state.iterations() * kStartBatch);
}

// The game's pattern: every frame starts N/30 tweens that last 30 frames, so about N run at
// once and N/30 complete per frame; nothing is cancelled.
template <class Kind>
void churn(benchmark::State& state) {
    const auto n = static_cast<std::size_t>(state.range(0));
    const std::size_t perFrame = n / kChurnFrames;
    std::vector<float> targets(perFrame * (kChurnFrames + 2), 0.0f);
    typename Kind::Tweens tweens;
    std::size_t next = 0;
    auto frame = [&] {
        for (std::size_t i = 0; i < perFrame; ++i) {
            Kind::start(tweens, &targets[next], (next % 2 != 0) ? 10.0f : 20.0f, kChurnDuration, kChurnDurationMs);
            next = (next + 1) % targets.size();
        }
        Kind::step(tweens, kFrame, kFrameMs);
    };
    for (int i = 0; i < 2 * kChurnFrames; ++i) frame();  // warm-up into the steady state
    const std::size_t allocationsBefore = mr::bench::allocationCount();
    for (auto _ : state) {
        frame();
        benchmark::ClobberMemory();
    }
    reportAllocations(state, "allocs_per_start", mr::bench::allocationCount() - allocationsBefore,
                      static_cast<double>(perFrame));
    state.counters["running"] = benchmark::Counter(static_cast<double>(tweens.count()));
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(tweens.count()));
}

template <class Kind>
void registerAll(const char* impl) {
    const std::string name(impl);
    benchmark::RegisterBenchmark(("TweenStep/" + name).c_str(), stepRunning<Kind>)->Arg(100)->Arg(1000)->Arg(10000);
    benchmark::RegisterBenchmark(("TweenStart/" + name).c_str(), startAndFinish<Kind>);
    benchmark::RegisterBenchmark(("TweenChurn/" + name).c_str(), churn<Kind>)->Arg(1000)->Arg(10000);
}

const bool kRegistered = [] {
    registerAll<FloorKind>("Floor");
    registerAll<StoreKind>("Store");
    registerAll<TweenyKind>("Tweeny");
    return true;
}();

}  // namespace
