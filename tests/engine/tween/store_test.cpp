// Float and rotation tweens: easing, timing, the exact last write, tweens sharing a target,
// pausing, killing, and tweens started or killed from inside the update pass.
#include "engine/tween/TweenStore.h"

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include <cmath>
#include <functional>
#include <vector>

namespace mr {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Rounds to the nearest whole number of steps, because a quotient such as 0.25 / (1/60) may land
// just under 15 and truncation would lose a step. Time that is not a multiple of dt is rounded
// too, so callers pass whole frames.
void advance(TweenStore& store, float seconds, float dt = kFrame) {
    const int steps = static_cast<int>(std::lround(seconds / dt));
    for (int i = 0; i < steps; ++i) store.update(dt);
}

// A float target that remembers how often it was written.
struct Probe {
    float value = 0.0f;
    int writes = 0;
};

// The lambdas keep the probe's address, so the probe must stay in place for as long as its tween
// can run. Tests that use a vector of probes size it before starting any tween.
TweenId tweenProbe(TweenStore& store, Probe& p, float end, float duration, TweenOptions options = {}) {
    Probe* const probe = &p;
    return store.to([probe] { return probe->value; },
                    [probe](float v) {
                        probe->value = v;
                        ++probe->writes;
                    },
                    end, duration, options);
}

// Expected progress as a fraction of the way from start to end, after a quarter and after half of
// the duration.
struct EaseCase {
    Ease ease;
    float atQuarter;
    float atHalf;
};

TEST(TweenEase, CurvesAtQuarterHalfAndEndThroughTheStore) {
    // With t as the elapsed fraction, the rows follow t, t*t, t*(2-t) and, in its first half,
    // 2*t*t. At t = 0.25 that gives 0.25, 0.0625, 0.4375 and 0.125.
    const EaseCase cases[] = {
        {Ease::Linear, 0.25f, 0.5f},
        {Ease::InQuad, 0.0625f, 0.25f},
        {Ease::OutQuad, 0.4375f, 0.75f},
        {Ease::InOutQuad, 0.125f, 0.5f},
    };
    for (const EaseCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.ease));
        TweenStore store;
        float x = 100.0f;
        // Starting at 100 instead of 0 also checks that the curve is applied to the distance and
        // then added to the start. InQuad at a quarter must give 106.25.
        store.to(x, 200.0f, 2.0f, {.ease = c.ease});
        store.update(0.5f);
        EXPECT_NEAR(x, 100.0f + 100.0f * c.atQuarter, 1e-4f);
        store.update(0.5f);
        EXPECT_NEAR(x, 100.0f + 100.0f * c.atHalf, 1e-4f);
        store.update(1.0f);
        // An exact comparison, since the last write must be the end value itself and not an
        // interpolation that rounds close to it.
        EXPECT_EQ(x, 200.0f);
        EXPECT_EQ(store.count(), 0u);
    }
}

TEST(TweenEase, DefaultIsOutQuadFastStartSlowEnd) {
    TweenStore store;
    float x = 0.0f;
    store.to(x, 10.0f, 1.0f);
    store.update(0.5f);
    // OutQuad at half time is 0.5 * (2 - 0.5) = 0.75, so 7.5 of the 10 units are covered and just
    // 2.5 remain for the second half.
    EXPECT_NEAR(x, 7.5f, 1e-5f);
    const float firstHalf = x;
    store.update(0.5f);
    EXPECT_GT(firstHalf, x - firstHalf);
}

TEST(TweenFloat, ReadsGetterOnceWritesEveryUpdateAndLastWriteIsExact) {
    TweenStore store;
    int getterCalls = 0;
    float source = 0.1f;
    float written = -1.0f;
    int writes = 0;
    float* const src = &source;
    int* const calls = &getterCalls;
    float* const out = &written;
    int* const count = &writes;
    const TweenId id = store.to(
        [src, calls] {
            ++*calls;
            return *src;
        },
        [out, count](float v) {
            *out = v;
            ++*count;
        },
        0.7f, 1.0f);
    // The start value is read when the tween is created, not on the first update. The count is
    // checked again at the end to show that no update reads it a second time.
    EXPECT_EQ(getterCalls, 1);
    EXPECT_EQ(writes, 0) << "nothing is written before the first update";
    source = 50.0f;  // later changes of the source do not move the start
    store.update(0.25f);
    // A quarter of the way through OutQuad is 0.4375 of the distance 0.6, so the value is 0.3625.
    // Had the start followed the source to 50, the result would be far off.
    EXPECT_NEAR(written, 0.1f + 0.6f * 0.4375f, 1e-5f);

    // Uneven frames that do not add up to the duration exactly.
    const float frames[] = {0.013f, 0.29f, 0.0071f, 0.31f, 0.2f, 0.2f};
    // Together with the 0.25 already spent, the first four steps reach 0.8701 and the fifth
    // reaches 1.0701, which overshoots the end. The sixth finds the tween already completed.
    for (float dt : frames) store.update(dt);
    EXPECT_EQ(written, 0.7f);
    EXPECT_FALSE(store.isActive(id));
    EXPECT_EQ(getterCalls, 1);
    const int writesAtEnd = writes;
    store.update(0.1f);
    EXPECT_EQ(writes, writesAtEnd) << "a completed tween writes no more";
}

TEST(TweenFloat, EndsAfterItsDurationInFrameSteps) {
    TweenStore store;
    Probe p;
    const TweenId id = tweenProbe(store, p, 3.0f, 0.5f);
    // Runs 29 of the 30 frames, leaving the tween one frame short of its end.
    advance(store, 0.5f - kFrame);
    EXPECT_TRUE(store.isActive(id));
    EXPECT_LT(p.value, 3.0f);
    // Slightly more than a frame, so that rounding in the 29 summed steps cannot leave the elapsed
    // time just below 0.5. This is the thirtieth write.
    store.update(kFrame * 1.01f);
    EXPECT_FALSE(store.isActive(id));
    EXPECT_EQ(p.value, 3.0f);
    EXPECT_EQ(p.writes, 30);
}

TEST(TweenFloat, NonPositiveDurationWritesEndOnNextUpdate) {
    // NaN belongs in this list because every ordered comparison with it is false, so a plain test
    // for duration <= 0 would not catch it.
    for (float duration : {0.0f, -1.0f, std::nanf("")}) {
        SCOPED_TRACE(duration);
        TweenStore store;
        Probe p{5.0f, 0};
        const TweenId id = tweenProbe(store, p, 9.0f, duration);
        // Even with no time to run, the tween does not complete inside to(). It stays active and
        // leaves the target at 5 until an update moves time.
        EXPECT_TRUE(store.isActive(id));
        EXPECT_EQ(p.value, 5.0f);
        store.update(kFrame);
        EXPECT_EQ(p.value, 9.0f);
        EXPECT_EQ(p.writes, 1);
        EXPECT_FALSE(store.isActive(id));
    }
}

TEST(TweenFloat, ZeroTimeStepMovesNothingAndTimeResumesWhereItStopped) {
    TweenStore store;
    Probe p;
    Probe instant{1.0f, 0};
    tweenProbe(store, p, 10.0f, 1.0f, {.ease = Ease::Linear});
    tweenProbe(store, instant, 2.0f, 0.0f);
    store.update(0.25f);  // completes `instant`
    // The first instant tween has completed, so this one is pending when the pauses begin and must
    // hold its write until the clock moves.
    tweenProbe(store, instant, 3.0f, 0.0f);
    const int writes = p.writes;
    // Zero, negative and NaN steps all count as a pause. A negative step must not run the tween
    // backwards, and a NaN must not spoil its elapsed time, which the 5.0 after the next quarter
    // second confirms.
    for (float paused : {0.0f, -0.5f, std::nanf("")}) store.update(paused);
    EXPECT_EQ(p.writes, writes);
    EXPECT_NEAR(p.value, 2.5f, 1e-5f);
    EXPECT_EQ(instant.value, 2.0f) << "a zero-length tween waits for time to move too";
    store.update(0.25f);
    EXPECT_NEAR(p.value, 5.0f, 1e-5f);
    EXPECT_EQ(instant.value, 3.0f);
}

// Two tweens on one float, the second started while the first runs: both write until each
// ends, and whichever ends last leaves its end value.
struct OverlapCase {
    const char* name;
    float firstDuration;
    float secondDuration;
    float expectedFinal;
};

TEST(TweenFloat, OverlappingTweensOnOneTargetTheOneEndingLastWins) {
    const OverlapCase cases[] = {
        {"speed-up ends later", 2.0f, 0.5f, 10.0f},
        {"slow-down ends later", 1.0f, 1.5f, 2.0f},
    };
    for (const OverlapCase& c : cases) {
        SCOPED_TRACE(c.name);
        TweenStore store;
        Probe speed;
        const TweenId up = tweenProbe(store, speed, 10.0f, c.firstDuration);
        advance(store, 0.25f);
        // Starts a quarter second after the first. In the first case it ends at 0.75 s and the
        // other at 2 s, leaving 10; in the second it ends at 1.75 s against 1 s, leaving 2.
        const TweenId down = tweenProbe(store, speed, 2.0f, c.secondDuration);
        advance(store, 0.25f);
        // Both must still be running half a second in, otherwise the case would not test an
        // overlap.
        EXPECT_TRUE(store.isActive(up));
        EXPECT_TRUE(store.isActive(down));
        advance(store, 3.0f);
        EXPECT_EQ(speed.value, c.expectedFinal);
        EXPECT_EQ(store.count(), 0u);
    }
}

TEST(TweenFloat, WhileBothRunTheNewerTweenWritesLastInEachFrame) {
    TweenStore store;
    Probe speed;
    // Fill the lane so that completed tweens leave gaps that later records are moved across.
    std::vector<Probe> others(8);
    for (Probe& o : others) tweenProbe(store, o, 1.0f, 0.1f);
    tweenProbe(store, speed, 100.0f, 2.0f, {.ease = Ease::Linear});
    advance(store, 0.5f);
    // The newer tween starts from 25 and aims at 0; the older still aims at 100.
    tweenProbe(store, speed, 0.0f, 1.0f, {.ease = Ease::Linear});
    store.update(0.5f);
    // The newer tween is halfway from 25 to 0. The older one is at 50 in the same frame, so
    // reading 12.5 shows that the newer wrote after it.
    EXPECT_NEAR(speed.value, 12.5f, 1e-4f);
    store.update(0.25f);
    EXPECT_NEAR(speed.value, 6.25f, 1e-4f);
    store.update(0.25f);
    // The newer tween's last write also comes after the older one's, which stands at 75 in this
    // frame.
    EXPECT_EQ(speed.value, 0.0f);
    store.update(0.25f);
    // The older tween has run 1.75 of its 2 seconds, and 0.875 of 100 is 87.5. Its clock kept
    // going while its writes were being covered.
    EXPECT_NEAR(speed.value, 87.5f, 1e-4f) << "the older tween goes on writing after the newer ended";
}

TEST(TweenFloat, ManyTweensWithMixedDurationsEachKeepTheirOwnTarget) {
    // Records completing at different frames are dropped and the rest moved up; every target
    // must still follow its own tween.
    TweenStore store;
    constexpr int kCount = 200;
    std::vector<float> targets(kCount, 0.0f);
    std::vector<float> durations(kCount);
    for (int i = 0; i < kCount; ++i) {
        // As 37 and 100 share no factor, the remainders visit each value from 0 to 99 twice over
        // 200 tweens. Durations are spread from 0.05 to 1.04 s with neighbours far apart: 0.05,
        // 0.42, 0.79, then 0.16. Completions therefore leave gaps throughout the store.
        durations[i] = 0.05f + 0.01f * static_cast<float>((i * 37) % 100);
        store.to(targets[i], static_cast<float>(i + 1), durations[i], {.ease = Ease::Linear});
    }
    float elapsed = 0.0f;
    // 80 frames are about 1.33 s, which is past the longest duration.
    for (int frame = 0; frame < 80; ++frame) {
        store.update(kFrame);
        elapsed += kFrame;
        for (int i = 0; i < kCount; ++i) {
            // Around the moment of completion both branches give nearly the same number, so a
            // rounding difference in which frame ends a tween stays within the tolerance.
            const float expected = elapsed >= durations[i] ? static_cast<float>(i + 1)
                                                           : static_cast<float>(i + 1) * elapsed / durations[i];
            ASSERT_NEAR(targets[i], expected, 1e-3f) << "tween " << i << " frame " << frame;
        }
    }
    EXPECT_EQ(store.count(), 0u);
}

TEST(TweenFloat, AStreamOfEqualTweensKeepsEachOnItsOwnTarget) {
    // One new tween per frame, all of one length: the oldest end first and leave from the
    // front while new ones are appended, which also makes the store slide and grow its arrays.
    TweenStore store;
    constexpr int kStarts = 300;
    // The half frame keeps completion away from a frame boundary: 20 updates are clearly too few
    // and 21 clearly enough, whatever the rounding of the summed steps.
    constexpr float kLengthInFrames = 20.5f;
    std::vector<float> targets(kStarts, 0.0f);
    // The last tween starts at frame 299 and ends at frame 319, so 30 extra frames are enough to
    // empty the store.
    for (int frame = 0; frame < kStarts + 30; ++frame) {
        if (frame < kStarts) {
            store.to(targets[frame], static_cast<float>(frame + 1), kLengthInFrames * kFrame, {.ease = Ease::Linear});
        }
        store.update(kFrame);
        for (int i = 0; i < kStarts && i <= frame; ++i) {
            // Number of updates tween i has received. It starts before the update of its own
            // frame, so the count is already 1 there.
            const auto k = static_cast<float>(frame - i + 1);
            const float end = static_cast<float>(i + 1);
            if (k > kLengthInFrames) {
                ASSERT_EQ(targets[i], end) << "tween " << i << " frame " << frame;
            } else {
                // The tolerance grows with the end value, as float error does; the ends range from
                // 1 to 300.
                ASSERT_NEAR(targets[i], end * k / kLengthInFrames, 1e-3f * end) << "tween " << i << " frame " << frame;
            }
        }
    }
    EXPECT_EQ(store.count(), 0u);
}

TEST(TweenFloat, UpdateCallbackRunsAfterEachWriteWithOrWithoutTheValue) {
    TweenStore store;
    struct Motion {
        float state = 1.0f;
        float moveSpeed = 1.0f;
        std::vector<float> seen;
    } m;
    Motion* const pm = &m;
    // The callback takes no argument and copies the state, so it matches only if the setter has
    // already run. After half the time both are 1 + 4 * 0.75 = 4; a callback running first would
    // have copied 1.
    store.to([pm] { return pm->state; }, [pm](float v) { pm->state = v; }, 5.0f, 0.5f, {},
             [pm] { pm->moveSpeed = pm->state; });
    // The setter throws its value away, so what lands in seen can come only from the argument
    // handed to the callback.
    store.to([pm] { return pm->state; }, [](float) {}, 7.0f, 0.5f, {},
             [pm](float v) { pm->seen.push_back(v); });
    store.update(0.25f);
    EXPECT_EQ(m.moveSpeed, m.state);
    store.update(0.25f);
    EXPECT_EQ(m.moveSpeed, 5.0f);
    ASSERT_EQ(m.seen.size(), 2u);
    EXPECT_EQ(m.seen.back(), 7.0f);
}

glm::quat yaw(float degrees) { return glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0)); }

float angleBetweenDegrees(const glm::quat& a, const glm::quat& b) {
    // The dot product of two unit quaternions is the cosine of half the angle between them, hence
    // the doubling below. The absolute value is needed because q and -q are the same rotation.
    const float d = std::fabs(glm::dot(glm::normalize(a), glm::normalize(b)));
    // Rounding can push the dot product a little above 1, where acos returns NaN, so it is capped
    // first.
    return glm::degrees(2.0f * std::acos(std::fmin(d, 1.0f)));
}

TEST(TweenRotation, ShortestRotationTakesTheShortArc) {
    struct Case {
        const char* name;
        glm::quat from;
        glm::quat to;
        glm::quat expectedHalf;
    };
    // For 170 to -170 and for 10 to 350 the quaternions have a negative dot product, so blending
    // them as given would take the long arc. With exactly opposite signs a plain blend passes
    // through zero at the middle, and for nearly equal rotations a slerp divides by the sine of a
    // tiny angle.
    const Case cases[] = {
        {"170 to -170 passes 180", yaw(170.0f), yaw(-170.0f), yaw(180.0f)},
        {"-170 to 170 passes 180", yaw(-170.0f), yaw(170.0f), yaw(180.0f)},
        {"10 to 350 passes 0", yaw(10.0f), yaw(350.0f), yaw(0.0f)},
        {"0 to 90", yaw(0.0f), yaw(90.0f), yaw(45.0f)},
        {"same rotation, opposite sign", yaw(30.0f), -yaw(30.0f), yaw(30.0f)},
        {"nearly equal", yaw(30.0f), yaw(30.01f), yaw(30.005f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const glm::quat half = shortestRotation(c.from, c.to, 0.5f);
        EXPECT_LT(angleBetweenDegrees(half, c.expectedHalf), 0.05f);
        // The result must be a unit quaternion, since a blend that is not normalized would also
        // scale whatever it rotates.
        EXPECT_NEAR(glm::length(half), 1.0f, 1e-5f);
        EXPECT_LT(angleBetweenDegrees(shortestRotation(c.from, c.to, 0.0f), c.from), 0.05f);
        EXPECT_LT(angleBetweenDegrees(shortestRotation(c.from, c.to, 1.0f), c.to), 0.05f);
    }
}

TEST(TweenRotation, LocalRotationTweenTurnsTheShortWayAndEndsExactlyOnTheGivenRotation) {
    TweenStore store;
    glm::quat local = yaw(170.0f);
    glm::quat* const pl = &local;
    const glm::quat end = yaw(-170.0f);
    store.to([pl] { return *pl; }, [pl](const glm::quat& q) { *pl = q; }, end, 0.2f, {.ease = Ease::Linear});
    float widest = 0.0f;
    // 0.2 s is 12 frames, and the sixth, at i == 5, is the halfway point at 180 degrees.
    for (int i = 0; i < 12; ++i) {
        store.update(kFrame);
        widest = std::fmax(widest, angleBetweenDegrees(local, yaw(170.0f)));
        if (i == 5) {
            EXPECT_LT(angleBetweenDegrees(local, yaw(180.0f)), 0.05f);
        }
    }
    EXPECT_LE(widest, 20.01f) << "the turn never swings the long way";
    // Compared component by component because the negated quaternion is the same rotation but not
    // the value that was given. The short arc from 170 approaches -end, so the final write has to
    // store end itself.
    EXPECT_EQ(local.w, end.w);
    EXPECT_EQ(local.x, end.x);
    EXPECT_EQ(local.y, end.y);
    EXPECT_EQ(local.z, end.z);
    EXPECT_EQ(store.count(), 0u);
}

TEST(TweenKill, KillStopsOneTweenWithoutAFinalWrite) {
    TweenStore store;
    Probe a;
    Probe b;
    const TweenId ia = tweenProbe(store, a, 10.0f, 1.0f);
    const TweenId ib = tweenProbe(store, b, 10.0f, 1.0f);
    store.update(0.5f);
    EXPECT_TRUE(store.kill(ia));
    // A second kill of the same id reports false, so a caller can tell whether it was the one that
    // stopped the tween.
    EXPECT_FALSE(store.kill(ia));
    EXPECT_FALSE(store.isActive(ia));
    // A killed tween leaves the count at once, before any update has passed over it.
    EXPECT_EQ(store.count(), 1u);
    const float frozen = a.value;
    store.update(0.5f);
    EXPECT_EQ(a.value, frozen);
    EXPECT_EQ(b.value, 10.0f);
    EXPECT_FALSE(store.kill(ib)) << "completed";
    // A default id and an id whose slot this store never handed out must both be turned down
    // without effect.
    EXPECT_FALSE(store.kill(TweenId{}));
    EXPECT_FALSE(store.kill(TweenId{12345, 1}));
}

TEST(TweenKill, StaleIdDoesNotReachTheTweenThatReusedItsSlot) {
    TweenStore store;
    Probe a;
    const TweenId old = tweenProbe(store, a, 1.0f, 0.0f);
    store.update(kFrame);
    const TweenId fresh = tweenProbe(store, a, 5.0f, 1.0f);
    // Reuse of the slot is asserted first, because the checks after it mean something only if both
    // ids point at the same slot. What differs is the rest of the id.
    EXPECT_EQ(fresh.slot, old.slot);
    EXPECT_NE(fresh, old);
    EXPECT_FALSE(store.isActive(old));
    EXPECT_FALSE(store.kill(old));
    EXPECT_TRUE(store.isActive(fresh));
}

// The store answers most owners without looking at its tweens: with more owners than it can tell
// apart at a glance, each kill must still find its own tweens and only those, and an owner whose
// tweens all ended must not be found again.
TEST(TweenKill, KillOwnerFindsEachOfManyOwnersAndForgetsThemOnceTheirTweensEnd) {
    TweenStore store;
    std::vector<int> owners(300);
    std::vector<float> values(owners.size(), 0.0f);
    for (std::size_t i = 0; i < owners.size(); ++i) store.to(values[i], 1.0f, 1.0f, {.owner = &owners[i]});
    // Kills the even owners only. The second loop then expects 0 for these and 1 for the odd ones,
    // which shows that neither group was touched by the other's kills.
    for (std::size_t i = 0; i < owners.size(); i += 2) EXPECT_EQ(store.killOwner(&owners[i]), 1u) << i;
    EXPECT_EQ(store.count(), owners.size() / 2);
    for (std::size_t i = 0; i < owners.size(); ++i) EXPECT_EQ(store.killOwner(&owners[i]), i % 2) << i;
    EXPECT_EQ(store.count(), 0u);
    // Ties the first value to the second owner. The lookup must go by the owner given in the
    // options and not by the target being written.
    store.to(values[0], 1.0f, 1.0f, {.owner = &owners[1]});
    EXPECT_EQ(store.killOwner(&owners[0]), 0u);
    EXPECT_EQ(store.killOwner(&owners[1]), 1u);
}

TEST(TweenKill, KillOwnerStopsOnlyThatOwnersTweensOfEveryKind) {
    TweenStore store;
    int ownerA = 0;
    int ownerB = 0;
    Probe a1;
    Probe a2;
    Probe b;
    Probe none;
    glm::quat rotation = yaw(0.0f);
    glm::quat* const pr = &rotation;
    tweenProbe(store, a1, 10.0f, 1.0f, {.owner = &ownerA});
    store.to(a2.value, 10.0f, 1.0f, {.owner = &ownerA});
    store.to([pr] { return *pr; }, [pr](const glm::quat& q) { *pr = q; }, yaw(90.0f), 1.0f, {.owner = &ownerA});
    tweenProbe(store, b, 10.0f, 1.0f, {.owner = &ownerB});
    tweenProbe(store, none, 10.0f, 1.0f);
    // Null stands for having no owner, so it must not match the unowned tween that is running
    // here.
    EXPECT_EQ(store.killOwner(nullptr), 0u);
    // The three are a float with a custom setter, a float by reference and a rotation, so the kill
    // has to reach every one of these kinds.
    EXPECT_EQ(store.killOwner(&ownerA), 3u);
    EXPECT_EQ(store.killOwner(&ownerA), 0u);
    store.update(1.0f);
    EXPECT_EQ(a1.writes, 0);
    EXPECT_EQ(a2.value, 0.0f);
    EXPECT_EQ(rotation, yaw(0.0f));
    EXPECT_EQ(b.value, 10.0f);
    EXPECT_EQ(none.value, 10.0f);

    tweenProbe(store, a1, 3.0f, 1.0f);
    tweenProbe(store, b, 3.0f, 1.0f);
    // Both tweens are killed before their first update, so a1 has still never been written and b
    // keeps the 10 from its earlier tween.
    store.killAll();
    EXPECT_EQ(store.count(), 0u);
    store.update(1.0f);
    EXPECT_EQ(a1.writes, 0);
    EXPECT_EQ(b.value, 10.0f);
}

TEST(TweenKill, TweensKilledWhilePausedAreDroppedAndOthersKeepTheirPlace) {
    TweenStore store;
    std::vector<float> targets(6, 0.0f);
    std::vector<TweenId> ids;
    for (float& t : targets) ids.push_back(store.to(t, 6.0f, 1.0f, {.ease = Ease::Linear}));
    store.kill(ids[1]);
    store.kill(ids[4]);
    // A paused update still clears out killed tweens. The survivors must keep their own targets
    // afterwards: each is at half of 6, which is 3, while 1 and 4 stay at 0.
    store.update(0.0f);
    EXPECT_EQ(store.count(), 4u);
    store.update(0.5f);
    for (std::size_t i = 0; i < targets.size(); ++i) {
        EXPECT_EQ(targets[i], (i == 1 || i == 4) ? 0.0f : 3.0f) << i;
    }
}

// Setters and callbacks that change the store while it is updating. Every tween here comes
// from scripted(), so they all share one lane and run in start order.
class TweenReentry : public ::testing::Test {
protected:
    // Holds the callback outside the tween, so a test can set it after the tween has started. The
    // tween keeps only a pointer, so the script must outlive it.
    struct Script {
        std::function<void()> onUpdate;
    };

    // A callback is passed even when there is no script. That gives every tween from here the same
    // callable types, which is what puts them in one lane.
    TweenId scripted(Probe& p, float end, float duration, Script* script = nullptr) {
        Probe* const probe = &p;
        return store.to([probe] { return probe->value; },
                        [probe](float v) {
                            probe->value = v;
                            ++probe->writes;
                        },
                        end, duration, {},
                        [script] {
                            // The script may exist with no function set yet, and calling an empty
                            // std::function throws.
                            if (script != nullptr && script->onUpdate) script->onUpdate();
                        });
    }

    TweenStore store;
    Probe a;
    Probe b;
    Probe c;
    Probe d;
};

TEST_F(TweenReentry, CallbackStartingTweensOfTheSameAndOtherKindsIsSafe) {
    Script starter;
    int calls = 0;
    starter.onUpdate = [&] {
        // Acts on the first call only, otherwise every later update of this tween would start
        // another 41.
        if (calls++ > 0) return;
        // Enough tweens in this very lane that its vector must move during the pass.
        for (int i = 0; i < 40; ++i) scripted(c, 50.0f, 10.0f);
        store.to(d.value, 60.0f, 10.0f);
    };
    scripted(a, 1.0f, 0.1f, &starter);
    std::vector<Probe> crowd(20);
    for (Probe& p : crowd) scripted(p, 1.0f, 0.05f);
    store.update(kFrame);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(c.writes, 0) << "started during the pass: first moves on the next update";
    EXPECT_EQ(d.value, 0.0f);
    // The starter, the crowd, and the 41 tweens begun by the callback, 40 of them scripted and one
    // by reference.
    EXPECT_EQ(store.count(), 1u + 20u + 41u);
    store.update(kFrame);
    EXPECT_EQ(c.writes, 40);
    EXPECT_GT(d.value, 0.0f);
    // The crowd lasts three frames, so after two t is 2/3 and OutQuad gives 8/9. These tweens come
    // after the starter in the lane, so a wrong value here would mean they were disturbed when the
    // lane grew.
    const float t = 2.0f * kFrame / 0.05f;
    for (const Probe& p : crowd) EXPECT_NEAR(p.value, t * (2.0f - t), 1e-5f);
    advance(store, 0.2f);
    EXPECT_EQ(a.value, 1.0f);
    for (const Probe& p : crowd) EXPECT_EQ(p.value, 1.0f);
    EXPECT_EQ(store.count(), 41u);
}

TEST_F(TweenReentry, CallbackKillingEarlierLaterItselfOrAllIsSafe) {
    Script killer;
    TweenId earlier;
    TweenId later;
    TweenId self;
    // The ids are captured by reference and assigned below. That works because the callback does
    // not run before the first update, when all three are set.
    killer.onUpdate = [&] {
        store.kill(earlier);
        store.kill(later);
        store.kill(self);
    };
    earlier = scripted(a, 10.0f, 1.0f);
    self = scripted(b, 10.0f, 1.0f, &killer);
    later = scripted(c, 10.0f, 1.0f);
    scripted(d, 10.0f, 1.0f);
    store.update(0.25f);
    EXPECT_EQ(a.writes, 1) << "already written in this pass when killed";
    EXPECT_EQ(b.writes, 1) << "its own write comes before its callback";
    EXPECT_EQ(c.writes, 0) << "killed before its turn";
    EXPECT_EQ(d.writes, 1);
    // Only d is left. The three kills took effect during the pass, including that of the tween
    // whose callback was running.
    EXPECT_EQ(store.count(), 1u);
    store.update(0.25f);
    EXPECT_EQ(a.writes, 1);
    EXPECT_EQ(b.writes, 1);
    EXPECT_EQ(d.writes, 2);

    Script wiper;
    wiper.onUpdate = [&] { store.killAll(); };
    Probe e;
    Probe f;
    Probe g;
    scripted(g, 1.0f, 0.0f);  // completes in the pass below, so the records after it move up
    scripted(e, 10.0f, 1.0f, &wiper);
    scripted(f, 10.0f, 1.0f);
    store.update(0.25f);
    // d started before the others, so it gets its write in this pass before the wiper runs; f
    // comes after it and gets none.
    EXPECT_EQ(d.writes, 3);
    EXPECT_EQ(g.value, 1.0f);
    EXPECT_EQ(e.writes, 1);
    EXPECT_EQ(f.writes, 0);
    EXPECT_EQ(store.count(), 0u);
    // Every slot went back exactly once: new tweens get distinct ids.
    const TweenId x = scripted(a, 1.0f, 1.0f);
    const TweenId y = scripted(a, 1.0f, 1.0f);
    const TweenId z = scripted(a, 1.0f, 1.0f);
    // A slot returned twice would be handed to two of these tweens, and one id would then control
    // the other's tween.
    EXPECT_NE(x.slot, y.slot);
    EXPECT_NE(y.slot, z.slot);
    EXPECT_NE(x.slot, z.slot);
    EXPECT_EQ(store.count(), 3u);
    store.killAll();
    store.update(0.25f);
    EXPECT_EQ(d.writes, 3);
    EXPECT_EQ(e.writes, 1);
}

TEST_F(TweenReentry, CompletingTweenWhoseCallbackKillsAllReturnsEverySlotOnce) {
    Script lastWords;
    lastWords.onUpdate = [&] { store.killAll(); };
    scripted(a, 1.0f, 10.0f);
    // With no duration this tween completes in the same step in which its callback kills
    // everything. It is ended for two reasons at once, yet its slot may be given back only once.
    scripted(b, 1.0f, 0.0f, &lastWords);
    scripted(c, 1.0f, 10.0f);
    store.update(kFrame);
    EXPECT_EQ(a.writes, 1);
    EXPECT_EQ(b.value, 1.0f);
    EXPECT_EQ(c.writes, 0);
    EXPECT_EQ(store.count(), 0u);
    const TweenId x = scripted(a, 1.0f, 1.0f);
    const TweenId y = scripted(a, 1.0f, 1.0f);
    EXPECT_NE(x.slot, y.slot);
    EXPECT_EQ(store.count(), 2u);
}

// Shared by all tweens of one run: left is how many may still be started, callbacks how many
// update callbacks have run.
struct Spawner {
    TweenStore* store;
    int left;
    int callbacks;
};

// The call inside the setter does not recurse at once, because a setter runs only during an
// update. Each tween uses the same lambda types, so all go into the vector being walked.
TweenId spawnTween(Spawner* s) {
    return s->store->to([] { return 0.0f; },
                        [s](float) {
                            for (int i = 0; i < 40 && s->left > 0; ++i) {
                                --s->left;
                                spawnTween(s);
                            }
                        },
                        1.0f, 1.0f, {}, [s] { ++s->callbacks; });
}

TEST_F(TweenReentry, SetterStartingTweensOfItsOwnKindIsSafe) {
    // The setter grows the vector that holds its own tween; its callback runs afterwards.
    Spawner s{&store, 40, 0};
    spawnTween(&s);
    store.update(kFrame);
    EXPECT_EQ(s.callbacks, 1);
    // The first tween plus the 40 it started, which used up the budget, so the next update starts
    // none.
    EXPECT_EQ(store.count(), 41u);
    store.update(kFrame);
    // One callback from the first update and 41 from the second.
    EXPECT_EQ(s.callbacks, 42);
}

TEST_F(TweenReentry, CompletingTweenStartingItsSuccessorChainsCleanly) {
    // A completion callback that starts the next leg of a move, as a ping-pong would.
    Script chain;
    int legs = 0;
    chain.onUpdate = [&] {
        // The exact comparison relies on the last write being the end value. During a leg the
        // value is still below 10, so this holds only on completion.
        if (a.value == 10.0f && legs < 3) {
            ++legs;
            // Reset before the next leg is started, because a tween reads its start value on
            // creation. Otherwise the leg would run from 10 to 10 and count as finished on its
            // first update.
            a.value = 0.0f;
            scripted(a, 10.0f, 0.1f, &chain);
        }
    };
    scripted(a, 10.0f, 0.1f, &chain);
    advance(store, 1.0f);
    // The first tween and three successors take about 0.4 s in all, well inside the second that
    // was advanced.
    EXPECT_EQ(legs, 3);
    EXPECT_EQ(store.count(), 0u);
}

TEST_F(TweenReentry, NestedUpdateFromACallbackIsIgnored) {
    TweenStore* const ps = &store;
    Probe* const pa = &a;
    store.to([pa] { return pa->value; }, [pa](float v) { pa->value = v; }, 10.0f, 1.0f, {.ease = Ease::Linear},
             [ps] { ps->update(0.5f); });
    tweenProbe(store, b, 10.0f, 1.0f, {.ease = Ease::Linear});
    store.update(0.25f);
    // A quarter second of a linear tween to 10 is 2.5. If the nested half second counted, one of
    // the values would be further along or b would have been written twice.
    EXPECT_NEAR(a.value, 2.5f, 1e-5f);
    EXPECT_NEAR(b.value, 2.5f, 1e-5f);
    EXPECT_EQ(b.writes, 1);
}

}  // namespace
}  // namespace mr
