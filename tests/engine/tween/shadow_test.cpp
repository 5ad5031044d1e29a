// Tweens whose setter only stores its value: older tweens that a newer one of the same target
// outlasts are dropped. Checked against the same store without the drop (a setter of the same
// effect that does not declare it), fed the same random starts, kills and steps, frame by frame.
#include "engine/tween/TweenStore.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <random>
#include <string>

namespace mr {
namespace {

constexpr int kTargets = 4;

struct Plain {
    float* target;
    void operator()(float v) const { *target = v; }
};
struct Overwriting {
    static constexpr bool kLastWriteWins = true;
    float* target;
    void operator()(float v) const { *target = v; }
};

// One store with its targets; owners are the targets' addresses, as the game uses them.
template <class Setter>
struct Side {
    TweenStore store;
    std::array<float, kTargets> values{};

    void start(int t, float end, float duration, Ease ease) {
        float* p = &values[static_cast<std::size_t>(t)];
        TweenOptions options;
        options.owner = p;
        options.ease = ease;
        store.to([p] { return *p; }, Setter{p}, end, duration, options);
    }
};

struct Scenario {
    const char* name;
    std::uint32_t seed;
    float minDuration, maxDuration;  // equal: every tween as long as the others
    int startsPerFrameMax;
    bool randomDt;
    bool kills;
};

class ShadowedTweens : public testing::TestWithParam<Scenario> {};

TEST_P(ShadowedTweens, WriteEveryValueTheStoreWithoutTheDropWrites) {
    const Scenario sc = GetParam();
    std::mt19937 rng(sc.seed);
    std::uniform_real_distribution<float> duration(sc.minDuration, sc.maxDuration);
    std::uniform_real_distribution<float> end(0.0f, 40.0f);
    std::uniform_int_distribution<int> target(0, kTargets - 1);
    std::uniform_int_distribution<int> starts(0, sc.startsPerFrameMax);
    std::uniform_real_distribution<float> dt(0.004f, 0.05f);
    std::uniform_int_distribution<int> easeOf(0, 3);
    std::uniform_int_distribution<int> dice(0, 99);

    Side<Plain> old;
    Side<Overwriting> now;
    std::size_t runningOld = 0, runningNow = 0;  // summed over the frames
    for (int frame = 0; frame < 3000; ++frame) {
        const int n = starts(rng);
        for (int i = 0; i < n; ++i) {
            const int t = target(rng);
            const float e = end(rng);
            const float d = sc.minDuration == sc.maxDuration ? sc.minDuration : duration(rng);
            const Ease ease = static_cast<Ease>(easeOf(rng));
            old.start(t, e, d, ease);
            now.start(t, e, d, ease);
        }
        if (sc.kills && dice(rng) == 0) {
            const int t = target(rng);
            old.store.killOwner(&old.values[static_cast<std::size_t>(t)]);
            now.store.killOwner(&now.values[static_cast<std::size_t>(t)]);
        }
        // A paused frame now and then: nothing moves, killed records are dropped.
        const float step = dice(rng) < 3 ? 0.0f : (sc.randomDt ? dt(rng) : 0.02f);
        old.store.update(step);
        now.store.update(step);
        for (int t = 0; t < kTargets; ++t) {
            const auto i = static_cast<std::size_t>(t);
            ASSERT_EQ(old.values[i], now.values[i]) << "frame " << frame << ", target " << t;
        }
        runningOld += old.store.count();
        runningNow += now.store.count();
    }
    // The drop did happen: the comparison above is not between two identical stores.
    EXPECT_LT(runningNow, runningOld);
}

INSTANTIATE_TEST_SUITE_P(
    RandomStarts, ShadowedTweens,
    testing::Values(Scenario{"ZoneSteps", 1u, 0.6f, 0.6f, 1, false, false},
                    Scenario{"EqualLengthsRandomSteps", 2u, 0.5f, 0.5f, 3, true, true},
                    Scenario{"MixedLengths", 3u, 0.0f, 1.5f, 3, true, false},
                    Scenario{"MixedLengthsWithKills", 4u, 0.0f, 2.0f, 4, true, true},
                    Scenario{"ZeroAndShort", 5u, 0.0f, 0.05f, 2, true, true}),
    [](const testing::TestParamInfo<Scenario>& p) { return std::string(p.param.name); });

TEST(ShadowedTweens, OutlivedOlderTweenKeepsWritingUntilItEnds) {
    // A newer, shorter tween does not shadow an older, longer one: when it ends, the older one
    // takes the target again.
    Side<Overwriting> side;
    side.start(0, 10.0f, 1.0f, Ease::Linear);
    side.store.update(0.25f);
    side.start(0, 100.0f, 0.25f, Ease::Linear);
    side.store.update(0.25f);
    EXPECT_FLOAT_EQ(side.values[0], 100.0f);
    side.store.update(0.25f);
    EXPECT_FLOAT_EQ(side.values[0], 7.5f);
    EXPECT_EQ(side.store.count(), 1u);
}

}  // namespace
}  // namespace mr
